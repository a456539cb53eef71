#pragma once

#include <QStringList>
#include <deque>

#include "platform/DialogService.h"

// Answers the error reporter's box from a script, so a failing step can be
// ignored or left without a window; records every prompt it was shown.
class ScriptedReporter : public DialogService
{
public:
    explicit ScriptedReporter(std::deque<int> answers = {}) : m_answers(std::move(answers))
    {
        m_previous = DialogService::setInstance(this);
    }
    ~ScriptedReporter() override { DialogService::setInstance(m_previous); }

    int MsgBox(const QString &prompt, int, const QString &title, QWidget *) override
    {
        prompts << title + QStringLiteral(": ") + prompt;
        if (m_answers.empty())
            return vb::vbIgnore;
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    QString InputBox(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    FileDialogResult ShowOpen(const FileDialogOptions &) override { return {}; }
    FileDialogResult ShowSave(const FileDialogOptions &) override { return {}; }
    QString BrowseFolder(const QString &, const QString &, QWidget *) override { return {}; }

    // Whether a prompt names this module and procedure.
    bool reported(const QString &module, const QString &procedure) const
    {
        for (const QString &p : prompts)
            if (p.contains(QStringLiteral("Module: ") + module) &&
                p.contains(QStringLiteral("Procédure: ") + procedure + QStringLiteral("\r\n")))
                return true;
        return false;
    }

    QStringList prompts;

private:
    std::deque<int> m_answers;
    DialogService *m_previous = nullptr;
};
