// Slot display, slot events and the notifications of the feed selection panel.

#include "panels/feed_selection/ctlFeedSelect.h"

#include "feeds/clsFeedSheep.h"
#include "foundation/ErrorTrap.h"
#include "platform/Failure.h"
#include "foundation/clsGlobal.h"
#include "foundation/mdlPointer.h"
#include "shared/IFeedLibrary.h"
#include "shared/IMainWindow.h"
#include "shared/mdlPanelFactory.h"
#include "panels/feed_selection/FixQtySpin.h"
#include "panels/feed_selection/mdlFeedSelect.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/VbFormat.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

using namespace mdlFeedSelect;

namespace {

// Characters that choose an item by its first letter.
const QString kSearchChars = QStringLiteral("1234567890AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz");
// Key codes a slot box lets through: arrows, pages, home, end, F4, Enter.
const int kPassedKeys[] = {38, 40, 33, 34, 36, 35, 115, 13};

// Module name for the error traps of these steps.
QString module() { return QString::fromLatin1(kModule); }

} // namespace

// ===================================================================== display steps

void ctlFeedSelect::DisplayFixQties(qint16 slot)
{
    ErrorTrap trap(module(), QStringLiteral("DisplayFixQties"));
    FixQtySpin *spn = m_spnFixQty.at(size_t(slot));
    ImageCombo *cbo = m_cboFeed.at(size_t(slot));
    // A floating slot has no quantity field, so calling this on one fails here.
    trap.step([&] {
        if (!spn)
            throw Failure(FailureCode::InvalidCall, QStringLiteral("No quantity field for this slot"));
        if (cbo->SelectedKey() == QLatin1String("None")) {
            spn->setValue(0);
            return;
        }
        const QString type = GetFeedTypeFromIndex(slot);
        // A chosen feed with no entry in the fixed dictionary leaves the field as it is.
        if (!mFeedFix || !mFeedFix->Exists(type))
            return;
        const auto &feed = mFeedFix->Item(type);
        // A feed without dry matter has no as-fed quantity: show none rather
        // than dividing by zero.
        if (!(feed->DMPerc() > 0) || !std::isfinite(feed->DMPerc())) {
            spn->ShowEmpty();
            return;
        }
        // For example, 10 kg of dry matter at 40 % dry matter gives 10 / 0.4 = 25 kg as fed, which
        // is shown as 25 in metric or as pounds in US units.
        const double asFedKg = feed->QtyDM() / (feed->DMPerc() / 100);
        const QString unit = mGlobal->UnitFeedQty();
        OptDouble shown;
        if (type == QLatin1String("Mineral")) {
            if (unit == QLatin1String("Metric"))
                shown = mUnits.cvKgToGram(asFedKg);
            else if (unit == QLatin1String("US"))
                shown = mUnits.cvKgToOnce(asFedKg);
        } else {
            if (unit == QLatin1String("Metric"))
                shown = asFedKg;
            else if (unit == QLatin1String("US"))
                shown = mUnits.cvKgToLb(asFedKg);
        }
        // A unit system other than "Metric" or "US" leaves the field unchanged.
        if (shown)
            spn->setValue(*shown);
    });
}

void ctlFeedSelect::EnableFixQties(qint16 slot)
{
    ErrorTrap trap(module(), QStringLiteral("EnableFixQties"));
    trap.step([&] {
        // The field and its unit label can be used only while a feed is chosen. It reads only the
        // fixed slots' controls, so it is called for those slots alone.
        const bool on = m_cboFeed.at(size_t(slot))->SelectedKey() != QLatin1String("None");
        m_spnFixQty.at(size_t(slot))->setEnabled(on);
        m_lblFixUnit.at(size_t(slot))->setEnabled(on);
    });
}

