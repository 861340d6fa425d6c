// A walk-in draft sent against the demo bistro on loopback: one create with every line and
// then the send to preparation, the details asked first for a delivery, a refused create that
// keeps the draft, a create answered without its lines (read again, missing lines through the
// server), payment at a counter, the delivery-area defaults failing, and the footer's words.

#include "features/restaurant/state/order_entry_fixture.h"

#include "features/auth/state/auth_provider.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/orders/state/service_draft.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ServiceDraftSendTest : public OrderEntryFixture {
protected:
    QList<RecordedRequest> creates() { return restaurant.requests("POST", u"/api/v1/orders"_s); }
    int submits() { return restaurant.count("POST", u"/api/v1/orders/:id/submit"_s); }
    int lineAdds() { return restaurant.count("POST", u"/api/v1/orders/:id/items"_s); }

    std::unique_ptr<OrderEntryState> openWalkIn(RestaurantOrderType type)
    {
        TableModel::Fields counter;
        counter.seats = 1;
        OrderEntryState::Ui ui = recordingUi();
        ui.serviceDetailsDialog = [this](ServiceOrderDetailsArgs args)
            -> QCoro::Task<std::optional<ServiceOrderDetailsAnswer>> {
            asked.push_back(args);
            std::optional<ServiceOrderDetailsAnswer> answer;
            if (!detailsAnswers.empty()) {
                answer = detailsAnswers.front();
                detailsAnswers.pop_front();
            }
            co_return answer;
        };
        ui.openPaymentSheet = [this] { ++paymentSheets; };
        auto state = std::make_unique<OrderEntryState>(
            container, RestaurantOrderEntryArgs{TableModel(counter), std::nullopt, type},
            std::move(ui));
        await(state->initializeOrder());
        EXPECT_TRUE(waitUntil([this] {
            return !container.read(restaurantMenuProvider).isLoading &&
                   !container.read(restaurantMenuProvider).items.isEmpty();
        }));
        return state;
    }
    // Iced Latte with oat milk and a Lemon Tart: a line with modifiers and one without.
    void addLatteAndTart(OrderEntryState &entry)
    {
        OrderItemModifier::Fields oat;
        oat.id = u"mo-10"_s;
        oat.name = u"Oat milk"_s;
        oat.priceCents = 1000;
        modifierAnswers.push_back(QList<OrderItemModifier>{OrderItemModifier(oat)});
        await(entry.addItemToOrder(*menuItem(u"Iced Latte"_s)));
        await(entry.addItemToOrder(*menuItem(u"Lemon Tart"_s)));
        ASSERT_EQ(entry.draftItems().size(), 2);
    }
    void useCounterService()
    {
        container.notifier(restaurantServiceProfileProvider)
            ->apply(Json{{"service_model", "counter"}});
    }

    std::vector<ServiceOrderDetailsArgs> asked;
    std::deque<std::optional<ServiceOrderDetailsAnswer>> detailsAnswers;
    int paymentSheets = 0;
};

TEST_F(ServiceDraftSendTest, ATakeoutDraftIsOneCreateWithEveryLineThenTheSend)
{
    const auto entry = openWalkIn(RestaurantOrderType::takeout);
    addLatteAndTart(*entry);
    EXPECT_EQ(entry->serviceDraftFooter().sendLabel, u"Send to kitchen"_s);
    EXPECT_EQ(entry->serviceDraftFooter().subtotal, u"MVR 155.00"_s) << "55 + 10 oat, and 90";

    await(entry->sendServiceDraft());

    EXPECT_TRUE(asked.empty()) << "a takeout needs no details";
    ASSERT_EQ(creates().size(), 1);
    const Json body = creates().at(0).json();
    EXPECT_EQ(fieldOf(body, "type"), "takeout");
    EXPECT_EQ(fieldOf(body, "guest_count"), 1);
    EXPECT_FALSE(body.contains("table_id"));
    for (const char *key : {"customer_id", "guest_name", "guest_phone", "guest_email",
                            "delivery_address", "scheduled_at"})
        EXPECT_FALSE(body.contains(key)) << key;
    const std::string latte = menuItem(u"Iced Latte"_s)->id().toStdString();
    const std::string tart = menuItem(u"Lemon Tart"_s)->id().toStdString();
    EXPECT_EQ(fieldOf(body, "items"),
              Json::array({Json{{"menu_item_id", latte},
                                {"quantity", 1},
                                {"modifiers", Json::array({Json{{"modifier_option_id", "mo-10"},
                                                                {"quantity", 1}}})}},
                           Json{{"menu_item_id", tart}, {"quantity", 1}}}));
    EXPECT_EQ(submits(), 1);
    EXPECT_EQ(lineAdds(), 0) << "the create carried the lines";
    ASSERT_TRUE(current().order);
    EXPECT_EQ(current().order->items().size(), 2);
    EXPECT_TRUE(entry->draftItems().isEmpty());
    EXPECT_FALSE(entry->sendingDraft());
    EXPECT_EQ(messages.last(), OrderEntryState::sentMessage());
    EXPECT_EQ(paymentSheets, 0) << "table service pays later";
}

