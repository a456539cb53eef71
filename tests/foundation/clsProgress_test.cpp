/*
 * Checks clsProgress, which creates the frmProgress window lazily and drives it. setMax creates
 * the window, Refresh shows it and updates the status line, Cancel reports a click on the window's
 * cancel button, and destroying the wrapper closes the window. Titles, labels and the status line
 * are chosen by the language stored through clsGlobal, so SetUp selects English, and TearDown
 * unloads any leftover window and sets French again.
 */
#include <gtest/gtest.h>

#include "foundation/clsGlobal.h"
#include "foundation/clsProgress.h"
#include "foundation/frmProgress.h"

namespace {

class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override { clsGlobal().setLanguage("English"); }
    void TearDown() override
    {
        // Unloading first ensures that a window left behind by a failed test is not found by
        // frmProgress::existing in the next one.
        frmProgress::unload();
        clsGlobal().setLanguage("French");
    }
};

} // namespace

TEST_F(ProgressTest, SmallMaximumShowsNothing)
{
    clsProgress p;
    p.setProgressType("Engine");
    EXPECT_EQ(frmProgress::existing(), nullptr);  // the type alone builds nothing
    EXPECT_FALSE(p.Cancel());
    EXPECT_EQ(frmProgress::existing(), nullptr);  // nor does reading Cancel
    // setMax alone creates the window.
    p.setMax(10);
    ASSERT_NE(frmProgress::existing(), nullptr);
    // With a maximum of 10, Refresh neither advances the bar nor shows the window, so short runs
    // produce no visible progress.
    for (int i = 0; i < 5; ++i)
        p.Refresh(1);
    EXPECT_EQ(frmProgress::existing()->value(), 0);
    EXPECT_FALSE(frmProgress::existing()->isVisible());
    EXPECT_FALSE(p.Cancel());
}

TEST_F(ProgressTest, EngineStatusLine)
{
    clsProgress p;
    p.setProgressType("Engine");
    p.setMax(11);
    // Refresh(0) shows the window, and the status line gives the current count and the maximum.
    p.Refresh(0);
    frmProgress *w = frmProgress::existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Balancing Rations");
    EXPECT_EQ(w->operationText(), "Balancing progress");
    EXPECT_EQ(w->statusText(), "Balancing ration  0 of 11");
    p.Refresh(1);
    EXPECT_EQ(w->statusText(), "Balancing ration  1 of 11");
    EXPECT_EQ(w->cancelText(), "Cancel");
}

TEST_F(ProgressTest, LargeMaximumIsKept)
{
    clsProgress p;
    p.setProgressType("Engine");
    const qint64 big = 8008002000LL;  // above 32 bits
    p.setMax(big);
    p.Refresh(0);
    // The current count of 5000000000 also exceeds 32 bits and must be printed in full.
    p.Refresh(5000000000LL);
    EXPECT_EQ(frmProgress::existing()->maximum(), big);
    EXPECT_EQ(frmProgress::existing()->statusText(), "Balancing ration  5000000000 of 8008002000");
}

TEST_F(ProgressTest, ResultsInFrench)
{
    clsGlobal().setLanguage("French");
    clsProgress p;
    p.setProgressType("Results");
    p.setMax(20);
    p.Refresh(0);
    frmProgress *w = frmProgress::existing();
    EXPECT_EQ(w->windowTitle(), "Affichage des Rations");
    EXPECT_EQ(w->operationText(), QString::fromUtf8("Progrès de l'affichage"));
    EXPECT_EQ(w->cancelText(), "Annuler");
    // The French status line uses 'de' where English uses 'of'.
    EXPECT_EQ(w->statusText(), "Affichage de la ration  0 de 20");
}

TEST_F(ProgressTest, WaitModeAndCancel)
{
    clsGlobal().setLanguage("French");
    clsProgress p;
    // Wait uses its own title and text, hides the bar and leaves the status empty. The cancel
    // button shows '&Cancel' here instead of a translated text.
    p.Wait();
    frmProgress *w = frmProgress::existing();
    EXPECT_EQ(w->windowTitle(), "Engin de formulation");
    EXPECT_EQ(w->operationText(), "Initialisation de l'engin de formulation, patientez S.V.P.");
    EXPECT_EQ(w->operationTopTwips(), 335);
    EXPECT_FALSE(w->barVisible());
    EXPECT_TRUE(w->statusText().isEmpty());
    EXPECT_EQ(w->cancelText(), "&Cancel");
    // A click on cancel sets the flag that Cancel reads and swaps in a please-wait text. The label
    // is already in its moved position, so it does not move again.
    w->cmdCancel_Click();
    EXPECT_TRUE(p.Cancel());
    EXPECT_EQ(w->operationTopTwips(), 335);  // moved once only
    EXPECT_EQ(w->operationText(),
              QString::fromUtf8("Patientez pendant que l'engin de formulation termine l'opération courante."));
}

TEST_F(ProgressTest, CancelWhileWritingResults)
{
    {
        clsProgress p;
        p.setProgressType("Results");
        p.setMax(50);
        p.Refresh(0);
        frmProgress *w = frmProgress::existing();
        // Cancel during a Results run also hides the bar and clears the status line.
        w->cmdCancel_Click();
        EXPECT_TRUE(p.Cancel());
        EXPECT_EQ(w->operationText(), "Wait while the balancing engine resumes pending operation.");
        EXPECT_EQ(w->operationTopTwips(), 335);
        EXPECT_FALSE(w->barVisible());
        EXPECT_TRUE(w->statusText().isEmpty());
    }
    // Letting go of the wrapper closed the window; the next run starts afresh.
    EXPECT_EQ(frmProgress::existing(), nullptr);
    // A fresh wrapper starts with Cancel false and the bar at 0.
    clsProgress next;
    next.setMax(50);
    EXPECT_FALSE(next.Cancel());
    EXPECT_EQ(frmProgress::existing()->value(), 0);
}

TEST_F(ProgressTest, OtherLanguageGivesEmptyTexts)
{
    clsGlobal().setLanguage("German");
    clsProgress p;
    p.setProgressType("Engine");
    p.setMax(20);
    p.Refresh(0);
    frmProgress *w = frmProgress::existing();
    EXPECT_TRUE(w->windowTitle().isEmpty());
    EXPECT_TRUE(w->operationText().isEmpty());
    EXPECT_TRUE(w->cancelText().isEmpty());
    // With no words for the language, only the formatted numbers remain. The count carries its own
    // leading space, which is where the double space in 'Balancing ration  0' comes from.
    EXPECT_EQ(w->statusText(), " 0" + QString() + "20");
}

TEST_F(ProgressTest, WrapperWithoutUseBuildsNothing)
{
    {
        // A wrapper that is created and destroyed without use creates no window.
        clsProgress p;
    }
    EXPECT_EQ(frmProgress::existing(), nullptr);
}
