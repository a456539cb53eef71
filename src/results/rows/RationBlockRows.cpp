/*
 * Writes ration blocks into the results grids through FlexGridModel, finding columns by key and
 * filling value cells from the ResultsRowTables rule tables. Each row operation runs its grid
 * calls as ErrorTrap steps and returns at the first step that fails. Between BeginDisplay and
 * EndDisplay a Display object caches the language, unit systems, titles, feed row data and animal
 * figures for every call; without it each call reads clsGlobal afresh. Column positions are cached
 * per grid until its keyRevision changes, and picture ids are cached per grid and key.
 */
#include "results/rows/RationBlockRows.h"

#include "platform/TextTable.h"

#include "feeds/clsFeedSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/ErrorTrap.h"
#include "platform/Failure.h"
#include "foundation/clsGlobal.h"
#include "shared/clsGraphic.h"
#include "platform/FlexGridModel.h"
#include "platform/VbFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// The module name every ErrorTrap in this file reports under.
const QString kModule = QStringLiteral("ctlNRCGridRation");
const QString kTree = QStringLiteral("Tree");
const QString kDesc = QStringLiteral("Desc");
// The Failure number RunTabWriter turns into an empty cell; a Failure with any other number is
// rethrown.
constexpr qint32 kDivisionByZero = 11;

using RowTextRow = TextEntry;

// Row titles by id, English then French: 1 prefixes fixed feeds, 29 names a ration without a file,
// 45 is the cancel row, 94 and 95 title the requirement row, 123 difference, 289 supply, 500 to
// 502 the level rows.
const RowTextRow kRowTexts[] = {
    {1, "(Fix)", "(Fixe)"},
    {29, "Ration", "Ration"},
    {45, "CANCELED BY USER", "ANNULÉ PAR L'USAGER"},
    {94, "Requirements", "Besoins"},
    {95, "Ideal", "Idéal"},
    {123, "Difference", "Différence"},
    {289, "Supply", "Apports"},
    {500, "Minimum", "Minimum"},
    {501, "Maximum", "Maximum"},
    {502, "Toxic", "Toxique"},
};

// Tabs 4 to 6 title their requirement row "Ideal" (95) instead of "Requirements" (94).
bool levelTab(qint16 tab) { return tab >= 4 && tab <= 6; }

} // namespace

RationBlockRows::RationBlockRows(GridFn grids, TextFn resGet) : m_grids(std::move(grids)), m_resGet(std::move(resGet))
{
}

QString RationBlockRows::RowText(int id, const QString &language)
{
    return TextTableGet(kRowTexts, id, language);
}

// Inside a display the first look-up of an id is stored in the titles map, even when it is empty,
// and later look-ups return it without calling m_resGet; outside a display every call asks again.
QString RationBlockRows::ResGet(int id) const
{
    if (m_display) {
        const auto it = m_display->titles.find(id);
        if (it != m_display->titles.end())
            return it->second;
    }
    // Without a text function the built-in table is read in the language stored in the settings.
    const QString text = m_resGet ? m_resGet(id) : RowText(id, clsGlobal().Language());
    if (m_display)
        m_display->titles.emplace(id, text);
    return text;
}

QString RationBlockRows::Language() const
{
    return m_display ? m_display->language : clsGlobal().Language();
}

// A second BeginDisplay replaces the earlier display, dropping its cached titles, feeds and animal
// figures.
void RationBlockRows::BeginDisplay()
{
    auto d = std::make_unique<Display>();
    const clsGlobal global;
    d->language = global.Language();
    d->feedQty = unitSystem(global.UnitFeedQty());
    d->nutrientQty = unitSystem(global.UnitNutrientQty());
    m_display = std::move(d);
}

// After this every row reads language and unit settings again.
void RationBlockRows::EndDisplay() { m_display.reset(); }

// Row data joins id, type and filter with "|": feed 12 of type "Forage" with filter "Default"
// gives "12|Forage|Default" and picture key "ForageNRC"; the per-tab picture ids stay Unknown.
RationBlockRows::FeedRowInfo RationBlockRows::feedRowInfo(const clsFeedSheep &feed)
{
    FeedRowInfo info;
    info.feedType = feed.FeedType();
    info.filter = feed.Filter();
    info.rowData = QString::number(feed.FeedID()) + QLatin1Char('|') + info.feedType + QLatin1Char('|') + info.filter;
    info.pictureKey = FeedPictureKey(info.filter, info.feedType);
    return info;
}

