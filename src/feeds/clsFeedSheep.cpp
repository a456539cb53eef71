#include "feeds/clsFeedSheep.h"

#include <cmath>

#include "feeds/mdlFeedRounding.h"
#include "foundation/ErrorTrap.h"
#include "foundation/clsDataProvider.h"
#include "platform/Failure.h"

namespace {

const QString kModule = QStringLiteral("clsFeedSheep");
const QString kEnglish = QStringLiteral("English");
const QString kFrench = QStringLiteral("French");

constexpr qint32 kDivisionByZero = 11;

// Order in which a loaded row's nutrients are taken into the record.
constexpr std::array<FeedNutrient, FeedNutrientCount> kLoadOrder = {
    FeedNutrient::ADF, FeedNutrient::NDF, FeedNutrient::Li, FeedNutrient::TDN, FeedNutrient::EM,
    FeedNutrient::DE, FeedNutrient::CP, FeedNutrient::DP, FeedNutrient::Starch, FeedNutrient::Fat,
    FeedNutrient::Ash, FeedNutrient::Ca, FeedNutrient::P, FeedNutrient::Mg, FeedNutrient::Cl,
    FeedNutrient::K, FeedNutrient::Na, FeedNutrient::S, FeedNutrient::Co, FeedNutrient::Cu,
    FeedNutrient::Mo, FeedNutrient::I, FeedNutrient::F, FeedNutrient::Fe, FeedNutrient::Mn,
    FeedNutrient::Se, FeedNutrient::Zn, FeedNutrient::VitA, FeedNutrient::VitD, FeedNutrient::VitE,
};

// Numeric items of the change snapshot that do not depend on the unit setting
// (Refusal sits between CP and TDN and is written by hand).
constexpr std::array<FeedNutrient, 24> kSnapshotAfterRefusal = {
    FeedNutrient::TDN, FeedNutrient::ADF, FeedNutrient::NDF, FeedNutrient::Li, FeedNutrient::DP,
    FeedNutrient::Ca, FeedNutrient::P, FeedNutrient::Mg, FeedNutrient::Cl, FeedNutrient::K,
    FeedNutrient::Na, FeedNutrient::S, FeedNutrient::Co, FeedNutrient::Cu, FeedNutrient::Mo,
    FeedNutrient::I, FeedNutrient::F, FeedNutrient::Fe, FeedNutrient::Mn, FeedNutrient::Se,
    FeedNutrient::Zn, FeedNutrient::Starch, FeedNutrient::Fat, FeedNutrient::Ash,
};

// The per-kilogram items that follow the memo, after Cost.
constexpr std::array<FeedNutrient, 5> kSnapshotPerKg = {
    FeedNutrient::DE, FeedNutrient::EM, FeedNutrient::VitA, FeedNutrient::VitD, FeedNutrient::VitE,
};

const QString kLoadQuery = QStringLiteral(
    "SELECT tbFeedNRC.*, tbFeedDescNRC.[Desc]"
    " FROM tbFeedNRC INNER JOIN tbFeedDescNRC ON tbFeedNRC.FeedID = tbFeedDescNRC.FeedID"
    " WHERE tbFeedNRC.FeedID = ? AND tbFeedDescNRC.LanguageID = ?");

const QString kDescQuery = QStringLiteral(
    "SELECT tbFeedDescNRC.FeedID, tbFeedDescNRC.LanguageID, tbFeedDescNRC.[Desc]"
    " FROM tbFeedDescNRC WHERE tbFeedDescNRC.FeedID = ?");

// The snapshot form of a number: two decimals, absent written as 0.
QString snapshotNumber(OptDouble v)
{
    return mdlFeedRounding::PlainText(mdlFeedRounding::RoundTwoHalfEven(v.value_or(0.0)));
}

// A column that must never be null.
QVariant required(const RowSet &rs, const QString &field)
{
    if (rs.IsNull(field))
        throw Failure(94, QStringLiteral("Invalid use of Null (%1)").arg(field));
    return rs.Value(field);
}

QDateTime dateFromColumn(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString text = v.toString().trimmed();
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!iso.isValid())
        throw Failure::TypeMismatch(QStringLiteral("DateCreated"));
    return iso;
}

