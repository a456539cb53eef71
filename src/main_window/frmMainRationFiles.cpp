// The main window's ration-file operations. Reading, writing and change
// detection of ration files are not built yet: these members only keep the
// commands that call them running, and say so to the user where a command
// would otherwise do nothing. The ration file work replaces this file.
#include "main_window/frmMain.h"

#include "formulation/clsRationSheep.h"
#include "feeds/clsFeedSheep.h"
#include "foundation/ErrorTrap.h"
#include "main_window/IFeedSelectPanel.h"
#include "platform/DialogService.h"
#include "platform/VbFormat.h"

bool frmMain::SelectRation(const QString &sPrompt, const RationDictionaryPtr &rations,
                           std::shared_ptr<clsRationSheep> &ration)
{
    if (!rations || rations->Count() == 0)
        return false;
    if (rations->Count() == 1) {
        ration = rations->at(0).second;
        return true;
    }
    const QString answer = DialogService::instance().InputBox(sPrompt, clsGlobal::AppName(), QStringLiteral("1"), this);
    if (answer.trimmed().isEmpty())
        return false;
    const std::optional<double> number = VbFormat::TryParse(answer);
    if (!number)
        return false;
    const qint64 index = qRound64(*number);
    if (index < 1 || index > rations->Count())
        return false;
    ration = rations->at(index - 1).second;
    return true;
}

bool frmMain::RationSave(std::shared_ptr<clsRationSheep> &, bool)
{
    NotAvailable(902); // nothing is written yet
    return false;
}

void frmMain::RationOpen(std::shared_ptr<clsRationSheep> &)
{
    NotAvailable(902); // no file is chosen: the ration is left untouched
}

void frmMain::RationDisplay(const std::shared_ptr<clsRationSheep> &) {}

void frmMain::RationClose() {}

void frmMain::RationPreview() { NotAvailable(903); }

bool frmMain::RationHasChanged() { return false; }

void frmMain::RemoveRationFeedFromDatabase() {}

void frmMain::RefreshFeed(const FeedFixDictionaryPtr &fixFeeds, const FeedFixDictionaryPtr &fltFeeds)
{
    if (!mCtlFeed)
        return;
    // The fixed feeds are the ration's own dictionary; each floating feed
    // becomes a one-feed candidate list of its category.
    mCtlFeed->setFeedFix(fixFeeds && fixFeeds->Count() > 0 ? fixFeeds : nullptr);
    auto single = [&](const QString &type) -> FeedFltDictionaryPtr {
        if (!fltFeeds || !fltFeeds->Exists(type))
            return nullptr;
        auto d = std::make_shared<FeedFltDictionary>();
        const auto &feed = fltFeeds->Item(type);
        d->Add(feed->FeedID(), feed);
        return d;
    };
    mCtlFeed->setForageFlt(single(QStringLiteral("Forage")));
    mCtlFeed->setEnergyFlt(single(QStringLiteral("Energy")));
    mCtlFeed->setProteinFlt(single(QStringLiteral("Protein")));
}
