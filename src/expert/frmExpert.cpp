/*
 * Runs the single expert window. Instance creates it lazily, and a QPointer clears itself when the
 * window, deleted on close, goes away. ShowEvaluation is the entry point for a finished
 * evaluation: it stores the adviser and the ration and loads the window the first time (texts,
 * adviser list, size and place). It then shows and titles the window; Display selects the adviser,
 * fills the introduction and renders the report, and Resize lays out the controls in twips.
 * Picking another adviser runs a fresh clsExpert on the same ration, whose result comes back
 * through ShowEvaluation into this window. Closing saves the place and the adviser through
 * clsGlobal and drops the ration.
 */
#include "expert/frmExpert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "expert/ExpertTexts.h"
#include "expert/clsExpert.h"
#include "formulation/clsRationSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/mdlHelp.h"
#include "platform/EscapeRelease.h"
#include "platform/Failure.h"
#include "platform/ImageCombo.h"
#include "platform/TextTable.h"
#include "platform/Twips.h"
#include "shared/ReportView.h"
#include "shared/frmGraphic.h"

namespace {

const QString kModule = QStringLiteral("frmExpert");
const QString kReportName = QStringLiteral("Expert.rpt");

// The button captions; the advisers' names and the warning live with the
// advisers' texts (ExpertTexts).
const TextEntry kTexts[] = {
    {1, "A word from the &expert", "Un mot de l'&expert"},
    {2, "E&valuation", "É&valuation"},
    {3, "E&xit", "&Sortie"},
};

// The adviser list: key and text id, in list order.
struct ListItem
{
    // An adviser key as clsExpert and ExpertTexts take it; it is also the key ImageCombo selects
    // by.
    const char *key;
    // A text id outside kTexts, so ResGet takes it from ExpertTexts.
    int text;
};
const ListItem kAdviserList[] = {{"Brivo", 4}, {"Caldex", 5}};

// Design sizes, twips.
constexpr int kMargin = 20;
// The label's left edge and height; Resize keeps both and sets only its top and width.
constexpr int kWarningLeft = 180;
constexpr int kWarningHeight = 510;
// The two button widths are set once; Resize reads them back and never changes them.
constexpr int kSwitchWidth = 2535;
constexpr int kExitWidth = 1095;
constexpr int kButtonHeight = 420;

QPointer<frmExpert> &instanceRef()
{
    // A QPointer becomes null once the window is deleted, which WA_DeleteOnClose does on close, so
    // the next Instance builds a fresh, unloaded window.
    static QPointer<frmExpert> instance;
    return instance;
}

} // namespace

frmExpert *frmExpert::Instance()
{
    if (!instanceRef())
        instanceRef() = new frmExpert();
    return instanceRef();
}

frmExpert *frmExpert::Current() { return instanceRef(); }

void frmExpert::ShowEvaluation(const QString &adviser, std::shared_ptr<clsRationSheep> ration)
{
    frmExpert *window = Instance();
    window->setExpert(adviser);
    window->setRation(ration);
    // Loads once per window object; after a close, a new object loads again.
    if (!window->m_loaded)
        window->Form_Load();
    {
        ErrorTrap trap(kModule, QStringLiteral("Show"));
        trap.step([&] {
            // Restored first, so show and raise bring back a minimised window.
            if (window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->activateWindow();
        });
        // Titled again on each evaluation, since GetLabels runs only in Form_Load; no ration gives
        // an empty title.
        trap.step([&] { window->setWindowTitle(ration ? ration->RationName() : QString()); });
    }
    window->Display();
    window->Resize();
}

frmExpert::frmExpert() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmExpert"));
    // Closing deletes the window; the destructor then clears the shared instance pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    // Escape released anywhere in the window closes it, when its press was
    // the window's too: not the one that closed a drop-down list or a dialog.
    new EscapeRelease(this, [this] {
        ErrorTrap trap(kModule, QStringLiteral("Form_KeyUp"));
        trap.step([&] { close(); });
    });
    mdlHelp::InstallContextHelp(this, HelpContextID);
}

frmExpert::~frmExpert()
{
    // Only clears the pointer when it still names this window.
    if (instanceRef() == this)
        instanceRef() = nullptr;
}

