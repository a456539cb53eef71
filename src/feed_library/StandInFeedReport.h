#pragma once

#include "shared/IFeedReport.h"

// The feed report until the report builder comes: it takes what it is given
// and says plainly that the print preview is not available yet.
class StandInFeedReport : public IFeedReport
{
public:
    void setReportName(const QString &) override {}
    void setFeedID(qint32) override {}
    void setRationName(const QString &) override {}
    void Preview() override;

    static QString ResGet(int id);
};