// Needs an active display, since m_display is dereferenced. operator[] creates an empty entry for
// a new feed id, whose empty row data forces a build; a changed type or filter rebuilds it, which
// also resets its picture ids to Unknown.
RationBlockRows::FeedRowInfo *RationBlockRows::displayFeedInfo(const clsFeedSheep &feed)
{
    FeedRowInfo &info = m_display->feeds[feed.FeedID()];
    if (info.rowData.isEmpty() || info.feedType != feed.FeedType() || info.filter != feed.Filter())
        info = feedRowInfo(feed);
    return &info;
}

// One AnimalFigures per animal pointer, found by a linear search, so rations sharing one animal
// share its figures; the vector holds the shared_ptr so the animal outlives the figures.
ResultsRowTables::AnimalFigures *RationBlockRows::displayFigures(const clsRationSheep &ration)
{
    if (!m_display)
        return nullptr;
    const std::shared_ptr<const clsNRCSheep> animal = ration.Animal();
    for (auto &entry : m_display->animals)
        if (entry.first == animal)
            return entry.second.get();
    m_display->animals.emplace_back(animal, std::make_unique<ResultsRowTables::AnimalFigures>(animal.get()));
    return m_display->animals.back().second.get();
}

RationBlockRows::UnitSystem RationBlockRows::unitSystem(const QString &setting)
{
    // Compared exactly: any other spelling leaves the cells it governs unwritten.
    if (setting == QLatin1String("Metric"))
        return UnitSystem::Metric;
    if (setting == QLatin1String("US"))
        return UnitSystem::US;
    return UnitSystem::Other;
}

RationBlockRows::GridColumns &RationBlockRows::columns(FlexGridModel &g)
{
    // Rows come grid by grid: the last grid's entry serves most look-ups.
    if (m_lastColumns && m_lastColumns->model == &g && m_lastColumns->revision == g.keyRevision())
        return *m_lastColumns;
    // A grid seen for the first time gets a blank entry here, whose null model makes the check
    // below fill it.
    GridColumns &c = m_columns[&g];
    m_lastColumns = &c;
    // Another grid at the same address, or keys changed since: find them again.
    if (c.model != &g || c.revision != g.keyRevision() || !c.model) {
        c.model = &g;
        c.revision = g.keyRevision();
        c.tree = g.colIndex(kTree);
        c.desc = g.colIndex(kDesc);
        // Table column lists were found under the old keys, so they are dropped and rebuilt on
        // demand.
        c.tables.clear();
    }
    return c;
}

const std::pair<std::vector<int>, std::vector<int>> &
RationBlockRows::tableColumns(FlexGridModel &g, const ResultsRowTables::RowTable &table)
{
    // The first list holds one column per rule across all groups in order, matching the running
    // offset RunTabWriter keeps; the second holds the "_" columns. Negative entries mark keys the
    // grid lacks and are skipped by the callers.
    GridColumns &c = columns(g);
    auto it = c.tables.find(&table);
    if (it == c.tables.end()) {
        std::pair<std::vector<int>, std::vector<int>> cols;
        for (const ResultsRowTables::Group &group : table.groups)
            for (const ResultsRowTables::Rule &rule : group.rules)
                cols.first.push_back(g.colIndex(rule.key));
        for (const QString &key : table.underscores)
            cols.second.push_back(g.colIndex(key));
        it = c.tables.emplace(&table, std::move(cols)).first;
    }
    return it->second;
}

// For type "Forage": "User" gives "Forage", "Default" gives "ForageNRC", "Ration" gives "ForageR";
// any other filter gives an empty key, so the row gets no picture.
QString RationBlockRows::FeedPictureKey(const QString &filter, const QString &feedType)
{
    if (filter == QLatin1String("User"))
        return feedType;
    if (filter == QLatin1String("Default"))
        return feedType + QStringLiteral("NRC");
    if (filter == QLatin1String("Ration"))
        return feedType + QStringLiteral("R");
    return {};
}

QString RationBlockRows::RationHeading(qint32 rationNumber, const QString &rationName) const
{
    const QString shown = clsRationSheep::NameWithoutExtension(rationName);
    // Ration 3 with an empty name is shown as "Ration 3" in English, through title 29.
    if (shown.isEmpty())
        return ResGet(29) + QLatin1Char(' ') + QString::number(rationNumber);
    return shown;
}

