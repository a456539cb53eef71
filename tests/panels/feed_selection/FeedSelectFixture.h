#pragma once

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <deque>
#include <memory>

#include "foundation/IProgress.h"
#include "foundation/clsGlobal.h"
#include "panels/feed_selection/ctlFeedSelect.h"
#include "platform/DialogService.h"
#include "platform/ImageCombo.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace feedseltest {

// Records every message box; answers OK (Ignore for a failure box).
class RecordingDialogs : public DialogService
{
public:
    struct Box
    {
        QString prompt;
        int buttons;
        QString title;
        int helpContext = 0;
    };
    // Installs itself as the dialog service and keeps the one it replaced; the destructor puts
    // that one back.
    RecordingDialogs() { m_previous = DialogService::setInstance(this); }
    ~RecordingDialogs() override { DialogService::setInstance(m_previous); }

    int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *) override
    {
        boxes.push_back({prompt, buttons, title});
        // The low three bits pick the button set, so an Abort/Retry/Ignore failure box gets Ignore
        // and every other box gets OK.
        return (buttons & 7) == vb::vbAbortRetryIgnore ? vb::vbIgnore : vb::vbOK;
    }
    int MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int helpContext, QWidget *) override
    {
        boxes.push_back({prompt, buttons, title, helpContext});
        return vb::vbOK;
    }
    QString InputBox(const QString &, const QString &, const QString &, QWidget *) override { return {}; }
    FileDialogResult ShowOpen(const FileDialogOptions &) override { return {}; }
    FileDialogResult ShowSave(const FileDialogOptions &) override { return {}; }
    QString BrowseFolder(const QString &, const QString &, QWidget *) override { return {}; }

    // Boxes that are not failure reports.
    std::vector<Box> messages() const
    {
        // A box counts as a failure only by its title "Erreur"; every other box is a message, so
        // each recorded box lands in exactly one of the two lists.
        std::vector<Box> out;
        for (const Box &b : boxes)
            if (b.title != QLatin1String("Erreur"))
                out.push_back(b);
        return out;
    }
    QStringList failures() const
    {
        QStringList out;
        for (const Box &b : boxes)
            if (b.title == QLatin1String("Erreur"))
                out << b.prompt;
        return out;
    }

    std::vector<Box> boxes;

private:
    DialogService *m_previous = nullptr;
};

// A progress display that counts its calls and can turn Cancel on after a
// number of reads.
struct ProgressLog
{
    int created = 0;
    int waits = 0;
    int cancelReads = 0;
    // Reads before the limit answer false, e.g. with 2 the first two reads are false and the third
    // and later ones are true.
    int cancelAfterReads = -1;   // -1: never
};

class RecordingProgress : public IProgress
{
public:
    // Each display the panel's factory makes bumps created, so tests can count how many progress
    // displays a run opened.
    explicit RecordingProgress(std::shared_ptr<ProgressLog> log) : m_log(std::move(log)) { ++m_log->created; }
    void setProgressType(const QString &) override {}
    void setMax(qint64) override {}
    void Refresh(qint64) override {}
    void Wait() override { ++m_log->waits; }
    void ProcessEvents() override {}
    bool Cancel() const override
    {
        // Counted on every read, even when cancelling is off.
        ++m_log->cancelReads;
        return m_log->cancelAfterReads >= 0 && m_log->cancelReads > m_log->cancelAfterReads;
    }

private:
    std::shared_ptr<ProgressLog> m_log;
};

// A fresh feed database copied from the master database, fresh settings in
// English and metric units, and a panel on it.
class FeedSelectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are cleared before anything is written, so nothing stored by an earlier test
        // carries over.
        ruvtest::TestEnv::clearSettings();
        db = std::make_unique<ruvtest::TempFeedDb>();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        clsGlobal g;
        g.setLanguage(QStringLiteral("English"));
        g.setUnitFeedQty(QStringLiteral("Metric"));
        g.setIncludeMultiFeed(QStringLiteral("1"));
        progressLog = std::make_shared<ProgressLog>();
    }
    void TearDown() override
    {
        // The panel is destroyed first, then the database is removed.
        panel.reset();
        db.reset();
    }

    ctlFeedSelect &makePanel()
    {
        panel = std::make_unique<ctlFeedSelect>();
        auto log = progressLog;
        // Every display the panel makes shares this one log by pointer, so counts add up across
        // displays.
        panel->setProgressFactory([log] { return std::make_unique<RecordingProgress>(log); });
        return *panel;
    }

    // Adds an active feed with its names; returns its FeedID.
    qint32 addFeed(const QString &type, const QString &filter, const QString &english, double dm,
                   QVariant em = {}, QVariant cp = {}, const QString &french = {})
    {
        db->exec(QStringLiteral("INSERT INTO tbFeedNRC (FeedType, IsActive, Filter, DMPerc, EM, CP) VALUES (?, 1, ?, ?, ?, ?)"),
                 {type, filter, dm, em, cp});
        // Takes the new row's ID as the table's highest FeedID, which holds when the insert got
        // the largest ID.
        const qint32 id = db->scalar(QStringLiteral("SELECT MAX(FeedID) FROM tbFeedNRC")).toInt();
        db->exec(QStringLiteral("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, 'English', ?)"),
                 {id, english});
        db->exec(QStringLiteral("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, 'French', ?)"),
                 {id, french.isEmpty() ? english : french});
        return id;
    }

    // English names of the active feeds of a type (library feeds included or not), sorted as the lists sort.
    QStringList activeNames(const QString &type, bool includeDefault) const
    {
        QStringList names;
        const auto rows = db->rows(
            QStringLiteral("SELECT d.\"Desc\", f.Filter FROM tbFeedNRC f JOIN tbFeedDescNRC d ON f.FeedID = d.FeedID"
                           " WHERE f.IsActive = 1 AND f.FeedType = ? AND d.LanguageID = 'English'"),
            {type});
        for (const auto &r : rows)
            if (includeDefault || r.at(1).toString() != QLatin1String("Default"))
                names << r.at(0).toString();
        // Under the C locale, US English collation is used instead. The comparison ignores case,
        // and the stable sort keeps equal names in query order.
        QCollator c{QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return c.compare(a, b) < 0; });
        return names;
    }

    static QStringList texts(const ImageCombo *cbo)
    {
        QStringList out;
        // Combo items are numbered from 1 through ItemCount inclusive.
        for (int i = 1; i <= cbo->ItemCount(); ++i)
            out << cbo->ItemText(i);
        return out;
    }
    static QStringList keys(const ImageCombo *cbo)
    {
        QStringList out;
        for (int i = 1; i <= cbo->ItemCount(); ++i)
            out << cbo->ItemKey(i);
        return out;
    }
    // Builds a combo item key, e.g. id 12 and type "Energy" give "12|Energy".
    static QString key(qint32 id, const QString &type) { return QString::number(id) + QLatin1Char('|') + type; }

    // Chooses an item of a slot by key, as the user would (Click).
    void choose(int slot, const QString &k)
    {
        ASSERT_TRUE(panel->cboFeed(slot)->SelectKey(k)) << k.toStdString();
        // The Click handler is then called directly, as a user's choice would trigger it.
        panel->cboFeed_Click(qint16(slot));
    }

    std::unique_ptr<ruvtest::TempFeedDb> db;
    std::unique_ptr<ctlFeedSelect> panel;
    std::shared_ptr<ProgressLog> progressLog;
    // A member, so it is installed before SetUp runs and stays in place until the fixture is
    // destroyed.
    RecordingDialogs dialogs;
};

} // namespace feedseltest