void ctlFeedSelect::DisplayFeedValues(qint16 slot)
{
    ErrorTrap trap(module(), QStringLiteral("DisplayFeedValues"));
    // Slot 1 writes row 1 and slot 7 writes row 13.
    const int row = 2 * slot - 1;
    ImageCombo *cbo = m_cboFeed.at(size_t(slot));
    QString key;
    if (!trap.step([&] {
            if (!cbo->HasSelection())
                throw Failure(FailureCode::InvalidCall, QStringLiteral("No item selected in slot %1").arg(slot));
            key = cbo->SelectedKey();
        }))
        return;
    // "None" and "All" name no single feed: the row is emptied, set back to the empty colour, and
    // the "..." button is disabled. The steps chained with && stop at the first failure.
    if (key == QLatin1String("None") || key == QLatin1String("All")) {
        trap.step([&] {
            m_gridFeed->setTextMatrix(row, 0, QString());
            m_gridFeed->setTextMatrix(row, 1, QString());
        }) && trap.step([&] { m_gridFeed->setRangeBackColor(row, 0, row, m_gridFeed->Cols() - 1, ButtonFace()); })
            && trap.step([&] { m_cmdShowFeed.at(size_t(slot))->setEnabled(false); });
        return;
    }
    auto feed = std::make_unique<clsFeedSheep>();
    // The feed is read from the database by the id part of its key; a failed load leaves the row
    // as it was.
    if (!trap.step([&] {
            feed->setFeedID(FeedIDOfKey(key));
            feed->Load();
        }))
        return;
    // An absent value shows as an empty cell.
    trap.step([&] {
        const QString unit = mGlobal->UnitFeedQty();
        // Energy is shown per kilogram in metric and converted to per pound in US units; any other
        // setting leaves the energy cell untouched.
        if (unit == QLatin1String("Metric"))
            m_gridFeed->setTextMatrix(row, 0, VbFormat::Format(feed->EM(), QStringLiteral("0.0#;;0")));
        else if (unit == QLatin1String("US"))
            m_gridFeed->setTextMatrix(row, 0,
                                      VbFormat::Format(mUnits.cvPerKgToPerLb(feed->EM()), QStringLiteral("0.0#;;0")));
    }) && trap.step([&] { m_gridFeed->setTextMatrix(row, 1, VbFormat::Format(feed->CP(), QStringLiteral("0.0;;0"))); })
        && trap.step([&] { m_gridFeed->setRangeBackColor(row, 0, row, m_gridFeed->Cols() - 1, ScrollBarColour()); })
        && trap.step([&] { m_cmdShowFeed.at(size_t(slot))->setEnabled(true); });
}

// ===================================================================== slot events

void ctlFeedSelect::cboFeed_Click(qint16 slot)
{
    // Runs after any choice, including one made by letter, so the tooltip, quantity field and
    // values follow the new selection.
    ErrorTrap trap(module(), QStringLiteral("cboFeed_Click"));
    trap.step([&] { SetToolTipByWidth(slot); });
    trap.step([&] {
        if (m_cboFeed.at(size_t(slot))->Tag() == QLatin1String("Fix")) {
            EnableFixQties(slot);
            DisplayFixQties(slot);
        }
    });
    trap.step([&] { DisplayFeedValues(slot); });
}

void ctlFeedSelect::cboFeed_KeyDown(qint16, int &keyCode)
{
    ErrorTrap trap(module(), QStringLiteral("cboFeed_KeyDown"));
    trap.step([&] {
        // Setting the code to 0 stops the box from acting on the key; letters and digits are
        // handled in cboFeed_KeyPress instead.
        if (std::find(std::begin(kPassedKeys), std::end(kPassedKeys), keyCode) == std::end(kPassedKeys))
            keyCode = 0;
    });
}

