/*
 * Implements the grid helpers shared by the nutrient tabs on top of FlexGrid. InitGrid lays out
 * the heading row and the five columns, and the two looks recolour the value cells and switch
 * editing on or off. GridAfterEdit keeps a row's dry-matter and as-fed cells in step, while the
 * key filters and the Valid checks guard what is typed and what is saved. Most calls run their
 * work inside an ErrorTrap step, their results starting at 0 or false and set only inside that
 * step. Every number is read and written through the user's locale with the "0.00" format.
 */
#include "feed_library/nutrient_tabs/mdlCtlShared.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <cmath>

#include "feeds/FeedNutrient.h"
#include "foundation/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/VbFormat.h"

namespace mdlCtlShared {

namespace {

const char *const kModule = "mdlCtlShared";

// Every row, the heading included, is laid out this high by InitGrid.
constexpr int RowHeightTwips = 400;

struct ColumnLayout
{
    int widthTwips;
    Qt::Alignment alignment;
};

// Indexed by the Col constants, so the order must stay name, abbreviation, DM, as fed, unit; the
// widths are in twips, as DesignColWidth returns them.
const std::array<ColumnLayout, ColCount> kColumns = {{
    {2200, Qt::AlignLeft | Qt::AlignVCenter},   // name
    {600, Qt::AlignLeft | Qt::AlignVCenter},    // abbreviation
    {1000, Qt::AlignCenter},                    // dry matter
    {1000, Qt::AlignCenter},                    // as fed
    {1000, Qt::AlignLeft | Qt::AlignVCenter},   // unit
}};

// The keys the cell editor acts on; everything else is dropped at key-down.
const std::array<int, 13> kEditorKeys = {
    Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
    Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_F1, Qt::Key_Return, Qt::Key_Enter,
};

// The characters the key-press filter accepts besides the decimal separators; a minus passes at
// any position, and text that then does not read as a number is emptied by GridAfterEdit.
const QString kAcceptedCharacters = QStringLiteral("-0123456789");
// The character codes of backspace and carriage return, which the key-press filter passes through
// unchanged although they are not in the accepted set.
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;

bool isTypedSeparator(QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); }
// True when the text already holds a separator of any kind, so a second one is refused whichever
// key types it; for example, "1,5" refuses a typed '.' even under a point locale.
bool holdsSeparator(const QString &text, QChar decimalSeparator)
{
    return text.contains(decimalSeparator) || text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','));
}

// The system's colours (the application palette; the grid's own palette is
// changed by its layout).
QColor systemColor(QPalette::ColorRole role) { return QGuiApplication::palette().color(QPalette::Active, role); }
QColor buttonFace() { return systemColor(QPalette::Button); }
QColor buttonShadow() { return systemColor(QPalette::Dark); }
// The 3-D light colour: a shade between the button face and its shadow, close to the face.
QColor light3D() { return buttonFace().darker(106); }
QColor editBack() { return systemColor(QPalette::Base); }

// Switches a grid between the two looks by colouring only the value cells of the nutrient rows
// (rows 1 on, columns DM to as fed); the headings and labels keep the button face that InitGrid
// gave them.
void applyLook(FlexGrid &Grid, bool edit)
{
    Grid.setEditable(edit);
    Grid.setFocusRectVisible(edit);
    const QColor back = edit ? editBack() : light3D();
    // With only the heading row, the range would cover row 0 and recolour the headings, so it is
    // skipped.
    if (Grid.Rows() > 1)
        Grid.setRangeBackColor(1, ColDM, Grid.Rows() - 1, ColAsFed, back);
    SelectLastAsFedCell(Grid);
    // Repaints at once, so the new colours show without waiting for another change.
    Grid.viewport()->update();
}

} // namespace

int DesignColWidth(int col)
{
    // A column outside 0..ColCount-1 gives 0 rather than reading past the table.
    return col >= 0 && col < ColCount ? kColumns[size_t(col)].widthTwips : 0;
}

QLocale UserLocale()
{
    // The grid reads and formats its numbers with the program's locale, which is the user's.
    return QLocale();
}

// An absent result means the text is not a number; GridAfterEdit empties the row on it and the
// Valid checks reject it, except the optional check on blank text.
OptDouble CellNumber(const QString &text)
{
    return VbFormat::TryParse(text, UserLocale());
}

QString FormatValue(const OptDouble &v)
{
    return VbFormat::Format(v, ValueFormat, UserLocale());
}

