// The main window's ration files: choosing a ration of the results, the file
// dialog, writing and reading ration files, showing an opened or saved
// ration, closing it, the temporary feed rows of the open ration and its
// change signature.
#include "main_window/frmMain.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/ErrorTrap.h"
#include "foundation/HelpContexts.h"
#include "platform/Failure.h"
#include "foundation/clsDataProvider.h"
#include "shared/IFeedSelectPanel.h"
#include "shared/IPrintEngine.h"
#include "shared/IResultsPanel.h"
#include "shared/mdlPanelFactory.h"
#include "main_window/clsRationFile.h"
#include "main_window/mdlRationFile.h"
#include "main_window/mdlRationSignature.h"
#include "platform/DialogService.h"
#include "platform/TransitionContainer.h"
#include "platform/VbFormat.h"

namespace {
constexpr const char *Module = "frmMain";
QString module() { return QString::fromLatin1(Module); }
} // namespace

bool frmMain::SelectRation(const QString &sPrompt, const RationDictionaryPtr &rations,
                           std::shared_ptr<clsRationSheep> &ration)
{
    ErrorTrap trap(module(), QStringLiteral("SelectRation"));
    bool chosen = false;
    trap.step([&] {
        if (!rations || rations->Count() == 0)
            return;
        if (rations->Count() == 1) {
            ration = rations->at(0).second;
            chosen = true;
            return;
        }
        const QString answer =
            DialogService::instance().InputBox(sPrompt, clsGlobal::AppName(), QStringLiteral("1"), this);
        if (answer.isEmpty())
            return;
        const std::optional<double> number = VbFormat::TryParse(answer);
        if (!number || !std::isfinite(*number))
            return;
        // Compared as typed, then rounded (a half to the even neighbour).
        if (*number > double(rations->Count()))
            return;
        const double whole = mdlRationFile::RoundHalfEven(*number);
        if (whole < 1)
            return;
        ration = rations->at(qsizetype(whole) - 1).second;
        chosen = true;
    });
    return chosen;
}

namespace {
// Where the ration file dialog opens: the remembered ration folder, made if
// missing (one level). A folder that is gone for good (a removed stick, a
// deleted tree) must not leave Open and Save dead, so the dialog then opens
// in the default ration folder, or at worst in the user's home folder.
QString RationDialogFolder(const QString &remembered)
{
    if (QDir(remembered).exists() || QDir().mkdir(QDir::cleanPath(remembered)))
        return remembered;
    const QString fallback = clsGlobal::DefaultFilePath();
    if (QDir().mkpath(fallback))
        return fallback;
    return QDir::homePath();
}
} // namespace

qint16 frmMain::ShowRationFileDialog(const QString &sMode, QString &sFileName, const QString &sDefaultName,
                                     QString *sFolder)
{
    ErrorTrap trap(module(), QStringLiteral("ShowRationFileDialog"));
    sFileName.clear();
    if (sFolder)
        sFolder->clear();
    qint16 result = DialogCancelled;
    // Every failure ends the dialog as cancelled, without a message.
    try {
        FileDialogOptions options;
        options.initialFolder = RationDialogFolder(mGlobal.FilePath());
        options.filter = mGlobal.FileFilterPrompt();
        options.parent = this;
        options.helpContext = HelpContext::RationFile;
        FileDialogResult chosen;
        if (sMode == QLatin1String("ShowOpen")) {
            options.title = ResGet(5);
            options.fileMustExist = true;
            chosen = DialogService::instance().ShowOpen(options);
        } else if (sMode == QLatin1String("ShowSave")) {
            options.title = ResGet(6);
            options.fileName = sDefaultName + QLatin1Char('.') + clsRationSheep::FileSuffix;
            // A name typed without an extension is saved with ".rvr", so Open
            // lists it; the replace question then names that file. Open adds
            // none: a file saved without it still opens by its typed name.
            options.defaultSuffix = clsRationSheep::FileSuffix;
            options.overwritePrompt = true;
            chosen = DialogService::instance().ShowSave(options);
        } else {
            return DialogCancelled;
        }
        if (!chosen.accepted || chosen.FileName.isEmpty())
            return DialogCancelled;
        const QFileInfo info(chosen.FileName);
        const QString title = chosen.FileTitle.isEmpty() ? info.fileName() : chosen.FileTitle;
        if (title.isEmpty())
            return DialogCancelled;
        sFileName = title;
        if (sFolder)
            *sFolder = info.absolutePath();
        result = 0;
    } catch (const std::exception &) {
        sFileName.clear();
        result = DialogCancelled;
    }
    return result;
}

QString frmMain::RationPath(const QString &sRationName, const QString &sFolder) const
{
    // The name carries no folder: without one given, it lives in the folder
    // where the open ration was opened or last saved.
    return QDir(sFolder.isEmpty() ? mGlobal.FilePath() : sFolder).filePath(QFileInfo(sRationName).fileName());
}