double numberFromColumn(const QVariant &v, const QString &field)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw Failure::TypeMismatch(field);
    return d;
}

// One all-or-nothing unit of writes on the record's connection: a transaction
// of its own, or, when the caller already holds a transaction open on a
// shared provider, a savepoint inside it, so a failure undoes only this
// unit and the caller's transaction stays the caller's to finish.
class WorkUnit
{
public:
    WorkUnit(clsDataProvider &db, ErrorTrap &trap) : m_db(db), m_trap(trap) {}

    bool begin()
    {
        m_nested = m_db.InTransaction() && !m_db.Committed();
        if (m_nested)
            return m_trap.step([&] { m_db.QryExecute(QStringLiteral("SAVEPOINT clsFeedSheep")); });
        qint32 level = 0;
        // A failed begin is reported by the provider; nothing has been written.
        return m_trap.step([&] { level = m_db.TransBegin(); }) && level > 0;
    }

    // Keeps the writes when 'ok', else undoes them; true when they are kept.
    bool finish(bool ok)
    {
        if (m_nested) {
            if (!ok)
                m_trap.step([&] { m_db.QryExecute(QStringLiteral("ROLLBACK TO clsFeedSheep")); });
            m_trap.step([&] { m_db.QryExecute(QStringLiteral("RELEASE clsFeedSheep")); });
            return ok;
        }
        if (ok)
            ok = m_trap.step([&] { m_db.TransCommit(); }) && m_db.Committed();
        if (!ok)
            m_trap.step([&] { m_db.TransRollback(); });
        return ok;
    }

private:
    clsDataProvider &m_db;
    ErrorTrap &m_trap;
    bool m_nested = false;
};

} // namespace

clsFeedSheep::Values::Values()
{
    descs.Reserve(2);
    descs.Add(kEnglish, QString());
    descs.Add(kFrench, QString());
}

clsFeedSheep::clsFeedSheep()
{
    // The values of a new record are shared by every new record until it
    // writes one: making a record allocates nothing beyond the record.
    static const std::shared_ptr<Values> fresh = std::make_shared<Values>();
    m_values = fresh;
}

clsFeedSheep::Values &clsFeedSheep::own() const
{
    // Shared with another record (a copy, or the fresh values): this record
    // gets its own before it writes.
    if (m_values.use_count() > 1)
        m_values = std::make_shared<Values>(*m_values);
    return *m_values;
}

void clsFeedSheep::CopyValuesFrom(const clsFeedSheep &source)
{
    if (&source == this)
        return;
    const Values &v = *source.m_values;
    // Only the English and French names are taken: a source that holds a
    // name in another language shares nothing and is copied value by value.
    if (v.descs.Count() == 2) {
        m_values = source.m_values;
        return;
    }
    Values &mine = own();
    mine = v;
    mine.descs.RemoveAll();
    mine.descs.Add(kEnglish, v.descs.Item(kEnglish));
    mine.descs.Add(kFrench, v.descs.Item(kFrench));
}

clsFeedSheep::~clsFeedSheep()
{
    // Only a record that used storage has a connection to let go of.
    if (m_provider) {
        ErrorTrap trap(kModule, QStringLiteral("ClassTerminate"));
        trap.step([&] { m_provider->DiscardCNX(); });
    }
    m_provider.reset();
}

// ---------------------------------------------------------------------------
// Plain members

void clsFeedSheep::setCost(OptDouble v)
{
    if (!v) {
        own().cost = Money();
        return;
    }
    if (!std::isfinite(*v))
        throw Failure::TypeMismatch(QStringLiteral("Cost"));
    // The money type spans about +-9.2e14 with four decimals.
    if (std::fabs(*v) >= 9.2e14)
        throw Failure::Overflow(QStringLiteral("Cost"));
    own().cost = Money::fromDouble(*v);
}

