/*
 * Reads a built-in CSV table of texts once, on first use, into a map from text id to an English
 * and a French text, and answers lookups by id and language. The header row must name TextID,
 * English and French columns, in any order; any later row whose cell count differs from the
 * header's is skipped. AdviserName and Introduction first turn an adviser key into a text id
 * through a small table, then go through Text.
 */
#include "expert/ExpertTexts.h"

#include <QFile>
#include <QHash>
#include <QPair>
#include <QStringList>

#include "platform/CsvText.h"

namespace ExpertTexts {

namespace {

struct Table
{
    bool loaded = false;
    QHash<QString, QPair<QString, QString>> texts;  // id -> English, French
};

const Table &table()
{
    // Built the first time table() runs and kept for the program's life; a failed read returns a
    // table with loaded false and is never tried again.
    static const Table t = [] {
        Table out;
        QFile f(QStringLiteral(":/expert/expert_window_texts.csv"));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        QList<QStringList> records;
        if (!CsvText::Parse(QString::fromUtf8(f.readAll()), &records) || records.isEmpty())
            return out;
        const QStringList header = records.takeFirst();
        const qsizetype id = header.indexOf(QStringLiteral("TextID"));
        const qsizetype en = header.indexOf(QStringLiteral("English"));
        const qsizetype fr = header.indexOf(QStringLiteral("French"));
        if (id < 0 || en < 0 || fr < 0)
            return out;
        // On duplicate ids QHash::insert replaces the earlier entry, so the last row wins.
        for (const QStringList &r : records)
            if (r.size() == header.size())
                out.texts.insert(r.at(id), {r.at(en), r.at(fr)});
        // Set even when no row matched the header's size, so Loaded can be true with an empty map.
        out.loaded = true;
        return out;
    }();
    return t;
}

} // namespace

QString Text(const QString &textId, const QString &language)
{
    const auto it = table().texts.constFind(textId);
    if (it == table().texts.cend())
        return {};
    // Exact, case-sensitive match: "english" gives an empty string.
    if (language == QLatin1String("English"))
        return it->first;
    if (language == QLatin1String("French"))
        return it->second;
    return {};
}

namespace {

struct AdviserTexts
{
    const char *adviser;
    const char *name;
    const char *introduction;
};
// Names and introductions are text ids looked up through Text. AdviserName("Caldex", "French")
// reads id "5" in French.
const AdviserTexts kAdvisers[] = {
    {"Brivo", "4", "IntroBrivo"},
    {"Caldex", "5", "IntroCaldex"},
};

const AdviserTexts *adviserTexts(const QString &adviser)
{
    for (const AdviserTexts &a : kAdvisers)
        if (adviser == QLatin1String(a.adviser))
            return &a;
    return nullptr;
}

} // namespace

QString AdviserName(const QString &adviser, const QString &language)
{
    const AdviserTexts *a = adviserTexts(adviser);
    return a ? Text(QString::fromLatin1(a->name), language) : QString();
}

QString Introduction(const QString &adviser, const QString &language)
{
    const AdviserTexts *a = adviserTexts(adviser);
    return a ? Text(QString::fromLatin1(a->introduction), language) : QString();
}

bool Loaded() { return table().loaded; }

} // namespace ExpertTexts
