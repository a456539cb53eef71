// Selection check and hand-over of the feed selection panel.

#include "panels/feed_selection/ctlFeedSelect.h"

#include "feeds/clsFeedSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/HelpContexts.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsProgress.h"
#include "panels/feed_selection/FixQtySpin.h"
#include "panels/feed_selection/mdlFeedSelect.h"
#include "platform/DialogService.h"
#include "platform/Failure.h"
#include "platform/ImageCombo.h"

#include <QCoreApplication>

using namespace mdlFeedSelect;

namespace {

QString module() { return QString::fromLatin1(kModule); }

// Above this many items an "All" slot loads behind the waiting dialog.
constexpr int kWaitItemCount = 10;

// Takes FeedID then LanguageID. A feed whose description is missing in that language returns no
// row, so GetSelectedFeeds reports it as missing.
const QString kOneFeedQuery = QStringLiteral(
    "SELECT tbFeedNRC.*, tbFeedDescNRC.[Desc]"
    " FROM tbFeedNRC INNER JOIN tbFeedDescNRC ON tbFeedNRC.FeedID = tbFeedDescNRC.FeedID"
    " WHERE tbFeedNRC.FeedID = ? AND tbFeedDescNRC.LanguageID = ?");

} // namespace

// Splits at the first '|': the text before it becomes the ID and the text up to the next '|' (or
// the end) becomes the type. For example, "12|Forage|x" gives "12" and "Forage", and "12|" gives
// "12" and an empty type. A key without '|' throws a SubscriptOutOfRange Failure.
void ctlFeedSelect::SplitFeedKey(const QString &sFeedKey, QString &sFeedID, QString &sFeedType)
{
    const qsizetype bar = sFeedKey.indexOf(QLatin1Char('|'));
    if (bar < 0)
        throw Failure(FailureCode::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                      QString::fromLatin1(kModule));
    sFeedID = sFeedKey.left(bar);
    const qsizetype next = sFeedKey.indexOf(QLatin1Char('|'), bar + 1);
    sFeedType = next < 0 ? sFeedKey.mid(bar + 1) : sFeedKey.mid(bar + 1, next - bar - 1);
}

// True when the combos of slots 2, 4 and 6 all show "None". If the trapped step fails, the value
// found so far is returned.
bool ctlFeedSelect::AllFixQty() const
{
    ErrorTrap trap(module(), QStringLiteral("AllFixQty"));
    bool all = true;
    trap.step([&] {
        for (int s : {2, 4, 6})
            if (m_cboFeed[size_t(s)]->SelectedKey() != QLatin1String("None"))
                all = false;
    });
    return all;
}

// True unless a spin of slot 1, 3, 5 or 7 holds a number above 0, stopping at the first one. An
// empty spin (no number) counts as 0.
bool ctlFeedSelect::FixValueTotalIsZero() const
{
    ErrorTrap trap(module(), QStringLiteral("FixValueTotalIsZero"));
    bool zero = true;
    trap.step([&] {
        for (int s : {1, 3, 5, 7}) {
            const std::optional<double> q = m_spnFixQty[size_t(s)]->Number();
            if (q && *q > 0) {
                zero = false;
                return;
            }
        }
    });
    return zero;
}

// Refuses two cases, each with its own message: every slot from 1 to 7 on "None", or slots 2, 4
// and 6 on "None" while no fixed quantity exceeds 0. A trapped failure also leaves the result
// false.
bool ctlFeedSelect::ValidFeedSelection()
{
    ErrorTrap trap(module(), QStringLiteral("ValidFeedSelection"));
    bool valid = false;
    trap.step([&] {
        bool allNone = true;
        for (int s = 1; s <= 7; ++s)
            if (m_cboFeed[size_t(s)]->SelectedKey() != QLatin1String("None"))
                allNone = false;
        if (allNone) {
            ShowMessage(ResGet(309), HelpContext::FeedSelectionCheck);
            return;
        }
        if (AllFixQty() && FixValueTotalIsZero()) {
            ShowMessage(ResGet(310), HelpContext::FeedSelectionCheck);
            return;
        }
        valid = true;
    });
    return valid;
}

