/*
 * Tests ImageCombo's key handling. An editable box reports each key press through KeyDown, whose
 * handler can set the code to 0 to swallow it. A pick list keeps its selection and shown text
 * whatever is typed or set.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ImageCombo.h"

namespace {

void press(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(ImageCombo, EditableBoxTakesTypedTextUnlessTheWindowSwallowsIt)
{
    ImageCombo cbo;
    cbo.setTextEditable(true);
    QList<int> codes;
    bool swallow = false;
    // The handler gets the key code by pointer, so writing 0 tells the box to drop the key; codes
    // records the value as it arrived.
    QObject::connect(&cbo, &ImageCombo::KeyDown, [&](int *code, Qt::KeyboardModifiers) {
        codes << *code;
        if (swallow)
            *code = 0;
    });
    cbo.setFocus();
    press(&cbo, Qt::Key_B, "B");
    press(&cbo, Qt::Key_Eacute, QString::fromUtf8("é"));  // no key code of its own
    press(&cbo, Qt::Key_Minus, "-");
    EXPECT_EQ(cbo.EditText(), QString::fromUtf8("Bé-"));
    // Only B comes with its code, 66; é and the minus reach the handler as 0, yet all three still
    // land in the text.
    EXPECT_EQ(codes, (QList<int>{66, 0, 0}));

    // Swallowed by the window: the key code is set to 0, the text stays.
    swallow = true;
    codes.clear();
    press(&cbo, Qt::Key_C, "C");
    press(&cbo, Qt::Key_Left);
    press(&cbo, Qt::Key_Right);
    press(&cbo, Qt::Key_F1);
    EXPECT_EQ(cbo.EditText(), QString::fromUtf8("Bé-"));
    // The swallowed C leaves the text as it was, while arrows and F1 are still reported as 37, 39
    // and 112.
    EXPECT_EQ(codes, (QList<int>{67, 37, 39, 112}));

    cbo.setEditText("Oats");
    EXPECT_EQ(cbo.EditText(), "Oats");
}

TEST(ImageCombo, PickListSwallowsKeysItDoesNotKnow)
{
    ImageCombo cbo;
    cbo.AddItem("1|Forage", "Avoine", 0);
    cbo.AddItem("2|Forage", "Betterave", 0);
    cbo.SelectPosition(1);
    press(&cbo, Qt::Key_Eacute, QString::fromUtf8("é"));
    EXPECT_EQ(cbo.SelectedKey(), "1|Forage");
    cbo.setEditText("ignored");  // a pick list has no text of its own
    EXPECT_EQ(cbo.EditText(), "Avoine");
}
