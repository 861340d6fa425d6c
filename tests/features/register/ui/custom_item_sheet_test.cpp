// The custom item sheet: what can be typed, messages only after a failed submit, and one
// line handed over on a good one.

#include "features/register/ui/custom_item_sheet.h"
#include "ui_common/show_modal.h"

#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class CustomItemSheetTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        window.setGeometry(100, 100, 900, 760);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    CustomItemSheet *open()
    {
        auto *sheet = new CustomItemSheet(
            QStringLiteral("USD"), [this](const CustomItemEntry &e) { added.push_back(e); },
            &window);
        sheet->setAnimated(false);
        closed = false;
        [](QDialog *dialog, bool &done) -> QCoro::Task<void> {
            co_await showModal(dialog);
            done = true;
        }(sheet, closed);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        return sheet;
    }

    QWidget window;
    std::vector<CustomItemEntry> added;
    bool closed = false;
};

} // namespace

TEST_F(CustomItemSheetTest, RefusesUntilEveryFieldPassesThenAddsOneLineAndCloses)
{
    CustomItemSheet *sheet = open();
    EXPECT_EQ(sheet->quantityField()->text(), "1");
    EXPECT_TRUE(sheet->taxableSwitch()->isChecked());
    EXPECT_FALSE(sheet->shippingSwitch()->isChecked());
    EXPECT_EQ(sheet->findChild<QLabel *>("customItemPricePrefix")->text(), "USD");

    // Letters never reach the price or the quantity.
    QTest::keyClicks(sheet->priceField(), "a1b2.5x0");
    EXPECT_EQ(sheet->priceField()->text(), "12.50");
    sheet->quantityField()->clear();
    QTest::keyClicks(sheet->quantityField(), "x0");
    EXPECT_EQ(sheet->quantityField()->text(), "0");
    QTest::keyClicks(sheet->titleField(), "   ");
    EXPECT_TRUE(sheet->titleError()->isHidden());

    sheet->addButton()->click();
    drainEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(sheet->titleError()->text(), "Title is required");
    EXPECT_FALSE(sheet->titleError()->isHidden());
    EXPECT_TRUE(sheet->priceError()->isHidden());
    EXPECT_EQ(sheet->quantityError()->text(), QStringLiteral("≥1"));
    EXPECT_FALSE(saveSnapshot(sheet, QStringLiteral("dialog_custom_item")).isEmpty());

    sheet->titleField()->setText(QStringLiteral("Hemming"));
    sheet->quantityField()->setText(QStringLiteral("2"));
    sheet->skuField()->setText(QStringLiteral(" A1 "));
    sheet->shippingSwitch()->setChecked(true);
    sheet->addButton()->click();
    sheet->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].title, "Hemming");
    EXPECT_EQ(added[0].price.cents(), 1250);
    EXPECT_EQ(added[0].quantity, 2);
    EXPECT_EQ(added[0].sku, QStringLiteral("A1"));
    EXPECT_FALSE(added[0].note);
    EXPECT_TRUE(added[0].taxable);
    EXPECT_TRUE(added[0].requiresShipping);
    delete sheet;
}

TEST_F(CustomItemSheetTest, CancelAndEscapeAddNothing)
{
    for (bool escape : {false, true}) {
        CustomItemSheet *sheet = open();
        sheet->titleField()->setText(QStringLiteral("Fee"));
        sheet->priceField()->setText(QStringLiteral("5"));
        if (escape)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            sheet->cancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return closed; })) << escape;
        EXPECT_TRUE(added.empty()) << escape;
        delete sheet;
    }
}
