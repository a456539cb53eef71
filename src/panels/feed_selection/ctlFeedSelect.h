#pragma once

#include <QString>
#include <QWidget>

#include "foundation/clsUnits.h"
#include "shared/IFeedSelectPanel.h"
#include "shared/clsGraphic.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FixQtySpin;
class FlexGrid;
class IFeedLibrary;
class IProgress;
class ImageCombo;
class QLabel;
class QPushButton;
class clsDataProvider;
class clsGlobal;

// The feed selection panel: seven feed slots (fixed and floating forage,
// energy and protein supplement, fixed mineral), each a pick list of the
// active feeds of its type, the fixed quantities, and a values grid with the
// energy and protein of each chosen feed. It checks the selection and loads
// the chosen feeds into the four selection dictionaries the engine balances.
//
// Slots are numbered 1 to 7; the odd ones are fixed ("Fix"), 2, 4 and 6
// floating ("Flt"). List items are keyed by the feed key "FeedID|FeedType",
// "None" or "All".
class ctlFeedSelect : public QWidget, public IFeedSelectPanel
{
    Q_OBJECT
public:
    explicit ctlFeedSelect(QWidget *parent = nullptr);
    ~ctlFeedSelect() override;

    QWidget *widget() override { return this; }

    // ---- Slots and lists ----
    void InitFeedCbos() override;
    FeedFltDictionaryPtr ForageFlt() const override { return mForageFlt; }
    FeedFltDictionaryPtr EnergyFlt() const override { return mEnergyFlt; }
    FeedFltDictionaryPtr ProteinFlt() const override { return mProteinFlt; }
    FeedFixDictionaryPtr FeedFix() const override { return mFeedFix; }
    void setForageFlt(FeedFltDictionaryPtr dic) override { mForageFlt = std::move(dic); }
    void setEnergyFlt(FeedFltDictionaryPtr dic) override { mEnergyFlt = std::move(dic); }
    void setProteinFlt(FeedFltDictionaryPtr dic) override { mProteinFlt = std::move(dic); }
    void setFeedFix(FeedFixDictionaryPtr dic) override { mFeedFix = std::move(dic); }

    // ---- Selection check and hand-over ----
    bool ValidFeedSelection() override;
    bool GetSelectedFeeds() override;
    qint16 NbOfSelectedFeed() const override;

    // ---- Notifications ----
    void HandleEdit(const QString &sFeedKey) override;
    void HandleRename(const QString &sFeedKey, const QString &sFeedDesc) override;
    void HandleAdd(const QString &sFeedKey, const QString &sFeedFilter, const QString &sFeedDesc) override;
    void HandleRemove(const QString &sFeedKey) override;
    void HandleRefresh(const QString &sFeedKey) override;
    void HandleRefreshFeedQtyUnitSys() override;
    void HandleRefreshNutrientQtyUnitSys() override;
    void HandleRefreshLanguage() override;

    // ---- Members used inside the panel (public for the tests) ----
    static QString GetFeedTypeFromIndex(qint16 slot);
    static void GetIndexFromFeedType(const QString &sFeedType, qint16 &fixSlot, qint16 &fltSlot);
    static void SplitFeedKey(const QString &sFeedKey, QString &sFeedID, QString &sFeedType);
    QString ResGet(qint16 id) const;

    void cboLoadFeed(qint16 slot);
    void cboLoadFeedMultiSelect(qint16 slot);
    void FixFeedSelect(qint16 slot);
    void FltFeedSelect(qint16 slot);
    bool AllFixQty() const;
    bool FixValueTotalIsZero() const;

    void DisplayFixQties(qint16 slot);
    void EnableFixQties(qint16 slot);
    void DisplayFeedValues(qint16 slot);

    // Slot events.
    void cboFeed_Click(qint16 slot);
    void cboFeed_KeyDown(qint16 slot, int &keyCode);
    void cboFeed_KeyPress(qint16 slot, int &keyAscii);
    void cmdShowFeed_Click(qint16 slot);

