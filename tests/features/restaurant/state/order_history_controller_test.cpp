// The order history's list and details without widgets, against the demo bistro on loopback:
// the period presets in calendar days across clock changes, only the latest of overlapping
// loads applied, the failures each shows, and the sections built from a finished order.

#include "features/restaurant/history/state/order_history_controller.h"
#include "features/restaurant/history/state/order_history_details_controller.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "foundation/utils/format/formatting.h"

#include "features/restaurant/state/order_entry_fixture.h"
#include "support/restaurant_state_error.h"

#include <QtCore/QTimeZone>
#include <QtCore/QUrlQuery>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class OrderHistoryControllerTest : public OrderEntryFixture {
protected:
    std::unique_ptr<OrderHistoryController> makeList()
    {
        OrderHistoryController::Ui ui;
        ui.changed = [this] { ++redraws; };
        return std::make_unique<OrderHistoryController>(container, clock, std::move(ui));
    }
    std::unique_ptr<OrderHistoryDetailsController> makeDetails(const QString &orderId)
    {
        return std::make_unique<OrderHistoryDetailsController>(container, orderId, u"n"_s,
                                                               OrderHistoryDetailsController::Ui{});
    }
    static void settle(const OrderHistoryController &list)
    {
        EXPECT_TRUE(waitUntil([&] { return !list.isLoading(); }));
    }
    // The history requests the backend received, as "from..to".
    QStringList askedRanges() const
    {
        QStringList ranges;
        for (const RecordedRequest &request : restaurant.requests("GET", u"/api/v1/orders"_s))
            if (request.queryValue(u"history_only"_s) == u"true"_s)
                ranges << request.queryValue(u"from"_s) + u".."_s + request.queryValue(u"to"_s);
        return ranges;
    }
    // The bistro's history answer for `status` held back for `delay` on the fake clock.
    void delayStatus(const QString &status, std::chrono::milliseconds delay)
    {
        restaurant.onFilter("GET", u"/api/v1/orders"_s,
                            [status, delay](const RecordedRequest &request, const RouteParams &,
                                            const FakeBackend::Next &next) {
                                FakeResponse answer = next();
                                if (request.queryValue(u"status"_s) == status)
                                    return answer.withDelay(delay);
                                return answer;
                            });
    }

    int redraws = 0;
};

} // namespace