// Null when no grid function was given, which every row operation treats as nothing to do.
FlexGridModel *RationBlockRows::grid(qint16 tab) const { return m_grids ? m_grids(tab) : nullptr; }

void RationBlockRows::notifyCurrent(qint16 tab, int row, int col) const
{
    if (m_currentCell)
        m_currentCell(tab, row, col);
}

int RationBlockRows::addRow(FlexGridModel &g, qint32 rationNumber, const QString &title)
{
    // The Tree cell gets the ration number on every row; the Desc cell is written only for a
    // non-empty title.
    const int row = g.addRow();
    const GridColumns &c = columns(g);
    if (c.tree >= 0)
        g.setNumber(row, c.tree, rationNumber);
    if (c.desc >= 0 && !title.isEmpty())
        g.setText(row, c.desc, title);
    return row;
}

void RationBlockRows::topLine(FlexGridModel &g, int row, int width) const
{
    const QColor black(0, 0, 0);
    // Columns 1 to the last get the border; column 0 is left as it is.
    g.editRowStyle(row, 1, g.cols() - 1, [&](FlexCellStyle &s) {
        s.borderTopColor = black;
        s.borderTopWidth = width;
    });
}

int RationBlockRows::pictureId(FlexGridModel &g, const QString &key)
{
    const auto cacheKey = std::make_pair(&g, key);
    const auto it = m_pictureIds.find(cacheKey);
    // The stored QPointer must still equal the grid: if that grid was destroyed and another took
    // its address, the pointer is null and the picture is added to the new grid.
    if (it != m_pictureIds.end() && it->second.first == &g)
        return it->second.second;
    QPixmap pixmap;
    if (m_pictures)
        pixmap = m_pictures(key);
    else
        pixmap = clsGraphic().GetPicture(QStringLiteral("Feed"), key).pixmap(16, 16);
    // A missing picture is stored as -1 as well, so it is not looked for again.
    const int id = pixmap.isNull() ? -1 : g.addPicture(pixmap);
    m_pictureIds[cacheKey] = {QPointer<FlexGridModel>(&g), id};
    return id;
}

// ---------------------------------------------------------------------------

bool RationBlockRows::RunTabWriter(qint16 tab, RowKind kind, const clsRationSheep &ration, const clsFeedSheep *feed)
{
    using namespace ResultsRowTables;
    const RowTable *table = Find(tab, kind);
    FlexGridModel *g = grid(tab);
    // A tab or row kind without a table, or without a grid, counts as success: the row keeps only
    // its title.
    if (!table || !g)
        return true;
    ErrorTrap trap(kModule, table->procedure);
    Source src;
    src.feed = feed;
    src.ration = &ration;
    // Used only outside a display, where figures are worked out for this one row.
    AnimalFigures rowFigures(&ration);
    src.animal = m_display ? displayFigures(ration) : &rowFigures;
    const std::vector<int> &cols = tableColumns(*g, *table).first;
    // next is the index in cols of the current group's first rule.
    size_t next = 0;

    for (const Group &group : table->groups) {
        const size_t first = next;
        next += group.rules.size();
        if (group.unit != Unit::None) {
            UnitSystem system = UnitSystem::Other;
            if (m_display) {
                system = group.unit == Unit::FeedQty ? m_display->feedQty : m_display->nutrientQty;
            } else {
                QString setting;
                if (!trap.step([&] {
                        clsGlobal global;
                        setting = group.unit == Unit::FeedQty ? global.UnitFeedQty() : global.UnitNutrientQty();
                    }))
                    return false;
                system = unitSystem(setting);
            }
            // An unknown unit setting skips the whole group, leaving its cells unwritten, while
            // the running offset still advances.
            if (system == UnitSystem::Other)
                continue;
            src.us = system == UnitSystem::US;
        }
        for (size_t i = 0; i < group.rules.size(); ++i) {
            const int col = cols[first + i];
            if (col < 0)
                continue;
            const Rule &rule = group.rules[i];
            const bool ok = trap.step([&] {
                if (!rule.format.isEmpty())
                    g->setColFormat(col, rule.format);
                Cell cell;
                try {
                    cell = rule.value(src);
                } catch (const Failure &f) {
                    // A zero divisor (dry matter, an as-fed total) has no value to show.
                    if (f.number != kDivisionByZero)
                        throw;
                    cell = Value(std::nullopt);
                }
                if (!cell.write)
                    return;
                // Values always go to the last row, so this runs right after the row it fills was
                // added.
                const int row = g->rows() - 1;
                // A missing, infinite or NaN value empties the cell rather than leaving an old
                // number.
                if (cell.value && std::isfinite(*cell.value))
                    g->setNumber(row, col, *cell.value);
                else
                    g->setText(row, col, QString());
            });
            if (!ok)
                return false;
        }
    }
    return true;
}

