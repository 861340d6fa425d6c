#include "features/customer_display/state/customer_display_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "services/multi_window/multi_window_facility.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/fake_multi_window_service.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace std::chrono_literals;

namespace {

class CustomerDisplayNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        display = container.notifier(customerDisplayStateProvider);
    }
    CustomerDisplayMode mode() const { return display->state().mode; }

    test::FakeClock clock;
    ProviderContainer container;
    std::shared_ptr<CustomerDisplayNotifier> display;
};

// Records what the restaurant service sends; a send named in failOn fails.
class RecordingDisplayService final : public MultiWindowService {
public:
    bool isCustomerDisplayOpen() const override { return open; }
    QCoro::Task<> updateCustomerDisplayCart(Json map) override
    {
        co_await sendToCustomerDisplay(QStringLiteral("updateCart"), std::move(map));
    }
    QCoro::Task<> sendToCustomerDisplay(QString method, Json argument) override
    {
        sent.push_back({method, argument});
        if (failOn == method) {
            open = false;
            throw WindowCallError(WindowCallError::Kind::failure, QStringLiteral("error"),
                                  QStringLiteral("window gone"));
        }
        co_return;
    }
    bool open = true;
    QString failOn;
    QList<std::pair<QString, Json>> sent;

    QStringList shortForm() const
    {
        QStringList out;
        for (const auto &[method, argument] : sent) {
            if (method == QLatin1String("setDisplayMode"))
                out << method + QLatin1Char(':') +
                           QString::fromStdString(argument.get<std::string>());
            else
                out << method;
        }
        return out;
    }
};

// A check of two lines that count and one voided, as the restaurant server sends it.
RestaurantOrderModel restaurantOrder(const char *storeId)
{
    const auto line = [](const char *id, const char *name, int quantity, double price,
                         const char *status) {
        return Json{{"id", id},
                    {"order_id", "O1"},
                    {"menu_item_id", id},
                    {"menu_item_name", name},
                    {"quantity", quantity},
                    {"unit_price", price},
                    {"total_price", quantity * price},
                    {"created_at", "2026-12-15T08:00:00Z"},
                    {"status", status}};
    };
    return RestaurantOrderModel::fromJson(Json{
        {"id", "O1"},
        {"store_id", storeId},
        {"order_number", "1042"},
        {"status", "open"},
        {"order_type", "dine_in"},
        {"created_at", "2026-12-15T08:00:00Z"},
        {"items",
         Json::array({line("L1", "Mas huni", 2, 25, "served"), line("L2", "Soup", 1, 8, "voided"),
                      line("L3", "Tea", 1, 5, "pending")})},
        {"subtotal", 55},
        {"tax", 4.4},
        {"discount_amount", 2},
        {"total", 57.4},
        {"tip_amount", 3},
        {"service_fee", 5.5},
        {"amount_due", 60.4}});
}

class RestaurantCustomerDisplayServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingDisplayService> display = std::make_shared<RecordingDisplayService>();
    std::optional<QString> notice = QStringLiteral("old notice");
    bool enabled = true;
    RestaurantCustomerDisplayService service{
        display, [this](std::optional<QString> text) { notice = std::move(text); },
        [this] { return enabled; }};
};

} // namespace

TEST_F(CustomerDisplayNotifierTest, CartReturnsToIdleThirtySecondsAfterTheLastCart)
{
    EXPECT_EQ(mode(), CustomerDisplayMode::cart);
    EXPECT_FALSE(display->hasIdleTimer()); // no timer until the first showCart
    display->showCart();
    clock.advance(20s);
    display->showCart();
    clock.advance(29s);
    EXPECT_EQ(mode(), CustomerDisplayMode::cart);
    clock.advance(1s);
    EXPECT_EQ(mode(), CustomerDisplayMode::idle);

    display->showCart();
    display->showPayment();
    clock.advance(120s);
    EXPECT_EQ(mode(), CustomerDisplayMode::payment);
}

TEST_F(CustomerDisplayNotifierTest, EverySuccessSchedulesItsOwnReturn)
{
    display->showSuccess();
    clock.advance(3s);
    display->showSuccess();
    clock.advance(2s);
    EXPECT_EQ(mode(), CustomerDisplayMode::idle); // 5 s after the first

    display->showSuccess();
    clock.advance(2s);
    display->showCart();
    clock.advance(3s);
    EXPECT_EQ(mode(), CustomerDisplayMode::cart);
    clock.advance(27s);
    EXPECT_EQ(mode(), CustomerDisplayMode::idle);

    // A return falling due after the holder is gone does nothing.
    display->showSuccess();
    container.invalidate(customerDisplayStateProvider);
    display.reset();
    clock.advance(10s);
    EXPECT_EQ(container.read(customerDisplayStateProvider).mode, CustomerDisplayMode::cart);
}

