/*
 * Reports the current failure through mdlMain and ends the application on Abort.
 */
#include "foundation/ErrorTrap.h"

#include "foundation/mdlMain.h"

int ErrorTrap::answer() const
{
    const int a = mdlMain::ReportError(m_module, m_procedure);
    if (a == Abort)
        mdlMain::AbortApplication();
    return a;
}
