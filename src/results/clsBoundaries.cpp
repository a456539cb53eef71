/*
 * Forwards Show and the caller form to the dialog frmBoundaries::Instance() returns, each call
 * inside an ErrorTrap step.
 */
#include "results/clsBoundaries.h"

#include "foundation/ErrorTrap.h"
#include "results/frmBoundaries.h"

void clsBoundaries::Show()
{
    ErrorTrap trap(QStringLiteral("clsBoundaries"), QStringLiteral("Show"));
    trap.step([] { frmBoundaries::Instance()->Display(); });
}

void clsBoundaries::setCallerForm(QObject *caller)
{
    ErrorTrap trap(QStringLiteral("clsBoundaries"), QStringLiteral("CallerForm[PropertySet]"));
    trap.step([caller] { frmBoundaries::Instance()->setCallerForm(caller); });
}
