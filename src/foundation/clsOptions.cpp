/*
 * Both calls forward to the one options dialog that frmOptions::Instance creates on first use.
 */
#include "foundation/clsOptions.h"

#include "foundation/frmOptions.h"

void clsOptions::Show() { frmOptions::Instance()->ShowModal(); }

void clsOptions::setCallerForm(QObject *objCallerForm)
{
    frmOptions::Instance()->setCallerForm(objCallerForm);
}
