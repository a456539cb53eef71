#pragma once

#include <gtest/gtest.h>

#include "support/LocaleScope.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWindow>

#include <optional>
#include <span>
#include <string>

namespace ruvtest {

// Numbers as users type them in a field holding 3 with decimals: '.' and ','
// both mean the decimal separator, whatever the locale. An erased field keeps
// its 3, and leaving it commits nothing.
struct TypedNumber
{
    const char *typed;
    double value;
    int commits;
};
inline constexpr TypedNumber kTypedNumbers[] = {
    {"0,5", 0.5, 1}, {"0.5", 0.5, 1}, {"1,5", 1.5, 1}, {"1.5", 1.5, 1}, {"0,25", 0.25, 1},
    {"0.25", 0.25, 1}, {"12", 12, 1}, {"2,75", 2.75, 1}, {"2.75", 2.75, 1}, {"", 3, 0},
};
// The same in a field of whole numbers: '.' or ',' ends the number as the
// locale's own separator does there, so the digits after it are refused and
// the whole part stays; they never join it (3,5 is no 35).
inline constexpr TypedNumber kTypedWholeNumbers[] = {
    {"3,5", 3, 0}, {"3.5", 3, 0}, {"12,3", 12, 1}, {"12.3", 12, 1}, {"97,5", 97, 1}, {"97.5", 97, 1}, {"45", 45, 1},
};
// Numbers typed into a feed's nutrient cell, and the value each one is.
struct TypedCellNumber
{
    const char *typed;
    double value;
};
inline constexpr TypedCellNumber kTypedCellNumbers[] = {
    {"150,75", 150.75}, {"150.75", 150.75}, {"0,5", 0.5}, {"0.5", 0.5}, {"12", 12}, {"2,25", 2.25}, {"2.25", 2.25},
};
// Locales whose decimal separator is '.' and ',', and whose group separator
// is ',' (en_US) or a space (fr_FR, fr_CA).
inline constexpr const char *kTypingLocales[] = {"C", "fr_FR", "en_US", "fr_CA"};

// A numeric field holding 3 in a window of the program's locale, and a field
// after it that Tab leaves to; it counts the field's Committed events.
template <class Spin>
struct TypingWindow
{
    QWidget host;
    Spin *spin = new Spin(&host);
    int committed = 0;

    explicit TypingWindow(std::optional<int> decimals)
    {
        auto *row = new QHBoxLayout(&host);
        row->addWidget(spin);
        row->addWidget(new QLineEdit(&host));
        if (decimals)
            spin->setDecimals(*decimals);
        spin->setRange(0, 9999);
        spin->setValueQuiet(3);
        QObject::connect(spin, &Spin::Committed, [this] { ++committed; });
        host.show();
        host.activateWindow();
        QApplication::processEvents();
    }
};

// Types the text into the field in place of what it shows, key by key through
// its window as a keyboard's keys arrive, then leaves the field with Tab. An
// empty text erases the field.
inline void TypeAndLeave(QAbstractSpinBox *field, const QString &text)
{
    field->setFocus();
    QApplication::processEvents();
    field->selectAll();
    QWindow *window = field->window()->windowHandle();
    if (text.isEmpty())
        QTest::keyClick(window, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    QTest::keyClick(window, Qt::Key_Tab);
    QApplication::processEvents();
}

// Under each locale, types each number of the table into a fresh field and
// leaves it, checks its commits, then lets check(window, number, the locale's
// decimal point) look at what the field holds and shows.
template <class Spin, class Check>
void TypeEveryNumber(std::optional<int> decimals, Check check, std::span<const TypedNumber> table = kTypedNumbers)
{
    for (const char *name : kTypingLocales) {
        LocaleScope scope{QLocale(QString::fromLatin1(name))};
        const QString point = QLocale().decimalPoint();
        for (const TypedNumber &n : table) {
            SCOPED_TRACE(std::string(name) + " typed \"" + n.typed + "\"");
            TypingWindow<Spin> f(decimals);
            TypeAndLeave(f.spin, QString::fromLatin1(n.typed));
            ASSERT_FALSE(f.spin->hasFocus());
            EXPECT_EQ(f.committed, n.commits);
            check(f, n, point);
        }
    }
}

} // namespace ruvtest
