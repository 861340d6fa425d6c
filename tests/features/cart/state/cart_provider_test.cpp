// The cart holder over a real SQLite file: its operations, the saved cart across restarts,
// snapshots and the customer-display mirror.

#include "features/cart/state/cart_provider.h"

#include "features/auth/state/auth_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/format/formatting.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/fake_multi_window_service.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

VariantModel cartHolderVariant(const char *id, double price,
                               std::optional<QString> policy = std::nullopt)
{
    return VariantModel({.id = id,
                         .productId = QStringLiteral("p-") + id,
                         .title = "Default Title",
                         .priceCents = toCents(price),
                         .inventoryQuantity = 3,
                         .inventoryPolicy = policy});
}

const VariantModel kCartHolderApples = VariantModel({.id = "apples",
                                                     .title = "Default Title",
                                                     .priceCents = 1000,
                                                     .weightUnit = "kg",
                                                     .soldByWeight = true});

class CartHolderTest : public ::testing::Test {
protected:
    CartHolderTest() { start(); }

    // A fresh container over the same database file, as after a restart.
    void start()
    {
        container.reset();
        container = std::make_unique<ProviderContainer>();
        const QString path = dir.filePath("kelvra_pos.sqlite");
        container->overrideProvider(databaseProvider, [path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            ref.onDispose([database] { database->close(); });
            return database;
        });
        auth = overrideAuth(*container);
        // No tax rules: the mirror's checkout total then carries no tax.
        container->overrideProvider(taxRepositoryProvider, [this](Ref &) {
            return std::make_shared<TaxRepository>(nullptr, nullptr, TaxRepository::StoreIdReader{},
                                                   clock);
        });
        container->overrideProvider(taxConfigurationProvider,
                                    [](Ref &) -> QCoro::Task<TaxConfiguration> { co_return {}; });
        container->overrideProvider(taxSettingsProvider,
                                    [](Ref &) -> QCoro::Task<TaxSettings> { co_return {}; });
        container->overrideProvider(discountPreviewProvider,
                                    [](Ref &) -> QCoro::Task<std::optional<DiscountPreviewResult>> {
                                        co_return std::nullopt;
                                    });
        display = std::make_shared<FakeMultiWindowService>();
        container->overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
    }
    std::shared_ptr<CartNotifier> cart() { return container->notifier(cartProvider); }
    std::shared_ptr<CartNotifier> hydratedCart()
    {
        auto holder = cart();
        await(holder->hydrated());
        return holder;
    }
    CacheDao &cache() { return container->read(databaseProvider)->cacheDao(); }
    std::optional<QString> saved() { return await(cache().get("persisted_cart")); }
    std::optional<CartState> savedCart()
    {
        const auto text = saved();
        return text ? std::optional(cartStateFromMap(json::parse(*text))) : std::nullopt;
    }

    QTemporaryDir dir;
    FakeClock clock;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<FakeMultiWindowService> display;
};

TEST_F(CartHolderTest, StockLimitsRefuseSilentlyButARefusedQuantityStillNotifies)
{
    const auto holder = hydratedCart();
    int told = 0;
    const Subscription counting =
        container->listen(cartProvider, [&](const CartState *, const CartState &) { ++told; });
    const VariantModel tea = cartHolderVariant("tea", 2.0);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(holder->addVariant(tea, "Tea"), i < 3) << "add " << i + 1;
    ASSERT_EQ(holder->state().items().size(), 1);
    EXPECT_EQ(holder->state().items()[0].quantity(), 3);
    EXPECT_EQ(told, 3) << "the fourth add is refused and tells nobody";

    const QString id = holder->state().items()[0].id();
    holder->updateQuantity(id, 5);
    EXPECT_EQ(holder->state().items()[0].quantity(), 3);
    EXPECT_EQ(told, 4) << "the refused quantity is assigned again, so its field is put back";

    holder->decrementQuantity(id);
    holder->decrementQuantity(id);
    holder->decrementQuantity(id);
    EXPECT_TRUE(holder->state().isEmpty());
    EXPECT_THROW(holder->incrementQuantity(id), AppException);

    EXPECT_TRUE(holder->addVariant(cartHolderVariant("open", 1.0, "continue"), "Open", {}, 50));
    EXPECT_EQ(holder->state().items()[0].quantity(), 50);
    const VariantModel none =
        VariantModel({.id = "none", .priceCents = 100, .inventoryQuantity = 0});
    EXPECT_FALSE(holder->addVariant(none, "None")) << "a new line out of stock is refused too";
    EXPECT_EQ(holder->state().items().size(), 1);
}

