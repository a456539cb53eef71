/*
 * Provides helpers for the formulation tests. A dialog service answers every box at once and
 * records its prompts. A progress display writes into a shared log that outlives it, so a test can
 * read what the engine did. Builders make feed records, the candidate and fixed dictionaries, and
 * an animal whose requirement row is written to the temporary feed database and then loaded.
 */
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCEngineSheep.h"
#include "formulation/clsNRCSheep.h"
#include "foundation/IProgress.h"
#include "platform/DialogService.h"
#include "support/TempFeedDb.h"

namespace formtest {

// Answers every box without blocking (Ignore for a failure box) and keeps
// what was shown, so a test can tell which operation reported a failure.
class RecordingDialogs : public DialogService
{
public:
    // The constructor installs this object as the dialog instance and keeps the one it replaced.
    // The destructor puts that one back, so nested instances must end in reverse order.
    RecordingDialogs() { m_previous = DialogService::setInstance(this); }
    ~RecordingDialogs() override { DialogService::setInstance(m_previous); }

    // This value is returned only for abort/retry/ignore boxes. A test can set it to take another
    // path after a failure.
    int failureAnswer = vb::vbIgnore;
    std::vector<QString> prompts;

    // buttons & 7 keeps the button-group bits. Only an abort/retry/ignore box gets failureAnswer,
    // and every other box gets vbOK whatever buttons it offered.
    int MsgBox(const QString &prompt, int buttons, const QString &, QWidget *) override
    {
        prompts.push_back(prompt);
        return (buttons & 7) == vb::vbAbortRetryIgnore ? failureAnswer : vb::vbOK;
    }
    // Input and file dialogs return empty results, as though the user gave nothing and chose no
    // file.
    QString InputBox(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    FileDialogResult ShowOpen(const FileDialogOptions &) override { return {}; }
    FileDialogResult ShowSave(const FileDialogOptions &) override { return {}; }
    QString BrowseFolder(const QString &, const QString &, QWidget *) override { return {}; }

    // This is a substring test over every prompt shown so far.
    bool reported(const QString &text) const
    {
        for (const QString &p : prompts)
            if (p.contains(text))
                return true;
        return false;
    }

private:
    DialogService *m_previous = nullptr;
};

// A progress display that records the steps and can cancel at a given poll.
struct ProgressLog
{
    QString type;
    // The value stays -1 until the engine calls setMax.
    qint64 max = -1;
    qint64 value = 0;
    int refreshCalls = 0;
    int polls = 0;
    int cancelAtPoll = -1;  // the poll (1-based) from which Cancel reads true
    // The progress destructor sets this, so a test can check that the engine let go of its
    // display.
    bool released = false;
};

class RecordingProgress : public IProgress
{
public:
    // The log is shared so that it survives the progress object, which the engine owns and
    // destroys.
    explicit RecordingProgress(std::shared_ptr<ProgressLog> log) : m_log(std::move(log)) {}
    ~RecordingProgress() override { m_log->released = true; }
    void setProgressType(const QString &s) override { m_log->type = s; }
    void setMax(qint64 v) override { m_log->max = v; }
    // value is the sum of all increments, and refreshCalls counts the calls apart from their size.
    void Refresh(qint64 inc) override
    {
        m_log->value += inc;
        ++m_log->refreshCalls;
    }
    void Wait() override {}
    // Each ProcessEvents counts as one poll. Cancel compares cancelAtPoll with that count, so
    // cancellation holds from poll cancelAtPoll onward, and a value of zero or below never
    // cancels.
    void ProcessEvents() override { ++m_log->polls; }
    bool Cancel() const override { return m_log->cancelAtPoll > 0 && m_log->polls >= m_log->cancelAtPoll; }

private:
    std::shared_ptr<ProgressLog> m_log;
};

// Sets only the ID, type, EM, CP and dry matter. Every other field keeps the new record's default:
// nutrients absent, quantities and proportions zero.
inline std::shared_ptr<clsFeedSheep> feed(qint32 id, const QString &type, OptDouble em, OptDouble cp,
                                          double dmPerc = 100)
{
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(id);
    f->setFeedType(type);
    f->setEM(em);
    f->setCP(cp);
    f->setDMPerc(dmPerc);
    return f;
}

using Candidates = clsNRCEngineSheep::CandidateDict;
using Fixed = clsNRCEngineSheep::FixDict;

// The candidates are keyed by FeedID.
inline std::shared_ptr<Candidates> candidates(std::initializer_list<std::shared_ptr<clsFeedSheep>> feeds)
{
    auto d = std::make_shared<Candidates>();
    for (const auto &f : feeds)
        d->Add(f->FeedID(), f);
    return d;
}

// The fixed feeds are keyed by feed type, the key the tests use to look them up, as in
// FixFeeds()->Item("Forage").
inline std::shared_ptr<Fixed> fixedFeeds(std::initializer_list<std::shared_ptr<clsFeedSheep>> feeds)
{
    auto d = std::make_shared<Fixed>();
    for (const auto &f : feeds)
        d->Add(f->FeedType(), f);
    return d;
}

// A requirement row of its own in the temporary feed database, loaded into a
// new record (all adjusters at their default 100 unless a test sets them).
inline std::shared_ptr<clsNRCSheep> animal(const ruvtest::TempFeedDb &db, const QString &stage, OptDouble dmi,
                                           OptDouble em, OptDouble cp, OptDouble ca = 2.0, OptDouble p = 1.8)
{
    // An absent optional becomes a null QVariant, so the column is stored as NULL.
    auto toVar = [](const OptDouble &v) { return v ? QVariant(*v) : QVariant(); };
    // Deleting first makes a second call with the same stage replace that stage's row instead of
    // adding another.
    db.exec("DELETE FROM Static_NRC_Req WHERE AnimalID='Test' AND StageID=?", {stage});
    // DE is written as 1.2 times EM, so em 4 gives DE 4.8. ADG, VitA and VitE are fixed values,
    // and an absent EM leaves both DE and EM NULL.
    db.exec("INSERT INTO Static_NRC_Req (AnimalID, StageID, WeightID, DMI, ADG, DE, EM, CP, Ca, P, VitA, VitE)"
            " VALUES ('Test', ?, 'W50', ?, 100, ?, ?, ?, ?, ?, 2350, 15)",
            {stage, toVar(dmi), toVar(em ? OptDouble(*em * 1.2) : std::nullopt), toVar(em), toVar(cp), toVar(ca),
             toVar(p)});
    // The record loads its requirements by animal, stage and weight, the same three keys the row
    // was written with.
    auto a = std::make_shared<clsNRCSheep>();
    a->setAnimalID("Test");
    a->setStageID(stage);
    a->setWeightID("W50");
    a->Load();
    return a;
}

} // namespace formtest
