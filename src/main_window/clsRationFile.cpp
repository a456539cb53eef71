/*
 * Moves rations between memory and disk. On the way out, FromRation flattens a ration and its
 * stored adjusters into mdlRationFile content, which Format turns into bytes for WriteBytes. On
 * the way in, Read runs ReadBytes, then Parse, then StoreAdjusters and ToRation. Disk and database
 * failures throw a Failure carrying a numbered code, a text in the program's language and this
 * module's name. A file the parser refuses is returned instead, before anything is changed.
 */
#include "main_window/clsRationFile.h"

#include <QFile>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "platform/Failure.h"
#include "platform/TextTable.h"
#include "platform/WholeFileWriter.h"

using mdlRationFile::Content;
using mdlRationFile::Feed;

namespace {

// Names this module as the source of every Failure thrown here.
const QString kModule = QStringLiteral("clsRationFile");

// The failures of ration files. They reach the user in the error box, so
// they speak the program's language; the system's reason after them stays
// in the system's words.
enum Text : int {
    // Each id matches one entry of kTexts, which holds the English text and then the French text.
    NotOpened = 1,    // %1 the file, %2 the reason
    TooLarge = 2,     // %1 the file
    NotRead = 3,      // %1 the file, %2 the reason
    NotCreated = 4,   // %1 the file, %2 the reason
    NotWritten = 5,   // %1 the file, %2 the reason
    ReqNotRead = 6,
};

const TextEntry kTexts[] = {
    {NotOpened, "The ration file %1 could not be opened: %2", "Le fichier de ration %1 n'a pas pu être ouvert : %2"},
    {TooLarge, "The ration file %1 is too large.", "Le fichier de ration %1 est trop volumineux."},
    {NotRead, "The ration file %1 could not be read: %2", "Le fichier de ration %1 n'a pas pu être lu : %2"},
    {NotCreated, "The ration file %1 could not be created: %2", "Le fichier de ration %1 n'a pas pu être créé : %2"},
    {NotWritten, "The ration file %1 could not be written: %2", "Le fichier de ration %1 n'a pas pu être écrit : %2"},
    {ReqNotRead, "The requirement table could not be read.", "La table des besoins n'a pas pu être lue."},
};

// Looks up the text in the program's language at the moment of the failure.
QString text(int id) { return TextTableGetOrFrench(kTexts, id, clsGlobal().Language()); }

// Copies every field of one feed but takes its name only in the given language; a missing memo is
// stored as empty text.
Feed feedOf(const clsFeedSheep &f, bool fixed, const QString &language)
{
    Feed out;
    out.fixed = fixed;
    out.feedType = f.FeedType();
    out.name = f.Descs(language);
    out.qtyDM = f.QtyDM();
    out.propIntake = f.PropIntake();
    out.dmPerc = f.DMPerc();
    out.refusal = f.Refusal();
    out.cost = f.Cost();
    // All FeedNutrientCount nutrients are copied by index, so the file's array follows the order
    // of the FeedNutrient enum.
    for (int i = 0; i < FeedNutrientCount; ++i)
        out.nutrients[size_t(i)] = f.Nutrient(FeedNutrient(i));
    out.memo = f.Memo().value_or(QString());
    return out;
}

} // namespace

QString clsRationFile::ResGet(int id, const QString &language) { return TextTableGet(kTexts, id, language); }

Content clsRationFile::FromRation(const clsRationSheep &ration, const clsGlobal &global)
{
    Content c;
    const auto animal = ration.Animal();
    // A ration without an animal leaves the ids at Content's defaults, and the adjusters below are
    // still looked up with those ids.
    if (animal) {
        c.animalID = animal->AnimalID();
        c.stageID = animal->StageID();
        c.weightID = animal->WeightID();
    }
    // Adjusters are keyed by animal and stage only; the weight plays no part.
    c.adjusterDMI = global.Adjuster(QStringLiteral("DMI"), c.animalID, c.stageID);
    c.adjusterE = global.Adjuster(QStringLiteral("E"), c.animalID, c.stageID);
    c.adjusterP = global.Adjuster(QStringLiteral("P"), c.animalID, c.stageID);
    const QString language = global.Language();
    // Fixed feeds go in first, then floating ones; null entries are skipped, and the flag records
    // each feed's role for ToRation.
    for (const auto &kv : *ration.FixFeeds())
        if (kv.second)
            c.feeds.push_back(feedOf(*kv.second, true, language));
    for (const auto &kv : *ration.FltFeeds())
        if (kv.second)
            c.feeds.push_back(feedOf(*kv.second, false, language));
    return c;
}

