#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

class ReportData;

// A report template: an HTML page (as QTextDocument reads it) with a small
// placeholder language, filled from the report tables. A report is one such
// file under data/Rpts/ beside the code that fills its tables.
//
//   {{ expr }}              the value, HTML-escaped, its line breaks kept
//                           (CR, LF or both give <br/>); null gives nothing
//   {{ expr | 0.00 }}       formatted with a number pattern (VbFormat), or
//                           Currency, Percent, Short Date, Long Date (which
//                           also read ISO 8601 text); the user's locale
//                           gives separators, currency and dates, but a
//                           Long Date names its day and month in the
//                           language set by {% language %}, and under the
//                           C locale a Short Date takes that language's form
//   {{ expr | $name }}      formatted with the pattern held by a variable
//   {% if expr %} … {% elif expr %} … {% else %} … {% endif %}
//   {% for Table %} … {% endfor %}   once per row; Table.Column inside
//                           reads that row, elsewhere the table's first row
//   {% set name = expr %}   a variable for what follows
//   {% use Rpt_RationHeader as H %}  a short name for a table
//   {% language expr %}     the language of the @labels that follow
//   {% labels %}            the label table: a first line naming the
//   Key | English | French  languages, then one line per label
//   {% endlabels %}
//   {% footer %} … {% endfooter %}   the page footer, where page and
//                           pages are the page number and count
//   {# comment #}
//
// Expressions: numbers, "text", Table.Column, variables, @Label, + - * /
// (a null operand or a division by 0 gives null), & (joins text), = <> < >
// <= >= (false when either side is null), and, or, not, parentheses, and
// the functions sum(Table.Column) (the column's total over all rows, nulls
// skipped), count(Table), iif(test, a, b), coalesce(a, b, …) and today().
//
// A malformed template, an unknown label, variable, table or column is a
// Failure naming the template's file and line.
class ReportTemplate
{
public:
    // What rendering gives. In the footer PageMarker and PagesMarker stand
    // for the page number and the page count, put in as the pages are laid.
    struct Output
    {
        QString body;
        QString footer;
    };
    static constexpr QChar PageMarker = QChar(0xE000);
    static constexpr QChar PagesMarker = QChar(0xE001);

    ReportTemplate();
    ~ReportTemplate();
    ReportTemplate(const ReportTemplate &);
    ReportTemplate &operator=(const ReportTemplate &);

    // Reads and parses a template file (UTF-8).
    static ReportTemplate Load(const QString &path);
    // Parses template text; 'name' names it in failures.
    static ReportTemplate Parse(const QString &name, const QString &text);

    // The report tables the template reads.
    QStringList Tables() const;

    // Fills the template from the tables.
    Output Render(const ReportData &data, const QLocale &locale = QLocale::system()) const;

    struct Impl;

private:
    std::shared_ptr<const Impl> d;
};
