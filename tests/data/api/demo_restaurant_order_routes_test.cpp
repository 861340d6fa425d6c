// The bistro's demo orders asked over loopback through the restaurant order client, as a demo
// run asks them: the orders on the occupied tables, an order from its opening to its payment
// with the repeats a retry sends, the courses and line actions, the documents and the history.

#include "data/api/api_client.h"
#include "data/api/request_failure.h"
#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/api/uncertain_outcome.h"

#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/pdf_reading.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoRestaurantOrderRoutesTest : public BackendSessionFixture {
protected:
    DemoRestaurantOrderRoutesTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
    }

    RestaurantOrderApi &orders() { return *container.read(restaurantOrderApiProvider); }

    Json tables() { return await(restaurantClient()->get(u"/api/v1/tables"_s)).body["data"]; }
    Json table(const char *name)
    {
        for (const Json &each : tables()) {
            if (fieldOf(each, "name") == name)
                return each;
        }
        ADD_FAILURE() << "no table " << name;
        return Json::object();
    }
    // The menu items as the menu routes serve them, every page.
    Json menuItems()
    {
        Json all = Json::array();
        for (int page = 1; page < 10; ++page) {
            const Json body = await(restaurantClient()->get(u"/api/v1/menu-items"_s,
                                                            {{u"page"_s, QString::number(page)}}))
                                  .body;
            for (const Json &item : fieldOf(body, "data"))
                all.push_back(item);
            if (page >= fieldOf(fieldOf(body, "meta"), "last_page").get<int>())
                break;
        }
        return all;
    }

    static std::string refusalText(std::exception_ptr failure)
    {
        try {
            if (failure)
                std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            return error.what();
        }
        return {};
    }

    static std::int64_t cents(double amount) { return std::llround(amount * 100.0); }
};

const QString kDemoOrderServerAhmed = demo::bistroStaffId(602);

} // namespace

TEST_F(DemoRestaurantOrderRoutesTest, EachOccupiedTablesOrderHasMenuLinesThatMakeItsTotal)
{
    const Json menu = menuItems();
    int occupied = 0;
    for (const Json &each : tables()) {
        if (!fieldOf(each, "current_order_id").is_string())
            continue;
        ++occupied;
        SCOPED_TRACE(fieldOf(each, "name").get<std::string>());
        const RestaurantOrderModel order =
            await(orders().getOrder(json::toQString(fieldOf(each, "current_order_id"))));
        EXPECT_GE(order.items().size(), 2);
        EXPECT_LE(order.items().size(), 4);
        EXPECT_EQ(order.tableId(), json::toQString(fieldOf(each, "id")));
        EXPECT_EQ(order.totalCents(), cents(fieldOf(each, "current_order_total").get<double>()));
        EXPECT_EQ(order.unsentItems().size(), fieldOf(each, "unsent_item_count").get<int>());
        EXPECT_EQ(json::toQString(fieldOf(each, "current_order_status")), wireText(order.status()));
        std::int64_t subtotal = 0;
        for (const RestaurantOrderItemModel &line : order.items()) {
            subtotal += line.totalPriceCents();
            EXPECT_EQ(line.calculatedTotalPriceCents(), line.totalPriceCents());
            bool onMenu = false;
            for (const Json &item : menu) {
                onMenu = onMenu || (json::toQString(fieldOf(item, "id")) == line.menuItemId() &&
                                    json::toQString(fieldOf(item, "name")) == line.menuItemName() &&
                                    cents(fieldOf(item, "base_price").get<double>()) ==
                                        line.unitPriceCents());
            }
            EXPECT_TRUE(onMenu) << line.menuItemName().toStdString();
        }
        EXPECT_EQ(subtotal, order.subtotalCents());
        // The bistro's 10 % service charge on a dine-in check, taxed with it at 8 %.
        EXPECT_EQ(order.serviceFeeCents(), cents(order.subtotal().toReal() * 0.1));
        const double charged = order.subtotal().toReal() + order.serviceFee().toReal();
        EXPECT_EQ(order.totalCents(), cents(charged) + cents(charged * 0.08));
    }
    EXPECT_EQ(occupied, 4);

    // The list holds them beside the finished orders of the last days.
    const QList<RestaurantOrderModel> all = await(orders().getOrders());
    int finished = 0;
    for (const RestaurantOrderModel &order : all)
        finished += !order.canModify();
    EXPECT_EQ(all.size(), 8);
    EXPECT_EQ(finished, 4);
}

