/*
 * Shows the user a message box, in English or French according to the program's language, saying
 * that the feed library is not available yet.
 */
#include "main_window/StandInFeedLibrary.h"

#include "foundation/clsGlobal.h"
#include "platform/DialogService.h"

void StandInFeedLibrary::Display()
{
    const QString language = clsGlobal().Language();
    // Any other language gives an empty message.
    const QString text = language == QLatin1String("English")  ? QStringLiteral("The feed library is not available yet.")
                         : language == QLatin1String("French") ? QStringLiteral("La bibliothèque des aliments n'est pas encore disponible.")
                                                               : QString();
    DialogService::instance().MsgBox(text, vb::vbOKOnly | vb::vbInformation, clsGlobal::AppName());
}
