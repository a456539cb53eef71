// What a first start of the whole program leaves in the settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "foundation/MainWindowHooks.h"
#include "foundation/clsGlobal.h"
#include "foundation/mdlMain.h"
#include "foundation/mdlRegistry.h"
#include "main_window/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

TEST(StartUpSettings, AdjustersAreStoredOnlyUnderAKnownAnimalAndStage)
{
    ruvtest::TestEnv::clearSettings();
    mdlMain::ReleaseInstanceLock();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ruvtest::ScriptedDialogs dialogs;
    dialogs.answerOpen(dir.filePath("flock.rvd"));
    dialogs.answerMsgBox(vb::vbYes);  // create it

    // The program's own start-up, with its real main window and panels.
    MainWindowHooks::SetMainWindowFactory([] { return new frmMain; });
    mdlMain::StartUp(ruvtest::TestEnv::appDir());
    MainWindowHooks::SetMainWindowFactory(nullptr);
    auto *window = dynamic_cast<frmMain *>(mdlMain::StartedMainWindow());
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();

    mdlRegistry::Flush();
    QFile file(QSettings(QSettings::IniFormat, QSettings::UserScope, "Tarnholm", "Ruvanta").fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());

    // The panel shows the stored animal and stage (a ewe at maintenance at
    // first), so their adjusters are known; none without an animal or stage.
    EXPECT_TRUE(text.contains("Adjusters\\Ewe\\Maint\\DMI=100")) << text.toStdString();
    static const QRegularExpression bare(QStringLiteral("^Adjusters\\\\(\\\\)*(DMI|E|P)="),
                                         QRegularExpression::MultilineOption);
    EXPECT_FALSE(text.contains(bare)) << text.toStdString();
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Tarnholm", "Ruvanta");
    for (const QString &key : settings.allKeys()) {
        if (!key.startsWith("Animal/Adjusters/"))
            continue;
        const QStringList parts = key.split('/');
        EXPECT_EQ(parts.size(), 5) << key.toStdString();
        EXPECT_FALSE(parts.contains(QString())) << key.toStdString();
    }

    window->setTag(mdlMain::UnloadFromAbort);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mdlMain::ReleaseInstanceLock();
}
