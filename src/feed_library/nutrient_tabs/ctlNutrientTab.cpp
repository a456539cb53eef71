/*
 * Turns a NutrientTabDef into a working grid. The constructor lays out a FlexGrid and writes its
 * labels. DisplayFeed loads each row's metric value from the feed into mRowValue and shows it in
 * the current feed quantity unit. Grid events filter keys and mark rows as edited, and
 * ValidateOnSave and SaveGUIToObject read the dry-matter column back. mRowValue, mRowEdited and
 * mShownUnit tie these together: an untouched row is written back from mRowValue, and an edited
 * one from its cell, converted from mShownUnit. Every step runs inside an ErrorTrap named after
 * the tab and the member.
 */
#include "feed_library/nutrient_tabs/ctlNutrientTab.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

#include "feed_library/nutrient_tabs/mdlCtlShared.h"
#include "feeds/clsFeedSheep.h"
#include "foundation/ErrorTrap.h"
#include "platform/DialogService.h"
#include "platform/FlexGrid.h"
#include "platform/VbFormat.h"

using namespace mdlCtlShared;

namespace {

// These are compared case-sensitively with the feed type, the language, the unit setting and the
// display mode.
const QString kMineral = QStringLiteral("Mineral");
const QString kFrench = QStringLiteral("French");
const QString kEnglish = QStringLiteral("English");
const QString kMetric = QStringLiteral("Metric");
const QString kEdit = QStringLiteral("Edit");
const QString kLocked = QStringLiteral("Locked");
const QString kCrLf = QStringLiteral("\r\n");

// Any language other than the two known ones gives an empty text.
QString textIn(const LangText &t, const QString &language)
{
    if (language == kEnglish)
        return QString::fromUtf8(t.english);
    if (language == kFrench)
        return QString::fromUtf8(t.french);
    return {};
}

// A bound as the message writes it: a plain number, no trailing zeros, the user's separator.
QString boundText(double v)
{
    return VbFormat::Str15(v, UserLocale());
}

} // namespace

