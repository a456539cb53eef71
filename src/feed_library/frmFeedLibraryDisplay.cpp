// The feed library window's feed on show: loading a feed, writing it into the
// window and its five nutrient tabs, the locked and editable looks, reading
// the screen back into the feed, and hosting the tabs.
#include "feed_library/frmFeedLibrary.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "feed_library/nutrient_tabs/NutrientTabCatalog.h"
#include "feed_library/nutrient_tabs/ctlNutrientTab.h"
#include "feeds/clsFeedSheep.h"
#include "foundation/ErrorTrap.h"
#include "platform/DateLocale.h"
#include "platform/ImageCombo.h"
#include "platform/NumericSpin.h"

namespace {

const QString kModule = QStringLiteral("frmFeedLibrary");
const QString kAddNew = QStringLiteral("AddNew");
const QString kEdit = QStringLiteral("Edit");

// A field's back colour: white when it takes input, the button face when it is read-only.
void setBackground(QWidget *w, bool editable)
{
    QPalette p = w->palette();
    const QColor back = editable ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, back);
    w->setPalette(p);
}

} // namespace

void frmFeedLibrary::DescToStart()
{
    // The start of the name in view, nothing selected.
    m_cboDesc->lineEdit()->deselect();
    m_cboDesc->lineEdit()->setCursorPosition(0);
}

void frmFeedLibrary::GetFeed(qint32 feedID)
{
    auto feed = std::make_shared<clsFeedSheep>();
    feed->setFeedID(feedID);
    feed->Load();
    mCurrentFeed = std::move(feed);
}

void frmFeedLibrary::ShowStoredFeed(qint32 feedID)
{
    GetFeed(feedID);
    mFeedType = mCurrentFeed->FeedType();
    mEditMode = kEdit;
    DisplayFeed();
    RefreshDisplay();
    RefreshFeedTypeCaption();
}

void frmFeedLibrary::StartNewFeed()
{
    mEditMode = kAddNew;
    GetFeed(0);
    mCurrentFeed->setFeedType(mFeedType);
    DisplayFeed();
    RefreshDisplay();
    RefreshFeedTypeCaption();
}

void frmFeedLibrary::ShowCost()
{
    // The cost field shows the cost per kg, or per lb in US units, with the
    // currency's two decimals; left alone, it gives back the cost unchanged.
    const QString unit = mGlobal.UnitFeedQty();
    const double perKg = mCostValue.toDouble();
    const double shown = unit == QLatin1String("Metric") ? perKg : *mUnits.cvPerKgToPerLb(perKg);
    m_spnCost->setValueQuiet(std::round(shown * 100.0) / 100.0);
    mCostShownUnit = unit;
    mCostEdited = false;
}

Money frmFeedLibrary::CostOnShow() const
{
    // Never re-derived from its rounded per-lb figure while left alone.
    if (!mCostEdited)
        return mCostValue;
    const double shown = m_spnCost->value();
    if (mCostShownUnit == QLatin1String("Metric"))
        return Money::fromDouble(shown);
    if (mCostShownUnit == QLatin1String("US"))
        return Money::fromDouble(*mUnits.cvPerLbToPerKg(shown));
    return mCostValue;
}

void frmFeedLibrary::ShowFeedLabels()
{
    if (!mCurrentFeed)
        return;
    if (mEditMode == kAddNew) {
        m_lblDateCreated->setText(QString());
        m_lblDateCreated->setToolTip(QString());
    } else {
        const QDateTime created = mCurrentFeed->DateCreated();
        const QLocale locale = DateLocale::For(QLocale(), mGlobal.Language());
        m_lblDateCreated->setText(ResGet(111) + QStringLiteral(" ") + locale.toString(created.date(), QLocale::ShortFormat));
        m_lblDateCreated->setToolTip(locale.toString(created.time(), QLocale::ShortFormat));
    }
    m_lblIFN->setText(ResGet(312) + QStringLiteral(" ") + mCurrentFeed->IFN());
    ArrangeFields();
}