TEST_F(DemoRestaurantOrderRoutesTest, AnOrderFromItsOpeningToItsPaymentCountsEachRetryOnce)
{
    const Json t1 = table("T1");
    RestaurantOrderCreateRequest opening;
    opening.items = Json::array({{{"menu_item_id", "mi-7"}, {"quantity", 1}}});
    opening.guestCount = 2;
    opening.tableId = json::toQString(fieldOf(t1, "id"));
    opening.serverId = kDemoOrderServerAhmed;
    const OrderMutationResult created = await(orders().createOrder(opening, u"open-T1"_s));
    EXPECT_EQ(created.order.serverName(), "Ahmed Rizwan");
    EXPECT_EQ(created.order.items().size(), 1);
    ASSERT_TRUE(created.table);
    EXPECT_EQ(created.table->currentOrderId(), created.order.id());
    const qsizetype before = await(orders().getOrders()).size();
    // The same key again, as a retry after a lost answer sends it: the same order.
    EXPECT_EQ(await(orders().createOrder(opening, u"open-T1"_s)).order.id(), created.order.id());
    EXPECT_EQ(await(orders().getOrders()).size(), before);
    EXPECT_EQ(table("T1")["status"], "seated");

    const QString orderId = created.order.id();
    const Json burger = Json::array({{{"modifier_option_id", "mo-3"}, {"quantity", 1}},
                                     {{"modifier_option_id", "mo-5"}, {"quantity", 1}}});
    const QString lineId = await(orders().addItem(orderId, u"mi-9"_s, burger, 2, u"add-1"_s));
    EXPECT_EQ(await(orders().addItem(orderId, u"mi-9"_s, burger, 2, u"add-1"_s)), lineId);
    RestaurantOrderModel order = await(orders().getOrder(orderId));
    ASSERT_EQ(order.items().size(), 2);
    EXPECT_EQ(order.items()[1].id(), lineId);
    EXPECT_EQ(order.items()[1].modifiers().size(), 2);
    EXPECT_EQ(order.items()[1].totalPriceCents(), 44000) << "(195 + 25) x 2";
    EXPECT_EQ(order.subtotalCents(), 68000);
    // The lobster is sold out tonight.
    EXPECT_EQ(failureStatus(
                  failureOf(orders().addItem(orderId, u"mi-11"_s, Json::array(), 1, u"add-2"_s))),
              422);

    await(orders().updateOrderItem(orderId, lineId, 1));
    EXPECT_EQ(await(orders().getOrder(orderId)).subtotalCents(), 46000);
    const OrderMutationResult sent = await(orders().submitOrder(orderId));
    EXPECT_FALSE(sent.order.hasUnsentItems());
    EXPECT_EQ(sent.order.status(), RestaurantOrderStatus::sent);
    ASSERT_TRUE(sent.table);
    EXPECT_EQ(table("T1")["status"], "ordered");
    EXPECT_EQ(table("T1")["unsent_item_count"], 0);
    // Sent lines stay: they are voided, not removed.
    EXPECT_EQ(failureStatus(failureOf(orders().removeOrderItem(orderId, lineId))), 422);

    const std::int64_t total = sent.order.totalCents(); // 460 + 46 service + 8 % GST on both
    EXPECT_EQ(total, 54648);
    OrderPaymentRequest first;
    first.amountCents = 20000;
    first.method = u"card"_s;
    first.requestId = u"pay-T1-1"_s;
    const OrderPaymentResult part = await(orders().processPayment(orderId, first));
    EXPECT_EQ(part.amountCents, 20000);
    ASSERT_TRUE(part.order);
    EXPECT_EQ(part.order->amountDueCents(), total - 20000);
    EXPECT_FALSE(part.table) << "the guests are still at the table";
    // Sent again with its request id: answered as before, recorded once.
    EXPECT_EQ(await(orders().processPayment(orderId, first)).order->amountPaidCents(), 20000);
    EXPECT_EQ(await(orders().getOrder(orderId)).amountPaidCents(), 20000);

    OrderPaymentRequest rest;
    rest.amountCents = part.order->amountDueCents();
    rest.method = u"cash"_s;
    rest.cashTenderedCents = 40000;
    rest.requestId = u"pay-T1-2"_s;
    const OrderPaymentResult settled = await(orders().processPayment(orderId, rest));
    ASSERT_TRUE(settled.order);
    EXPECT_EQ(settled.order->status(), RestaurantOrderStatus::paid);
    EXPECT_EQ(settled.order->amountDueCents(), 0);
    ASSERT_TRUE(settled.table);
    EXPECT_EQ(settled.table->id(), json::toQString(fieldOf(t1, "id")));
    EXPECT_EQ(table("T1")["status"], "dirty");
    EXPECT_TRUE(table("T1")["current_order_id"].is_null());
    const Json details = await(orders().getHistoryOrderDetails(orderId));
    EXPECT_EQ(fieldOf(details, "payments").size(), 2u);
    EXPECT_EQ(fieldOf(fieldOf(details, "payments")[0], "method"), "credit_card");

    // A bar order without a table or a UUID server opens as a dine-in order.
    RestaurantOrderCreateRequest bar;
    bar.type = RestaurantOrderType::bar;
    bar.serverId = u"12"_s;
    bar.tableId = u""_s;
    const OrderMutationResult walkIn = await(orders().createOrder(bar, u"bar-1"_s));
    EXPECT_EQ(walkIn.order.orderType(), RestaurantOrderType::dineIn);
    EXPECT_FALSE(walkIn.order.tableId());
    EXPECT_FALSE(walkIn.table);
    // A key sent again for another request is refused.
    EXPECT_EQ(failureStatus(failureOf(
                  orders().addItem(walkIn.order.id(), u"mi-19"_s, Json::array(), 1, u"bar-1"_s))),
              422);
}

