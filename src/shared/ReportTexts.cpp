/*
 * Holds the English and French wording of each report failure in one table keyed by
 * ReportTexts::Id, and looks a text up either in the program's current language or in a language
 * the caller names. A %1 in a text is left in place for the caller to fill with the path, table,
 * feed key or page number that the enum's comments list.
 */
#include "shared/ReportTexts.h"

#include "foundation/clsGlobal.h"

namespace ReportTexts {

namespace {

// No system or driver text joins these: it would come in the system's
// language, not the program's.
const TextEntry kTexts[] = {
    {DatabaseMissing, "The report database '%1' is missing or damaged; reinstall the program.",
     "La base de données des rapports « %1 » est absente ou endommagée ; réinstallez le programme."},
    {DatabaseNotRead, "The report database '%1' cannot be read.",
     "La base de données des rapports « %1 » ne peut pas être lue."},
    {DatabaseNotWritten,
     "The report database cannot be written to '%1'; check that you may write in that folder and that the disk "
     "is not full.",
     "La base de données des rapports ne peut pas être écrite dans « %1 » ; vérifiez que vous pouvez écrire dans "
     "ce dossier et que le disque n'est pas plein."},
    {DatabaseNotFound, "The report database '%1' cannot be found.",
     "La base de données des rapports « %1 » est introuvable."},
    {TableMissing, "The report database has no table '%1'.",
     "La base de données des rapports n'a pas de table « %1 »."},
    {TableNotRead, "The table '%1' of the report database cannot be read.",
     "La table « %1 » de la base de données des rapports ne peut pas être lue."},
    {TemplateNotRead, "The report template '%1' cannot be read; reinstall the program.",
     "Le modèle de rapport « %1 » ne peut pas être lu ; réinstallez le programme."},
    {FeedMissing, "Feed %1 is not in the feed database, or has no name in English.",
     "L'aliment %1 n'est pas dans la base de données des aliments ou n'a pas de nom en français."},
    {PrinterNotDrawn, "The report cannot be drawn on the printer or file.",
     "Le rapport ne peut pas être dessiné sur l'imprimante ou dans le fichier."},
    {FileNotWritten,
     "'%1' cannot be written; check that its folder exists, that you may write there and that the disk is not "
     "full.",
     "« %1 » ne peut pas être écrit ; vérifiez que son dossier existe, que vous pouvez y écrire et que le disque "
     "n'est pas plein."},
    {NoPageInRange, "Nothing was printed: the pages asked for are not in the report, which ends at page %1.",
     "Rien n'a été imprimé : les pages demandées ne sont pas dans le rapport, qui s'arrête à la page %1."},
};

} // namespace

// Asks a clsGlobal made on each call for the language, and goes through TextTableGetOrFrench,
// whereas the two-argument form below uses TextTableGet.
QString Get(Id id) { return TextTableGetOrFrench(kTexts, id, clsGlobal().Language()); }

// The caller chooses the language, so a text can be fetched in a language other than the
// program's.
QString Get(Id id, const QString &language) { return TextTableGet(kTexts, id, language); }

// The table exactly as written above, ids 1 to 11 in order, each with its English and French text.
std::span<const TextEntry> Table() { return kTexts; }

} // namespace ReportTexts