void RationBlockRows::SetCellToUnderscore(const QString &colKey, const QString &tab)
{
    ErrorTrap trap(kModule, QStringLiteral("SetCellToUnderscore"));
    trap.step([&] {
        // The tab arrives as text; text that is not a number reads as 0 and asks for grid 0.
        FlexGridModel *g = grid(qint16(tab.toInt()));
        if (!g || g->rows() == 0)
            return;
        const int col = g->colIndex(colKey);
        if (col >= 0)
            g->setText(g->rows() - 1, col, QStringLiteral("_"));
    });
}

// ---------------------------------------------------------------------------

void RationBlockRows::GridResultClear(qint16 tab)
{
    ErrorTrap trap(kModule, QStringLiteral("GridResultClear"));
    FlexGridModel *g = grid(tab);
    if (!g)
        return;
    // Drawing stays off after this; the caller switches it back on.
    if (!trap.step([&] { g->setRedraw(false); }))
        return;
    // Only the rows that stay need their cells cleared: the others go.
    if (!trap.step([&] {
            // With 5 rows and 1 fixed row, last is 1, so only row 1 is cleared from the first
            // non-fixed column; with a single row, last is 0 and nothing is cleared.
            const int last = std::min(g->rows(), 2) - 1;
            if (last >= g->fixedRows() && g->cols() > g->fixedCols())
                g->clearRange(g->fixedRows(), g->fixedCols(), last, g->cols() - 1, true, true);
        }))
        return;
    // Leaves exactly two rows, dropping every row after them.
    if (!trap.step([&] { g->setRows(2); }))
        return;
    trap.step([&] {
        // Rows 0 and 1 and, when it exists, column 1 are set to merge.
        g->setMergeMode(3);
        g->setMergeRow(0, true);
        g->setMergeRow(1, true);
        if (g->cols() > 1)
            g->setMergeCol(1, true);
    });
}

void RationBlockRows::GridAddRationNumber(qint16 tab, qint32 rationNumber, const QString &rationName)
{
    ErrorTrap trap(kModule, QStringLiteral("GridAddRationNumber"));
    FlexGridModel *g = grid(tab);
    if (!g)
        return;
    int row = -1;
    if (!trap.step([&] { row = addRow(*g, rationNumber, QString()); }))
        return;
    const int desc = columns(*g).desc;
    if (!trap.step([&] {
            if (desc >= 0)
                g->editCellStyle(row, desc, [](FlexCellStyle &s) { s.bold = true; });
            // The heading is made a node row and bold before its text is set; the current cell
            // goes to Desc, or column 1 when the grid has no Desc.
            g->setNode(row, true);
        }))
        return;
    if (!trap.step([&] {
            if (desc >= 0)
                g->setText(row, desc, RationHeading(rationNumber, rationName));
        }))
        return;
    if (!trap.step([&] { topLine(*g, row, 2); }))
        return;
    notifyCurrent(tab, row, desc >= 0 ? desc : 1);
}

void RationBlockRows::GridAddFeed(qint16 tab, const clsRationSheep &ration, qint32 rationNumber,
                                  const clsFeedSheep &feed, const QString &feedRole)
{
    ErrorTrap trap(kModule, QStringLiteral("GridAddFeed"));
    FlexGridModel *g = grid(tab);
    if (!g)
        return;
    int row = -1;
    if (!trap.step([&] { row = addRow(*g, rationNumber, QString()); }))
        return;
    // In a display, the same feed's row data and picture serve every ration.
    FeedRowInfo fresh;
    FeedRowInfo *info = m_display ? displayFeedInfo(feed) : nullptr;
    if (!info) {
        fresh = feedRowInfo(feed);
        info = &fresh;
    }
    if (!trap.step([&] { g->setRowData(row, info->rowData); }))
        return;
    if (!trap.step([&] {
            const int desc = columns(*g).desc;
            if (desc < 0)
                return;
            const QString name = feed.Descs(Language());
            g->setText(row, desc,
                       feedRole == QLatin1String("Fix") ? ResGet(1) + QLatin1Char(' ') + name : name);
        }))
        return;
    if (!trap.step([&] {
            if (g->cols() < 2)
                return;
            // Kept per tab because each tab's grid stores its own pictures: Unknown (-2) means not
            // yet looked up, -1 means no picture.
            int &picture = info->pictures[size_t(tab)];
            if (picture == FeedRowInfo::Unknown)
                picture = info->pictureKey.isEmpty() ? -1 : pictureId(*g, info->pictureKey);
            g->editCellStyle(row, 1, [&](FlexCellStyle &s) {
                s.bold = true;
                s.pictureId = picture;
                s.pictureAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            });
        }))
        return;
    notifyCurrent(tab, row, 1);
    trap.step([&] { RunTabWriter(tab, RowKind::Feed, ration, &feed); });
}

