// The feed report's table Rpt_Feed: one row, the feed as stored in the feed
// database (not as it may stand unsaved in the feed library window), with its
// per-kilogram values per pound under US feed quantities, each nutrient's
// value as fed as the feed library's nutrient tab shows it (one computation
// of the feed model serves both) and the settings the template labels it
// with.
#include <QVariant>

#include "feeds/FeedNutrient.h"
#include "foundation/RowSet.h"
#include "platform/Failure.h"
#include "platform/Money.h"
#include "reports/clsPrintEngine.h"
#include "shared/ReportTexts.h"

namespace {

const QString kFeedQuery = QStringLiteral(
    "SELECT tbFeedNRC.*, tbFeedDescNRC.[Desc]"
    " FROM tbFeedNRC INNER JOIN tbFeedDescNRC ON tbFeedNRC.FeedID = tbFeedDescNRC.FeedID"
    " WHERE tbFeedNRC.FeedID = ? AND tbFeedDescNRC.LanguageID = ?");

// Values per kilogram that become per pound when feed quantities are not
// metric (cost, the first of them, is money and handled apart).
const char *const kPerKgColumns[] = {"DE", "EM", "VitA", "VitD", "VitE"};

// Copied unchanged, before the filter.
const char *const kIdentityColumns[] = {"DateCreated", "Desc", "IFN", "FeedType"};

// Copied unchanged, after the filter: refusal, dry matter and the nutrients
// on a dry-matter basis (% of DM, DP % of CP, lignin % of NDF, mg/kg DM).
const char *const kNutrientColumns[] = {
    "Refusal", "DMPerc", "TDN", "CP", "DP", "ADF", "NDF", "Lignin", "Starch", "Fat", "Ash", "Ca", "P", "Mg",
    "Cl",      "K",      "Na",  "S",  "Co", "Cu",  "Mo",  "I",      "F",      "Fe",  "Mn",  "Se", "Zn",
};

const QString kFilterRation = QStringLiteral("Ration");

// The column of a nutrient's value as fed: its own column's name and this.
const QString kAsFedSuffix = QStringLiteral("TQS");

QVariant value(const OptDouble &v) { return v ? QVariant(*v) : QVariant(); }

// The stored value, a database null as null.
QVariant stored(const RowSet &feed, const QString &column)
{
    return feed.IsNull(column) ? QVariant() : feed.Value(column);
}

} // namespace

void clsPrintEngine::LoadReportFeed()
{
    if (!m_feedID)
        throw Failure(FailureCode::InvalidCall, QStringLiteral("The report has no feed."));
    const QString language = m_global.Language();

    // The feed is read first, on a connection of its own that takes no part
    // in the report transaction: a feed that cannot be read leaves the
    // report table as it was.
    clsDataProvider feedDb;
    feedDb.setDatabasePathAndName(m_global.DatabasePathAndName());
    if (!feedDb.Connect())
        throw AlreadyReported{};  // the connection said why
    RowSet feed = feedDb.GetRecordsetOrThrow(kFeedQuery, true, {*m_feedID, language});
    feedDb.DiscardCNX();
    if (feed.Eof())
        throw Failure(FailureCode::NoCurrentRecord, ReportTexts::Get(ReportTexts::FeedMissing).arg(*m_feedID));

    m_db.QryExecuteOrThrow(QStringLiteral("DELETE Rpt_Feed.* FROM Rpt_Feed;"));
    RowSet rs = m_db.GetRecordsetOrThrow(QStringLiteral("SELECT Rpt_Feed.* FROM Rpt_Feed;"), false);
    rs.AddNew();

    // Cost is stored in ten-thousandths of the currency unit.
    const OptDouble cost = feed.IsNull(QStringLiteral("Cost"))
                               ? std::nullopt
                               : OptDouble(Money::fromRaw(feed.Integer(QStringLiteral("Cost"))).toDouble());
    const bool metric = m_global.UnitFeedQty() == QLatin1String("Metric");
    rs.SetValue(QStringLiteral("Cost"), value(metric ? cost : m_units.cvPerKgToPerLb(cost)));
    for (const char *c : kPerKgColumns) {
        const QString column = QString::fromLatin1(c);
        const OptDouble v = feed.Number(column);
        rs.SetValue(column, value(metric ? v : m_units.cvPerKgToPerLb(v)));
    }

    for (const char *c : kIdentityColumns)
        rs.SetValue(QString::fromLatin1(c), stored(feed, QString::fromLatin1(c)));
    // A feed of the open ration is a temporary copy: the ration's name tells
    // the reader where it comes from.
    const QVariant filter = stored(feed, QStringLiteral("Filter"));
    rs.SetValue(QStringLiteral("Filter"), filter.toString() == kFilterRation ? QVariant(m_rationName) : filter);
    for (const char *c : kNutrientColumns)
        rs.SetValue(QString::fromLatin1(c), stored(feed, QString::fromLatin1(c)));
    // Every nutrient as fed, the figure the feed library's tab shows for it:
    // worked out by the feed model from the dry-matter figure as the tab
    // shows it (the value as the feed record reads it, two decimals, per
    // pound where that is per pound) and the dry matter as the tab uses it.
    // A share of another nutrient (DP, lignin) keeps its dry-matter value.
    const OptDouble dmPerc = feed.Number(QStringLiteral("DMPerc"));
    for (const FeedNutrientInfo &n : FeedNutrientTable) {
        const QString column = QString::fromLatin1(n.column);
        const OptDouble held = feedNutrientAsRead(feed.Number(column));
        const OptDouble shown = n.perKg && !metric ? m_units.cvPerKgToPerLb(held) : held;
        rs.SetValue(column + kAsFedSuffix,
                    value(dmPerc ? feedNutrientAsFedShown(n.id, shown, *dmPerc) : std::nullopt));
    }

    rs.SetValue(QStringLiteral("LanguageID"), language);
    rs.SetValue(QStringLiteral("DatabaseName"), m_global.DatabasePathAndName());
    rs.SetValue(QStringLiteral("UnitFeedQty"), m_global.UnitFeedQty());
    rs.SetValue(QStringLiteral("UnitNutrientQty"), m_global.UnitNutrientQty());
    rs.SetValue(QStringLiteral("Memo"), stored(feed, QStringLiteral("Memo")));
    rs.UpdateBatch();
    if (rs.IsOpen())
        rs.Close();
}