    // Controls, by slot index (1..7) or group (1..4).
    ImageCombo *cboFeed(int slot) const { return m_cboFeed.at(size_t(slot)); }
    FixQtySpin *spnFixQty(int slot) const { return m_spnFixQty.at(size_t(slot)); }
    QLabel *lblFixUnit(int slot) const { return m_lblFixUnit.at(size_t(slot)); }
    QPushButton *cmdShowFeed(int slot) const { return m_cmdShowFeed.at(size_t(slot)); }
    QLabel *lblFeed(int group) const { return m_lblFeed.at(size_t(group)); }
    FlexGrid *gridFeed() const { return m_gridFeed; }
    QWidget *picInsideFeed() const { return m_picInsideFeed; }
    QWidget *picInsideFixQty() const { return m_picInsideFixQty; }
    QWidget *picInsideFeedValues() const { return m_picInsideFeedValues; }

    // The progress display of the hand-over's waiting dialog; by default the
    // program's progress window. Tests give their own.
    using ProgressFactory = std::function<std::unique_ptr<IProgress>()>;
    void setProgressFactory(ProgressFactory factory) { m_progressFactory = std::move(factory); }

    // Lays the panel out for its present width.
    void UserControl_Resize();

    // Where the resize rule puts the boxes for a panel of a given inner
    // width (twips): the values box, the quantity box, the width of the slot
    // box area, and each slot box's width and its "..." button's left edge.
    struct Layout
    {
        int valuesLeft;
        int fixQtyLeft;
        int feedWidth;
        int slotWidth;
        int buttonLeft;
    };
    static Layout LayoutFor(int panelWidthTwips);

    // Design size of the panel, in twips.
    static constexpr int DesignWidthTwips = 11985;
    static constexpr int DesignHeightTwips = 5085;

protected:
    void resizeEvent(QResizeEvent *event) override;
    QSize sizeHint() const override;

private:
    // One feed row of a list query.
    struct FeedRow
    {
        qint32 feedID = 0;
        QString feedType;
        QString filter;
        QString desc;
    };

    void UserControl_Initialize();
    void buildControls();
    void InitControls();
    void InitGridFeed();
    void GetLabels();
    // The feeds a slot lists: active feeds of its type with a name in the
    // current language, sorted by name; none when the query failed.
    std::optional<std::vector<FeedRow>> GetFeeds(qint16 slot);
    // The same feeds through the panel's hand-over connection.
    std::optional<std::vector<FeedRow>> QueryFeedsOfType(clsDataProvider &provider, const QString &sFeedType,
                                                         bool includeDefault) const;
    void ReloadSlot(qint16 slot);
    void SetToolTipByWidth(qint16 slot);
    // An expected-error box: OK only, no icon, with a Help button for the context.
    void ShowMessage(const QString &text, int helpContext) const;
    QString AllItemText(qint16 slot) const;
    std::unique_ptr<IProgress> NewProgress() const;

    std::unique_ptr<clsGlobal> mGlobal;
    clsUnits mUnits;
    clsGraphic mGraphic;
    std::shared_ptr<clsDataProvider> mDataProvider;
    std::unique_ptr<IFeedLibrary> mFeedLibrary;
    FeedFltDictionaryPtr mForageFlt;
    FeedFltDictionaryPtr mEnergyFlt;
    FeedFltDictionaryPtr mProteinFlt;
    FeedFixDictionaryPtr mFeedFix;
    bool mRationFeedListed = false;
    ProgressFactory m_progressFactory;

    QWidget *m_picFeed = nullptr;
    QWidget *m_picInsideFeed = nullptr;
    QWidget *m_picInsideFixQty = nullptr;
    QWidget *m_picInsideFeedValues = nullptr;
    std::array<QLabel *, 5> m_lblFeed{};
    std::array<ImageCombo *, 8> m_cboFeed{};
    std::array<QPushButton *, 8> m_cmdShowFeed{};
    std::array<QLabel *, 8> m_lblFixUnit{};
    std::array<FixQtySpin *, 8> m_spnFixQty{};
    QLabel *m_lblAutosizer = nullptr;
    FlexGrid *m_gridFeed = nullptr;
};
