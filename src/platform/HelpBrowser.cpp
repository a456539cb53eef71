/*
 * A top-level help window: a toolbar of back, forward and contents actions over a QTextBrowser,
 * whose link handling followLink takes over. showPage sets the page and then calls present.
 * present places the window beside the caller's window when it is first shown, makes the current
 * modal dialog its transient parent, and raises it. An application-wide event filter keeps that
 * parent in step as modal dialogs show and hide, and hideEvent keeps a size the user chose for the
 * next placement.
 */
#include "platform/HelpBrowser.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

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

    const QFontMetrics fm(font());
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpPage"));
    // Links are followed here, so that nothing outside the help is opened.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->document()->setDocumentMargin(fm.averageCharWidth() * 2);
    layout->addWidget(m_browser, 1);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
    // The actions are enabled only while the browser's history has a page in that direction; both
    // start disabled above.
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        if (!title.isEmpty())
            setWindowTitle(title);
    });

    // Room for a page of text: about 100 characters by 40 lines.
    QSize size(fm.averageCharWidth() * 100, fm.lineSpacing() * 40);
    if (const QScreen *screen = QApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    m_wanted = size;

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

void HelpBrowser::showPage(const QUrl &page, QWidget *from)
{
    // An invalid page, or the page already shown, leaves the browser as it is and only presents
    // the window.
    if (page.isValid() && page != m_browser->source())
        m_browser->setSource(page);
    present(from);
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
    // A relative link resolves against the page shown, so a link to a file beside it is found in
    // the same folder.
    const QUrl target = m_browser->source().resolved(link);
    // A link within the page, or to another local page; anything else stays unopened.
    if (!target.isLocalFile() || !QFileInfo::exists(target.toLocalFile()))
        return;
    m_browser->setSource(target);
}

void HelpBrowser::present(QWidget *from)
{
    // Placement happens only when the window is not yet visible; a window already on screen stays
    // where it is.
    if (from && !isVisible())
        placeBeside(from->window());
    winId(); // the native window, for the attachment below
    attachTo(topModal(this));
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void HelpBrowser::placeBeside(const QWidget *from)
{
    const QScreen *screen = from->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect other = from->frameGeometry();
    QSize size = m_wanted.boundedTo(area.size());
    // Beside the window, on the side with more room; narrower when that
    // keeps the window in view. An overlap that cannot be avoided is on the
    // window's left: its buttons mostly stand on its right.
    const int roomRight = area.right() - other.right();
    const int roomLeft = other.left() - area.left();
    const int room = std::max(roomRight, roomLeft);
    const int narrowest = fontMetrics().averageCharWidth() * 45;
    // Example: with 300 pixels free on the right, 600 on the left and a narrowest width of 360, a
    // wanted width of 800 becomes 600, and x becomes other.left() - 600.
    if (size.width() > room && room >= narrowest)
        size.setWidth(room);
    int x = 0;
    if (size.width() <= room)
        x = roomRight >= roomLeft ? other.right() + 1 : other.left() - size.width();
    else
        x = area.left();
    // The upper bound is never below area.left(), so a window wider than the area starts at its
    // left edge and the clamp range is never inverted.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(other.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    resize(size);
    move(x, y);
    // Remembered so that hideEvent can tell this size from one the user set by resizing.
    m_placed = size;
}

void HelpBrowser::hideEvent(QHideEvent *event)
{
    // A size the user chose is kept for the next opening.
    if (!event->spontaneous() && size() != m_placed)
        m_wanted = size();
    QWidget::hideEvent(event);
}

QWidget *HelpBrowser::topModal(const QWidget *except)
{
    QWidget *modal = QApplication::activeModalWidget();
    // No owner when there is no modal dialog, when it is hidden, or when it is the window asking.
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
        // Only while the help window is visible: a modal window that is shown becomes the owner,
        // and when the owner hides, the next visible modal takes over, or no owner if there is
        // none.
        if (w->isWindow() && isVisible()) {
            if (type == QEvent::Show && w->isModal())
                attachTo(w);
            else if (type == QEvent::Hide && w == m_owner)
                attachTo(topModal(w));
        }
    }
    return QWidget::eventFilter(watched, event);
}
