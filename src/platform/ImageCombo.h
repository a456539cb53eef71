#pragma once

#include <QComboBox>
#include <QIcon>
#include <QString>
#include <functional>

// A pick list whose items carry a text key, a text and a picture index into
// an attached picture list. Positions count from 1, as the windows use them.
// It is not editable unless made so (setTextEditable): its box then takes
// typed text, which the window reads and sets as EditText.
//
// Events as the windows expect them:
//  - Click: the user chose an item (never raised for a choice made in code);
//  - DropDown: the list is about to open;
//  - KeyDown: a key code (Windows virtual-key numbers for the keys the
//    windows care about, 0 for the others); setting it to 0 keeps the key
//    from acting on the box (in an editable box a key reported as 0 from the
//    start, such as an accented letter, still reaches the text);
//  - KeyPress: a typed character; setting it to 0 swallows it.
class ImageCombo : public QComboBox
{
    Q_OBJECT
public:
    // Picture of an index (1-based) of the attached picture list.
    using PictureSource = std::function<QIcon(int index)>;

    explicit ImageCombo(QWidget *parent = nullptr);

    void setImageList(PictureSource source) { m_pictures = std::move(source); }

    // Gives the box a text field of its own (no completion, typed text never
    // added to the list).
    void setTextEditable(bool editable);
    // The text of the box: the selected item's, or what was typed or set.
    QString EditText() const { return currentText(); }
    void setEditText(const QString &text);

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    int ItemCount() const { return count(); }
    // Inserts an item at a position (1-based); 0 or past the end appends.
    // A key the box already holds is a failure (457).
    void InsertItem(int position, const QString &key, const QString &text, int image);
    void AddItem(const QString &key, const QString &text, int image) { InsertItem(0, key, text, image); }
    // Position (1-based) of a key, 0 when not held.
    int FindKey(const QString &key) const;
    bool HasKey(const QString &key) const { return FindKey(key) > 0; }
    // Removes the item of a key; a key not held is a failure (35601).
    void RemoveKey(const QString &key);
    void ClearItems();

    // The items by position (1-based).
    QString ItemKey(int position) const;
    QString ItemText(int position) const;
    int ItemImage(int position) const;
    // Changes the text of the item of a key; a key not held is a failure.
    void setItemTextByKey(const QString &key, const QString &text);

    // The selected item; no selection gives empty key, empty text, image 0.
    bool HasSelection() const { return currentIndex() >= 0; }
    QString SelectedKey() const;
    QString SelectedText() const;
    int SelectedImage() const;
    // Selects the item of a key (without a Click); false when not held.
    bool SelectKey(const QString &key);
    // Selects a position (1-based) without a Click.
    void SelectPosition(int position);
    void ClearSelection() { setCurrentIndex(-1); }

    // Virtual-key numbers of the keys a pick list passes on.
    static int KeyCodeOf(int qtKey);

signals:
    void Click();
    void DropDown();
    void KeyDown(int *keyCode, Qt::KeyboardModifiers modifiers);
    void KeyPress(int *keyAscii);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showPopup() override;

private:
    PictureSource m_pictures;
    QString m_tag;
};