TEST_F(ServiceDraftSendTest, ARefusedCreateKeepsTheWholeDraftForAnotherTry)
{
    const auto entry = openWalkIn(RestaurantOrderType::pickup);
    await(entry->addItemToOrder(*menuItem(u"Diet Cola"_s)));
    entry->setDraftCustomer(
        RestaurantCustomerRecord::fromJson(Json{{"id", "rc-3"}, {"full_name", "Aminath Shifa"}}));
    restaurant.onJson("POST", u"/api/v1/orders"_s, Json{{"message", "Pickup is paused."}}, 422);

    await(entry->sendServiceDraft());

    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.last(), u"Pickup is paused."_s);
    EXPECT_EQ(entry->draftItems().size(), 1);
    EXPECT_TRUE(entry->draftCustomer());
    EXPECT_FALSE(entry->sendingDraft());
    EXPECT_EQ(submits(), 0);
}

// The create's answer leaves the lines out. Either the server holds them (read again, nothing
// added twice) or it does not (each line goes to the server, so the kitchen hears of it).
TEST_F(ServiceDraftSendTest, ACreateAnsweredWithoutLinesIsReadAgainAndMissingLinesGoToTheServer)
{
    auto serverHoldsLines = std::make_shared<bool>(true);
    auto passing = std::make_shared<bool>(false);
    restaurant.onFilter("POST", u"/api/v1/orders"_s,
                        [this, passing, serverHoldsLines](const RecordedRequest &request,
                                                          const RouteParams &,
                                                          const FakeBackend::Next &next) {
                            if (*passing)
                                return next();
                            FakeResponse answer;
                            if (*serverHoldsLines) {
                                answer = next();
                            } else {
                                RecordedRequest bare = request;
                                Json body = request.json();
                                body["items"] = Json::array();
                                bare.body = QByteArray::fromStdString(body.dump());
                                *passing = true;
                                answer = restaurant.dispatch(bare);
                                *passing = false;
                            }
                            if (answer.body.contains("data"))
                                answer.body["data"]["order"]["items"] = Json::array();
                            return answer;
                        });
    for (const bool holds : {true, false}) {
        SCOPED_TRACE(holds ? "the server holds the lines" : "the server lost the lines");
        *serverHoldsLines = holds;
        restaurant.clearRequests();
        const auto entry = openWalkIn(RestaurantOrderType::takeout);
        addLatteAndTart(*entry);
        await(entry->sendServiceDraft());

        ASSERT_TRUE(current().order);
        const QString id = current().order->id();
        EXPECT_GE(restaurant.count("GET", u"/api/v1/orders/"_s + id), 1) << "read again";
        const QList<RecordedRequest> adds =
            restaurant.requests("POST", u"/api/v1/orders/"_s + id + u"/items"_s);
        ASSERT_EQ(adds.size(), holds ? 0 : 2) << "only what the server lacks is added";
        if (!holds) {
            EXPECT_EQ(adds.at(0).json()["modifiers"],
                      Json::array({Json{{"modifier_option_id", "mo-10"}, {"quantity", 1}}}));
            EXPECT_TRUE(adds.at(1).json()["modifiers"].empty());
        }
        const CurrentOrderState sent = current();
        EXPECT_EQ(sent.order->items().size(), 2);
        for (const RestaurantOrderItemModel &line : sent.order->items())
            EXPECT_FALSE(line.id().startsWith(u"draft-"_s)) << "every line is the server's";
        EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/"_s + id + u"/submit"_s), 1);
        EXPECT_TRUE(entry->draftItems().isEmpty());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u" | "_s).toStdString();
    }
}