TEST_F(DemoRestaurantOrderRoutesTest, CoursesAndLineActionsChangeTheOrderAndItsTable)
{
    const QString orderId = json::toQString(table("T2")["current_order_id"]);
    const QList<RestaurantCourse> courses = await(orders().getCourses());
    ASSERT_EQ(courses.size(), 3);
    EXPECT_EQ(courses[1], (RestaurantCourse{u"crs-2"_s, u"Mains"_s}));

    // T2's burger waits while the salad goes.
    RestaurantOrderModel order = await(orders().holdCourse(orderId, u"crs-2"_s));
    EXPECT_EQ(order.unsentItems().size(), 1);
    EXPECT_EQ(table("T2")["unsent_item_count"], 1);
    order = await(orders().submitOrder(orderId)).order;
    ASSERT_EQ(order.items().size(), 3);
    EXPECT_TRUE(order.items()[2].isFired()) << "the salad";
    EXPECT_FALSE(order.items()[1].isFired()) << "the held burger";
    order = await(orders().fireCourse(orderId, u"crs-2"_s));
    EXPECT_TRUE(order.items()[1].isFired());
    EXPECT_EQ(failureStatus(failureOf(orders().fireCourse(orderId, u"crs-2"_s))), 422);

    const QString salad = order.items()[2].id();
    const QString burger = order.items()[1].id();
    order = await(orders().compItem(orderId, salad, 50, u"Too salty"_s));
    EXPECT_EQ(order.items()[2].totalPriceCents(), 6000);
    EXPECT_EQ(order.subtotalCents(), 29000);
    order = await(orders().voidItem(orderId, burger, u"Wrong table"_s, false));
    EXPECT_EQ(order.items()[1].status(), OrderItemStatus::voided);
    EXPECT_EQ(order.subtotalCents(), 9500);
    EXPECT_EQ(cents(table("T2")["current_order_total"].get<double>()), order.totalCents());
    order = await(orders().rushItem(orderId, salad));
    order = await(orders().assignCourse(orderId, salad, std::nullopt));
    EXPECT_FALSE(order.items()[2].courseId());

    order = await(orders().applyDiscount(orderId, u"Regular"_s, u"percentage"_s, 10, u"Kind"_s));
    EXPECT_EQ(order.discountAmountCents(), 950);
    order = await(orders().addTip(orderId, Money::fromCents(1500)));
    EXPECT_EQ(order.tipAmountCents(), 1500);
    // The service charge is on the subtotal before the discount: 9.50.
    EXPECT_EQ(order.totalCents(), cents((95 - 9.5 + 9.5) * 1.08 + 15));

    const QList<RestaurantOrderModel> checks = await(orders().splitOrder(orderId, u"evenly"_s, 3));
    ASSERT_EQ(checks.size(), 3);
    std::int64_t shares = 0;
    for (const RestaurantOrderModel &check : checks)
        shares += check.totalCents();
    EXPECT_EQ(shares, order.amountDueCents());
    EXPECT_EQ(failureStatus(failureOf(orders().splitOrder(orderId, u"evenly"_s, 1))), 422);

    order = await(orders().setCustomer(orderId, demo::customerId(1001)));
    EXPECT_EQ(order.customerId(), demo::customerId(1001));
    EXPECT_FALSE(await(orders().setCustomer(orderId, std::nullopt)).customerId());
}

