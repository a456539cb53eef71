/*
 * Reads and writes the ration file. Parse walks the bytes line by line through LineReader: the
 * version line, three ids, three adjusters, a separator, then 40-line feed blocks until the end
 * line. It returns at the first fault with that fault's 1-based line, and gives back content only
 * when every check passed. Format writes the same layout with CR LF ends in code page 1252,
 * trimming ids and names the way Parse reads them. NumberText and ParseNumber carry numbers with
 * "*" as the decimal mark, and RoundHalfEven settles whole values. FaultText turns a fault into an
 * English or French message.
 */
#include "main_window/mdlRationFile.h"

#include <QLocale>
#include <cmath>

#include "platform/Cp1252.h"

namespace mdlRationFile {

namespace {

// The lines of a file: each ends at CR LF, CR or LF (files edited elsewhere
// may end lines with LF alone); a last line without an end counts too.
std::vector<QByteArrayView> splitLines(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    // Each CR, LF or CR LF closes one line, and a CR directly followed by LF is taken as one end.
    // So "a\r\nb" gives "a","b", while "a\n\rb" gives "a","","b".
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(bytes.sliced(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Bytes after the last line end form a final line. A file ending with a line end adds no empty
    // line, and empty input gives no lines at all.
    if (start < n)
        lines.push_back(bytes.sliced(start));
    return lines;
}

// Leading and trailing spaces removed (spaces only, as the classic Trim does).
QString trimSpaces(const QString &s)
{
    // Only U+0020 is removed, so tabs and other white space stay part of an id or name.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// A text that must stay on its line: line breaks become spaces.
QString oneLine(const QString &s)
{
    QString t = s;
    // CR and LF are replaced separately, so a CR LF pair becomes two spaces.
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The comparison is exact, so case and surrounding spaces count; Parse does not trim the type
// line. A floating feed may not be "Mineral".
bool isFeedType(const QString &t, bool fixed)
{
    if (t == QLatin1String("Forage") || t == QLatin1String("Energy") || t == QLatin1String("Protein"))
        return true;
    return fixed && t == QLatin1String("Mineral");
}

// Walks the lines of a file, remembering the 1-based number of the last one read.
class LineReader
{
public:
    // All lines are split up front as views into the caller's bytes, so those bytes must outlive
    // the reader. A line is decoded from code page 1252 only when next() reads it.
    explicit LineReader(QByteArrayView bytes) : m_lines(splitLines(bytes)) {}
    bool atEnd() const { return m_next >= m_lines.size(); }
    // m_next already points past the line just read, so it also equals that line's 1-based number.
    // Before any read it is 0.
    int lineNo() const { return int(m_next); }  // number of the line read last
    int nextLineNo() const { return int(m_next) + 1;}
    // next() does no end check, so callers test atEnd() first.
    QString next() { return Cp1252::decode(m_lines[m_next++]); }
    // True when only empty lines are left.
    bool onlyBlankLeft() const
    {
        // Empty here means no bytes at all; a line of spaces counts as content.
        for (size_t i = m_next; i < m_lines.size(); ++i)
            if (!m_lines[i].isEmpty())
                return false;
        return true;
    }

private:
    std::vector<QByteArrayView> m_lines;
    size_t m_next = 0;
};

struct Refused
{
    Fault fault;
    int line;
};

} // namespace

double RoundHalfEven(double value)
{
    const double r = std::round(value);  // halves away from zero
    // std::round alone would send 2.5 to 3. For an exact half, the value is halved, rounded and
    // doubled instead: 2.5 gives 2*round(1.25)=2, 3.5 gives 2*round(1.75)=4, and -2.5 gives -2.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return r;
}

QString NumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    const double a = std::fabs(value);
    QString text;
    // Magnitudes from 1e-4 up to 1e15 use plain decimals, and the rest use an exponent. So 0.0001
    // is written "0*0001" and 0.00001 as "1E-05".
    if (a >= 1e-4 && a < 1e15) {
        text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    } else {
        text = QString::number(value, 'e', QLocale::FloatingPointShortest).toUpper();
        // Two exponent digits at least, as "1E-05".
        const qsizetype e = text.indexOf(QLatin1Char('E'));
        // e + 2 skips the E and its sign, so a single exponent digit gains a leading zero: "1E+5"
        // becomes "1E+05".
        if (e >= 0 && e + 2 < text.size() && text.size() - (e + 2) < 2)
            text.insert(e + 2, QLatin1Char('0'));
    }
    // QString::number formats in the C locale, so there is no digit grouping and the only mark to
    // swap is ".". For example, 2.5 is written "2*5".
    text.replace(QLatin1Char('.'), QLatin1Char('*'));
    return text;
}

std::optional<double> ParseNumber(QStringView line)
{
    // [sign] digits [mark digits] [E [sign] digits], with "*" or "." as the mark.
    QString s;
    s.reserve(line.size());
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Empty text and text over 64 characters are refused before any scanning. Parse itself treats
    // an empty value line as absent before it gets here.
    if (n == 0 || n > 64)
        return std::nullopt;
    if (line[i] == QLatin1Char('-') || line[i] == QLatin1Char('+'))
        s.append(line[i++]);
    // digits counts both sides of the mark, so "5", "5*" and "*5" are accepted, while "*", "-" or
    // "E3" alone are not.
    int digits = 0;
    while (i < n && isDigit(line[i])) {
        s.append(line[i++]);
        ++digits;
    }
    if (i < n && (line[i] == QLatin1Char('*') || line[i] == QLatin1Char('.'))) {
        // The mark is rebuilt as "." so the C locale below reads it whatever the user's locale.
        s.append(QLatin1Char('.'));
        ++i;
        while (i < n && isDigit(line[i])) {
            s.append(line[i++]);
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (line[i] == QLatin1Char('E') || line[i] == QLatin1Char('e'))) {
        s.append(QLatin1Char('e'));
        ++i;
        if (i < n && (line[i] == QLatin1Char('-') || line[i] == QLatin1Char('+')))
            s.append(line[i++]);
        int expDigits = 0;
        while (i < n && isDigit(line[i])) {
            s.append(line[i++]);
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    // Any character left over refuses the line, such as a space, a grouping comma or a second
    // mark. So "1 " and "1*2*3" are no numbers.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    // Text beyond the double range, such as "1E999", is refused here rather than kept as an
    // infinity.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

ReadResult Parse(QByteArrayView bytes, const RequirementCheck &requirementKnown)
{
    LineReader in(bytes);
    Content c;

    // A fault result carries only the fault and its line. Its content stays default, so nothing
    // read before the fault reaches the caller.
    auto fail = [](Fault f, int line) {
        ReadResult r;
        r.fault = f;
        r.line = line;
        return r;
    };

    // Line 1.
    if (in.atEnd())
        return fail(Fault::Version, 1);
    // The version line is compared after trimming spaces, so padded versions of it are accepted.
    if (trimSpaces(in.next()) != QLatin1String(VersionLine))
        return fail(Fault::Version, 1);

    // Lines 2 to 4, without the spaces around them, as the writer writes them.
    QString *ids[] = {&c.animalID, &c.stageID, &c.weightID};
    for (QString *id : ids) {
        if (in.atEnd())
            return fail(Fault::Truncated, in.nextLineNo());
        *id = trimSpaces(in.next());
    }
    if (requirementKnown && !requirementKnown(c.animalID, c.stageID, c.weightID))
        return fail(Fault::UnknownAnimal, 2);

    // Lines 5 to 7.
    qint16 *adjusters[] = {&c.adjusterDMI, &c.adjusterE, &c.adjusterP};
    for (qint16 *adj : adjusters) {
        if (in.atEnd())
            return fail(Fault::Truncated, in.nextLineNo());
        // Adjusters may carry decimals: 49*5 rounds half-even to 50 and passes, 500*5 rounds to
        // 500 and passes, and 500*6 gives 501 and fails.
        const std::optional<double> v = ParseNumber(in.next());
        if (!v)
            return fail(Fault::Adjuster, in.lineNo());
        const double whole = RoundHalfEven(*v);
        if (whole < AdjusterMin || whole > AdjusterMax)
            return fail(Fault::Adjuster, in.lineNo());
        *adj = qint16(whole);
    }

    // Line 8, the separator, is not looked at.
    if (in.atEnd())
        return fail(Fault::Truncated, in.nextLineNo());
    in.next();

    // Feed blocks until "EOF"; a ration without feeds ends right here.
    for (;;) {
        if (in.atEnd())
            return fail(Fault::Truncated, in.nextLineNo());
        const QString role = in.next();
        if (role == QLatin1String(EndLine))
            break;
        Feed feed;
        if (role == QLatin1String("Fix"))
            feed.fixed = true;
        else if (role == QLatin1String("Flt"))
            feed.fixed = false;
        else
            return fail(Fault::Role, in.lineNo());

        if (in.atEnd())
            return fail(Fault::Truncated, in.nextLineNo());
        feed.feedType = in.next();
        if (!isFeedType(feed.feedType, feed.fixed))
            return fail(Fault::FeedType, in.lineNo());

        if (in.atEnd())
            return fail(Fault::Truncated, in.nextLineNo());
        // Only the name is trimmed, not the feed type, matching Format.
        feed.name = trimSpaces(in.next());

        // Lines 4 to 38: an empty line is no value (zero for the first five).
        for (int k = 0; k < 35; ++k) {
            if (in.atEnd())
                return fail(Fault::Truncated, in.nextLineNo());
            const QString text = in.next();
            std::optional<double> v;
            if (!text.isEmpty()) {
                v = ParseNumber(text);
                if (!v)
                    return fail(Fault::Number, in.lineNo());
            }
            switch (k) {
            case 0: feed.qtyDM = v.value_or(0); break;
            case 1: feed.propIntake = v.value_or(0); break;
            case 2: feed.dmPerc = v.value_or(0); break;
            case 3: {
                // A refusal of 12*5 becomes 12 and 13*5 becomes 14. A value outside qint16 is a
                // Number fault instead of wrapping around.
                const double whole = RoundHalfEven(v.value_or(0));
                if (whole < -32768 || whole > 32767)
                    return fail(Fault::Number, in.lineNo());
                feed.refusal = qint16(whole);
                break;
            }
            case 4: {
                // Currency: four decimals, a half to the even neighbour.
                const double raw = std::nearbyint(v.value_or(0) * 10000.0);
                // The bound keeps the value inside qint64 before the cast.
                if (std::fabs(raw) > 9.0e18)
                    return fail(Fault::Number, in.lineNo());
                feed.cost = Money::fromRaw(qint64(raw));
                break;
            }
            default:
                feed.nutrients[size_t(NutrientLineOrder[size_t(k - 5)])] = v;
                break;
            }
        }

        if (in.atEnd())
            return fail(Fault::Truncated, in.nextLineNo());
        // Each "*" becomes CR LF, which undoes the way Format writes memo line breaks.
        feed.memo = in.next().replace(QLatin1Char('*'), QLatin1String("\r\n"));

        // Line 40, the separator, is not looked at.
        if (in.atEnd())
            return fail(Fault::Truncated, in.nextLineNo());
        in.next();
        // Feeds are appended in file order, so fixed and floating feeds keep the order they were
        // written in.
        c.feeds.push_back(std::move(feed));
    }
    // After "EOF" only empty lines may follow. A line of spaces there is a TrailingLines fault,
    // reported at the line right after "EOF" even when the text lies further down.
    if (!in.onlyBlankLeft())
        return fail(Fault::TrailingLines, in.nextLineNo());

    ReadResult r;
    r.content = std::move(c);
    return r;
}

QByteArray Format(const Content &content)
{
    QString text;
    // This reserve is a size estimate only, about 600 characters per feed block.
    text.reserve(int(256 + content.feeds.size() * 600));
    // Every line, the final "EOF" included, ends with CR LF.
    auto line = [&](const QString &s) {
        text += s;
        text += QLatin1String("\r\n");
    };
    auto number = [&](double v) { line(NumberText(v)); };
    // An absent nutrient is written as an empty line, which Parse reads back as absent.
    auto optNumber = [&](const OptDouble &v) { line(v ? NumberText(*v) : QString()); };

    line(QLatin1String(VersionLine));
    // Line breaks inside an id become spaces and the outer spaces are dropped, so each id stays on
    // its line and reads back as written.
    line(trimSpaces(oneLine(content.animalID)));
    line(trimSpaces(oneLine(content.stageID)));
    line(trimSpaces(oneLine(content.weightID)));
    // Adjusters are written as plain integers, which ParseNumber accepts and RoundHalfEven leaves
    // unchanged.
    line(QString::number(content.adjusterDMI));
    line(QString::number(content.adjusterE));
    line(QString::number(content.adjusterP));
    line(QLatin1String(SeparatorLine));
    for (const Feed &f : content.feeds) {
        line(f.fixed ? QStringLiteral("Fix") : QStringLiteral("Flt"));
        line(oneLine(f.feedType));
        line(trimSpaces(oneLine(f.name)));
        number(f.qtyDM);
        number(f.propIntake);
        number(f.dmPerc);
        // The refusal goes through NumberText as a double, so it is written like the other number
        // lines.
        number(f.refusal);
        number(f.cost.toDouble());
        for (FeedNutrient n : NutrientLineOrder)
            optNumber(f.nutrients[size_t(n)]);
        // Every line break of the memo (CR LF, or CR or LF alone from a
        // text box) is one "*".
        QString memo = f.memo;
        memo.replace(QLatin1String("\r\n"), QLatin1String("*"));
        memo.replace(QLatin1Char('\r'), QLatin1Char('*')).replace(QLatin1Char('\n'), QLatin1Char('*'));
        line(memo);
        line(QLatin1String(SeparatorLine));
    }
    line(QLatin1String(EndLine));
    // The whole text is encoded to code page 1252 in one pass at the end.
    return Cp1252::encode(text);
}

QString FaultText(const ReadResult &result, const QString &language)
{
    struct Row
    {
        Fault fault;
        const char *english;
        const char *french;
    };
    // Each fault has one row holding both languages. Fault::None has no row, so an accepted file
    // gets an empty text.
    static const Row rows[] = {
        {Fault::Version, "the first line is not \"File format version = 1\".",
         "la première ligne n'est pas « File format version = 1 »."},
        {Fault::UnknownAnimal, "the animal, stage and weight are not known.",
         "l'animal, le stade et le poids ne sont pas connus."},
        {Fault::Adjuster, "the adjuster is not a whole number from 50 to 500.",
         "l'ajusteur n'est pas un nombre entier de 50 à 500."},
        {Fault::Role, "\"Fix\" or \"Flt\" was expected.", "« Fix » ou « Flt » était attendu."},
        {Fault::FeedType, "the feed type is not valid.", "le type d'aliment n'est pas valide."},
        {Fault::Number, "the value is not a valid number.", "la valeur n'est pas un nombre valide."},
        {Fault::Truncated, "the file ends before \"EOF\".", "le fichier se termine avant « EOF »."},
        {Fault::TrailingLines, "lines follow \"EOF\".", "des lignes suivent « EOF »."},
    };
    // Only the exact string "French" selects French; any other language gets English.
    const bool french = language == QLatin1String("French");
    for (const Row &r : rows) {
        if (r.fault != result.fault)
            continue;
        return (french ? QStringLiteral("Ligne %1 : ") : QStringLiteral("Line %1: ")).arg(result.line)
               + QString::fromUtf8(french ? r.french : r.english);
    }
    return {};
}

} // namespace mdlRationFile
