/*
 * Adds the windows' three events and input that takes either decimal separator to QDoubleSpinBox.
 * Change follows valueChanged unless setValueQuiet sets m_quiet. Committed comes from stepBy and
 * from commitTyped on editingFinished, both compared with m_committed, so a step or confirmation
 * that leaves the value as it was raises nothing.
 */
#include "platform/NumericSpin.h"

#include <QLineEdit>
#include <QMouseEvent>

NumericSpin::NumericSpin(QWidget *parent) : QDoubleSpinBox(parent)
{
    // With keyboard tracking, valueChanged, and so Change, follows each keystroke.
    setKeyboardTracking(true);
    setAccelerated(true);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_quiet)
            emit Change();
    });
    // The text part is a child line edit that takes its own mouse events.
    lineEdit()->installEventFilter(this);
    // Confirming the field before any change then raises no Committed.
    m_committed = value();
    connect(this, &QAbstractSpinBox::editingFinished, this, &NumericSpin::commitTyped);
}

void NumericSpin::stepBy(int steps)
{
    const double before = value();
    QDoubleSpinBox::stepBy(steps);
    // At a limit nothing changes: with maximum 10 and value 10, stepBy(1) raises no Committed.
    if (value() != before) {
        // Keeps the editingFinished that follows when the field is left from raising Committed
        // again.
        m_committed = value();
        emit Committed();
    }
}

namespace {
bool isSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }

// The separators of the number between the prefix and the suffix become the
// locale's decimal point. Where both kinds stand (a pasted "1,234.5"), the
// last one is the decimal separator and the others group digits, so they go.
void readEitherSeparator(QString &input, int &pos, qsizetype from, qsizetype to, const QString &point)
{
    // Example with point '.': in "1,234.5" the first pass sets mixed and last = 5; the second
    // replaces index 5, removes index 1 and gives "1234.5", moving the cursor back one if it stood
    // after the comma.
    qsizetype last = -1;
    bool mixed = false;
    for (qsizetype i = from; i < to; ++i) {
        if (!isSeparator(input.at(i)))
            continue;
        if (last >= 0 && input.at(i) != input.at(last))
            mixed = true;
        last = i;
    }
    if (last < 0)
        return;
    // Walks backwards, so a removal does not shift indices still to be visited.
    for (qsizetype i = to - 1; i >= from; --i) {
        if (!isSeparator(input.at(i)))
            continue;
        if (mixed && i != last) {
            input.remove(i, 1);
            if (i < pos)
                --pos;
        } else {
            input.replace(i, 1, point);
        }
    }
}
} // namespace

QValidator::State NumericSpin::validate(QString &input, int &pos) const
{
    const QString point = locale().decimalPoint();
    // A decimal point of more than one character cannot be substituted in place, so the input goes
    // to the base validator as typed.
    if (point.size() == 1) {
        const qsizetype from = input.startsWith(prefix()) ? prefix().size() : 0;
        const qsizetype to = input.endsWith(suffix()) ? input.size() - suffix().size() : input.size();
        // A short input can match both prefix and suffix with overlapping characters, making from
        // greater than to; nothing is rewritten then.
        if (from <= to)
            readEitherSeparator(input, pos, from, to, point);
    }
    return QDoubleSpinBox::validate(input, pos);
}

void NumericSpin::commitTyped()
{
    if (value() == m_committed)
        return;
    m_committed = value();
    emit Committed();
}

QString NumericSpin::Text() const { return cleanText(); }

void NumericSpin::setText(const QString &text)
{
    bool ok = false;
    // In a locale with ',' as separator, "1,5" reads here and "1.5" falls back to the C form; a
    // text neither reads changes nothing.
    const double v = locale().toDouble(text.trimmed(), &ok);
    if (!ok) {
        const double c = text.trimmed().toDouble(&ok);   // the C form ("1.5") too
        if (!ok)
            return;
        setValue(c);
        return;
    }
    setValue(v);
}

void NumericSpin::setValueQuiet(double v)
{
    m_quiet = true;
    setValue(v);
    m_quiet = false;
    // Read back after setValue has clamped to the range, so the next confirmation compares with
    // the value shown.
    m_committed = value();
}

QColor NumericSpin::ForeColor() const { return palette().color(QPalette::Text); }

void NumericSpin::setForeColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, c);
    setPalette(p);
    if (lineEdit())
        lineEdit()->setPalette(p);
}

void NumericSpin::mouseReleaseEvent(QMouseEvent *event)
{
    QDoubleSpinBox::mouseReleaseEvent(event);
    // Only a release inside the box counts; a press dragged out and released elsewhere gives no
    // Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

bool NumericSpin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && lineEdit()->rect().contains(me->position().toPoint()))
            emit Click();
    }
    // The event is passed on, so the line edit still handles the release itself.
    return QDoubleSpinBox::eventFilter(watched, event);
}
