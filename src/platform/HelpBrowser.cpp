#include "platform/HelpBrowser.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

HelpBrowser::HelpBrowser(QWidget *parent) : QWidget(parent, Qt::Window)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("HelpCommands"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_bar->setMovable(false);
    m_back = m_bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this, [this] { back(); });
    m_back->setObjectName(QStringLiteral("Back"));
    m_back->setShortcut(QKeySequence::Back);
    m_forward = m_bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString(), this, [this] { forward(); });
    m_forward->setObjectName(QStringLiteral("Forward"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_home = m_bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString(), this, [this] { showContents(); });
    m_home->setObjectName(QStringLiteral("Contents"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    layout->addWidget(m_bar);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpPage"));
    // Links are followed here, so that nothing outside the help is opened.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    layout->addWidget(m_browser, 1);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        if (!title.isEmpty())
            setWindowTitle(title);
    });

    // Room for a page of text: about 80 characters by 36 lines.
    const QFontMetrics fm(font());
    QSize size(fm.averageCharWidth() * 84, fm.lineSpacing() * 36);
    if (const QScreen *screen = QApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);

    // Modal dialogs that come and go while the window is open.
    qApp->installEventFilter(this);
}

HelpBrowser::~HelpBrowser()
{
    qApp->removeEventFilter(this);
}

void HelpBrowser::setCaptions(const QString &backText, const QString &forwardText, const QString &contentsText)
{
    m_back->setText(backText);
    m_forward->setText(forwardText);
    m_home->setText(contentsText);
}

void HelpBrowser::setContentsPage(const QUrl &page) { m_contents = page; }

QUrl HelpBrowser::source() const { return m_browser->source(); }

void HelpBrowser::showPage(const QUrl &page)
{
    if (page.isValid() && page != m_browser->source())
        m_browser->setSource(page);
    present();
}

void HelpBrowser::back() { m_browser->backward(); }
void HelpBrowser::forward() { m_browser->forward(); }

void HelpBrowser::showContents()
{
    if (m_contents.isValid() && m_contents != m_browser->source())
        m_browser->setSource(m_contents);
}

void HelpBrowser::followLink(const QUrl &link)
{
    const QUrl target = m_browser->source().resolved(link);
    // A link within the page, or to another local page; anything else stays unopened.
    if (!target.isLocalFile() || !QFileInfo::exists(target.toLocalFile()))
        return;
    m_browser->setSource(target);
}

void HelpBrowser::present()
{
    winId(); // the native window, for the attachment below
    attachTo(topModal(this));
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

QWidget *HelpBrowser::topModal(const QWidget *except)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == except || !modal->isVisible())
        return nullptr;
    return modal->window();
}

void HelpBrowser::attachTo(QWidget *dialog)
{
    m_owner = dialog;
    QWindow *mine = windowHandle();
    if (!mine)
        return;
    // A window whose transient parent is the modal dialog is not blocked by it.
    QWindow *parentWindow = dialog ? dialog->windowHandle() : nullptr;
    if (mine->transientParent() != parentWindow)
        mine->setTransientParent(parentWindow);
}

bool HelpBrowser::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType() && watched != this) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && isVisible()) {
            if (type == QEvent::Show && w->isModal())
                attachTo(w);
            else if (type == QEvent::Hide && w == m_owner)
                attachTo(topModal(w));
        }
    }
    return QWidget::eventFilter(watched, event);
}
