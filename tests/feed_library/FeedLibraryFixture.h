#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "feed_library/clsFeedLibrary.h"
#include "feed_library/frmFeedLibrary.h"
#include "feed_library/nutrient_tabs/ctlNutrientTab.h"
#include "feeds/clsFeedSheep.h"
#include "foundation/clsGlobal.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/NumericSpin.h"
#include "platform/ToolBarSet.h"
#include "shared/IMainWindow.h"
#include "support/LocaleScope.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

QT_BEGIN_NAMESPACE
// Readable failures for texts and lists of texts.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(" | ").toStdString() << ']'; }
QT_END_NAMESPACE

namespace feedlib {

// The window that opens the feed library: it records every feed
// notification as "Action(key,filter,desc)".
class RecordingCaller : public QWidget, public IMainWindow
{
public:
    RecordingCaller() { resize(400, 300); }
    bool RationIsOpen() const override { return rationOpen; }
    QString OpenRationName() const override { return rationName; }
    void HandleRefreshFeed(const QString &a, const QString &k, const QString &f, const QString &d) override
    {
        calls << a + "(" + k + "," + f + "," + d + ")";
    }
    void HandleRefreshOptions(const QString &) override {}

    QStringList calls;
    bool rationOpen = false;
    QString rationName;
};

using ruvtest::LocaleScope;

// A fresh feed database, fresh settings (English, metric units, view "All"),
// a recording caller and scripted dialogs; the feed library window is opened
// through a launcher as the program's callers open it.
class FeedLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        clsGlobal g;
        g.setDatabasePathAndName(db.path());
        g.setLanguage("English");
        g.setUnitFeedQty("Metric");
        g.setUnitNutrientQty("Metric");
        g.setFeedFilter("All");
        g.setFeedType("Forage");
        caller = std::make_unique<RecordingCaller>();
        caller->show();
    }

    void TearDown() override
    {
        closeWindow();
        caller.reset();
    }

    static void closeWindow()
    {
        delete frmFeedLibrary::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the window as a caller does: type, key, explicitly.
    frmFeedLibrary &open(const QString &type, const QString &key = {}, bool explicitly = false)
    {
        launcher.setCalledFeedType(type);
        launcher.setCalledSelectedFeedKey(key);
        launcher.setCalledExplicitly(explicitly);
        launcher.setRationIsOpen(caller->rationOpen);
        launcher.setRationName(caller->rationName);
        launcher.setCaller(caller.get());
        launcher.Display();
        EXPECT_NE(frmFeedLibrary::Current(), nullptr);
        return *frmFeedLibrary::Current();
    }

    frmFeedLibrary &w() { return *frmFeedLibrary::Current(); }
    QAction *tool(const char *id) { return w().Toolbar()->Tool(id); }
    void click(const char *id) { tool(id)->trigger(); }
    bool enabled(const char *id) { return w().Toolbar()->isEnabled(id); }
    bool checked(const char *id) { return w().Toolbar()->isChecked(id); }
    QString sequence() { return tool("Sequence")->text(); }

    QStringList listTexts()
    {
        QStringList out;
        for (int i = 1; i <= w().cboDesc()->ItemCount(); ++i)
            out << w().cboDesc()->ItemText(i);
        return out;
    }
    QString shownName() { return w().cboDesc()->EditText(); }
    QString shownKey() { return w().CurrentFeed() ? key(w().CurrentFeed()->FeedID(), w().CurrentFeed()->FeedType()) : QString(); }
    static QString key(qint32 id, const QString &type) { return QString::number(id) + "|" + type; }

    // A feed row of the test's own with its names (the French one defaults to the English).
    qint32 addFeed(const QString &type, const QString &filter, const QString &name, double dm = 90,
                   const QString &created = "2020-01-01T00:00:00.000", int active = 1, const QString &french = {})
    {
        db.exec("INSERT INTO tbFeedNRC (FeedType, IsActive, Filter, DMPerc, DateCreated, Cost, CP, EM)"
                " VALUES (?, ?, ?, ?, ?, 10000, 12.5, 2.4)",
                {type, active, filter, dm, created});
        const qint32 id = db.scalar("SELECT MAX(FeedID) FROM tbFeedNRC").toInt();
        db.exec("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, 'English', ?)", {id, name});
        db.exec("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, 'French', ?)",
                {id, french.isEmpty() ? name : french});
        return id;
    }
    QVariant stored(qint32 id, const QString &column)
    {
        return db.scalar("SELECT " + column + " FROM tbFeedNRC WHERE FeedID = ?", {id});
    }

    // The cell editor of a tab's dry-matter cell: types a value and Enter.
    void typeInTab(const QString &tabKey, int row, const QString &text)
    {
        w().SelectTab(tabKey);
        FlexGrid *grid = w().NutrientTab(tabKey)->Grid();
        grid->setRow(row);
        grid->setCol(2);
        grid->EditCell();
        auto *e = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(row, 2)));
        ASSERT_NE(e, nullptr);
        e->selectAll();
        e->insert(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(e, &enter);
        QApplication::processEvents();
    }
    // Changes the dry matter as the user does.
    void setDM(double v) { w().spnDMPerc()->setValue(v); }
    // Types a character into the feed list.
    void typeInList(QChar ch, int qtKey)
    {
        QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w().cboDesc(), &e);
    }

    // Runs 'act' once on the modal dialog that 'find' finds, as soon as it is
    // shown (the window may let events run before it opens the dialog).
    template <typename Find, typename Act>
    static void whenShown(Find find, Act act)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, find, act] {
            if (auto *d = find(); d && d->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(d);
            }
        });
        timer->start(5);
    }

    ruvtest::TempFeedDb db;
    ruvtest::ScriptedDialogs dialogs;
    std::unique_ptr<RecordingCaller> caller;
    clsFeedLibrary launcher;
};

} // namespace feedlib
