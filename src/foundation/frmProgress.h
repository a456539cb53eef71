#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class clsGlobal;

// The program's one progress window: a bar, an operation line, a status line
// and Cancel. It is never modal; the long operation keeps running and lets
// pending events run between its steps, which is how the Cancel click arrives.
// One instance for the whole program: every clsProgress drives the same one.
class frmProgress : public QWidget
{
    Q_OBJECT
public:
    // The program-wide window, built (hidden) on first use.
    static frmProgress *instance();
    // The program-wide window object when one exists, else null.
    static frmProgress *existing();
    // Hides the window, lets pending events run and discards the instance;
    // the next use starts from a fresh window. Nothing happens without one.
    static void unload();

    // The type is kept outside the window until the window is built, so that
    // setting it never builds the window.
    static void setPendingProgressType(const QString &sNewValue);
    static QString pendingProgressType();

    void setProgressType(const QString &sNewValue);
    void ProgressRefresh(qint64 lIncrement);
    void Wait();
    void setMax(qint64 lNewValue);
    bool Cancel() const { return m_cancel; }

    // Read access for tests and the status bar of other windows.
    qint64 value() const { return m_value; }
    qint64 maximum() const { return m_max; }
    QString operationText() const;
    QString statusText() const;
    QString cancelText() const;
    int operationTopTwips() const { return m_operationTop; }
    bool barVisible() const;
    // The Cancel button's action, also for tests.
    void cmdCancel_Click();

    ~frmProgress() override;

private:
    frmProgress();
    QString ResGet(int id) const;
    void GetLabels();
    void CenterForm();
    void placeOperation(int topTwips);
    void showAndPaint(bool force);
    void updateBar();
    QString valueStatus() const;
    void syncWidgets();

    std::unique_ptr<clsGlobal> m_global;
    QString m_progressType;
    bool m_cancel = false;
    qint64 m_value = 0;
    qint64 m_max = 100;
    int m_operationTop = 135;
    QElapsedTimer m_lastPaint;
    // The status line shows the value (set by ProgressRefresh, not by Wait or Cancel).
    bool m_statusFollowsValue = false;
    bool m_widgetsStale = false;   // the bar and status line lag behind the value
    mutable bool m_statusTextsKnown = false;
    mutable QString m_statusPrefix;
    mutable QString m_statusOf;

    QFrame *picProgressBar = nullptr;
    QLabel *lblOperation = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *cmdCancel = nullptr;
};
