/*
 * Holds the results panel's captions in English and French, keyed by number, and looks them up.
 * There are two lookup forms. The static form takes the language from its caller, so a caller that
 * reads the language once can reuse it across a whole batch of lookups; the filter list does this
 * when it loads its entries. The const form reads the current language from a new clsGlobal on
 * each call.
 */
#include "results/ctlNRCGridRation.h"

#include "platform/TextTable.h"

#include "foundation/clsGlobal.h"

namespace {

using TextRow = TextEntry;

// The results panel's text table; the row writers read it too.
const TextRow kTexts[] = {
    {1, "(Fix)", "(Fixe)"},
    {2, "&Boundaries...", "&Bornes..."},
    {3, "DM", "MS"},
    {4, "NDF", "NDF"},
    {5, "CP", "PB"},
    {6, "DP", "PD"},
    {15, "&Energy", "Én&ergie"},
    {24, "&Minerals", "&Minéraux"},
    {25, "T&race minerals", "Oligo-élémen&ts"},
    {28, "&Protein", "&Protéine"},
    {29, "Ration", "Ration"},
    {34, "NSC", "HCNS"},
    {39, "As Fed", "TQS"},
    {45, "CANCELED BY USER", "ANNULÉ PAR L'USAGER"},
    {65, "100% DM", "100%MS"},
    {71, "ADF", "ADF"},
    {75, "Add column", "Ajouter colonne"},
    {82, "Feed", "Aliments"},
    {84, "Starch", "Amidon"},
    {94, "Requirements", "Besoins"},
    {95, "Ideal", "Idéal"},
    {100, "Show all rations", "Afficher toutes les rations"},
    {101, "Show only balanced rations", "Afficher seulement les rations équilibrées"},
    {102, "Show only rations that include all selected feed",
     "Afficher seulement les rations incluant tous les aliments sélectionnés"},
    {103, "Show only least cost ration", "Afficher seulement la ration au moindre coût"},
    {104, "Show only balanced least cost ration", "Afficher seulement la ration au moindre coût équilibrée"},
    {110, "Cost", "Coût"},
    {123, "Difference", "Différence"},
    {124, "ME", "EM"},
    {127, "DE", "ED"},
    {147, "End", "Fin"},
    {156, "Fat", "Gras"},
    {174, "Lignin", "Lignine"},
    {184, "%NSC", "%HCNS"},
    {201, "Ash", "Cendre"},
    {202, "NA", "ND"},
    {248, "&Quantities", "&Quantités"},
    {252, "Refusal", "Refus"},
    {253, "Restore all columns", "Afficher toutes les colonnes"},
    {254, "Qty to serve", "Qtés à servir"},
    {283, "Hide column", "Cacher la colonne"},
    {285, "TDN", "TDN"},
    {289, "Supply", "Apports"},
    {301, "Provit.A", "Provit.A"},
    {302, "Vit.D2", "Vit.D2"},
    {303, "Vit.E", "Vit.E"},
    {304, "IU", "UI"},
    {307, "&Vitamins", "&Vitamines"},
    {400, "Proportion of the 100%DM ration", "Proportion de la ration 100%MS"},
    {401, "Proportion of the as fed ration", "Proportion de la ration TQS"},
    {402, "As fed refused quantity", "Quantité TQS refusée"},
    {403, "Refusal percentage (as fed)", "Pourcentage de refus (TQS)"},
    {404, "Quantity adjusted for refusal (as fed)", "Quantité TQS ajustée en fonction du refus (TQS)"},
    {405, "Non structural carbohydrates percentage", "Pourcentage des hydrates de carbone non structurels"},
    {500, "Minimum", "Minimum"},
    {501, "Maximum", "Maximum"},
    {502, "Toxic", "Toxique"},
};

} // namespace

// Static, so it can be called without a panel instance. Both the number and the language go
// straight to TextTableGet over this file's own table, so a number that the table lacks gets
// whatever TextTableGet returns for it.
QString ctlNRCGridRation::ResGet(int id, const QString &language)
{
    return TextTableGet(kTexts, id, language);
}

// A loop that fetches many captions should read the language once and use the static form instead
// of calling this form each time.
QString ctlNRCGridRation::ResGet(int id) const
{
    return ResGet(id, clsGlobal().Language());
}
