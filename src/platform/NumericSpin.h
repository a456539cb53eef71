#pragma once

#include <QColor>
#include <QDoubleSpinBox>

// Numeric spin field. Two events, as the windows expect them:
//  - Change: the value changed, however it happened (typing, arrows, keys,
//    or code unless the caller blocks signals);
//  - Click: the user clicked the field with the mouse (the text part or an
//    arrow). A click on an arrow raises Change first, then Click, so a
//    handler of Click sees the new value.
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

    QColor ForeColor() const;
    void setForeColor(const QColor &c);

signals:
    void Change();
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_quiet = false;
};
