/*
 * Spin box for fixed quantities: keeps values to twelve decimals but shows at most two, reports no
 * number for blank or unparsable text, and can be blanked without raising change signals.
 */
#include "panels/feed_selection/FixQtySpin.h"

#include "platform/VbFormat.h"

#include <QLineEdit>
#include <QRegularExpression>

FixQtySpin::FixQtySpin(QWidget *parent) : NumericSpin(parent)
{
    // Enough decimals to hold a converted quantity exactly; the text shows two.
    setDecimals(12);
}

std::optional<double> FixQtySpin::Number() const
{
    const QString text = cleanText().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!VbFormat::TryParse(text, locale()))
        return std::nullopt;
    return value();
}

void FixQtySpin::ShowEmpty()
{
    // Restores the earlier blocking state rather than unblocking outright.
    const bool was = lineEdit()->blockSignals(true);
    lineEdit()->clear();
    lineEdit()->blockSignals(was);
}

QString FixQtySpin::textFromValue(double value) const
{
    // Strips one trailing non-digit character the format can leave behind.
    return VbFormat::Format(value, QStringLiteral("0.##"), locale()).remove(QRegularExpression(QStringLiteral("\\D$")));
}
