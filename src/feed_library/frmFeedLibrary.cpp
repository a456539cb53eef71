// The feed library window's frame: the one window object, its controls and
// their places, load, layout, keys, closing, status bar, captions and text
// table, and the members through which the launcher and the blend dialog
// reach it.
#include "feed_library/frmFeedLibrary.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "feed_library/clsToolbarFeedLib.h"
#include "feed_library/nutrient_tabs/NutrientTabCatalog.h"
#include "feed_library/nutrient_tabs/ctlNutrientTab.h"
#include "feeds/clsFeedSheep.h"
#include "feeds/mdlFeedKey.h"
#include "foundation/ErrorTrap.h"
#include "foundation/mdlHelp.h"
#include "platform/EscapeRelease.h"
#include "platform/ImageCombo.h"
#include "platform/NumericSpin.h"
#include "platform/TextTable.h"
#include "platform/ToolBarSet.h"
#include "platform/Twips.h"
#include "shared/IMainWindow.h"

namespace {

// Module name that every ErrorTrap in this window is given, together with the name of the method
// it guards.
const QString kModule = QStringLiteral("frmFeedLibrary");

// clang-format off
const TextEntry kTexts[] = {
    {0,   "Feed library",                          "Bibliothèque d'aliment"},
    {1,   "Include in selection lists",            "Inclure dans les listes de sélection"},
    {2,   "New name:",                             "Nouveau nom:"},
    {3,   "Rename feed",                           "Renommer un aliment"},
    {4,   "Feed",                                  "Aliment"},
    {5,   "Energy and fiber",                      "Énergie et fibre"},
    {6,   "Protein",                               "Protéine"},
    {8,   "Minerals",                              "Minéraux"},
    {9,   "Save feed as:",                         "Sauvegarder l'aliment sous:"},
    {10,  "Save as...",                            "Sauvegarder sous..."},
    {11,  "Make all unavailable",                  "Retirer tous les"},
    {12,  "Make all available",                    "Inclure tous les"},
    {19,  "Forage",                                "Fourrage"},
    {24,  "Mineral Supplement",                    "Supplément Minéral"},
    {69,  "Amino acid",                            "Acide aminé"},
    {102, "Minimum: ",                             "Minimum: "},
    {103, "Maximum: ",                             "Maximum: "},
    {110, "Cost",                                  "Coût"},
    {111, "Created on",                            "Créé le"},
    {126, "My Feed",                               "Mes Aliments"},
    {127, "Add current feed to My Feed",           "Ajouter l'aliment courant à Mes Aliments"},
    {137, "Are you sure you want to delete feed",  "Etes-vous certain de vouloir supprimer l'aliment"},
    {152, "Energy Supplement",                     "Supplément Énergétique"},
    {180, "Dry matter",                            "Matière sèche"},
    {235, "Refusal percentage of feed",            "Pourcentage de refus de l'aliment"},
    {252, "Refusal",                               "Refus"},
    {258, "Save changes to feed",                  "Sauvegarder les changements à l'aliment"},
    {279, "Protein Supplement",                    "Supplément Protéique"},
    {306, "Trace Minerals",                        "Oligo-éléments"},
    {307, "Vitamins",                              "Vitamines"},
    {308, "Do you want to duplicate",              "Voulez-vous dupliquer un"},
    {309, "Duplicate feed",                        "Dupliquer un aliment"},
    {311, "of",                                    "de"},
    {312, "International Number:",                 "Numéro international:"},
    {313, " Adding a new ",                        " Ajout d'un nouveau "},
    {400, "Feed description is mandatory",         "La description de l'aliment est obligatoire"},
    {401, "Invalid feed cost",                     "Coût de l'aliment non valide"},
};

// The tab strip's captions by tab key.
struct TabCaption
{
    // Object name of a tab page, which is the key of the NutrientTabCatalog entry the page was
    // built from.
    const char *key;
    // Id in kTexts; GetLabels pads the text with one space on each side before setting it as the
    // tab's caption.
    int text;
};
// GetLabels captions only the pages whose key appears here; any other page keeps the empty caption
// it was added with.
const TabCaption kTabCaptions[] = {
    {"mctlEnergy", 5}, {"mctlProtein", 6}, {"mctlMineral", 8}, {"mctlOligo", 306}, {"mctlVitamin", 307},
};

// The cost field's highest value by unit system (per kg, per lb).
struct CostLimit
{
    // Compared with mGlobal.UnitFeedQty(); the same "Metric" value makes GetLabels show the cost
    // unit as "/kg" rather than "/lb".
    const char *unit;
    double highest;
};
// For "US" the cost field tops out at 45; for a unit matching no entry, ApplyCostLimit leaves the
// maximum the field already had (99 from BuildControls).
const CostLimit kCostLimits[] = {{"Metric", 99}, {"US", 45}};
// clang-format on

// Design places (twips) of the controls that keep their place.
constexpr int kFrameLeft = 3600;
// Used only for the frame's design place; unlike kFrameLeft, ArrangeFields never moves the frame
// vertically.
constexpr int kFrameTop = 1260;

// Function-local static, so it is created on first use. Being a QPointer, it reads as null once
// the window object is destroyed, so Instance then builds a new one.
QPointer<frmFeedLibrary> &instanceRef()
{
    static QPointer<frmFeedLibrary> instance;
    return instance;
}

} // namespace