bool frmMain::RationWrite(clsRationSheep &ration, const QString &sFolder)
{
    ErrorTrap trap(module(), QStringLiteral("RationWrite"));
    bool written = false;
    // Retry writes the whole file again; Ignore leaves it unwritten, and the
    // ration is then not counted as saved.
    trap.step([&] {
        clsRationFile::Write(RationPath(ration.RationName(), sFolder), ration, mGlobal);
        written = true;
    });
    return written;
}

bool frmMain::RationRead(clsRationSheep &ration, const QString &sFolder)
{
    ErrorTrap trap(module(), QStringLiteral("RationRead"));
    // Read into a ration of its own first: a refused file leaves the
    // caller's ration as it was.
    clsRationSheep incoming;
    incoming.setRationName(ration.RationName());
    mdlRationFile::ReadResult result;
    bool read = false;
    if (!trap.step([&] {
            result = clsRationFile::Read(RationPath(ration.RationName(), sFolder), incoming, mGlobal);
            read = true;
        }))
        return false;
    if (!read)
        return false;
    if (!result.ok()) {
        DialogService::instance().MsgBox(
            ResGet(7) + QStringLiteral("\n\n") + ration.RationName() + QStringLiteral("\n")
                + mdlRationFile::FaultText(result, mGlobal.Language()),
            vb::vbOKOnly | vb::vbExclamation, clsGlobal::AppName(), this);
        return false;
    }
    ration.setAnimal(incoming.Animal());
    ration.setFixFeeds(incoming.FixFeeds());
    ration.setFltFeeds(incoming.FltFeeds());
    return true;
}

bool frmMain::RationSave(std::shared_ptr<clsRationSheep> &ration, bool bSaveAs)
{
    ErrorTrap trap(module(), QStringLiteral("RationSave"));
    std::shared_ptr<clsRationSheep> chosen;
    bool selected = false;
    if (!trap.step([&] {
            selected = SelectRation(ResGet(214), mCtlResults ? mCtlResults->FilteredRations() : nullptr, chosen);
        }))
        return false;
    if (!selected || !chosen)
        return false;

    QString title;
    QString folder;   // Save: the open ration's own folder
    if (bSaveAs) {
        qint16 code = DialogCancelled;
        if (!trap.step([&] {
                code = ShowRationFileDialog(QStringLiteral("ShowSave"), title, GetDefaultRationName(*chosen), &folder);
            }))
            return false;
        if (code == DialogCancelled)
            return false;
    } else {
        title = chosen->RationName();
    }
    if (title.isEmpty())
        return false;

    const QString previousName = chosen->RationName();
    chosen->setRationName(title);
    bool written = false;
    trap.step([&] { written = RationWrite(*chosen, folder); });
    if (!written) {
        // Not saved: the ration keeps its name and folder, and the last
        // signature stays.
        chosen->setRationName(previousName);
        return false;
    }
    if (!folder.isEmpty())
        trap.step([&] { mGlobal.setFilePath(folder); });
    trap.step([&] { RationBackUpOriginal(*chosen); });
    ration = chosen;
    return true;
}

void frmMain::RationOpen(std::shared_ptr<clsRationSheep> &ration)
{
    ErrorTrap trap(module(), QStringLiteral("RationOpen"));
    QString title;
    QString folder;
    qint16 code = DialogCancelled;
    if (!trap.step([&] { code = ShowRationFileDialog(QStringLiteral("ShowOpen"), title, QString(), &folder); }))
        return;
    if (code == DialogCancelled || title.isEmpty())
        return;
    trap.step([&] {
        repaint();
        DoEvents();
    });
    auto opened = std::make_shared<clsRationSheep>();
    opened->setRationName(title);
    bool read = false;
    trap.step([&] { read = RationRead(*opened, folder); });
    // A refused file opens nothing: the variable keeps what it held, and
    // the open ration's folder stays the remembered one.
    if (!read)
        return;
    trap.step([&] { mGlobal.setFilePath(folder); });
    ration = opened;
}

void frmMain::RationDisplay(const std::shared_ptr<clsRationSheep> &ration)
{
    if (!ration)
        return;
    ErrorTrap trap(module(), QStringLiteral("RationDisplay"));
    trap.step([&] { RationBackUpOriginal(*ration); })
        && trap.step([&] { mOpenRationName = ration->RationName(); })
        && trap.step([&] { RemoveRationFeedFromDatabase(); })
        && trap.step([&] { AddRationFeedToDatabase(*ration); })
        // The animal first: the balancing of the feed container reads its record.
        && trap.step([&] { RunTransition(mTransAnimal, QStringLiteral("OnFileOp"), ration->Animal()); })
        && trap.step([&] { RunTransition(mTransFeed, QStringLiteral("OnFileOp"), ration); })
        && trap.step([&] {
               if (mCtlResults)
                   mCtlResults->GrabFocus();
           })
        && trap.step([&] { RefreshToolbar(); })
        && trap.step([&] { RefreshFrmCaption(); });
}

