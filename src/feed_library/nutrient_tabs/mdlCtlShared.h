#pragma once

#include <QLocale>
#include <QString>

#include "platform/Optional.h"

class FlexGrid;

// What the five nutrient tabs share: the layout and the two looks of their
// five-column grid (name, abbreviation, dry-matter value, as-fed value,
// unit), the rule that keeps a row's two value cells in step through the
// feed's dry matter, the key filters of the cell editor and the checks of a
// value before a save. The feed library window also uses the text check for
// a feed's name.
namespace mdlCtlShared {

// Grid columns.
inline constexpr int ColName = 0;
inline constexpr int ColAbbrev = 1;
inline constexpr int ColDM = 2;       // value on a 100 % dry-matter basis: the master value
inline constexpr int ColAsFed = 3;    // value as fed, always derived from the dry-matter value
                                      // (feedNutrientAsFed: the same for a share of another nutrient)
inline constexpr int ColUnit = 4;
inline constexpr int ColCount = 5;

// The width a column is laid out with, in twips.
int DesignColWidth(int col);

// The format of the two value columns.
inline const QString ValueFormat = QStringLiteral("0.00");

// The locale the grid reads and shows numbers in: the user's.
QLocale UserLocale();

// Lays the grid out with the given number of rows (the heading row counted):
// one heading row, two fixed columns, the five columns with their widths and
// alignments, 400-twip rows, the lines under and between the value cells,
// editable; the current cell is left on the last row's as-fed cell.
void InitGrid(int rowCount, FlexGrid &Grid);

// Makes the last nutrient row's as-fed cell the current cell: where the
// layout, each change of look and each refresh of the as-fed column leave it.
void SelectLastAsFedCell(FlexGrid &Grid);

// The two looks: "Locked" (nothing editable, no current-cell marking, value
// cells on the 3-D light colour) and "Edit" (editable, marked, white cells).
void RefreshDisplayLocked(FlexGrid &Grid);
void RefreshDisplayEdit(FlexGrid &Grid);

// After an edit of a value cell (row, col; -1 for the current cell): brings the
// other value cell of the row in line. dDMPerc is the per cent of its
// dry-matter value that the row shows as fed: the feed's dry matter, or 100
// for a share of another nutrient (feedNutrientAsFedPerc gives it). A number
// typed in the dry-matter cell is rewritten with two decimals and the as-fed
// cell computed from that rounded value (feedAsFedShown, as the feed report
// does); a number typed in the as-fed cell keeps its text and gives the
// dry-matter cell (two decimals). Text that is not a number empties both.
void GridAfterEdit(double dDMPerc, FlexGrid &Grid, int row = -1, int col = -1);

// Key-press filter of the cell editor: the character code to let through, or
// 0 to drop it. Digits, minus signs, one decimal separator, backspace and
// enter pass; a typed '.' or ',' is the decimal separator whichever the user's
// locale uses, and comes back as the user's own. 'text' is what the character
// is typed into: the editor's text without the part a typed character replaces.
int ValidateKeyAsciiNumeric(const QString &text, int KeyAscii);
int ValidateKeyAsciiNumeric(const QString &text, int KeyAscii, QChar decimalSeparator);

// Key-down filter (Qt key codes): tab, the arrows, home, end, backspace,
// delete, F1 and enter pass; every other key gives 0. A printable key set to
// 0 still reaches the key-press filter.
int ValidateKeyCodeNumeric(int KeyCode);

// Checks before a save, both bounds inclusive; a bound not given is not applied.
// Optional value: absent or blank passes; otherwise a number within the bounds.
bool ValidFacultativeNumeric(const QString &value, OptDouble min = {}, OptDouble max = {});
bool ValidFacultativeNumeric(const OptDouble &value, OptDouble min = {}, OptDouble max = {});
// Required value: a number within the bounds.
bool ValidMandatoryNumeric(const QString &value, OptDouble min = {}, OptDouble max = {});
bool ValidMandatoryNumeric(const OptDouble &value, OptDouble min = {}, OptDouble max = {});
// True when the text holds more than spaces.
bool ValidMandatoryAlpha(const QString &text);

// A cell's text read as a number, as the user's locale reads it; absent when it is none.
OptDouble CellNumber(const QString &text);
// A number as the value columns show it ("0.00" with the user's separator); empty when absent.
QString FormatValue(const OptDouble &v);

} // namespace mdlCtlShared
