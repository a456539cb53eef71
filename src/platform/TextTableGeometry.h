#pragma once

#include <QRectF>

class QTextDocument;
class QTextTable;
class QTextTableCell;

// Where the document layout has put a table cell: its rectangle, padding and
// border included, in document coordinates. Qt's public layout interface
// gives the places of blocks and frames but not of cells, and a page that
// breaks between two rows must know where one row ends and the next begins
// to the pixel, or a row's shading shows on both pages.
QRectF TableCellRect(const QTextDocument &document, QTextTable *table, const QTextTableCell &cell);
