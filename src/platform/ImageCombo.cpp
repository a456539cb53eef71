/*
 * Maps the windows' item calls, which count positions from 1, onto QComboBox's 0-based items, with
 * each item's key and picture index kept in two custom data roles. InsertItem, RemoveKey,
 * setItemTextByKey and SelectKey look keys up through FindKey, whose 0 means a missing key.
 * Choices by the user come out as Click, and keys pass through KeyDown and KeyPress before the
 * combo box sees them.
 */
#include "platform/ImageCombo.h"

#include <QStyle>

#include <QAbstractItemView>

#include "platform/Failure.h"

#include <QKeyEvent>

namespace {
// Roles above Qt::UserRole, so they do not clash with the text or icon the box draws.
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int ImageRole = Qt::UserRole + 2;
}

ImageCombo::ImageCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // activated comes only from a choice by the user, so SelectKey, SelectPosition and
    // setCurrentIndex raise no Click.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { emit Click(); });
}

void ImageCombo::setTextEditable(bool editable)
{
    setEditable(editable);
    if (!editable)
        return;
    // No completer: typed text stays as typed and is not completed to an item's text.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

void ImageCombo::setEditText(const QString &text)
{
    // On a box that is not editable the text stays the selected item's, so the call does nothing.
    if (isEditable())
        QComboBox::setEditText(text);
}

void ImageCombo::InsertItem(int position, const QString &key, const QString &text, int image)
{
    // The check runs before any change, so a failing insert leaves the list untouched.
    if (FindKey(key) > 0)
        throw Failure(FailureCode::KeyExists, QStringLiteral("Key is not unique in collection"),
                      QStringLiteral("ImageCombo"));
    // With 5 items, position 3 gives index 2 (before the third item), while 0, -1 or 6 give 5,
    // which appends.
    const int at = (position <= 0 || position > count()) ? count() : position - 1;
    // Without a picture list, or for image 0 or below, the item has no icon; the index is still
    // stored for ItemImage.
    const QIcon icon = (m_pictures && image > 0) ? m_pictures(image) : QIcon();
    insertItem(at, icon, text);
    setItemData(at, key, KeyRole);
    setItemData(at, image, ImageRole);
}

int ImageCombo::FindKey(const QString &key) const
{
    // A linear scan from the top, so the first match wins.
    for (int i = 0; i < count(); ++i)
        if (itemData(i, KeyRole).toString() == key)
            return i + 1;
    return 0;
}

void ImageCombo::RemoveKey(const QString &key)
{
    const int pos = FindKey(key);
    if (pos == 0)
        throw Failure(35601, QStringLiteral("Element not found"), QStringLiteral("ImageCombo"));
    removeItem(pos - 1);
}

void ImageCombo::ClearItems() { clear(); }

// A position outside 1..count reads an invalid index, giving an empty key or text and image 0.
QString ImageCombo::ItemKey(int position) const { return itemData(position - 1, KeyRole).toString(); }
QString ImageCombo::ItemText(int position) const { return itemText(position - 1); }
int ImageCombo::ItemImage(int position) const { return itemData(position - 1, ImageRole).toInt(); }

void ImageCombo::setItemTextByKey(const QString &key, const QString &text)
{
    const int pos = FindKey(key);
    if (pos == 0)
        throw Failure(35601, QStringLiteral("Element not found"), QStringLiteral("ImageCombo"));
    setItemText(pos - 1, text);
}

QString ImageCombo::SelectedKey() const
{
    return currentIndex() >= 0 ? itemData(currentIndex(), KeyRole).toString() : QString();
}

QString ImageCombo::SelectedText() const { return currentIndex() >= 0 ? itemText(currentIndex()) : QString(); }

int ImageCombo::SelectedImage() const
{
    return currentIndex() >= 0 ? itemData(currentIndex(), ImageRole).toInt() : 0;
}

bool ImageCombo::SelectKey(const QString &key)
{
    const int pos = FindKey(key);
    if (pos == 0)
        return false;
    setCurrentIndex(pos - 1);
    return true;
}

// Position 0 gives index -1, which clears the selection.
void ImageCombo::SelectPosition(int position) { setCurrentIndex(position - 1); }

int ImageCombo::KeyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_F1: return 112;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_F4: return 115;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Tab: return 9;
    default:
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return qtKey;   // same numbers as the virtual keys
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
            return qtKey;
        return 0;
    }
}

void ImageCombo::keyPressEvent(QKeyEvent *event)
{
    // Tab keeps moving the focus between controls.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // reported keeps the original code, so the check below can tell a key the handler set to 0
    // from one that had no code.
    const int reported = KeyCodeOf(event->key());
    int code = reported;
    emit KeyDown(&code, event->modifiers());
    const QString typed = event->text();
    // Only a printable character goes to KeyPress, so Enter, Escape and the arrows skip it.
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        int ascii = typed.at(0).unicode();
        emit KeyPress(&ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
    }
    // A key the window knows nothing of still types into an editable box.
    if (code == 0 && (reported != 0 || !isEditable())) {
        // In a box that is not editable, F2 (reported 0) is swallowed here and never reaches
        // QComboBox.
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ImageCombo::showPopup()
{
    emit DropDown();
    // The open list is as wide as its longest entry, even past the box.
    if (QAbstractItemView *list = view()) {
        // Example: widest entry 180 pixels, frame 1, 15 items over 10 visible and a 16-pixel
        // scroll bar give a minimum width of 198.
        const int scrollBar = count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar);
    }
    QComboBox::showPopup();
}
