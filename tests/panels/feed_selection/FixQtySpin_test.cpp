#include <gtest/gtest.h>

#include "panels/feed_selection/FixQtySpin.h"
#include "support/LocaleScope.h"
#include "support/TypedNumbers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {
// A fixed quantity field holding 3 in a window of the program's locale, and a
// field after it that Tab leaves to.
struct QuantityField
{
    QWidget host;
    FixQtySpin *spin = new FixQtySpin(&host);
    int committed = 0;

    QuantityField()
    {
        auto *row = new QHBoxLayout(&host);
        row->addWidget(spin);
        row->addWidget(new QLineEdit(&host));
        spin->setRange(0, 99999);
        spin->setValueQuiet(3);
        QObject::connect(spin, &NumericSpin::Committed, [this] { ++committed; });
        host.show();
        host.activateWindow();
        QApplication::processEvents();
    }
};
} // namespace

TEST(FixQtySpin, TypedQuantitiesTakeEitherSeparatorAsTheDecimalOne)
{
    for (const char *name : ruvtest::kTypingLocales) {
        ruvtest::LocaleScope scope{QLocale(QString::fromLatin1(name))};
        const QString point = QLocale().decimalPoint();
        for (const ruvtest::TypedNumber &n : ruvtest::kTypedNumbers) {
            SCOPED_TRACE(std::string(name) + " typed " + n.typed);
            QuantityField f;
            ruvtest::TypeAndLeave(f.spin, QString::fromLatin1(n.typed));
            ASSERT_FALSE(f.spin->hasFocus());
            ASSERT_TRUE(f.spin->Number());
            EXPECT_DOUBLE_EQ(*f.spin->Number(), n.value);
            EXPECT_EQ(f.spin->Text(), QString::number(n.value).replace(".", point));
            EXPECT_EQ(f.committed, 1);
        }
        SCOPED_TRACE(std::string(name) + " erased");
        QuantityField f;
        ruvtest::TypeAndLeave(f.spin, QString());
        EXPECT_EQ(f.spin->Number(), std::optional<double>(3));
        EXPECT_EQ(f.spin->Text(), "3");
        EXPECT_EQ(f.committed, 0);
    }
}
