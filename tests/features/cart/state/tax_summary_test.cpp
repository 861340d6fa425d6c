// The checkout total over the real cart holder: discounts, tax added or included, exempt
// customers, shipping, weighed lines, and the display mirror sending the same figures.

#include "features/cart/state/tax_provider.h"

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/format/formatting.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/fake_multi_window_service.h"
#include "support/json_fields.h"
#include "support/log_capture.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

TaxRate taxSummaryRate(const char *name, const char *rate, std::int64_t priority,
                       bool compound = false)
{
    return TaxRate(
        {.id = name, .name = name, .rate = rate, .compound = compound, .priority = priority});
}

CartItem taxSummaryLine(const char *id, double price, std::int64_t quantity, bool taxable,
                        double discount = 0)
{
    return CartItem({.id = id,
                     .variantId = QStringLiteral("v-") + id,
                     .productId = QStringLiteral("p-") + id,
                     .title = id,
                     .priceCents = toCents(price),
                     .quantity = quantity,
                     .discountCents = toCents(discount),
                     .taxable = taxable});
}

class TaxSummaryTest : public ::testing::Test {
protected:
    TaxSummaryTest()
    {
        const QString path = dir.filePath("kelvra_pos.sqlite");
        container.overrideProvider(databaseProvider, [path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        auth = overrideAuth(container);
        container.overrideProvider(taxRepositoryProvider, [this](Ref &) {
            return std::make_shared<TaxRepository>(nullptr, nullptr, TaxRepository::StoreIdReader{},
                                                   clock);
        });
        container.overrideProvider(
            taxConfigurationProvider,
            [this](Ref &) -> QCoro::Task<TaxConfiguration> { co_return configuration; });
        container.overrideProvider(
            taxSettingsProvider, [this](Ref &) -> QCoro::Task<TaxSettings> { co_return settings; });
        // The server's preview grants `automaticCents`; none at all while it is 0.
        container.overrideProvider(
            discountPreviewProvider,
            [this](Ref &) -> QCoro::Task<std::optional<DiscountPreviewResult>> {
                if (automaticCents == 0)
                    co_return std::nullopt;
                co_return DiscountPreviewResult{DiscountPreviewTotals{automaticCents}};
            });
        display = std::make_shared<FakeMultiWindowService>();
        container.overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
        cart = container.notifier(cartProvider);
        await(cart->hydrated());
        keepAlive =
            container.listen(taxSummaryProvider, [](const TaxSummary *, const TaxSummary &) {});
    }

    // The summary once the tax rules have arrived.
    TaxSummary watchedSummary()
    {
        EXPECT_TRUE(waitUntil([&] {
            return !summary().isLoading && !container.read(checkoutDiscountsProvider).isLoading;
        }));
        return summary();
    }
    TaxSummary summary() { return container.read(taxSummaryProvider); }

    QTemporaryDir dir;
    FakeClock clock;
    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<FakeMultiWindowService> display;
    std::shared_ptr<CartNotifier> cart;
    TaxConfiguration configuration;
    TaxSettings settings;
    std::int64_t automaticCents = 0;
    Subscription keepAlive;
};

struct TaxSummaryCase {
    const char *name;
    bool included;
    bool exempt;
    std::int64_t subtotalCents;
    std::int64_t taxCents;
    std::int64_t totalCents;
    const char *label;
    const char *shownTotal;
};

} // namespace

TEST_F(TaxSummaryTest, TheWorkedExampleShowsAndChargesOneFigure)
{
    // 10.00 × 2 taxable, 5.00 not taxable; 5 % then 2 % compound; 5.00 off from the preview.
    const TaxSummaryCase cases[] = {
        {"taxes added", false, false, 2000, 114, 2114, "Tax (7.0%)", "MVR 21.14"},
        {"taxes included", true, false, 1891, 109, 2000, "Tax (7.0%) (incl.)", "MVR 20.00"},
        {"exempt customer", true, true, 2000, 0, 2000, "Tax (Exempt)", "MVR 20.00"},
    };
    for (const TaxSummaryCase &c : cases) {
        SCOPED_TRACE(c.name);
        configuration = TaxConfiguration(
            {.rates = {taxSummaryRate("State", "5", 1), taxSummaryRate("County", "2", 2, true)}});
        settings = TaxSettings({.taxesIncluded = c.included});
        automaticCents = 500;
        container.invalidate(taxConfigurationProvider);
        container.invalidate(taxSettingsProvider);
        container.invalidate(discountPreviewProvider);
        cart->clearCart();
        cart->addItemDirectly(taxSummaryLine("a", 10.0, 2, true));
        cart->addItemDirectly(taxSummaryLine("b", 5.0, 1, false));
        if (c.exempt)
            cart->setCustomer(CustomerModel({.id = "c1", .taxExempt = true}));

        const TaxSummary s = watchedSummary();
        EXPECT_EQ(s.subtotalCents, c.subtotalCents);
        EXPECT_EQ(s.taxCents, c.taxCents);
        EXPECT_EQ(s.totalCents, c.totalCents);
        EXPECT_EQ(s.taxLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(formatMoneyCents(s.totalCents), QString::fromUtf8(c.shownTotal));
        EXPECT_EQ(s.taxesIncluded, c.included && !c.exempt);
        EXPECT_EQ(s.isTaxExempt, c.exempt);
    }
}

TEST_F(TaxSummaryTest, LineDiscountsShippingAndWeighedLines)
{
    configuration = TaxConfiguration({.rates = {taxSummaryRate("VAT", "10", 1)}});
    container.invalidate(taxConfigurationProvider);

    // A line discount of 2 on a subtotal of 10: the tax shrinks with the discounted share.
    cart->addItemDirectly(taxSummaryLine("a", 10.0, 1, true, 2.0));
    TaxSummary s = watchedSummary();
    EXPECT_EQ(s.subtotalCents, 800);
    EXPECT_EQ(s.taxCents, 80);
    EXPECT_EQ(s.totalCents, 880);
    EXPECT_EQ(s.taxLabel, "VAT (10%)");

    // Shipping is added, never taxed.
    cart->setShippingMethod(SelectedShippingMethod({.title = "Courier", .priceCents = 300}));
    EXPECT_EQ(summary().totalCents, 1180);
    EXPECT_EQ(summary().taxCents, 80);

    // Discounts beyond the subtotal leave only the shipping.
    automaticCents = 5000;
    container.invalidate(discountPreviewProvider);
    s = watchedSummary();
    EXPECT_EQ(s.subtotalCents, 0);
    EXPECT_EQ(s.taxCents, 0);
    EXPECT_EQ(s.totalCents, 300);

    // A weighed line counts with its own subtotal (0.5 × 10.00), not price × quantity.
    automaticCents = 0;
    container.invalidate(discountPreviewProvider);
    cart->clearCart();
    cart->addItemDirectly(CartItem({.id = "w",
                                    .variantId = "apples",
                                    .productId = "p-apples",
                                    .title = "Apples",
                                    .priceCents = 1000,
                                    .quantity = 2,
                                    .soldByUnit = true,
                                    .unitPriceCents = 1000,
                                    .enteredQuantity = 0.5,
                                    .enteredUnitCode = "kg"}));
    s = watchedSummary();
    EXPECT_EQ(s.subtotalCents, 500);
    EXPECT_EQ(s.taxCents, 50);
    EXPECT_EQ(s.totalCents, 550);
}

TEST_F(TaxSummaryTest, EmptyCartAndMissingRulesGiveNoTax)
{
    TaxSummary s = watchedSummary();
    EXPECT_EQ(s, (TaxSummary{.taxLabel = "Tax"}));

    // No rates: no tax and no " (incl.)", whatever the settings say.
    settings = TaxSettings({.taxesIncluded = true});
    container.invalidate(taxSettingsProvider);
    cart->addItemDirectly(taxSummaryLine("a", 4.0, 3, true));
    s = watchedSummary();
    EXPECT_EQ(s.taxCents, 0);
    EXPECT_EQ(s.totalCents, 1200);
    EXPECT_EQ(s.subtotalCents, 1200);
    EXPECT_EQ(s.taxLabel, "Tax");
}

TEST_F(TaxSummaryTest, SeveralRatesSumInTheCaptionAndTheSettingsDecideIncluded)
{
    struct CaptionCase {
        const char *name;
        QList<TaxRate> rates;
        std::optional<TaxSettings> settings;
        const char *configIncluded;
        const char *label;
    };
    const CaptionCase cases[] = {
        {"one rate", {taxSummaryRate("GST", "8.0000", 1)}, std::nullopt, "false", "GST (8%)"},
        {"two rates",
         {taxSummaryRate("A", "5.5", 1), taxSummaryRate("B", "2", 2)},
         std::nullopt,
         "false",
         "Tax (7.5%)"},
        {"a zero rate still counts",
         {taxSummaryRate("A", "0", 1), taxSummaryRate("B", "abc", 2)},
         std::nullopt,
         "false",
         "Tax (0.0%)"},
        {"settings saying no win",
         {taxSummaryRate("A", "5", 1)},
         TaxSettings(TaxSettings::Fields{}),
         "true",
         "A (5%)"},
        {"configuration alone",
         {taxSummaryRate("A", "5", 1)},
         std::nullopt,
         "true",
         "A (5%) (incl.)"},
    };
    for (const CaptionCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatTaxRateDisplay(
                      TaxConfiguration({.rates = c.rates, .taxesIncluded = c.configIncluded}),
                      c.settings),
                  QString::fromUtf8(c.label));
    }
    EXPECT_EQ(formatTaxRateDisplay(std::nullopt, TaxSettings({.taxesIncluded = true})), "Tax");
}

TEST_F(TaxSummaryTest, TheMirrorSendsTheCheckoutTotalAndTheLogNamesTheFlags)
{
    configuration = TaxConfiguration(
        {.rates = {taxSummaryRate("State", "5", 1), taxSummaryRate("County", "2", 2, true)}});
    container.invalidate(taxConfigurationProvider);
    automaticCents = 500;
    container.invalidate(discountPreviewProvider);
    watchedSummary();
    display->open = true;
    const Subscription mirror = container.listen(
        cartDisplaySyncProvider, [](const CartDisplaySync *, const CartDisplaySync &) {});

    LogCapture log("kelvra.TaxProvider");
    cart->addItemDirectly(taxSummaryLine("a", 10.0, 2, true));
    cart->addItemDirectly(taxSummaryLine("b", 5.0, 1, false));
    ASSERT_TRUE(waitUntil([&] { return display->tasks().isIdle(); }));
    ASSERT_FALSE(display->cartMessages.isEmpty());
    const Json &last = display->cartMessages.last();
    EXPECT_EQ(fieldOf(last, "subtotal"), 20.0);
    EXPECT_EQ(fieldOf(last, "taxAmount"), 1.14);
    EXPECT_EQ(fieldOf(last, "total"), 21.14);
    EXPECT_EQ(fieldOf(last, "totalDiscount"), 5.0);
    EXPECT_EQ(log.entries().last(),
              "[TaxProvider] taxSummary: taxesIncluded=false (settings=false, config=false)");
}
