#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <map>
#include <gtest/gtest.h>

#include "foundation/HelpContexts.h"
#include "foundation/clsGlobal.h"
#include "foundation/mdlHelp.h"
#include "platform/HelpBrowser.h"
#include "support/TestEnv.h"

namespace {

const char *const kLanguages[] = {"English", "French"};

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString sourceFolder() { return QStringLiteral(RUVANTA_TEST_SOURCE_DIR "/../src"); }

// The catalogue of help contexts, as its header names them.
std::map<QString, int> catalogue()
{
    std::map<QString, int> out;
    const QString text = readText(sourceFolder() + QStringLiteral("/foundation/HelpContexts.h"));
    const QRegularExpression entry(QStringLiteral(R"(inline\s+constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;)"));
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out[m.captured(1)] = m.captured(2).toInt();
    }
    return out;
}

struct SourceFile
{
    QString path;
    QString text;
};

std::vector<SourceFile> sources()
{
    std::vector<SourceFile> out;
    QDirIterator it(sourceFolder(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.push_back({path, readText(path)});
    }
    return out;
}

// The arguments of each call of 'function' in 'text', split at the top-level commas.
std::vector<QStringList> callArguments(const QString &text, const QString &function)
{
    std::vector<QStringList> calls;
    const QRegularExpression call(QStringLiteral("\\b%1\\s*\\(").arg(function));
    for (auto it = call.globalMatch(text); it.hasNext();) {
        qsizetype i = it.next().capturedEnd();
        int depth = 1;
        QStringList args{QString()};
        for (; i < text.size() && depth > 0; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
                --depth;
            if (depth == 1 && c == QLatin1Char(','))
                args << QString();
            else if (depth > 0)
                args.last() += c;
        }
        for (QString &a : args)
            a = a.simplified();
        calls.push_back(args);
    }
    return calls;
}

QString pagesFolder(const char *language)
{
    clsGlobal g;
    g.setAppPath(ruvtest::TestEnv::appDir());
    g.setLanguage(QString::fromLatin1(language));
    return QFileInfo(mdlHelp::ContextPage(g.HelpFile(), 1)).absolutePath();
}

QStringList pageNames(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// Every link target of a page (href and src), as written.
QStringList links(const QString &html)
{
    QStringList out;
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"));
    for (auto it = link.globalMatch(html); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

void useLanguage(const char *language)
{
    clsGlobal g;
    g.setAppPath(ruvtest::TestEnv::appDir());
    g.setLanguage(QString::fromLatin1(language));
    mdlHelp::SetHelpFile(g.HelpFile());
}

QString shownPage()
{
    HelpBrowser *w = mdlHelp::HelpWindow();
    return w && w->isVisible() ? QFileInfo(w->source().toLocalFile()).fileName() : QString();
}

void closeHelp()
{
    if (HelpBrowser *w = mdlHelp::HelpWindow())
        w->close();
    QApplication::processEvents();
}

} // namespace

// Every help context the code names comes from the one catalogue, no call
// passes a bare number, and every context of the catalogue has its page in
// both languages of the built application folder.
TEST(HelpPages, EveryContextOfTheCodeHasItsPageInBothLanguages)
{
    ruvtest::TestEnv::clearSettings();
    const std::map<QString, int> contexts = catalogue();
    ASSERT_GE(contexts.size(), 10u);
    QSet<int> ids;
    for (const auto &c : contexts)
        EXPECT_FALSE(ids.contains(c.second)) << "context number used twice: " << c.second;
    for (const auto &c : contexts)
        ids.insert(c.second);

    // Where a call takes the context, and which argument it is.
    const std::pair<const char *, int> helpCalls[] = {
        {"ShowHelpContext", 1}, {"InstallContextHelp", 1}, {"MsgBoxHelp", 3}, {"Request", 1}, {"AddF1", 1}};
    const QRegularExpression named(QStringLiteral(R"(\bHelpContext::(\w+))"));
    const QRegularExpression number(QStringLiteral(R"(^\d+$)"));
    QSet<QString> used;
    const std::vector<SourceFile> files = sources();
    ASSERT_FALSE(files.empty());
    for (const SourceFile &f : files) {
        if (f.path.endsWith(QLatin1String("foundation/HelpContexts.h")))
            continue;
        for (auto it = named.globalMatch(f.text); it.hasNext();) {
            const QString name = it.next().captured(1);
            used << name;
            EXPECT_TRUE(contexts.count(name)) << f.path.toStdString() << " names an unknown context " << name.toStdString();
        }
        for (const auto &call : helpCalls)
            for (const QStringList &args : callArguments(f.text, QString::fromLatin1(call.first)))
                if (args.size() > call.second)
                    EXPECT_FALSE(number.match(args.at(call.second)).hasMatch())
                        << f.path.toStdString() << ": " << call.first << " with a bare context number";
        EXPECT_FALSE(f.text.contains(QRegularExpression(QStringLiteral(R"(helpContext\s*=\s*[1-9])")))) << f.path.toStdString();
        EXPECT_FALSE(f.text.contains(QRegularExpression(QStringLiteral(R"re("HelpContextID"\s*,\s*\d)re")))) << f.path.toStdString();
    }
    // The windows and messages of the program name their contexts.
    for (const char *name : {"MainWindow", "FeedLibrary", "DatabaseChoice", "Expert", "Boundaries", "RationFile", "Options", "Blend",
                             "NoPossibleRation", "FeedSelectionCheck"})
        EXPECT_TRUE(used.contains(QString::fromLatin1(name))) << name;

    for (const char *language : kLanguages) {
        clsGlobal g;
        g.setAppPath(ruvtest::TestEnv::appDir());
        g.setLanguage(QString::fromLatin1(language));
        for (const auto &c : contexts) {
            const QString page = mdlHelp::ContextPage(g.HelpFile(), c.second);
            EXPECT_TRUE(QFileInfo::exists(page)) << language << ": no page for " << c.first.toStdString() << " at "
                                                 << page.toStdString();
            EXPECT_TRUE(page.startsWith(QDir(ruvtest::TestEnv::appDir()).absolutePath()));
        }
        EXPECT_TRUE(QFileInfo::exists(mdlHelp::ContentsPage(g.HelpFile()))) << language;
    }
}

// The pages of the two languages match one for one, each is titled, in its
// language, readable UTF-8, with no script and no way out of the help; every
// link leads to a page that exists, every page leads back to the contents, and
// the contents list every page.
TEST(HelpPages, PagesAreCompleteAndTheirLinksResolve)
{
    const QString en = pagesFolder("English");
    const QString fr = pagesFolder("French");
    ASSERT_NE(en, fr);
    const QStringList enPages = pageNames(en);
    ASSERT_GE(enPages.size(), 11);
    EXPECT_EQ(enPages, pageNames(fr));

    const QRegularExpression title(QStringLiteral(R"(<title>\s*([^<]*\S)\s*</title>)"));
    for (const char *language : kLanguages) {
        const QString folder = pagesFolder(language);
        const QString lang = QString::fromLatin1(language).left(2).toLower();
        QSet<QString> listed;
        for (const QString &name : pageNames(folder)) {
            SCOPED_TRACE((QString::fromLatin1(language) + QLatin1Char(' ') + name).toStdString());
            QFile file(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const QString html = QString::fromUtf8(bytes);
            EXPECT_EQ(html.toUtf8(), bytes) << "not UTF-8";
            EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\">").arg(lang)));
            EXPECT_TRUE(title.match(html).hasMatch()) << "no title";
            EXPECT_FALSE(html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
            EXPECT_FALSE(html.contains(QLatin1String("javascript:"), Qt::CaseInsensitive));
            const QStringList targets = links(html);
            if (name != QLatin1String("index.html"))
                EXPECT_TRUE(targets.contains(QLatin1String("index.html"))) << "no way back to the contents";
            for (const QString &target : targets) {
                EXPECT_FALSE(target.contains(QLatin1Char(':'))) << "leaves the help: " << target.toStdString();
                const QString local = target.section(QLatin1Char('#'), 0, 0);
                if (local.isEmpty())
                    continue;
                EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(local))) << "broken link " << target.toStdString();
                if (name == QLatin1String("index.html"))
                    listed << local;
            }
        }
        for (const QString &name : pageNames(folder))
            if (name != QLatin1String("index.html"))
                EXPECT_TRUE(listed.contains(name)) << language << ": the contents do not list " << name.toStdString();
    }
}