TEST_F(ServiceDraftSendTest, ADeliveryAsksForItsDetailsAndACancelSendsNothing)
{
    const auto entry = openWalkIn(RestaurantOrderType::delivery);
    await(entry->addItemToOrder(*menuItem(u"Lemon Tart"_s)));
    EXPECT_EQ(entry->serviceDraftFooter().sendLabel, u"Delivery details & send"_s);
    EXPECT_EQ(entry->serviceDraftFooter().hint, serviceDraftDeliveryHint());

    detailsAnswers.push_back(std::nullopt);
    await(entry->sendServiceDraft());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.at(0).confirmLabel, u"Confirm & send"_s);
    EXPECT_EQ(asked.at(0).orderType, RestaurantOrderType::delivery);
    EXPECT_TRUE(creates().isEmpty());
    EXPECT_FALSE(entry->sendingDraft());
    EXPECT_TRUE(entry->serviceDraftFooter().sendEnabled);
    EXPECT_EQ(entry->draftItems().size(), 1);

    ServiceOrderDetailsAnswer answer;
    answer.customer =
        RestaurantCustomerRecord::fromJson(Json{{"id", "rc-3"}, {"full_name", "Aminath Shifa"}});
    answer.details.guestName = u"Aminath Shifa"_s;
    answer.details.guestPhone = u"+960 777 1203"_s;
    answer.details.scheduledAt = u"2026-12-18T13:30:00.000Z"_s;
    answer.details.deliveryAddress = QMap<QString, QString>{
        {u"country"_s, u"MV"_s}, {u"city"_s, u"Male"_s}, {u"street"_s, u"Majeedhee Magu 12"_s}};
    answer.details.deliveryInstructions = u"Ring twice"_s;
    detailsAnswers.push_back(answer);
    // The address goes in the dialog's order of fields.
    const Json address{{"street", "Majeedhee Magu 12"}, {"city", "Male"}, {"country", "MV"}};
    await(entry->sendServiceDraft());
    ASSERT_EQ(creates().size(), 1);
    const Json body = creates().at(0).json();
    EXPECT_EQ(fieldOf(body, "type"), "delivery");
    EXPECT_EQ(fieldOf(body, "customer_id"), "rc-3");
    EXPECT_EQ(fieldOf(body, "guest_name"), "Aminath Shifa");
    EXPECT_EQ(fieldOf(body, "guest_phone"), "+960 777 1203");
    EXPECT_EQ(fieldOf(body, "delivery_address").dump(), address.dump());
    EXPECT_EQ(fieldOf(body, "delivery_instructions"), "Ring twice");
    EXPECT_TRUE(fieldOf(body, "scheduled_at").is_string());
    ASSERT_TRUE(current().order);
    EXPECT_EQ(current().order->customerName(), u"Aminath Shifa"_s) << "the book's customer";
    EXPECT_EQ(current().order->customerPhone(), u"+960 777 1203"_s);
    EXPECT_TRUE(entry->serviceDetails()) << "the details outlive the send";
    EXPECT_FALSE(entry->draftCustomer()) << "cleared once the order holds its lines";
}

TEST_F(ServiceDraftSendTest, AtACounterATakeoutIsPaidAtOnceButADeliveryIsNot)
{
    useCounterService();
    const auto takeout = openWalkIn(RestaurantOrderType::takeout);
    await(takeout->addItemToOrder(*menuItem(u"Diet Cola"_s)));
    EXPECT_TRUE(takeout->payAfterSend());
    EXPECT_EQ(takeout->serviceDraftFooter().sendLabel, u"Send & pay"_s);
    EXPECT_TRUE(takeout->serviceDraftFooter().payIcon);
    await(takeout->sendServiceDraft());
    EXPECT_EQ(submits(), 1);
    EXPECT_EQ(paymentSheets, 1);

    const auto delivery = openWalkIn(RestaurantOrderType::delivery);
    EXPECT_FALSE(delivery->payAfterSend());
    // A can handed over at the counter: made nowhere.
    Json canned = menuItem(u"Diet Cola"_s)->toJson();
    canned["requires_kitchen"] = false;
    await(delivery->addItemToOrder(MenuItemModel::fromJson(canned)));
    EXPECT_EQ(delivery->serviceDraftFooter().sendLabel, u"Delivery details & send"_s);
    ServiceOrderDetailsAnswer contact;
    contact.details.guestName = u"Leon Marsh"_s;
    delivery->applyServiceDetailsAnswer(contact);
    EXPECT_EQ(delivery->serviceDraftFooter().sendLabel, u"Save order"_s) << "no kitchen line";
    EXPECT_FALSE(delivery->serviceDraftFooter().payIcon);
    await(delivery->sendServiceDraft());
    EXPECT_EQ(submits(), 2);
    EXPECT_EQ(paymentSheets, 1) << "a delivery is paid on arrival";
}