TEST_F(DemoRestaurantOrderRoutesTest, DocumentsAreOnePagePdfsAndRefusalsSayWhy)
{
    RestaurantOrderApi documents(restaurantClient(), QString::fromLatin1(demo::kBistroId));
    const QByteArray receipt = await(documents.getHistoryReceiptPdf(u"ro-901"_s));
    EXPECT_TRUE(receipt.startsWith("%PDF"));
    EXPECT_TRUE(receipt.contains("Receipt \\(reprint\\)"));
    EXPECT_TRUE(await(documents.getGuestCheckPdf(u"ro-1002"_s, u"58mm"_s)).contains("Guest check"));
    EXPECT_TRUE(await(documents.getRefundPdf(u"ro-902"_s, u"rf-1"_s)).contains("Refunded MVR"));

    const std::exception_ptr paper =
        failureOf(documents.getReceiptPdf(u"ro-901"_s, false, u"a3"_s));
    EXPECT_EQ(failureStatus(paper), 422);
    EXPECT_EQ(refusalText(paper), "The selected paper format is invalid.");
    EXPECT_EQ(failureStatus(failureOf(documents.getRefundPdf(u"ro-902"_s, u"rf-9"_s))), 404);

    await(documents.emailReceipt(u"ro-901"_s, u"guest@example.mv"_s));
    await(documents.emailCheck(u"ro-1002"_s, u"guest@example.mv"_s));
    await(documents.emailRefund(u"ro-902"_s, u"rf-1"_s, u"guest@example.mv"_s));
    EXPECT_EQ(failureStatus(failureOf(documents.emailReceipt(u"ro-901"_s, u"guest"_s))), 422);
    // Documents speak for the bistro only.
    RestaurantOrderApi elsewhere(restaurantClient(), u"99"_s);
    EXPECT_EQ(failureStatus(failureOf(elsewhere.getHistoryReceiptPdf(u"ro-901"_s))), 403);
}

// The text lines of a demo document, in order.
QStringList demoDocumentLines(const QByteArray &pdf)
{
    QStringList lines;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression shown(uR"(\((.*)\) ')"_s);
    for (QRegularExpressionMatchIterator it = shown.globalMatch(text); it.hasNext();)
        lines << it.next().captured(1).replace(u"\\("_s, u"("_s).replace(u"\\)"_s, u")"_s);
    return lines;
}

// The amount a line such as "Tip MVR 15.00" or "Discount (Regular) -MVR 9.50" shows, in cents.
std::optional<long long> demoDocumentAmount(const QStringList &lines, const QString &label)
{
    for (const QString &line : lines) {
        if (!line.startsWith(label + u' '))
            continue;
        const qsizetype at = line.lastIndexOf(u"MVR "_s);
        const long long amount = std::llround(line.mid(at + 4).toDouble() * 100.0);
        return line.mid(at - 1, 1) == u"-"_s ? -amount : amount;
    }
    return std::nullopt;
}

