/*
 * Builds the feed selection panel's widgets at twip positions taken from fixed tables, lays them
 * out again on every resize, and fills each slot's pick list from the feed database. The
 * constructor first creates the controls and then runs UserControl_Initialize, which makes the
 * clsGlobal settings object, sets up the image lists and the values grid, and writes the captions.
 * InitFeedCbos reloads every slot through ReloadSlot, which runs these steps in order: query the
 * feeds, add the "None" and "All" items, select the feed held in the shared selection
 * dictionaries, then show that slot's quantity and values. mRationFeedListed carries a result from
 * cboLoadFeed to cboLoadFeedMultiSelect, and each list query replaces mDataProvider.
 */
#include "panels/feed_selection/ctlFeedSelect.h"

#include "platform/TextTable.h"

#include "feeds/clsFeedSheep.h"
#include "foundation/ErrorTrap.h"
#include "platform/Failure.h"
#include "foundation/IProgress.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "shared/IFeedLibrary.h"
#include "panels/feed_selection/FixQtySpin.h"
#include "panels/feed_selection/mdlFeedSelect.h"
#include "platform/DialogService.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

using namespace mdlFeedSelect;

namespace {

// ---- text table ----

using TextRow = TextEntry;

// Each row pairs an id with its English and French text; ResGet looks a row up by id in the
// current language.
const TextRow kTexts[] = {
    {46, "None", "Aucun"},
    {64, "1- Select other feed", "1- Choisissez d'autres aliments"},
    {68, "2- Diminish the filter restrictions", "2- Diminuez les contraintes au niveau des filtres"},
    {90, "No possible ration.", "Aucune ration possible."},
    {148, "Fix", "Fixe"},
    {153, "Forages", "Fourrages"},
    {276, "SUGGESTIONS:", "SUGGESTIONS:"},
    {277, "Energy supplements", "Suppléments énergétiques"},
    {278, "Mineral supplements", "Suppléments minéraux"},
    {279, "Protein supplements", "Suppléments protéiques"},
    {309, "Select at least one type of feed.", "Sélectionnez au moins un type d'aliment."},
    {310, "You have selected only fix feed.  Enter the desired quantity for at least one of these feeds.",
     "Vous n'avez sélectionné que des aliments fixes.  Inscrivez la quantité désirée pour au moins un de ces "
     "aliments."},
    {322, "All", "Tous les"},
    // A chosen feed that is gone from the feed database by the time of the
    // hand-over is named to the user instead of vanishing from the balancing.
    {900, "These feeds are no longer in the feed database and were left out of the balancing:",
     "Ces aliments ne sont plus dans la base de données et ont été exclus de la formulation:"},
};

// ---- slot catalogue ----

struct SlotSpec
{
    // Tops are in twips inside the box that holds the control: the slot box and "..." button sit
    // in picInsideFeed, and the unit label and quantity field in picInsideFixQty.
    const char *feedType;
    const char *role;
    int comboTop;
    int buttonTop;
    int unitTop;   // fixed slots only
    int qtyTop;
    // Upper bound of the fixed quantity field; 0 on floating slots, which get no field.
    double qtyMax;
};

// Index 0 unused so that slots are addressed by their number.
const SlotSpec kSlots[8] = {
    {"", "", 0, 0, 0, 0, 0},
    {"Forage", "Fix", 405, 450, 180, 450, 99},
    {"Forage", "Flt", 855, 900, 0, 0, 0},
    {"Energy", "Fix", 1575, 1620, 1350, 1620, 99},
    {"Energy", "Flt", 2025, 2070, 0, 0, 0},
    {"Protein", "Fix", 2745, 2790, 2520, 2790, 99},
    {"Protein", "Flt", 3195, 3240, 0, 0, 0},
    {"Mineral", "Fix", 3915, 3960, 3690, 3960, 999},
};

// Index 0 is unused; groups 1 to 4 are forage, energy, protein and mineral, the same order as the
// slots, and each caption text is an id in kTexts.
const int kGroupCaptionTops[5] = {0, 135, 1305, 2475, 3645};
const int kGroupCaptionTexts[5] = {0, 153, 277, 279, 278};

// Values grid: row heights in twips.
const int kGridRowHeights[14] = {420, 340, 100, 340, 380, 340, 100, 340, 380, 340, 100, 340, 380, 340};

// Each of the four twip values is converted on its own, so a control's right edge is rounded apart
// from its left edge.
void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::ToPixelsX(left), Twips::ToPixelsY(top), Twips::ToPixelsX(width),
                   Twips::ToPixelsY(height));
}

