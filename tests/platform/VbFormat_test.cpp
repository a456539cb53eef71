/*
 * Checks VbFormat's number text: pattern formatting with rounding half away from zero, locale
 * decimal separators, fifteen-digit plain text, parsing that accepts either separator, and
 * conversions to integer and double that throw a Failure carrying a number. It also covers
 * currency text that parses back, and RoundHalfAway on its own.
 */
#include <gtest/gtest.h>

#include "platform/Failure.h"
#include "platform/VbFormat.h"

namespace {

const QLocale En(QLocale::English, QLocale::UnitedStates);
const QLocale Fr(QLocale::French, QLocale::France);

TEST(VbFormat, PatternsRoundHalfAwayFromZero)
{
    struct Case
    {
        double v;
        const char *pattern;
        const char *en;
    };
    // 1.005 and 2.675 are stored slightly below their written value in binary, yet must round up,
    // so rounding goes by the decimal figure. The zero section of "0.0;;0" serves only an exact
    // zero: 0.04 shows "0.0". -0.004 loses its sign once rounded to zero.
    const Case cases[] = {
        {1.005, "0.00", "1.01"},      {2.675, "0.00", "2.68"},      {-2.675, "0.00", "-2.68"},
        {0.125, "0.00", "0.13"},      {12.5, "0", "13"},            {-12.5, "0", "-13"},
        {1.5, "0.0#", "1.5"},         {1.234, "0.0#", "1.23"},      {1.2, "0.0#", "1.2"},
        {1, "0.0#", "1.0"},           {0, "0.0;;0", "0"},           {0.04, "0.0;;0", "0.0"},
        {3.25, "0.0;;0", "3.3"},      {-3.25, "0.0;;0", "-3.3"},    {1.23456789, "0.0#####", "1.234568"},
        {1234567.891, "#,##0.00", "1,234,567.89"}, {0.5, "#.##", ".5"},  {0.256, "0%", "26%"},
        {-0.004, "0.00", "0.00"},     {999.995, "0.00", "1000.00"}, {5, "0.00 kg", "5.00 kg"},
        {-5, "0.0;(0.0)", "(5.0)"},   {1e-7, "0.00", "0.00"},       {123456789012.5, "0", "123456789013"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VbFormat::Format(c.v, c.pattern, En), c.en) << c.v << " " << c.pattern;
}

TEST(VbFormat, LocaleDecimalSeparator)
{
    EXPECT_EQ(VbFormat::Format(1.5, "0.00", Fr), "1,50");
    EXPECT_EQ(VbFormat::Str15(0.02, Fr), "0,02");
    // An empty OptDouble formats as empty text, whatever the pattern.
    EXPECT_EQ(VbFormat::Format(OptDouble(), "0.00", Fr), "");
    EXPECT_EQ(VbFormat::Format(OptDouble(2.0), "0.00", Fr), "2,00");
}

TEST(VbFormat, PlainTextHasFifteenSignificantDigits)
{
    // 0.1 + 0.2 is 0.30000000000000004 in binary; fifteen significant digits show it as 0.3.
    EXPECT_EQ(VbFormat::Str15(0.1 + 0.2, En), "0.3");
    EXPECT_EQ(VbFormat::Str15(1.0 / 3.0, En), "0.333333333333333");
    EXPECT_EQ(VbFormat::Str15(100, En), "100");
    EXPECT_EQ(VbFormat::Str15(-2.5, En), "-2.5");
    EXPECT_EQ(VbFormat::Str15(2.20462262184878, En), "2.20462262184878");
    EXPECT_EQ(VbFormat::NeutralText(0.0), "0");
    EXPECT_EQ(VbFormat::NeutralText(1.5), "1.5");
    // NeutralText takes no locale and writes large numbers in E+ form.
    EXPECT_EQ(VbFormat::NeutralText(1e20), "1E+20");
}

TEST(VbFormat, ParsingReadsEitherDecimalSeparator)
{
    struct Case
    {
        const char *text;
        std::optional<double> v;
    };
    // With the En locale, a lone comma still reads as a decimal point ("1,5" is 1.5). A comma
    // before a later point, or a point before a later comma, is a thousands mark. Trailing text or
    // a second sign fails.
    const Case cases[] = {{"1.5", 1.5},      {"1,5", 1.5},        {" 90 ", 90},       {"-0,25", -0.25},
                          {"+3", 3},         {"1,234.5", 1234.5}, {"1.234,5", 1234.5}, {"1,234,567", 1234567},
                          {"1E-05", 1e-5},   {"abc", std::nullopt}, {"", std::nullopt}, {"1.2.3x", std::nullopt},
                          {"1+2", std::nullopt}};
    for (const Case &c : cases) {
        const auto r = VbFormat::TryParse(c.text, En);
        EXPECT_EQ(r.has_value(), c.v.has_value()) << c.text;
        if (r && c.v)
            EXPECT_DOUBLE_EQ(*r, *c.v) << c.text;
    }
}

TEST(VbFormat, ConversionsFailLikeTheClassicOnes)
{
    // CInt rounds halves to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    EXPECT_EQ(VbFormat::CInt(2.5), 2);  // half to even
    EXPECT_EQ(VbFormat::CInt(3.5), 4);
    EXPECT_EQ(VbFormat::CInt(-2.5), -2);
    EXPECT_EQ(VbFormat::CInt("110", En), 110);
    EXPECT_EQ(VbFormat::CLng(1e9), 1000000000);
    // Returns the number of the Failure thrown, or 0 when nothing throws.
    auto code = [](auto f) {
        try {
            f();
        } catch (const Failure &e) {
            return e.number;
        }
        return 0;
    };
    EXPECT_EQ(code([] { VbFormat::CInt("abc", En); }), 13);
    EXPECT_EQ(code([] { VbFormat::CInt("", En); }), 13);
    EXPECT_EQ(code([] { VbFormat::CInt(32768.0); }), 6);
    // -32768.6 fails although -32768.0 would not, since the value is rounded before the range
    // check.
    EXPECT_EQ(code([] { VbFormat::CInt(-32768.6); }), 6);
    EXPECT_EQ(code([] { VbFormat::CLng(3e9); }), 6);
    EXPECT_EQ(code([] { VbFormat::CDbl("x", En); }), 13);
}

TEST(VbFormat, CurrencyUsesTheLocaleAndReadsBack)
{
    // 1234.565 rounds half away to 1234.57, and the text parses back to that rounded value.
    const QString en = VbFormat::FormatCurrency(1234.565, En);
    EXPECT_EQ(en, "$1,234.57");
    EXPECT_DOUBLE_EQ(*VbFormat::TryParseCurrency(en, En), 1234.57);
    const QString fr = VbFormat::FormatCurrency(Money::fromDouble(0.5), Fr);
    // The French text is checked for its parts only, not matched as a whole string.
    EXPECT_TRUE(fr.contains(QString::fromUtf8("0,50"))) << fr.toStdString();
    EXPECT_TRUE(fr.contains(QString::fromUtf8("€")));
    EXPECT_DOUBLE_EQ(*VbFormat::TryParseCurrency(fr, Fr), 0.5);
    EXPECT_DOUBLE_EQ(*VbFormat::TryParseCurrency(VbFormat::FormatCurrency(-12, En), En), -12);
}

TEST(VbFormat, RoundHalfAway)
{
    EXPECT_DOUBLE_EQ(VbFormat::RoundHalfAway(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(VbFormat::RoundHalfAway(-2.675, 2), -2.68);
    // 1.0049 is below the half, so it rounds down to 1.0; only halves move away from zero.
    EXPECT_DOUBLE_EQ(VbFormat::RoundHalfAway(1.0049, 2), 1.0);
    EXPECT_DOUBLE_EQ(VbFormat::RoundHalfAway(0.5, 0), 1.0);
}

} // namespace
