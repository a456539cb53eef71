#pragma once

#include <QList>

class QTextDocument;

// Where a report's body breaks into pages. The body is laid out as one long
// page; each printed page then shows bands of it, one under the other: the
// heading rows of a table that goes on from the page before, then the body
// from where that page ended. So that every line is drawn whole and once:
// - a page ends only between two lines, never through one;
// - a table row that fits on a page is never split, and a row that does not
//   fit breaks only where no line of any of its cells is cut;
// - a heading (a heading block, a table's heading rows, a row that is one
//   cell across the whole table) never ends a page, nor does a paragraph's
//   first line or its last line alone;
// - a page that starts inside a block splits that block in two at that line
//   (the document looks the same), because a block is drawn with the line
//   above the visible part too and would put that line on both pages.
// Knows no window and no report: any laid-out rich-text document will do.
class ReportPaginator
{
public:
    // A band of the laid-out body, from top to bottom, drawn with its top at
    // pageY of the page's body area.
    struct Band
    {
        double top = 0;
        double bottom = 0;
        double pageY = 0;
    };
    using Page = QList<Band>;

    // The pages of a body area of that height. The document is laid out at
    // its text width with no page height of its own; it may gain block
    // breaks where a page starts inside a block.
    static QList<Page> Paginate(QTextDocument &document, double pageHeight);
};
