/*
 * Tests ToolBarSet on a main window through a fixture that builds one bar, "Types", holding three
 * state buttons in the group "Kinds", a drop-down button tied to a menu tool, and a label.
 * clicksWhile collects the IDs of the ToolClick signals raised while one action runs. The tests
 * use it to tell clicks a user makes (Tool(...)->trigger()) from checks made by code (setChecked).
 * They cover the three group policies, which tools may be checked, how a drop-down's menu is
 * refilled each time it opens, label captions, and down pictures.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "platform/Failure.h"
#include "platform/ToolBarSet.h"

namespace {

// A window with three state buttons in one group on a bar, a drop-down
// button that opens a menu tool, and a label.
class ToolBarStates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a new set built on its own window; the fixture never deletes it.
        set = new ToolBarSet(&window);
        set->AddBar("Types", ToolBarSet::BarToolbar);
        for (const char *t : {"Hay", "Corn", "Soy"}) {
            set->AddTool(t, ToolBarSet::ToolStateButton);
            set->setGroup(t, "Kinds");
            // The order of insertion is the bar's order, which BarContents reports as Hay, Corn,
            // Soy, Views and Where.
            set->InsertTool("Types", t);
        }
        set->AddTool("Views", ToolBarSet::ToolDropDownButton);
        set->AddTool("Popup", ToolBarSet::ToolMenu);
        set->AddTool("Where", ToolBarSet::ToolLabel);
        set->InsertTool("Types", "Views");
        set->InsertTool("Types", "Where");
        // The drop-down is tied to its menu only after both tools exist.
        set->setDropDownMenu("Views", "Popup");
    }

    QStringList clicksWhile(const std::function<void()> &act)
    {
        QStringList clicks;
        // The lambda holds clicks by reference, so the connection is cut before the list goes out
        // of scope; otherwise a later signal would write to a dead list.
        auto c = QObject::connect(set, &ToolBarSet::ToolClick,
                                  [&clicks](QAction *a) { clicks << ToolBarSet::ToolID(a); });
        act();
        QObject::disconnect(c);
        return clicks;
    }

    QMainWindow window;
    ToolBarSet *set = nullptr;
};

} // namespace

TEST_F(ToolBarStates, CheckingByCodeRaisesNoClickAndExclusiveGroupsKeepOne)
{
    set->setGroupPolicy("Kinds", ToolBarSet::GroupPolicy::Exclusive);
    // A check made by code raises no ToolClick, so the list stays empty.
    EXPECT_TRUE(clicksWhile([&] { set->setChecked("Hay", true); }).isEmpty());
    EXPECT_EQ(set->CheckedTool("Kinds"), "Hay");

    // A user's click checks the tool (unchecking the others) before it is reported.
    bool checkedWhenReported = false;
    // Runs alongside clicksWhile's connection and records the state at the moment of the signal:
    // Corn already checked and Hay already unchecked.
    auto c = QObject::connect(set, &ToolBarSet::ToolClick,
                              [&](QAction *a) { checkedWhenReported = a->isChecked() && !set->isChecked("Hay"); });
    EXPECT_EQ(clicksWhile([&] { set->Tool("Corn")->trigger(); }), QStringList{"Corn"});
    QObject::disconnect(c);
    EXPECT_TRUE(checkedWhenReported);
    EXPECT_EQ(set->CheckedTool("Kinds"), "Corn");

    // Clicking the checked tool keeps it checked; code may still uncheck it.
    EXPECT_EQ(clicksWhile([&] { set->Tool("Corn")->trigger(); }), QStringList{"Corn"});
    EXPECT_TRUE(set->isChecked("Corn"));
    set->setChecked("Corn", false);
    EXPECT_EQ(set->CheckedTool("Kinds"), QString());

    // At most one: a click on the checked tool unchecks it.
    set->setGroupPolicy("Kinds", ToolBarSet::GroupPolicy::ExclusiveOptional);
    // Under ExclusiveOptional the first trigger checks Soy and the second unchecks it, so no tool
    // of the group is checked.
    set->Tool("Soy")->trigger();
    set->Tool("Soy")->trigger();
    EXPECT_EQ(set->CheckedTool("Kinds"), QString());

    // Independent: several at once.
    set->setGroupPolicy("Kinds", ToolBarSet::GroupPolicy::Independent);
    set->setChecked("Hay", true);
    set->setChecked("Soy", true);
    EXPECT_TRUE(set->isChecked("Hay"));
    EXPECT_TRUE(set->isChecked("Soy"));
    EXPECT_EQ(set->groupPolicy("Kinds"), ToolBarSet::GroupPolicy::Independent);
}

TEST_F(ToolBarStates, OnlyStateButtonsCanBeChecked)
{
    // Views is a drop-down button and Nothing is no tool; both throw.
    EXPECT_THROW(set->setChecked("Views", true), Failure);
    EXPECT_THROW(set->setChecked("Nothing", true), Failure);
}

TEST_F(ToolBarStates, DropDownOpensItsMenuAfterTheWindowFilledIt)
{
    // widgetForAction gives the widget the bar made for the action; qobject_cast gives null if
    // that is not a QToolButton, hence the ASSERT.
    auto *button = qobject_cast<QToolButton *>(set->Bar("Types")->widgetForAction(set->Tool("Views")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(button->defaultAction()->menu<QMenu *>(), set->Menu("Popup"));

    QStringList dropDowns;
    QObject::connect(set, &ToolBarSet::ToolDropDown, [&](QAction *a) {
        dropDowns << ToolBarSet::ToolID(a);
        set->ClearMenu("Popup");
        set->InsertMenuItem("Popup", "Soy");
        set->InsertMenuItem("Popup", ToolBarSet::SeparatorID);
        set->InsertMenuItem("Popup", "Hay");
    });
    // Emitting aboutToShow stands in for the menu opening without showing it; the ToolDropDown
    // handler clears and refills it. SeparatorID reads back as "separator".
    emit set->Menu("Popup")->aboutToShow();
    EXPECT_EQ(dropDowns, QStringList{"Views"});
    EXPECT_EQ(set->MenuContents("Popup"), (QStringList{"Soy", "separator", "Hay"}));
    // Filled again, the menu holds the same items once.
    emit set->Menu("Popup")->aboutToShow();
    EXPECT_EQ(set->MenuContents("Popup"), (QStringList{"Soy", "separator", "Hay"}));
    // Clearing takes the items out of the menu, never the tools themselves.
    set->ClearMenu("Popup");
    EXPECT_TRUE(set->MenuContents("Popup").isEmpty());
    EXPECT_TRUE(set->HasTool("Soy"));
    EXPECT_EQ(set->BarContents("Types"), (QStringList{"Hay", "Corn", "Soy", "Views", "Where"}));
}

TEST_F(ToolBarStates, LabelShowsItsCaption)
{
    auto *label = qobject_cast<QLabel *>(set->Bar("Types")->widgetForAction(set->Tool("Where")));
    ASSERT_NE(label, nullptr);
    // The leading space is part of the caption and reaches the label unchanged.
    set->setCaption("Where", " Forage 3 of 25");
    EXPECT_EQ(label->text(), " Forage 3 of 25");
    set->setCaption("Where", " Fourrage 3 de 25");
    EXPECT_EQ(label->text(), " Fourrage 3 de 25");
}

TEST_F(ToolBarStates, DownPictureShowsOnlyWhileChecked)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // A tool whose only picture is its down picture (a check mark).
    set->setPictures("Soy", QIcon(), QIcon());
    set->setDownPicture("Soy", QIcon(red));
    const QIcon icon = set->Tool("Soy")->icon();
    const QImage on = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).toImage();
    const QImage off = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).toImage();
    EXPECT_EQ(on.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(off.pixelColor(8, 8).alpha(), 0);
}