// One help window, reused: it opens the page of a context in the language in
// use, with its commands in that language; an unknown context opens the
// contents; links, Back, Forward and Contents move between the pages, and a
// link out of the help is not followed.
TEST(HelpWindow, OpensPagesInTheLanguageInUseAndMovesBetweenThem)
{
    ruvtest::TestEnv::clearSettings();
    struct Case
    {
        const char *language;
        const char *back;
        const char *forward;
        const char *contents;
    };
    const Case cases[] = {{"English", "Back", "Forward", "Contents"}, {"French", "Précédent", "Suivant", "Sommaire"}};
    HelpBrowser *first = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        mdlHelp::ShowHelpContext(nullptr, HelpContext::Options);
        HelpBrowser *w = mdlHelp::HelpWindow();
        ASSERT_NE(w, nullptr);
        if (!first)
            first = w;
        EXPECT_EQ(w, first) << "a second help window";
        EXPECT_EQ(shownPage(), "16.html");
        EXPECT_TRUE(w->source().toLocalFile().contains(c.language == QLatin1String("French") ? "Ruvantafr" : "Ruvantaen"));
        EXPECT_EQ(w->windowTitle(), w->browser()->documentTitle());
        EXPECT_FALSE(w->browser()->toPlainText().contains(QChar(0xFFFD)));
        EXPECT_EQ(w->backAction()->text(), QString::fromUtf8(c.back));
        EXPECT_EQ(w->forwardAction()->text(), QString::fromUtf8(c.forward));
        EXPECT_EQ(w->contentsAction()->text(), QString::fromUtf8(c.contents));

        mdlHelp::ShowHelpContext(nullptr, 999);
        EXPECT_EQ(shownPage(), "index.html");
        emit w->browser()->anchorClicked(QUrl(QStringLiteral("13.html")));
        EXPECT_EQ(shownPage(), "13.html");
        emit w->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
        EXPECT_EQ(shownPage(), "13.html");
        ASSERT_TRUE(w->backAction()->isEnabled());
        w->backAction()->trigger();
        EXPECT_EQ(shownPage(), "index.html");
        ASSERT_TRUE(w->forwardAction()->isEnabled());
        w->forwardAction()->trigger();
        EXPECT_EQ(shownPage(), "13.html");
        w->contentsAction()->trigger();
        EXPECT_EQ(shownPage(), "index.html");
        closeHelp();
    }
}

