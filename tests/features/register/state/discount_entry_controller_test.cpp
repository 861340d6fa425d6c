// The discount entry sheet without widgets, over loopback: a code goes up trimmed and upper
// case and reaches the cart as typed; a manual discount is checked in cents before it is
// sent, stored with its "MANUAL:" text and the server's amount; an answer after the close
// changes nothing.

#include "features/register/state/discount_entry_controller.h"

#include "data/local/database/database_provider.h"
#include "data/repositories/discount_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "foundation/state/provider_container.h"
#include "support/retail_client_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kDiscountEntryCodeRoute = QStringLiteral("/api/v1/pos/validate-discount");
const QString kDiscountEntryCustomRoute = QStringLiteral("/api/v1/pos/validate-custom-discount");

const VariantModel kDiscountEntryTea = VariantModel({.id = "v-tea",
                                                     .productId = "p-tea",
                                                     .title = "Default Title",
                                                     .priceCents = 250,
                                                     .inventoryQuantity = 50});

class DiscountEntryControllerTest : public RetailClientFixture {
protected:
    DiscountEntryControllerTest()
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
    }

    std::unique_ptr<DiscountEntryController> open()
    {
        auto controller = std::make_unique<DiscountEntryController>(container);
        controller->setOnFinished(
            [this](const DiscountEntryController::Finished &f) { finished << f.message; });
        return controller;
    }
    CartState now() { return container.read(cartProvider); }
    QString lastBody(const QString &route)
    {
        return QString::fromUtf8(backend.requests("POST", route).last().body);
    }

    ProviderContainer container;
    std::shared_ptr<CartNotifier> cart;
    QStringList finished;
};

} // namespace

TEST_F(DiscountEntryControllerTest, ACodeIsSentUpperCaseAndAppliedAsTyped)
{
    cart->addVariant(kDiscountEntryTea, "Tea", {}, 4); // 10.00
    backend.onJson("POST", kDiscountEntryCodeRoute,
                   Json{{"data",
                         {{"valid", true},
                          {"code", "SAVE10-SERVER"},
                          {"type", "fixed_amount"},
                          {"value", 5},
                          {"discount_amount", 1}}}});
    auto sheet = open();
    sheet->setCodeText(QStringLiteral("  save10 "));
    await(sheet->validateCode());
    EXPECT_EQ(lastBody(kDiscountEntryCodeRoute), R"({"code":"SAVE10","subtotal":10.0})");
    ASSERT_TRUE(sheet->codeValid());
    EXPECT_EQ(sheet->discountTypeText(), "Fixed Amount");
    // The store's currency, never the model's "$".
    EXPECT_EQ(sheet->valueText(), "MVR 5.00");
    EXPECT_EQ(sheet->youSaveText(), "MVR 1.00");

    sheet->applyCode();
    EXPECT_EQ(finished, QStringList{"Discount \"SAVE10\" applied!"});
    EXPECT_EQ(now().discountCode(), "SAVE10");
    EXPECT_EQ(now().discountAmountCents(), 100);
    EXPECT_FALSE(now().isManualDiscount());
}

