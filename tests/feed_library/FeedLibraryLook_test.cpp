/*
 * Checks the feed library's look rather than its behaviour. With a published and a user feed, in
 * English and French and in metric and US units, every caption must fit its control, and the memo
 * dialog must show its whole buttons. expectCaptionsFit measures each visible label, the check
 * box, the My Feed button and the spin boxes against their own widths. Setting
 * RUVANTA_SHOTS_FEED_LIBRARY to a folder also saves a picture of each case, and
 * RUVANTA_SHOTS_LANGUAGES can limit which languages run.
 */
#include "FeedLibraryFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QStatusBar>

#include "feed_library/frmMemo.h"

using namespace feedlib;

namespace {

// Every caption of the window's fields and buttons fits its control.
void expectCaptionsFit(frmFeedLibrary &w, const QString &what)
{
    for (QLabel *l : {w.lblIFN(), w.lblDMPerc(), w.lblCost(), w.lblUnitCost(), w.lblRefusal(), w.lblDateCreated()}) {
        // Hidden controls are skipped, since they need not have a usable size.
        if (!l->isVisible())
            continue;
        // The text width, measured in the label's own font, must fit the label's width, and the
        // label must be at least one line of that font tall.
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width())
            << what.toStdString() << ": " << l->objectName().toStdString() << " '" << l->text().toStdString() << "'";
        EXPECT_GE(l->height(), l->fontMetrics().height()) << what.toStdString() << " " << l->objectName().toStdString();
    }
    QCheckBox *chk = w.chkActivateFeed();
    if (chk->isVisible())
        EXPECT_LE(chk->sizeHint().width(), chk->width()) << what.toStdString() << ": " << chk->text().toStdString();
    QPushButton *my = w.cmdDuplicate();
    // At least 8 pixels must be left beside the text for the button's frame.
    EXPECT_LE(my->fontMetrics().horizontalAdvance(my->text()) + 8, my->width()) << what.toStdString();
    for (NumericSpin *s : {w.spnDMPerc(), w.spnCost(), w.spnRefusal()}) {
        if (!s->isVisible())
            continue;
        // Each visible spin box must be at least as wide as its minimum size hint.
        EXPECT_LE(s->minimumSizeHint().width(), s->width()) << what.toStdString() << " " << s->objectName().toStdString();
    }
}

} // namespace

// The window in both languages and both unit systems, with a published feed
// (locked) and a user feed in the edit look; screenshots when
// RUVANTA_SHOTS_FEED_LIBRARY names a folder.
TEST_F(FeedLibraryTest, PublishedAndUserFeedsInBothLanguagesAndUnits)
{
    const QString shots = qEnvironmentVariable("RUVANTA_SHOTS_FEED_LIBRARY");
    // The folder is made only when pictures are wanted.
    if (!shots.isEmpty())
        QDir().mkpath(shots);
    const qint32 user = addFeed("Forage", "User", "Oat hay, our own", 88.5, "2024-03-05T10:00:00.000", 1,
                                QString::fromUtf8("Foin d'avoine, le nôtre"));
    db.exec("UPDATE tbFeedNRC SET Cost = 4500, Refusal = 5, EM = 2.05, DE = 2.5, VitA = 1200 WHERE FeedID = ?", {user});
    const qint32 alfalfa = db.feedIdByName("Alfalfa meal");
    // An IFN on the published feed gives its IFN label something to show; the label is checked
    // below to be visible only for that feed.
    db.exec("UPDATE tbFeedNRC SET IFN = '1-00-023' WHERE FeedID = ?", {alfalfa});
    // A screenshot run may take one language (with its locale in LANG).
    const QStringList only = qEnvironmentVariable("RUVANTA_SHOTS_LANGUAGES").split(',', Qt::SkipEmptyParts);
    for (const char *language : {"English", "French"}) {
        if (!only.isEmpty() && !only.contains(language))
            continue;
        // The default locale follows the language, so numbers typed below through QLocale() use
        // that locale's decimal sign, a comma in French Canada.
        LocaleScope locale(QString(language) == "French" ? QLocale(QLocale::French, QLocale::Canada)
                                                         : QLocale(QLocale::English, QLocale::UnitedStates));
        for (const char *units : {"Metric", "US"}) {
            clsGlobal g;
            g.setLanguage(language);
            g.setUnitFeedQty(units);
            g.setUnitNutrientQty(units);
            for (const qint32 id : {alfalfa, user}) {
                // Names the case, for example user-French-US, and its picture file.
                const QString what = QString("%1-%2-%3").arg(id == user ? "user" : "published", language, units);
                SCOPED_TRACE(what.toStdString());
                closeWindow();
                open("Forage", key(id, "Forage"), true);
                w().resize(w().size());
                QApplication::processEvents();
                ASSERT_EQ(shownKey(), key(id, "Forage"));
                expectCaptionsFit(w(), what);
                EXPECT_EQ(w().lblIFN()->isVisible(), id == alfalfa);
                // Only the user feed shows an editable cost.
                EXPECT_EQ(w().spnCost()->isVisible(), id == user);
                if (id == user) {
                    // The cost follows its unit: 0.45 per kg, 0.20 per lb.
                    EXPECT_DOUBLE_EQ(w().spnCost()->value(), QString(units) == "US" ? 0.20 : 0.45);
                    EXPECT_TRUE(w().lblUnitCost()->text().endsWith(QString(units) == "US" ? "/lb" : "/kg"));
                    // The user edits a value: the edit look with a changed dry matter.
                    setDM(86);
                    // Typed through the locale, so the French case enters 2,10 and the English
                    // case 2.10.
                    typeInTab("mctlEnergy", 2, QLocale().toString(2.1, 'f', 2));
                }
                if (!shots.isEmpty()) {
                    w().SelectTab("mctlEnergy");
                    QApplication::processEvents();
                    w().grab().save(QDir(shots).filePath(what + ".png"));
                }
                // No answers the save question that closing the edited user feed asks.
                dialogs.defaultMsgBox(vb::vbNo);
                closeWindow();
            }
        }
    }
}