void ctlFeedSelect::cboFeed_KeyPress(qint16 slot, int &keyAscii)
{
    ErrorTrap trap(module(), QStringLiteral("cboFeed_KeyPress"));
    trap.step([&] {
        const QChar typed{char16_t(keyAscii)};
        // Only letters and digits search; any other character is dropped by the reset at the end.
        if (keyAscii > 0 && keyAscii < 0x10000 && kSearchChars.contains(typed)) {
            ImageCombo *cbo = m_cboFeed.at(size_t(slot));
            // Grid painting is held off while cboFeed_Click rewrites the values row, and turned
            // back on after the search.
            m_gridFeed->setRedraw(false);
            const QString wanted = QString(typed).toUpper();
            // Always from the top: the same letter again finds the same item.
            for (int pos = 1; pos <= cbo->ItemCount(); ++pos) {
                // Only the first character is compared, so a ration feed, whose text starts with
                // "(", and the "None" and "All" items are never found by a letter.
                if (cbo->ItemText(pos).left(1).toUpper() == wanted) {
                    cbo->SelectPosition(pos);
                    cbo->update();
                    // An item picked by its letter is the user's choice as much
                    // as one picked by a click or an arrow: the slot runs the
                    // same steps, so a fixed slot's quantity field takes it too.
                    cboFeed_Click(slot);
                    break;
                }
            }
            m_gridFeed->setRedraw(true);
        }
    });
    // Cleared in every case, so a typed character never goes into the box's text.
    keyAscii = 0;
}

void ctlFeedSelect::cmdShowFeed_Click(qint16 slot)
{
    ErrorTrap trap(module(), QStringLiteral("cmdShowFeed_Click"));
    trap.step([&] { mdlPointer::Default(); });
    trap.step([&] {
        // Made on first use and kept until the panel is destroyed.
        if (!mFeedLibrary)
            mFeedLibrary = mdlPanelFactory::CreateFeedLibrary();
    });
    trap.step([&] { mGlobal->setFeedType(GetFeedTypeFromIndex(slot)); });
    trap.step([&] {
        const int picture = m_cboFeed.at(size_t(slot))->SelectedImage();
        // Each range of image indexes maps to one feed filter; an image outside all three ranges
        // leaves the filter that was set before.
        if (picture >= 1 && picture <= 4)
            mGlobal->setFeedFilter(QStringLiteral("User"));
        else if (picture >= 5 && picture <= 8)
            mGlobal->setFeedFilter(QStringLiteral("Ration"));
        else if (picture >= 13 && picture <= 16)
            mGlobal->setFeedFilter(QStringLiteral("Default"));
    });
    trap.step([&] {
        if (!mFeedLibrary)
            return;
        // Without a main window the library is told that no ration is open and gets an empty
        // ration name.
        IMainWindow *main = IMainWindow::of(this);
        mFeedLibrary->setCalledFeedType(mGlobal->FeedType());
        mFeedLibrary->setCalledSelectedFeedKey(m_cboFeed.at(size_t(slot))->SelectedKey());
        mFeedLibrary->setCalledExplicitly(true);
        mFeedLibrary->setRationIsOpen(main ? main->RationIsOpen() : false);
        mFeedLibrary->setRationName(main ? main->OpenRationName() : QString());
        mFeedLibrary->setCaller(main);
        mFeedLibrary->Display();
    });
    trap.step([&] { mdlPointer::Default(); });
}

// ===================================================================== notifications

namespace {

// The slots of a feed key's type; a key without "|" or of no known type fails.
void slotsOfKey(const QString &sFeedKey, qint16 &fix, qint16 &flt, QString &type)
{
    QString id;
    ctlFeedSelect::SplitFeedKey(sFeedKey, id, type);
    // Preset because GetIndexFromFeedType changes nothing for an unknown type; for "Mineral" the
    // floating slot stays 0.
    fix = 0;
    flt = 0;
    ctlFeedSelect::GetIndexFromFeedType(type, fix, flt);
    if (fix == 0)
        throw Failure(FailureCode::InvalidCall, QStringLiteral("Unknown feed type: %1").arg(type));
}

} // namespace

