#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/NumericSpin.h"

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

    QStyleOptionSpinBox opt;
    opt.initFrom(s);
    opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxEditField;
    opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    opt.frame = true;
    const QRect up = s->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, s);
    ASSERT_TRUE(up.isValid());
    click(s, up.center());

    ASSERT_EQ(r.events, (QStringList{"Change", "Click"}));
    EXPECT_EQ(r.valuesAtEvent.last(), 101);
}

TEST(NumericSpin, TypingRaisesOnlyChangeAndClickingTheTextRaisesClick)
{
    QWidget host;
    NumericSpin *s = makeAdjusterField(host);
    Recorder r;
    record(*s, r);

    s->findChild<QLineEdit *>()->selectAll();
    type(s, "120");
    EXPECT_FALSE(r.events.contains("Click"));
    EXPECT_TRUE(r.events.contains("Change"));
    EXPECT_EQ(s->value(), 120);

    r.events.clear();
    click(s->findChild<QLineEdit *>(), QPoint(5, 5));
    EXPECT_EQ(r.events, QStringList{"Click"});
}

TEST(NumericSpin, TextRoundTripClampsToTheLimitsAndQuietSetRaisesNothing)
{
    QWidget host;
    NumericSpin *s = makeAdjusterField(host);
    Recorder r;
    record(*s, r);

    s->setText("20");
    EXPECT_EQ(s->Text(), "50");
    s->setText("9999");
    EXPECT_EQ(s->Text(), "500");
    s->setText("not a number");
    EXPECT_EQ(s->Text(), "500");
    r.events.clear();
    s->setValueQuiet(110);
    EXPECT_TRUE(r.events.isEmpty());
    EXPECT_EQ(s->Text(), "110");

    s->setForeColor(QColor(255, 0, 0));
    EXPECT_EQ(s->ForeColor(), QColor(255, 0, 0));
}
