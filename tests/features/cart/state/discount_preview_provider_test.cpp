// The discount preview of the cart over loopback (bodies compared whole, overtaken answers
// dropped) and the split of the sale's discounts into the till's part and the server's part.

#include "features/cart/state/discount_preview_provider.h"

#include "features/auth/state/auth_provider.h"

#include "data/local/database/database_provider.h"
#include "data/repositories/discount_repository.h"
#include "features/cart/state/cart_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "support/retail_client_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kPreviewProviderRoute = QStringLiteral("/api/v1/discounts/preview");

Json previewAnswerOf(Json totalDiscount)
{
    return Json{{"data", {{"totals", {{"total_discount", std::move(totalDiscount)}}}}}};
}

const VariantModel kPreviewTea = VariantModel({.id = "v-tea",
                                               .productId = "p-tea",
                                               .title = "Default Title",
                                               .priceCents = 250,
                                               .inventoryQuantity = 50});
const VariantModel kPreviewApples = VariantModel({.id = "v-apples",
                                                  .productId = "p-apples",
                                                  .title = "Default Title",
                                                  .priceCents = 1200,
                                                  .inventoryQuantity = 50,
                                                  .weightUnit = "kg",
                                                  .soldByWeight = true});

class DiscountPreviewProviderTest : public RetailClientFixture {
protected:
    DiscountPreviewProviderTest()
    {
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(discountRepositoryProvider, [this](Ref &) {
            return std::make_shared<DiscountRepository>(client, clock);
        });
        auth = overrideAuth(container);
        cart = container.notifier(cartProvider);
        await(cart->hydrated());
    }

    void watchSummary()
    {
        summary = container.listen(
            effectiveDiscountSummaryProvider,
            [](const EffectiveDiscountSummary *, const EffectiveDiscountSummary &) {});
    }
    EffectiveDiscountSummary current() { return container.read(effectiveDiscountSummaryProvider); }
    int previews() { return backend.count("POST", kPreviewProviderRoute); }
    QString lastPreviewBody()
    {
        return QString::fromUtf8(backend.requests("POST", kPreviewProviderRoute).last().body);
    }
    bool settled() { return !current().isLoading; }

    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<CartNotifier> cart;
    Subscription summary;
};

} // namespace

TEST(DiscountPreviewItemPayload, EachKindOfLine)
{
    struct Case {
        const char *name;
        CartItem item;
        const char *payload;
    };
    const Case cases[] = {
        {"by the piece",
         CartItem({.id = "1",
                   .variantId = "v1",
                   .productId = "p1",
                   .priceCents = 250,
                   .quantity = 3,
                   .discountCents = 100}),
         R"({"line_id":"1","variant_id":"v1","product_id":"p1","unit_price":2.5,"quantity":3})"},
        {"weighed 0.75 kg without an entered amount",
         CartItem({.id = "2",
                   .variantId = "v2",
                   .priceCents = 900,
                   .quantity = 1,
                   .soldByWeight = true,
                   .weight = 0.75,
                   .unitPriceCents = 1200}),
         R"({"line_id":"2","variant_id":"v2","unit_price":12.0,"quantity":0.75})"},
        {"weighed with weight 0",
         CartItem({.id = "3",
                   .variantId = "v3",
                   .priceCents = 900,
                   .quantity = 2,
                   .soldByWeight = true,
                   .weight = 0.0,
                   .unitPriceCents = 1200}),
         R"({"line_id":"3","variant_id":"v3","unit_price":9.0,"quantity":2})"},
        {"weighed without a weight",
         CartItem({.id = "4",
                   .priceCents = 900,
                   .quantity = 1,
                   .soldByWeight = true,
                   .unitPriceCents = 1200}),
         R"({"line_id":"4","unit_price":9.0,"quantity":1})"},
        {"by unit, entered amount, no unit price",
         CartItem({.id = "5",
                   .productId = "p5",
                   .priceCents = 750,
                   .quantity = 1,
                   .soldByUnit = true,
                   .weight = 9.0,
                   .enteredQuantity = 2.5}),
         R"({"line_id":"5","product_id":"p5","unit_price":7.5,"quantity":2.5})"},
        {"by unit, no amount at all",
         CartItem({.id = "6", .priceCents = 400, .quantity = 1, .soldByUnit = true}),
         R"({"line_id":"6","unit_price":4.0,"quantity":1.0})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QString::fromUtf8(json::dump(discountPreviewItemPayload(c.item))),
                  QString::fromUtf8(c.payload));
    }
}

