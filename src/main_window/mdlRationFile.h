#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "feeds/FeedNutrient.h"
#include "platform/Money.h"
#include "platform/Optional.h"

// The ration file (.rvr): a text file of one value per line in the Windows
// code page 1252 with CR LF line ends. The header names the animal and its
// three adjusters; each feed takes a block of 40 lines; the file ends with
// "EOF". A number's decimal mark is written "*" so the file reads the same in
// every locale; an absent value is an empty line.
//
// This module only turns bytes into a checked ration content and back: it
// knows no window, settings or database (the caller passes the requirement
// check), so the reader can be fuzzed on its own.
namespace mdlRationFile {

inline constexpr const char *VersionLine = "File format version = 1";
inline constexpr const char *SeparatorLine = "*************************************************************";
inline constexpr const char *EndLine = "EOF";
inline constexpr int HeaderLines = 8;
inline constexpr int FeedLines = 40;

// The adjusters the animal panel lets the user set (whole per cent).
inline constexpr int AdjusterMin = 50;
inline constexpr int AdjusterMax = 500;

// The nutrient values in the order of the feed block's lines 9 to 38.
inline constexpr std::array<FeedNutrient, FeedNutrientCount> NutrientLineOrder = {
    FeedNutrient::TDN, FeedNutrient::DE,  FeedNutrient::EM,     FeedNutrient::ADF, FeedNutrient::NDF,
    FeedNutrient::Li,  FeedNutrient::CP,  FeedNutrient::DP,     FeedNutrient::Ca,  FeedNutrient::P,
    FeedNutrient::Mg,  FeedNutrient::Cl,  FeedNutrient::K,      FeedNutrient::Na,  FeedNutrient::S,
    FeedNutrient::Co,  FeedNutrient::Cu,  FeedNutrient::Mo,     FeedNutrient::I,   FeedNutrient::F,
    FeedNutrient::Fe,  FeedNutrient::Mn,  FeedNutrient::Se,     FeedNutrient::Zn,  FeedNutrient::VitA,
    FeedNutrient::VitD, FeedNutrient::VitE, FeedNutrient::Starch, FeedNutrient::Fat, FeedNutrient::Ash,
};

// One feed block.
struct Feed
{
    bool fixed = true;           // "Fix" or "Flt"
    QString feedType;            // "Forage", "Energy", "Protein", "Mineral"
    QString name;                // one name, the writer's language
    double qtyDM = 0;
    double propIntake = 0;
    double dmPerc = 0;
    qint16 refusal = 0;
    Money cost;
    std::array<OptDouble, FeedNutrientCount> nutrients{};  // indexed by FeedNutrient
    QString memo;                // line breaks as CR LF

    bool operator==(const Feed &) const = default;
};

// Everything a ration file holds.
struct Content
{
    QString animalID;
    QString stageID;
    QString weightID;
    qint16 adjusterDMI = 100;
    qint16 adjusterE = 100;
    qint16 adjusterP = 100;
    std::vector<Feed> feeds;     // fixed feeds first, then floating ones, as written

    bool operator==(const Content &) const = default;
};

// Why a file was refused.
enum class Fault {
    None,
    Version,         // first line is not the version line
    UnknownAnimal,   // animal, stage and weight name no requirement row
    Adjuster,        // not a whole number within the adjuster range
    Role,            // neither "Fix" nor "Flt"
    FeedType,        // no feed type, or a floating "Mineral"
    Number,          // a number line that is no number or out of range
    Truncated,       // the file ends before "EOF"
    TrailingLines,   // something follows "EOF"
};

struct ReadResult
{
    Fault fault = Fault::None;
    int line = 0;               // 1-based line of the fault
    Content content;            // complete only when fault is None
    bool ok() const { return fault == Fault::None; }
};

// Tells whether a requirement row exists for animal, stage and weight.
using RequirementCheck = std::function<bool(const QString &, const QString &, const QString &)>;

// Parses and checks a whole file; nothing of a refused file is used. The
// ids and feed names lose the spaces around them, as Format writes them, so
// what is read writes a file that reads the same. Without a requirement
// check the ids are taken as read.
ReadResult Parse(QByteArrayView bytes, const RequirementCheck &requirementKnown = {});

// The bytes of a file holding the content (CR LF, code page 1252).
QByteArray Format(const Content &content);

// A number's line: the shortest text that reads back as the same double,
// with "*" for the decimal mark and an exponent only for very small or very
// large values (as the classic number-to-text conversion does).
QString NumberText(double value);
// Reads a number line ("*" or "." as the decimal mark); none when it is no number.
std::optional<double> ParseNumber(QStringView line);

// Rounds to a whole number, a half to the even neighbour.
double RoundHalfEven(double value);

// The message for a refused file, in "English" or "French".
QString FaultText(const ReadResult &result, const QString &language);

} // namespace mdlRationFile