QWidget *makeBox(QWidget *parent, const QString &name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// For example, indexed("cboFeed", 3) gives "cboFeed(3)".
QString indexed(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

} // namespace

// ===================================================================== start and end

ctlFeedSelect::ctlFeedSelect(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlFeed"));
    // The controls must exist before UserControl_Initialize, because InitControls and GetLabels
    // write into them.
    buildControls();
    UserControl_Initialize();
}

ctlFeedSelect::~ctlFeedSelect()
{
    // Everything the panel holds goes with it; the connection is closed first.
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("UserControl_Terminate"));
    // The result of step is not checked here, so the connection is still discarded even when
    // releasing the dictionaries fails.
    trap.step([&] {
        mFeedLibrary.reset();
        mForageFlt.reset();
        mEnergyFlt.reset();
        mProteinFlt.reset();
        mFeedFix.reset();
    });
    trap.step([&] {
        if (mDataProvider) {
            mDataProvider->DiscardCNX();
            mDataProvider.reset();
        }
    });
}

void ctlFeedSelect::UserControl_Initialize()
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("UserControl_Initialize"));
    // Made first: GetLabels reads the language and unit system through it, via ResGet.
    trap.step([&] { mGlobal = std::make_unique<clsGlobal>(); });
    trap.step([&] { InitControls(); });
    trap.step([&] { GetLabels(); });
}

QSize ctlFeedSelect::sizeHint() const
{
    // At the design size of 11985 × 5085 twips.
    return {Twips::ToPixelsX(DesignWidthTwips), Twips::ToPixelsY(DesignHeightTwips)};
}

