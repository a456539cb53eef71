#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "foundation/clsGlobal.h"

class QPlainTextEdit;
class QPushButton;
class clsFeedSheep;

// The memo of a feed: a small modal dialog over the feed library window in
// which the user reads and edits the feed's free text. OK writes the text
// (without the spaces at its ends) into the feed object itself; nothing is
// stored here: the feed's save stores it, and the window asks about it as
// about any other change.
class frmMemo : public QDialog
{
    Q_OBJECT
public:
    explicit frmMemo(QWidget *parent = nullptr);
    ~frmMemo() override;

    // The feed whose memo is edited (the caller's own object); set first.
    void setFeed(std::shared_ptr<clsFeedSheep> feed);
    // Loads the dialog and shows it modally; returns when it has closed.
    void Display();

    void cmdAction_Click(int index);
    static QString ResGet(int id);
    // The text without the spaces at its ends (line breaks stay).
    static QString TrimSpaces(const QString &text);

    QPlainTextEdit *txtMemo() const { return m_txtMemo; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

    static constexpr int MaxLength = 1500;
    static constexpr qint32 DefaultWidth = 6330;
    static constexpr qint32 DefaultHeight = 3135;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    void Form_Load();
    void Form_Resize();
    void GetLabels();
    void SaveSettings();

    std::shared_ptr<clsFeedSheep> m_feed;
    clsGlobal m_global;
    QPlainTextEdit *m_txtMemo = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    // The memo's line breaks were CR LF: OK writes them back so.
    bool m_crlf = false;
};