// ---------------------------------------------------------------------------
// The one window
// ---------------------------------------------------------------------------

frmFeedLibrary *frmFeedLibrary::Instance()
{
    // A new window is made on the first call, and again after Form_Unload has cleared the pointer
    // or the object was destroyed.
    if (!instanceRef())
        instanceRef() = new frmFeedLibrary();
    return instanceRef();
}

// Unlike Instance, this never creates a window and may return null.
frmFeedLibrary *frmFeedLibrary::Current() { return instanceRef(); }

// Top-level with no parent; Display later reparents it under the caller's widget.
frmFeedLibrary::frmFeedLibrary() : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("frmFeedLibrary"));
    // Closing alone does not delete the window: closeEvent may refuse the close, and Form_Unload
    // schedules the deletion itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The builder exists from construction, but it gets its toolbar set only in InitToolBar,
    // during Form_Load.
    mToolbarBuilder = std::make_unique<clsToolbarFeedLib>();
    BuildControls();
    // Escape released in the window closes it, when its press
    // was the window's too.
    new EscapeRelease(this, [this] {
        // Before Form_Load has run, Escape does nothing; afterwards it goes through close() and so
        // through closeEvent and its save question.
        if (IsLoaded())
            Form_KeyUp(27);
    });
    mdlHelp::InstallContextHelp(this, HelpContextID);
}

frmFeedLibrary::~frmFeedLibrary() = default;

// When reading the language setting fails inside the trap, the result is an empty string rather
// than a text.
QString frmFeedLibrary::ResGet(int id)
{
    QString language;
    ErrorTrap trap(kModule, QStringLiteral("ResGet"));
    // Language is read on every call, so texts follow a language change without rebuilding the
    // table.
    if (!trap.step([&] { language = clsGlobal().Language(); }))
        return {};
    return TextTableGet(kTexts, id, language);
}

// Set before Display so the window can attach to the caller.
void frmFeedLibrary::setCaller(IMainWindow *caller)
{
    mCaller = caller;
    // Null when the caller is not a QWidget; then Display does not reparent the window and
    // Form_Unload activates nothing on closing.
    mCallerWidget = dynamic_cast<QWidget *>(caller);
}

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