void ctlFeedSelect::buildControls()
{
    m_picFeed = makeBox(this, QStringLiteral("picFeed"));
    place(m_picFeed, 0, 0, DesignWidthTwips, 4800);

    m_picInsideFeed = makeBox(m_picFeed, QStringLiteral("picInsideFeed"));
    place(m_picInsideFeed, 135, 0, 6450, 4605);
    // Groups 1 to 4 fill m_lblFeed from index 1; index 0 stays null.
    for (int g = 1; g <= 4; ++g) {
        auto *l = new QLabel(m_picInsideFeed);
        l->setObjectName(indexed("lblFeed", g));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        place(l, 45, kGroupCaptionTops[g], 5820, 285);
        m_lblFeed[size_t(g)] = l;
    }

    m_picInsideFixQty = makeBox(m_picFeed, QStringLiteral("picInsideFixQty"));
    place(m_picInsideFixQty, 6570, 0, 915, 4605);

    for (int s = 1; s <= 7; ++s) {
        auto *cbo = new ImageCombo(m_picInsideFeed);
        cbo->setObjectName(indexed("cboFeed", s));
        cbo->setTag(QString::fromLatin1(kSlots[s].role));
        place(cbo, 45, kSlots[s].comboTop, 6000, 375);
        m_cboFeed[size_t(s)] = cbo;

        auto *cmd = new QPushButton(QStringLiteral("..."), m_picInsideFeed);
        cmd->setObjectName(indexed("cmdShowFeed", s));
        place(cmd, 6075, kSlots[s].buttonTop, 285, 285);
        m_cmdShowFeed[size_t(s)] = cmd;

        // Captured by value, so each connection keeps its own slot number after the loop moves on.
        const qint16 slot = qint16(s);
        connect(cbo, &ImageCombo::Click, this, [this, slot] { cboFeed_Click(slot); });
        // Choosing, typing and opening a slot clear the edit highlight; a pick
        // list has none to clear.
        connect(cbo, &ImageCombo::KeyDown, this,
                [this, slot](int *keyCode, Qt::KeyboardModifiers) { cboFeed_KeyDown(slot, *keyCode); });
        connect(cbo, &ImageCombo::KeyPress, this, [this, slot](int *keyAscii) { cboFeed_KeyPress(slot, *keyAscii); });
        connect(cmd, &QPushButton::clicked, this, [this, slot] { cmdShowFeed_Click(slot); });

        // Only the odd, fixed slots get a unit label and a quantity field; on floating slots
        // m_lblFixUnit and m_spnFixQty stay null, and DisplayFixQties fails on them.
        if (QLatin1String(kSlots[s].role) == QLatin1String("Fix")) {
            auto *unit = new QLabel(m_picInsideFixQty);
            unit->setObjectName(indexed("lblFixUnit", s));
            unit->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            place(unit, 45, kSlots[s].unitTop, 780, 240);
            m_lblFixUnit[size_t(s)] = unit;

            auto *spn = new FixQtySpin(m_picInsideFixQty);
            spn->setObjectName(indexed("spnFixQty", s));
            spn->setRange(0, kSlots[s].qtyMax);
            spn->setSingleStep(1);
            spn->setValueQuiet(0);
            place(spn, 0, kSlots[s].qtyTop, 870, 285);
            m_spnFixQty[size_t(s)] = spn;
        }
    }

    // A hidden label that SetToolTipByWidth uses to measure how wide a slot's text is.
    m_lblAutosizer = new QLabel(m_picInsideFixQty);
    m_lblAutosizer->setObjectName(QStringLiteral("lblAutosizer"));
    m_lblAutosizer->move(Twips::ToPixelsX(90), Twips::ToPixelsY(2070));
    m_lblAutosizer->hide();

    m_picInsideFeedValues = makeBox(m_picFeed, QStringLiteral("picInsideFeedValues"));
    place(m_picInsideFeedValues, 7470, 0, 2030, 4605);
    m_gridFeed = new FlexGrid(m_picInsideFeedValues);
    m_gridFeed->setObjectName(QStringLiteral("gridFeed"));
    m_gridFeed->move(Twips::ToPixelsX(60), 0);

    // The resize goes through resizeEvent to UserControl_Resize, which now finds m_picFeed set and
    // places the boxes for the design width.
    resize(sizeHint());
}

void ctlFeedSelect::InitControls()
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("InitControls"));
    // The boxes are plain widgets: they draw no border of their own.
    trap.step([&] {
        // Each slot box asks for its pictures by index from the shared feed icon set when it
        // draws.
        for (int s = 1; s <= 7; ++s)
            m_cboFeed[size_t(s)]->setImageList(
                [this](int index) { return mGraphic.AllFeedIcon().Picture(index); });
    });
    trap.step([&] { InitGridFeed(); });
}

void ctlFeedSelect::InitGridFeed()
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("InitGridFeed"));
    FlexGrid *g = m_gridFeed;
    trap.step([&] { g->Clear(); });
    trap.step([&] {
        // Two value columns and 14 rows; DisplayFeedValues writes slot s into row 2*s-1, so rows 1
        // to 13 are used and the rows in between are spacers.
        g->setRows(14);
        g->setCols(2);
        g->setFixedRows(0);
        g->setFixedCols(0);
    });
    trap.step([&] { g->setFixedHeight(Twips::ToPixelsY(4260)); });
    trap.step([&] {
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setFrameShape(QFrame::NoFrame);
        g->setShowGrid(false);
        g->setFocusPolicy(Qt::NoFocus);
        g->setSelectionMode(QAbstractItemView::NoSelection);
        g->setEditable(false);
    });
    trap.step([&] {
        // The heights add up to 4240 twips, within the 4260-twip grid, and they start row 2*s-1
        // near each slot box: row 1 at 420 against box 1 at 405, row 3 at 860 against box 2 at
        // 855.
        for (int r = 0; r < 14; ++r)
            g->setRowHeight(r, kGridRowHeights[r]);
    });
    trap.step([&] {
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 2; ++c)
                g->setCellAlignment(r, c, Qt::AlignCenter);
    });
    // Every cell starts with the button-face colour that DisplayFeedValues uses for a slot without
    // a feed.
    trap.step([&] { g->setRangeBackColor(0, 0, 13, 1, ButtonFace()); });
    trap.step([&] {
        g->setColFormat(0, QStringLiteral("0.0#"));
        g->setColFormat(1, QStringLiteral("0.0#"));
    });
    // With two columns of 800 twips this gives 1580 twips.
    trap.step([&] { g->setFixedWidth(Twips::ToPixelsX(g->Cols() * 800 - 20)); });
    trap.step([&] {
        for (int c = 0; c < g->Cols(); ++c)
            g->setColWidth(c, 800);
    });
}