QString clsFeedSheep::Descs(const QString &sLanguage) const
{
    if (const std::optional<QString> name = m_values->descs.value(sLanguage))
        return *name;
    own().descs.Add(sLanguage, QString());
    return QString();
}

void clsFeedSheep::setDescs(const QString &sLanguage, const QString &sDesc)
{
    own().descs.Set(sLanguage, sDesc);
}

OptDouble clsFeedSheep::CaP() const
{
    ErrorTrap trap(kModule, QStringLiteral("CaP"));
    OptDouble result;
    trap.step([&] {
        const OptDouble ca = Ca();
        const OptDouble p = P();
        if (ca && p && *p > 0)
            result = *ca / *p;
    });
    return result;
}

double clsFeedSheep::QtyTQS() const
{
    const double dmPerc = m_values->dmPerc;
    if (dmPerc == 0)
        throw Failure(kDivisionByZero, QStringLiteral("Division by zero"));
    return m_qtyDM / (dmPerc / 100.0);
}

double clsFeedSheep::PropTQS(double dSumQtyTQS) const
{
    const double qty = QtyTQS();
    if (dSumQtyTQS == 0)
        throw Failure(kDivisionByZero, QStringLiteral("Division by zero"));
    return qty / dSumQtyTQS;
}

void clsFeedSheep::setDataProvider(std::shared_ptr<clsDataProvider> provider)
{
    m_provider = std::move(provider);
}

clsDataProvider &clsFeedSheep::Provider()
{
    if (!m_provider)
        m_provider = std::make_shared<clsDataProvider>();
    return *m_provider;
}

// ---------------------------------------------------------------------------
// Change detection

// Builds the snapshot text of the current values; *completed is false when
// the user left the operation after a failure (the text is then partial).
QString clsFeedSheep::BuildSnapshot(const char *procedure, bool *completed)
{
    ErrorTrap trap(kModule, QString::fromLatin1(procedure));
    const clsGlobal global;
    const Values &v = *m_values;
    QString text;
    *completed = false;
    auto item = [&](auto &&produce) {
        return trap.step([&] {
            const QString value = produce();
            text += u'|';
            text += value;
        });
    };

    if (!item([&] { return Descs(global.Language()); }))
        return text;
    if (!item([&] { return snapshotNumber(v.dmPerc); }))
        return text;
    if (!item([&] { return snapshotNumber(CP()); }))
        return text;
    if (!item([&] { return snapshotNumber(double(v.refusal)); }))
        return text;
    for (FeedNutrient n : kSnapshotAfterRefusal)
        if (!item([&] { return snapshotNumber(Nutrient(n)); }))
            return text;
    if (!item([&] { return v.memo.value_or(QString()); }))
        return text;

    QString unit;
    if (!trap.step([&] { unit = global.UnitFeedQty(); }))
        return text;
    const bool metric = unit == QLatin1String("Metric");
    const bool us = unit == QLatin1String("US");
    if (metric || us) {
        auto inUnit = [&](OptDouble perKg) { return us ? clsUnits().cvPerKgToPerLb(perKg) : perKg; };
        if (!item([&] { return snapshotNumber(inUnit(v.cost.toDouble())); }))
            return text;
        for (FeedNutrient n : kSnapshotPerKg)
            if (!item([&] { return snapshotNumber(inUnit(Nutrient(n))); }))
                return text;
    }
    *completed = true;
    return text;
}

void clsFeedSheep::DataBackupOriginal()
{
    m_originalDataString.clear();
    bool completed = false;
    m_originalDataString = BuildSnapshot("DataBackupOriginal", &completed);
}

bool clsFeedSheep::DataHasChanged()
{
    bool completed = false;
    const QString current = BuildSnapshot("DataHasChanged", &completed);
    // When the comparison could not be made, say "changed": the user is then
    // asked instead of silently losing edits.
    if (!completed)
        return true;
    return current != m_originalDataString;
}

// ---------------------------------------------------------------------------
// Storage