TEST(CustomerDisplayProviders, ConfigStartsAtTheDefaultsAndMonitorsComeFromTheFacility)
{
    ProviderContainer container;
    auto facility = std::make_shared<MultiWindowFacility>();
    facility->setMonitorSource([] {
        return QList<DisplayMonitor>{DisplayMonitor{QPointF(0, 0), QSizeF(800, 600), std::nullopt}};
    });
    container.overrideProvider(multiWindowFacilityProvider, [facility](Ref &) { return facility; });
    EXPECT_EQ(container.read(customerDisplaysProvider).size(), 1);
    const CustomerDisplayConfig config = container.read(customerDisplayConfigProvider);
    EXPECT_EQ(
        QString::fromUtf8(json::dump(config.toJson())),
        QStringLiteral(R"({"enabled":false,"showItemImages":true,"showItemDetails":true,)"
                       R"("welcomeMessage":"Welcome!","thankYouMessage":"Thank you for shopping!",)"
                       R"("idleTimeoutSeconds":30,"displayIndex":1,"fullScreen":true})"));
    const CustomerDisplayConfig moved = config.copyWith({.displayIndex = 0, .fullScreen = false});
    EXPECT_EQ(moved.displayIndex(), 0);
    EXPECT_FALSE(moved.fullScreen());
    EXPECT_EQ(moved.welcomeMessage(), config.welcomeMessage());
}

TEST_F(RestaurantCustomerDisplayServiceTest, SerializesTheOrderFieldsAndAFixedEmptyCart)
{
    RestaurantOrderModel order = restaurantOrder("r1");
    EXPECT_EQ(
        RestaurantCustomerDisplayService::serializeOrder(order, QStringLiteral("USD")),
        Json::parse(R"({"items":[{"displayTitle":"Mas huni","price":25.0,"quantity":2,"total":50.0},
                                       {"displayTitle":"Tea","price":5.0,"quantity":1,"total":5.0}],
                              "subtotal":55.0,"taxAmount":4.4,"totalDiscount":2.0,"total":57.4,
                              "totalItems":3,"tipAmount":3.0,"totalIncludesTip":true,
                              "serviceCharge":5.5,"amountDue":60.4,"currency":"USD"})"));
    order = order.copyWith({.currency = QStringLiteral("EUR")});
    EXPECT_EQ(
        RestaurantCustomerDisplayService::serializeOrder(order, QStringLiteral("USD"))["currency"],
        "EUR");
    EXPECT_EQ(RestaurantCustomerDisplayService::serializeOrder(restaurantOrder("r1"),
                                                               std::nullopt)["currency"],
              "MVR");
    EXPECT_EQ(
        RestaurantCustomerDisplayService::serializeOrder(std::nullopt, QStringLiteral("USD")),
        Json::parse(R"({"items":[],"subtotal":0.0,"taxAmount":0.0,"totalDiscount":0.0,"total":0.0,
                              "totalItems":0,"tipAmount":0.0,"amountDue":0.0,"currency":"MVR"})"));
}

TEST_F(RestaurantCustomerDisplayServiceTest, PublishingClearsTheDisplayWhenTheRestaurantChanges)
{
    EXPECT_TRUE(test::await(service.publishOrder(restaurantOrder("r1"))));
    EXPECT_EQ(display->shortForm(), QStringList({"updateCart", "setDisplayMode:cart"}));
    EXPECT_FALSE(notice);
    EXPECT_EQ(service.lastRestaurantId(), QStringLiteral("r1"));

    display->sent.clear();
    EXPECT_TRUE(
        test::await(service.publishOrder(std::nullopt, std::nullopt, QStringLiteral("r2"))));
    EXPECT_EQ(display->shortForm(), QStringList({"setDisplayMode:idle", "updateCart", "updateCart",
                                                 "setDisplayMode:idle"}));
    EXPECT_EQ(service.lastRestaurantId(), QStringLiteral("r2"));
}