// ===================================================================== texts

QString ctlFeedSelect::ResGet(qint16 id) const
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("ResGet"));
    QString language;
    // If the language cannot be read, the text is empty and no lookup is made.
    if (!trap.step([&] { language = mGlobal->Language(); }))
        return {};
    return TextTableGet(kTexts, id, language);
}

void ctlFeedSelect::GetLabels()
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("GetLabels"));
    trap.step([&] {
        for (int g = 1; g <= 4; ++g)
            m_lblFeed[size_t(g)]->setText(ResGet(qint16(kGroupCaptionTexts[g])));
    });
    trap.step([&] {
        // The fixed forage, energy and protein slots show the large feed unit, and the mineral
        // slot (7) shows the smaller one of the same system; any setting other than "Metric" takes
        // the second pair.
        const bool metric = mGlobal->UnitFeedQty() == QLatin1String("Metric");
        const QString u = metric ? QStringLiteral("kg") : QStringLiteral("lb");
        const QString m = metric ? QStringLiteral("g") : QStringLiteral("on");
        const QString fix = ResGet(148);
        for (int s : {1, 3, 5})
            m_lblFixUnit[size_t(s)]->setText(fix + QStringLiteral(" (") + u + QStringLiteral(")"));
        m_lblFixUnit[7]->setText(fix + QStringLiteral(" (") + m + QStringLiteral(")"));
    });
}

void ctlFeedSelect::ShowMessage(const QString &text, int helpContext) const
{
    DialogService::instance().MsgBoxHelp(text, vb::vbOKOnly, clsGlobal::AppName(), helpContext,
                                         const_cast<ctlFeedSelect *>(this));
}

// ===================================================================== layout

ctlFeedSelect::Layout ctlFeedSelect::LayoutFor(int panelWidthTwips)
{
    constexpr int valuesWidth = 2030;
    constexpr int fixQtyWidth = 915;
    constexpr int feedLeft = 135;
    constexpr int slotLeft = 45;
    Layout l{};
    // At 12000 twips this gives values box at 9970, quantity box at 9055, slot area 8920 wide,
    // slot boxes 8470 wide and buttons at 45 + 8470 + 30 = 8545; at 10400 or less the design
    // positions stay.
    if (panelWidthTwips > 10400) {
        // The values box keeps to the right edge; the slot boxes take the rest.
        l.valuesLeft = panelWidthTwips - valuesWidth;
        l.fixQtyLeft = l.valuesLeft - fixQtyWidth;
        l.feedWidth = l.fixQtyLeft - feedLeft;
        l.slotWidth = l.feedWidth - 450;
        l.buttonLeft = slotLeft + l.slotWidth + 30;
    } else {
        l.valuesLeft = 8380;
        l.fixQtyLeft = 7465;
        l.feedWidth = 7330;
        l.slotWidth = 6880;
        l.buttonLeft = 6955;
    }
    return l;
}