void clsFeedSheep::Load()
{
    ErrorTrap trap(kModule, QStringLiteral("Load"));
    RowSet rs;
    Values &v = own();
    if (!trap.step([&] {
            rs = Provider().GetRecordset(kLoadQuery, clsDataProvider::adOpenForwardOnly, true,
                                         {v.feedID, clsGlobal().Language()});
        }))
        return;

    bool found = false;
    if (!trap.step([&] { found = !rs.Eof(); }))
        return;
    if (!found) {
        v.dmPerc = 100;
    } else {
        // A failed column keeps the member's value when the user ignores it.
        using Step = std::function<void()>;
        const Step fixed[] = {
            [&] { v.feedType = required(rs, QStringLiteral("FeedType")).toString(); },
            [&] { v.isActive = qint16(required(rs, QStringLiteral("IsActive")).toInt()); },
            [&] { v.filter = required(rs, QStringLiteral("Filter")).toString(); },
            [&] { v.dmPerc = numberFromColumn(required(rs, QStringLiteral("DMPerc")), QStringLiteral("DMPerc")); },
            [&] {
                if (!rs.IsNull(QStringLiteral("DateCreated")))
                    v.dateCreated = dateFromColumn(rs.Value(QStringLiteral("DateCreated")));
            },
            [&] {
                if (!rs.IsNull(QStringLiteral("Refusal")))
                    v.refusal = qint16(rs.Integer(QStringLiteral("Refusal")));
            },
            [&] {
                if (!rs.IsNull(QStringLiteral("IFN")))
                    m_ifn = rs.Text(QStringLiteral("IFN"));
            },
            // Cost is kept with its four stored decimals (money in ten-thousandths).
            [&] {
                if (!rs.IsNull(QStringLiteral("Cost")))
                    v.cost = Money::fromRaw(rs.Integer(QStringLiteral("Cost")));
            },
        };
        for (const Step &s : fixed)
            if (!trap.step(s))
                return;
        for (FeedNutrient n : kLoadOrder) {
            const QString column = QString::fromLatin1(feedNutrientInfo(n).column);
            if (!trap.step([&] {
                    if (!rs.IsNull(column))
                        setNutrient(n, feedNutrientAsRead(numberFromColumn(rs.Value(column), column)));
                }))
                return;
        }
        if (!trap.step([&] {
                if (!rs.IsNull(QStringLiteral("Memo")))
                    v.memo = rs.Text(QStringLiteral("Memo"));
            }))
            return;
        LoadDesc(v.feedID);
    }
    DataBackupOriginal();
    trap.step([&] { rs.Close(); });
}

void clsFeedSheep::LoadDesc(qint32 lFeedID)
{
    ErrorTrap trap(kModule, QStringLiteral("LoadDesc"));
    RowSet rs;
    if (!trap.step([&] {
            rs = Provider().GetRecordset(kDescQuery, clsDataProvider::adOpenStatic, true, {lFeedID});
        }))
        return;
    if (!trap.step([&] { setFeedID(qint32(rs.Integer(QStringLiteral("FeedID")))); }))
        return;
    for (const QString &language : {kEnglish, kFrench}) {
        if (!trap.step([&] {
                rs.Filter(QStringLiteral("LanguageID"), language);
                if (!rs.Eof())
                    setDescs(language, rs.Text(QStringLiteral("Desc")));
            }))
            return;
    }
    trap.step([&] { rs.Close(); });
}

qint32 clsFeedSheep::Save()
{
    return SaveInTransaction(true);
}

qint32 clsFeedSheep::Duplicate()
{
    const qint32 oldID = FeedID();
    const qint16 oldActive = IsActive();
    const QString oldFilter = Filter();
    setFeedID(-1);
    setIsActive(1);
    setFilter(QStringLiteral("User"));
    const qint32 id = SaveInTransaction(false);
    if (id == 0) {
        // Nothing was stored: the record stays the feed it was.
        setFeedID(oldID);
        setIsActive(oldActive);
        setFilter(oldFilter);
    }
    return id;
}