TEST_F(ServiceDraftSendTest, FailedDeliveryAreaDefaultsAreSaidAndTheDialogStillOpens)
{
    restaurant.on("GET", u"/api/v1/restaurant"_s, [](const RecordedRequest &, const RouteParams &) {
        FakeResponse dropped;
        dropped.ending = FakeResponse::Ending::reset;
        return dropped;
    });
    const auto entry = openWalkIn(RestaurantOrderType::delivery);
    entry->setDraftCustomer(RestaurantCustomerRecord::fromJson(
        Json{{"id", "rc-12"}, {"full_name", "Leon Marsh"}, {"phone", "+960 777 1212"}}));
    await(entry->editServiceOrderDetails());

    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.last().startsWith(u"Could not load restaurant delivery-area defaults: "_s))
        << errors.last().toStdString();
    EXPECT_TRUE(errors.last().endsWith(u". Enter the area manually."_s));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.at(0).regionDefaults, Json::object());
    EXPECT_EQ(asked.at(0).countryCode, container.read(authProvider).selectedStore()->countryCode())
        << "the store's country stands in for the area";
    EXPECT_EQ(asked.at(0).confirmLabel, u"Save details"_s);
    ServiceOrderDetails fromCustomer;
    fromCustomer.guestName = u"Leon Marsh"_s;
    fromCustomer.guestPhone = u"+960 777 1212"_s;
    EXPECT_EQ(asked.at(0).initialDetails, fromCustomer) << "no e-mail: none sent";
    ASSERT_TRUE(asked.at(0).customer);
    EXPECT_EQ(asked.at(0).customer->id, u"rc-12"_s);
}

TEST(ServiceDraftFooterTest, TheSendButtonSaysTheFirstThatApplies)
{
    RestaurantOrderItemModel::Fields drink;
    drink.id = u"draft-1"_s;
    drink.menuItemId = u"mi-30"_s;
    drink.quantity = 2;
    drink.unitPriceCents = 3000;
    drink.requiresKitchen = false;
    RestaurantOrderItemModel::Fields dish = drink;
    dish.id = u"draft-2"_s;
    dish.quantity = 1;
    dish.unitPriceCents = 1250;
    dish.requiresKitchen = true;
    const QList<RestaurantOrderItemModel> drinks{RestaurantOrderItemModel(drink)};
    const QList<RestaurantOrderItemModel> mixed{RestaurantOrderItemModel(drink),
                                                RestaurantOrderItemModel(dish)};
    struct Case {
        const char *what;
        QList<RestaurantOrderItemModel> lines;
        bool delivery, details, sending, adding, pay;
        QString label;
        bool enabled;
    } const cases[] = {
        {"sending", mixed, true, false, true, false, false, u"Saving..."_s, false},
        {"delivery without details", mixed, true, false, false, false, false,
         u"Delivery details & send"_s, true},
        {"counter", drinks, false, false, false, false, true, u"Send & pay"_s, true},
        {"no kitchen line", drinks, false, false, false, false, false, u"Save order"_s, true},
        {"delivery with details", mixed, true, true, false, false, false, u"Send to kitchen"_s,
         true},
        {"adding an item", mixed, false, false, false, true, false, u"Send to kitchen"_s, false},
    };
    for (const Case &c : cases) {
        ServiceDraftFooterInput input;
        input.lines = c.lines;
        input.delivery = c.delivery;
        input.hasDetails = c.details;
        input.sending = c.sending;
        input.addingItem = c.adding;
        input.payAfterSend = c.pay;
        const ServiceDraftFooter footer = serviceDraftFooter(input);
        EXPECT_EQ(footer.sendLabel, c.label) << c.what;
        EXPECT_EQ(footer.sendEnabled, c.enabled) << c.what;
        EXPECT_EQ(footer.payIcon, c.pay) << c.what;
        EXPECT_EQ(footer.hint, c.delivery ? serviceDraftDeliveryHint() : serviceDraftWalkInHint())
            << c.what;
    }
    ServiceDraftFooterInput money;
    money.lines = mixed;
    EXPECT_EQ(serviceDraftFooter(money).subtotal, u"MVR 72.50"_s) << "no currency: MVR";
}

} // namespace