// The memo dialog over a user feed, in both languages; screenshots when
// RUVANTA_SHOTS_FEED_LIBRARY names a folder.
TEST_F(FeedLibraryTest, MemoDialogInBothLanguages)
{
    const QString shots = qEnvironmentVariable("RUVANTA_SHOTS_FEED_LIBRARY");
    const QStringList only = qEnvironmentVariable("RUVANTA_SHOTS_LANGUAGES").split(',', Qt::SkipEmptyParts);
    const qint32 user = addFeed("Forage", "User", "Oat hay, our own", 88.5, "2024-03-05T10:00:00.000", 1,
                                QString::fromUtf8("Foin d'avoine, le nôtre"));
    db.exec("UPDATE tbFeedNRC SET Memo = ? WHERE FeedID = ?",
            {QString::fromUtf8("Cut on 12 June, baled dry.\nSecond field: more clover (≈ 30 %)."), user});
    for (const char *language : {"English", "French"}) {
        if (!only.isEmpty() && !only.contains(language))
            continue;
        clsGlobal().setLanguage(language);
        closeWindow();
        open("Forage", key(user, "Forage"), true);
        QString title, ok, cancel;
        // whenShown waits for the memo dialog under the current library window and runs the checks
        // while it is up. The texts are copied out because the dialog is gone by the time
        // cmdMemo_Click returns.
        whenShown([] { return frmFeedLibrary::Current()->findChild<frmMemo *>(); },
                  [&](frmMemo *d) {
                      QApplication::processEvents();
                      title = d->windowTitle();
                      ok = d->cmdOK()->text();
                      cancel = d->cmdCancel()->text();
                      // The buttons show their whole captions, under the memo.
                      EXPECT_LE(d->cmdCancel()->sizeHint().width(), d->cmdCancel()->width());
                      EXPECT_LE(d->cmdCancel()->x() + d->cmdCancel()->width(), d->width());
                      EXPECT_LE(d->cmdOK()->y() + d->cmdOK()->height(), d->height());
                      if (!shots.isEmpty())
                          d->grab().save(QDir(shots).filePath(QString("memo-%1.png").arg(language)));
                      // Ends the dialog from inside the callback, so that cmdMemo_Click can return
                      // to the test.
                      d->cmdAction_Click(1);
                  });
        // Opens the memo dialog; the callback above does the checking.
        w().cmdMemo_Click();
        EXPECT_EQ(title, QString(language) == "French" ? QString::fromUtf8("Mémo") : QString("Memo"));
        EXPECT_EQ(cancel, QString(language) == "French" ? QString("Annuler") : QString("Cancel"));
        EXPECT_EQ(ok, "OK");
    }
}
