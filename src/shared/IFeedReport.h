#pragma once

#include <QString>
#include <QtGlobal>

// The report builder as the feed library window uses it: it prints one feed
// as stored in the feed database (not the window's unsaved values) through a
// report template, and shows the report in the preview window.
class IFeedReport
{
public:
    virtual ~IFeedReport() = default;

    // The report template's file name ("Feed.rpt").
    virtual void setReportName(const QString &sReportName) = 0;
    // The stored feed to print.
    virtual void setFeedID(qint32 lFeedID) = 0;
    // The open ration's name: a feed of the open ration is printed with it.
    virtual void setRationName(const QString &sRationName) = 0;
    // Fills the report's tables and shows the report.
    virtual void Preview() = 0;
};