void RationBlockRows::GridAddTotal(qint16 tab, const clsRationSheep &ration, qint32 rationNumber)
{
    ErrorTrap trap(kModule, QStringLiteral("GridAddTotal"));
    FlexGridModel *g = grid(tab);
    if (!g)
        return;
    int row = -1;
    // The supply row, titled 289; it gets its thin top line only after its values are written.
    if (!trap.step([&] { row = addRow(*g, rationNumber, ResGet(289)); }))
        return;
    notifyCurrent(tab, row, 1);
    if (!trap.step([&] { RunTabWriter(tab, RowKind::Total, ration, nullptr); }))
        return;
    trap.step([&] { topLine(*g, row, 1); });
}

void RationBlockRows::levelRow(qint16 tab, RowKind kind, int titleId, const char *procedure,
                               const clsRationSheep &ration, qint32 rationNumber)
{
    ErrorTrap trap(kModule, QString::fromLatin1(procedure));
    FlexGridModel *g = grid(tab);
    if (!g)
        return;
    int row = -1;
    if (!trap.step([&] { row = addRow(*g, rationNumber, ResGet(titleId)); }))
        return;
    notifyCurrent(tab, row, 1);
    if (!trap.step([&] { RunTabWriter(tab, kind, ration, nullptr); }))
        return;
    // After the values, the table's "_" columns of the new row are marked, under a trap of their
    // own named SetCellToUnderscore.
    if (const ResultsRowTables::RowTable *table = ResultsRowTables::Find(tab, kind)) {
        ErrorTrap marks(kModule, QStringLiteral("SetCellToUnderscore"));
        for (const int col : tableColumns(*g, *table).second)
            if (col >= 0 && !marks.step([&] { g->setText(g->rows() - 1, col, QStringLiteral("_")); }))
                return;
    }
}

void RationBlockRows::GridAddReq(qint16 tab, const clsRationSheep &ration, qint32 rationNumber)
{
    // The same row kind is titled 94 on tabs 1-3 and 95 on tabs 4-6.
    levelRow(tab, RowKind::Req, levelTab(tab) ? 95 : 94, "GridAddReq", ration, rationNumber);
}

void RationBlockRows::GridAddMinimum(qint16 tab, const clsRationSheep &ration, qint32 rationNumber)
{
    levelRow(tab, RowKind::Minimum, 500, "GridAddMinimum", ration, rationNumber);
}

void RationBlockRows::GridAddMaximum(qint16 tab, const clsRationSheep &ration, qint32 rationNumber)
{
    levelRow(tab, RowKind::Maximum, 501, "GridAddMaximum", ration, rationNumber);
}

void RationBlockRows::GridAddToxic(qint16 tab, const clsRationSheep &ration, qint32 rationNumber)
{
    levelRow(tab, RowKind::Toxic, 502, "GridAddToxic", ration, rationNumber);
}