qint16 ctlFeedSelect::NbOfSelectedFeed() const
{
    ErrorTrap trap(module(), QStringLiteral("NbOfSelectedFeed[PropertyGet]"));
    qint16 n = 0;
    trap.step([&] {
        // Each fixed feed counts, but each flexible dictionary counts once however many feeds it
        // holds. For example, 2 fixed feeds plus forage and protein dictionaries give 4.
        n = mFeedFix ? qint16(mFeedFix->Count()) : qint16(0);
        for (const FeedFltDictionaryPtr &d : {mForageFlt, mEnergyFlt, mProteinFlt})
            if (d)
                ++n;
    });
    return n;
}

// A factory set on the control takes precedence, so the dialog can be swapped out; otherwise a
// clsProgress is used.
std::unique_ptr<IProgress> ctlFeedSelect::NewProgress() const
{
    if (m_progressFactory)
        return m_progressFactory();
    return std::make_unique<clsProgress>();
}

// Rebuilds the fixed and the three flexible dictionaries from slots 1 to 7 and loads each chosen
// feed. Returns true only when no cancel occurred and at least one dictionary was made. A failed
// setup or load step returns false and may leave the dictionaries partly filled.
bool ctlFeedSelect::GetSelectedFeeds()
{
    ErrorTrap trap(module(), QStringLiteral("GetSelectedFeeds"));
    bool result = false;
    std::unique_ptr<IProgress> progress;
    bool cancelled = false;
    // Names of chosen feeds the feed database no longer holds.
    QStringList missing;

    if (!trap.step([&] {
            if (!mDataProvider)
                mDataProvider = std::make_shared<clsDataProvider>();
        }))
        return result;
    if (!trap.step([&] { progress = NewProgress(); }))
        return result;
    // Clearing first keeps feeds from an earlier call out of this result, which NbOfSelectedFeed
    // then counts.
    trap.step([&] {
        mFeedFix.reset();
        mForageFlt.reset();
        mEnergyFlt.reset();
        mProteinFlt.reset();
    });
    // Only the first "All" slot with more than 10 items replaces the progress object with one
    // showing the wait dialog; a slot with 12 items triggers it, while one with 10 does not.
    trap.step([&] {
        for (int s = 1; s <= 7; ++s) {
            ImageCombo *cbo = m_cboFeed[size_t(s)];
            if (cbo->SelectedKey() == QLatin1String("All") && cbo->ItemCount() > kWaitItemCount) {
                progress = NewProgress();
                progress->Wait();
                return;
            }
        }
    });

    // A failure while reading Cancel that the user ignores counts as a cancel.
    auto cancelRequested = [&] {
        bool c = true;
        trap.step([&] {
            // Lets a Cancel click reach the dialog between loads.
            QCoreApplication::processEvents();
            c = progress->Cancel();
        });
        return c;
    };

    const QString language = mGlobal->Language();
    const QString unit = mGlobal->UnitFeedQty();
    for (qint16 s = 1; s <= 7 && !cancelled; ++s) {
        if (cancelRequested()) {
            cancelled = true;
            break;
        }
        ImageCombo *cbo = m_cboFeed[size_t(s)];
        const QString key = cbo->SelectedKey();
        if (key == QLatin1String("None") || key.isEmpty())
            continue;
        const QString type = GetFeedTypeFromIndex(s);
        // The "Fix" tag sends the slot's feeds into the fixed dictionary with a quantity; any
        // other tag makes them flexible.
        const bool fixed = cbo->Tag() == QLatin1String("Fix");
        std::optional<double> qty;
        if (fixed) {
            qty = m_spnFixQty[size_t(s)]->Number();
            // A fixed feed without a quantity above 0 takes no part.
            if (!qty || !(*qty > 0))
                continue;
        }

        // The FeedIDs to load, in order.
        std::vector<qint32> ids;
        if (!trap.step([&] {
                if (!fixed && key == QLatin1String("All")) {
                    // An "All" slot loads every feed of the type that the query returns under the
                    // type's include setting. A null result adds nothing.
                    const auto rows = QueryFeedsOfType(*mDataProvider, type, IncludeSetting(*mGlobal, type));
                    if (rows)
                        for (const FeedRow &r : *rows)
                            ids.push_back(r.feedID);
                } else {
                    const qint32 id = FeedIDOfKey(key);
                    RowSet rs = mDataProvider->GetRecordset(kOneFeedQuery, clsDataProvider::adOpenStatic, true,
                                                            {id, language});
                    // A null recordset neither loads the feed nor reports it as missing; only an
                    // empty one reports it.
                    if (!rs.isNull() && !rs.Eof())
                        ids.push_back(id);
                    else if (!rs.isNull())
                        missing << cbo->SelectedText();
                }
            }))
            return result;

        for (qint32 id : ids) {
            if (cancelRequested()) {
                cancelled = true;
                break;
            }
            auto feed = std::make_shared<clsFeedSheep>();
            if (!trap.step([&] {
                    feed->setFeedID(id);
                    feed->setDataProvider(mDataProvider);
                    feed->Load();
                }))
                return result;
            if (!trap.step([&] {
                    if (fixed) {
                        // The dry-matter share of the entered quantity: 10 at 88 % gives 10 × 0.88
                        // = 8.8, before any unit conversion.
                        const double dm = *qty * (feed->DMPerc() / 100);
                        OptDouble qtyDM;
                        // Minerals are converted from ounces (US) or grams to kg. Other feeds are
                        // converted from pounds (US) or kept as they are. A conversion without a
                        // value stores 0.
                        if (type == QLatin1String("Mineral"))
                            qtyDM = unit == QLatin1String("US") ? mUnits.cvOnceToKg(dm) : mUnits.cvGramToKg(dm);
                        else
                            qtyDM = unit == QLatin1String("US") ? mUnits.cvLbToKg(dm) : OptDouble(dm);
                        feed->setQtyDM(qtyDM.value_or(0));
                        if (!mFeedFix)
                            mFeedFix = std::make_shared<FeedFixDictionary>();
                        mFeedFix->Add(type, feed);
                    } else {
                        // Any type other than Forage or Energy goes to the protein dictionary.
                        FeedFltDictionaryPtr &dic = type == QLatin1String("Forage")   ? mForageFlt
                                                    : type == QLatin1String("Energy") ? mEnergyFlt
                                                                                      : mProteinFlt;
                        if (!dic)
                            dic = std::make_shared<FeedFltDictionary>();
                        dic->Add(feed->FeedID(), feed);
                    }
                }))
                return result;
        }
    }

    // A cancel returns false silently, whatever was loaded.
    if (!cancelled) {
        // Take the waiting dialog down before telling the user anything.
        progress.reset();
        if (!missing.isEmpty())
            trap.step([&] {
                ShowMessage(ResGet(900) + QStringLiteral("\n\n") + missing.join(QLatin1Char('\n')),
                            HelpContext::NoPossibleRation);
            });
        // Nothing was loaded, either because every slot was skipped or because every feed was
        // missing.
        if (!mFeedFix && !mForageFlt && !mEnergyFlt && !mProteinFlt) {
            trap.step([&] {
                ShowMessage(ResGet(90) + QStringLiteral("\n\n") + ResGet(276) + QStringLiteral("\t") + ResGet(64) +
                            QStringLiteral("\n\t\t") + ResGet(68),
                            HelpContext::NoPossibleRation);
            });
        } else {
            result = true;
        }
    }
    return result;
}
