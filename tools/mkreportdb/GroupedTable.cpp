/*
 * Widens a table whose rows name an AnimalID and a StageID, where '*' may stand for any, into one
 * row per animal and stage pair of the requirement table. readPairs collects the distinct pairs
 * from a CSV in first-seen order. expand checks every source row against those pairs and indexes
 * the rows by their other key values and by the pair as written. It then walks every combination
 * of key values and, for each, picks the exact row, else the row for the animal alone or the stage
 * alone, else the row with both '*'. An ambiguous match or no match at all is an error.
 */
#include "GroupedTable.h"

#include "../mkmasterdb/BuildError.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace {

const QString kAnimal = QStringLiteral("AnimalID");
const QString kStage = QStringLiteral("StageID");
// '*' in AnimalID or StageID stands for every animal or every stage.
const QString kAny = QStringLiteral("*");

int requiredColumn(const CsvTable &csv, const QString &name)
{
    const int i = csv.column(name);
    if (i < 0)
        throw BuildError(csv.path(), 1, QStringLiteral("the header lacks the column \"%1\"").arg(name));
    return i;
}

} // namespace

QList<GroupedTable::Pair> GroupedTable::readPairs(const QString &path)
{
    const CsvTable csv = CsvTable::read(path);
    const int a = requiredColumn(csv, kAnimal);
    const int s = requiredColumn(csv, kStage);
    QList<Pair> pairs;
    for (const CsvTable::Record &r : csv.records()) {
        // A row too short to hold both columns is refused, because readPairs does not check row
        // widths.
        if (r.fields.size() <= std::max(a, s))
            throw BuildError(path, r.line, QStringLiteral("the row has no animal and stage"));
        const Pair p(r.fields.at(a), r.fields.at(s));
        // Duplicates are dropped. The first occurrence fixes the order in which expand walks the
        // pairs.
        if (!pairs.contains(p))
            pairs << p;
    }
    if (pairs.isEmpty())
        throw BuildError(path, 0, QStringLiteral("names no animal and stage"));
    return pairs;
}