void RationBlockRows::GridAddDifference(qint16 tab, qint32 rationNumber)
{
    ErrorTrap trap(kModule, QStringLiteral("GridAddDifference"));
    FlexGridModel *g = grid(tab);
    if (!g)
        return;
    int row = -1;
    if (!trap.step([&] { row = addRow(*g, rationNumber, ResGet(123)); }))
        return;
    notifyCurrent(tab, row, 1);
    // Compares the supply two rows up with the requirement one row up, so the row must follow the
    // supply and requirement rows; column 0 and 1 are left out.
    const int last = g->cols() - 1;
    for (int c = 2; c <= last; ++c) {
        const bool ok = trap.step([&] {
            if (row < 2)
                return;
            const std::optional<double> req = g->value(row - 1, c);
            const std::optional<double> supply = g->value(row - 2, c);
            if (!req || !supply)
                return;
            // Single precision, as the difference always was: seven digits.
            const float d = float(*supply) - float(*req);
            const double shown = VbFormat::RoundSignificant(double(d), 7);
            g->setNumber(row, c, shown);
            if (d < 0)
                g->editCellStyle(row, c, [](FlexCellStyle &s) { s.foreColor = QColor(255, 0, 0); });
        });
        if (!ok)
            return;
    }
    trap.step([&] { topLine(*g, row, 1); });
}

void RationBlockRows::GridAddBlank(qint16 tab, qint32 rationNumber)
{
    ErrorTrap trap(kModule, QStringLiteral("GridAddBlank"));
    FlexGridModel *g = grid(tab);
    if (!g)
        return;
    int row = -1;
    if (trap.step([&] { row = addRow(*g, rationNumber, QString()); }))
        notifyCurrent(tab, row, 1);
}

void RationBlockRows::GridCancelBalanceMsg(qint16 tab)
{
    ErrorTrap trap(kModule, QStringLiteral("GridCancelBalanceMsg"));
    FlexGridModel *g = grid(tab);
    if (!g)
        return;
    int row = -1;
    // The cancel row is added without a ration number, and the current cell goes back to row 0,
    // column 0.
    if (!trap.step([&] { row = g->addRow(); }))
        return;
    if (!trap.step([&] {
            const int desc = columns(*g).desc;
            if (desc < 0)
                return;
            g->setText(row, desc, QStringLiteral("*** ") + ResGet(45) + QStringLiteral(" ***"));
            g->editCellStyle(row, desc, [](FlexCellStyle &s) { s.bold = true; });
        }))
        return;
    if (!trap.step([&] { topLine(*g, row, 1); }))
        return;
    notifyCurrent(tab, 0, 0);
}

// ---------------------------------------------------------------------------

void RationBlockRows::WriteRationBlock(qint16 tab, qint32 rationNumber, const clsRationSheep &ration)
{
    // Tabs outside 1 to 6 get no rows at all.
    if (tab < 1 || tab > 6)
        return;
    GridAddRationNumber(tab, rationNumber, ration.RationName());
    // Fixed feeds come before floating ones, and empty feed entries are skipped, as BlockRowCount
    // does.
    for (const auto &kv : *ration.FixFeeds())
        if (kv.second)
            GridAddFeed(tab, ration, rationNumber, *kv.second, QStringLiteral("Fix"));
    for (const auto &kv : *ration.FltFeeds())
        if (kv.second)
            GridAddFeed(tab, ration, rationNumber, *kv.second, QStringLiteral("Flt"));
    GridAddTotal(tab, ration, rationNumber);
    // With 3 feeds, tabs 1-3 get heading, 3 feeds, supply, requirement, difference and two blanks:
    // 9 rows, the same as tabs 4-6.
    if (tab <= 3) {
        GridAddReq(tab, ration, rationNumber);
        GridAddDifference(tab, rationNumber);
        GridAddBlank(tab, rationNumber);
        GridAddBlank(tab, rationNumber);
        return;
    }
    GridAddMinimum(tab, ration, rationNumber);
    GridAddReq(tab, ration, rationNumber);
    GridAddMaximum(tab, ration, rationNumber);
    if (tab == 6)
        GridAddBlank(tab, rationNumber);
    else
        GridAddToxic(tab, ration, rationNumber);
}

void RationBlockRows::WriteRationBlock(FlexGridModel &grid, qint16 tab, qint32 rationNumber,
                                       const clsRationSheep &ration)
{
    // A temporary writer with no display, so each row reads the settings itself; the one grid
    // serves every tab.
    RationBlockRows rows([&grid](qint16) { return &grid; });
    rows.WriteRationBlock(tab, rationNumber, ration);
}

int RationBlockRows::BlockRowCount(const clsRationSheep &ration)
{
    int feeds = 0;
    for (const auto &kv : *ration.FixFeeds())
        feeds += kv.second ? 1 : 0;
    for (const auto &kv : *ration.FltFeeds())
        feeds += kv.second ? 1 : 0;
    // The 6 rows every block has besides its feeds, so 3 non-empty feeds give 9.
    return feeds + 6;
}