void frmFeedLibrary::BuildControls()
{
    // The central widget holds every control; the window's own menu bar, bands and status bar lie
    // outside it.
    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(m_central);
    // Its resize events reach eventFilter, which relays them to Form_Resize; this is what keeps
    // the layout following the window size.
    m_central->installEventFilter(this);

    m_cboDesc = new ImageCombo(m_central);
    m_cboDesc->setObjectName(QStringLiteral("cboDesc"));
    m_cboDesc->setTextEditable(true);
    connect(m_cboDesc, &ImageCombo::Click, this, &frmFeedLibrary::cboDesc_Click);
    // The signal hands a pointer to the key code; the handler receives the value it points to.
    connect(m_cboDesc, &ImageCombo::KeyDown, this, [this](int *code, Qt::KeyboardModifiers) { cboDesc_KeyDown(*code); });
    connect(m_cboDesc, &ImageCombo::KeyPress, this, [this](int *ascii) { cboDesc_KeyPress(*ascii); });

    m_cmdDuplicate = new QPushButton(m_central);
    m_cmdDuplicate->setObjectName(QStringLiteral("cmdDuplicate"));
    m_cmdDuplicate->setAutoDefault(false);
    connect(m_cmdDuplicate, &QPushButton::clicked, this, &frmFeedLibrary::cmdDuplicate_Click);
    m_cmdMemo = new QPushButton(m_central);
    m_cmdMemo->setObjectName(QStringLiteral("cmdMemo"));
    m_cmdMemo->setAutoDefault(false);
    connect(m_cmdMemo, &QPushButton::clicked, this, &frmFeedLibrary::cmdMemo_Click);
    {
        // The memo button's picture, and its own greyed picture when disabled.
        QIcon memo;
        const QIcon normal = mGraphic.GetPicture(QStringLiteral("Others"), QStringLiteral("Memo"));
        const QIcon disabled = mGraphic.GetPicture(QStringLiteral("Others"), QStringLiteral("MemoDisabled"));
        for (const QSize &s : normal.availableSizes()) {
            memo.addPixmap(normal.pixmap(s), QIcon::Normal);
            memo.addPixmap(disabled.pixmap(s), QIcon::Disabled);
        }
        m_cmdMemo->setIcon(memo);
    }

    // Plain text, so captions and figures are never read as rich text.
    auto label = [this](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, m_central);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    m_lblIFN = label("lblIFN");
    m_lblDMPerc = label("lblDMPerc");
    // The percent units are fixed; the cost unit gets its text in GetLabels from the currency and
    // unit settings.
    m_lblUnitDMPerc = label("lblUnitDMPerc", QStringLiteral("%"));
    m_lblCost = label("lblCost");
    m_lblUnitCost = label("lblUnitCost");
    m_lblRefusal = label("lblRefusal");
    m_lblUnitRefusal = label("lblUnitRefusal", QStringLiteral("%"));
    m_lblDateCreated = label("lblDateCreated");

    // Every field is right-aligned, with the given decimals, range and step.
    auto spin = [this](const char *name, int decimals, double lowest, double highest, double step) {
        auto *s = new NumericSpin(m_central);
        s->setObjectName(QString::fromLatin1(name));
        s->setDecimals(decimals);
        s->setRange(lowest, highest);
        s->setSingleStep(step);
        s->setAlignment(Qt::AlignRight);
        return s;
    };
    // Dry matter 1 to 100 % with two decimals, cost from 0 with cent steps (its top is reset by
    // ApplyCostLimit), refusal as whole percents 0 to 100.
    m_spnDMPerc = spin("spnDMPerc", 2, 1, 100, 1);
    m_spnCost = spin("spnCost", 2, 0, 99, 0.01);
    m_spnRefusal = spin("spnRefusal", 0, 0, 100, 1);
    connect(m_spnDMPerc, &NumericSpin::Change, this, &frmFeedLibrary::spnDMPerc_Change);
    // Only the user's changes: the window fills the field quietly.
    connect(m_spnCost, &NumericSpin::Change, this, [this] { mCostEdited = true; });

    m_chkActivateFeed = new QCheckBox(m_central);
    m_chkActivateFeed->setObjectName(QStringLiteral("chkActivateFeed"));
    // The box stands on the right of its caption.
    m_chkActivateFeed->setLayoutDirection(Qt::RightToLeft);
    connect(m_chkActivateFeed, &QCheckBox::clicked, this, &frmFeedLibrary::chkActivateFeed_Click);

    m_fraTab = new QFrame(m_central);
    m_fraTab->setObjectName(QStringLiteral("fraTab"));
    m_tabValues = new QTabWidget(m_fraTab);
    m_tabValues->setObjectName(QStringLiteral("tabValues"));
    // One page per catalog entry, named by its key, which SelectedTabKey, SelectTab and GetLabels
    // match against; captions come later in GetLabels.
    for (const NutrientTabEntry &e : NutrientTabCatalog()) {
        auto *page = new QWidget(m_tabValues);
        page->setObjectName(QString::fromLatin1(e.key));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // Each page starts with an empty caption, because the texts depend on the language read in
        // GetLabels.
        m_tabValues->addTab(page, QString());
    }

    // Stretch 1 lets the label take the status bar's width; a minimum width of 1 lets a long
    // database path be cut off rather than widen the window.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Database"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumWidth(1);
    statusBar()->addWidget(m_status, 1);

    // The design places; the resize handling moves what follows the window's size.
    struct Place
    {
        QWidget *w;
        int left, top, width, height;
    };
    // Left, top, width and height in twips. m_tabValues is a child of m_fraTab, so its place is
    // relative to the frame.
    const Place places[] = {
        {m_cboDesc, 180, 270, 7935, 375},        {m_cmdDuplicate, 8145, 225, 1770, 465},
        {m_cmdMemo, 9990, 225, 510, 465},        {m_lblIFN, 495, 855, 2685, 195},
        {m_lblDMPerc, 495, 1440, 1230, 240},     {m_spnDMPerc, 1710, 1395, 825, 285},
        {m_lblUnitDMPerc, 2610, 1440, 465, 240}, {m_lblCost, 495, 1980, 1230, 240},
        {m_spnCost, 1710, 1935, 825, 285},       {m_lblUnitCost, 2610, 1980, 465, 240},
        {m_lblRefusal, 495, 2520, 1230, 240},    {m_spnRefusal, 1710, 2475, 825, 285},
        {m_lblUnitRefusal, 2610, 2520, 465, 240}, {m_lblDateCreated, 495, 3060, 2490, 195},
        {m_chkActivateFeed, 540, 3915, 2400, 465}, {m_fraTab, kFrameLeft, kFrameTop, 6945, 4110},
        {m_tabValues, 45, 135, 6855, 3930},
    };
    const QScreen *screen = Twips::ScreenOf(this);
    for (const Place &p : places) {
        // For labels the needed height is the font's line height, for numeric fields their size
        // hint, and for every other control zero, so those keep their design height.
        int height = Twips::ToPixelsY(p.height, screen);
        int top = Twips::ToPixelsY(p.top, screen);
        // A field is never lower than its text: it grows around its design middle.
        const int needed = qobject_cast<QLabel *>(p.w) ? p.w->fontMetrics().height()
                           : qobject_cast<NumericSpin *>(p.w) ? p.w->sizeHint().height()
                                                               : 0;
        if (needed > height) {
            // Example: a label whose design height comes to 16 px while its font needs 19 moves up
            // by (19 − 16 + 1) / 2 = 2 px and becomes 19 px high, staying about centred.
            top -= (needed - height + 1) / 2;
            height = needed;
        }
        p.w->setGeometry(Twips::ToPixelsX(p.left, screen), top, Twips::ToPixelsX(p.width, screen), height);
    }
    // Pixel left edge of the frame; ArrangeFields may move it further right, and Form_Resize
    // measures the frame's width from it.
    mFrameLeft = Twips::ToPixelsX(kFrameLeft, screen);
}