TEST_F(OrderHistoryControllerTest, PresetsCountCalendarDaysEvenAcrossAClockChange)
{
    const QTimeZone london("Europe/London");
    ASSERT_TRUE(london.isValid());
    struct Case {
        QDateTime now;
        QString preset;
        QString expected;
    };
    const QDateTime afterSpring(QDate(2026, 3, 30), QTime(0, 30), london);
    const QDateTime onSpring(QDate(2026, 3, 29), QTime(0, 30), london);
    const QDateTime afterAutumn(QDate(2026, 10, 26), QTime(0, 30), london);
    const Case cases[] = {
        // The night after the clocks went forward: the day before had 23 hours.
        {afterSpring, u"Yesterday"_s, u"2026-03-29..2026-03-29"_s},
        {afterSpring, u"Last 7 days"_s, u"2026-03-24..2026-03-30"_s},
        {onSpring, u"Last 7 days"_s, u"2026-03-23..2026-03-29"_s},
        {onSpring, u"Today"_s, u"2026-03-29..2026-03-29"_s},
        // The night after the clocks went back: the day before had 25 hours.
        {afterAutumn, u"Yesterday"_s, u"2026-10-25..2026-10-25"_s},
        {afterAutumn, u"Last 7 days"_s, u"2026-10-20..2026-10-26"_s},
    };
    // Stepping back in 86,400 s lands on the wrong day here, so the cases do test the rule.
    ASSERT_EQ(afterSpring.addSecs(-86'400).date(), QDate(2026, 3, 28));
    ASSERT_EQ(afterSpring.addSecs(-6 * 86'400).date(), QDate(2026, 3, 23));
    for (const Case &c : cases) {
        SCOPED_TRACE((c.now.toString(Qt::ISODate) + u' ' + c.preset).toStdString());
        clock.setNow(c.now);
        restaurant.clearRequests();
        const auto list = makeList();
        list->applyPreset(c.preset);
        settle(*list);
        EXPECT_EQ(askedRanges(), QStringList{c.expected});
        EXPECT_EQ(list->rangeText(), QString(c.expected).replace(u".."_s, u" - "_s));
        EXPECT_EQ(list->period(), c.preset);
        EXPECT_EQ(list->filtersButtonText(),
                  c.preset == u"Today"_s ? u"Filters"_s : u"Filters \u2022"_s);
    }
}

TEST_F(OrderHistoryControllerTest, OfTwoQuickFilterChangesOnlyTheSecondAnswerIsShown)
{
    const auto list = makeList();
    list->applyPreset(u"Last 7 days"_s);
    settle(*list);
    ASSERT_EQ(list->orders().size(), 4);

    // The first change's answer comes last.
    delayStatus(u"refunded"_s, 2s);
    list->setStatus(u"refunded"_s);
    list->setStatus(u"closed"_s);
    EXPECT_EQ(list->loadSerial(), 3u);
    settle(*list);
    ASSERT_EQ(list->orders().size(), 1);
    EXPECT_EQ(list->orders().at(0).id(), u"ro-901"_s);
    const int redrawsBefore = redraws;
    clock.advance(2s);
    EXPECT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 0; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(list->orders().size(), 1) << "the late answer is dropped";
    EXPECT_EQ(list->orders().at(0).id(), u"ro-901"_s);
    EXPECT_EQ(redraws, redrawsBefore);

    // Typing alone loads nothing; the next page reads the typed text.
    list->setSearchText(u"  shifa "_s);
    EXPECT_EQ(list->loadSerial(), 3u);
    list->setStatus(std::nullopt);
    settle(*list);
    EXPECT_EQ(restaurant.lastRequest().queryValue(u"search"_s), u"shifa"_s);
    ASSERT_EQ(list->rows().size(), 1);
    const OrderHistoryRow row = list->rows().at(0);
    EXPECT_EQ(row.title, u"#902"_s);
    EXPECT_EQ(row.customer, u"Mariyam Shifa"_s);
    EXPECT_EQ(row.type, u"Takeout"_s);
    EXPECT_EQ(row.status, u"refunded"_s);
    EXPECT_TRUE(row.total.startsWith(u"MVR "_s));
}

TEST_F(OrderHistoryControllerTest, AFailedPageSaysWhyAndKeepsItsPageNumbers)
{
    struct Case {
        const char *name;
        FakeBackend::Filter answer;
        QString expected;
    };
    const Case cases[] = {
        {"an active order on the page",
         [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
             FakeResponse answer = next();
             answer.body["data"][0]["status"] = "sent";
             return answer;
         },
         u"The server returned active or unsupported orders for History. Deploy the matching "
         "restaurant backend and retry."_s},
        {"a server failure",
         [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &) {
             return FakeResponse::json(500, Json{{"message", "Server Error"}});
         },
         u"Order history could not be loaded. Check the connection and retry."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.clearRoutes();
        registerDemoRestaurantRoutes(restaurant);
        const auto list = makeList();
        list->applyPreset(u"Last 7 days"_s);
        settle(*list);
        ASSERT_FALSE(list->error());
        restaurant.onFilter("GET", u"/api/v1/orders"_s, c.answer);
        list->reload();
        settle(*list);
        EXPECT_EQ(list->error(), c.expected);
        EXPECT_TRUE(list->orders().isEmpty());
        EXPECT_EQ(list->pageText(), u"Page 1 of 1"_s);
        EXPECT_FALSE(list->canGoBack());
        EXPECT_FALSE(list->canGoForward());
    }
}

TEST_F(OrderHistoryControllerTest, DetailsWithoutPaymentsOrStillInServiceCannotBeShown)
{
    struct Case {
        QString orderId;
        bool dropPayments;
        QString expected;
    };
    const Case cases[] = {
        {u"ro-901"_s, true, u"Order details could not be loaded."_s},
        {u"ro-1001"_s, false,
         u"The server returned active or unsupported orders for History. Deploy the matching "
         "restaurant backend and retry."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orderId.toStdString());
        restaurant.clearRoutes();
        registerDemoRestaurantRoutes(restaurant);
        if (c.dropPayments)
            restaurant.onFilter(
                "GET", u"/api/v1/orders/:id"_s,
                [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                    FakeResponse answer = next();
                    answer.body["data"].erase("payments");
                    return answer;
                });
        const auto details = makeDetails(c.orderId);
        EXPECT_TRUE(details->isWaitingForFirstAnswer());
        details->reload();
        ASSERT_TRUE(waitUntil([&] { return !details->isWaitingForFirstAnswer(); }));
        EXPECT_EQ(details->error(), c.expected);
        EXPECT_FALSE(details->order());
    }
    // Retry replaces the failure by the order once the backend answers in full.
    restaurant.clearRoutes();
    registerDemoRestaurantRoutes(restaurant);
    const auto details = makeDetails(u"ro-901"_s);
    restaurant.onSequence("GET", u"/api/v1/orders/ro-901"_s,
                          {FakeResponse::json(500, Json{{"message", "down"}})});
    details->reload();
    ASSERT_TRUE(waitUntil([&] { return details->error().has_value(); }));
    restaurant.clearRoutes();
    registerDemoRestaurantRoutes(restaurant);
    details->reload();
    EXPECT_TRUE(details->error()) << "the failure stays until the new answer";
    ASSERT_TRUE(waitUntil([&] { return details->order().has_value(); }));
    EXPECT_FALSE(details->error());
}

TEST_F(OrderHistoryControllerTest, ACheckFinishedTodayShowsItsTaxCustomerAndTableAsItsRowDoes)
{
    // Paid today through the order routes, which write the tax as "tax" and the customer and
    // table flat on the order, as the list reads them.
    const std::shared_ptr<RestaurantOrderApi> orders = container.read(restaurantOrderApiProvider);
    RestaurantOrderCreateRequest request;
    request.type = RestaurantOrderType::dineIn;
    request.tableId = u"tbl-1"_s;
    request.customerId = u"rc-1"_s;
    request.items = Json::array({Json{{"menu_item_id", "mi-5"}, {"quantity", 1}}});
    const OrderMutationResult created = await(orders->createOrder(request, u"history-today"_s));
    OrderPaymentRequest payment;
    payment.amountCents = created.order.totalCents();
    payment.method = u"card"_s;
    payment.requestId = u"history-today-pay"_s;
    await(orders->processPayment(created.order.id(), payment));

    const auto list = makeList();
    list->load();
    settle(*list);
    std::optional<OrderHistoryRow> row;
    for (const OrderHistoryRow &each : list->rows())
        if (each.orderId == created.order.id())
            row = each;
    ASSERT_TRUE(row);

    const auto details = makeDetails(row->orderId);
    details->reload();
    ASSERT_TRUE(waitUntil([&] { return details->order().has_value(); }));
    const RestaurantHistoryOrder &order = *details->order();
    const OrderHistorySummary summary = OrderHistoryDetailsController::summary(order, u"MVR"_s);
    ASSERT_GE(summary.charges.size(), 2);
    EXPECT_EQ(summary.charges[1].label, u"GST"_s);
    EXPECT_EQ(summary.charges[1].value, orderHistoryMoney(created.order.taxCents(), u"MVR"_s));
    EXPECT_NE(summary.charges[1].value, u"-"_s);
    EXPECT_EQ(summary.totals[0].value, row->total);
    QStringList fields;
    for (const OrderHistoryField &field : OrderHistoryDetailsController::information(order))
        fields << field.label + u" = "_s + field.value;
    EXPECT_TRUE(fields.contains(u"Linked customer = "_s + row->customer +
                                u" \u00b7 +960 777 1201 \u00b7 ann.lee@example.mv"_s))
        << fields.join(u" | "_s).toStdString();
    EXPECT_TRUE(fields.contains(u"Table = "_s + row->table)) << fields.join(u" | "_s).toStdString();
    EXPECT_EQ(OrderHistoryDetailsController::proposedEmail(order), u"ann.lee@example.mv"_s);
}

TEST_F(OrderHistoryControllerTest, TheSectionsShowWhatTheOrderHoldsAndNothingItLeavesOut)
{
    const Json answer = Json::parse(R"({
        "id": "o-1", "status": "voided", "type": "dine_in", "currency": "USD",
        "subtotal": 20, "tax_amount": "1.6", "tax_label": "GST", "tax_inclusive": true,
        "discount_amount": 0, "tip_amount": "2.5", "service_fee": null, "total": 24.1,
        "amount_paid": 24.1,
        "items": [
            {"quantity": 2, "name": "Grilled Ribeye", "total_price": 18,
             "modifiers": [{"name": "Medium"}, {"name": "Fries"}],
             "special_instructions": "No salt", "void_reason": "Cold", "status": "voided"},
            {"quantity": 1, "menu_item_name": "Soda", "total_price": "x", "comp_reason": "VIP",
             "status": "served"},
            "not an item"],
        "customer": {"phone": "+9607771234"},
        "guest_email": "guest@example.mv", "notes": "", "guest_name": "Ali",
        "table": {"name": "T4"}, "server": {"full_name": "Ahmed Zahir"},
        "delivery_address": {"street": "Majeedhee Magu", "city": "Male", "zip": ""},
        "scheduled_at": "soon",
        "payments": [{"method": "gift_card", "amount": 24.1, "status": "completed"}],
        "created_at": "2026-12-14T15:05:00Z", "completed_at": "2026-12-14T16:00:00Z"
    })");
    const RestaurantHistoryOrder order = RestaurantHistoryOrder::fromJson(answer);
    const OrderHistorySummary summary = OrderHistoryDetailsController::summary(order, u"USD"_s);
    QStringList charges;
    for (const OrderHistoryTotal &row : summary.charges)
        charges << row.label + u" = "_s + row.value;
    EXPECT_EQ(charges, (QStringList{u"Subtotal = USD 20.00"_s,
                                    u"GST (item tax included) = USD 1.60"_s, u"Tip = USD 2.50"_s}));
    QStringList totals;
    for (const OrderHistoryTotal &row : summary.totals)
        totals << row.label + u" = "_s + row.value + (row.emphasised ? u" !"_s : u""_s);
    EXPECT_EQ(totals, (QStringList{u"Total = USD 24.10 !"_s, u"Paid = USD 24.10"_s,
                                   u"Balance due = - !"_s}));

    const QList<OrderHistoryItemLine> items = OrderHistoryDetailsController::items(order, u"USD"_s);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, u"2 \u00d7 Grilled Ribeye"_s);
    EXPECT_EQ(items[0].amount, u"USD 18.00"_s);
    EXPECT_EQ(items[0].detail,
              u"Medium \u00b7 Fries \u00b7 No salt \u00b7 Void: Cold \u00b7 Voided"_s);
    EXPECT_EQ(items[1].title, u"1 \u00d7 Soda"_s);
    EXPECT_EQ(items[1].amount, u"-"_s);
    EXPECT_EQ(items[1].detail, u"Comp: VIP \u00b7 Served"_s);

    QStringList fields;
    for (const OrderHistoryField &field : OrderHistoryDetailsController::information(order))
        fields << field.label + u" = "_s + field.value;
    EXPECT_EQ(fields,
              (QStringList{u"Linked customer = +9607771234"_s, u"Recipient = Ali"_s,
                           u"Contact email = guest@example.mv"_s, u"Table = T4"_s,
                           u"Server = Ahmed Zahir"_s, u"Delivery address = Majeedhee Magu, Male"_s,
                           u"Scheduled for = soon"_s}));
    // A linked customer without an e-mail proposes none, not the guest's.
    EXPECT_EQ(OrderHistoryDetailsController::proposedEmail(order), std::nullopt);
    Json guestOnly = answer;
    guestOnly.erase("customer");
    EXPECT_EQ(
        OrderHistoryDetailsController::proposedEmail(RestaurantHistoryOrder::fromJson(guestOnly)),
        u"guest@example.mv"_s);

    const auto payments = OrderHistoryDetailsController::payments(order, u"USD"_s);
    ASSERT_TRUE(payments);
    ASSERT_EQ(payments->size(), 1);
    EXPECT_EQ(payments->at(0).method, u"Gift Card"_s);
    EXPECT_EQ(payments->at(0).amount, u"USD 24.10"_s);
    EXPECT_EQ(payments->at(0).detail, u"Completed \u00b7 -"_s);

    QStringList timeline;
    for (const OrderHistoryField &field : OrderHistoryDetailsController::timeline(order))
        timeline << field.label;
    EXPECT_EQ(timeline, (QStringList{u"Created"_s, u"Completed"_s}));
    EXPECT_EQ(OrderHistoryDetailsController::typeText(order), u"Dine In"_s);

    EXPECT_EQ(orderHistoryLabel(u"in_progress"_s), u"In Progress"_s);
    EXPECT_EQ(orderHistoryLabel(u"a__b"_s), u"A  B"_s);
    EXPECT_EQ(orderHistoryMoney(historyAmountCents(Json("12.5")), u"MVR"_s), u"MVR 12.50"_s);
    EXPECT_EQ(orderHistoryMoney(historyAmountCents(Json("inf")), u"MVR"_s), u"-"_s);
    EXPECT_EQ(orderHistoryTimestamp(historyPresentText(Json())), u"-"_s);
}

namespace {

// Documents whose download lets a test change the selected restaurant meanwhile.
class OrderHistorySwitchingDocuments final : public RestaurantDocumentService {
public:
    QCoro::Task<bool> print(RestaurantDocument, QString, QString, std::optional<QString>, bool,
                            bool) override
    {
        ++prints;
        co_return true;
    }
    QCoro::Task<QByteArray> loadPdf(RestaurantDocument, QString, std::optional<QString>,
                                    std::optional<QString>, bool) override
    {
        ++loads;
        if (during)
            during();
        co_return QByteArray("%PDF-1.4");
    }
    QCoro::Task<Json> profile() override { co_return Json::object(); }
    QCoro::Task<> saveProfile(QString, int) override { co_return; }
    QCoro::Task<QList<Json>> history() override { co_return {}; }

    std::function<void()> during;
    int prints = 0;
    int loads = 0;
};

} // namespace

TEST_F(OrderHistoryControllerTest, AReceiptIsNeitherShownPrintedNorSentForAnotherRestaurant)
{
    const auto switching = std::make_shared<OrderHistorySwitchingDocuments>();
    container.overrideProvider(
        restaurantDocumentServiceProvider,
        [switching](Ref &) -> std::shared_ptr<RestaurantDocumentService> { return switching; });
    const auto details = makeDetails(u"ro-901"_s);
    ASSERT_EQ(details->restaurantId(), bistroId());

    // A PDF that arrives after the switch is not handed on, even by a service that let it pass.
    switching->during = [this] { session->set(restaurantTillSession("99")); };
    EXPECT_EQ(restaurantStateError(details->loadReceiptPdf(), u"loaded"_s),
              u"Restaurant changed. Reopen this receipt."_s);
    EXPECT_EQ(switching->loads, 1);
    EXPECT_EQ(restaurantStateError(details->printReceipt(), u"printed"_s),
              u"Restaurant changed. Reopen this receipt from the selected restaurant."_s);
    EXPECT_EQ(switching->prints, 0);
    EXPECT_EQ(restaurantStateError(emailHistoryReceipt(container, details->restaurantId(),
                                                       u"ro-901"_s, u"guest@example.mv"_s),
                                   u"sent"_s),
              u"Restaurant changed. Reopen this receipt."_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/ro-901/receipt/email"_s), 0);

    // Back at the order's restaurant, all three go through.
    switching->during = nullptr;
    session->set(restaurantTillSession());
    EXPECT_EQ(await(details->loadReceiptPdf()), QByteArray("%PDF-1.4"));
    EXPECT_TRUE(await(details->printReceipt()));
    EXPECT_EQ(switching->prints, 1);
    await(emailHistoryReceipt(container, details->restaurantId(), u"ro-901"_s,
                              u"guest@example.mv"_s));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/ro-901/receipt/email"_s), 1);
}