TEST_F(DiscountEntryControllerTest, CodeRefusalsAndFailures)
{
    auto sheet = open();
    await(sheet->validateCode());
    EXPECT_EQ(sheet->codeError(), "Please enter a discount code");
    EXPECT_EQ(backend.count("POST", kDiscountEntryCodeRoute), 0);

    backend.onJson("POST", kDiscountEntryCodeRoute, Json{{"message", "nope"}}, 404);
    sheet->setCodeText(QStringLiteral("OLD"));
    await(sheet->validateCode());
    EXPECT_EQ(sheet->codeError(), "Discount code not found");
    EXPECT_FALSE(sheet->codeValid());
    // An edit clears the shown refusal.
    sheet->setCodeText(QStringLiteral("OLD1"));
    EXPECT_FALSE(sheet->codeError());
    EXPECT_FALSE(sheet->validation());

    backend.onJson("POST", kDiscountEntryCodeRoute, Json{{"message", "down"}}, 500);
    await(sheet->validateCode());
    EXPECT_TRUE(sheet->codeError()->startsWith("Failed to validate code: "))
        << sheet->codeError()->toStdString();
    EXPECT_FALSE(sheet->validating());
    sheet->applyCode();
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(DiscountEntryControllerTest, AServerAmountBeyondTheRangeIsRefusedAndLeavesTheCart)
{
    cart->addVariant(kDiscountEntryTea, "Tea", {}, 4); // 10.00
    const CartState before = now();
    for (const std::int64_t amount :
         {std::int64_t(2'000'000'000), std::int64_t(100'000'000'000'000'000)}) {
        SCOPED_TRACE(amount);
        backend.onJson("POST", kDiscountEntryCodeRoute,
                       Json{{"data",
                             {{"valid", true},
                              {"type", "fixed_amount"},
                              {"value", 5},
                              {"discount_amount", amount}}}});
        backend.onJson("POST", kDiscountEntryCustomRoute,
                       Json{{"data", {{"valid", true}, {"discount_amount", amount}}}});
        auto sheet = open();
        sheet->setCodeText(QStringLiteral("BIG"));
        await(sheet->validateCode());
        ASSERT_TRUE(sheet->codeValid());
        sheet->applyCode();
        EXPECT_EQ(sheet->codeError(), "An amount is beyond 1000000000.00");

        sheet->setAmountText(QStringLiteral("5"));
        await(sheet->applyManual());
        EXPECT_EQ(sheet->manualError(), "An amount is beyond 1000000000.00");
        EXPECT_FALSE(sheet->applying());
        EXPECT_EQ(now(), before);
        EXPECT_TRUE(finished.isEmpty());
    }
}

TEST_F(DiscountEntryControllerTest, ManualPercentageKeepsTheEnteredValueInItsText)
{
    cart->addVariant(kDiscountEntryTea, "Tea", {}, 2); // 5.00
    backend.onJson(
        "POST", kDiscountEntryCustomRoute,
        Json{{"data", {{"valid", true}, {"type", "percentage"}, {"discount_amount", 0.62}}}});
    auto sheet = open();
    sheet->setAmountText(QStringLiteral("12.5"));
    EXPECT_EQ(sheet->previewText(), "-MVR 0.63");
    sheet->setReasonText(QStringLiteral("   "));
    await(sheet->applyManual());
    EXPECT_EQ(lastBody(kDiscountEntryCustomRoute),
              R"({"type":"percentage","value":12.5,"subtotal":5.0})");
    EXPECT_EQ(now().discountCode(), "MANUAL:13%");
    EXPECT_EQ(now().discountAmountCents(), 62);
    EXPECT_TRUE(now().isManualDiscount());
    EXPECT_EQ(finished, QStringList{"Manual discount of MVR 0.62 applied by Aisha"});
}

TEST_F(DiscountEntryControllerTest, ManualLimitsAreCheckedBeforeSending)
{
    struct Case {
        const char *name;
        DiscountEntryType type;
        const char *amount;
        const char *error; // nullptr: sent
    };
    const Case cases[] = {
        {"empty", DiscountEntryType::percentage, "", "Please enter a valid amount"},
        {"zero", DiscountEntryType::fixed, "0.00", "Please enter a valid amount"},
        {"100.01 %", DiscountEntryType::percentage, "100.01", "Percentage cannot exceed 100%"},
        {"100 %", DiscountEntryType::percentage, "100", nullptr},
        {"above the subtotal", DiscountEntryType::fixed, "5.01", "Discount cannot exceed subtotal"},
        {"the subtotal itself", DiscountEntryType::fixed, "5.00", nullptr},
        // Typed to the cent or the hundredth of a percent, never rounded into one.
        {"a third decimal", DiscountEntryType::fixed, "4.995", "Use at most 2 decimals."},
    };
    cart->addVariant(kDiscountEntryTea, "Tea", {}, 2); // 5.00
    backend.onJson("POST", kDiscountEntryCustomRoute,
                   Json{{"data", {{"valid", false}, {"reason", "Manager approval needed"}}}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int sent = backend.count("POST", kDiscountEntryCustomRoute);
        auto sheet = open();
        sheet->setType(c.type);
        sheet->setAmountText(QString::fromUtf8(c.amount));
        await(sheet->applyManual());
        if (c.error) {
            EXPECT_EQ(sheet->manualError(), QString::fromUtf8(c.error));
            EXPECT_EQ(backend.count("POST", kDiscountEntryCustomRoute), sent);
        } else {
            EXPECT_EQ(sheet->manualError(), "Manager approval needed");
            EXPECT_EQ(backend.count("POST", kDiscountEntryCustomRoute), sent + 1);
        }
        EXPECT_FALSE(sheet->applying());
    }
    EXPECT_FALSE(now().discountCode());
}

TEST_F(DiscountEntryControllerTest, AnEmptyCartRefusesEveryFixedAmount)
{
    auto sheet = open();
    sheet->setType(DiscountEntryType::fixed);
    sheet->setAmountText(QStringLiteral("0.01"));
    await(sheet->applyManual());
    EXPECT_EQ(sheet->manualError(), "Discount cannot exceed subtotal");

    backend.onJson("POST", kDiscountEntryCustomRoute, Json{{"message", "no"}}, 403);
    sheet->setType(DiscountEntryType::percentage);
    sheet->setAmountText(QStringLiteral("10"));
    await(sheet->applyManual());
    EXPECT_EQ(lastBody(kDiscountEntryCustomRoute),
              R"({"type":"percentage","value":10.0,"subtotal":0.0})");
    EXPECT_EQ(sheet->manualError(), "You do not have permission to apply custom discounts");
}

TEST_F(DiscountEntryControllerTest, FixedTextReasonAndTheAnswerAfterTheClose)
{
    cart->addVariant(kDiscountEntryTea, "Tea", {}, 40); // 100.00
    EXPECT_EQ(manualDiscountCodeText(DiscountEntryType::fixed, 50, "MVR", " Price match "),
              "MANUAL:MVR50.00 (Price match)");
    EXPECT_EQ(manualDiscountCodeText(DiscountEntryType::percentage, 10, "MVR", "Price match"),
              "MANUAL:10% (Price match)");

    backend.on("POST", kDiscountEntryCustomRoute,
               FakeResponse::json(200, Json{{"data", {{"valid", true}, {"discount_amount", 50}}}})
                   .withDelay(std::chrono::seconds(1)));
    auto sheet = open();
    sheet->setType(DiscountEntryType::fixed);
    sheet->setAmountText(QStringLiteral("50"));
    auto running = sheet->applyManual();
    EXPECT_TRUE(sheet->applying());
    sheet->close();
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", kDiscountEntryCustomRoute) == 1; }));
    clock.advance(std::chrono::seconds(1));
    await(std::move(running));
    EXPECT_FALSE(now().discountCode());
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(DiscountEntryControllerTest, OpeningOverAManualDiscountAndRemoving)
{
    cart->addVariant(kDiscountEntryTea, "Tea", {}, 2);
    cart->applyManualDiscount(QStringLiteral("MANUAL:10%"), std::nullopt, Money::fromReal(0.5));
    auto sheet = open();
    EXPECT_EQ(sheet->codeText(), "");
    EXPECT_EQ(sheet->codeLabel(), "Replace with new code");
    EXPECT_EQ(sheet->activeCodeText(), "MANUAL:10%");
    EXPECT_EQ(sheet->activeAmountText(), "-MVR 0.50");
    sheet->setSkipAutomatic(true);
    EXPECT_TRUE(container.read(skipAutomaticDiscountsProvider));
    sheet->removeDiscount();
    EXPECT_EQ(finished, QStringList{"Discount removed"});
    EXPECT_FALSE(now().discountCode());

    cart->applyOrderDiscount(QStringLiteral("FIVEOFF"), Money::fromReal(5));
    EXPECT_EQ(open()->codeText(), "FIVEOFF");
}

TEST(DiscountBadgeFactsTest, ActiveOnlyWithACodeAndAnEffectiveTotal)
{
    const CartState empty(CartState::Fields{});
    const CartState manual =
        empty.copyWith({.discountCode = std::optional<QString>("MANUAL:MVR5.00"),
                        .discountAmountCents = 500,
                        .isManualDiscount = true});
    const CartState code = empty.copyWith(
        {.discountCode = std::optional<QString>("SAVE10"), .discountAmountCents = 100});
    const DiscountBadgeFacts automaticOnly =
        discountBadgeFacts(empty, EffectiveDiscountSummary{0, 200, false}, "MVR");
    EXPECT_FALSE(automaticOnly.active);
    EXPECT_FALSE(discountBadgeFacts(code, EffectiveDiscountSummary{0, 0, false}, "MVR").active);
    const DiscountBadgeFacts m =
        discountBadgeFacts(manual, EffectiveDiscountSummary{500, 125, false}, "MVR");
    EXPECT_TRUE(m.active);
    EXPECT_TRUE(m.manual);
    EXPECT_EQ(m.amountText, "-MVR 6.25");
    EXPECT_FALSE(discountBadgeFacts(code, EffectiveDiscountSummary{0, 100, false}, "MVR").manual);
}