void frmFeedLibrary::ArrangeFields()
{
    // The fields left of the nutrient frame keep their design places unless
    // a caption or a figure needs more room; the frame then starts further right.
    const QScreen *screen = Twips::ScreenOf(this);
    auto px = [&](int twips) { return Twips::ToPixelsX(twips, screen); };
    auto textWidth = [](const QWidget *w, const QString &text) { return w->fontMetrics().horizontalAdvance(text) + 2; };
    // Label width is the design 1230 twips, or the widest of the three captions plus 2 px when
    // that is larger.
    int labelWidth = px(1230);
    for (QLabel *l : {m_lblDMPerc, m_lblCost, m_lblRefusal})
        labelWidth = std::max(labelWidth, textWidth(l, l->text()));
    // The fields start after the label column plus a 60-twip gap, never left of their design 1710
    // twips.
    const int spinLeft = std::max(px(1710), px(495) + labelWidth + px(60));
    int spinWidth = px(825);
    for (NumericSpin *s : {m_spnDMPerc, m_spnCost, m_spnRefusal})
        spinWidth = std::max(spinWidth, s->sizeHint().width());
    // The units follow the fields' right edge after a 75-twip gap.
    const int unitLeft = spinLeft + spinWidth + px(75);
    int unitWidth = px(465);
    for (QLabel *l : {m_lblUnitDMPerc, m_lblUnitCost, m_lblUnitRefusal})
        unitWidth = std::max(unitWidth, textWidth(l, l->text()));
    // right tracks the rightmost edge of everything left of the frame: units, IFN and date labels,
    // and the check box.
    int right = unitLeft + unitWidth;
    for (QLabel *l : {m_lblDMPerc, m_lblCost, m_lblRefusal})
        l->resize(labelWidth, l->height());
    for (NumericSpin *s : {m_spnDMPerc, m_spnCost, m_spnRefusal})
        s->setGeometry(spinLeft, s->y(), spinWidth, s->height());
    for (QLabel *l : {m_lblUnitDMPerc, m_lblUnitCost, m_lblUnitRefusal})
        l->setGeometry(unitLeft, l->y(), unitWidth, l->height());
    for (QLabel *l : {m_lblIFN, m_lblDateCreated}) {
        // These two labels only ever widen to fit their text; their height stays as BuildControls
        // set it.
        l->resize(std::max(l->width(), textWidth(l, l->text())), l->height());
        right = std::max(right, l->x() + l->width());
    }
    m_chkActivateFeed->resize(std::max(px(2400), m_chkActivateFeed->sizeHint().width()), m_chkActivateFeed->height());
    right = std::max(right, m_chkActivateFeed->x() + m_chkActivateFeed->width());
    // The frame starts 90 twips beyond that edge, but never left of its design place.
    mFrameLeft = std::max(px(kFrameLeft), right + px(90));
    m_fraTab->move(mFrameLeft, m_fraTab->y());
    // The frame's new left changes the width Form_Resize gives it, so the layout is redone now.
    Form_Resize();
}

ctlNutrientTab *frmFeedLibrary::NutrientTab(const QString &key) const
{
    // Null when no nutrient tab control is stored under that key.
    return mNutrientTabs.Exists(key) ? mNutrientTabs.Item(key) : nullptr;
}

QString frmFeedLibrary::SelectedTabKey() const
{
    const QWidget *page = m_tabValues->currentWidget();
    // The page's object name is its catalog key; with no current page the key is empty.
    return page ? page->objectName() : QString();
}

void frmFeedLibrary::SelectTab(const QString &key)
{
    // An unknown key leaves the current tab as it is.
    for (int i = 0; i < m_tabValues->count(); ++i)
        if (m_tabValues->widget(i)->objectName() == key)
            m_tabValues->setCurrentIndex(i);
}

// ---------------------------------------------------------------------------
// Load, layout, keys, closing
// ---------------------------------------------------------------------------

void frmFeedLibrary::Form_Load()
{
    // Each failing step ends the load with mLoaded still false, so the next Display tries
    // Form_Load again.
    ErrorTrap trap(kModule, QStringLiteral("Form_Load"));
    if (!trap.step([&] { mdlHelp::SetHelpFile(mGlobal.HelpFile()); }))
        return;
    // GetLabels runs ArrangeFields, which sets mFrameLeft; the size step below reads it through
    // NeededSize.
    if (!trap.step([&] { GetLabels(); }))
        return;
    if (!trap.step([&] { InitControl(); }))
        return;
    if (!trap.step([&] { InitUserControls(); }))
        return;
    if (!trap.step([&] { InitStatusBar(); }))
        return;
    // The toolbar comes before the size step so the bands' widths count in NeededSize.
    if (!trap.step([&] { InitToolBar(); }))
        return;
    // The stored place and size, or the default size (wider or higher when
    // the fonts need more room than the design had, so nothing is cut).
    if (!trap.step([&] {
            const QSize needed = NeededSize();
            const QScreen *screen = Twips::ScreenOf(this);
            // Needed pixels are turned into twips and compared with the default size in twips,
            // keeping whichever is larger on each axis.
            const qint32 w = std::max(DefaultWidth, Twips::FromPixelsX(needed.width(), screen));
            const qint32 h = std::max(DefaultHeight, Twips::FromPixelsY(needed.height(), screen));
            // At that size first, so a first opening is centred for it.
            resize(Twips::ToPixelsX(w, screen), Twips::ToPixelsY(h, screen));
            mGlobal.SetFormPosition(this, w, h);
        }))
        return;
    // The first tab's control is the one in front.
    trap.step([&] { m_tabValues->setCurrentIndex(0); });
    // From here IsLoaded holds, so Escape, RefreshFeedList and RefreshOptions start acting.
    mLoaded = true;
    Form_Resize();
}

