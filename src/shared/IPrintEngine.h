#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class clsRationSheep;

// The report builder (clsPrintEngine) as the windows that print see it: set
// the report's name and what it reports on, then Preview fills the report's
// tables and shows the report preview window.
//
//   ration report: ReportName "RationSheepNRC.rpt", setRation, Preview
//   feed report:   ReportName "Feed.rpt", setFeedID, setRationName, Preview
class IPrintEngine
{
public:
    virtual ~IPrintEngine() = default;

    virtual void setRation(std::shared_ptr<clsRationSheep> ration) = 0;
    virtual void setFeedID(qint32 lFeedID) = 0;
    virtual void setRationName(const QString &sRationName) = 0;
    virtual void setReportName(const QString &sReportName) = 0;
    virtual void Preview() = 0;
};