void ctlFeedSelect::HandleEdit(const QString &sFeedKey)
{
    ErrorTrap trap(module(), QStringLiteral("HandleEdit"));
    qint16 f = 0, g = 0;
    QString type;
    // A key that names no slot leaves, also when its failure is ignored.
    if (!trap.step([&] { slotsOfKey(sFeedKey, f, g, type); }) || f == 0)
        return;
    trap.step([&] {
        ImageCombo *cbo = m_cboFeed[size_t(f)];
        // Only a slot that shows this feed is refreshed; the fixed slot's item text is also
        // reloaded in the current language.
        if (cbo->SelectedKey() != sFeedKey)
            return;
        DisplayFeedValues(f);
        auto feed = std::make_unique<clsFeedSheep>();
        feed->setFeedID(FeedIDOfKey(sFeedKey));
        feed->Load();
        cbo->setItemTextByKey(sFeedKey, feed->Descs(mGlobal->Language()));
        cbo->update();
    });
    // Mineral has no floating slot.
    if (f == 7)
        return;
    trap.step([&] {
        ImageCombo *cbo = m_cboFeed[size_t(g)];
        if (cbo->SelectedKey() != sFeedKey)
            return;
        // The floating slot refreshes only its values; its item text is left as it is.
        DisplayFeedValues(g);
        cbo->update();
    });
}

void ctlFeedSelect::HandleRename(const QString &sFeedKey, const QString &sFeedDesc)
{
    ErrorTrap trap(module(), QStringLiteral("HandleRename"));
    qint16 f = 0, g = 0;
    QString type;
    // A key that names no slot leaves, also when its failure is ignored.
    if (!trap.step([&] { slotsOfKey(sFeedKey, f, g, type); }) || f == 0)
        return;
    const bool mineral = type == QLatin1String("Mineral");
    // The same feed can be listed in both the fixed and the floating box of its type, so both are
    // renamed.
    trap.step([&] { m_cboFeed[size_t(f)]->setItemTextByKey(sFeedKey, sFeedDesc); });
    if (!mineral)
        trap.step([&] { m_cboFeed[size_t(g)]->setItemTextByKey(sFeedKey, sFeedDesc); });
    trap.step([&] { m_cboFeed[size_t(f)]->update(); });
    if (!mineral)
        trap.step([&] { m_cboFeed[size_t(g)]->update(); });
}

void ctlFeedSelect::HandleAdd(const QString &sFeedKey, const QString &sFeedFilter, const QString &sFeedDesc)
{
    ErrorTrap trap(module(), QStringLiteral("HandleAdd"));
    qint16 f = 0, g = 0;
    QString type;
    // A key that names no slot leaves, also when its failure is ignored.
    if (!trap.step([&] { slotsOfKey(sFeedKey, f, g, type); }) || f == 0)
        return;
    const bool mineral = type == QLatin1String("Mineral");
    // Each type's fixed and floating boxes get the feed; for mineral the floating slot is 0, so
    // the loop stops after the fixed one.
    for (qint16 slot : {f, g}) {
        if (slot == g && mineral)
            break;
        ImageCombo *cbo = m_cboFeed[size_t(slot)];
        trap.step([&] {
            const int picture = mGraphic.GetPictureIndex(sFeedFilter, type, mGlobal->CurrentReqSys());
            int at = 0;
            for (int pos = 1; pos <= cbo->ItemCount(); ++pos) {
                const QString key = cbo->ItemKey(pos);
                if (key == QLatin1String("None") || key == QLatin1String("All"))
                    continue;
                // The new feed goes before the first listed name that sorts at or after it, using
                // the same comparison as the list query: adding "Canola" to None, All, Barley,
                // Corn places it where Corn was. If no name sorts after it, it is added at the
                // end.
                if (CompareDesc(sFeedDesc, cbo->ItemText(pos)) <= 0) {
                    at = pos;
                    break;
                }
            }
            cbo->InsertItem(at == 0 ? cbo->ItemCount() + 1 : at, sFeedKey, sFeedDesc, picture);
        });
        // Run again because a list that gains its first feed can now take the "All" item.
        trap.step([&] { cboLoadFeedMultiSelect(slot); });
        trap.step([&] { cbo->update(); });
    }
}