void frmFeedLibrary::DisplayFeed()
{
    ErrorTrap trap(kModule, QStringLiteral("DisplayFeed"));
    if (!mCurrentFeed)
        return;
    const std::shared_ptr<clsFeedSheep> feed = mCurrentFeed;
    // Filled quietly: no field reports these values as the user's changes.
    trap.step([&] {
        m_cboDesc->setEditText(feed->Descs(mGlobal.Language()));
        DescToStart();
    });
    trap.step([&] { m_spnRefusal->setValueQuiet(feed->Refusal()); });
    trap.step([&] {
        mCostValue = feed->Cost();
        ShowCost();
    });
    trap.step([&] {
        m_chkActivateFeed->setChecked(mEditMode == kAddNew || feed->IsActive() != 0);
        ShowFeedLabels();
    });
    // The feed holds the dry matter the field took: two decimals, rounded as
    // the feed model rounds it for its as-fed figures (the feed report's too).
    trap.step([&] {
        m_spnDMPerc->setValueQuiet(feedDMPercShown(feed->DMPerc()));
        feed->setDMPerc(m_spnDMPerc->value());
    });
    for (const auto &kv : mNutrientTabs)
        if (!trap.step([&] {
                kv.second->setFeed(feed);
                kv.second->DisplayFeed();
            }))
            break;
    trap.step([&] { RefreshListTooltip(); });
}

void frmFeedLibrary::RefreshDisplay()
{
    ErrorTrap trap(kModule, QStringLiteral("RefreshDisplay"));
    const bool adding = mEditMode == kAddNew;
    const bool locked = mEditMode == kEdit && mCurrentFeed && mCurrentFeed->Filter() == QLatin1String("Default");
    if (!mEditMode.isEmpty() && mCurrentFeed) {
        trap.step([&] {
            if (adding) {
                // The add display has no list: the new feed's name is typed in its box.
                const QString typed = m_cboDesc->EditText();
                m_cboDesc->ClearItems();
                m_cboDesc->setEditText(typed);
            }
            if (locked)
                DisplayLocked();
            else
                DisplayEdit();
        });
        const QString mode = locked ? QStringLiteral("Locked") : kEdit;
        for (const auto &kv : mNutrientTabs)
            if (!trap.step([&] {
                    kv.second->setDisplayMode(mode);
                    kv.second->RefreshDisplay();
                }))
                break;
        trap.step([&] {
            if (adding)
                RefreshToolbarAdd();
            else if (locked)
                RefreshToolbarLocked();
            else
                RefreshToolbarEdit();
        });
        trap.step([&] { EnableNavigate(); });
    }
    trap.step([&] {
        // Only a new feed's name is typed; a stored feed is named anew by Rename.
        m_cboDesc->lineEdit()->setReadOnly(!adding);
        if (m_cboDesc->isVisible() && m_cboDesc->isEnabled())
            m_cboDesc->setFocus();
        DescToStart();
    });
}

void frmFeedLibrary::DisplayLocked()
{
    m_lblIFN->setVisible(true);
    m_spnDMPerc->setReadOnly(true);
    setBackground(m_spnDMPerc, false);
    for (QWidget *w : {static_cast<QWidget *>(m_lblCost), static_cast<QWidget *>(m_spnCost),
                       static_cast<QWidget *>(m_lblUnitCost), static_cast<QWidget *>(m_lblRefusal),
                       static_cast<QWidget *>(m_spnRefusal), static_cast<QWidget *>(m_lblUnitRefusal),
                       static_cast<QWidget *>(m_lblDateCreated)})
        w->setVisible(false);
    m_chkActivateFeed->setVisible(true);
    m_chkActivateFeed->setEnabled(true);
    m_cmdDuplicate->setEnabled(true);
    m_cmdMemo->setEnabled(false);
    update();
}

