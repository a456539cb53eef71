// Comma-separated text: quoted fields with commas, quotes and line breaks,
// both line ends, blank lines, and the faults that refuse a text.
#include <gtest/gtest.h>

#include "platform/CsvText.h"

TEST(CsvText, RecordsAndFields)
{
    struct Case
    {
        const char *text;
        QList<QStringList> records;
    };
    // The second case keeps the empty field after the trailing comma and drops the blank line. The
    // fifth keeps line breaks inside a quoted field, each CRLF there reading back as a single line
    // feed. The last case needs no line end after its final record.
    const Case cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r\n1,\r\n\r\n", {{"a", "b"}, {"1", ""}}},
        {"id,text\n4,\"Dr. X, Ph.D.\"\n", {{"id", "text"}, {"4", "Dr. X, Ph.D."}}},
        {"t\n\"He said \"\"no\"\"\"\n", {{"t"}, {"He said \"no\""}}},
        {"t\n\"one\r\n\r\ntwo\n\"", {{"t"}, {"one\n\ntwo\n"}}},
        {"t\nlast", {{"t"}, {"last"}}},
    };
    for (const Case &c : cases) {
        QList<QStringList> records;
        QString error;
        EXPECT_TRUE(CsvText::Parse(QString::fromUtf8(c.text), &records, &error)) << c.text;
        EXPECT_EQ(records, c.records) << c.text;
    }
}

TEST(CsvText, FaultsNameTheLine)
{
    struct Case
    {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"a\n\"open\nstill", "line 2: a quoted field is never closed"},
        {"a\nx\"y\n", "line 2: a quote inside an unquoted field"},
        {"a\n\"x\"y\n", "line 2: text after the closing quote of a field"},
    };
    for (const Case &c : cases) {
        // Records start non-empty, so the check below shows that a refused text leaves no records
        // behind rather than merely adding none.
        QList<QStringList> records{{"left"}};
        QString error;
        EXPECT_FALSE(CsvText::Parse(QString::fromUtf8(c.text), &records, &error));
        // Lines count from 1. For the unclosed quote, the line named is where the quoted field
        // opens, not where the text ends.
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_TRUE(records.isEmpty());
    }
}