// Writes the feed row and its names in one transaction. Any failure, also
// one the user chose to ignore, rolls the whole save back: a feed row never
// stays without its names, and the caller gets 0 instead of a number.
// Duplicate stores a copy and keeps the change snapshot as it was.
qint32 clsFeedSheep::SaveInTransaction(bool takeSnapshot)
{
    ErrorTrap trap(kModule, QStringLiteral("Save"));
    WorkUnit unit(Provider(), trap);
    if (!unit.begin())
        return 0;
    const qint32 id = SaveFeed();
    const bool stored = id > 0 && SaveDesc(id);
    if (!unit.finish(stored && !trap.ignored()))
        return 0;
    setFeedID(id);
    if (takeSnapshot)
        DataBackupOriginal();
    return id;
}

bool clsFeedSheep::SaveNutrient(OptDouble value, QVariant *column) const
{
    ErrorTrap trap(kModule, QStringLiteral("SaveNutrient"));
    *column = QVariant();
    return trap.step([&] {
        if (!value)
            return;
        if (!std::isfinite(*value))
            throw Failure::TypeMismatch(QStringLiteral("nutrient value"));
        *column = mdlFeedRounding::RoundTwoAwayFromZero(*value);
    }) && !trap.ignored();
}

qint32 clsFeedSheep::SaveFeed()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveFeed"));
    RowSet rs;
    if (!trap.step([&] {
            rs = Provider().GetRecordset(kLoadQuery, clsDataProvider::adOpenStatic, false,
                                         {FeedID(), clsGlobal().Language()});
        }))
        return 0;
    // No joined row (a new record, a ration's feed, a copy, a deleted feed):
    // a new row with a fresh number. An existing row keeps its DateCreated.
    if (!trap.step([&] {
            if (rs.Eof()) {
                rs.AddNew();
                rs.SetValue(QStringLiteral("DateCreated"), QDateTime::currentDateTime());
            }
        }))
        return 0;

    bool valuesOk = true;
    const Values &v = *m_values;
    using Step = std::function<void()>;
    const Step fields[] = {
        [&] { rs.SetValue(QStringLiteral("IsActive"), int(v.isActive)); },
        [&] { rs.SetValue(QStringLiteral("Filter"), v.filter); },
        [&] { rs.SetValue(QStringLiteral("FeedType"), v.feedType); },
        [&] { rs.SetValue(QStringLiteral("DMPerc"), v.dmPerc); },
        [&] { rs.SetValue(QStringLiteral("Refusal"), int(v.refusal)); },
        [&] { rs.SetValue(QStringLiteral("Cost"), v.cost.raw()); },
    };
    for (const Step &s : fields)
        if (!trap.step(s))
            return 0;
    for (FeedNutrient n : AllFeedNutrients) {
        QVariant value;
        if (!SaveNutrient(Nutrient(n), &value))
            valuesOk = false;
        if (!trap.step([&] { rs.SetValue(QString::fromLatin1(feedNutrientInfo(n).column), value); }))
            return 0;
    }
    if (!trap.step([&] {
            rs.SetValue(QStringLiteral("Memo"), v.memo ? QVariant(*v.memo) : QVariant());
        }))
        return 0;

    qint32 id = 0;
    if (!trap.step([&] { rs.UpdateBatch(); }))
        return 0;
    if (!trap.step([&] { id = qint32(rs.Integer(QStringLiteral("FeedID"))); }))
        return 0;
    trap.step([&] { rs.Close(); });
    return valuesOk && !trap.ignored() ? id : 0;
}