void frmFeedLibrary::DisplayEdit()
{
    const bool editing = mEditMode == kEdit;
    const QString filter = mCurrentFeed ? mCurrentFeed->Filter() : QString();
    m_lblIFN->setVisible(false);
    m_spnDMPerc->setReadOnly(false);
    setBackground(m_spnDMPerc, true);
    for (QWidget *w : {static_cast<QWidget *>(m_lblCost), static_cast<QWidget *>(m_spnCost),
                       static_cast<QWidget *>(m_lblUnitCost), static_cast<QWidget *>(m_lblRefusal),
                       static_cast<QWidget *>(m_spnRefusal), static_cast<QWidget *>(m_lblUnitRefusal)}) {
        w->setVisible(true);
        w->setEnabled(true);
    }
    setBackground(m_spnCost, true);
    setBackground(m_spnRefusal, true);
    m_lblDateCreated->setVisible(editing);
    m_chkActivateFeed->setVisible(editing);
    m_chkActivateFeed->setEnabled(filter != QLatin1String("Ration"));
    m_cmdDuplicate->setEnabled(filter == QLatin1String("Ration") || filter == QLatin1String("Default"));
    m_cmdMemo->setEnabled(editing);
    update();
}

void frmFeedLibrary::SaveGUIToObject()
{
    ErrorTrap trap(kModule, QStringLiteral("SaveGUIToObject"));
    if (!mCurrentFeed)
        return;
    clsFeedSheep &feed = *mCurrentFeed;
    // Each tab ends an edit in progress itself before its values are read.
    trap.step([&] {
        if (mEditMode == kAddNew) {
            feed.setDescs(mGlobal.Language(), m_cboDesc->EditText());
            feed.setFeedType(mFeedType);
        }
    });
    trap.step([&] { feed.setIsActive(m_chkActivateFeed->isChecked() ? 1 : 0); });
    trap.step([&] { feed.setRefusal(qint16(std::lround(m_spnRefusal->value()))); });
    trap.step([&] { feed.setDMPerc(m_spnDMPerc->value()); });
    trap.step([&] { feed.setCost(CostOnShow()); });
    trap.step([&] {
        if (feed.Filter().isEmpty())
            feed.setFilter(QStringLiteral("User"));
    });
    for (const auto &kv : mNutrientTabs)
        if (!trap.step([&] { kv.second->SaveGUIToObject(feed); }))
            break;
}

void frmFeedLibrary::InitUserControls()
{
    ErrorTrap trap(kModule, QStringLiteral("InitUserControls"));
    int index = 0;
    for (const NutrientTabEntry &e : NutrientTabCatalog()) {
        QWidget *page = m_tabValues->widget(index++);
        if (!trap.step([&] {
                ctlNutrientTab *tab = e.create(page);
                tab->setObjectName(QString::fromLatin1(e.instanceName));
                page->layout()->addWidget(tab);
                mNutrientTabs.Add(QString::fromLatin1(e.key), tab);
                tab->setVisible(true);
            }))
            return;
    }
}

void frmFeedLibrary::spnDMPerc_Change()
{
    if (!mCurrentFeed)
        return;
    ErrorTrap trap(kModule, QStringLiteral("spnDMPerc_Change"));
    trap.step([&] { mCurrentFeed->setDMPerc(m_spnDMPerc->value()); });
    // Every tab's as-fed column follows, the hidden ones too.
    for (const auto &kv : mNutrientTabs)
        if (!trap.step([&] { kv.second->RefreshDMPerc(); }))
            break;
}

void frmFeedLibrary::RebaseSnapshot()
{
    // The stored feed read afresh gives the snapshot in the current language
    // and units; the values on show keep their edits and are compared with it.
    if (!mCurrentFeed)
        return;
    clsFeedSheep stored;
    stored.setFeedID(mCurrentFeed->FeedID());
    stored.Load();
    mCurrentFeed->setOriginalDataString(stored.OriginalDataString());
    // A stored feed is named only by Rename, which stores at once: its names
    // are the stored ones.
    if (mEditMode == kEdit)
        for (const QString &language : stored.DescLanguages())
            mCurrentFeed->setDescs(language, stored.Descs(language));
}
