// A sale held and recalled leaves the checkout as the same sale: its order body on the
// loopback retail fake equals that of the sale completed without the hold, for a cart held on
// the server and one held on the device.

#include "features/register/state/held_order_recall.h"

#include "features/register/state/sale_checkout_fixture.h"

#include "data/api/endpoints/pos_api.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/state/held_orders_controller.h"
#include "session/entries/held_orders_repository_provider.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kRecalledSaleOrders = u"/api/v1/orders"_s;

class RecalledSaleBodyTest : public SaleCheckoutFixture<CountedSaleUi> {
protected:
    RecalledSaleBodyTest()
    {
        container.overrideProvider(effectiveDiscountSummaryProvider,
                                   [](Ref &) { return EffectiveDiscountSummary{}; });
        container.overrideProvider(taxConfigurationProvider,
                                   [](Ref &) -> QCoro::Task<TaxConfiguration> { co_return {}; });
        container.overrideProvider(taxSettingsProvider,
                                   [](Ref &) -> QCoro::Task<TaxSettings> { co_return {}; });
        // The hold goes to the server or stays on the device as the case says.
        container.overrideProvider(heldOrdersRepositoryProvider, [this](Ref &ref) {
            return std::make_shared<HeldOrdersRepository>(
                ref.watch(posApiProvider), ref.read(databaseProvider),
                [this] { return holdOnline; }, clock);
        });
        registerDemoHeldOrderRoutes(retail);
        retail.onJson("GET", u"/api/v1/pos/sessions/current"_s, {{"data", openCashSession()}});
        retail.on(
            "POST", kRecalledSaleOrders, [this](const RecordedRequest &, const RouteParams &) {
                ++orderNumber;
                return FakeResponse::json(
                    201,
                    {{"data",
                      {{"id", "5d1f0c2e-7a3b-4c9d-8e1f-00000000000" + std::to_string(orderNumber)},
                       {"order_number", orderNumber},
                       {"order_name", "#" + std::to_string(orderNumber)},
                       {"financial_status", "paid"},
                       {"currency", "MVR"},
                       {"line_items", Json::array()}}}});
            });
        display->open = true;
        cart = container.notifier(cartProvider);
        await(cart->hydrated());
        openCheckout();
    }

    // Tea 32.00 × 2 overridden to 28.00, a weighed line of 0.5 kg at 120.00/kg overridden to
    // 100.00/kg, and a custom line that ships nothing.
    void buildCart()
    {
        cart->addItemDirectly(CartItem({.id = "l1",
                                        .variantId = "v1",
                                        .productId = "12",
                                        .title = "Tea",
                                        .priceCents = 3200,
                                        .quantity = 2}));
        cart->addItemDirectly(CartItem({.id = "l2",
                                        .variantId = "v2",
                                        .productId = "13",
                                        .title = "Tuna",
                                        .priceCents = 6000,
                                        .quantity = 1,
                                        .soldByWeight = true,
                                        .soldByUnit = true,
                                        .weight = 0.5,
                                        .weightUnit = u"kg"_s,
                                        .unitPriceCents = 12000,
                                        .enteredQuantity = 0.5,
                                        .enteredUnitCode = u"kg"_s,
                                        .priceUnitCode = u"kg"_s}));
        cart->addCustomItem(std::nullopt, 1, false, u"GW"_s, false, Money::fromReal(5.0),
                            u"Gift wrap"_s);
        cart->overrideItemPrice(u"l1"_s, u"Damaged item"_s, Money::fromReal(28.0));
        cart->overrideItemPrice(u"l2"_s, u"Price match with competitor"_s, Money::fromReal(100.0));
    }
    // Pays the checkout total by card and gives the order body sent.
    Json completeByCard()
    {
        const qint64 cents = container.read(taxSummaryProvider).totalCents;
        model->selectMethod(SplitPaymentMethod::card);
        model->setAmountText(QString::number(cents / 100.0, 'f', 2));
        EXPECT_TRUE(model->canCompleteSimple());
        const int before = ui->outcomes;
        await(submission->processSimplePayment());
        EXPECT_EQ(ui->outcomes, before + 1) << model->errorMessage().value_or(u""_s).toStdString();
        const QList<RecordedRequest> posts = retail.requests("POST", kRecalledSaleOrders);
        return posts.isEmpty() ? Json() : posts.back().json();
    }

    bool holdOnline = true;
    std::shared_ptr<CartNotifier> cart;
    int orderNumber = 0;
};

} // namespace

TEST_F(RecalledSaleBodyTest, ARecalledSaleSendsTheBodyOfTheSaleWithoutAHold)
{
    buildCart();
    const QList<CartItem> built = cart->state().items();
    const Json unheld = completeByCard();
    ASSERT_TRUE(unheld.is_object());
    // 2 × 28.00 + 0.5 × 100.00 + 5.00
    EXPECT_EQ(fieldOf(fieldOf(unheld, "transactions")[0], "amount"), 111.0);
    EXPECT_EQ(fieldOf(fieldOf(unheld, "line_items")[0], "price"), 28.0);

    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "held on the server" : "held on the device");
        holdOnline = online;
        buildCart();
        HoldCartController hold(container);
        ASSERT_TRUE(await(hold.hold(u"Table 5"_s))) << hold.error().toStdString();
        ASSERT_TRUE(cart->state().isEmpty());

        HeldOrdersSheetController sheet(container, clock);
        await(sheet.load());
        ASSERT_TRUE(sheet.orders());
        ASSERT_EQ(sheet.orders()->size(), 1);
        EXPECT_EQ(sheet.orders()->front().isLocal(), !online);
        await(sheet.recall(sheet.orders()->front()));

        // The custom line's id is new each time it is built; the rest comes back as held.
        QList<CartItem> recalled = cart->state().items();
        ASSERT_EQ(recalled.size(), built.size());
        recalled[2] = recalled[2].copyWith({.id = built[2].id()});
        const auto asJson = [](const QList<CartItem> &lines) {
            Json all = Json::array();
            for (const CartItem &line : lines)
                all.push_back(line.toJson());
            return all;
        };
        EXPECT_EQ(asJson(recalled), asJson(built));

        EXPECT_EQ(completeByCard(), unheld);
    }
}

} // namespace kelvra::test
