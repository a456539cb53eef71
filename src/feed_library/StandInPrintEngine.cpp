/*
 * Answers every print preview request with one information box, in the current language, over the
 * active window.
 */
#include "feed_library/StandInPrintEngine.h"

#include <QApplication>

#include "foundation/clsGlobal.h"
#include "platform/DialogService.h"
#include "platform/TextTable.h"

namespace {
const TextEntry kTexts[] = {
    {1, "Print preview is not available yet.", "L'aperçu avant impression n'est pas encore disponible."},
};
}

QString StandInPrintEngine::ResGet(int id)
{
    // Looks the text up in the current language on every call.
    return TextTableGet(kTexts, id, clsGlobal().Language());
}

void StandInPrintEngine::Preview()
{
    DialogService::instance().MsgBox(ResGet(1), vb::vbOKOnly | vb::vbInformation, clsGlobal::AppName(),
                                     QApplication::activeWindow());
}
