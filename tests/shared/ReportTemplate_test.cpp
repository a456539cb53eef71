// The report template language: what each placeholder gives from a set of
// report tables, and how a faulty template is refused with its line; the
// dates of the shipped reports in the report's language.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include "platform/Failure.h"
#include "shared/ReportData.h"
#include "shared/ReportTemplate.h"
#include "support/TestEnv.h"

namespace {

ReportData::Table table(const QStringList &columns, const std::vector<QVector<QVariant>> &rows)
{
    ReportData::Table t;
    t.setColumns(columns);
    t.rows = rows;
    return t;
}

// A header of one row and three feed lines, one of them without a quantity.
ReportData sample()
{
    ReportData d;
    d.setTable("Head", table({"Name", "Unit", "Qty", "Missing", "Text", "Lang", "Code", "Created", "Day", "Lines"},
                             {{"Ewe <b> & co", "US", 1.5, QVariant(), "3.0", "French", 1234567.891,
                               "2014-11-18T09:30:00.000", "2014-11-18", "one\r\ntwo\nthree\rfour"}}));
    d.setTable("Line", table({"Desc", "Qty", "Cost"},
                             {{"Hay", 1.25, 0.3}, {"Barley", QVariant(), 0.2}, {"Soy", 0.5, QVariant()}}));
    d.setTable("Empty", table({"Desc"}, {}));
    return d;
}

const char *kLabels = "{% labels %}\n"
                      "Key   | English | French\n"
                      "Title | Ration  | Ration (fr)\n"
                      "Feed  | Feed    | Aliment\n"
                      "{% endlabels %}\n";

QString render(const QString &body, const QLocale &locale = QLocale::c())
{
    const ReportTemplate t = ReportTemplate::Parse("t.html", QString::fromLatin1(kLabels) + body);
    return t.Render(sample(), locale).body.trimmed();
}

TEST(ReportTemplate, Placeholders)
{
    const QLocale fr(QLocale::French, QLocale::France);
    struct Case
    {
        const char *body;
        const char *expected;
        QLocale locale = QLocale::c();
    };
    const Case cases[] = {
        // Values, escaped for HTML; null gives nothing.
        {"{{ Head.Name }}", "Ewe &lt;b&gt; &amp; co"},
        {"[{{ Head.Missing }}]", "[]"},
        // A line break in a value, whatever its form, is one on the page.
        {"{{ Head.Lines }}", "one<br/>two<br/>three<br/>four"},
        {"{{ Head.Qty | 0.00 }}", "1.50"},
        {"{{ Head.Qty | 0.00 }}", "1,50", fr},
        {"{{ Head.Code | #,##0.0 }}", "1,234,567.9"},
        {"{{ Head.Qty }}", "1.5"},
        {"{{ Head.Missing | 0.00 }}", ""},
        // Arithmetic: null or a division by 0 gives null.
        {"{{ Head.Qty * 2 + 1 | 0.0 }}", "4.0"},
        {"[{{ Head.Missing + 1 }}]", "[]"},
        {"[{{ Head.Qty / 0 }}]", "[]"},
        {"{{ -Head.Qty | 0.00 }}", "-1.50"},
        {"{{ (1 + 2) * 3 }}", "9"},
        {"{{ \"a\" & Head.Unit & 'b' }}", "aUSb"},
        // Comparisons: null is never equal; text that reads as a number
        // compares as one against a number.
        {"{{ iif(Head.Unit = \"US\", \"lb\", \"kg\") }}", "lb"},
        {"{{ iif(Head.Missing = \"US\", \"lb\", \"kg\") }}", "kg"},
        {"{{ iif(Head.Missing <> \"US\", \"yes\", \"no\") }}", "no"},
        {"{{ iif(Head.Text > 2, \"more\", \"less\") }}", "more"},
        {"{{ iif(not Head.Missing and Head.Qty >= 1.5 or 0, 1, 2) }}", "1"},
        {"{{ coalesce(Head.Missing, Line.Cost, 9) }}", "0.3"},
        // Tables: a loop walks the rows; elsewhere the first row is read.
        {"{% for Line %}[{{ Line.Desc }}]{% endfor %}", "[Hay][Barley][Soy]"},
        {"{{ Line.Desc }}", "Hay"},
        {"[{% for Empty %}x{% endfor %}]{{ Empty.Desc }}", "[]"},
        {"{{ sum(Line.Qty) | 0.00 }}", "1.75"},
        {"[{{ sum(Line.Qty) * 0 + sum(Empty.Desc) }}]", "[]"},
        {"{{ count(Line) }}/{{ count(Empty) }}", "3/0"},
        {"{% use Line as L %}{% for L %}{{ L.Cost | Currency }};{% endfor %}", "$0.30;$0.20;;",
         QLocale(QLocale::English, QLocale::UnitedStates)},
        // Blocks.
        {"{% if Head.Unit = \"Metric\" %}m{% elif Head.Unit = \"US\" %}u{% else %}o{% endif %}", "u"},
        {"{% if Head.Missing %}a{% else %}b{% endif %}", "b"},
        {"{% set f = iif(Head.Unit = \"US\", \"0.000\", \"0.0\") %}{{ Head.Qty | $f }}", "1.500"},
        {"{% set x = Head.Qty * 2 %}{{ x }}", "3"},
        // Labels follow the language set.
        {"{{ @Title }}|{% language \"English\" %}{{ @Feed }}", "|Feed"},
        {"{% language Head.Lang %}{{ @Feed }}", "Aliment"},
        {"{% language \"German\" %}[{{ @Feed }}]", "[]"},
        {"{{ Head.Qty | Percent }}", "150.00%"},
        {"{# a comment #}x", "x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(render(QString::fromUtf8(c.body), c.locale), QString::fromUtf8(c.expected)) << c.body;
}

TEST(ReportTemplate, DatesAndFooter)
{
    const QLocale fr(QLocale::French, QLocale::France);
    EXPECT_EQ(render("{{ today() | Long Date }}", fr), fr.toString(QDate::currentDate(), QLocale::LongFormat));
    EXPECT_EQ(render("{{ today() }}", fr), fr.toString(QDate::currentDate(), QLocale::ShortFormat));
    // Dates kept as ISO text read as dates under a date pattern only; other
    // text stays as it is.
    const QDate created(2014, 11, 18);
    EXPECT_EQ(render("{{ Head.Created | Short Date }}", fr), fr.toString(created, QLocale::ShortFormat));
    EXPECT_EQ(render("{{ Head.Day | Long Date }}", fr), fr.toString(created, QLocale::LongFormat));
    EXPECT_EQ(render("{{ Head.Created }}", fr), "2014-11-18T09:30:00.000");
    EXPECT_EQ(render("{{ Head.Unit | Short Date }}", fr), "US");

    const ReportTemplate t =
        ReportTemplate::Parse("t.html", "body{% footer %}{{ Head.Unit }} {{ page }}/{{ pages }}{% endfooter %}");
    const ReportTemplate::Output out = t.Render(sample(), QLocale::c());
    EXPECT_EQ(out.body, "body");
    EXPECT_EQ(out.footer, QStringLiteral("US %1/%2").arg(ReportTemplate::PageMarker).arg(ReportTemplate::PagesMarker));
    EXPECT_EQ(t.Tables(), QStringList({"Head"}));
}

// Whether a text holds a word on its own (not inside another word).
bool hasWord(const QString &text, const QString &word)
{
    return text.contains(QRegularExpression(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(word)),
                                            QRegularExpression::UseUnicodePropertiesOption));
}

// The day and month names of a date in one language, and none of the other's.
void expectNamesIn(const QString &text, const QDate &d, QLocale::Language language)
{
    const QLocale spoken(language);
    const QLocale other(language == QLocale::French ? QLocale::English : QLocale::French);
    EXPECT_TRUE(hasWord(text, spoken.dayName(d.dayOfWeek()))) << text.toStdString();
    EXPECT_TRUE(hasWord(text, spoken.monthName(d.month()))) << text.toStdString();
    EXPECT_FALSE(hasWord(text, other.dayName(d.dayOfWeek()))) << text.toStdString();
    EXPECT_FALSE(hasWord(text, other.monthName(d.month()))) << text.toStdString();
}

// A long date names its day and month in the language of the labels,
// whatever the user's locale; a locale of that language keeps its own form.
// A short date and a page without a language stay the user's, but for a
// short date under C, which takes the form of the labels' language.
TEST(ReportTemplate, LongDateInTheReportLanguage)
{
    const QDate day(2014, 11, 18);
    const QLocale c = QLocale::c();
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    const QLocale enGB(QLocale::English, QLocale::UnitedKingdom);
    const QLocale frCA(QLocale::French, QLocale::Canada);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Case
    {
        const char *language;
        QLocale locale;
        QLocale::Language spoken;
        bool kept;  // the user's own long date
        const char *shortDate = nullptr;  // none: the user's own
    };
    const Case cases[] = {
        {"French", c, QLocale::French, false, "18/11/2014"},
        {"English", c, QLocale::English, false, "2014-11-18"},
        {"French", enUS, QLocale::French, false},  {"French", enGB, QLocale::French, false},
        {"English", frCA, QLocale::English, false}, {"English", de, QLocale::English, false},
        {"French", frCA, QLocale::French, true},   {"English", enGB, QLocale::English, true},
        {"English", enUS, QLocale::English, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.language) + " " + k.locale.name().toStdString());
        const QString text =
            render(QStringLiteral("{% language \"%1\" %}{{ Head.Day | Long Date }}").arg(QLatin1String(k.language)),
                   k.locale);
        expectNamesIn(text, day, k.spoken);
        if (k.kept)
            EXPECT_EQ(text, k.locale.toString(day, QLocale::LongFormat));
        EXPECT_EQ(render(QStringLiteral("{% language \"%1\" %}{{ Head.Day | Short Date }}")
                             .arg(QLatin1String(k.language)),
                         k.locale),
                  k.shortDate ? QString::fromLatin1(k.shortDate) : k.locale.toString(day, QLocale::ShortFormat));
    }
    EXPECT_EQ(render("{{ Head.Day | Long Date }}", de), de.toString(day, QLocale::LongFormat));
    EXPECT_EQ(render("{% language \"German\" %}{{ Head.Day | Long Date }}", c), c.toString(day, QLocale::LongFormat));
    // Under C without a language of the program's, a short date stays C's.
    for (const char *page : {"{{ Head.Day | Short Date }}", "{% language \"German\" %}{{ Head.Day | Short Date }}"})
        EXPECT_EQ(render(QString::fromLatin1(page), c), c.toString(day, QLocale::ShortFormat)) << page;
}

// The shipped reports, French and English, under a locale of neither
// language (C) and under English ones: the printing date is in the
// report's language.
TEST(ShippedReports, DatesInTheReportLanguage)
{
    const QString rpts = ruvtest::TestEnv::appDir() + QStringLiteral("/Rpts/");
    struct Report
    {
        const char *file, *table, *column;  // the template and where its language is
    };
    const Report reports[] = {
        {"Expert.html", "Rpt_ExpertHeader", "Language"},
        {"RationSheepNRC.html", "Rpt_RationHeader", "Language"},
        {"Feed.html", "Rpt_Feed", "LanguageID"},
    };
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::English, QLocale::UnitedKingdom)};
    for (const Report &r : reports) {
        const ReportTemplate t = ReportTemplate::Load(rpts + QLatin1String(r.file));
        const ReportData shipped = ReportData::Read(rpts + QStringLiteral("Report.mdb"), t.Tables());
        for (const char *language : {"French", "English"}) {
            // One row in each table, empty but for the report's language.
            ReportData data;
            for (const QString &name : t.Tables()) {
                ReportData::Table table = *shipped.table(name);
                table.rows.assign(1, QVector<QVariant>(table.columns.size()));
                if (name == QLatin1String(r.table)) {
                    const int c = table.column(QLatin1String(r.column));
                    ASSERT_GE(c, 0) << r.table << "." << r.column;
                    table.rows[0][c] = QString::fromLatin1(language);
                }
                data.setTable(name, std::move(table));
            }
            const bool french = QLatin1String(language) == QLatin1String("French");
            for (const QLocale &locale : locales) {
                SCOPED_TRACE(std::string(r.file) + " " + language + " " + locale.name().toStdString());
                const QDate today = QDate::currentDate();
                const ReportTemplate::Output out = t.Render(data, locale);
                if (QDate::currentDate() != today)
                    continue;  // rendered across midnight: either day may be on the page
                const QString page = out.body + out.footer;
                expectNamesIn(page, today, french ? QLocale::French : QLocale::English);
                if (!french && locale.language() == QLocale::English)
                    EXPECT_TRUE(page.contains(locale.toString(today, QLocale::LongFormat).toHtmlEscaped()));
            }
        }
    }
}