void ctlFeedSelect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void ctlFeedSelect::UserControl_Resize()
{
    // Nothing is reported here: a failing step is skipped and the next runs.
    auto attempt = [](auto &&f) {
        try {
            f();
        } catch (...) {
        }
    };
    // buildControls has not run yet when a resize arrives during construction; there is nothing to
    // place then.
    if (!m_picFeed)
        return;
    attempt([&] { m_picFeed->setGeometry(0, 0, width(), Twips::ToPixelsY(4800)); });
    // The rule works in twips, so the pixel width is converted back first.
    const Layout l = LayoutFor(Twips::FromPixelsX(width()));
    attempt([&] { m_picInsideFeedValues->move(Twips::ToPixelsX(l.valuesLeft), 0); });
    attempt([&] { m_picInsideFixQty->move(Twips::ToPixelsX(l.fixQtyLeft), 0); });
    attempt([&] {
        m_picInsideFeed->resize(Twips::ToPixelsX(l.feedWidth), m_picInsideFeed->height());
    });
    for (int s = 1; s <= 7; ++s) {
        attempt([&] {
            ImageCombo *cbo = m_cboFeed[size_t(s)];
            cbo->resize(Twips::ToPixelsX(l.slotWidth), cbo->height());
            m_cmdShowFeed[size_t(s)]->move(Twips::ToPixelsX(l.buttonLeft), m_cmdShowFeed[size_t(s)]->y());
        });
    }
    // Runs after all boxes are resized, because the tooltip rule depends on the new box width.
    for (int s = 1; s <= 7; ++s)
        attempt([&] { SetToolTipByWidth(qint16(s)); });
}

void ctlFeedSelect::SetToolTipByWidth(qint16 slot)
{
    ImageCombo *cbo = m_cboFeed[size_t(slot)];
    m_lblAutosizer->setFont(cbo->font());
    m_lblAutosizer->setText(cbo->currentText());
    m_lblAutosizer->adjustSize();
    const int textWidth = Twips::FromPixelsX(m_lblAutosizer->width());
    const int boxWidth = Twips::FromPixelsX(cbo->width());
    // The text gets a tooltip once it is wider than the box less 600 twips: in a 6000-twip box, a
    // 5500-twip name (more than 5400) gets a tooltip with the full text.
    cbo->setToolTip(boxWidth - 600 < textWidth ? cbo->currentText() : QString());
}

// ===================================================================== slot model

QString ctlFeedSelect::GetFeedTypeFromIndex(qint16 slot)
{
    // Slot 0, 8 or any other number outside 1 to 7 gives an empty type.
    if (slot < 1 || slot > 7)
        return {};
    return QString::fromLatin1(kSlots[slot].feedType);
}

// An unknown type leaves both outputs as they were, and "Mineral" leaves fltSlot as it was, so
// callers set both to zero first.
void ctlFeedSelect::GetIndexFromFeedType(const QString &sFeedType, qint16 &fixSlot, qint16 &fltSlot)
{
    if (sFeedType == QLatin1String("Forage")) {
        fixSlot = 1;
        fltSlot = 2;
    } else if (sFeedType == QLatin1String("Energy")) {
        fixSlot = 3;
        fltSlot = 4;
    } else if (sFeedType == QLatin1String("Protein")) {
        fixSlot = 5;
        fltSlot = 6;
    } else if (sFeedType == QLatin1String("Mineral")) {
        fixSlot = 7;
    }
}

