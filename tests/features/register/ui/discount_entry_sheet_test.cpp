// The discount entry sheet off screen over loopback: a code typed in lower case is checked,
// applied and announced in upper case; the manual tab refuses a fixed amount on an empty
// cart under its field; the badge follows the cart and opens the sheet.

#include "features/register/ui/discount_entry_sheet.h"

#include "data/local/database/database_provider.h"
#include "data/repositories/discount_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/ui/register_dialogs.h"
#include "foundation/state/provider_container.h"
#include "support/retail_client_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const VariantModel kDiscountSheetTea = VariantModel({.id = "v-tea",
                                                     .productId = "p-tea",
                                                     .title = "Default Title",
                                                     .priceCents = 250,
                                                     .inventoryQuantity = 50});

class DiscountEntrySheetTest : public RetailClientFixture {
protected:
    DiscountEntrySheetTest()
    {
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(discountRepositoryProvider, [this](Ref &) {
            return std::make_shared<DiscountRepository>(client, clock);
        });
        overrideAuth(container, AuthState({.selectedStore = StoreModel(
                                               {.id = "7", .name = "Reef Mart", .currency = "MVR"}),
                                           .staff = StaffModel({.id = "s1", .name = "Aisha"})}));
        cart = container.notifier(cartProvider);
        await(cart->hydrated());
        window.resize(1024, 768);
        window.show();
    }

    DiscountEntrySheet *openSheet()
    {
        DiscountEntrySheet *sheet = nullptr;
        waitUntil([&] {
            sheet = window.findChild<DiscountEntrySheet *>();
            return sheet && sheet->isVisible();
        });
        if (sheet)
            sheet->setAnimated(false);
        return sheet;
    }
    QStringList snackTexts()
    {
        QStringList texts;
        for (SnackBar *bar : window.findChildren<SnackBar *>())
            texts << bar->text();
        return texts;
    }

    ProviderContainer container;
    std::shared_ptr<CartNotifier> cart;
    QWidget window;
};

} // namespace

TEST_F(DiscountEntrySheetTest, ALowerCaseCodeIsCheckedAppliedAndAnnounced)
{
    cart->addVariant(kDiscountSheetTea, "Tea", {}, 4);
    backend.onJson("POST", QStringLiteral("/api/v1/pos/validate-discount"),
                   Json{{"data",
                         {{"valid", true},
                          {"code", "SAVE10"},
                          {"type", "fixed_amount"},
                          {"value", 1},
                          {"discount_amount", 1}}}});
    // Built here to show it without the slide, for the picture.
    QPointer<DiscountEntrySheet> sheet = new DiscountEntrySheet(container, &window);
    sheet->setAnimated(false);
    auto shown = showModal(sheet.data());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->tabs()->currentIndex(), 0);
    QTest::keyClicks(sheet->codeField(), QStringLiteral("save10"));
    sheet->checkButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->controller().codeValid(); }));
    EXPECT_EQ(backend.lastRequest().body, R"({"code":"SAVE10","subtotal":10.0})");
    const QStringList texts = shownTexts(sheet);
    for (const char *text :
         {"Apply Discount", "Use a code or apply manual discount", "Skip automatic discounts",
          "Enter code", "Valid Code!", "Fixed Amount", "MVR 1.00", "You Save"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(texts.contains("$1"));
    drainEvents();
    EXPECT_FALSE(saveSnapshot(sheet, QStringLiteral("dialog_discount")).isEmpty());

    sheet->applyCodeButton()->click();
    EXPECT_EQ(await(std::move(shown)), QDialog::Accepted);
    EXPECT_EQ(container.read(cartProvider).discountCode(), "SAVE10");
    ASSERT_TRUE(sheet->finished());
    EXPECT_EQ(sheet->finished()->message, "Discount \"SAVE10\" applied!");
    delete sheet;
}

TEST_F(DiscountEntrySheetTest, AFixedAmountOnAnEmptyCartIsRefusedAtItsField)
{
    auto shown = showDiscountEntryDialog(&window, container);
    DiscountEntrySheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    sheet->tabs()->setCurrentIndex(1);
    sheet->fixedButton()->click();
    QTest::keyClicks(sheet->amountField(), QStringLiteral("5.505x"));
    EXPECT_EQ(sheet->amountField()->text(), "5.50");
    sheet->applyManualButton()->click();
    drainEvents();
    const QStringList texts = shownTexts(sheet);
    EXPECT_TRUE(texts.contains("Discount cannot exceed subtotal"));
    EXPECT_TRUE(texts.contains("Applying as: Aisha"));
    EXPECT_TRUE(texts.contains("Amount Off"));
    EXPECT_TRUE(texts.contains("-MVR 5.50"));
    EXPECT_EQ(backend.count("POST", QStringLiteral("/api/v1/pos/validate-custom-discount")), 0);

    sheet->skipSwitch()->click();
    EXPECT_TRUE(container.read(skipAutomaticDiscountsProvider));
    // Dragged down by its header: closed, nothing applied.
    QWidget *content = sheet->content();
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(300, 20));
    for (int y = 40; y <= 220; y += 30)
        QTest::mouseMove(content, QPoint(300, y));
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(300, 220));
    await(std::move(shown));
    EXPECT_TRUE(snackTexts().isEmpty());
    EXPECT_TRUE(container.read(skipAutomaticDiscountsProvider));
}

TEST_F(DiscountEntrySheetTest, TheBadgeFollowsTheCartAndOpensTheSheet)
{
    cart->addVariant(kDiscountSheetTea, "Tea", {}, 4);
    DiscountBadge badge(container, makeRegisterDialogs(container), &window);
    badge.show();
    EXPECT_EQ(badge.text(), "Add discount");
    cart->applyManualDiscount(QStringLiteral("MANUAL:10%"), std::nullopt, Money::fromReal(1.0));
    drainEvents();
    EXPECT_TRUE(badge.facts().active);
    EXPECT_TRUE(badge.facts().manual);
    EXPECT_TRUE(badge.text().endsWith("-MVR 1.00")) << badge.text().toStdString();

    badge.click();
    DiscountEntrySheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(shownTexts(sheet).contains("MANUAL:10%"));
    EXPECT_EQ(sheet->codeField()->text(), "");
    sheet->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return badge.tasks().isIdle(); }));
    EXPECT_EQ(badge.text(), "Add discount");
    EXPECT_TRUE(snackTexts().contains("Discount removed"));
}