// Grid row i+1 shows definition row i, with row 0 holding the headings. The two per-row vectors
// are sized once here and never resized, because every member indexes them by definition row. The
// signals are connected only after the grid has been set up and labelled.
ctlNutrientTab::ctlNutrientTab(const NutrientTabDef &def, QWidget *parent)
    : QWidget(parent), mDef(def), mRowValue(def.rows.size()), mRowEdited(def.rows.size(), false)
{
    setObjectName(QString::fromLatin1(def.module));
    mGrid = new FlexGrid(this);
    mGrid->setObjectName(QStringLiteral("Grid"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mGrid);
    // Focus given to the tab passes on to the grid.
    setFocusProxy(mGrid);
    UserControl_Initialize();
    connect(mGrid, &FlexGrid::beforeRowColChange, this, &ctlNutrientTab::Grid_BeforeSelChange);
    connect(mGrid, &FlexGrid::keyDownEdit, this, &ctlNutrientTab::Grid_KeyDownEdit);
    connect(mGrid, &FlexGrid::keyPressEdit, this, &ctlNutrientTab::Grid_KeyPressEdit);
    connect(mGrid, &FlexGrid::afterEdit, this, &ctlNutrientTab::Grid_AfterEdit);
    connect(mGrid, &FlexGrid::mouseMoveEvent, this, [this] { Grid_MouseMove(); });
}

ctlNutrientTab::~ctlNutrientTab() = default;

QString ctlNutrientTab::ModuleName() const
{
    return QString::fromLatin1(mDef.module);
}

// ===================================================================== set-up

void ctlNutrientTab::UserControl_Initialize()
{
    ErrorTrap trap(ModuleName(), "UserControl_Initialize");
    // The grid gets one heading row plus one row per definition row. If a step fails, the later
    // steps are skipped.
    if (!trap.step([&] { InitGrid(RowCount() + 1, *mGrid); }))
        return;
    if (!trap.step([&] {
            mGrid->setColFormat(ColDM, ValueFormat);
            mGrid->setColFormat(ColAsFed, ValueFormat);
        }))
        return;
    trap.step([&] {
        // mShownUnit starts at the current feed quantity unit, so a later RefreshOptions converts
        // nothing unless that setting has changed since.
        mShownUnit = FeedQtyUnit();
        GetLabels();
    });
}

QString ctlNutrientTab::Language() const
{
    return mGlobal.Language();
}

ctlNutrientTab::UnitSys ctlNutrientTab::FeedQtyUnit() const
{
    // Any setting other than "Metric" counts as US.
    return mGlobal.UnitFeedQty() == kMetric ? UnitSys::Metric : UnitSys::US;
}

QString ctlNutrientTab::ResGet(int id) const
{
    QString text;
    ErrorTrap trap(ModuleName(), "ResGet");
    // If the lookup fails, an empty text is returned.
    trap.step([&] { text = TextTableGet(mDef.texts, id, Language()); });
    return text;
}

QString ctlNutrientTab::RowName(const NutrientRowDef &row) const
{
    return textIn(row.name, Language());
}

QString ctlNutrientTab::UnitText(const NutrientRowDef &row) const
{
    // A row that follows no setting always takes its metric text. For example, a trace mineral row
    // follows the nutrient quantity setting and reads mg/kg in metric and ppm otherwise.
    bool metric = true;
    switch (row.unit.follows) {
    case UnitSetting::None: break;
    case UnitSetting::FeedQty: metric = mGlobal.UnitFeedQty() == kMetric; break;
    case UnitSetting::NutrientQty: metric = mGlobal.UnitNutrientQty() == kMetric; break;
    }
    return textIn(metric ? row.unit.metric : row.unit.us, Language());
}

void ctlNutrientTab::GetLabels()
{
    ErrorTrap trap(ModuleName(), "GetLabels");
    trap.step([&] {
        mGrid->setTextMatrix(0, ColDM, ResGet(NutrientTabText::HeadingDM));
        mGrid->setTextMatrix(0, ColAsFed, ResGet(NutrientTabText::HeadingAsFed));
        const QString language = Language();
        for (int i = 0; i < RowCount(); ++i) {
            const NutrientRowDef &row = mDef.rows[size_t(i)];
            mGrid->setTextMatrix(i + 1, ColName, textIn(row.name, language));
            mGrid->setTextMatrix(i + 1, ColAbbrev, textIn(row.abbreviation, language));
            mGrid->setTextMatrix(i + 1, ColUnit, UnitText(row));
        }
        // This runs after the texts are written, because the widths are measured from them.
        FitColumns();
    });
}

void ctlNutrientTab::FitColumns()
{
    // A column keeps its designed width unless one of its texts needs more
    // room (fonts differ from one system to another): nothing is cut.
    const QFontMetrics plain(mGrid->font());
    QFont boldFont = mGrid->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // For example, a name 150 pixels wide asks for 160 pixels. The column gets that width, in
    // twips, only if it exceeds the designed width. Bold cells are measured with a bold copy of
    // the grid font.
    const int padding = 10;
    for (int c = 0; c < ColCount; ++c) {
        int need = 0;
        for (int r = 0; r < mGrid->Rows(); ++r) {
            const QString t = mGrid->DisplayText(r, c);
            if (t.isEmpty())
                continue;
            const QFontMetrics &fm = mGrid->CellBold(r, c) ? bold : plain;
            need = std::max(need, fm.horizontalAdvance(t) + padding);
        }
        mGrid->setColWidth(c, std::max(DesignColWidth(c), FlexGrid::pixelsToTwips(need)));
    }
}

QSize ctlNutrientTab::sizeHint() const
{
    int w = 0;
    for (int c = 0; c < mGrid->Cols(); ++c)
        w += FlexGrid::twipsToPixels(mGrid->ColWidth(c));
    int h = 0;
    for (int r = 0; r < mGrid->Rows(); ++r)
        h += FlexGrid::twipsToPixels(mGrid->RowHeight(r));
    return {w + 2, h + 2};
}

// ===================================================================== members

void ctlNutrientTab::RefreshOptions()
{
    ErrorTrap trap(ModuleName(), "RefreshOptions");
    trap.step([&] {
        GetLabels();
        const UnitSys unit = FeedQtyUnit();
        // The labels are rewritten on every call, but the figures are touched only when the feed
        // quantity unit has changed.
        if (unit == mShownUnit)
            return;
        // The per-kg rows change unit. An untouched row is shown again from its
        // value; an edited figure is taken in the unit it was typed in and is
        // from now on the row's value.
        for (int i = 0; i < RowCount(); ++i) {
            const NutrientRowDef &row = mDef.rows[size_t(i)];
            if (!row.perLbInUS)
                continue;
            if (mRowEdited[size_t(i)]) {
                // The cell must be read before mShownUnit changes, because Stored converts from
                // the unit the figure was typed in. For example, 2 typed in the DE row while US
                // units were shown is read as 2 Mcal/lb, turned into its per-kg value and kept as
                // metric. The row then counts as untouched again.
                mRowValue[size_t(i)] = Stored(row, CellNumber(mGrid->TextMatrix(i + 1, ColDM)), mShownUnit);
                mRowEdited[size_t(i)] = false;
            }
        }
        // Rows without perLbInUS keep their cells and edited marks, since their figures mean the
        // same in both systems.
        mShownUnit = unit;
        for (int i = 0; i < RowCount(); ++i)
            if (mDef.rows[size_t(i)].perLbInUS)
                ShowRowValue(i);
        // The as-fed column is recomputed from the dry-matter cells just rewritten.
        RefreshDMPerc();
    });
}

void ctlNutrientTab::setFeed(std::shared_ptr<clsFeedSheep> feed)
{
    ErrorTrap trap(ModuleName(), "Feed[PropertySet]");
    trap.step([&] { mFeed = std::move(feed); });
}

OptDouble ctlNutrientTab::Shown(const NutrientRowDef &row, const OptDouble &metric, UnitSys unit) const
{
    return row.perLbInUS && unit == UnitSys::US ? mUnits.cvPerKgToPerLb(metric) : metric;
}

OptDouble ctlNutrientTab::Stored(const NutrientRowDef &row, const OptDouble &shown, UnitSys unit) const
{
    // This is the reverse of Shown and is applied to what the user typed.
    return row.perLbInUS && unit == UnitSys::US ? mUnits.cvPerLbToPerKg(shown) : shown;
}

void ctlNutrientTab::ShowRowValue(int i)
{
    const NutrientRowDef &row = mDef.rows[size_t(i)];
    mGrid->setTextMatrix(i + 1, ColDM, FormatValue(Shown(row, mRowValue[size_t(i)], mShownUnit)));
}

void ctlNutrientTab::DisplayFeed()
{
    ErrorTrap trap(ModuleName(), "DisplayFeed");
    if (!trap.step([&] {
            // The unit is read again here, so the figures match the unit texts the grid shows now.
            mShownUnit = FeedQtyUnit();
            for (int i = 0; i < RowCount(); ++i) {
                const NutrientRowDef &row = mDef.rows[size_t(i)];
                // Without a feed every row is emptied. Clearing each edited mark means a save
                // writes the loaded values back unchanged.
                mRowValue[size_t(i)] = mFeed ? mFeed->Nutrient(row.nutrient) : OptDouble();
                mRowEdited[size_t(i)] = false;
                ShowRowValue(i);
            }
        }))
        return;
    // This is skipped when loading the rows failed.
    RefreshDMPerc();
}

void ctlNutrientTab::RefreshDMPerc()
{
    ErrorTrap trap(ModuleName(), "RefreshDMPerc");
    trap.step([&] {
        // The as-fed figures come from the dry-matter cells as shown, not from mRowValue, so a
        // figure typed but not yet saved is followed too. Without a feed, 100 % dry matter is
        // used.
        const double dmPerc = DMPerc();
        for (int i = 0; i < RowCount(); ++i) {
            const OptDouble dm = CellNumber(mGrid->TextMatrix(i + 1, ColDM));
            const FeedNutrient nutrient = mDef.rows[size_t(i)].nutrient;
            mGrid->setTextMatrix(i + 1, ColAsFed, FormatValue(feedNutrientAsFedShown(nutrient, dm, dmPerc)));
        }
        // Each row's as-fed cell is made current in turn: the last one stays.
        SelectLastAsFedCell(*mGrid);
        FitColumns();
    });
}

double ctlNutrientTab::DMPerc() const
{
    return mFeed ? mFeed->DMPerc() : 100.0;
}

void ctlNutrientTab::SaveGUIToObject(clsFeedSheep &objFeed)
{
    ErrorTrap trap(ModuleName(), "SaveGUIToObject");
    trap.step([&] {
        // A value still being typed counts, as when the user leaves the cell.
        mGrid->FinishEditing();
        for (int i = 0; i < RowCount(); ++i) {
            const NutrientRowDef &row = mDef.rows[size_t(i)];
            // Only what the user typed is read back (and converted from the unit
            // it was typed in); an untouched row keeps its value exactly.
            const OptDouble value = mRowEdited[size_t(i)]
                ? Stored(row, CellNumber(mGrid->TextMatrix(i + 1, ColDM)), mShownUnit)
                : mRowValue[size_t(i)];
            // The values go into whatever feed is passed, which need not be the one set by
            // setFeed.
            objFeed.setNutrient(row.nutrient, value);
        }
    });
}

bool ctlNutrientTab::ValidateOnSave()
{
    bool valid = true;
    ErrorTrap trap(ModuleName(), "ValidateOnSave");
    trap.step([&] {
        mGrid->FinishEditing();
        // Without a feed, or with any other feed type, the feed counts as not mineral.
        const bool mineral = mFeed && mFeed->FeedType() == kMineral;
        for (int i = 0; i < RowCount(); ++i) {
            const NutrientRowDef &row = mDef.rows[size_t(i)];
            const bool optional = row.need == NutrientNeed::Optional ||
                                  (row.need == NutrientNeed::RequiredUnlessMineral && mineral);
            const double min = mineral ? row.bounds.minMineral : row.bounds.min;
            // A bound applies to the figure as shown.
            const double max = row.perLbInUS && mShownUnit == UnitSys::US ? row.bounds.maxUS : row.bounds.maxMetric;
            const QString text = mGrid->TextMatrix(i + 1, ColDM);
            if (optional ? ValidFacultativeNumeric(text, min, max) : ValidMandatoryNumeric(text, min, max))
                continue;
            const QString language = Language();
            const QString name = language == kFrench ? RowName(row) : RowName(row).toLower();
            // For an English ME row the message reads "Invalid metabolizable energy value", a
            // blank line, "Minimum: 0.01", then "Maximum: 10" (or 4 in US units). In French the
            // name keeps its capital and nothing comes before it.
            const QString message = ResGet(NutrientTabText::InvalidBefore) + name +
                                    ResGet(NutrientTabText::InvalidAfter) + kCrLf + kCrLf +
                                    ResGet(NutrientTabText::Minimum) + boundText(min) + kCrLf +
                                    ResGet(NutrientTabText::Maximum) + boundText(max);
            DialogService::instance().MsgBox(message, vb::vbOKOnly, clsGlobal::AppName(), this);
            valid = false;
            // The failing dry-matter cell is made current and opened for editing. The return
            // leaves only the lambda, so the later rows are not checked.
            mGrid->setFocus();
            mGrid->setRow(i + 1);
            mGrid->setCol(ColDM);
            mGrid->EditCell();
            return;
        }
    });
    return valid;
}

void ctlNutrientTab::RefreshDisplay()
{
    ErrorTrap trap(ModuleName(), "RefreshDisplay");
    trap.step([&] {
        // The mode is compared exactly, so any other text, including one in a different case,
        // leaves the look as it is.
        if (mDisplayMode == kEdit)
            RefreshDisplayEdit(*mGrid);
        else if (mDisplayMode == kLocked)
            RefreshDisplayLocked(*mGrid);
    });
}

void ctlNutrientTab::ClearGrid()
{
    ErrorTrap trap(ModuleName(), "ClearGrid");
    trap.step([&] {
        // The heading row is kept. After the reset every row counts as untouched with no value, so
        // a save made right after ClearGrid writes empty values.
        for (int r = 1; r <= RowCount(); ++r)
            for (int c = ColDM; c <= ColUnit; ++c)
                mGrid->setTextMatrix(r, c, QString());
        std::fill(mRowValue.begin(), mRowValue.end(), OptDouble());
        std::fill(mRowEdited.begin(), mRowEdited.end(), false);
    });
}

void ctlNutrientTab::setDisplayMode(const QString &mode)
{
    ErrorTrap trap(ModuleName(), "DisplayMode[PropertyLet]");
    trap.step([&] { mDisplayMode = mode; });
}

// ===================================================================== grid events

void ctlNutrientTab::Grid_BeforeSelChange(int, int, int, int newCol, bool *cancel)
{
    ErrorTrap trap(ModuleName(), "Grid_BeforeSelChange");
    // The unit column can never become current, so it is never edited.
    trap.step([&] { *cancel = newCol == ColUnit; });
}

void ctlNutrientTab::Grid_KeyDownEdit(int, int, int *key)
{
    ErrorTrap trap(ModuleName(), "Grid_KeyDownEdit");
    trap.step([&] { *key = ValidateKeyCodeNumeric(*key); });
}

void ctlNutrientTab::Grid_KeyPressEdit(int, int, int *key)
{
    ErrorTrap trap(ModuleName(), "Grid_KeyPressEdit");
    trap.step([&] {
        // A typed character replaces the selected text: the rest is what it joins.
        QString kept = mGrid->EditText();
        // For example, with 12.5 in the cell and ".5" selected (start 2, length 2), the key is
        // judged against "12".
        kept.remove(mGrid->EditSelStart(), mGrid->EditSelLength());
        *key = ValidateKeyAsciiNumeric(kept, *key);
    });
}

void ctlNutrientTab::Grid_AfterEdit(int row, int col)
{
    ErrorTrap trap(ModuleName(), "Grid_AfterEdit");
    trap.step([&] {
        // A cell opened and left without a change changes nothing (an as-fed
        // figure would otherwise round its dry-matter value).
        if (!mGrid->EditModified() || row < 1 || row > RowCount())
            return;
        // The as-fed share of the row's nutrient, at the feed's current dry matter, is passed with
        // the edited cell. The row is marked as edited afterwards, so SaveGUIToObject and
        // RefreshOptions read its cell instead of mRowValue.
        GridAfterEdit(feedNutrientAsFedPerc(mDef.rows[size_t(row - 1)].nutrient, DMPerc()), *mGrid, row, col);
        mRowEdited[size_t(row - 1)] = true;
        FitColumns();
    });
}

void ctlNutrientTab::Grid_MouseMove()
{
    // The tooltip shows a value typed with more decimals than the column shows.
    try {
        const int r = mGrid->MouseRow();
        const int c = mGrid->MouseCol();
        // The tooltip is reset only when the mouse reaches another cell, so moving within one cell
        // costs nothing.
        if (r == mTipRow && c == mTipCol)
            return;
        mGrid->setToolTipText(QString());
        mTipRow = r;
        mTipCol = c;
        // Only the value cells of definition rows can get a tooltip. Empty or non-numeric cells
        // get none.
        if (r < 1 || r > RowCount() || (c != ColDM && c != ColAsFed))
            return;
        const QString text = mGrid->TextMatrix(r, c);
        const OptDouble v = CellNumber(text);
        if (!v)
            return;
        const QString shown = FormatValue(*v);
        // For example, if a cell holds 1.23456 and FormatValue gives the shorter 1.23, the tooltip
        // shows 1.23456 in the user's number format.
        if (text != shown && shown.size() < text.size())
            mGrid->setToolTipText(VbFormat::Str15(*v, UserLocale()));
    } catch (...) {
    }
}
