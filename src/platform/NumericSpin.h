#pragma once

#include <QColor>
#include <QDoubleSpinBox>

// Numeric spin field. Three events:
//  - Change: the value changed, however it happened (typing, arrows, keys,
//    or code unless the caller blocks signals);
//  - Click: the user clicked the field with the mouse (the text part or an
//    arrow). A click on an arrow raises Change first, then Click, so a
//    handler of Click sees the new value;
//  - Committed: the user settled on a value: an arrow (button, key, wheel)
//    stepped it, or a typed value was confirmed by Enter or by leaving the
//    field (Tab, a click elsewhere). Typing alone raises only Change.
class NumericSpin : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit NumericSpin(QWidget *parent = nullptr);

    // The shown text (without prefix or suffix), and setting the value from a
    // text; a text that is no number in the field's locale is ignored.
    QString Text() const;
    void setText(const QString &text);

    double Value() const { return value(); }
    void setValueQuiet(double v);      // sets the value without raising Change

    // An arrow step: the value changes (Change), then Committed.
    void stepBy(int steps) override;

    // A typed or pasted '.' or ',' is the decimal separator whichever the
    // locale uses, as the program's number reader takes it: the keypad's key
    // or a habit from another locale must not silently make 0,8 into 8, nor
    // 3,5 into 35. A field of whole numbers then refuses the digits after it,
    // as it refuses them after its own separator.
    QValidator::State validate(QString &input, int &pos) const override;

    QColor ForeColor() const;
    void setForeColor(const QColor &c);

signals:
    void Change();
    void Click();
    void Committed();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitTyped();

    bool m_quiet = false;
    // The value the last commit (or a quiet set) left: a confirmation that
    // changes nothing raises no Committed.
    double m_committed = 0;
};