void frmExpert::BuildControls()
{
    m_crExpert = new ReportView(this);
    m_crExpert->setObjectName(QStringLiteral("crExpert"));

    m_txtWord = new QPlainTextEdit(this);
    m_txtWord->setObjectName(QStringLiteral("txtWord"));
    m_txtWord->setReadOnly(true);
    m_txtWord->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtWord->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtWord->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font = m_txtWord->font();
    // Keeps the system font's size unless it is under 9.75 points.
    font.setPointSizeF(qMax(font.pointSizeF(), 9.75));
    m_txtWord->setFont(font);
    m_txtWord->hide();

    m_lblWarning = new QLabel(this);
    m_lblWarning->setObjectName(QStringLiteral("lblWarning"));
    m_lblWarning->setWordWrap(true);
    m_lblWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_cboExpert = new ImageCombo(this);
    m_cboExpert->setObjectName(QStringLiteral("cboExpert"));
    // A pick in the adviser list starts a new evaluation of the same ration.
    connect(m_cboExpert, &ImageCombo::Click, this, [this] { cboExpert_Click(); });

    m_cmdAction0 = new QPushButton(this);
    m_cmdAction0->setObjectName(QStringLiteral("cmdAction0"));
    // The buttons carry indices 0 and 2; there is no button 1, and cmdAction(1) returns nullptr.
    connect(m_cmdAction0, &QPushButton::clicked, this, [this] { cmdAction_Click(0); });
    m_cmdAction2 = new QPushButton(this);
    m_cmdAction2->setObjectName(QStringLiteral("cmdAction2"));
    connect(m_cmdAction2, &QPushButton::clicked, this, [this] { cmdAction_Click(2); });

    const QScreen *screen = Twips::ScreenOf(this);
    // Zero width until Resize gives the label its width; its left edge and height stay as set
    // here.
    m_lblWarning->setGeometry(Twips::ToPixelsX(kWarningLeft, screen), 0, 0, Twips::ToPixelsY(kWarningHeight, screen));
    m_cmdAction0->resize(Twips::ToPixelsX(kSwitchWidth, screen), Twips::ToPixelsY(kButtonHeight, screen));
    m_cmdAction2->resize(Twips::ToPixelsX(kExitWidth, screen), Twips::ToPixelsY(kButtonHeight, screen));

    setTabOrder(m_cmdAction0, m_cmdAction2);
    setTabOrder(m_cmdAction2, m_cboExpert);
    setTabOrder(m_cboExpert, m_txtWord);
    setTabOrder(m_txtWord, m_crExpert);

    // The icon is set only when the shared image list has an "Expert" entry.
    const frmGraphic::ImageList &file = frmGraphic::Instance().imgListFile();
    if (file.Keys().contains(QStringLiteral("Expert")))
        setWindowIcon(file.Picture(QStringLiteral("Expert")));
}

QPushButton *frmExpert::cmdAction(int index) const
{
    switch (index) {
    case 0:
        return m_cmdAction0;
    case 2:
        return m_cmdAction2;
    default:
        return nullptr;
    }
}

// isHidden tells whether hide was called on the viewer itself, so the answer does not depend on
// the window being shown.
bool frmExpert::ReportShown() const { return !m_crExpert->isHidden(); }

void frmExpert::setExpert(const QString &sExpert)
{
    ErrorTrap trap(kModule, QStringLiteral("Expert[PropertyLet]"));
    trap.step([&] { m_expert = sExpert; });
}

void frmExpert::setRation(std::shared_ptr<clsRationSheep> ration)
{
    ErrorTrap trap(kModule, QStringLiteral("Ration[PropertyLet]"));
    trap.step([&] { m_ration = std::move(ration); });
}

QString frmExpert::ResGet(int id, const QString &language)
{
    // Ids 1 to 3 come from kTexts; any other id is looked up in ExpertTexts by its decimal text,
    // so 12 becomes "12".
    for (const TextEntry &t : kTexts)
        if (t.id == id)
            return TextTableGet(kTexts, id, language);
    return ExpertTexts::Text(QString::number(id), language);
}

QString frmExpert::ResGet(int id) const
{
    QString text;
    ErrorTrap trap(kModule, QStringLiteral("ResGet"));
    // The language is read from clsGlobal on every call; a failing step leaves the text empty.
    trap.step([&] { text = ResGet(id, m_global.Language()); });
    return text;
}

QString frmExpert::LoadBrivoFR() { return ExpertTexts::Introduction(QStringLiteral("Brivo"), QStringLiteral("French")); }
QString frmExpert::LoadBrivoEN() { return ExpertTexts::Introduction(QStringLiteral("Brivo"), QStringLiteral("English")); }
QString frmExpert::LoadCaldexFR() { return ExpertTexts::Introduction(QStringLiteral("Caldex"), QStringLiteral("French")); }
QString frmExpert::LoadCaldexEN() { return ExpertTexts::Introduction(QStringLiteral("Caldex"), QStringLiteral("English")); }

