#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsUnits.h"
#include "shared/IPrintEngine.h"

class clsFeedSheep;
class clsRationSheep;
class RowSet;

// The report builder: turns one request for a printed report into rows of
// the report tables, on a connection of its own to the user's report
// database, and then shows the report preview window on the report's
// template. One builder serves one request; the preview outlives it.
//
// Each report fills its tables in one transaction. The loaders trap nothing:
// the first failure rolls the whole transaction back, is reported once, and
// no report is shown, so the tables always hold a whole report.
//
// A report is a name, a transaction that fills its tables (a member of this
// class, listed in Reports()) and a template file in the report folder.
class clsPrintEngine : public IPrintEngine
{
public:
    clsPrintEngine();
    ~clsPrintEngine() override;
    clsPrintEngine(const clsPrintEngine &) = delete;
    clsPrintEngine &operator=(const clsPrintEngine &) = delete;

    void setRation(std::shared_ptr<clsRationSheep> ration) override;
    void setFeedID(qint32 lFeedID) override;
    void setRationName(const QString &sRationName) override;
    void setReportName(const QString &sReportName) override;

    // Fills the report's tables, then shows the report preview window on the
    // report's template. After a failure nothing is shown.
    void Preview() override;

    // The table-filling core, without any window.
    enum class FillResult
    {
        Filled,    // the report's tables hold this report
        NoTables,  // the name is no report with tables of its own: nothing was touched
        Failed,    // reported once; the tables are as they were
    };
    FillResult FillReportTables();

    // The report connection (tests look at its state).
    clsDataProvider &Connection() { return m_db; }

private:
    struct ReportKind
    {
        const char *name;  // matched exactly, letter case included
        bool (clsPrintEngine::*fill)();
    };
    static std::span<const ReportKind> Reports();

    // Thrown by a loader whose failure a neighbour has already reported
    // (a database that did not open): the transaction rolls back without a
    // second box.
    struct AlreadyReported
    {
    };

    // Runs the loaders in one transaction on the report connection; true
    // when it was committed.
    bool FillInTransaction(const QString &procedure, const std::function<void()> &loaders);

    bool TableCreateRationReport();
    void LoadReportRationHeader();
    void LoadReportRationHeaderSupply(RowSet &rs);
    void LoadReportRationHeaderReq(RowSet &rs);
    void LoadReportRationDetail();
    // One feed's line, in the language and feed unit system given.
    void LoadDetail(RowSet &rs, const clsFeedSheep &feed, const QString &language, const QString &system);
    const clsRationSheep &ration() const;

    bool TableCreateFeedReport();
    void LoadReportFeed();

    clsGlobal m_global;
    clsUnits m_units;
    clsDataProvider m_db;
    QString m_reportName;
    QString m_rationName;
    std::shared_ptr<clsRationSheep> m_ration;
    std::optional<qint32> m_feedID;
};
