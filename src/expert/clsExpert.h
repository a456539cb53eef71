#pragma once

#include <QString>
#include <memory>

#include "foundation/clsDataProvider.h"
#include "shared/IExpert.h"

class clsRationSheep;

// The expert evaluation of one ration: one adviser rates it into the expert
// report tables, on a connection of this object's own to the user's report
// database, and the expert window shows the result. One object serves one
// evaluation; the window outlives it.
//
// An evaluation is one transaction: the first failure rolls it back, is
// reported once (Retry runs the whole evaluation again, Ignore gives it up)
// and no window is shown, so the tables never hold half a report.
class clsExpert : public IExpert
{
public:
    clsExpert();
    ~clsExpert() override;
    clsExpert(const clsExpert &) = delete;
    clsExpert &operator=(const clsExpert &) = delete;

    void setRation(std::shared_ptr<clsRationSheep> ration) override;
    void CallExpertBrivo() override;
    void CallExpertCaldex() override;

    // The evaluation by the adviser of a key ("Brivo" or "Caldex"; any other
    // key does nothing): fills the report tables, then shows the window.
    void Evaluate(const QString &adviser);

    // The evaluation without a window: fills the report tables for the
    // adviser ("Brivo" or "Caldex"); true when they hold the new report.
    bool FillExpertTables(const QString &adviser);

    // The report connection (tests look at its state).
    clsDataProvider &Connection() { return m_db; }

private:
    clsDataProvider m_db;
    std::shared_ptr<clsRationSheep> m_ration;
};