void frmExpert::Form_Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    // Set before the steps, so a failing step never makes ShowEvaluation load the window a second
    // time.
    m_loaded = true;
    trap.step([&] { mdlHelp::SetHelpFile(m_global.HelpFile()); });
    // At its design size first, so a first opening is centred for that size.
    trap.step([&] {
        const QScreen *screen = Twips::ScreenOf(this);
        resize(Twips::ToPixelsX(DefaultWidth, screen), Twips::ToPixelsY(DefaultHeight, screen));
    });
    trap.step([&] { m_global.SetFormPosition(this, DefaultWidth, DefaultHeight); });
    trap.step([&] { GetLabels(); });
    trap.step([&] { cboExpertLoad(); });
    // Opens in the report view.
    trap.step([&] {
        m_crExpert->show();
        m_txtWord->hide();
        m_cboExpert->setEnabled(true);
    });
}

void frmExpert::GetLabels()
{
    ErrorTrap trap(kModule, QStringLiteral("GetLabels"));
    trap.step([&] { setWindowTitle(m_ration ? m_ration->RationName() : QString()); });
    trap.step([&] {
        m_cmdAction0->setText(ResGet(1));
        m_cmdAction2->setText(ResGet(3));
        m_lblWarning->setText(ResGet(12));
    });
}

void frmExpert::cboExpertLoad()
{
    ErrorTrap trap(kModule, QStringLiteral("cboExpertLoad"));
    trap.step([&] {
        // Cleared first, so a second load does not add the two advisers twice.
        m_cboExpert->ClearItems();
        for (const ListItem &item : kAdviserList)
            m_cboExpert->AddItem(QString::fromLatin1(item.key), ResGet(item.text), 0);
    });
}

void frmExpert::InitExpert()
{
    ErrorTrap trap(kModule, QStringLiteral("InitExpert"));
    // The window's own selection is no choice of the user's: no evaluation.
    trap.step([&] {
        // SelectKey returns false when the key is not in the list; the thrown Failure ends this
        // step.
        if (!m_cboExpert->SelectKey(m_expert))
            throw Failure(35601, QStringLiteral("The adviser list has no item \"%1\".").arg(m_expert), kModule);
    });
    // Another language has no introduction: the text shown stays.
    trap.step([&] {
        const QString text = ExpertTexts::Introduction(m_expert, m_global.Language());
        // isNull rather than isEmpty: an introduction that is present but empty still clears the
        // view.
        if (!text.isNull())
            m_txtWord->setPlainText(text);
    });
    trap.step([&] {
        QPalette p = m_lblWarning->palette();
        // The warning's text colour is set to red on every Display.
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        m_lblWarning->setPalette(p);
    });
}

void frmExpert::PrintPreview()
{
    ErrorTrap trap(kModule, QStringLiteral("PrintPreview"));
    // A report that cannot be rendered leaves the viewer empty rather than
    // showing the previous evaluation under the new adviser.
    m_crExpert->ShowReport(kReportName, trap);
    trap.step([&] {
        // Restores a minimised window before show, as ShowEvaluation does.
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
    });
    trap.step([&] { show(); });
}

void frmExpert::Display()
{
    ErrorTrap trap(kModule, QStringLiteral("Display"));
    // PrintPreview runs only when the InitExpert step returns true.
    trap.step([&] { InitExpert(); }) && trap.step([&] { PrintPreview(); });
}

