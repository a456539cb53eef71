#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "foundation/clsGlobal.h"
#include "foundation/mdlHelp.h"
#include "support/TestEnv.h"

namespace {

// The help contexts the windows set: main window, expert window, ration boundaries, preferences, blend dialog.
const int kContexts[] = {1, 5, 13, 16, 22};
const char *const kLanguages[] = {"English", "French"};

QTextBrowser *visibleViewer()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpViewer") && w->isVisible())
            return qobject_cast<QTextBrowser *>(w);
    return nullptr;
}

void closeViewers()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpViewer"))
            w->close();
    QApplication::processEvents();
}

} // namespace

// Every context a window opens has a page in both languages in the built
// application folder, the viewer shows it with a title, and every link on it
// (at least the one back to the main page) leads to a page that exists.
TEST(HelpPages, EveryWindowContextOpensATitledPageInBothLanguages)
{
    ruvtest::TestEnv::clearSettings();
    clsGlobal g;
    g.setAppPath(ruvtest::TestEnv::appDir());
    for (const char *language : kLanguages) {
        g.setLanguage(QString::fromLatin1(language));
        mdlHelp::SetHelpFile(g.HelpFile());
        for (int context : kContexts) {
            SCOPED_TRACE(QStringLiteral("%1 page %2").arg(QLatin1String(language)).arg(context).toStdString());
            const QString page = mdlHelp::ContextPage(mdlHelp::HelpFile(), context);
            ASSERT_TRUE(QFileInfo::exists(page)) << page.toStdString();
            EXPECT_TRUE(page.startsWith(QDir(ruvtest::TestEnv::appDir()).absolutePath()));

            mdlHelp::ShowHelpContext(nullptr, context);
            QTextBrowser *viewer = visibleViewer();
            ASSERT_NE(viewer, nullptr);
            EXPECT_EQ(QFileInfo(viewer->source().toLocalFile()).canonicalFilePath(),
                      QFileInfo(page).canonicalFilePath());
            EXPECT_FALSE(viewer->documentTitle().trimmed().isEmpty());
            EXPECT_EQ(viewer->windowTitle(), viewer->documentTitle());
            // The accented French texts are read as UTF-8.
            EXPECT_FALSE(viewer->toPlainText().contains(QChar(0xFFFD)));
            EXPECT_FALSE(viewer->documentTitle().contains(QChar(0xFFFD)));

            QFile file(page);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            if (context != 1)
                EXPECT_TRUE(html.contains(QLatin1String("href=\"1.html\"")));
            const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QString target = QFileInfo(page).dir().filePath(it.next().captured(1));
                EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
            }
        }
    }
    closeViewers();
}

// Without a help file (a language that has none) F1 shows nothing rather than
// an empty viewer.
TEST(HelpPages, NoHelpFileShowsNoViewer)
{
    closeViewers();
    mdlHelp::SetHelpFile(QString());
    mdlHelp::ShowHelpContext(nullptr, 1);
    EXPECT_EQ(visibleViewer(), nullptr);
}