void frmMain::RationClose()
{
    ErrorTrap trap(module(), QStringLiteral("RationClose"));
    auto empty = std::make_shared<clsRationSheep>();
    trap.step([&] {
        mRationSignature.clear();
        mOpenRationName.clear();
    })
        && trap.step([&] { RemoveRationFeedFromDatabase(); })
        && trap.step([&] { RunTransition(mTransAnimal, QStringLiteral("OnFileOp"), empty->Animal()); })
        && trap.step([&] { RunTransition(mTransFeed, QStringLiteral("OnFileOp"), empty); })
        && trap.step([&] { RefreshFrmCaption(); })
        && trap.step([&] { RefreshToolbar(); });
}

void frmMain::RationPreview()
{
    ErrorTrap trap(module(), QStringLiteral("RationPreview"));
    std::shared_ptr<clsRationSheep> ration;
    bool chosen = false;
    if (!trap.step([&] {
            chosen = SelectRation(ResGet(216), mCtlResults ? mCtlResults->FilteredRations() : nullptr, ration);
        }))
        return;
    if (!chosen || !ration)
        return;
    std::unique_ptr<IPrintEngine> engine;
    if (!trap.step([&] { engine = mdlPanelFactory::CreatePrintEngine(); }))
        return;
    if (!engine) {
        NotAvailable(903);
        return;
    }
    trap.step([&] {
        engine->setReportName(QStringLiteral("RationSheepNRC.rpt"));
        engine->setRation(ration);
    }) && trap.step([&] { engine->Preview(); });
}

void frmMain::RationBackUpOriginal(const clsRationSheep &ration)
{
    ErrorTrap trap(module(), QStringLiteral("RationBackUpOriginal"));
    mRationSignature.clear();
    trap.step([&] { mRationSignature = mdlRationSignature::Build(ration); });
}

bool frmMain::RationHasChanged()
{
    ErrorTrap trap(module(), QStringLiteral("RationHasChanged"));
    bool changed = false;
    trap.step([&] {
        const RationDictionaryPtr shown = mCtlResults ? mCtlResults->FilteredRations() : nullptr;
        // No ration shown (a balancing that found none): there is nothing
        // that a save could write, so nothing counts as changed.
        if (!shown || shown->Count() == 0 || !shown->at(0).second)
            return;
        changed = mdlRationSignature::Build(*shown->at(0).second) != mRationSignature;
    });
    return changed;
}

void frmMain::AddRationFeedToDatabase(clsRationSheep &ration)
{
    ErrorTrap trap(module(), QStringLiteral("AddRationFeedToDatabase"));
    for (const auto *dict : {&ration.FixFeeds(), &ration.FltFeeds()}) {
        for (const auto &kv : **dict) {
            const std::shared_ptr<clsFeedSheep> &feed = kv.second;
            if (!feed)
                continue;
            trap.step([&] {
                feed->setFeedID(0);
                feed->setIsActive(1);
            }) && trap.step([&] { feed->Save(); });  // a failed save reports itself
        }
    }
}

void frmMain::RemoveRationFeedFromDatabase()
{
    ErrorTrap trap(module(), QStringLiteral("RemoveRationFeedFromDatabase"));
    auto db = std::make_unique<clsDataProvider>();
    // The names go with their feed rows, in one unit of work, so no name
    // row of a temporary feed is left behind.
    bool begun = false;
    bool ok = trap.step([&] {
        db->TransBegin();
        begun = true;
    });
    ok = ok && trap.step([&] {
        db->QryExecute(QStringLiteral("DELETE FROM tbFeedDescNRC WHERE FeedID IN"
                                      " (SELECT FeedID FROM tbFeedNRC WHERE Filter = ?)"),
                       {QStringLiteral("Ration")});
    });
    ok = ok && trap.step([&] {
        db->QryExecute(QStringLiteral("DELETE FROM tbFeedNRC WHERE Filter = ?"), {QStringLiteral("Ration")});
    });
    if (begun)
        trap.step([&] {
            if (ok)
                db->TransCommit();
            else
                db->TransRollback();
        });
    trap.step([&] {
        if (db)
            db->DiscardCNX();
    });
}

QString frmMain::GetDefaultRationName(const clsRationSheep &ration) const
{
    ErrorTrap trap(module(), QStringLiteral("GetDefaultRationName"));
    QString name;
    trap.step([&] {
        const auto animal = ration.Animal();
        if (!animal)
            return;
        name = animal->AnimalLabel(animal->AnimalID()) + QStringLiteral("-") + animal->StageLabel(animal->StageID())
               + QStringLiteral(" (") + QDate::currentDate().toString(QStringLiteral("yy-MM-dd")) + QStringLiteral(")");
    });
    return name;
}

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
