/*
 * Replaces the dialog service with one that answers from queues and records each request in
 * m_calls before answering. Each kind of dialog has its own first-in first-out queue, filled by
 * the answer methods, which return the object for chaining. An empty queue records a gtest failure
 * and returns a cancel value. Message boxes go through answerBox, which tries a decide callback,
 * then the queue, then a default answer, in that order. After the step the test reads calls(),
 * callsOf(), messages() and failureBoxes(), and pendingAnswers() for answers left unused.
 */
#include "support/ScriptedDialogs.h"

#include <QFileInfo>
#include <QPrinter>
#include <gtest/gtest.h>

namespace ruvtest {

// The service replaced here comes back in the destructor, so nested instances must end in reverse
// order.
ScriptedDialogs::ScriptedDialogs() { m_previous = DialogService::setInstance(this); }

ScriptedDialogs::~ScriptedDialogs() { DialogService::setInstance(m_previous); }

ScriptedDialogs &ScriptedDialogs::answerMsgBox(int answer)
{
    m_msg.push_back(answer);
    return *this;
}
ScriptedDialogs &ScriptedDialogs::answerInput(const QString &text)
{
    m_input.push_back(text);
    return *this;
}
ScriptedDialogs &ScriptedDialogs::answerOpen(const QString &path)
{
    m_open.push_back(path);
    return *this;
}
ScriptedDialogs &ScriptedDialogs::answerSave(const QString &path)
{
    m_save.push_back(path);
    return *this;
}
ScriptedDialogs &ScriptedDialogs::answerFolder(const QString &path)
{
    m_folder.push_back(path);
    return *this;
}
ScriptedDialogs &ScriptedDialogs::answerPrinter(const QString &pdfPath, PrinterChoice choose)
{
    m_printer.emplace_back(pdfPath, std::move(choose));
    return *this;
}
// The default is used only once the message box queue is empty and no decide callback is set.
ScriptedDialogs &ScriptedDialogs::defaultMsgBox(int answer)
{
    m_hasDefault = true;
    m_default = answer;
    return *this;
}
// Passing an empty function turns the callback off again, since answerBox tests it for emptiness.
ScriptedDialogs &ScriptedDialogs::onMsgBox(std::function<int(const Call &)> decide)
{
    m_decide = std::move(decide);
    return *this;
}

std::vector<ScriptedDialogs::Call> ScriptedDialogs::callsOf(Kind kind) const
{
    std::vector<Call> out;
    for (const Call &c : m_calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const Call &c : m_calls)
        if (c.kind == Kind::MsgBox)
            out << c.prompt;
    return out;
}

// A non-zero value after the step means some scripted answers were never asked for.
int ScriptedDialogs::pendingAnswers() const
{
    return int(m_msg.size() + m_input.size() + m_open.size() + m_save.size() + m_folder.size() + m_printer.size());
}

// Empties the queues and the call log but keeps the default answer and the decide callback.
void ScriptedDialogs::clear()
{
    m_msg.clear();
    m_input.clear();
    m_open.clear();
    m_save.clear();
    m_folder.clear();
    m_printer.clear();
    m_calls.clear();
}

int ScriptedDialogs::MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *)
{
    // Both message box variants share answerBox; the plain one records helpContext as 0.
    return answerBox(Call{Kind::MsgBox, prompt, title, buttons, {}, {}});
}

int ScriptedDialogs::MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int helpContext,
                                QWidget *)
{
    return answerBox(Call{Kind::MsgBox, prompt, title, buttons, {}, {}, helpContext});
}

int ScriptedDialogs::answerBox(const Call &c)
{
    const QString &title = c.title;
    const QString &prompt = c.prompt;
    // The call is logged before answering, so even an unscripted box appears in calls() and
    // messages().
    m_calls.push_back(c);
    // A decide callback leaves the queue untouched: with answerMsgBox(1) queued and onMsgBox set,
    // the 1 stays and still counts in pendingAnswers().
    if (m_decide)
        return m_decide(c);
    if (!m_msg.empty()) {
        const int a = m_msg.front();
        m_msg.pop_front();
        return a;
    }
    if (m_hasDefault)
        return m_default;
    // The test goes on, and 0 is returned as the cancel answer.
    ADD_FAILURE() << "Unscripted message box: " << title.toStdString() << ": " << prompt.toStdString();
    return 0;
}

QString ScriptedDialogs::InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                                  QWidget *)
{
    m_calls.push_back(Call{Kind::InputBox, prompt, title, 0, {}, defaultText});
    if (m_input.empty()) {
        ADD_FAILURE() << "Unscripted input box: " << prompt.toStdString();
        return QString();
    }
    const QString a = m_input.front();
    m_input.pop_front();
    return a;
}

FileDialogResult ScriptedDialogs::file(Kind kind, std::deque<QString> &queue, const FileDialogOptions &options)
{
    // For file dialogs the dialog title is stored as both prompt and title, and the options are
    // kept in Call::file.
    m_calls.push_back(Call{kind, options.title, options.title, 0, options, {}});
    FileDialogResult r;
    if (queue.empty()) {
        ADD_FAILURE() << "Unscripted file dialog: " << options.title.toStdString();
        return r;
    }
    const QString path = queue.front();
    queue.pop_front();
    // An empty scripted path is a cancel, so accepted stays false. Otherwise FileTitle is the last
    // path part, e.g. /tmp/a/b.rvd gives b.rvd.
    if (path.isEmpty())
        return r;
    r.accepted = true;
    r.FileName = path;
    r.FileTitle = QFileInfo(path).fileName();
    return r;
}

FileDialogResult ScriptedDialogs::ShowOpen(const FileDialogOptions &options) { return file(Kind::Open, m_open, options); }
FileDialogResult ScriptedDialogs::ShowSave(const FileDialogOptions &options) { return file(Kind::Save, m_save, options); }

QString ScriptedDialogs::BrowseFolder(const QString &title, const QString &, QWidget *)
{
    m_calls.push_back(Call{Kind::Folder, title, title, 0, {}, {}});
    if (m_folder.empty()) {
        ADD_FAILURE() << "Unscripted folder dialog: " << title.toStdString();
        return QString();
    }
    const QString a = m_folder.front();
    m_folder.pop_front();
    return a;
}

bool ScriptedDialogs::ShowPrinter(QPrinter *printer, int lastPage, QWidget *)
{
    // A printer dialog has no texts, so only lastPage is recorded.
    m_calls.push_back(Call{Kind::Printer, QString(), QString(), 0, {}, {}, 0, lastPage});
    if (m_printer.empty()) {
        ADD_FAILURE() << "Unscripted printer dialog";
        return false;
    }
    // The structured binding copies the pair, so it outlives the pop_front that destroys the
    // queued one.
    const auto [path, choose] = m_printer.front();
    m_printer.pop_front();
    // The queued answer is used up even when it cancels or no printer was passed.
    if (path.isEmpty() || !printer)
        return false;
    // PDF output of all pages is set first, so the choice callback can narrow the range or change
    // the paper afterwards.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPrintRange(QPrinter::AllPages);
    if (choose)
        choose(*printer);
    return true;
}

// The title must match exactly; message boxes with any other title are left out.
QStringList ScriptedDialogs::failureBoxes() const
{
    QStringList out;
    for (const Call &c : callsOf(Kind::MsgBox))
        if (c.title == QStringLiteral("Erreur"))
            out << c.prompt;
    return out;
}

} // namespace ruvtest
