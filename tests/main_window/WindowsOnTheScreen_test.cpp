// The program's resizable windows opened as a user first opens them, with
// nothing stored for them, on screens of three sizes (and on one beside
// another) and laid out for the program's own font: each lies whole within
// the screen's area for windows, centred, at the size it asks for wherever
// there is room for it. A stored size and place are applied as stored, even
// larger than the screen.
#include "reports/ReportsFixture.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <span>

#include "expert/frmExpert.h"
#include "feed_library/frmFeedLibrary.h"
#include "foundation/mdlRegistry.h"
#include "main_window/frmMain.h"
#include "platform/ToolBarSet.h"
#include "platform/Twips.h"
#include "platform/WindowFrame.h"
#include "reports/clsPrintEngine.h"
#include "shared/IExpert.h"
#include "shared/mdlPanelFactory.h"
#include "support/ScreenArea.h"

namespace {

// The main window's default size as designed, in twips.
constexpr qint32 MainDesignWidth = 12570;
constexpr qint32 MainDesignHeight = 9015;

QSize pixels(qint32 width, qint32 height)
{
    const QScreen *sc = QGuiApplication::primaryScreen();
    return {Twips::ToPixelsX(width, sc), Twips::ToPixelsY(height, sc)};
}

class WindowsOnTheScreen : public rpttest::ReportsTest
{
protected:
    // A window of the table: its name, how a user opens it, and the size it
    // asks for on a screen of that area when nothing is stored.
    struct Window
    {
        const char *name;
        QWidget *(WindowsOnTheScreen::*open)();
        QSize (WindowsOnTheScreen::*wanted)(const QRect &area);
    };
    static std::span<const Window> windows()
    {
        static const Window table[] = {
            {"frmMain", &WindowsOnTheScreen::openMain, &WindowsOnTheScreen::mainWanted},
            {"frmPrintPreview", &WindowsOnTheScreen::openPreview, &WindowsOnTheScreen::previewWanted},
            {"frmExpert", &WindowsOnTheScreen::openExpert, &WindowsOnTheScreen::expertWanted},
            {"frmFeedLibrary", &WindowsOnTheScreen::openFeedLibrary, &WindowsOnTheScreen::feedLibraryWanted},
        };
        return table;
    }

    void SetUp() override
    {
        ReportsTest::SetUp();
        clsGlobal().setLanguage(QStringLiteral("French"));
        Twips::SetLayoutFont(QApplication::font());
    }
    void TearDown() override
    {
        closeAll();
        // Back to the design scale for the other tests of the program.
        QFont tiny = QApplication::font();
        tiny.setPointSizeF(1);
        Twips::SetLayoutFont(tiny);
    }

    static void forget(const char *name)
    {
        mdlRegistry::DeleteRegKey(clsGlobal::AppName(), QStringLiteral("FormPositions"), QString::fromLatin1(name));
    }

    QWidget *openMain()
    {
        main = std::make_unique<frmMain>();
        main->Display();
        return main.get();
    }
    // From the main window's Forage tool.
    QWidget *openFeedLibrary()
    {
        openMain();
        main->ToolClick(main->Toolbar()->Tool("Forage"));
        return frmFeedLibrary::Current();
    }
    // A balanced ration's report, as File > Print preview asks for it.
    QWidget *openPreview()
    {
        clsPrintEngine engine;
        engine.setReportName(QStringLiteral("RationSheepNRC.rpt"));
        engine.setRation(balancedRation());
        engine.Preview();
        return frmPrintPreview::Current();
    }
    // The first adviser on a balanced ration, as Tools > Expert asks for it.
    QWidget *openExpert()
    {
        std::unique_ptr<IExpert> expert = mdlPanelFactory::CreateExpert();
        if (!expert)
            return nullptr;
        expert->setRation(balancedRation());
        expert->CallExpertBrivo();
        return frmExpert::Current();
    }

    QSize mainWanted(const QRect &area)
    {
        // Most of the screen, never less than the design.
        return pixels(MainDesignWidth, MainDesignHeight).expandedTo(area.size() * 4 / 5);
    }
    QSize previewWanted(const QRect &) { return pixels(frmPrintPreview::DefaultWidth, frmPrintPreview::DefaultHeight); }
    QSize expertWanted(const QRect &) { return pixels(frmExpert::DefaultWidth, frmExpert::DefaultHeight); }
    // The default, or more where its texts need it, whatever the screen: the
    // size it takes on a screen with room for anything.
    QSize feedLibraryWanted(const QRect &)
    {
        if (m_feedLibraryWanted)
            return *m_feedLibraryWanted;
        ruvtest::ScreenArea huge({0, 0, 4000, 3000});
        forget("frmFeedLibrary");
        m_feedLibraryWanted = openFeedLibrary()->size();
        closeAll();
        forget("frmFeedLibrary");
        forget("frmMain");
        return *m_feedLibraryWanted;
    }

