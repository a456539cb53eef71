// The feed library window's other feed commands.
#include "feed_library/frmFeedLibrary.h"

#include <QCheckBox>
#include <QPushButton>

#include "platform/ToolBarSet.h"

void frmFeedLibrary::ToolCategoryFileOther(const QString &) {}

// Copying, renaming, deleting, including, blending, printing and the memo
// come with the next step: their tools stay disabled until then.
void frmFeedLibrary::DisableOtherCommands()
{
    for (const char *t : {"Blend", "Delete", "SaveAs", "Rename", "PrintPreview"})
        mToolbar->setEnabled(QString::fromLatin1(t), false);
    m_cmdDuplicate->setEnabled(false);
    m_cmdMemo->setEnabled(false);
    m_chkActivateFeed->setEnabled(false);
}