QSize frmFeedLibrary::NeededSize() const
{
    const QScreen *screen = Twips::ScreenOf(this);
    // The bands of the second row side by side, the position text at its longest.
    int bands = 0;
    // With no toolbar set yet, the bands add nothing to the width.
    for (const char *band : {"File", "Feed", "FeedFilter", "Navigate"})
        if (mToolbar)
            bands += mToolbar->Bar(QString::fromLatin1(band))->sizeHint().width() + 8;
    int longest = 0;
    for (const char *type : {"Forage", "Energy", "Protein", "Mineral"}) {
        const QString text = TypeText(QString::fromLatin1(type));
        // Two samples per type: the "Adding a new" text, and the position text with three-digit
        // counts, each with 12 px of margin.
        for (const QString &sample : {ResGet(313) + text, QStringLiteral(" %1 888 %2 888 ").arg(text, ResGet(311))})
            longest = std::max(longest, fontMetrics().horizontalAdvance(sample) + 12);
    }
    // The nutrient frame with its tab strip and a whole grid.
    const QSize tabs = m_tabValues->sizeHint();
    // The tab strip can be wider than the tab widget's own hint; its overlap metric is added on
    // both sides.
    const int strip = m_tabValues->tabBar()->sizeHint().width() + 2 * m_tabValues->style()->pixelMetric(QStyle::PM_TabBarBaseOverlap);
    // The 80 twips match the gap Form_Resize leaves between the frame and the tab widget.
    const int frameWidth = std::max(tabs.width(), strip) + Twips::ToPixelsX(80, screen);
    // Width is the larger of the bands plus the position text, and the frame's right edge plus the
    // 100-twip right margin Form_Resize keeps.
    const int width = std::max(bands + longest, mFrameLeft + frameWidth + Twips::ToPixelsX(100, screen));
    const int frameHeight = tabs.height() + Twips::ToPixelsY(80, screen);
    int bars = menuBar() ? menuBar()->sizeHint().height() : 0;
    if (mToolbar)
        bars += mToolbar->Bar(QStringLiteral("File"))->sizeHint().height();
    // The 2000 twips match what Form_Resize subtracts from the inner height before sizing the
    // frame.
    const int height = bars + frameHeight + Twips::ToPixelsY(2000, screen);
    return {width, height};
}