std::optional<std::vector<ctlFeedSelect::FeedRow>> ctlFeedSelect::QueryFeedsOfType(clsDataProvider &provider,
                                                                                   const QString &sFeedType,
                                                                                   bool includeDefault) const
{
    // The library feeds ("Default") are listed only while their include
    // setting is on; user and ration feeds always.
    QString sql = QStringLiteral(
        "SELECT tbFeedNRC.*, tbFeedDescNRC.[Desc]"
        " FROM tbFeedNRC INNER JOIN tbFeedDescNRC ON tbFeedNRC.FeedID = tbFeedDescNRC.FeedID"
        " WHERE tbFeedNRC.IsActive = 1 AND tbFeedNRC.FeedType = ?");
    if (!includeDefault)
        sql += QStringLiteral(" AND tbFeedNRC.Filter <> 'Default'");
    sql += QStringLiteral(" AND tbFeedDescNRC.LanguageID = ? ORDER BY tbFeedDescNRC.[Desc]");

    // The two "?" markers are bound in order: the feed type, then the language, so only feeds with
    // a name in that language are listed.
    RowSet rs = provider.GetRecordset(sql, clsDataProvider::adOpenStatic, true, {sFeedType, mGlobal->Language()});
    // No result set means the query failed and gives no list; a query with no rows gives an empty
    // list.
    if (rs.isNull())
        return std::nullopt;
    std::vector<FeedRow> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        FeedRow r;
        r.feedID = qint32(rs.Integer(QStringLiteral("FeedID")));
        r.feedType = rs.Text(QStringLiteral("FeedType"));
        r.filter = rs.Text(QStringLiteral("Filter"));
        r.desc = rs.Text(QStringLiteral("Desc"));
        rows.push_back(std::move(r));
    }
    rs.Close();
    // The database orders by byte values beyond ASCII; names sort by the
    // user's language rules, ignoring case.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FeedRow &a, const FeedRow &b) { return CompareDesc(a.desc, b.desc) < 0; });
    return rows;
}

std::optional<std::vector<ctlFeedSelect::FeedRow>> ctlFeedSelect::GetFeeds(qint16 slot)
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("GetFeeds"));
    std::optional<std::vector<FeedRow>> rows;
    QString type;
    bool include = false;
    // Each query first discards the earlier connection and opens a new one; the destructor
    // discards the last one.
    if (!trap.step([&] {
            if (mDataProvider)
                mDataProvider->DiscardCNX();
            mDataProvider = std::make_shared<clsDataProvider>();
        }))
        return rows;
    if (!trap.step([&] { type = GetFeedTypeFromIndex(slot); }))
        return rows;
    if (!trap.step([&] { include = IncludeSetting(*mGlobal, type); }))
        return rows;
    trap.step([&] { rows = QueryFeedsOfType(*mDataProvider, type, include); });
    return rows;
}

void ctlFeedSelect::cboLoadFeed(qint16 slot)
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("cboLoadFeed"));
    std::optional<std::vector<FeedRow>> rows;
    if (!trap.step([&] {
            rows = GetFeeds(slot);
            // Cleared before loading so the flag shows only whether this slot lists a ration feed;
            // cboLoadFeedMultiSelect reads it and must run after this for the same slot.
            mRationFeedListed = false;
        }))
        return;
    if (!rows)
        return;
    ImageCombo *cbo = m_cboFeed[size_t(slot)];
    const QString type = GetFeedTypeFromIndex(slot);
    const QString reqSys = mGlobal->CurrentReqSys();
    // A failing item ends the load and leaves the items already added.
    for (const FeedRow &r : *rows) {
        if (!trap.step([&] {
                const QString key = FeedKey(r.feedID, r.feedType);
                const int picture = mGraphic.GetPictureIndex(r.filter, type, reqSys);
                if (r.filter == QLatin1String("Ration")) {
                    // Ration feeds go to the top, each above the one before, so they end up in
                    // reverse name order above the sorted feeds.
                    cbo->InsertItem(1, key, QStringLiteral("(Ration) ") + r.desc, picture);
                    mRationFeedListed = true;
                } else {
                    cbo->AddItem(key, r.desc, picture);
                }
            }))
            return;
    }
}

// In English, slot 2 gives "(All forages)" and slot 4 gives "(All energy supplements)"; fixed
// slots give nothing.
QString ctlFeedSelect::AllItemText(qint16 slot) const
{
    int typeText = 0;
    switch (slot) {
    case 2: typeText = 153; break;
    case 4: typeText = 277; break;
    case 6: typeText = 279; break;
    default: return {};
    }
    return QStringLiteral("(") + ResGet(322) + QStringLiteral(" ") + ResGet(qint16(typeText)).toLower() +
           QStringLiteral(")");
}