void frmExpert::Resize()
{
    // Never reports: a placement that cannot be made is skipped and the
    // control keeps the place it had.
    if (isMinimized())
        return;
    const QScreen *screen = Twips::ScreenOf(this);
    auto tx = [&](int px) { return Twips::FromPixelsX(px, screen); };
    auto ty = [&](int px) { return Twips::FromPixelsY(px, screen); };
    auto px = [&](int twips) { return Twips::ToPixelsX(twips, screen); };
    auto py = [&](int twips) { return Twips::ToPixelsY(twips, screen); };
    // w and h are the window's size in twips; every offset below is in twips too, turned into
    // pixels only by place.
    const int w = tx(width());
    const int h = ty(height());

    auto place = [&](QWidget *c, int left, int top, int width, int height) {
        // A negative size skips that control, which keeps its old geometry; for example, a window
        // under 1100 twips high skips the viewer.
        if (width < 0 || height < 0)
            return;
        c->setGeometry(px(left), py(top), px(width), py(height));
    };
    // At the design size of 13395 by 8775 twips, the viewer and the introduction sit at 20,20 and
    // are 13355 wide and 7675 high.
    place(m_crExpert, kMargin, kMargin, w - 2 * kMargin, h - 1100);
    place(m_txtWord, kMargin, kMargin, w - 2 * kMargin, h - 1100);
    const int viewerTop = ty(m_crExpert->y());
    const int viewerHeight = ty(m_crExpert->height());
    const int viewerWidth = tx(m_crExpert->width());
    // At that size the warning's top is 20 + 7675 + 150 = 7845 and its width is 13395 - 400 =
    // 12995; its left and height stay as built.
    place(m_lblWarning, tx(m_lblWarning->x()), viewerTop + viewerHeight + 150, w - 400, ty(m_lblWarning->height()));
    const int switchWidth = tx(m_cmdAction0->width());
    const int exitWidth = tx(m_cmdAction2->width());
    // Its top is the viewer's height plus 600, which is 8275 at design size. Its width is what
    // remains of the viewer's after both buttons and 200 twips: 13355 - 2535 - 1095 - 200 = 9525.
    place(m_cboExpert, kMargin, viewerHeight + 600, viewerWidth - switchWidth - exitWidth - 200,
          ty(m_cboExpert->sizeHint().height()));
    const int listWidth = tx(m_cboExpert->width());
    const int listTop = ty(m_cboExpert->y());
    // The buttons follow the list on its top line: at design size the switch sits at 9525 + 60 =
    // 9585 and the exit at 9525 + 2535 + 120 = 12180.
    place(m_cmdAction0, listWidth + 60, listTop, switchWidth, ty(m_cmdAction0->height()));
    place(m_cmdAction2, listWidth + switchWidth + 120, listTop, exitWidth, ty(m_cmdAction2->height()));
    // The warning never hides behind the list and the buttons.
    m_lblWarning->lower();
}

void frmExpert::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Base handling first, then the twips layout on every size change.
    Resize();
}

void frmExpert::cmdAction_Click(int index)
{
    ErrorTrap trap(kModule, QStringLiteral("cmdAction_Click"));
    // Index 0 toggles between report and introduction; the list is disabled while the introduction
    // shows, so no evaluation can start from it.
    if (index == 0) {
        trap.step([&] {
            const QString language = m_global.Language();
            if (ReportShown()) {
                m_cboExpert->setEnabled(false);
                m_txtWord->show();
                m_crExpert->hide();
                // The caption becomes text 2 while the introduction shows, and text 1 again when
                // the report is back.
                m_cmdAction0->setText(ResGet(2, language));
            } else {
                m_crExpert->show();
                m_txtWord->hide();
                m_cboExpert->setEnabled(true);
                m_cmdAction0->setText(ResGet(1, language));
            }
        });
    } else if (index == 2) {
        trap.step([&] { close(); });
    }
}

void frmExpert::cboExpert_Click()
{
    ErrorTrap trap(kModule, QStringLiteral("cboExpert_Click"));
    // The window's ration, evaluated again by the adviser picked; the
    // evaluation shows its result in this same window.
    std::unique_ptr<clsExpert> expert;
    // Each step runs only if the one before returned true, and processEvents lets pending events
    // be handled before the evaluation. The clsExpert lives only for this handler; its Evaluate
    // comes back into this same window through ShowEvaluation, since the instance pointer still
    // names it.
    trap.step([&] {
        expert = std::make_unique<clsExpert>();
        expert->setRation(m_ration);
    }) && trap.step([&] { QApplication::processEvents(); }) &&
        trap.step([&] { expert->Evaluate(m_cboExpert->SelectedKey()); });
}

void frmExpert::Form_Unload()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Unload"));
    // Set first, so closeEvent never runs Form_Unload twice.
    m_unloaded = true;
    trap.step([&] { m_global.SaveFormPosition(this); });
    // m_expert holds the key of the last ShowEvaluation, even when SelectKey could not find it.
    trap.step([&] { m_global.setExpert(m_expert); });
    trap.step([&] {
        hide();
        // The window is hidden and pending events are processed before the ration is released.
        QApplication::processEvents();
    });
    trap.step([&] { m_ration.reset(); });
}

void frmExpert::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded)
        Form_Unload();
    // Always accepted; with WA_DeleteOnClose the window is then deleted.
    event->accept();
}
