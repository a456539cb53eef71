/*
 * Tests of the ration file format, where mdlRationFile turns a Content into code page 1252 lines
 * ended by CR LF, with '*' as the decimal mark, and parses bytes back into a ReadResult that
 * carries either the content or a fault and its line. clsRationFile sits between a clsRationSheep
 * and that Content and reads and writes the files, throwing Failure with a description in the
 * program's language. The helpers build a two-feed ration together with the exact lines it must
 * produce, and random feeds for round trips. The tests check the written bytes, reading, faults
 * with their lines, failure texts in both languages, partial writes, and number texts.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "main_window/clsRationFile.h"
#include "main_window/mdlRationFile.h"
#include "platform/Cp1252.h"
#include "platform/Failure.h"
#include "support/FileSizeLimit.h"
#include "support/PartialWrite.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

using mdlRationFile::Content;
using mdlRationFile::Fault;
using mdlRationFile::Feed;

// Declared in Qt's namespace (if Qt uses one) so gtest finds it by argument-dependent lookup and
// prints a QString in failure messages as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Follows the header and ends each feed block.
const QString Sep = QStringLiteral("*************************************************************");

// A file that ends with CR LF leaves an empty piece after the split, which is checked and dropped.
// A lone LF is not split on, so it stays inside a line and shows up in the line-by-line
// comparisons.
QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = Cp1252::decode(bytes).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends with CR LF";
    lines.removeLast();
    return lines;
}

// The inverse of linesOf: linesOf(bytesOf(l)) gives l back whenever no line holds CR LF itself.
QByteArray bytesOf(const QStringList &lines) { return Cp1252::encode(lines.join("\r\n") + "\r\n"); }

// FeedID 42 and the "Default" filter mark a library feed. The tests check that reading or writing
// a ration turns these into 0 and "Ration".
std::shared_ptr<clsFeedSheep> makeFeed(const QString &type, const QString &english, const QString &french)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(42);
    f->setFilter("Default");
    f->setFeedType(type);
    f->setDescs("English", english);
    f->setDescs("French", french);
    return f;
}

// Two feeds as a ration holds them: a fixed mineral with a memo of three
// lines and most values absent, and a floating hay.
std::shared_ptr<clsRationSheep> twoFeedRation()
{
    // "Ewe", "Maint" and "W50" are exactly the ids that the tests' requirement lambdas accept.
    auto r = std::make_shared<clsRationSheep>();
    r->Animal()->setAnimalID("Ewe");
    r->Animal()->setStageID("Maint");
    r->Animal()->setWeightID("W50");
    // The English name has blanks at both ends, and the expected file holds it trimmed. The memo
    // mixes CR LF and a lone LF, and each becomes one '*'.
    auto mineral = makeFeed("Mineral", "  Mineral Œuvre  ", "Minéral");
    mineral->setQtyDM(0.02);
    mineral->setPropIntake(0.0125);
    mineral->setDMPerc(95);
    mineral->setRefusal(0);
    // A raw value of 4500 reads as 0.45, so the raw unit is one ten-thousandth, and the file line
    // is "0*45".
    mineral->setCost(Money::fromRaw(4500));  // 0.45
    mineral->setCa(20);
    mineral->setP(10.5);
    mineral->setMemo(QStringLiteral("First line\r\nSecond line\nThird – line"));
    auto hay = makeFeed("Forage", "Hay", "Foin");
    hay->setQtyDM(1.5);
    hay->setPropIntake(0.9875);
    hay->setDMPerc(88.5);
    hay->setRefusal(5);
    hay->setCost(Money::fromRaw(1200));  // 0.12
    hay->setTDN(55);
    hay->setDE(2.42);
    hay->setEM(2);
    hay->setCP(12.25);
    // Below 0.0001 the writer switches to exponent form, so this value becomes "1E-05".
    hay->setVitA(0.00001);
    r->FixFeeds()->Add("Mineral", mineral);
    r->FltFeeds()->Add("Forage", hay);
    return r;
}

QStringList expectedTwoFeedLines()
{
    // The header is eight lines: version, animal, stage and weight ids, three adjusters, then the
    // separator. The third adjuster, 110, is the P adjuster that the first test sets. Each feed
    // block is 40 lines: role, type, name, five values, 30 nutrients, memo and separator, so two
    // feeds and "EOF" make 8 + 80 + 1 = 89 lines.
    QStringList l = {"File format version = 1", "Ewe", "Maint", "W50", "100", "100", "110", Sep};
    // Fixed mineral: role, type, name, QtyDM, PropIntake, DMPerc, Refusal, Cost.
    l << "Fix" << "Mineral" << "Mineral Œuvre" << "0*02" << "0*0125" << "95" << "0" << "0*45";
    // TDN DE EM ADF NDF Li CP DP Ca P Mg ... Ash: only Ca and P.
    for (int i = 0; i < 30; ++i)
        l << (i == 8 ? "20" : i == 9 ? "10*5" : "");
    // The memo's lines are joined on one line with '*', which is why no memo line may contain '*'.
    l << "First line*Second line*Third – line" << Sep;
    // Floating hay.
    l << "Flt" << "Forage" << "Hay" << "1*5" << "0*9875" << "88*5" << "5" << "0*12";
    // An absent nutrient is written as an empty line. Only the indexes set below carry text.
    QStringList n(30, QString());
    n[0] = "55";      // TDN
    n[1] = "2*42";    // DE
    n[2] = "2";       // EM
    n[6] = "12*25";   // CP
    n[24] = "1E-05";  // VitA
    // The hay has no memo, so its memo line is empty.
    l << n << "" << Sep << "EOF";
    return l;
}

// A random feed for round trips. Only fixed feeds may be minerals, since a floating mineral is
// refused with Fault::FeedType. Names and memo lines hold characters that code page 1252 can
// encode and no '*' or line end.
Feed randomFeed(QRandomGenerator &rng, bool fixed)
{
    static const QStringList names = {"Foin de luzerne", "Orge aplatie", "Tourteau de soja", "Pré-mélange œuf",
                                      "Maïs ensilé", "Blé – « extra »", "Señor Hay", "Ærø ½ ration"};
    static const QStringList fixTypes = {"Forage", "Energy", "Protein", "Mineral"};
    static const QStringList fltTypes = {"Forage", "Energy", "Protein"};
    // The values cover zero, whole numbers, three decimals, full double precision, values small
    // enough to need exponent form, and negatives.
    auto number = [&]() -> double {
        switch (rng.bounded(6)) {
        case 0: return 0;
        case 1: return double(rng.bounded(1000));
        case 2: return rng.bounded(100000) / 1000.0;
        case 3: return rng.generateDouble() * 100;    // full precision
        case 4: return rng.generateDouble() * 1e-7;   // exponent form
        default: return -rng.generateDouble() * 10;
        }
    };
    Feed f;
    f.fixed = fixed;
    const QStringList &types = fixed ? fixTypes : fltTypes;
    f.feedType = types[rng.bounded(int(types.size()))];
    f.name = names[rng.bounded(int(names.size()))];
    f.qtyDM = number();
    f.propIntake = number();
    f.dmPerc = number();
    // bounded is exclusive at its upper end: refusal runs from -5 to 100, and the raw cost from
    // -100000 to 9999999.
    f.refusal = qint16(rng.bounded(-5, 101));
    f.cost = Money::fromRaw(rng.bounded(-100000, 10000000));
    // About one nutrient in three keeps its default instead of taking a value.
    for (auto &v : f.nutrients)
        if (rng.bounded(3) != 0)
            v = number();
    const int memoLines = rng.bounded(4);
    QStringList memo;
    for (int i = 0; i < memoLines; ++i)
        memo << names[rng.bounded(int(names.size()))];
    // Up to three memo lines, joined with CR LF as the reader gives them back.
    f.memo = memo.join("\r\n");
    return f;
}

} // namespace

// The French locale makes the program's decimal separator a comma. The file must still use '*', so
// locale-dependent number formatting would show up here as mismatched lines.
TEST(RationFileFormat, WrittenFileMatchesTheFixtureLineByLineInACommaLocale)
{
    ruvtest::TestEnv::clearSettings();
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    clsGlobal global(QLocale(QLocale::French, QLocale::France));
    ASSERT_EQ(global.DecimalSeparator(), ",");
    global.setLanguage("English");
    // This adjuster becomes the seventh line, "110". The other two adjusters keep 100.
    global.setAdjuster("P", "Ewe", "Maint", 110);

    const auto ration = twoFeedRation();
    const QByteArray bytes = mdlRationFile::Format(clsRationFile::FromRation(*ration, global));
    // The default locale is restored before the checks, so later tests run in the previous locale.
    QLocale::setDefault(previous);

    const QStringList expected = expectedTwoFeedLines();
    const QStringList actual = linesOf(bytes);
    // 89 = 8 header lines + 2 blocks of 40 + "EOF".
    ASSERT_EQ(actual.size(), 89);
    ASSERT_EQ(expected.size(), 89);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    // Single bytes of code page 1252: Œ is 0x8C, the en dash 0x96; no LF alone.
    EXPECT_TRUE(bytes.contains("Mineral \x8C" "uvre\r\n"));
    EXPECT_TRUE(bytes.contains("Third \x96 line"));
    // Every LF in the output is part of a CR LF pair.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

TEST(RationFileFormat, FixtureReadsBackInAPointLocale)
{
    // The one-argument Parse is used here, and the only locale in effect is the one the previous
    // test restored.
    const auto parsed = mdlRationFile::Parse(bytesOf(expectedTwoFeedLines()));
    ASSERT_TRUE(parsed.ok()) << int(parsed.fault) << " line " << parsed.line;
    const Content &c = parsed.content;
    EXPECT_EQ(c.adjusterP, 110);
    ASSERT_EQ(c.feeds.size(), 2u);
    EXPECT_DOUBLE_EQ(c.feeds[0].qtyDM, 0.02);
    EXPECT_EQ(c.feeds[0].cost, Money::fromRaw(4500));
    // The lone LF written by the ration comes back as CR LF, because each '*' reads as CR LF.
    EXPECT_EQ(c.feeds[0].memo, "First line\r\nSecond line\r\nThird – line");
    // An empty nutrient line reads as absent, whereas an empty QtyDM reads as 0 (see ReaderRules).
    EXPECT_FALSE(c.feeds[0].nutrients[size_t(FeedNutrient::TDN)].has_value());
    EXPECT_EQ(c.feeds[0].nutrients[size_t(FeedNutrient::P)], 10.5);
    EXPECT_EQ(c.feeds[1].nutrients[size_t(FeedNutrient::VitA)], 0.00001);
    EXPECT_DOUBLE_EQ(c.feeds[1].dmPerc, 88.5);

    // Into a ration: new records of the "Ration" filter, named in both languages.
    clsRationSheep r;
    // ToRation makes new records with FeedID 0 and the "Ration" filter. The file's single name
    // fills both language descriptions.
    clsRationFile::ToRation(c, r);
    EXPECT_EQ(r.Animal()->WeightID(), "W50");
    ASSERT_EQ(r.FixFeeds()->Count(), 1);
    const auto &m = r.FixFeeds()->Item("Mineral");
    EXPECT_EQ(m->FeedID(), 0);
    EXPECT_EQ(m->Filter(), "Ration");
    EXPECT_EQ(m->Descs("French"), "Mineral Œuvre");
    EXPECT_EQ(m->Descs("English"), "Mineral Œuvre");
    EXPECT_EQ(r.FltFeeds()->Item("Forage")->Refusal(), 5);
}

// Saving over a file where the disk fills partway: the save fails with the
// system's reason, the old file stays byte for byte, no temporary file is
// left, and the ration's feeds stay the library feeds they were.
TEST(RationFileFormat, AWriteThatStopsPartwayKeepsTheOldFile)
{
    ruvtest::TestEnv::clearSettings();
    // setLanguage is called on a temporary, so it acts only through state shared beyond that
    // object. This state is what `global` and the writer then see.
    clsGlobal().setLanguage(QStringLiteral("English"));
    const clsGlobal global;
    // The length of a complete write, passed to PartialWrite::Cases to build the write limits it
    // tests.
    const qint64 size = mdlRationFile::Format(clsRationFile::FromRation(*twoFeedRation(), global)).size();
    // The old file is 300 bytes of the fixture. This differs from the new file's length, so a kept
    // old file can be told apart from a finished write.
    const QByteArray old = bytesOf(expectedTwoFeedLines()).left(300);
    // The reason the system gives when a write passes the process's file size limit.
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const auto &c : ruvtest::PartialWrite::Cases(size)) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath("Flock.rvr");
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(old), old.size());
        }
        const auto ration = twoFeedRation();
        const QString outcome =
            ruvtest::PartialWrite::Outcome(c.limit, [&] { clsRationFile::Write(target, *ration, global); });
        const QString expected = c.written
            ? QStringLiteral("written")
            : QStringLiteral("57 The ration file %1 could not be written: %2").arg(target, tooLarge);
        EXPECT_EQ(outcome.toStdString(), expected.toStdString());
        const auto &mineral = ration->FixFeeds()->Item("Mineral");
        // After a failed write the ration keeps its library feeds (42, "Default"). After a
        // successful write they have become ration records, as with ToRation.
        EXPECT_EQ(mineral->FeedID(), c.written ? 0 : 42);
        EXPECT_EQ(mineral->Filter().toStdString(), c.written ? "Ration" : "Default");
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        if (c.written)
            EXPECT_EQ(now.size(), size);
        else
            EXPECT_TRUE(now == old) << "the old file, byte for byte";
        // Only the target is left in the folder: no temporary file from the write stays behind.
        EXPECT_EQ(ruvtest::PartialWrite::Entries(dir.path()), QStringList{"Flock.rvr"});
    }
}

// The failures of ration files reach the error box in the program's
// language: no sentence of the other language, the path and the system's
// reason after it as they are.
TEST(RationFileFormat, FailuresSpeakTheProgramsLanguage)
{
    ruvtest::TestEnv::clearSettings();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // resize makes the file that long without writing its bytes.
    const QString tooLarge = dir.filePath("Large.rvr");
    {
        QFile f(tooLarge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(17 * 1024 * 1024));
    }
    ruvtest::TempFeedDb db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // Without this table, the requirement lookup in the last case fails.
    db.exec(QStringLiteral("DROP TABLE Static_NRC_Req"));
    const QByteArray bytes = mdlRationFile::Format(clsRationFile::FromRation(*twoFeedRation(), clsGlobal()));

    struct Case
    {
        const char *what;
        QString path;
        std::function<void(const QString &)> act;
        const char *english, *french;  // what the description starts with, %1 the path
    };
    const Case cases[] = {
        {"a missing file", dir.filePath("Absent.rvr"), [](const QString &p) { clsRationFile::ReadBytes(p); },
         "The ration file %1 could not be opened: ", "Le fichier de ration %1 n'a pas pu être ouvert : "},
        {"a file far too large", tooLarge, [](const QString &p) { clsRationFile::ReadBytes(p); },
         "The ration file %1 is too large.", "Le fichier de ration %1 est trop volumineux."},
        // Opens, then refuses to be read at its first byte.
        {"a file the system cannot read", QStringLiteral("/proc/self/mem"),
         [](const QString &p) { clsRationFile::ReadBytes(p); }, "The ration file %1 could not be read: ",
         "Le fichier de ration %1 n'a pas pu être lu : "},
        {"a missing folder", dir.filePath("No folder/Flock.rvr"),
         [&](const QString &p) { clsRationFile::WriteBytes(p, bytes); }, "The ration file %1 could not be created: ",
         "Le fichier de ration %1 n'a pas pu être créé : "},
        {"a full disk", dir.filePath("Flock.rvr"),
         [&](const QString &p) {
             // With a size limit of zero, the first byte written fails. The limit holds only while
             // `limit` lives, i.e. during this write.
             ruvtest::FileSizeLimit limit(0);
             ASSERT_TRUE(limit.isValid());
             clsRationFile::WriteBytes(p, bytes);
         },
         "The ration file %1 could not be written: ", "Le fichier de ration %1 n'a pas pu être écrit : "},
        {"a feed database without its requirement table", QString(),
         [](const QString &) {
             // The database's own failure is reported first; a trap that is
             // left at once returns no rows, which is ours to report.
             ruvtest::ScriptedDialogs dialogs;
             // The scripted dialog answers the database's own error box at once, so no window
             // waits for a user.
             dialogs.defaultMsgBox(0);
             clsRationFile::RequirementKnown("Ewe", "Maint", "W50");
         },
         "The requirement table could not be read.", "La table des besoins n'a pas pu être lue."},
    };
    // Each case runs in French and then in English, with the language set before the action so
    // that the Failure text is built in it.
    for (const Case &c : cases) {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (english ? " in English" : " in French"));
            clsGlobal().setLanguage(english ? QStringLiteral("English") : QStringLiteral("French"));
            QString description = QStringLiteral("no failure");
            try {
                c.act(c.path);
            } catch (const Failure &f) {
                description = f.description;
            }
            // The path replaces %1. The requirement case has no path, so its text is used as it
            // is.
            const auto named = [&](const char *text) {
                const QString t = QString::fromUtf8(text);
                return c.path.isEmpty() ? t : t.arg(c.path);
            };
            const QString ours = named(english ? c.english : c.french);
            const QString theirs = named(english ? c.french : c.english);
            EXPECT_TRUE(description.startsWith(ours)) << description.toStdString();
            // trimmed drops the blank that ends some texts, so the other language's sentence is
            // caught wherever it appears in the description.
            EXPECT_FALSE(description.contains(theirs.trimmed())) << description.toStdString();
        }
    }
}

TEST(RationFileFormat, RandomRationsReadBackUnchanged)
{
    // The fixed seed gives the same 200 rounds on every run, so a failing round number can be
    // repeated.
    QRandomGenerator rng(20261214);
    for (int round = 0; round < 200; ++round) {
        Content c;
        c.animalID = "Ewe";
        // Stages alternate between two ids, and weights run from W40 to W89.
        c.stageID = round % 2 ? "Maint" : "LateGest130";
        c.weightID = QStringLiteral("W%1").arg(40 + round % 50);
        // The adjusters stay within 50 to 500, the range the reader accepts.
        c.adjusterDMI = qint16(rng.bounded(50, 501));
        c.adjusterE = qint16(rng.bounded(50, 501));
        c.adjusterP = qint16(rng.bounded(50, 501));
        const int fix = rng.bounded(4), flt = rng.bounded(4);
        for (int i = 0; i < fix; ++i)
            c.feeds.push_back(randomFeed(rng, true));
        for (int i = 0; i < flt; ++i)
            c.feeds.push_back(randomFeed(rng, false));
        const QByteArray bytes = mdlRationFile::Format(c);
        // 8 header lines plus "EOF" make 9, and each feed adds 40. This count holds because the
        // writer puts a memo on one line however many lines it has.
        EXPECT_EQ(bytes.count("\r\n"), 9 + 40 * int(c.feeds.size()));
        const auto back = mdlRationFile::Parse(bytes);
        ASSERT_TRUE(back.ok()) << "round " << round << ": fault " << int(back.fault) << " at line " << back.line;
        // Exact equality, including doubles. It holds only if NumberText writes enough digits for
        // ParseNumber to give the same double back, as 0.1 + 0.2 shows in NumberTexts.
        EXPECT_TRUE(back.content == c) << "round " << round;
    }
}

TEST(RationFileFormat, RationWithoutFeedsReadsBack)
{
    Content c;
    c.animalID = "Lamb";
    c.stageID = "Finish";
    c.weightID = "W30";
    const QByteArray bytes = mdlRationFile::Format(c);
    // With no feeds the file is just the header and "EOF".
    EXPECT_EQ(linesOf(bytes).size(), 9);
    const auto back = mdlRationFile::Parse(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.content, c);
}

TEST(RationFileFormat, SpacesAroundIdsAndNamesReadAsTheWriterWritesThem)
{
    auto known = [](const QString &a, const QString &s, const QString &w) {
        return a == "Ewe" && s == "Maint" && w == "W50";
    };
    // Spaces around the ids and a feed name; a memo keeps its own.
    QStringList l = expectedTwoFeedLines();
    // Index 10 is the name of the first block (8 + 2), and index 46 its memo (8 + 38).
    l[1] = "Ewe ";
    l[2] = "  Maint";
    l[3] = " W50 ";
    l[10] = "  Mineral Œuvre ";
    l[47 - 1] = " First line* ";
    // `known` compares the ids exactly, so it accepts them only if the reader trims them first.
    const auto r = mdlRationFile::Parse(bytesOf(l), known);
    ASSERT_TRUE(r.ok()) << int(r.fault) << " line " << r.line;
    EXPECT_EQ(r.content.animalID, "Ewe");
    EXPECT_EQ(r.content.stageID, "Maint");
    EXPECT_EQ(r.content.weightID, "W50");
    EXPECT_EQ(r.content.feeds[0].name, QStringLiteral("Mineral Œuvre"));
    // The blanks stay, and the '*' still becomes CR LF.
    EXPECT_EQ(r.content.feeds[0].memo, " First line\r\n ");

    // Files kept with the tests, the second one found by fuzzing: what is
    // read writes a file that reads the same, and a second round changes no byte.
    struct Case
    {
        const char *file;
        const char *animal, *stage, *weight;
    };
    // These are read without a requirement check, so the empty animal and stage of the second case
    // are accepted.
    const Case cases[] = {
        {"animal_trailing_space.rvr", "Ewe", "Maint", "W50"},
        {"fuzz_roundtrip_space.rvr", "", "", "W"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = ruvtest::TestEnv::fixture(QStringLiteral("main_window/fixtures/") + c.file);
        const auto read = mdlRationFile::Parse(bytes);
        ASSERT_TRUE(read.ok()) << int(read.fault) << " line " << read.line;
        EXPECT_EQ(read.content.animalID, c.animal);
        EXPECT_EQ(read.content.stageID, c.stage);
        EXPECT_EQ(read.content.weightID, c.weight);
        const QByteArray written = mdlRationFile::Format(read.content);
        const auto again = mdlRationFile::Parse(written);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again.content, read.content);
        EXPECT_EQ(mdlRationFile::Format(again.content), written);
    }
    // The animal with a trailing space is a known animal.
    const auto ewe = mdlRationFile::Parse(
        ruvtest::TestEnv::fixture(QStringLiteral("main_window/fixtures/animal_trailing_space.rvr")), known);
    ASSERT_TRUE(ewe.ok()) << int(ewe.fault) << " line " << ewe.line;
    ASSERT_EQ(ewe.content.feeds.size(), 2u);
    EXPECT_EQ(ewe.content.adjusterP, 110);
}

TEST(RationFileFormat, ReaderRules)
{
    QStringList l = expectedTwoFeedLines();
    // Block lines are addressed as block start + position - 1. The first block starts at 8 and the
    // second at 48. Refusal is position 7, QtyDM position 4, and DE the second nutrient at
    // position 10.
    l[0] = "   File format version = 1  ";   // blanks around the version are allowed
    // Refusal is rounded half to even, so 2.5 gives 2 and 3.5 gives 4.
    l[8 + 7 - 1] = "2*5";                    // refusal 2.5 -> 2
    l[48 + 7 - 1] = "3*5";                   // refusal 3.5 -> 4
    l[48 + 4 - 1] = "";                      // empty QtyDM reads as 0
    l[48 + 8 + 2 - 1] = "2.42";              // a point is taken as the mark too
    auto r = mdlRationFile::Parse(bytesOf(l));
    ASSERT_TRUE(r.ok()) << int(r.fault) << " line " << r.line;
    EXPECT_EQ(r.content.feeds[0].refusal, 2);
    EXPECT_EQ(r.content.feeds[1].refusal, 4);
    EXPECT_EQ(r.content.feeds[1].qtyDM, 0);
    EXPECT_EQ(r.content.feeds[1].nutrients[size_t(FeedNutrient::DE)], 2.42);

    // LF alone, or a last line without its end, still reads.
    QString lf = l.join("\n");
    EXPECT_TRUE(mdlRationFile::Parse(Cp1252::encode(lf)).ok());

    // Two fixed blocks of one type: the second takes the first one's place.
    QStringList twice = expectedTwoFeedLines();
    // The fixed mineral block is copied and inserted ahead of the floating block. The reader
    // accepts both, and when the ration is built the later one replaces the first under the key
    // "Mineral".
    QStringList block = twice.mid(8, 40);
    block[2] = "Second mineral";
    for (int i = 0; i < 40; ++i)
        twice.insert(48 + i, block[i]);
    r = mdlRationFile::Parse(bytesOf(twice));
    ASSERT_TRUE(r.ok());
    clsRationSheep ration;
    clsRationFile::ToRation(r.content, ration);
    ASSERT_EQ(ration.FixFeeds()->Count(), 1);
    EXPECT_EQ(ration.FixFeeds()->Item("Mineral")->Descs("English"), "Second mineral");
}

TEST(RationFileFormat, WindowsBytesOfTheUpperHalfDecode)
{
    // A name written by the Windows program: ’ 0x92, € 0x80, Ÿ 0x9F, é 0xE9.
    QByteArray bytes = bytesOf(expectedTwoFeedLines());
    // Upper-half bytes are decoded as code page 1252, not as Latin-1 or UTF-8.
    bytes.replace("Mineral \x8C" "uvre", "L\x92" "aliment \x80 \x9F\xE9");
    const auto r = mdlRationFile::Parse(bytes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.content.feeds[0].name, QStringLiteral("L’aliment € Ÿé"));
}

TEST(RationFileFormat, DamagedFilesAreRefusedAtTheirLine)
{
    struct Case
    {
        const char *what;
        std::function<void(QStringList &)> damage;
        Fault fault;
        int line;
    };
    // Each line is the 1-based line the reader reports: the damaged line itself, or for a short
    // file the first missing line. For example, 60 lines report 61, and a file without "EOF"
    // reports 89.
    const Case cases[] = {
        {"version 2", [](QStringList &l) { l[0] = "File format version = 2"; }, Fault::Version, 1},
        {"lower case", [](QStringList &l) { l[0] = "file format version = 1"; }, Fault::Version, 1},
        {"empty file", [](QStringList &l) { l.clear(); }, Fault::Version, 1},
        {"unknown animal", [](QStringList &l) { l[1] = "Goat"; }, Fault::UnknownAnimal, 2},
        {"adjuster 0", [](QStringList &l) { l[4] = "0"; }, Fault::Adjuster, 5},
        {"adjuster above range", [](QStringList &l) { l[5] = "501"; }, Fault::Adjuster, 6},
        {"adjuster no number", [](QStringList &l) { l[6] = "ten"; }, Fault::Adjuster, 7},
        {"adjuster empty", [](QStringList &l) { l[6] = ""; }, Fault::Adjuster, 7},
        {"bad role", [](QStringList &l) { l[8] = "fix"; }, Fault::Role, 9},
        {"role with a space", [](QStringList &l) { l[48] = "Flt "; }, Fault::Role, 49},
        {"EOF right after the header is fine only as the last line",
         [](QStringList &l) { l[8] = "EOF"; }, Fault::TrailingLines, 10},
        {"bad feed type", [](QStringList &l) { l[9] = "Hay"; }, Fault::FeedType, 10},
        {"floating mineral", [](QStringList &l) { l[49] = "Mineral"; }, Fault::FeedType, 50},
        {"bad number", [](QStringList &l) { l[11] = "0,02"; }, Fault::Number, 12},
        {"two marks", [](QStringList &l) { l[20] = "1*2*3"; }, Fault::Number, 21},
        {"not a number", [](QStringList &l) { l[30] = "nan"; }, Fault::Number, 31},
        {"refusal out of range", [](QStringList &l) { l[14] = "40000"; }, Fault::Number, 15},
        {"cost out of range", [](QStringList &l) { l[15] = "1E+300"; }, Fault::Number, 16},
        {"truncated in a block", [](QStringList &l) { l = l.mid(0, 60); }, Fault::Truncated, 61},
        {"no EOF", [](QStringList &l) { l.removeLast(); }, Fault::Truncated, 89},
        {"truncated header", [](QStringList &l) { l = l.mid(0, 3); }, Fault::Truncated, 4},
        {"lines after EOF", [](QStringList &l) { l << "Fix"; }, Fault::TrailingLines, 90},
    };
    auto known = [](const QString &a, const QString &s, const QString &w) {
        return a == "Ewe" && s == "Maint" && w == "W50";
    };
    for (const Case &c : cases) {
        QStringList lines = expectedTwoFeedLines();
        c.damage(lines);
        // An empty file is given as no bytes at all, because bytesOf would still add a CR LF.
        const auto r = mdlRationFile::Parse(lines.isEmpty() ? QByteArray() : bytesOf(lines), known);
        EXPECT_EQ(r.fault, c.fault) << c.what;
        EXPECT_EQ(r.line, c.line) << c.what;
        // A refused file yields no feeds, the same rule the fuzz target checks.
        EXPECT_TRUE(r.content.feeds.empty()) << c.what;
    }
    // Blank lines after "EOF" are no damage.
    QStringList tail = expectedTwoFeedLines();
    tail << "" << "";
    EXPECT_TRUE(mdlRationFile::Parse(bytesOf(tail), known).ok());

    mdlRationFile::ReadResult r;
    r.fault = Fault::Adjuster;
    r.line = 5;
    // FaultText builds its sentence from the fault and the line, in the language it is given.
    EXPECT_EQ(mdlRationFile::FaultText(r, "English"), "Line 5: the adjuster is not a whole number from 50 to 500.");
    EXPECT_EQ(mdlRationFile::FaultText(r, "French"),
              QStringLiteral("Ligne 5 : l'ajusteur n'est pas un nombre entier de 50 à 500."));
}

TEST(RationFileFormat, NumberTexts)
{
    // The writer switches to exponent form below 0.0001 and for 1E+15, with a signed exponent of
    // at least two digits. It writes -0.0 as "0" and uses as many digits as the value needs to
    // read back exactly.
    const std::pair<double, const char *> cases[] = {
        {0.5, "0*5"}, {120, "120"}, {-0.0, "0"}, {0.0001, "0*0001"}, {0.00001, "1E-05"},
        {2.5e-7, "2*5E-07"}, {1e15, "1E+15"}, {123456.789, "123456*789"}, {-3.25, "-3*25"},
        {0.1 + 0.2, "0*30000000000000004"},
    };
    for (const auto &[v, text] : cases) {
        EXPECT_EQ(mdlRationFile::NumberText(v), QString::fromLatin1(text));
        EXPECT_EQ(mdlRationFile::ParseNumber(QString::fromLatin1(text)), v == 0 ? 0.0 : v) << text;
    }
    // ParseNumber refuses blanks on either side, a comma, a lone sign or mark, an unfinished
    // exponent, hex, infinity, a value that overflows, and more than one mark.
    for (const char *bad : {"", " 1", "1 ", "1,5", "+", "*", "1E", "0x10", "inf", "1e999", "1.000.000"})
        EXPECT_FALSE(mdlRationFile::ParseNumber(QString::fromLatin1(bad)).has_value()) << bad;
    // Ties go to the even neighbour, for negatives too. Other values go to the nearest whole
    // number.
    EXPECT_EQ(mdlRationFile::RoundHalfEven(2.5), 2);
    EXPECT_EQ(mdlRationFile::RoundHalfEven(3.5), 4);
    EXPECT_EQ(mdlRationFile::RoundHalfEven(-2.5), -2);
    EXPECT_EQ(mdlRationFile::RoundHalfEven(1.4999), 1);
}
