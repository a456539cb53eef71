#pragma once

#include <QAbstractSpinBox>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWindow>

namespace ruvtest {

// Numbers as users type them in a field with decimals: '.' and ',' both mean
// the decimal separator, whatever the locale.
struct TypedNumber
{
    const char *typed;
    double value;
};
inline constexpr TypedNumber kTypedNumbers[] = {
    {"0,5", 0.5}, {"0.5", 0.5}, {"1,5", 1.5}, {"1.5", 1.5}, {"0,25", 0.25},
    {"0.25", 0.25}, {"12", 12}, {"2,75", 2.75}, {"2.75", 2.75},
};
// Locales whose decimal separator is '.' and ',', and whose group separator
// is ',' (en_US) or a space (fr_FR, fr_CA).
inline constexpr const char *kTypingLocales[] = {"C", "fr_FR", "en_US", "fr_CA"};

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

} // namespace ruvtest