// A dine-in check with a discount and a tip, then paid in cash: the check and the receipt list
// every figure of the total, so their lines add up to it, and the receipt names the tender and
// the change.
TEST_F(DemoRestaurantOrderRoutesTest, TheCheckAndTheReceiptAddUpToTheirTotal)
{
    const QString orderId = json::toQString(table("T3")["current_order_id"]);
    await(orders().applyDiscount(orderId, u"Regular"_s, u"percentage"_s, 10, u"Kind"_s));
    const RestaurantOrderModel order = await(orders().addTip(orderId, Money::fromCents(2000)));
    ASSERT_GT(order.serviceFeeCents(), 0);
    RestaurantOrderApi documents(restaurantClient(), QString::fromLatin1(demo::kBistroId));

    const auto addsUp = [](const QStringList &lines) {
        const std::optional<long long> total = demoDocumentAmount(lines, u"Total"_s);
        ASSERT_TRUE(total) << lines.join(u" | "_s).toStdString();
        long long sum = 0;
        for (const QString &label :
             {u"Subtotal"_s, u"Discount (Regular)"_s, u"Service charge"_s, u"GST"_s, u"Tip"_s}) {
            const std::optional<long long> amount = demoDocumentAmount(lines, label);
            ASSERT_TRUE(amount) << label.toStdString() << ": "
                                << lines.join(u" | "_s).toStdString();
            sum += *amount;
        }
        EXPECT_EQ(sum, *total) << lines.join(u" | "_s).toStdString();
    };
    const QStringList check = demoDocumentLines(await(documents.getGuestCheckPdf(orderId, {})));
    addsUp(check);
    EXPECT_EQ(demoDocumentAmount(check, u"Total"_s), order.totalCents());

    OrderPaymentRequest cash;
    cash.amountCents = order.amountDueCents();
    cash.method = u"cash"_s;
    cash.cashTenderedCents = 200000;
    cash.requestId = u"pay-T3"_s;
    await(orders().processPayment(orderId, cash));
    const QStringList receipt =
        demoDocumentLines(await(documents.getReceiptPdf(orderId, false, {})));
    addsUp(receipt);
    EXPECT_EQ(demoDocumentAmount(receipt, u"Paid by cash"_s), order.amountDueCents());
    EXPECT_EQ(demoDocumentAmount(receipt, u"Cash tendered"_s), 200000);
    EXPECT_EQ(demoDocumentAmount(receipt, u"Change"_s), 200000 - order.amountDueCents());
}

// A guest check of a hundred lines goes on over as many pages as it needs, every line on one of
// them, and its last page ends with the subtotal, the service charge, the tax, the tip and the
// total; the receipt of the same order does too.
TEST_F(DemoRestaurantOrderRoutesTest, AHundredLineCheckContinuesOverPagesAndEndsWithItsTotals)
{
    Json items = Json::array();
    for (int line = 0; line < 100; ++line)
        items.push_back({{"menu_item_id", line % 2 ? "mi-19" : "mi-21"}, {"quantity", 1}});
    RestaurantOrderCreateRequest party;
    party.items = items;
    party.guestCount = 12;
    party.tableId = json::toQString(fieldOf(table("T1"), "id"));
    const OrderMutationResult created = await(orders().createOrder(party, u"party-100"_s));
    ASSERT_EQ(created.order.items().size(), 100);
    await(orders().addTip(created.order.id(), Money::fromCents(5000)));
    RestaurantOrderApi documents(restaurantClient(), QString::fromLatin1(demo::kBistroId));

    const auto check = [](const QByteArray &pdf, const char *what) {
        SCOPED_TRACE(what);
        const int pages = pdfPageCount(pdf);
        ASSERT_GT(pages, 1);
        int lines = 0;
        for (int page = 0; page < pages; ++page)
            lines += int(pdfPageText(pdf, page).count(u"1 x "_s));
        EXPECT_EQ(lines, 100) << "every line on a page";
        const QString last = pdfPageText(pdf, pages - 1);
        for (const QString &figure : {u"Subtotal MVR 4750.00"_s, u"Service charge MVR 475.00"_s,
                                      u"GST MVR 418.00"_s, u"Tip MVR 50.00"_s, u"Total MVR"_s})
            EXPECT_TRUE(last.contains(figure))
                << figure.toStdString() << " in " << last.toStdString();
    };
    check(await(documents.getGuestCheckPdf(created.order.id(), {})), "check");
    check(await(documents.getGuestCheckPdf(created.order.id(), u"a4"_s)), "check on A4");
    check(await(documents.getReceiptPdf(created.order.id(), false, {})), "receipt");
}