bool frmFeedLibrary::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the central widget still handle its own resize.
    if (watched == m_central && event->type() == QEvent::Resize) {
        Form_Resize();
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmFeedLibrary::Form_KeyUp(int keyCode)
{
    // 27 is Escape; any other key is ignored.
    if (keyCode == 27)
        close();
}

void frmFeedLibrary::Form_Resize()
{
    // Does nothing when called before BuildControls has made the central widget.
    if (!m_central)
        return;
    const QScreen *screen = Twips::ScreenOf(this);
    // The inner size: the area below the bands, with the status bar.
    const qint32 scaleWidth = Twips::FromPixelsX(m_central->width(), screen);
    // The central widget's height excludes the status bar, so its height is added back to get the
    // inner height the twip figures below are measured against.
    const qint32 scaleHeight =
        Twips::FromPixelsY(m_central->height() + statusBar()->sizeHint().height(), screen);
    // A step that would give a negative size is passed over; the next one runs.
    auto width = [&](qint32 twips) { return twips >= 0 ? std::optional<int>(Twips::ToPixelsX(twips, screen)) : std::nullopt; };
    auto height = [&](qint32 twips) { return twips >= 0 ? std::optional<int>(Twips::ToPixelsY(twips, screen)) : std::nullopt; };
    // Example: an inner width of 10000 twips gives the description list 7200 twips; the two
    // buttons then follow its right edge at 60-twip gaps.
    if (auto w = width(scaleWidth - 2800))
        m_cboDesc->resize(*w, m_cboDesc->height());
    m_cmdDuplicate->move(m_cboDesc->x() + m_cboDesc->width() + Twips::ToPixelsX(60, screen), m_cmdDuplicate->y());
    m_cmdMemo->move(m_cmdDuplicate->x() + m_cmdDuplicate->width() + Twips::ToPixelsX(60, screen), m_cmdMemo->y());
    // The frame keeps 100 twips to the window's right edge.
    if (auto w = width(scaleWidth - Twips::FromPixelsX(mFrameLeft, screen) - 100))
        m_fraTab->resize(*w, m_fraTab->height());
    // The frame's height is the inner height less 2000 twips; below 2000 twips it keeps its last
    // height.
    if (auto h = height(scaleHeight - 2000))
        m_fraTab->resize(m_fraTab->width(), *h);
    const int gap = Twips::ToPixelsX(80, screen);
    // The tab widget fills the frame less an 80-twip gap, skipped when the frame is smaller than
    // that gap.
    if (m_fraTab->width() - gap >= 0 && m_fraTab->height() - gap >= 0)
        m_tabValues->setGeometry(0, 0, m_fraTab->width() - gap, m_fraTab->height() - gap);
    // The nutrient tab controls fill the tab strip's pages through their layouts.
}

void frmFeedLibrary::closeEvent(QCloseEvent *event)
{
    // A window that was never loaded, or is already unloading, closes without any question.
    if (mUnloaded || !mLoaded) {
        event->accept();
        return;
    }
    // The flag counts for one close only: it is cleared before use, so a later close asks again.
    const bool confirmed = mLeaveConfirmed;
    mLeaveConfirmed = false;
    // When the question keeps the window open, the close is refused and nothing is unloaded.
    if (!confirmed && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

bool frmFeedLibrary::Form_QueryUnload()
{
    bool leave = true;
    ErrorTrap trap(kModule, QStringLiteral("Form_QueryUnload"));
    // A failure while asking or saving keeps the window open.
    if (!trap.step([&] { leave = ConfirmAndSave(); }))
        return false;
    return leave;
}

void frmFeedLibrary::Form_Unload()
{
    ErrorTrap trap(kModule, QStringLiteral("Form_Unload"));
    // Set first, so a close arriving during processEvents below is accepted by closeEvent without
    // a second question.
    mUnloaded = true;
    // Hiding and processing pending events removes the window from the screen before the caller is
    // brought forward.
    trap.step([&] {
        hide();
        QCoreApplication::processEvents();
    });
    // Each step's result is ignored, so a failure in one does not stop the later ones.
    trap.step([&] {
        QWidget *caller = mCallerWidget;
        if (caller && caller->isEnabled() && caller->isVisible()) {
            caller->activateWindow();
            caller->setFocus();
        }
    });
    trap.step([&] { SaveSettings(); });
    trap.step([&] {
        // Each nutrient tab is detached from the feed before the feed and the window go away.
        mCurrentFeed.reset();
        for (const auto &kv : mNutrientTabs)
            kv.second->setFeed(nullptr);
        mCaller = nullptr;
        mCallerWidget = nullptr;
    });
    // The next opening makes a new window.
    if (instanceRef() == this)
        instanceRef() = nullptr;
    // Deferred deletion: this runs inside closeEvent, so the object must outlive the current
    // event.
    deleteLater();
}

void frmFeedLibrary::SaveSettings()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveSettings"));
    trap.step([&] { mGlobal.SaveFormPosition(this); });
}

void frmFeedLibrary::InitStatusBar()
{
    // The database path is padded with two spaces on each side.
    m_status->setText(QStringLiteral("  ") + mGlobal.DatabasePathAndName() + QStringLiteral("  "));
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void frmFeedLibrary::InitControl()
{
    m_fraTab->setFrameShape(QFrame::NoFrame);
    // The lambda reads mGraphic at each call, so the list always takes its icons from the window's
    // current graphic set.
    m_cboDesc->setImageList([this](int index) { return mGraphic.AllFeedIcon().Picture(index); });
    ApplyCostLimit();
}

void frmFeedLibrary::ApplyCostLimit()
{
    const QString unit = mGlobal.UnitFeedQty();
    // Run at load and again from RefreshOptions, so a change of units changes the cost limit.
    for (const CostLimit &c : kCostLimits)
        if (unit == QLatin1String(c.unit))
            m_spnCost->setMaximum(c.highest);
}

void frmFeedLibrary::InitToolBar()
{
    ErrorTrap trap(kModule, QStringLiteral("InitToolBar"));
    // Builds the bands only once; later calls return at once.
    if (mToolbar)
        return;
    trap.step([&] {
        // The signals are connected and the set handed to the builder before Create, which fills
        // the set with its tools.
        mToolbar = new ToolBarSet(this);
        connect(mToolbar, &ToolBarSet::ToolClick, this, &frmFeedLibrary::ToolClick);
        connect(mToolbar, &ToolBarSet::ToolDropDown, this, &frmFeedLibrary::ToolDropDown);
        mToolbarBuilder->setToolbar(mToolbar);
        mToolbarBuilder->Create();
    });
}

void frmFeedLibrary::GetLabels()
{
    ErrorTrap trap(kModule, QStringLiteral("GetLabels"));
    trap.step([&] {
        m_lblDMPerc->setText(ResGet(180));
        m_lblCost->setText(ResGet(110));
        // Currency symbol followed by "/kg" for the "Metric" unit and "/lb" for any other.
        m_lblUnitCost->setText(mGlobal.CurrencySymbol()
                               + (mGlobal.UnitFeedQty() == QLatin1String("Metric") ? QStringLiteral("/kg")
                                                                                    : QStringLiteral("/lb")));
        m_lblRefusal->setText(ResGet(252));
        m_lblRefusal->setToolTip(ResGet(235));
        m_lblDateCreated->setText(ResGet(111));
        m_lblIFN->setText(ResGet(312));
        m_chkActivateFeed->setText(ResGet(1));
        m_cmdDuplicate->setText(ResGet(126));
        m_cmdDuplicate->setToolTip(ResGet(127));
        // Captions are matched by page name, not by position, so the catalog's order does not
        // matter.
        for (const TabCaption &t : kTabCaptions)
            for (int i = 0; i < m_tabValues->count(); ++i)
                if (m_tabValues->widget(i)->objectName() == QLatin1String(t.key))
                    m_tabValues->setTabText(i, QStringLiteral(" ") + ResGet(t.text) + QStringLiteral(" "));
        // The field and frame places depend on these texts, so they are recomputed after every
        // caption change.
        ArrangeFields();
    });
    // A separate step, so the display is refreshed even when setting a caption failed.
    trap.step([&] { RefreshDisplay(); });
}

// ---------------------------------------------------------------------------
// The interface
// ---------------------------------------------------------------------------

QString frmFeedLibrary::SelectedFeedKey() const { return m_cboDesc->SelectedKey(); }

void frmFeedLibrary::ShowFilterTool(const QString &filter)
{
    // Does nothing before InitToolBar has made the toolbar set.
    if (!mToolbar)
        return;
    mToolbar->setChecked(filter, true);
    // The drop-down FeedFilter shows the caption of the checked filter tool.
    mToolbar->setCaption(QStringLiteral("FeedFilter"), mToolbar->Tool(filter)->text());
}

void frmFeedLibrary::Display()
{
    ErrorTrap trap(kModule, QStringLiteral("Display"));
    // The first Display loads the window; if loading fails, it returns without showing anything.
    if (!mLoaded)
        trap.step([&] { Form_Load(); });
    if (!mLoaded)
        return;
    bool apply = true;
    trap.step([&] {
        if (isMinimized())
            showNormal();
    });
    // The "Ration" view exists only while a ration file is open.
    trap.step([&] {
        if (!mRationIsOpen && mGlobal.FeedFilter() == QLatin1String("Ration"))
            mGlobal.setFeedFilter(QStringLiteral("All"));
        mToolbar->setEnabled(QStringLiteral("Ration"), mRationIsOpen);
    });
    // Already showing what is asked, in the view asked: nothing to do.
    trap.step([&] {
        // Same type, same feed and same view as last time: only the showing steps at the end run.
        if (mCalledFeedType == mFeedType && mCalledSelectedFeedKey == SelectedFeedKey()
            && mListFilter == StoredFilter())
            apply = false;
    });
    // When the user cancels the save question, or it fails, the window keeps its current feed but
    // is still shown.
    if (apply && !trap.step([&] { apply = ConfirmAndSave(); }))
        apply = false;
    if (apply) {
        const bool ok = trap.step([&] {
            mEditMode = QStringLiteral("Edit");
            // When the call was not explicit and the type changes, the requested feed is dropped
            // and the first feed of the new type is shown.
            if (!mCalledExplicitly && mCalledFeedType != mFeedType)
                mCalledSelectedFeedKey.clear();
            mFeedType = mCalledFeedType;
        }) && trap.step([&] {
            // The list for the type and view: loaded only when one of them changes.
            const QString filter = StoredFilter();
            // At most one list reload: a view change reloads by filter, which takes precedence;
            // otherwise a type change reloads by type.
            const bool viewChanges = mListFilter != filter || !mToolbar->isChecked(filter);
            const bool typeChanges = !mToolbar->HasTool(mFeedType) || !mToolbar->isChecked(mFeedType);
            if (mToolbar->HasTool(mFeedType))
                mToolbar->setChecked(mFeedType, true);
            ShowFilterTool(filter);
            if (viewChanges)
                ToolCategoryFeedFilter(filter);
            else if (typeChanges)
                ToolCategoryFeed(mFeedType);
        });
        if (ok)
            trap.step([&] {
                const QString &key = mCalledSelectedFeedKey;
                // A feed the list does not hold yet (stored since the list
                // was loaded) is looked for in a fresh list.
                if (!key.isEmpty() && !m_cboDesc->HasKey(key))
                    cboDescLoad();
                // A key that is still missing after the reload falls back to the first feed.
                if (!key.isEmpty() && m_cboDesc->SelectKey(key))
                    ShowStoredFeed(mdlFeedKey::FeedID(key));
                else
                    ShowFirstFeed();
            });
    }
    trap.step([&] {
        update();
        // Reparenting with Qt::Window keeps it a separate window tied to the caller; setParent
        // hides a widget, so show() follows.
        if (mCallerWidget && parentWidget() != mCallerWidget)
            setParent(mCallerWidget, Qt::Window);
        show();
        raise();
        activateWindow();
        DescToStart();
        QCoreApplication::processEvents();
    });
}

void frmFeedLibrary::RefreshFeedList()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshFeedList"));
    // Nothing happens before loading, or while no edit mode is set.
    if (!IsLoaded() || mEditMode.isEmpty())
        return;
    trap.step([&] {
        // Without a ration file there is no "Ration" view.
        if (!mRationIsOpen && mListFilter == QLatin1String("Ration") && mEditMode == QLatin1String("AddNew")) {
            mGlobal.setFeedFilter(QStringLiteral("All"));
            mListFilter = QStringLiteral("All");
            ShowFilterTool(mListFilter);
        }
        // A new feed being entered is in no list: it stays as it is.
        if (mEditMode == QLatin1String("AddNew"))
            return;
        // A return inside this lambda leaves only this step; the two steps after it still run.
        const std::vector<ListRow> rows = QueryFeedList(mListFilter);
        const QString shown = CurrentFeedKey();
        // The feed on show is still in the list: the list is refilled and the same feed stays
        // selected with its edits.
        if (Lists(rows, shown)) {
            FillFeedList(rows);
            m_cboDesc->SelectKey(shown);
            RefreshDisplay();
            RefreshFeedTypeCaption();
            return;
        }
        // The feed on show has left the list: leave it only after the question.
        if (!ConfirmAndSave())
            return;
        // An empty view other than "All" switches the window to "All" instead of showing an empty
        // list.
        if (rows.empty() && mListFilter != QLatin1String("All")) {
            ShowFilterTool(QStringLiteral("All"));
            ToolCategoryFeedFilter(QStringLiteral("All"));
            return;
        }
        FillFeedList(rows);
        ShowFirstFeed();
    });
    trap.step([&] { mToolbar->setEnabled(QStringLiteral("Ration"), mRationIsOpen); });
    trap.step([&] { RefreshFeedTypeCaption(); });
}

void frmFeedLibrary::RefreshOptions()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshOptions"));
    if (!IsLoaded())
        return;
    // The builder's captions leave FeedFilter alone, so the next step sets it from the checked
    // filter tool's new text.
    trap.step([&] { mToolbarBuilder->GetLabels(); });
    trap.step([&] {
        if (mToolbar->HasTool(mListFilter))
            mToolbar->setCaption(QStringLiteral("FeedFilter"), mToolbar->Tool(mListFilter)->text());
    });
    trap.step([&] { ApplyCostLimit(); });
    trap.step([&] { mdlHelp::SetHelpFile(mGlobal.HelpFile()); });
    // The figures on show follow the new units; unsaved edits are kept.
    trap.step([&] {
        for (const auto &kv : mNutrientTabs)
            kv.second->RefreshOptions();
    });
    // Without a feed on show or an edit mode, only the captions are redone.
    if (!mCurrentFeed || mEditMode.isEmpty()) {
        trap.step([&] { GetLabels(); });
        return;
    }
    trap.step([&] {
        // The cost on show is converted to the new units; rebasing the snapshot afterwards keeps
        // that conversion from counting as an unsaved edit.
        mCostValue = CostOnShow();
        ShowCost();
        // The change snapshot holds the name and per-kg figures as they were shown.
        RebaseSnapshot();
    });
    trap.step([&] {
        if (mEditMode != QLatin1String("AddNew")) {
            // The description is shown in the language now set.
            m_cboDesc->setEditText(mCurrentFeed->Descs(mGlobal.Language()));
            const std::vector<ListRow> rows = QueryFeedList(mListFilter);
            const QString shown = CurrentFeedKey();
            if (Lists(rows, shown)) {
                FillFeedList(rows);
                m_cboDesc->SelectKey(shown);
            } else if (ConfirmAndSave()) {
                FillFeedList(rows);
                ShowFirstFeed();
            }
        }
    });
    trap.step([&] { GetLabels(); });
    trap.step([&] { ShowFeedLabels(); });
    trap.step([&] { RefreshListTooltip(); });
    trap.step([&] { RefreshFeedTypeCaption(); });
}

void frmFeedLibrary::HandleNewBlend(const QString &sNewBlendKey, const QString &sNewFeedDesc)
{
    ErrorTrap trap(kModule, QStringLiteral("HandleNewBlend"));
    // The list is reloaded only in the "User" and "All" views; other views do not hold a new
    // blend.
    const QString filter = mListFilter;
    if (filter == QLatin1String("User") || filter == QLatin1String("All")) {
        trap.step([&] {
            cboDescLoad();
            // When the new key cannot be selected, the selection goes back to the feed already on
            // show.
            if (m_cboDesc->SelectKey(sNewBlendKey))
                ShowStoredFeed(mdlFeedKey::FeedID(sNewBlendKey));
            else
                SelectCurrentFeedInList();
        });
    }
    // The caller hears of the stored feed in every view.
    trap.step([&] {
        // Read afresh from its stored record, so the caller gets its stored view and active state.
        clsFeedSheep stored;
        stored.setFeedID(mdlFeedKey::FeedID(sNewBlendKey));
        stored.Load();
        // Inactive blends are not reported to the caller.
        if (stored.IsActive() != 0)
            Notify(QStringLiteral("AddNew"), sNewBlendKey, stored.Filter(), sNewFeedDesc);
    });
}

bool frmFeedLibrary::ConfirmPendingChanges(bool onlyRationFeed)
{
    ErrorTrap trap(kModule, QStringLiteral("ConfirmPendingChanges"));
    // With no window loaded or no feed on show there is nothing pending, so leaving is allowed.
    if (!IsLoaded() || !mCurrentFeed)
        return true;
    // With onlyRationFeed, only a stored feed in the "Ration" view being edited is asked about;
    // everything else passes.
    if (onlyRationFeed
        && !(mEditMode == QLatin1String("Edit") && mCurrentFeed->Filter() == QLatin1String("Ration")))
        return true;
    bool leave = true;
    bool declined = false;
    // A failure while asking or saving blocks leaving.
    if (!trap.step([&] { leave = ConfirmAndSave(&declined); }))
        return false;
    // No: the changes are dropped now, so nothing asks about them again.
    if (leave && declined)
        trap.step([&] {
            // Declining drops the edits: a new feed restarts blank, a stored one is reloaded from
            // storage, and the list selection is set back to it.
            if (mEditMode == QLatin1String("AddNew"))
                StartNewFeed();
            else
                ShowStoredFeed(mCurrentFeed->FeedID());
            SelectCurrentFeedInList();
        });
    return leave;
}