bool clsFeedSheep::SaveDesc(qint32 lNewFeedID)
{
    ErrorTrap trap(kModule, QStringLiteral("SaveDesc"));
    RowSet rs;
    QString language;
    if (!trap.step([&] {
            language = clsGlobal().Language();
            rs = Provider().GetRecordset(kDescQuery, clsDataProvider::adOpenStatic, false, {lNewFeedID});
        }))
        return false;
    bool firstSave = true;
    if (!trap.step([&] { firstSave = rs.Eof(); }))
        return false;

    if (firstSave) {
        // A name left empty takes the name in the current language.
        for (const QString &l : {kEnglish, kFrench})
            if (Descs(l).isEmpty())
                setDescs(l, Descs(language));
        for (const QString &key : DescLanguages()) {
            if (!trap.step([&] {
                    rs.AddNew();
                    rs.SetValue(QStringLiteral("FeedID"), lNewFeedID);
                    rs.SetValue(QStringLiteral("LanguageID"), key);
                    rs.SetValue(QStringLiteral("Desc"), Descs(key));
                    rs.UpdateBatch();
                }))
                return false;
        }
    } else {
        // Only the current language's name is written once a feed has names.
        if (!trap.step([&] {
                rs.Filter(QStringLiteral("LanguageID"), language);
                if (!rs.Eof()) {
                    rs.SetValue(QStringLiteral("Desc"), Descs(language));
                    rs.UpdateBatch();
                }
            }))
            return false;
    }
    trap.step([&] { rs.Close(); });
    return !trap.ignored();
}

// Removes the feed row and its name rows together, so a later feed can never
// show this feed's names (feed numbers are never reused either).
bool clsFeedSheep::Delete()
{
    ErrorTrap trap(kModule, QStringLiteral("Delete"));
    clsDataProvider &db = Provider();
    WorkUnit unit(db, trap);
    if (!unit.begin())
        return false;
    qint64 remaining = 1;
    const bool stepsOk =
        trap.step([&] {
            db.QryExecute(QStringLiteral("DELETE FROM tbFeedDescNRC WHERE FeedID = ?"), {FeedID()});
        }) &&
        trap.step([&] { db.QryExecute(QStringLiteral("DELETE FROM tbFeedNRC WHERE FeedID = ?"), {FeedID()}); }) &&
        // The provider reports a failed statement itself and goes on, so
        // look whether the rows are really gone.
        trap.step([&] {
            RowSet rs = db.GetRecordset(
                QStringLiteral("SELECT (SELECT COUNT(*) FROM tbFeedNRC WHERE FeedID = ?)"
                               " + (SELECT COUNT(*) FROM tbFeedDescNRC WHERE FeedID = ?) AS Remaining"),
                clsDataProvider::adOpenForwardOnly, true, {FeedID(), FeedID()});
            remaining = rs.Integer(QStringLiteral("Remaining"));
        });
    return unit.finish(stepsOk && !trap.ignored() && remaining == 0);
}

bool clsFeedSheep::ToggleFeedIsActive()
{
    ErrorTrap trap(kModule, QStringLiteral("ToggleFeedIsActive"));
    return trap.step([&] {
        RowSet rs = Provider().GetRecordset(
            QStringLiteral("SELECT tbFeedNRC.FeedID, tbFeedNRC.IsActive FROM tbFeedNRC WHERE tbFeedNRC.FeedID = ?"),
            clsDataProvider::adOpenStatic, false, {FeedID()});
        if (!rs.Eof()) {
            rs.SetValue(QStringLiteral("IsActive"), int(IsActive()));
            rs.UpdateBatch();
        }
        rs.Close();
    }) && !trap.ignored();
}

// Stores the new name in every language. The name is a bound value, so any
// text (an apostrophe too) is stored as typed; when storing fails the record
// keeps its old names and snapshot.
bool clsFeedSheep::FeedRename(const QString &sNewName)
{
    ErrorTrap trap(kModule, QStringLiteral("FeedRename"));
    WorkUnit unit(Provider(), trap);
    if (!unit.begin())
        return false;
    const bool written = trap.step([&] {
        RowSet rs = Provider().GetRecordset(kDescQuery, clsDataProvider::adOpenStatic, false, {FeedID()});
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            rs.SetValue(QStringLiteral("Desc"), sNewName);
        rs.UpdateBatch();
        rs.Close();
    });
    const bool stored = unit.finish(written && !trap.ignored());
    if (!stored)
        return false;
    setDescs(kFrench, sNewName);
    setDescs(kEnglish, sNewName);
    DataBackupOriginal();
    return true;
}
