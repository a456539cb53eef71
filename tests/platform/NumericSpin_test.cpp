/*
 * Tests NumericSpin's events and text conversion. click sends a left press and release, and type
 * sends one key press and release per character. record logs each Change and Click with the value
 * at that moment. makeAdjusterField builds a shown whole-number field from 50 to 500 that starts
 * at 100. The locale tests take their windows and typed numbers from the support helpers.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/NumericSpin.h"
#include "support/TypedNumbers.h"

#include <QClipboard>

namespace {
void click(QWidget *w, QPoint pos)
{
    const QPointF local(pos), global(w->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void type(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // The key code is 0 and only the text carries the character, so the spin has to read the
        // character, not the key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

struct Recorder {
    QStringList events;
    QList<double> valuesAtEvent;
};

void record(NumericSpin &s, Recorder &r)
{
    QObject::connect(&s, &NumericSpin::Change, [&] { r.events << "Change"; r.valuesAtEvent << s.value(); });
    QObject::connect(&s, &NumericSpin::Click, [&] { r.events << "Click"; r.valuesAtEvent << s.value(); });
}

NumericSpin *makeAdjusterField(QWidget &host)
{
    auto *s = new NumericSpin(&host);
    s->setDecimals(0);
    s->setRange(50, 500);
    s->setSingleStep(1);
    s->setValue(100);
    s->setGeometry(0, 0, 80, 24);
    host.resize(100, 40);
    host.show();
    return s;
}
} // namespace

TEST(NumericSpin, ArrowClickRaisesChangeThenClickWithTheNewValue)
{
    QWidget host;
    NumericSpin *s = makeAdjusterField(host);
    Recorder r;
    record(*s, r);

    // Finds the up arrow's rectangle through the widget's own style, so the click lands on the
    // arrow in any style; the ASSERT stops the test if the style gives no such rectangle.
    QStyleOptionSpinBox opt;
    opt.initFrom(s);
    opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxEditField;
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    opt.frame = true;
    const QRect up = s->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, s);
    ASSERT_TRUE(up.isValid());
    click(s, up.center());

    ASSERT_EQ(r.events, (QStringList{"Change", "Click"}));
    // 100 plus the single step of 1 gives 101, so Click already sees the new value.
    EXPECT_EQ(r.valuesAtEvent.last(), 101);
}

TEST(NumericSpin, TypingRaisesOnlyChangeAndClickingTheTextRaisesClick)
{
    QWidget host;
    NumericSpin *s = makeAdjusterField(host);
    Recorder r;
    record(*s, r);

    // Selecting everything first makes "120" replace the 100 rather than add to it.
    s->findChild<QLineEdit *>()->selectAll();
    type(s, "120");
    EXPECT_FALSE(r.events.contains("Click"));
    EXPECT_TRUE(r.events.contains("Change"));
    EXPECT_EQ(s->value(), 120);

    r.events.clear();
    // A click on the text part alone raises Click and no Change.
    click(s->findChild<QLineEdit *>(), QPoint(5, 5));
    EXPECT_EQ(r.events, QStringList{"Click"});
}

TEST(NumericSpin, TextRoundTripClampsToTheLimitsAndQuietSetRaisesNothing)
{
    QWidget host;
    NumericSpin *s = makeAdjusterField(host);
    Recorder r;
    record(*s, r);

    // 20 is below the minimum and reads back as 50, and 9999 reads back as the maximum 500. Text
    // that is not a number leaves 500.
    s->setText("20");
    EXPECT_EQ(s->Text(), "50");
    s->setText("9999");
    EXPECT_EQ(s->Text(), "500");
    s->setText("not a number");
    EXPECT_EQ(s->Text(), "500");
    r.events.clear();
    // setValueQuiet changes the value and the text without raising Change or Click.
    s->setValueQuiet(110);
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(s->Text(), "110");

    s->setForeColor(QColor(255, 0, 0));
    EXPECT_EQ(s->ForeColor(), QColor(255, 0, 0));
}

namespace {
// A field with two decimals.
using DecimalField = ruvtest::TypingWindow<NumericSpin>;
constexpr int kDecimals = 2;
} // namespace

TEST(NumericSpin, EitherSeparatorTypedIsTheDecimalOneInEveryLocale)
{
    // The check gets the field, the typed number and the locale's decimal point; for example,
    // 1234.5 with a comma as point is expected as "1234,50".
    ruvtest::TypeEveryNumber<NumericSpin>(kDecimals, [](DecimalField &f, const ruvtest::TypedNumber &n, const QString &point) {
        EXPECT_DOUBLE_EQ(f.spin->value(), n.value);
        EXPECT_EQ(f.spin->Text(), QString::number(n.value, 'f', 2).replace(".", point));
    });
}

TEST(NumericSpin, WholeNumberFieldsKeepTheWholePartOfATypedDecimal)
{
    // With 0 decimals and the whole-number list, the expected text is the plain number with no
    // decimal part.
    ruvtest::TypeEveryNumber<NumericSpin>(
        0,
        [](ruvtest::TypingWindow<NumericSpin> &f, const ruvtest::TypedNumber &n, const QString &) {
            EXPECT_DOUBLE_EQ(f.spin->value(), n.value);
            EXPECT_EQ(f.spin->Text(), QString::number(n.value));
        },
        ruvtest::kTypedWholeNumbers);
}

TEST(NumericSpin, PastedNumbersReadAsTheProgramReadsThem)
{
    struct Case
    {
        const char *locale;
        const char *pasted;
        int decimals;
        double value;
    };
    // Where both separators stand, the last is the decimal one. A field of
    // whole numbers refuses a pasted decimal and keeps its 3.
    const Case cases[] = {
        {"C", "0,8", kDecimals, 0.8}, {"fr_FR", "0.8", kDecimals, 0.8}, {"en_US", "1,234.5", kDecimals, 1234.5},
        {"fr_FR", "1.234,5", kDecimals, 1234.5}, {"C", "1.234,5", kDecimals, 1234.5},
        {"C", "3,5", 0, 3}, {"en_US", "3,5", 0, 3}, {"fr_FR", "3.5", 0, 3}, {"fr_CA", "12.3", 0, 3}, {"C", "45", 0, 45},
    };
    // In "C", "1.234,5" has the comma last, so the comma is the decimal separator and the value is
    // 1234.5. In "fr_CA", "12.3" in a whole-number field is refused, so the field keeps 3.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " pasted " + c.pasted);
        ruvtest::LocaleScope scope{QLocale(QString::fromLatin1(c.locale))};
        ruvtest::TypingWindow<NumericSpin> f(c.decimals);
        f.spin->setFocus();
        f.spin->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        // Ctrl+V pastes into the focused field, and Tab then leaves it so the value is committed.
        QTest::keyClick(f.host.windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(f.host.windowHandle(), Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(f.spin->value(), c.value);
        // A case whose value stays at the starting 3 commits nothing. A paste that changes the
        // value, such as "45", commits once.
        EXPECT_EQ(f.committed, c.value == 3 ? 0 : 1);   // a field left at its 3 commits nothing
    }
}
