/*
 * Runs one adviser's evaluation of a ration into the report tables, then hands the result to the
 * expert window. The adviser table ties each key to the procedure name that errors are reported
 * under and to the function that fills the tables. FillExpertTables looks the key up, checks the
 * connection opened in the constructor, and runs that function inside one transaction. Evaluate
 * shows the window only when that returned true. setRation must come first: without a ration the
 * step throws and nothing is committed.
 */
#include "expert/clsExpert.h"

#include "expert/frmExpert.h"
#include "expert/mdlBrivo.h"
#include "expert/mdlCaldex.h"
#include "formulation/clsRationSheep.h"
#include "foundation/ErrorTrap.h"
#include "platform/Failure.h"
#include "shared/mdlReportDatabase.h"

namespace {

const QString kModule = QStringLiteral("clsExpert");

using Evaluation = void (*)(const clsRationSheep &, clsDataProvider &);

struct Adviser
{
    const char *key;
    const char *procedure;
    Evaluation evaluate;
};

const Adviser kAdvisers[] = {
    {"Brivo", "CallExpertBrivo", &mdlBrivo::EvaluateRation},
    {"Caldex", "CallExpertCaldex", &mdlCaldex::EvaluateRation},
};

const Adviser *adviserOf(const QString &key)
{
    for (const Adviser &a : kAdvisers)
        if (key == QLatin1String(a.key))
            return &a;
    return nullptr;
}

} // namespace

clsExpert::clsExpert()
{
    ErrorTrap trap(kModule, QStringLiteral("Class_Initialize"));
    mdlReportDatabase::ConnectUserCopy(m_db, trap);
}

clsExpert::~clsExpert()
{
    m_ration.reset();
    m_db.DiscardCNX();
}

void clsExpert::setRation(std::shared_ptr<clsRationSheep> ration) { m_ration = std::move(ration); }

bool clsExpert::FillExpertTables(const QString &key)
{
    const Adviser *adviser = adviserOf(key);
    if (!adviser)
        return false;
    ErrorTrap trap(kModule, QString::fromLatin1(adviser->procedure));
    // A connection that did not open was reported when it failed.
    if (!m_db.IsConnected())
        return false;
    // Stays false when the step fails and the user ignores it, so Evaluate shows no window.
    bool committed = false;
    // One step: Retry runs the whole evaluation again from the header,
    // Ignore gives it up; either way the failed transaction is already
    // rolled back when the box shows.
    trap.step([&] {
        if (!m_ration)
            throw Failure(FailureCode::InvalidCall, QStringLiteral("No ration to evaluate."));
        committed = mdlReportDatabase::FillInTransaction(m_db, [&] { adviser->evaluate(*m_ration, m_db); });
    });
    return committed;
}

void clsExpert::Evaluate(const QString &key)
{
    const Adviser *adviser = adviserOf(key);
    // An unknown key, or a fill that did not commit, ends here before any window appears.
    if (!adviser || !FillExpertTables(key))
        return;
    ErrorTrap trap(kModule, QString::fromLatin1(adviser->procedure));
    trap.step([&] { frmExpert::ShowEvaluation(key, m_ration); });
}

void clsExpert::CallExpertBrivo() { Evaluate(QStringLiteral("Brivo")); }

void clsExpert::CallExpertCaldex() { Evaluate(QStringLiteral("Caldex")); }