void clsRationFile::ToRation(const Content &content, clsRationSheep &ration)
{
    auto animal = std::make_shared<clsNRCSheep>();
    animal->setAnimalID(content.animalID);
    animal->setStageID(content.stageID);
    animal->setWeightID(content.weightID);
    auto fix = std::make_shared<clsRationSheep::FeedDict>();
    auto flt = std::make_shared<clsRationSheep::FeedDict>();
    // Each feed goes into the fixed or the floating dictionary according to its flag, keyed by
    // feed type, so a later feed of the same type and role replaces an earlier one.
    for (const Feed &f : content.feeds) {
        auto feed = std::make_shared<clsFeedSheep>();
        // FeedID 0 and Filter "Ration" are the same marks that Write puts on the feeds of a saved
        // ration.
        feed->setFeedID(0);
        feed->setFilter(QStringLiteral("Ration"));
        feed->setFeedType(f.feedType);
        // The file keeps one name per feed, so that name serves both languages.
        feed->setDescs(QStringLiteral("French"), f.name);
        feed->setDescs(QStringLiteral("English"), f.name);
        feed->setQtyDM(f.qtyDM);
        feed->setPropIntake(f.propIntake);
        feed->setDMPerc(f.dmPerc);
        feed->setRefusal(f.refusal);
        feed->setCost(f.cost);
        for (int i = 0; i < FeedNutrientCount; ++i)
            feed->setNutrient(FeedNutrient(i), f.nutrients[size_t(i)]);
        feed->setMemo(f.memo);
        (f.fixed ? fix : flt)->Set(f.feedType, std::move(feed));
    }
    // The ration's animal and both dictionaries are replaced whole, so none of its previous feeds
    // remain; the new animal carries only the three ids.
    ration.setAnimal(animal);
    ration.setFixFeeds(fix);
    ration.setFltFeeds(flt);
}

void clsRationFile::StoreAdjusters(const Content &content, clsGlobal &global)
{
    global.setAdjuster(QStringLiteral("DMI"), content.animalID, content.stageID, content.adjusterDMI);
    global.setAdjuster(QStringLiteral("E"), content.animalID, content.stageID, content.adjusterE);
    global.setAdjuster(QStringLiteral("P"), content.animalID, content.stageID, content.adjusterP);
}

bool clsRationFile::RequirementKnown(const QString &animalID, const QString &stageID, const QString &weightID)
{
    clsDataProvider provider;
    RowSet rs = provider.GetRecordset(
        QStringLiteral("SELECT COUNT(*) AS N FROM Static_NRC_Req"
                       " WHERE AnimalID = ? AND StageID = ? AND WeightID = ?"),
        clsDataProvider::adOpenForwardOnly, true, {animalID, stageID, weightID});
    // The connection is discarded before the result is checked, so it is released whether or not
    // the read failed.
    provider.DiscardCNX();
    // A null row set means the table could not be read; that throws Failure 3704 instead of
    // answering false.
    if (rs.isNull())
        throw Failure(3704, text(ReqNotRead), kModule);
    // Any count above zero counts as known, duplicate rows included.
    return rs.Integer(QStringLiteral("N")) > 0;
}

QByteArray clsRationFile::ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(53, text(NotOpened).arg(path, file.errorString()), kModule);
    // A ration file is a few kilobytes; anything far larger is no ration file.
    constexpr qint64 kMaxSize = 16 * 1024 * 1024;
    // The size is checked before readAll, so an oversized file is never loaded into memory; the
    // limit of 16 MiB is 16,777,216 bytes.
    if (file.size() > kMaxSize)
        throw Failure(7, text(TooLarge).arg(path), kModule);
    QByteArray bytes = file.readAll();
    // readAll reports no failure of its own, so the device's error state is checked after it.
    if (file.error() != QFileDevice::NoError)
        throw Failure(57, text(NotRead).arg(path, file.errorString()), kModule);
    return bytes;
}

void clsRationFile::WriteBytes(const QString &path, const QByteArray &bytes)
{
    WholeFileWriter file(path);
    const WholeFileWriter::Result result = file.Write(bytes);
    // A file that cannot be created gives code 75 and a failed write gives 57; any other result
    // returns normally.
    if (result == WholeFileWriter::Result::NotCreated)
        throw Failure(75, text(NotCreated).arg(path, file.ErrorString()), kModule);
    if (result == WholeFileWriter::Result::NotWritten)
        throw Failure(57, text(NotWritten).arg(path, file.ErrorString()), kModule);
}

mdlRationFile::ReadResult clsRationFile::Read(const QString &path, clsRationSheep &ration, clsGlobal &global)
{
    const QByteArray bytes = ReadBytes(path);
    // Parse is handed RequirementKnown to query the requirement table; a Failure thrown by it,
    // like one from ReadBytes, leaves Read.
    mdlRationFile::ReadResult result = mdlRationFile::Parse(bytes, &clsRationFile::RequirementKnown);
    // Returning here, before StoreAdjusters and ToRation, is what keeps a refused file from
    // touching the ration or the settings.
    if (!result.ok())
        return result;
    StoreAdjusters(result.content, global);
    ToRation(result.content, ration);
    return result;
}

void clsRationFile::Write(const QString &path, clsRationSheep &ration, const clsGlobal &global)
{
    // The content is built and written before any record is touched, so a throw from WriteBytes
    // leaves the feed records as they were.
    WriteBytes(path, mdlRationFile::Format(FromRation(ration, global)));
    // Both dictionaries are marked, and null entries are skipped.
    for (const auto *dict : {&ration.FixFeeds(), &ration.FltFeeds()})
        for (const auto &kv : **dict)
            if (kv.second) {
                kv.second->setFeedID(0);
                kv.second->setFilter(QStringLiteral("Ration"));
            }
}
