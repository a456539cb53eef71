#include <gtest/gtest.h>

#include "platform/DialogService.h"
#include "support/ScriptedDialogs.h"

TEST(DialogService, ClassicFiltersBecomeQtFilters)
{
    EXPECT_EQ(DialogService::QtFilters("Ruvanta files (*.rvr)|*.rvr"), QStringList{"Ruvanta files (*.rvr)"});
    EXPECT_EQ(DialogService::QtFilters("Databases|*.rvd;*.mdb|All|*.*"),
              (QStringList{"Databases (*.rvd *.mdb)", "All (*.*)"}));
    EXPECT_TRUE(DialogService::QtFilters("").isEmpty());
}

TEST(DialogService, ScriptedServiceIsInstalledForItsLifetime)
{
    DialogService *before = &DialogService::instance();
    {
        ruvtest::ScriptedDialogs dialogs;
        EXPECT_EQ(&DialogService::instance(), &dialogs);
        dialogs.answerMsgBox(vb::vbYes).answerInput("Hay").answerSave("/tmp/r.rvr").answerOpen("");
        EXPECT_EQ(DialogService::instance().MsgBox("Leave Ruvanta?", vb::vbYesNo + vb::vbQuestion, "Ruvanta"), vb::vbYes);
        EXPECT_EQ(DialogService::instance().InputBox("Name?"), "Hay");
        FileDialogOptions o;
        o.title = "Save";
        const FileDialogResult saved = DialogService::instance().ShowSave(o);
        EXPECT_TRUE(saved.accepted);
        EXPECT_EQ(saved.FileTitle, "r.rvr");
        EXPECT_FALSE(DialogService::instance().ShowOpen(o).accepted);
        EXPECT_EQ(dialogs.calls().size(), 4u);
        EXPECT_EQ(dialogs.calls()[0].buttons, vb::vbYesNo + vb::vbQuestion);
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }
    EXPECT_EQ(&DialogService::instance(), before);
}
