#include "reports/clsPrintEngine.h"

#include "foundation/ErrorTrap.h"
#include "platform/Failure.h"
#include "formulation/clsRationSheep.h"
#include "reports/frmPrintPreview.h"
#include "shared/mdlReportDatabase.h"

namespace {
const QString kModule = QStringLiteral("clsPrintEngine");
} // namespace

std::span<const clsPrintEngine::ReportKind> clsPrintEngine::Reports()
{
    // A new report with tables of its own adds its transaction here.
    static const ReportKind kReports[] = {
        {"RationSheepNRC.rpt", &clsPrintEngine::TableCreateRationReport},
        {"Feed.rpt", &clsPrintEngine::TableCreateFeedReport},
    };
    return kReports;
}

clsPrintEngine::clsPrintEngine()
{
    ErrorTrap trap(kModule, QStringLiteral("Class_Initialize"));
    mdlReportDatabase::ConnectUserCopy(m_db, trap);
}

clsPrintEngine::~clsPrintEngine()
{
    m_ration.reset();
    m_db.DiscardCNX();
}

void clsPrintEngine::setRation(std::shared_ptr<clsRationSheep> ration) { m_ration = std::move(ration); }
void clsPrintEngine::setFeedID(qint32 lFeedID) { m_feedID = lFeedID; }
void clsPrintEngine::setRationName(const QString &sRationName) { m_rationName = sRationName; }
void clsPrintEngine::setReportName(const QString &sReportName) { m_reportName = sReportName; }

const clsRationSheep &clsPrintEngine::ration() const
{
    if (!m_ration)
        throw Failure(FailureCode::InvalidCall, QStringLiteral("The report has no ration."));
    return *m_ration;
}

clsPrintEngine::FillResult clsPrintEngine::FillReportTables()
{
    for (const ReportKind &k : Reports()) {
        if (m_reportName != QLatin1String(k.name))
            continue;
        // A connection that did not open was reported when it failed.
        if (!m_db.IsConnected())
            return FillResult::Failed;
        return (this->*k.fill)() ? FillResult::Filled : FillResult::Failed;
    }
    return FillResult::NoTables;
}

bool clsPrintEngine::FillInTransaction(const QString &procedure, const std::function<void()> &loaders)
{
    ErrorTrap trap(kModule, procedure);
    bool committed = false;
    // One step: Retry runs the whole transaction again, Ignore leaves the
    // tables as they were; either way the failed transaction is already
    // rolled back when the box shows.
    trap.step([&] {
        try {
            committed = mdlReportDatabase::FillInTransaction(m_db, loaders);
        } catch (const AlreadyReported &) {
            // Rolled back; its neighbour has said why.
        }
    });
    return committed;
}

bool clsPrintEngine::TableCreateRationReport()
{
    return FillInTransaction(QStringLiteral("TableCreateRationReport"), [this] {
        LoadReportRationHeader();
        LoadReportRationDetail();
    });
}

bool clsPrintEngine::TableCreateFeedReport()
{
    return FillInTransaction(QStringLiteral("TableCreateFeedReport"), [this] { LoadReportFeed(); });
}

void clsPrintEngine::Preview()
{
    ErrorTrap trap(kModule, QStringLiteral("Preview"));
    FillResult filled = FillResult::Failed;
    if (!trap.step([&] { filled = FillReportTables(); }) || filled == FillResult::Failed)
        return;
    trap.step([&] {
        frmPrintPreview *window = frmPrintPreview::Instance();
        window->setReportName(m_reportName);
        window->PrintPreview();
    });
}
