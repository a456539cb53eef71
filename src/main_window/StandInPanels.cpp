/*
 * Gives the animal, feed selection and results panels minimal bodies: each is a centred,
 * word-wrapped label that says in English or French that its content is not available yet. The
 * results panel keeps a working set of rations and a backup, and copies between them. Every text
 * follows the program's language at the moment it is set, and any other language gives empty text.
 */
#include "main_window/StandInPanels.h"

#include <QLabel>
#include <QVBoxLayout>

#include "foundation/clsGlobal.h"
#include "platform/DialogService.h"

namespace {

// The stand-ins' few texts.
QString text(const char *english, const char *french)
{
    const QString language = clsGlobal().Language();
    if (language == QLatin1String("English"))
        return QString::fromUtf8(english);
    if (language == QLatin1String("French"))
        return QString::fromUtf8(french);
    return {};
}

// Gives the parent a vertical layout whose only item is the label, so the label fills the panel;
// Qt parenting makes the panel own both.
QLabel *centredLabel(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

} // namespace

// The QWidget base is built before m_label, so passing this as the parent in the member
// initialiser is valid; the text is then set once.
StandInAnimalPanel::StandInAnimalPanel(QWidget *parent) : QWidget(parent), m_label(centredLabel(this))
{
    HandleRefreshLanguage();
}

void StandInAnimalPanel::HandleRefreshLanguage()
{
    m_label->setText(text("Animal requirements: not available yet.", "Besoins de l'animal : pas encore disponible."));
}

StandInFeedSelectPanel::StandInFeedSelectPanel(QWidget *parent) : QWidget(parent), m_label(centredLabel(this))
{
    HandleRefreshLanguage();
}

void StandInFeedSelectPanel::HandleRefreshLanguage()
{
    m_label->setText(text("Feed selection: not available yet.", "Sélection des aliments : pas encore disponible."));
}

bool StandInFeedSelectPanel::ValidFeedSelection()
{
    // The box is parented to the panel, and the method always returns false, so a caller that
    // checks it goes no further.
    DialogService::instance().MsgBox(text("Feed selection is not available yet: there is nothing to balance.",
                                          "La sélection des aliments n'est pas encore disponible : rien à formuler."),
                                     vb::vbOKOnly, clsGlobal::AppName(), this);
    return false;
}

qint16 StandInFeedSelectPanel::NbOfSelectedFeed() const
{
    // Counts every fixed feed plus one for each floating dictionary that is set: three fixed
    // feeds, with forage and energy set and protein null, gives 3 + 1 + 1 + 0 = 5.
    return qint16((m_fix ? m_fix->Count() : 0) + (m_forage ? 1 : 0) + (m_energy ? 1 : 0) + (m_protein ? 1 : 0));
}

StandInResultsPanel::StandInResultsPanel(QWidget *parent) : QWidget(parent), m_label(centredLabel(this))
{
    // The label stays empty until DisplayRations first sets it.
    setFocusPolicy(Qt::StrongFocus);
}

void StandInResultsPanel::FilterRationsBackup()
{
    // The copy is fresh, so later edits to the working set leave the backup as it is.
    m_backup = std::make_shared<RationDictionary>();
    if (m_rations)
        for (const auto &kv : *m_rations)
            m_backup->Add(kv.first, kv.second);
}

void StandInResultsPanel::FilterRations()
{
    // Rebuilds the working set as a new copy of the backup and drops no entry; without an earlier
    // FilterRationsBackup the set comes out empty.
    auto set = std::make_shared<RationDictionary>();
    if (m_backup)
        for (const auto &kv : *m_backup)
            set->Add(kv.first, kv.second);
    m_rations = set;
}

void StandInResultsPanel::KeepOpenRationOnly()
{
    if (!m_rations)
        return;
    // Each round removes the first key, so the entry that comes last in Keys() is kept: keys A, B,
    // C leave only C. When the set came from setRations, this edits the caller's shared
    // dictionary.
    while (m_rations->Count() > 1)
        m_rations->Remove(m_rations->Keys().front());
}

void StandInResultsPanel::DisplayRations(int)
{
    const qsizetype n = m_rations ? m_rations->Count() : 0;
    m_label->setText(text("%1 candidate ration(s). The result grids are not available yet.",
                          "%1 ration(s) candidate(s). Les grilles de résultats ne sont pas encore disponibles.")
                         .arg(n));
}

RationDictionaryPtr StandInResultsPanel::FilteredRations() const
{
    // Never returns null: when no set is held, it hands out a new empty dictionary.
    return m_rations ? m_rations : std::make_shared<RationDictionary>();
}

void StandInFeedLibrary::Display()
{
    DialogService::instance().MsgBox(text("The feed library is not available yet.",
                                          "La bibliothèque des aliments n'est pas encore disponible."),
                                     vb::vbOKOnly | vb::vbInformation, clsGlobal::AppName());
}