// A discount beyond the settings' 50 % cap is refused, as a percentage or as an amount, and the
// check keeps what it had; the cap itself is allowed.
TEST_F(DemoRestaurantOrderRoutesTest, ADiscountOverTheSettingsCapIsRefused)
{
    const QString orderId = json::toQString(table("T2")["current_order_id"]);
    const double subtotal = await(orders().getOrder(orderId)).subtotal().toReal();
    struct Case {
        const char *type;
        double value;
        bool refused;
    };
    const Case cases[] = {
        {"percentage", 60, true},
        {"percentage", 50.01, true},
        {"fixed", subtotal * 0.5 + 1, true},
        {"percentage", 50, false},
        {"fixed", subtotal * 0.5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.value));
        const auto discount = [&] {
            return orders().applyDiscount(orderId, u"Staff"_s, QString::fromLatin1(c.type), c.value,
                                          u"Kind"_s);
        };
        if (c.refused) {
            const std::exception_ptr failure = failureOf(discount());
            EXPECT_EQ(failureStatus(failure), 422);
            EXPECT_EQ(refusalText(failure), "The discount may not exceed 50% of the subtotal.");
            EXPECT_EQ(await(orders().getOrder(orderId)).discountAmountCents(), 0);
        } else {
            EXPECT_EQ(await(discount()).discountAmountCents(), cents(subtotal * 0.5));
        }
    }
}

// Cash taken for checks, and cash sales taken offline and synced, join the open drawer
// session's expected cash; a card payment does not.
TEST_F(DemoRestaurantOrderRoutesTest, CashPaymentsJoinTheOpenDrawersExpectedCash)
{
    const auto expected = [this] {
        const Json summary = fieldOf(
            fieldOf(await(restaurantClient()->get(u"/api/v1/cash-drawer/session"_s)).body, "data"),
            "summary");
        return std::llround(fieldOf(summary, "expected_amount").get<double>() * 100.0);
    };
    const long long before = expected();
    const QString orderId = json::toQString(table("T4")["current_order_id"]);
    const auto pay = [&](const char *method, double amount, const char *requestId) {
        OrderPaymentRequest payment;
        payment.amountCents = toCents(amount);
        payment.method = QString::fromLatin1(method);
        if (payment.method == u"cash"_s)
            payment.cashTenderedCents = toCents(amount + 10);
        payment.requestId = QString::fromLatin1(requestId);
        await(orders().processPayment(orderId, payment));
    };
    pay("cash", 100, "drawer-1");
    pay("card", 50, "drawer-2");
    pay("cash", 75.25, "drawer-3");
    pay("cash", 75.25, "drawer-3"); // a retry, counted once
    EXPECT_EQ(expected(), before + 17525);

    const Json sale{{"request_id", "offline-1"},
                    {"items", Json::array({{{"local_item_id", "l1"},
                                            {"menu_item_id", "mi-23"},
                                            {"unit_price", 35},
                                            {"quantity", 2}}})},
                    {"expected_total", 75.6},
                    {"currency", "MVR"},
                    {"method", "cash"}};
    await(restaurantClient()->post(u"/api/v1/offline-sales"_s, sale));
    await(restaurantClient()->post(u"/api/v1/offline-sales"_s, sale));
    EXPECT_EQ(expected(), before + 17525 + 7560);
}