void ctlFeedSelect::cboLoadFeedMultiSelect(qint16 slot)
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("cboLoadFeedMultiSelect"));
    ImageCombo *cbo = m_cboFeed[size_t(slot)];
    int picture = 0;
    if (!trap.step([&] { picture = mGraphic.GetPictureIndex(QStringLiteral("User"), GetFeedTypeFromIndex(slot),
                                                            mGlobal->CurrentReqSys()); }))
        return;
    if (!trap.step([&] {
            // Position 1 puts "None" above any ration feeds. The HasKey check keeps repeat calls,
            // such as those from HandleAdd and HandleRemove, from adding it twice.
            if (!cbo->HasKey(QStringLiteral("None")))
                cbo->InsertItem(1, QStringLiteral("None"), QStringLiteral("(") + ResGet(46) + QStringLiteral(")"),
                                picture);
        }))
        return;
    trap.step([&] {
        // "All" needs multi-feed mode, no ration feed in the list, a floating slot, at least one
        // feed besides "None", and no "All" already; it goes right below "None".
        if (mGlobal->IncludeMultiFeed() == QLatin1String("1") && !mRationFeedListed &&
            cbo->Tag() == QLatin1String("Flt") && cbo->ItemCount() > 1 && !cbo->HasKey(QStringLiteral("All"))) {
            const QString text = AllItemText(slot);
            if (!text.isEmpty())
                cbo->InsertItem(2, QStringLiteral("All"), text, picture);
        }
    });
}

void ctlFeedSelect::FixFeedSelect(qint16 slot)
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("FixFeedSelect"));
    ImageCombo *cbo = m_cboFeed[size_t(slot)];
    trap.step([&] {
        const QString type = GetFeedTypeFromIndex(slot);
        QString key = QStringLiteral("None");
        // The slot shows the fixed dictionary's feed of its type only when that feed is in the
        // list; otherwise, or when there is no dictionary, it shows "None".
        if (mFeedFix && mFeedFix->Exists(type) && mFeedFix->Item(type)) {
            const auto &feed = mFeedFix->Item(type);
            const QString feedKey = FeedKey(feed->FeedID(), feed->FeedType());
            if (cbo->HasKey(feedKey))
                key = feedKey;
        }
        cbo->SelectKey(key);
    });
}

void ctlFeedSelect::FltFeedSelect(qint16 slot)
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("FltFeedSelect"));
    ImageCombo *cbo = m_cboFeed[size_t(slot)];
    trap.step([&] {
        const QString type = GetFeedTypeFromIndex(slot);
        FeedFltDictionaryPtr dic;
        if (type == QLatin1String("Forage"))
            dic = mForageFlt;
        else if (type == QLatin1String("Energy"))
            dic = mEnergyFlt;
        else if (type == QLatin1String("Protein"))
            dic = mProteinFlt;
        QString key = QStringLiteral("None");
        // An "All" choice comes back as its first feed, not as the All item.
        if (dic && dic->Count() > 0 && dic->begin()->second) {
            const auto &feed = dic->begin()->second;
            const QString feedKey = FeedKey(feed->FeedID(), feed->FeedType());
            if (cbo->HasKey(feedKey))
                key = feedKey;
        }
        cbo->SelectKey(key);
    });
}

// The order matters: the selection must be made before EnableFixQties and DisplayFixQties read it,
// and the values are shown last for whatever is selected.
void ctlFeedSelect::ReloadSlot(qint16 slot)
{
    ImageCombo *cbo = m_cboFeed[size_t(slot)];
    cbo->ClearItems();
    cboLoadFeed(slot);
    cboLoadFeedMultiSelect(slot);
    if (cbo->Tag() == QLatin1String("Fix")) {
        FixFeedSelect(slot);
        EnableFixQties(slot);
        DisplayFixQties(slot);
    } else {
        FltFeedSelect(slot);
    }
    DisplayFeedValues(slot);
}

void ctlFeedSelect::InitFeedCbos()
{
    ErrorTrap trap(QString::fromLatin1(kModule), QStringLiteral("InitFeedCbos"));
    // The first slot that fails ends the pass, so the slots after it keep their old lists.
    for (qint16 s = 1; s <= 7; ++s)
        if (!trap.step([&] { ReloadSlot(s); }))
            return;
}