// Without a help file (a language that has none) F1 shows nothing rather than
// an empty window.
TEST(HelpWindow, NoHelpFileShowsNothing)
{
    closeHelp();
    mdlHelp::SetHelpFile(QString());
    mdlHelp::ShowHelpContext(nullptr, HelpContext::MainWindow);
    EXPECT_EQ(shownPage(), QString());
}

// While a modal dialog is up, the help window takes the keyboard: opened from
// the dialog, or left open before the dialog came up. The dialog stays usable
// too, and the help window stays open after it closes.
TEST(HelpWindow, StaysUsableWhileAModalDialogIsUp)
{
    ruvtest::TestEnv::clearSettings();
    useLanguage("English");
    closeHelp();
    // A long page, so that Page Down scrolls.
    mdlHelp::ShowHelpContext(nullptr, HelpContext::MainWindow);
    HelpBrowser *w = mdlHelp::HelpWindow();
    ASSERT_NE(w, nullptr);
    w->resize(400, 200);

    auto scrolls = [w] {
        QScrollBar *bar = w->browser()->verticalScrollBar();
        bar->setValue(0);
        w->activateWindow();
        w->browser()->setFocus();
        QTest::keyClick(w->windowHandle(), Qt::Key_PageDown);
        return bar->value() > 0;
    };
    EXPECT_TRUE(scrolls());

    for (const bool openedFromTheDialog : {false, true}) {
        SCOPED_TRACE(openedFromTheDialog ? "opened from the dialog" : "open before the dialog");
        if (openedFromTheDialog)
            closeHelp();
        QDialog dialog;
        dialog.setModal(true);
        bool ran = false;
        QTimer::singleShot(0, &dialog, [&] {
            ran = true;
            if (openedFromTheDialog)
                mdlHelp::ShowHelpContext(&dialog, HelpContext::Options);
            w->resize(400, 200);
            EXPECT_EQ(w->attachedTo(), &dialog);
            EXPECT_TRUE(scrolls()) << "the help window is blocked by the dialog";
            // The dialog still answers its keys.
            dialog.activateWindow();
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog is blocked by the help window";
                dialog.reject();
            }
        });
        dialog.exec();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->attachedTo(), nullptr);
        EXPECT_TRUE(scrolls());
    }
    closeHelp();
}

// For a look: RUVANTA_SCREENSHOT_HELP names a folder that receives the help
// window on a few pages in both languages, and on top of a modal dialog.
TEST(HelpWindowShots, ShownForALook)
{
    const QString folder = qEnvironmentVariable("RUVANTA_SCREENSHOT_HELP");
    if (folder.isEmpty())
        GTEST_SKIP() << "no screenshot folder asked for";
    ruvtest::TestEnv::clearSettings();
    const std::pair<const char *, int> pages[] = {{"contents", 999},
                                                  {"main_window", HelpContext::MainWindow},
                                                  {"feed_library", HelpContext::FeedLibrary},
                                                  {"expert", HelpContext::Expert}};
    for (const char *language : kLanguages) {
        useLanguage(language);
        for (const auto &p : pages) {
            mdlHelp::ShowHelpContext(nullptr, p.second);
            HelpBrowser *w = mdlHelp::HelpWindow();
            ASSERT_NE(w, nullptr);
            QApplication::processEvents();
            w->grab().save(QStringLiteral("%1/help_%2_%3.png").arg(folder, QLatin1String(language),
                                                                  QLatin1String(p.first)));
        }
        // A page with tables.
        mdlHelp::HelpWindow()->showPage(QUrl::fromLocalFile(pagesFolder(language) + QStringLiteral("/results.html")));
        QApplication::processEvents();
        mdlHelp::HelpWindow()->grab().save(QStringLiteral("%1/help_%2_results.png").arg(folder, QLatin1String(language)));
        // Opened from a modal dialog: attached to it, in front of it.
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Dialog"));
        dialog.resize(300, 200);
        dialog.setModal(true);
        QTimer::singleShot(50, &dialog, [&] {
            mdlHelp::ShowHelpContext(&dialog, HelpContext::Options);
            QApplication::processEvents();
            mdlHelp::HelpWindow()->grab().save(
                QStringLiteral("%1/help_%2_preferences.png").arg(folder, QLatin1String(language)));
            dialog.reject();
        });
        dialog.exec();
        closeHelp();
    }
}