TEST_F(CartHolderTest, AmountsASaleCannotHoldAreRefusedAndLeaveTheCartAsItWas)
{
    using Change = std::function<bool(CartNotifier &, const QString &teaLine)>;
    struct Case {
        const char *name;
        Change change;
        const char *problem;
    };
    static constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const VariantModel open = cartHolderVariant("open", 1.0, "continue");
    const Case cases[] = {
        {"a price of 1e17",
         [](CartNotifier &c, const QString &) {
             return c.addCustomItem({}, 1, false, {}, true, Money::fromReal(1e17), "Fee");
         },
         "A line's amount is beyond 1000000000.00"},
        {"a sum past the range",
         [](CartNotifier &c, const QString &) {
             return c.addCustomItem({}, 1, false, {}, true, Money::fromReal(1e9), "Fee");
         },
         "The sale's total would be beyond 1000000000.00"},
        {"a discount of -1e17",
         [](CartNotifier &c, const QString &) {
             return c.applyManualDiscount("MANUAL", "odd", Money::fromReal(-1e17));
         },
         "An amount is beyond 1000000000.00"},
        {"an order discount of 1e17",
         [](CartNotifier &c, const QString &) {
             return c.applyOrderDiscount("BIG", Money::fromReal(1e17));
         },
         "An amount is beyond 1000000000.00"},
        {"a quantity of INT64_MAX",
         [](CartNotifier &c, const QString &tea) { return c.updateQuantity(tea, most); },
         "A line's quantity must be from 1 to 1000000"},
        {"INT64_MAX more of a line in the cart",
         [open](CartNotifier &c, const QString &) { return c.addVariant(open, "Open", {}, most); },
         "A line's quantity must be from 1 to 1000000"},
        {"a recalled line of INT64_MAX",
         [open](CartNotifier &c, const QString &) {
             return c.addItemDirectly(toCartItem(open, "Open", {}, 1).copyWith({.quantity = most}));
         },
         "A line's quantity must be from 1 to 1000000"},
        {"a price overridden to 1e300",
         [](CartNotifier &c, const QString &tea) {
             return c.overrideItemPrice(tea, "x", Money::fromReal(1e300));
         },
         "A line's amount is beyond 1000000000.00"},
        {"a negative catalogue price",
         [](CartNotifier &c, const QString &) {
             return c.addVariant(cartHolderVariant("minus", -55.0, "continue"), "Minus");
         },
         "A price cannot be negative"},
        {"a negative catalogue quantity",
         [open](CartNotifier &c, const QString &) { return c.addVariant(open, "Open", {}, -5); },
         "A line's quantity must be from 1 to 1000000"},
        {"a weighed line whose price is infinite",
         [](CartNotifier &c, const QString &) {
             const VariantModel scale({.id = "scale",
                                       .priceCents = 100,
                                       .inventoryPolicy = "continue",
                                       .weightUnit = "kg",
                                       .soldByWeight = true});
             return c.addWeightBasedItem({}, "Scale", scale, "kg", Money::fromReal(1e300), 1e300);
         },
         "A line's amount is beyond 1000000000.00"},
    };
    const auto holder = hydratedCart();
    ASSERT_TRUE(holder->addVariant(open, "Open", {}, 2));
    ASSERT_TRUE(holder->addVariant(cartHolderVariant("tea", 2.0), "Tea"));
    await(holder->flushPersist());
    const CartState before = holder->state();
    const QString tea = before.items()[1].id();
    int told = 0;
    const Subscription counting =
        container->listen(cartProvider, [&](const CartState *, const CartState &) { ++told; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int toldBefore = told;
        EXPECT_FALSE(c.change(*holder, tea));
        EXPECT_EQ(holder->state(), before);
        EXPECT_EQ(holder->state().totalCents(), 440);
        EXPECT_EQ(holder->refusal(), QString::fromUtf8(c.problem));
        EXPECT_EQ(told, toldBefore + 1) << "assigned again, so the field that asked is put back";
        await(holder->flushPersist());
        EXPECT_EQ(savedCart(), before);
    }

    EXPECT_TRUE(
        holder->addCustomItem({}, 1, false, {}, false, Money::fromReal(999'999'990.0), "Most"));
    EXPECT_EQ(holder->refusal(), std::nullopt) << "a change taken clears the last refusal";
    EXPECT_EQ(holder->state().totalCents(), 99'999'999'440);
}

struct CartOverrideCase {
    const char *name;
    bool weighed;
    QList<double> overrides;
    double price, unitPrice, originalPrice;
    double resetPrice, resetUnitPrice;
};

TEST_F(CartHolderTest, PriceOverridesKeepTheFirstPriceAndResetPutsItBack)
{
    const CartOverrideCase cases[] = {
        {"by the piece", false, {8.0, 7.0}, 7.0, 0.0, 10.0, 10.0, 0.0},
        {"weighed 0.5 kg", true, {12.0}, 6.0, 12.0, 10.0, 5.0, 10.0},
    };
    const auto holder = hydratedCart();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        holder->clearCart();
        if (c.weighed)
            holder->addWeightBasedItem({}, "Apples", kCartHolderApples, "kg", Money::fromReal(10.0),
                                       0.5);
        else
            holder->addVariant(cartHolderVariant("tea", 10.0), "Tea");
        const QString id = holder->state().items()[0].id();
        for (double price : c.overrides)
            holder->overrideItemPrice(id, "damaged", Money::fromReal(price));
        CartItem line = holder->state().items()[0];
        EXPECT_DOUBLE_EQ(line.price().toReal(), c.price);
        EXPECT_DOUBLE_EQ(line.unitPrice().value_or(Money()).toReal(), c.unitPrice);
        EXPECT_EQ(line.originalPriceCents(), toCents(c.originalPrice));
        EXPECT_EQ(line.priceOverrideReason(), "damaged");

        holder->resetItemPrice(id);
        line = holder->state().items()[0];
        EXPECT_DOUBLE_EQ(line.price().toReal(), c.resetPrice);
        EXPECT_DOUBLE_EQ(line.unitPrice().value_or(Money()).toReal(), c.resetUnitPrice);
        EXPECT_EQ(line.originalPrice(), std::nullopt);
        EXPECT_EQ(line.priceOverrideReason(), std::nullopt);
    }
}

TEST_F(CartHolderTest, LinesAddedInOneMillisecondAreRemovedOneByOne)
{
    const auto holder = hydratedCart();
    holder->addCustomItem("note", 1, false, {}, true, Money::fromReal(3.0), "Wrap");
    holder->addCustomItem("note", 1, false, {}, true, Money::fromReal(3.0), "Wrap");
    const VariantModel tea = cartHolderVariant("tea", 2.0);
    holder->addEmbeddedPriceItem("2000001005009", {}, "Tea", tea, Money::fromReal(1.5));
    holder->addEmbeddedPriceItem("2000001005009", {}, "Tea", tea, Money::fromReal(1.5));
    ASSERT_EQ(holder->state().items().size(), 4);

    holder->removeItem(holder->state().items()[0].id());
    holder->removeItem(holder->state().items()[1].id());
    ASSERT_EQ(holder->state().items().size(), 2);
    EXPECT_TRUE(holder->state().items()[0].isCustom());
    EXPECT_EQ(holder->state().items()[1].quantity(), 1);
    EXPECT_TRUE(holder->state().items()[1].hasPriceOverride());
}

TEST_F(CartHolderTest, CustomerDiscountsAndRecalledLines)
{
    const auto holder = hydratedCart();
    const CustomerModel ann({.id = "c1", .firstName = "Ann"});
    const CustomerAddress home({.city = "Male"});
    holder->setCustomer(ann);
    holder->setShippingAddress(home);
    holder->setBillingAddress(home);
    holder->setCustomer(CustomerModel({.id = "c1", .firstName = "Ann B"}));
    EXPECT_EQ(holder->state().shippingAddress(), home) << "the same customer keeps the addresses";
    holder->setCustomer(CustomerModel({.id = "c2"}));
    EXPECT_EQ(holder->state().shippingAddress(), std::nullopt);
    EXPECT_EQ(holder->state().billingAddress(), std::nullopt);

    holder->applyManualDiscount("MANUAL:10%", "loyal", Money::fromReal(2.0));
    holder->applyOrderDiscount("SAVE5", Money::fromReal(5.0));
    EXPECT_FALSE(holder->state().isManualDiscount());
    EXPECT_EQ(holder->state().manualDiscountReason(), std::nullopt);
    EXPECT_EQ(holder->state().discountCode(), "SAVE5");

    const CartItem custom(
        {.id = "custom_1", .title = "Wrap", .priceCents = 100, .quantity = 1, .isCustom = true});
    holder->addItemDirectly(custom);
    holder->addItemDirectly(custom.copyWith({.id = QStringLiteral("custom_2")}));
    holder->addVariant(kCartHolderApples, "Apples");
    const CartItem weighed =
        toWeightBasedCartItem(kCartHolderApples, "Apples", {}, "kg", Money::fromReal(10), 1);
    holder->addItemDirectly(weighed);
    holder->addItemDirectly(toCartItem(kCartHolderApples, "Apples", {}, 2));
    ASSERT_EQ(holder->state().items().size(), 4);
    EXPECT_EQ(holder->state().items()[2].quantity(), 3) << "merged into the line of the variant";
    EXPECT_EQ(holder->state().items()[3].id(), weighed.id()) << "a weighed line is appended";

    holder->loadFromSnapshot(Json::parse(R"({"taxRate":0.2})"));
    holder->clearCart();
    EXPECT_EQ(holder->state(), CartState());
    EXPECT_DOUBLE_EQ(holder->state().taxRate(), 0.1);
}

TEST_F(CartHolderTest, ARestartReturnsTheCartWithoutAddresses)
{
    auto holder = hydratedCart();
    holder->addVariant(cartHolderVariant("tea", 2.5), "Tea", {}, 3);
    holder->setCustomer(CustomerModel({.id = "c1", .firstName = "Ann"}));
    holder->applyManualDiscount("MANUAL:1.00", "regular", Money::fromReal(1.0));
    holder->setFulfillmentType("shipping");
    holder->setShippingMethod(
        SelectedShippingMethod({.title = "Courier", .priceCents = 500, .code = "courier"}));
    holder->setShippingAddress(CustomerAddress({.city = "Male"}));
    holder->setBillingAddress(CustomerAddress({.city = "Hulhumale"}));
    const CartState before = holder->state();
    await(holder->flushPersist());
    holder.reset();

    start();
    holder = hydratedCart();
    EXPECT_EQ(holder->state(),
              before.copyWith({.shippingAddress = std::nullopt, .billingAddress = std::nullopt}));
}

// A sale attempt is saved with the cart before its request leaves; it comes back with the
// cart after a restart or a tab switch (the cart's saved form unchanged, so the checkout
// recognises the same sale) and goes once the cart is emptied.
TEST_F(CartHolderTest, TheSaleAttemptTravelsWithTheCartUntilItIsEmptied)
{
    auto holder = hydratedCart();
    holder->addVariant(cartHolderVariant("tea", 2.5), "Tea", {}, 3);
    holder->addItemDirectly(
        toWeightBasedCartItem(kCartHolderApples, "Apples", {}, "kg", Money::fromReal(10), 1.25));
    holder->overrideItemPrice(holder->state().items().front().id(), "damaged",
                              Money::fromReal(2.0));
    holder->setCustomer(CustomerModel({.id = "c1", .firstName = "Ann"}));
    const Json before = cartStateToMap(holder->state());
    const CartSaleAttempt attempt{"0e9c1f3a-1111-4222-8333-944445555666", "sale-print"};
    await(holder->keepSaleAttempt(attempt));
    EXPECT_TRUE(saved()->contains("0e9c1f3a-1111-4222-8333-944445555666"))
        << "on the device once the call completes";
    holder.reset();

    start();
    holder = hydratedCart();
    EXPECT_EQ(holder->saleAttempt(), attempt);
    EXPECT_EQ(cartStateToMap(holder->state()), before);

    const Json parked = holder->captureSnapshot();
    holder->loadFromSnapshot(cartStateToMap(CartState()));
    EXPECT_FALSE(holder->saleAttempt());
    holder->loadFromSnapshot(parked);
    EXPECT_EQ(holder->saleAttempt(), attempt);

    holder->clearCart();
    EXPECT_FALSE(holder->saleAttempt());
    await(holder->flushPersist());
    EXPECT_FALSE(saved()->contains("0e9c1f3a"));
}

TEST_F(CartHolderTest, AnUnreadableSavedCartGivesAnEmptySaleUntilTheNextChange)
{
    await(cache().set("persisted_cart",
                      R"({"items":[{"id":"l1","variant_id":"v","product_id":"p",)"
                      R"("title":"Tea","price":"2.5","quantity":1}],"note":"kept?"})"));
    start();
    const auto holder = hydratedCart();
    EXPECT_EQ(holder->state(), CartState());
    EXPECT_TRUE(saved()->contains("kept?")) << "left in place until the next change";

    holder->setFulfillmentType("pickup");
    await(holder->flushPersist());
    EXPECT_EQ(savedCart()->fulfillmentType(), "pickup");
}

// A saved cart the holder could never have made (the file was altered) is refused whole, as
// an unreadable one is, rather than shown and charged at a negative or unbounded total.
TEST_F(CartHolderTest, ASavedCartHoldingWhatTheHolderRefusesIsNotLoaded)
{
    const auto savedWith = [](const char *line) {
        return QStringLiteral(R"({"items":[{"id":"l1","variant_id":"v","product_id":"p",)"
                              R"("title":"Tea",%1}],"note":"altered"})")
            .arg(QString::fromUtf8(line));
    };
    const struct {
        const char *name;
        const char *line;
        bool loads;
    } cases[] = {
        {"a price of 50", R"("price":50,"quantity":1)", true},
        {"a price of -50", R"("price":-50,"quantity":1)", false},
        {"a unit price of -1",
         R"("price":5,"quantity":1,"sold_by_unit":true,"unit_price":-1,"entered_quantity":5)",
         false},
        {"a discount above the line's price", R"("price":5,"quantity":1,"discount":9)", false},
        {"a quantity of -2", R"("price":5,"quantity":-2)", false},
        {"a quantity of 0", R"("price":5,"quantity":0)", false},
        {"a quantity past the line's bound", R"("price":5,"quantity":1000001)", false},
        {"a sum past the range", R"("price":999999999,"quantity":1000)", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        start(); // no cart holder yet, so nothing writes over the saved cart
        await(cache().set("persisted_cart", savedWith(c.line)));
        start();
        const auto holder = hydratedCart();
        if (c.loads) {
            ASSERT_EQ(holder->state().items().size(), 1);
            EXPECT_EQ(holder->state().totalCents(), 5500);
        } else {
            EXPECT_EQ(holder->state(), CartState());
            EXPECT_EQ(holder->state().totalCents(), 0);
            EXPECT_THROW(holder->loadFromSnapshot(json::parse(savedWith(c.line))),
                         RecordFormatException)
                << "a tab's snapshot is read the same way";
        }
    }
}

TEST_F(CartHolderTest, MissingKeysReadBackAsTheirDefaults)
{
    const CartState read = cartStateFromMap(Json::parse(R"({"note":"x"})"));
    EXPECT_DOUBLE_EQ(read.taxRate(), 0.1);
    EXPECT_TRUE(read.isEmpty());
    for (const char *bad : {R"({"discountAmount":"1"})", R"({"items":{}})", R"({"items":[1]})",
                            R"({"isManualDiscount":1})"})
        EXPECT_THROW(cartStateFromMap(Json::parse(bad)), RecordFormatException) << bad;
    const auto holder = hydratedCart();
    holder->addVariant(cartHolderVariant("tea", 1.0), "Tea");
    EXPECT_THROW(holder->loadFromSnapshot(Json::parse(R"({"taxRate":"x"})")),
                 RecordFormatException);
    EXPECT_EQ(holder->state().items().size(), 1) << "a bad snapshot leaves the cart";
}

TEST_F(CartHolderTest, FlushWaitsForTheLastOfTwoWrites)
{
    const auto holder = hydratedCart();
    await(holder->flushPersist()); // nothing written yet: completes at once
    EXPECT_EQ(saved(), std::nullopt);

    holder->setFulfillmentType("shipping");
    holder->setFulfillmentType("pickup");
    bool flushed = false;
    auto flushing = [](std::shared_ptr<CartNotifier> h, bool &done) -> QCoro::Task<> {
        co_await h->flushPersist();
        done = true;
    }(holder, flushed);
    EXPECT_FALSE(flushed) << "the writes run on the database worker";
    await(std::move(flushing));
    EXPECT_EQ(savedCart()->fulfillmentType(), "pickup");
}

// The writes are encoded on the database worker, and one a newer change overtook skips its
// work: a burst stores its last cart, and a sale attempt kept right behind it is on the
// device when the call completes, with every change after it kept beside it.
TEST_F(CartHolderTest, ABurstStoresItsLastCartAndAnAttemptBehindItIsOnTheDevice)
{
    const auto holder = hydratedCart();
    holder->addVariant(cartHolderVariant("tea", 2.5, QStringLiteral("continue")), "Tea");
    const QString id = holder->state().items().front().id();
    for (int quantity = 2; quantity <= 40; ++quantity)
        holder->updateQuantity(id, quantity);
    const CartSaleAttempt attempt{"7f1c2d3e-aaaa-4bbb-8ccc-000000000040", "sale-40"};
    await(holder->keepSaleAttempt(attempt));
    EXPECT_TRUE(saved()->contains("7f1c2d3e-aaaa-4bbb-8ccc-000000000040"));
    EXPECT_EQ(savedCart()->items().front().quantity(), 40);

    holder->setFulfillmentType("pickup");
    holder->updateQuantity(id, 41);
    await(holder->flushPersist());
    EXPECT_EQ(savedCart()->fulfillmentType(), "pickup");
    EXPECT_EQ(savedCart()->items().front().quantity(), 41);
    EXPECT_EQ(cartSaleAttemptFromMap(json::parse(*saved())), attempt);
}

TEST_F(CartHolderTest, LinesAddedAfterHydratedSurviveTheSavedCart)
{
    await(cache().set("persisted_cart", QString::fromUtf8(json::dump(cartStateToMap(
                                            CartState({.note = QStringLiteral("saved")}))))));
    start();
    const auto holder = cart();
    EXPECT_FALSE(holder->isHydrated());
    holder->setFulfillmentType("early"); // not written: the saved cart is not read yet
    await(holder->hydrated());
    EXPECT_EQ(holder->state().note(), "saved");
    EXPECT_EQ(holder->state().fulfillmentType(), std::nullopt);

    holder->addVariant(cartHolderVariant("tea", 1.0), "Tea");
    await(holder->flushPersist());
    EXPECT_EQ(savedCart()->items().size(), 1);
    EXPECT_EQ(savedCart()->note(), "saved");
}

TEST_F(CartHolderTest, SkipAutomaticDiscountsStartsOffAndSurvivesClearCart)
{
    EXPECT_FALSE(container->read(skipAutomaticDiscountsProvider));
    container->notifier(skipAutomaticDiscountsProvider)->set(true);
    hydratedCart()->clearCart();
    EXPECT_TRUE(container->read(skipAutomaticDiscountsProvider));
}

struct CartMirrorCase {
    const char *name;
    std::optional<StoreBackend> backend;
    std::optional<QString> currency;
    bool open;
    int messages;
    const char *sentCurrency;
};

TEST_F(CartHolderTest, MirrorSendsTheCartWhileTheDisplayIsOpen)
{
    const CartMirrorCase cases[] = {
        {"retail without currency", StoreBackend::retail, std::nullopt, true, 1, "MVR"},
        {"retail in USD", StoreBackend::retail, QStringLiteral("USD"), true, 1, "USD"},
        {"no store", std::nullopt, std::nullopt, true, 1, "MVR"},
        {"window closed", StoreBackend::retail, std::nullopt, false, 0, ""},
        {"restaurant", StoreBackend::restaurant, QStringLiteral("USD"), true, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        start();
        std::optional<StoreModel> store;
        if (c.backend)
            store = StoreModel({.id = "s1", .name = "Shop", .currency = c.currency});
        auth->set(AuthState({.selectedStore = store, .selectedStoreBackend = c.backend}));
        const auto holder = hydratedCart();
        holder->clearCart(); // the file carries the previous case's cart
        const Subscription mirror = container->listen(
            cartDisplaySyncProvider, [](const CartDisplaySync *, const CartDisplaySync &) {});
        holder->addItemDirectly(CartItem({.id = "l1",
                                          .variantId = "tea",
                                          .productId = "p",
                                          .title = "Tea",
                                          .priceCents = 300,
                                          .quantity = 2,
                                          .discountCents = 100}));
        display->open = c.open;
        holder->setItemBatch(holder->state().items()[0].id(), "b1", "Batch 1");
        holder->applyManualDiscount("MANUAL:1", {}, Money::fromReal(0.5));
        ASSERT_TRUE(waitUntil([&] { return display->tasks().isIdle(); }));
        ASSERT_EQ(display->cartMessages.size(), c.messages * 2);
        if (!c.messages)
            continue;
        EXPECT_EQ(display->cartMessages.last(), Json::parse(QStringLiteral(R"({
            "items":[{"displayTitle":"Tea","price":3.0,"quantity":2,"total":5.0}],
            "subtotal":4.5,"taxAmount":0.0,"total":4.5,"totalDiscount":1.5,"totalItems":2,
            "currency":"%1"})")
                                                                .arg(QLatin1String(c.sentCurrency))
                                                                .toStdString()));
    }
}

} // namespace
