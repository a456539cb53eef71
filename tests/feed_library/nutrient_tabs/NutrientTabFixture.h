#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <memory>

#include "feed_library/nutrient_tabs/NutrientTabCatalog.h"
#include "feed_library/nutrient_tabs/ctlNutrientTab.h"
#include "feed_library/nutrient_tabs/mdlCtlShared.h"
#include "feeds/clsFeedSheep.h"
#include "foundation/clsGlobal.h"
#include "platform/FlexGrid.h"
#include "platform/VbFormat.h"
#include "support/LocaleScope.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

namespace nutrienttabs {

// The tabs in the window's order.
enum Tab { Energy, Protein, Mineral, Oligo, Vitamin };

using ruvtest::LocaleScope;

inline QLocale localeFor(const QString &language)
{
    return language == "French" ? QLocale(QLocale::French, QLocale::France)
                                : QLocale(QLocale::English, QLocale::UnitedStates);
}

// A tab in a plain shown window, on fresh settings; message boxes answer OK.
class TabFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        dialogs.defaultMsgBox(vb::vbOK);
        settings("English", "Metric", "Metric");
    }

    void settings(const QString &language, const QString &feedQty, const QString &nutrientQty)
    {
        clsGlobal g;
        g.setLanguage(language);
        g.setUnitFeedQty(feedQty);
        g.setUnitNutrientQty(nutrientQty);
    }

    // Creates the tab (after the settings are made) in a shown host window.
    ctlNutrientTab &open(Tab which)
    {
        host = std::make_unique<QWidget>();
        tab = NutrientTabCatalog()[size_t(which)].create(host.get());
        tab->resize(tab->sizeHint());
        host->resize(tab->sizeHint());
        host->show();
        QApplication::processEvents();
        return *tab;
    }

    // A feed of the type with the values, shown on the tab in "Edit".
    std::shared_ptr<clsFeedSheep> show(const QString &feedType, double dmPerc,
                                       std::initializer_list<std::pair<FeedNutrient, double>> values = {})
    {
        auto feed = std::make_shared<clsFeedSheep>();
        feed->setFeedType(feedType);
        feed->setDMPerc(dmPerc);
        for (const auto &v : values)
            feed->setNutrient(v.first, v.second);
        tab->setFeed(feed);
        tab->DisplayFeed();
        tab->setDisplayMode("Edit");
        tab->RefreshDisplay();
        return feed;
    }

    FlexGrid &grid() { return *tab->Grid(); }
    QString cell(int row, int col) { return grid().TextMatrix(row, col); }
    QLineEdit *editor(int row, int col)
    {
        return qobject_cast<QLineEdit *>(grid().indexWidget(grid().model()->index(row, col)));
    }

    // Keys as the keyboard sends them to the cell editor.
    static void press(QWidget *w, int key, const QString &text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    static int keyOf(QChar ch)
    {
        if (ch.isDigit())
            return Qt::Key_0 + ch.digitValue();
        if (ch.isLetter())
            return Qt::Key_A + (ch.toUpper().unicode() - 'A');
        switch (ch.unicode()) {
        case '-': return Qt::Key_Minus;
        case '.': return Qt::Key_Period;
        case ',': return Qt::Key_Comma;
        default: return Qt::Key_unknown;
        }
    }

    // Opens the cell's editor as the user would (its text selected); null,
    // with the test failed, when none opened.
    QLineEdit *openEditor(int row, int col)
    {
        grid().setRow(row);
        grid().setCol(col);
        grid().EditCell();
        QLineEdit *e = editor(row, col);
        EXPECT_NE(e, nullptr) << "no editor on " << row << "," << col;
        return e;
    }

    // Opens the cell's editor, types the characters (an empty text deletes
    // the selection) and presses Enter.
    void type(int row, int col, const QString &chars, bool enter = true)
    {
        QLineEdit *e = openEditor(row, col);
        if (!e)
            return;
        if (chars.isEmpty())
            press(e, Qt::Key_Delete);
        for (QChar ch : chars)
            press(e, keyOf(ch), QString(ch));
        if (enter) {
            press(e, Qt::Key_Return, "\r");
            QApplication::processEvents();
        }
    }

    // Opens the cell's editor and types the text key by key through the
    // window, as a keyboard's keys arrive, then presses Enter.
    void typeKeys(int row, int col, const QString &chars)
    {
        host->activateWindow();
        QLineEdit *e = openEditor(row, col);
        if (!e)
            return;
        e->setFocus();
        QApplication::processEvents();
        QWindow *window = host->windowHandle();
        for (QChar ch : chars)
            QTest::keyClick(window, ch.toLatin1());
        QTest::keyClick(window, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Moves the pointer over a cell, as the tooltip handler sees it.
    void hover(int row, int col)
    {
        const QRect r = grid().visualRect(grid().model()->index(row, col));
        QMouseEvent e(QEvent::MouseMove, QPointF(r.center()), QPointF(grid().viewport()->mapToGlobal(r.center())),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid().viewport(), &e);
    }

    ruvtest::ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> host;
    ctlNutrientTab *tab = nullptr;
};

} // namespace nutrienttabs