    void closeAll()
    {
        closePreview();
        if (frmExpert *w = frmExpert::Current())
            w->close();
        if (main && !main->IsUnloaded()) {
            main->setTag(QStringLiteral("UnloadFromAbort"));
            main->close();  // and the feed library it opened
        }
        main.reset();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<frmMain> main;
    // The same on every screen: worked out once.
    std::optional<QSize> m_feedLibraryWanted;
};

TEST_F(WindowsOnTheScreen, WithNothingStoredAWindowLiesWithinTheScreenCentredAtItsSizeWhereThereIsRoom)
{
    const QMargins estimate = WindowFrame::Estimate;
    bool outgrowsTheSmallScreen = false;
    // The last, a screen right of another: the window is centred in its own area.
    const QRect areas[] = {{0, 0, 1024, 768}, {0, 0, 1366, 768}, {0, 0, 1920, 1080}, {1920, 0, 1024, 768}};
    for (const QRect &area : areas) {
        for (const Window &window : windows()) {
            SCOPED_TRACE(QStringLiteral("%1 on %2 x %3 at %4,%5")
                             .arg(QString::fromLatin1(window.name))
                             .arg(area.width())
                             .arg(area.height())
                             .arg(area.x())
                             .arg(area.y())
                             .toStdString());
            ruvtest::ScreenArea screen(area);
            ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), area);
            const QSize wanted = (this->*window.wanted)(area);
            for (const Window &other : windows())
                forget(other.name);

            QWidget *w = (this->*window.open)();
            ASSERT_NE(w, nullptr);
            QApplication::processEvents();
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("\n").toStdString();

            // Whole on the screen, frame included, and centred: the gaps on
            // either side differ by no more than a frame.
            const QRect frame = w->frameGeometry();
            EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << " x "
                                              << frame.height();
            const int left = frame.left() - area.left(), right = area.right() - frame.right();
            const int top = frame.top() - area.top(), bottom = area.bottom() - frame.bottom();
            EXPECT_LE(std::abs(left - right), estimate.left() + estimate.right()) << left << " " << right;
            EXPECT_LE(std::abs(top - bottom), estimate.top() + estimate.bottom()) << top << " " << bottom;

            // Where there is room the size asked for; where there is not, all
            // the room there is, less the frame.
            const QSize room = area.size().shrunkBy(estimate);
            outgrowsTheSmallScreen |= area.width() == 1024 && wanted.width() > room.width();
            if (wanted.width() <= room.width())
                EXPECT_EQ(w->width(), wanted.width());
            else
                EXPECT_GE(w->width(), room.width());
            if (wanted.height() <= room.height())
                EXPECT_EQ(w->height(), wanted.height());
            else
                EXPECT_GE(w->height(), room.height());
            closeAll();
        }
    }
    // Else the small screen shows nothing of the fitting.
    EXPECT_TRUE(outgrowsTheSmallScreen) << "no window asks for more than 1024 pixels under this font";
}

TEST_F(WindowsOnTheScreen, AStoredSizeAndPlaceAreAppliedAsStoredEvenLargerThanTheScreen)
{
    ruvtest::ScreenArea screen({0, 0, 1024, 768});
    const QScreen *sc = QGuiApplication::primaryScreen();
    const QRect stored(-30, -20, 1300, 900);
    for (const Window &window : windows()) {
        SCOPED_TRACE(window.name);
        for (const Window &other : windows())
            forget(other.name);
        const QString section = QStringLiteral("FormPositions\\") + QString::fromLatin1(window.name);
        for (const auto &[name, twips] : {std::pair{"Left", Twips::ScreenFromPixelsX(stored.x(), sc)},
                                          {"Top", Twips::ScreenFromPixelsY(stored.y(), sc)},
                                          {"Width", Twips::FromPixelsX(stored.width(), sc)},
                                          {"Height", Twips::FromPixelsY(stored.height(), sc)}})
            mdlRegistry::SaveRegValue(clsGlobal::AppName(), section, QString::fromLatin1(name), twips);

        QWidget *w = (this->*window.open)();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(w->pos(), stored.topLeft());
        EXPECT_EQ(w->size(), stored.size());
        closeAll();
    }
}

} // namespace