TEST(ReportTemplate, FaultsNameTheLine)
{
    struct Case
    {
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {"a\n{{ @Nope }}", "t.html line 2: unknown label @Nope"},
        {"{{ nothing }}", "line 1: unknown name nothing"},
        {"a\nb\n{{ Head.Qty", "line 3: a tag is never closed"},
        {"{% if 1 %}x", "{% endif %} is missing"},
        {"x{% endif %}", "{% endif %} without its opening tag"},
        {"{% loop Head %}", "unknown tag {% loop %}"},
        {"{{ frobnicate(1) }}", "unknown function frobnicate()"},
        {"{{ sum(1) }}", "sum() takes a Table.Column"},
        {"{{ iif(1, 2) }}", "iif() takes 3 argument(s)"},
        {"{{ 1 + }}", "an expression is missing"},
        {"{{ \"open }}", "a text is never closed"},
        {"{{ Head.Qty | }}", "a format is missing"},
        {"{{ Head.Qty | $nope }}", "unknown format variable $nope"},
        {"{% labels %}\nKey | English\nA | a | b\n{% endlabels %}", "line 3: the label needs 1 texts"},
        {"{% set = 1 %}", "{% set name = expression %} expected"},
    };
    for (const Case &c : cases) {
        try {
            ReportTemplate::Parse("t.html", QString::fromUtf8(c.text));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Failure &f) {
            EXPECT_TRUE(f.description.contains(QString::fromUtf8(c.message)))
                << c.text << " -> " << f.description.toStdString();
        }
    }
    // Columns and tables are checked against the data before anything is written.
    const ReportTemplate t = ReportTemplate::Parse("t.html", "ok\n{{ Head.Nope }}");
    try {
        t.Render(sample());
        ADD_FAILURE() << "rendered a missing column";
    } catch (const Failure &f) {
        EXPECT_TRUE(f.description.contains("line 2: the table Head has no column Nope")) << f.description.toStdString();
    }
    const ReportTemplate u = ReportTemplate::Parse("t.html", "{% for Other %}{% endfor %}");
    EXPECT_THROW(u.Render(sample()), Failure);
}

} // namespace
