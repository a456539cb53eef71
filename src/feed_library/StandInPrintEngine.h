#pragma once

#include "shared/IPrintEngine.h"

// The report builder until it comes: it takes what it is given and says
// plainly that the print preview is not available yet.
class StandInPrintEngine : public IPrintEngine
{
public:
    void setRation(std::shared_ptr<clsRationSheep>) override {}
    void setFeedID(qint32) override {}
    void setRationName(const QString &) override {}
    void setReportName(const QString &) override {}
    void Preview() override;

    static QString ResGet(int id);
};