TEST_F(RestaurantCustomerDisplayServiceTest, PaymentStepsAndTheirNotices)
{
    RestaurantOrderModel order = restaurantOrder("r1");
    EXPECT_TRUE(test::await(service.showPayment(order, QStringLiteral("USD"), 60.4)));
    EXPECT_EQ(display->shortForm(),
              QStringList({"updateCart", "updatePayment", "setDisplayMode:payment"}));
    EXPECT_EQ(Json::parse(display->sent.at(1).second.get<std::string>()),
              Json::parse(
                  R"({"amountDue":60.4,"paymentMethod":null,"amountTendered":0.0,"changeAmount":0.0,
                              "tipAmount":3.0,"giftCardAmount":0.0,"giftCardCode":null})"));

    display->sent.clear();
    EXPECT_TRUE(test::await(
        service.showPaymentSuccess(order, QStringLiteral("USD"), QStringLiteral("cash"), 70, 9.6)));
    EXPECT_EQ(display->shortForm().last(),
              QStringLiteral("setDisplayMode:cart")); // 60.40 still due
    // Under half a cent left, as a server answer may send it, is settled.
    Json nearlyPaid = order.toJson();
    nearlyPaid["amount_due"] = 0.004;
    order = RestaurantOrderModel::fromJson(nearlyPaid);
    display->sent.clear();
    EXPECT_TRUE(test::await(
        service.showPaymentSuccess(order, QStringLiteral("USD"), QStringLiteral("cash"), 70, 9.6)));
    EXPECT_EQ(display->shortForm().last(), QStringLiteral("setDisplayMode:success"));
    EXPECT_EQ(service.lastRestaurantId(), std::nullopt); // payments leave it alone

    display->failOn = QStringLiteral("updatePayment");
    EXPECT_FALSE(test::await(service.showPayment(order, QStringLiteral("USD"), 1)));
    EXPECT_EQ(notice, QStringLiteral("Customer display failed to update restaurant payment: window "
                                     "gone. Payment can continue."));
    // The failed send closed the display: enabled, it now reads as disconnected.
    EXPECT_FALSE(test::await(service.publishOrder(order)));
    EXPECT_EQ(notice,
              QStringLiteral("Customer display is disconnected. Open it in customer display "
                             "settings. Payment can continue."));
    enabled = false;
    notice = QStringLiteral("kept");
    EXPECT_FALSE(test::await(service.showPayment(order, QStringLiteral("USD"), 1)));
    EXPECT_EQ(notice, QStringLiteral("kept"));
}

TEST(RestaurantCustomerDisplayServiceFlow, AFullPaymentEndsOnTheThankYouScreen)
{
    auto display = std::make_shared<test::FakeMultiWindowService>();
    display->open = true;
    std::optional<QString> notice = QStringLiteral("Customer display is disconnected.");
    RestaurantCustomerDisplayService service(
        display, [&](std::optional<QString> text) { notice = std::move(text); },
        [] { return true; });
    const auto modes = [&] {
        QStringList shown;
        for (const test::FakeMultiWindowService::Sent &sent : display->sentMessages)
            if (sent.method == QLatin1String("setDisplayMode"))
                shown << QString::fromStdString(sent.argument.get<std::string>());
        return shown;
    };

    const RestaurantOrderModel order = restaurantOrder("r1");
    EXPECT_TRUE(test::await(service.publishOrder(order, QStringLiteral("USD"))));
    EXPECT_TRUE(test::await(service.showPayment(order, QStringLiteral("USD"), 60.4)));
    const RestaurantOrderModel paid =
        order.copyWith({.amountPaidCents = 6040, .amountDueCents = 0});
    EXPECT_TRUE(test::await(
        service.showPaymentSuccess(paid, QStringLiteral("USD"), QStringLiteral("cash"), 70, 9.6)));

    EXPECT_EQ(modes(), QStringList({"cart", "payment", "success"}));
    ASSERT_EQ(display->cartMessages.size(), 3);
    for (const Json &cart : display->cartMessages) {
        EXPECT_EQ(fieldOf(cart, "items").size(), 2u) << cart.dump();
        EXPECT_EQ(fieldOf(cart, "currency"), "USD");
    }
    EXPECT_EQ(display->cartMessages.last()["amountDue"], 0.0);
    const Json result = Json::parse(display->sentMessages.at(3).argument.get<std::string>());
    EXPECT_EQ(display->sentMessages.at(3).method, QStringLiteral("updatePayment"));
    EXPECT_EQ(fieldOf(result, "paymentMethod"), "cash");
    EXPECT_EQ(fieldOf(result, "amountTendered"), 70.0);
    EXPECT_EQ(fieldOf(result, "changeAmount"), 9.6);
    EXPECT_EQ(fieldOf(result, "tipAmount"), 3.0);
    EXPECT_EQ(notice, std::nullopt) << "a shown payment clears the old notice";
    EXPECT_EQ(service.lastRestaurantId(), QStringLiteral("r1"));

    // A cent still due sends the customer back to the order.
    EXPECT_TRUE(test::await(service.showPaymentSuccess(order.copyWith({.amountDueCents = 1}),
                                                       QStringLiteral("USD"),
                                                       QStringLiteral("cash"), 70, 9.6)));
    EXPECT_EQ(modes().last(), QStringLiteral("cart"));
}