void ctlFeedSelect::HandleRemove(const QString &sFeedKey)
{
    ErrorTrap trap(module(), QStringLiteral("HandleRemove"));
    qint16 f = 0, g = 0;
    QString type;
    // A key that names no slot leaves, also when its failure is ignored.
    if (!trap.step([&] { slotsOfKey(sFeedKey, f, g, type); }) || f == 0)
        return;
    const bool mineral = type == QLatin1String("Mineral");
    for (qint16 slot : {f, g}) {
        if (slot == g && mineral)
            break;
        ImageCombo *cbo = m_cboFeed[size_t(slot)];
        bool wasSelected = false;
        trap.step([&] {
            // Read before the removal, since afterwards the box already shows another item.
            wasSelected = cbo->SelectedKey() == sFeedKey;
            // The box moves its selection to a neighbour when the selected
            // item goes; the slot shows no feed of its own choosing then.
            cbo->RemoveKey(sFeedKey);
        });
        trap.step([&] {
            // Both a removed selection and a box left with nothing selected go back to "None", and
            // the values row is updated to match.
            if (wasSelected || !cbo->HasSelection()) {
                cbo->SelectKey(QStringLiteral("None"));
                DisplayFeedValues(slot);
            }
        });
        trap.step([&] { cboLoadFeedMultiSelect(slot); });
        trap.step([&] { cbo->update(); });
    }
}

void ctlFeedSelect::HandleRefresh(const QString &sFeedKey)
{
    ErrorTrap trap(module(), QStringLiteral("HandleRefresh"));
    qint16 f = 0, g = 0;
    QString type;
    // A key that names no slot leaves, also when its failure is ignored.
    if (!trap.step([&] { slotsOfKey(sFeedKey, f, g, type); }) || f == 0)
        return;
    // A refresh reloads the whole of each slot of the feed's type, through the same steps as
    // InitFeedCbos.
    trap.step([&] { ReloadSlot(f); });
    if (type != QLatin1String("Mineral"))
        trap.step([&] { ReloadSlot(g); });
}

void ctlFeedSelect::HandleRefreshFeedQtyUnitSys()
{
    ErrorTrap trap(module(), QStringLiteral("HandleRefreshFeedQtyUnitSys"));
    trap.step([&] { GetLabels(); });
    // Only the fixed slots have quantity fields.
    for (qint16 s : {1, 3, 5, 7})
        trap.step([&] { DisplayFixQties(s); });
    for (qint16 s = 1; s <= 7; ++s)
        trap.step([&] { DisplayFeedValues(s); });
}

void ctlFeedSelect::HandleRefreshNutrientQtyUnitSys()
{
    ErrorTrap trap(module(), QStringLiteral("HandleRefreshNutrientQtyUnitSys"));
    for (qint16 s = 1; s <= 7; ++s)
        trap.step([&] { DisplayFeedValues(s); });
}

void ctlFeedSelect::HandleRefreshLanguage()
{
    ErrorTrap trap(module(), QStringLiteral("HandleRefreshLanguage"));
    trap.step([&] { GetLabels(); });
    // Indexed by slot number, 1 to 7; index 0 is unused.
    QString kept[8];
    for (qint16 s = 1; s <= 7; ++s) {
        ImageCombo *cbo = m_cboFeed[size_t(s)];
        trap.step([&] {
            // The choice on screen is saved before the list is rebuilt in the new language,
            // because the reload selects from the dictionaries instead.
            kept[s] = cbo->SelectedKey();
            cbo->ClearItems();
            cboLoadFeed(s);
            cboLoadFeedMultiSelect(s);
            if (cbo->Tag() == QLatin1String("Fix"))
                FixFeedSelect(s);
            else
                FltFeedSelect(s);
        });
    }
    for (qint16 s = 1; s <= 7; ++s) {
        trap.step([&] {
            // Restored only after every slot has been reloaded. A feed with no name in the new
            // language is no longer listed, so its key is not found and this slot's step fails.
            if (!m_cboFeed[size_t(s)]->SelectKey(kept[s]))
                throw Failure(35601, QStringLiteral("Element not found: %1").arg(kept[s]), QStringLiteral("ImageCombo"));
        });
    }
}