// The offline price snapshot prices as the settings say.
TEST_F(DemoRestaurantOrderRoutesTest, TheOfflineSnapshotsRatesAreTheSettings)
{
    const Json settings =
        fieldOf(await(restaurantClient()->get(u"/api/v1/restaurant/settings"_s)).body, "data");
    const Json pricing = fieldOf(
        fieldOf(await(restaurantClient()->get(u"/api/v1/offline-sales/config"_s)).body, "data"),
        "pricing");
    const Json &taxes = fieldOf(settings, "tax_config");
    const Json &rules = fieldOf(settings, "settings");
    EXPECT_EQ(fieldOf(pricing, "default_tax_rate"), fieldOf(taxes, "default_rate"));
    EXPECT_EQ(fieldOf(pricing, "alcohol_tax_rate"), fieldOf(taxes, "alcohol_rate"));
    EXPECT_EQ(fieldOf(pricing, "tax_inclusive_pricing"), fieldOf(taxes, "inclusive_pricing"));
    for (const char *key : {"service_charge_rate", "service_charge_order_types",
                            "service_charge_taxable", "tax_label"})
        EXPECT_EQ(fieldOf(pricing, key), fieldOf(rules, key)) << key;
}

// A kitchen action's answer keeps each line's options: a started burger is still medium.
TEST_F(DemoRestaurantOrderRoutesTest, AKitchenActionsAnswerKeepsTheLinesOptions)
{
    const QString orderId = json::toQString(table("T2")["current_order_id"]);
    await(orders().submitOrder(orderId));
    const HttpResponse started = await(restaurantClient()->put(
        u"/api/v1/kitchen/tickets/kt-"_s + orderId + u"-ks-1/start"_s, Json::object()));
    const Json items = fieldOf(fieldOf(started.body, "data"), "items");
    ASSERT_EQ(items.size(), 1u) << started.body.dump();
    EXPECT_EQ(fieldOf(items[0], "name"), "Chicken Burger");
    const Json modifiers = fieldOf(items[0], "modifiers");
    ASSERT_EQ(modifiers.size(), 1u) << started.body.dump();
    EXPECT_EQ(fieldOf(modifiers[0], "option_name"), "Medium");
    EXPECT_EQ(fieldOf(modifiers[0], "group_name"), "Doneness");
}

TEST_F(DemoRestaurantOrderRoutesTest, TheHistoryServesFinishedOrdersByRangeSearchAndStatus)
{
    const QDate day = clock.now().toLocalTime().date();
    const QString from = day.addDays(-7).toString(Qt::ISODate);
    const QString to = day.toString(Qt::ISODate);
    const RestaurantOrderHistoryPage week =
        await(orders().getOrderHistory(from, to, 1, QString(), std::nullopt, std::nullopt));
    EXPECT_EQ(week.lastPage, 1);
    ASSERT_EQ(week.orders.size(), 4);
    EXPECT_EQ(week.orders[0].id(), "ro-904") << "newest first";
    for (const RestaurantOrderModel &order : week.orders)
        EXPECT_FALSE(order.canModify()) << order.id().toStdString();

    const RestaurantOrderHistoryPage shifa =
        await(orders().getOrderHistory(from, to, 1, u"shifa"_s, std::nullopt, std::nullopt));
    ASSERT_EQ(shifa.orders.size(), 1);
    EXPECT_EQ(shifa.orders[0].status(), RestaurantOrderStatus::refunded);
    EXPECT_EQ(await(orders().getOrderHistory(from, to, 1, QString(), u"cancelled"_s, std::nullopt))
                  .orders.size(),
              1);
    EXPECT_EQ(await(orders().getOrderHistory(from, to, 1, QString(), std::nullopt, u"delivery"_s))
                  .orders.size(),
              1);
    const QString tomorrow = day.addDays(1).toString(Qt::ISODate);
    EXPECT_TRUE(await(orders().getOrderHistory(tomorrow, tomorrow, 1, QString(), std::nullopt,
                                               std::nullopt))
                    .orders.isEmpty());

    const Json refunded = await(orders().getHistoryOrderDetails(u"ro-902"_s));
    EXPECT_EQ(fieldOf(fieldOf(refunded, "refunds")[0], "id"), "rf-1");
    EXPECT_EQ(fieldOf(refunded, "payments").size(), 1u);
    // An order still in service is no history.
    EXPECT_THROW(std::rethrow_exception(failureOf(orders().getHistoryOrderDetails(u"ro-1001"_s))),
                 OrderHistoryContractException);
}