QVector<CsvTable::Record> GroupedTable::expand(const CsvTable &source, const QStringList &keyColumns,
                                              const QList<Pair> &pairs)
{
    const QString &path = source.path();
    // Every row must match the header width, so the field indexes below are in range.
    source.checkRowWidths();
    if (!keyColumns.contains(kAnimal) || !keyColumns.contains(kStage))
        throw BuildError(path, 0, QStringLiteral("the table's primary key must hold AnimalID and StageID"));
    const int animalCol = requiredColumn(source, kAnimal);
    const int stageCol = requiredColumn(source, kStage);

    // Every animal and stage named anywhere in the pairs, to tell an unknown value apart from a
    // known one that is paired wrongly.
    QSet<QString> animals, stages;
    for (const Pair &p : pairs) {
        animals.insert(p.first);
        stages.insert(p.second);
    }

    // The key columns other than the animal and stage, and the values each
    // takes in the source, in the order they first appear.
    QList<int> otherKeys;
    for (const QString &k : keyColumns)
        if (k != kAnimal && k != kStage)
            otherKeys << requiredColumn(source, k);
    // otherValues[k] lists the distinct values of otherKeys[k] in first-seen order, and the walk
    // goes through them in that order.
    QVector<QStringList> otherValues(otherKeys.size());

    // Source rows by the other keys' values, then by animal and stage as
    // written ("*" included).
    QHash<QStringList, QHash<Pair, int>> rows;
    const QVector<CsvTable::Record> &records = source.records();
    for (int ri = 0; ri < records.size(); ++ri) {
        const CsvTable::Record &r = records.at(ri);
        // No cell of the source may be blank, whether it is a key or not.
        for (int c = 0; c < r.fields.size(); ++c)
            if (r.fields.at(c).trimmed().isEmpty())
                throw BuildError(path, r.line, QStringLiteral("column %1 is empty").arg(source.header().at(c)));
        const QString &animal = r.fields.at(animalCol);
        const QString &stage = r.fields.at(stageCol);
        if (animal != kAny && !animals.contains(animal))
            throw BuildError(path, r.line, QStringLiteral("AnimalID \"%1\" is no animal of the requirement table").arg(animal));
        if (stage != kAny && !stages.contains(stage))
            throw BuildError(path, r.line, QStringLiteral("StageID \"%1\" is no stage of the requirement table").arg(stage));
        // For example, animal A with stage S is refused unless (A, S) is a pair, while (A, *) only
        // needs A to be known.
        if (animal != kAny && stage != kAny && !pairs.contains(Pair(animal, stage)))
            throw BuildError(path, r.line, QStringLiteral("the requirement table has no stage \"%1\" for \"%2\"").arg(stage, animal));
        QStringList other;
        for (int k = 0; k < otherKeys.size(); ++k) {
            const QString &v = r.fields.at(otherKeys.at(k));
            other << v;
            if (!otherValues[k].contains(v))
                otherValues[k] << v;
        }
        // rows[other] is created on first use and holds source row indexes keyed by the pair as
        // written.
        QHash<Pair, int> &byPair = rows[other];
        const Pair written(animal, stage);
        // Rows with the same other keys and the same written pair are duplicates, with '*'
        // counting as a value of its own.
        if (byPair.contains(written))
            throw BuildError(path, r.line,
                             QStringLiteral("repeats the row of line %1").arg(records.at(byPair.value(written)).line));
        byPair.insert(written, ri);
    }

    // One expanded row per combination, walked in the order of the key:
    // the animal and stage pairs take the place of AnimalID in it.
    QVector<CsvTable::Record> out;
    // other and pair hold the key values chosen so far as walk descends. Each recursion level sets
    // one of them.
    QStringList other(otherKeys.size());
    Pair pair;
    std::function<void(int)> walk = [&](int keyIndex) {
        if (keyIndex == keyColumns.size()) {
            // A combination of other values that no row has gives an empty hash. Every find then
            // returns -1, and the "no row applies" error follows.
            const QHash<Pair, int> byPair = rows.value(other);
            auto find = [&](const QString &a, const QString &s) { return byPair.value(Pair(a, s), -1); };
            // Precedence for the pair (A, S): first the row (A, S), then (A, *) or (*, S), then
            // (*, *).
            int chosen = find(pair.first, pair.second);
            if (chosen < 0) {
                const int byAnimal = find(pair.first, kAny);
                const int byStage = find(kAny, pair.second);
                // Having both (A, *) and (*, S) but no (A, S) is ambiguous, so it is an error
                // rather than letting one of them win.
                if (byAnimal >= 0 && byStage >= 0)
                    throw BuildError(path, records.at(byStage).line,
                                     QStringLiteral("this row and the row of line %1 both apply to %2, %3")
                                         .arg(records.at(byAnimal).line)
                                         .arg(pair.first, pair.second));
                chosen = byAnimal >= 0 ? byAnimal : byStage;
            }
            if (chosen < 0)
                chosen = find(kAny, kAny);
            if (chosen < 0) {
                QStringList what;
                for (int k = 0; k < otherKeys.size(); ++k)
                    what << QStringLiteral("%1 %2").arg(source.header().at(otherKeys.at(k)), other.at(k));
                what << QStringLiteral("%1 %2").arg(kAnimal, pair.first) << QStringLiteral("%1 %2").arg(kStage, pair.second);
                throw BuildError(path, 0, QStringLiteral("no row applies to %1").arg(what.join(QStringLiteral(", "))));
            }
            // The copy takes the pair's actual values in place of any '*', and its line stays that
            // of the source row.
            CsvTable::Record row = records.at(chosen);
            row.fields[animalCol] = pair.first;
            row.fields[stageCol] = pair.second;
            out << row;
            return;
        }
        const QString &key = keyColumns.at(keyIndex);
        // StageID gets no loop of its own, because the pair chosen at AnimalID already fixes it.
        if (key == kStage)
            return walk(keyIndex + 1);
        if (key == kAnimal) {
            // Each pair of the requirement table yields its own rows, in readPairs order.
            for (const Pair &p : pairs) {
                pair = p;
                walk(keyIndex + 1);
            }
            return;
        }
        // Maps the key name back to its slot in otherKeys to find which value list to walk.
        const int k = int(otherKeys.indexOf(requiredColumn(source, key)));
        for (const QString &v : otherValues.at(k)) {
            other[k] = v;
            walk(keyIndex + 1);
        }
    };
    // Output follows the key column order. For keys AnimalID, StageID, X with pairs p1, p2 and X
    // values x1, x2, the rows come out as p1x1, p1x2, p2x1, p2x2.
    walk(0);
    return out;
}