void InitGrid(int rowCount, FlexGrid &Grid)
{
    ErrorTrap trap(kModule, "InitGrid");
    trap.step([&] {
        // Painting is held off during the layout so the grid paints once at the end.
        Grid.setRedraw(false);
        Grid.setCols(ColCount);
        Grid.setRows(rowCount);
        // Clearing everything first drops the text and formats of an earlier layout, so a grid can
        // be laid out again with another row count.
        Grid.Clear(FlexGrid::ClearWhere::Everywhere, FlexGrid::ClearWhat::Everything);
        Grid.setEditable(true);
        // Typing, F2, a double click or a click on the current cell starts an edit.
        Grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
        Grid.setGridBackColor(buttonFace());
        Grid.setFixedRows(1);
        Grid.setFixedCols(2);
        Grid.setFrameShape(QFrame::NoFrame);
        Grid.setAllowUserMoveColumns(false);
        for (int c = 0; c < ColCount; ++c) {
            Grid.setColAlignment(c, kColumns[size_t(c)].alignment);
            Grid.setColWidth(c, kColumns[size_t(c)].widthTwips);
        }
        // The unit column is never edited (nor ever the current cell).
        Grid.setColEditable(ColUnit, false);
        Grid.setRowHeight(0, RowHeightTwips);
        Grid.setCellBold(0, ColDM, true);
        Grid.setCellBold(0, ColAsFed, true);
        // Headings and labels stay on the button face in both looks.
        const int last = rowCount - 1;
        Grid.setRangeBackColor(0, 0, 0, ColCount - 1, buttonFace());
        // Skipped when rowCount is 1 (no nutrient row), where the range would start past the last
        // row.
        if (last >= 1) {
            Grid.setRangeBackColor(1, ColName, last, ColAbbrev, buttonFace());
            Grid.setRangeBackColor(1, ColUnit, last, ColUnit, buttonFace());
        }
        for (int r = 1; r <= last; ++r) {
            Grid.setRowHeight(r, RowHeightTwips);
            // Each value cell gets a one-pixel shadow line beneath it, and the DM cell also gets
            // one on its right to separate it from the as-fed cell; the as-fed cell's right border
            // is cleared with width 0.
            Grid.setRangeBorderBottom(r, ColDM, r, ColAsFed, buttonShadow(), 1);
            Grid.setRangeBorderRight(r, ColDM, r, ColDM, buttonShadow(), 1);
            Grid.setRangeBorderRight(r, ColAsFed, r, ColAsFed, QColor(), 0);
        }
        Grid.setRedraw(true);
        SelectLastAsFedCell(Grid);
    });
    // If a step failed while painting was off, the grid would stay frozen, so painting is turned
    // back on here.
    if (!Grid.Redraw())
        Grid.setRedraw(true);
}

void SelectLastAsFedCell(FlexGrid &Grid)
{
    ErrorTrap trap(kModule, "SelectLastAsFedCell");
    trap.step([&] {
        // With only the heading row, this makes row 0 current.
        Grid.setRow(Grid.Rows() - 1);
        Grid.setCol(ColAsFed);
    });
}

void RefreshDisplayLocked(FlexGrid &Grid)
{
    ErrorTrap trap(kModule, "RefreshDisplayLocked");
    trap.step([&] { applyLook(Grid, false); });
}

void RefreshDisplayEdit(FlexGrid &Grid)
{
    ErrorTrap trap(kModule, "RefreshDisplayEdit");
    trap.step([&] { applyLook(Grid, true); });
}

void GridAfterEdit(double dDMPerc, FlexGrid &Grid, int row, int col)
{
    ErrorTrap trap(kModule, "GridAfterEdit");
    trap.step([&] {
        // A row or column of -1 means the grid's current cell, matching the header's defaults.
        const int r = row >= 0 ? row : Grid.Row();
        const int c = col >= 0 ? col : Grid.Col();
        const OptDouble typed = CellNumber(Grid.TextMatrix(r, c));
        // Empty or unreadable text clears both value cells of the row, whichever of them was
        // edited.
        if (!typed) {
            Grid.setTextMatrix(r, ColDM, QString());
            Grid.setTextMatrix(r, ColAsFed, QString());
            return;
        }
        // The dry matter as a fraction; when it is zero or negative, an as-fed edit changes
        // nothing rather than dividing by zero.
        const double share = dDMPerc / 100.0;
        if (c == ColDM) {
            // The dry-matter cell is the master value: the as-fed value follows its rounded figure.
            const QString dm = FormatValue(*typed);
            Grid.setTextMatrix(r, ColDM, dm);
            Grid.setTextMatrix(r, ColAsFed, FormatValue(feedAsFedShown(CellNumber(dm), dDMPerc)));
        } else if (c == ColAsFed && share > 0) {
            // The as-fed cell keeps its typed text and only the DM cell is rewritten; an edit in
            // any other column changes nothing.
            Grid.setTextMatrix(r, ColDM, FormatValue(*typed / share));
        }
    });
}

