#include "platform/TextTableGeometry.h"

#include <QTextDocument>
#include <QTextTable>
#include <private/qtextdocumentlayout_p.h>

QRectF TableCellRect(const QTextDocument &document, QTextTable *table, const QTextTableCell &cell)
{
    // Rich-text documents are always laid out by QTextDocumentLayout unless a
    // caller installs its own layout, which this program never does.
    const auto *layout = qobject_cast<const QTextDocumentLayout *>(document.documentLayout());
    if (!layout || !table || !cell.isValid())
        return {};
    return layout->tableCellBoundingRect(table, cell);
}