TEST(EffectiveDiscountSummary, ManualAndAutomaticParts)
{
    const CartItem line(
        {.id = "1", .variantId = "v", .priceCents = 1000, .quantity = 2, .discountCents = 150});
    const CartState withCode(
        {.items = {line}, .discountCode = "SAVE5", .discountAmountCents = 500});
    const CartState manual({.items = {line},
                            .discountCode = "MANUAL:Staff",
                            .discountAmountCents = 300,
                            .isManualDiscount = true});
    const DiscountPreviewResult preview{DiscountPreviewTotals{400}};
    const DiscountPreviewResult emptyPreview{};

    struct Case {
        const char *name;
        const CartState &cart;
        const DiscountPreviewResult *preview;
        std::int64_t manualCents, automaticCents;
    };
    const Case cases[] = {
        {"code, no preview: all the cart's discounts are the till's", withCode, nullptr, 650, 0},
        {"code with preview: the code is in the server's total", withCode, &preview, 150, 400},
        {"code, preview without totals: counted nowhere", withCode, &emptyPreview, 150, 0},
        {"manual, no preview", manual, nullptr, 450, 0},
        {"manual with preview: kept on the till", manual, &preview, 450, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto summary = effectiveDiscountSummaryOf(c.cart, c.preview, false);
        EXPECT_EQ(summary.manualDiscountCents, c.manualCents);
        EXPECT_EQ(summary.automaticDiscountCents, c.automaticCents);
        EXPECT_TRUE(summary.hasDiscount());
    }
    EXPECT_FALSE(effectiveDiscountSummaryOf(CartState(), nullptr, true).hasDiscount());
    EXPECT_TRUE(effectiveDiscountSummaryOf(CartState(), nullptr, true).isLoading);
}

TEST_F(DiscountPreviewProviderTest, EachChangeSendsTheWholeCart)
{
    backend.onJson("POST", kPreviewProviderRoute, previewAnswerOf(2.0));
    watchSummary();
    drainEvents();
    EXPECT_EQ(previews(), 0) << "an empty cart asks nothing";
    EXPECT_FALSE(current().hasDiscount());

    cart->addVariant(kPreviewTea, "Tea", {}, 2);
    cart->addWeightBasedItem({}, "Apples", kPreviewApples, "kg", Money::fromReal(12.0), 0.75);
    const QString tea = cart->state().items()[0].id();
    const QString apples = cart->state().items()[1].id();
    const QString items =
        QStringLiteral(R"("items":[{"line_id":"%1","variant_id":"v-tea","product_id":"p-tea",)"
                       R"("unit_price":2.5,"quantity":2},{"line_id":"%2","variant_id":"v-apples",)"
                       R"("product_id":"p-apples","unit_price":12.0,"quantity":0.75}]})")
            .arg(tea, apples);

    struct Step {
        const char *name;
        std::function<void()> change;
        QString body;
    };
    const Step steps[] = {
        {"code trimmed, customer and shipping",
         [this] {
             cart->setCustomer(CustomerModel({.id = "c9", .firstName = "Ada"}));
             cart->setShippingMethod(SelectedShippingMethod({.title = "Post", .priceCents = 450}));
             cart->applyOrderDiscount(QStringLiteral(" SAVE5 "), Money::fromReal(5.0));
         },
         R"({"customer_id":"c9","shipping_amount":4.5,"channel":"pos","codes":["SAVE5"],)" + items},
        {"automatic discounts skipped",
         [this] { container.notifier(skipAutomaticDiscountsProvider)->set(true); },
         R"({"customer_id":"c9","shipping_amount":4.5,"channel":"pos","codes":["SAVE5"],)"
         R"("skip_automatic_discounts":true,"skip_automatic":true,)" +
             items},
        {"a manual discount is never a code",
         [this] {
             container.notifier(skipAutomaticDiscountsProvider)->set(false);
             cart->setCustomer(std::nullopt);
             cart->clearShippingMethod();
             cart->applyManualDiscount(QStringLiteral("MANUAL:Staff"), std::nullopt,
                                       Money::fromReal(3.0));
         },
         R"({"shipping_amount":0.0,"channel":"pos",)" + items},
        {"a code blank after trimming",
         [this] { cart->applyOrderDiscount(QStringLiteral("   "), Money::fromReal(1.0)); },
         R"({"shipping_amount":0.0,"channel":"pos",)" + items},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const int before = previews();
        step.change();
        ASSERT_TRUE(waitUntil([&] { return previews() > before && settled(); }));
        EXPECT_EQ(lastPreviewBody(), step.body);
        EXPECT_EQ(current().automaticDiscountCents, 200);
    }

    const int before = previews();
    cart->clearCart();
    drainEvents();
    EXPECT_EQ(previews(), before) << "emptied: nothing sent";
    EXPECT_EQ(current().automaticDiscountCents, 0);
}

TEST_F(DiscountPreviewProviderTest, AnOvertakenAnswerIsDropped)
{
    backend.onSequence(
        "POST", kPreviewProviderRoute,
        {FakeResponse::json(200, previewAnswerOf(1.0)),
         FakeResponse::json(200, previewAnswerOf(9.0)).withDelay(std::chrono::seconds(1)),
         FakeResponse::json(200, previewAnswerOf(3.0))});
    watchSummary();
    cart->addVariant(kPreviewTea, "Tea");
    ASSERT_TRUE(waitUntil([this] { return previews() == 1 && settled(); }));
    EXPECT_EQ(current().automaticDiscountCents, 100);

    const QString id = cart->state().items()[0].id();
    cart->updateQuantity(id, 2); // answered late with 9
    ASSERT_TRUE(waitUntil([this] { return backend.pendingResponses() == 1; }));
    EXPECT_TRUE(current().isLoading);
    EXPECT_EQ(current().automaticDiscountCents, 100) << "the previous result meanwhile";

    cart->updateQuantity(id, 3); // answered at once with 3
    ASSERT_TRUE(waitUntil([this] { return previews() == 3 && settled(); }));
    EXPECT_EQ(current().automaticDiscountCents, 300);

    clock.advance(std::chrono::seconds(2));
    drainEvents(10);
    EXPECT_EQ(current().automaticDiscountCents, 300);
    EXPECT_FALSE(current().isLoading);
}

TEST_F(DiscountPreviewProviderTest, AnUnusableAnswerLeavesTheTillsOwnDiscounts)
{
    struct Case {
        const char *name;
        FakeResponse answer;
    };
    const Case cases[] = {
        {"total as a text", FakeResponse::json(200, previewAnswerOf("5.00"))},
        {"server error", FakeResponse::json(500, Json{{"message", "boom"}})},
        // The checkout total subtracts it: one below 0 would charge more than the cart.
        {"a negative total", FakeResponse::json(200, previewAnswerOf(-50.0))},
        {"a total beyond the range", FakeResponse::json(200, previewAnswerOf(1e17))},
    };
    watchSummary();
    cart->addVariant(kPreviewTea, "Tea", {}, 2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("POST", kPreviewProviderRoute, c.answer);
        const int before = previews();
        cart->applyOrderDiscount(QStringLiteral("SAVE1"), Money::fromReal(1.0));
        ASSERT_TRUE(waitUntil([&] { return previews() > before && settled(); }));
        EXPECT_EQ(current().manualDiscountCents, 100) << "the code counts on the till";
        EXPECT_EQ(current().automaticDiscountCents, 0);
    }
}

TEST_F(DiscountPreviewProviderTest, AnAbandonedRequestEndsWithoutItsAnswer)
{
    backend.on("POST", kPreviewProviderRoute,
               FakeResponse::json(200, previewAnswerOf(9.0)).withDelay(std::chrono::hours(1)));
    DiscountRepository repository(client, clock);
    CancelToken cancel;
    auto preview = repository.previewDiscounts({}, std::nullopt, Json::array(), false, 0, cancel);
    ASSERT_TRUE(waitUntil([this] { return backend.pendingResponses() == 1; }));

    cancel.cancel();
    // Ends at once, long before the answer is due (a time-out here is the fault).
    try {
        await(std::move(preview), std::chrono::seconds(3));
        ADD_FAILURE() << "an abandoned request gave an answer";
    } catch (const ApiException &e) {
        EXPECT_EQ(e.message(), "Failed to preview discounts");
    }
}
