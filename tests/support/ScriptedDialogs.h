#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/DialogService.h"

namespace ruvtest {

// A dialog service for tests: installs itself for its lifetime (restoring the
// previous one after), answers from queues the test fills, and records every
// dialog it was asked to show. A dialog with no scripted answer fails the
// test and answers "cancel" (0 for a message box, which leaves any trap).
class ScriptedDialogs : public DialogService
{
public:
    enum class Kind { MsgBox, InputBox, Open, Save, Folder, Printer };
    struct Call
    {
        Kind kind;
        QString prompt;  // message, input prompt, or dialog title
        QString title;
        int buttons = 0;
        FileDialogOptions file;
        QString defaultText;  // an input box's preset answer
        int helpContext = 0;  // a message box's help context (0: no Help button)
        int lastPage = 0;     // the last page a printer dialog offers (0: no bound)
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // Answers, used in order.
    ScriptedDialogs &answerMsgBox(int answer);
    ScriptedDialogs &answerInput(const QString &text);   // empty text = cancelled
    ScriptedDialogs &answerOpen(const QString &path);     // empty = cancelled
    ScriptedDialogs &answerSave(const QString &path);     // empty = cancelled
    ScriptedDialogs &answerFolder(const QString &path);   // empty = cancelled
    // The printer dialog: accepted with the printer set to print into that
    // PDF file (as "print to file" does), every page, then given what else
    // the user chose there (page range, paper, orientation); empty = cancelled.
    using PrinterChoice = std::function<void(QPrinter &)>;
    ScriptedDialogs &answerPrinter(const QString &pdfPath, PrinterChoice choose = {});
    // Answers every message box not otherwise scripted (instead of failing).
    ScriptedDialogs &defaultMsgBox(int answer);
    // Decides message box answers from the call (takes precedence over the queue).
    ScriptedDialogs &onMsgBox(std::function<int(const Call &)> decide);

    const std::vector<Call> &calls() const { return m_calls; }
    // The calls of one kind, and their texts.
    std::vector<Call> callsOf(Kind kind) const;
    QStringList messages() const;  // prompts of every message box, in order
    // The failures the error reporter showed (its box is titled "Erreur").
    QStringList failureBoxes() const;
    int pendingAnswers() const;
    void clear();

    int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *parent) override;
    int MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int helpContext,
                   QWidget *parent) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, QWidget *parent) override;
    FileDialogResult ShowOpen(const FileDialogOptions &options) override;
    FileDialogResult ShowSave(const FileDialogOptions &options) override;
    QString BrowseFolder(const QString &title, const QString &initialFolder, QWidget *parent) override;
    bool ShowPrinter(QPrinter *printer, int lastPage, QWidget *parent) override;

private:
    FileDialogResult file(Kind kind, std::deque<QString> &queue, const FileDialogOptions &options);
    int answerBox(const Call &call);

    DialogService *m_previous = nullptr;
    std::deque<int> m_msg;
    std::deque<QString> m_input, m_open, m_save, m_folder;
    std::deque<std::pair<QString, PrinterChoice>> m_printer;
    bool m_hasDefault = false;
    int m_default = 0;
    std::function<int(const Call &)> m_decide;
    std::vector<Call> m_calls;
};

} // namespace ruvtest