int ValidateKeyAsciiNumeric(const QString &text, int KeyAscii)
{
    // Takes the first character of the locale's decimal point as the separator.
    return ValidateKeyAsciiNumeric(text, KeyAscii, UserLocale().decimalPoint().at(0));
}

int ValidateKeyAsciiNumeric(const QString &text, int KeyAscii, QChar decimalSeparator)
{
    int result = 0;
    ErrorTrap trap(kModule, "ValidateKeyAsciiNumeric");
    trap.step([&] {
        // Codes of 0 or below, or beyond one UTF-16 unit, become a null character that matches
        // nothing accepted.
        const QChar ch = KeyAscii > 0 && KeyAscii <= 0xFFFF ? QChar(char16_t(KeyAscii)) : QChar();
        // '.' and ',' both mean the decimal separator, as the cell's text is
        // read: dropping the one the locale does not use would join the digits
        // around it (150,75 stored as 15075). It goes in as the user's own.
        const bool separator = ch == decimalSeparator || isTypedSeparator(ch);
        const bool accepted = kAcceptedCharacters.contains(ch) || separator;
        // Anything not accepted gives 0, except backspace and enter, which pass unchanged.
        if (!accepted && KeyAscii != KeyBackspace && KeyAscii != KeyEnter)
            result = 0;
        else if (separator && holdsSeparator(text, decimalSeparator))
            result = 0;
        else
            result = separator ? decimalSeparator.unicode() : KeyAscii;
    });
    return result;
}

int ValidateKeyCodeNumeric(int KeyCode)
{
    int result = 0;
    ErrorTrap trap(kModule, "ValidateKeyCodeNumeric");
    trap.step([&] {
        // Any key outside kEditorKeys gives 0.
        result = std::find(kEditorKeys.begin(), kEditorKeys.end(), KeyCode) != kEditorKeys.end() ? KeyCode : 0;
    });
    return result;
}

namespace {

// Both bounds are inclusive and an absent bound is skipped; a NaN passes both comparisons, which
// is why the OptDouble overloads test isfinite before calling this.
bool withinBounds(double v, const OptDouble &min, const OptDouble &max)
{
    if (min && v < *min)
        return false;
    if (max && v > *max)
        return false;
    return true;
}

} // namespace

// Blank or all-space text passes; anything else must parse and lie within the bounds, so "150"
// fails against a max of 100.
bool ValidFacultativeNumeric(const QString &value, OptDouble min, OptDouble max)
{
    bool ok = false;
    ErrorTrap trap(kModule, "ValidFacultativeNumeric");
    trap.step([&] {
        if (value.trimmed().isEmpty()) {
            ok = true;
            return;
        }
        const OptDouble v = CellNumber(value);
        ok = v && withinBounds(*v, min, max);
    });
    return ok;
}

// An absent value passes; a present one must be finite and within the bounds.
bool ValidFacultativeNumeric(const OptDouble &value, OptDouble min, OptDouble max)
{
    bool ok = false;
    ErrorTrap trap(kModule, "ValidFacultativeNumeric");
    trap.step([&] { ok = !value || (std::isfinite(*value) && withinBounds(*value, min, max)); });
    return ok;
}

// Unlike the optional check, blank text fails here because it does not parse.
bool ValidMandatoryNumeric(const QString &value, OptDouble min, OptDouble max)
{
    bool ok = false;
    ErrorTrap trap(kModule, "ValidMandatoryNumeric");
    trap.step([&] {
        const OptDouble v = CellNumber(value);
        ok = v && withinBounds(*v, min, max);
    });
    return ok;
}

bool ValidMandatoryNumeric(const OptDouble &value, OptDouble min, OptDouble max)
{
    bool ok = false;
    ErrorTrap trap(kModule, "ValidMandatoryNumeric");
    trap.step([&] { ok = value && std::isfinite(*value) && withinBounds(*value, min, max); });
    return ok;
}

// Text holding only spaces counts as empty.
bool ValidMandatoryAlpha(const QString &text)
{
    bool ok = false;
    ErrorTrap trap(kModule, "ValidMandatoryAlpha");
    trap.step([&] { ok = !text.trimmed().isEmpty(); });
    return ok;
}

} // namespace mdlCtlShared
