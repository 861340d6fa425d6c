// Reading retail orders: the normalisation of the server's odd shapes, the strict and
// lenient keys, and the texts the order screens show.

#include "data/models/order_model.h"
#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

Json orderModelWith(Json extra)
{
    Json order = {{"id", "o-1"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        order[it.key()] = it.value();
    return order;
}

Json orderModelLine(Json extra)
{
    Json line = {{"id", "l-1"}, {"title", "Rice"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        line[it.key()] = it.value();
    return line;
}

} // namespace

TEST(OrderModelTest, NormalisesEmptyArraysAndFreeTextAddresses)
{
    const Json raw = orderModelWith(
        {{"customer", Json::array()},
         {"insurance_claim", Json::array()},
         {"billing_address", Json::array()},
         {"shipping_address",
          {{"first_name", "Ana"}, {"address", "12 Main St\r\nFlat 4\n\n  Springfield "}}}});
    const Json before = raw;
    const OrderModel order = OrderModel::fromJson(raw);
    EXPECT_EQ(raw, before) << "the caller's object is never changed";
    EXPECT_FALSE(order.customer());
    EXPECT_FALSE(order.insuranceClaim());
    EXPECT_FALSE(order.billingAddress());
    ASSERT_TRUE(order.shippingAddress());
    EXPECT_EQ(order.shippingAddress()->address1(), "12 Main St");
    EXPECT_EQ(order.shippingAddress()->address2(), "Flat 4, Springfield");

    EXPECT_EQ(OrderModel::fromJson(orderModelWith({{"customer", Json::object()}})).customer()->id(),
              "");
}

TEST(OrderModelTest, FreeTextAddressOnlyFillsAMissingFirstLine)
{
    const Json oneLine = OrderModel::normalizeAddressJson(
        {{"address1", ""}, {"address2", "kept"}, {"address", "One line"}});
    EXPECT_EQ(fieldOf(oneLine, "address1"), "One line");
    EXPECT_EQ(fieldOf(oneLine, "address2"), "kept");
    EXPECT_EQ(fieldOf(oneLine, "address"), "One line");

    const Json given =
        OrderModel::normalizeAddressJson({{"address1", "Real"}, {"address", "Other\nText"}});
    EXPECT_EQ(fieldOf(given, "address1"), "Real");
    EXPECT_FALSE(given.contains("address2"));

    // A lone CR is not a line break.
    const Json lone = OrderModel::normalizeAddressJson({{"address", "A\rB"}});
    EXPECT_EQ(fieldOf(lone, "address1"), "A\rB");
}

TEST(OrderModelTest, ReadsLenientKeysWithoutFailing)
{
    struct Case {
        const char *name;
        Json extra;
        std::function<void(const OrderModel &)> check;
    };
    const Case cases[] = {
        {"money text",
         {{"subtotal_price", "12.50"}},
         [](const OrderModel &o) { EXPECT_EQ(o.subtotalPriceCents(), 1250); }},
        {"money unreadable",
         {{"subtotal_price", "abc"}, {"total_price", nullptr}},
         [](const OrderModel &o) {
             EXPECT_EQ(o.subtotalPriceCents(), 0);
             EXPECT_EQ(o.totalPriceCents(), 0);
         }},
        {"number text",
         {{"order_number", "1001"}},
         [](const OrderModel &o) { EXPECT_EQ(o.orderNumber(), 1001); }},
        {"number real",
         {{"order_number", 1001.9}},
         [](const OrderModel &o) { EXPECT_EQ(o.orderNumber(), 1001); }},
        {"number fraction text",
         {{"order_number", "1001.5"}},
         [](const OrderModel &o) { EXPECT_FALSE(o.orderNumber()); }},
        {"numeric id", {{"id", 42}}, [](const OrderModel &o) { EXPECT_EQ(o.id(), "42"); }},
        {"tags text",
         {{"tags", "a, b,,c"}},
         [](const OrderModel &o) {
             EXPECT_EQ(o.tags(), (QStringList{"a", "b", "c"}));
         }},
        {"tags mixed list",
         {{"tags", {"x", 5}}},
         [](const OrderModel &o) {
             EXPECT_EQ(o.tags(), (QStringList{"x", "5"}));
         }},
        {"status absent", Json::object(),
         [](const OrderModel &o) { EXPECT_EQ(o.financialStatus(), "pending"); }},
        {"status empty",
         {{"financial_status", ""}},
         [](const OrderModel &o) { EXPECT_EQ(o.financialStatus(), ""); }},
        {"line properties list",
         {{"line_items", {orderModelLine({{"properties", {"a"}}})}}},
         [](const OrderModel &o) { EXPECT_FALSE(o.lineItems().at(0).properties()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(OrderModel::fromJson(orderModelWith(c.extra)));
    }
    EXPECT_EQ(OrderModel::fromJson(Json::object()).id(), "");
}

TEST(OrderModelTest, AValueOfTheWrongKindFailsTheWholeOrder)
{
    const Json cases[] = {
        {{"order_name", 1001}},
        {{"is_paid", "true"}},
        {{"customer", {"x"}}},
        {{"insurance_claim", {1}}},
        {{"created_at", "yesterday"}},
        {{"created_at", 5}},
        {{"line_items", {orderModelLine({}), "not an object"}}},
        {{"line_items", {{{"id", "l-2"}}}}}, // a line without a title
        {{"line_items", {orderModelLine({{"location", {{"id", 3}}}})}}},
    };
    for (const Json &extra : cases) {
        SCOPED_TRACE(extra.dump());
        EXPECT_THROW(OrderModel::fromJson(orderModelWith(extra)), RecordFormatException);
    }
}

TEST(OrderModelTest, MoneyIsWholeCentsInTheOrdersCurrencyAndWritesTheSameNumber)
{
    const OrderModel order = OrderModel::fromJson(
        orderModelWith({{"currency", "USD"},
                        {"total_price", "12.345"},
                        {"total_tax", 0.125},
                        {"subtotal_price", 12.5},
                        {"transactions", {{{"amount", 7.1}, {"currency", "EUR"}}}}}));
    EXPECT_EQ(order.totalPrice(), Money::fromCents(1235, u"USD"_s));
    EXPECT_EQ(order.totalTax(), Money::fromCents(13, u"USD"_s));
    EXPECT_EQ(order.transactions().at(0).amount(), Money::fromCents(710, u"EUR"_s));
    EXPECT_EQ(OrderModel::fromJson(orderModelWith({})).tipAmount(), Money());
    const Json written = order.toJson();
    EXPECT_EQ(fieldOf(written, "subtotal_price").dump(), "12.5");
    EXPECT_EQ(fieldOf(written, "total_price").dump(), "12.35");
    EXPECT_EQ(fieldOf(fieldOf(written, "transactions")[0], "amount").dump(), "7.1");

    // Beyond the shop's range no total can be shown, refunded or summed.
    const Json beyond[] = {
        {{"total_price", kMaxMoneyAmount * 10}},
        {{"total_discounts", "-1e12"}},
        {{"tip_amount", 1e300}},
        {{"transactions", {{{"amount", 2e9}}}}},
    };
    for (const Json &extra : beyond) {
        SCOPED_TRACE(extra.dump());
        EXPECT_THROW(OrderModel::fromJson(orderModelWith(extra)), RecordFormatException);
    }
}

// A line's money is whole cents, rounded once; a price, discount or cost below nothing and any
// amount or quantity past the shop's range fail the order; unreadable money still reads as 0.
TEST(OrderModelTest, LineMoneyAndQuantitiesReadWithinTheShopsRange)
{
    struct Case {
        const char *name;
        Json line;
        bool refused;
        std::function<void(const LineItemModel &)> check = {};
    };
    const Case cases[] = {
        {"a third decimal rounds once",
         orderModelLine({{"price", "12.345"},
                         {"unit_price", 12.345},
                         {"subtotal", "0.005"},
                         {"total_discount", 1.005}}),
         false,
         [](const LineItemModel &l) {
             EXPECT_EQ(l.priceCents(), 1235);
             EXPECT_EQ(l.unitPriceCents(), 1235);
             EXPECT_EQ(l.subtotalCents(), 1);
             EXPECT_EQ(l.totalDiscountCents(), 100) << "1.005 sits below the tie";
         }},
        {"unreadable money reads as none", orderModelLine({{"price", "n/a"}, {"unit_price", true}}),
         false,
         [](const LineItemModel &l) {
             EXPECT_EQ(l.priceCents(), 0);
             EXPECT_FALSE(l.unitPriceCents());
         }},
        {"the most a line holds",
         orderModelLine({{"quantity", 1'000'000}, {"price", 1e9}, {"entered_quantity", -1e6}}),
         false,
         [](const LineItemModel &l) {
             EXPECT_EQ(l.quantity(), 1'000'000);
             EXPECT_EQ(l.priceCents(), 100'000'000'000);
             EXPECT_EQ(l.enteredQuantity(), -1e6);
         }},
        {"a batch's unit cost in cents",
         orderModelLine({{"batch_allocations", {{{"id", "a"}, {"unit_cost", "2.345"}}}}}), false,
         [](const LineItemModel &l) {
             EXPECT_EQ(l.batchAllocations().at(0).unitCostCents(), 235);
         }},
        {"a negative price", orderModelLine({{"price", -0.01}}), true},
        {"a negative discount", orderModelLine({{"total_discount", "-5"}}), true},
        {"a negative subtotal", orderModelLine({{"subtotal", -1}}), true},
        {"a negative unit price", orderModelLine({{"unit_price", -2}}), true},
        {"a price past the range", orderModelLine({{"price", 1e10}}), true},
        {"a subtotal past the range", orderModelLine({{"subtotal", "1e17"}}), true},
        {"a quantity past a line's reach", orderModelLine({{"quantity", 1'000'001}}), true},
        {"a quantity far below", orderModelLine({{"quantity", -1e300}}), true},
        {"an entered quantity past a line's reach", orderModelLine({{"entered_quantity", "2e6"}}),
         true},
        {"a negative batch cost",
         orderModelLine({{"batch_allocations", {{{"id", "a"}, {"unit_cost", -1}}}}}), true},
        {"a batch quantity past a line's reach",
         orderModelLine({{"batch_allocations", {{{"id", "a"}, {"quantity", 1e7}}}}}), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused) {
            EXPECT_THROW(OrderModel::fromJson(orderModelWith({{"line_items", {c.line}}})),
                         RecordFormatException);
            continue;
        }
        const OrderModel order = OrderModel::fromJson(orderModelWith({{"line_items", {c.line}}}));
        c.check(order.lineItems().at(0));
    }
    EXPECT_THROW(OrderModel::fromJson(orderModelWith({{"total_items", 2e9}})),
                 RecordFormatException);
    EXPECT_EQ(OrderModel::fromJson(orderModelWith({{"total_items", 1e9}})).totalItems(), 1e9);
}

TEST(OrderModelTest, LinesAndTransactionsReadTheirDefaults)
{
    const OrderModel order = OrderModel::fromJson(orderModelWith(
        {{"line_items",
          {orderModelLine({{"quantity", "1.5"},
                           {"properties", {{"gift", true}}},
                           {"batch_allocations", {{{"id", "a"}, {"quantity", nullptr}}}},
                           {"tax_lines", {1, 2}}})}},
         {"transactions", {{{"amount", "25.00"}, {"properties", {"p"}}}}}}));
    const LineItemModel &line = order.lineItems().at(0);
    EXPECT_DOUBLE_EQ(line.quantity(), 1.5);
    EXPECT_EQ(line.priceCents(), 0);
    EXPECT_TRUE(line.taxable());
    EXPECT_TRUE(line.requiresShipping());
    EXPECT_FALSE(line.soldByUnit());
    ASSERT_TRUE(line.properties());
    EXPECT_EQ(line.properties()->json(), (Json{{"gift", true}}));
    EXPECT_EQ(line.batchAllocations().at(0).batchId(), "");
    EXPECT_EQ(line.batchAllocations().at(0).quantity(), 0);

    const TransactionModel &payment = order.transactions().at(0);
    EXPECT_EQ(payment.status(), "success");
    EXPECT_EQ(payment.amountCents(), 2500);
    EXPECT_FALSE(payment.id());
}

TEST(OrderModelTest, WritesEveryKeyAndReadsBackEqual)
{
    const Json raw = orderModelWith(
        {{"order_number", 7},
         {"updated_at", "2026-03-01T10:00:00.123456Z"},
         {"processed_at", "2026-03-01T15:00:00+05:00"},
         {"insurance_claim", {{"status", "pending"}, {"expected_amount", "40.00"}}},
         {"line_items",
          {orderModelLine({{"variant", {{"id", 9}, {"image", {{"src", "https://x/y.png"}}}}}})}},
         {"shipping_lines", {{{"title", "Post"}, {"price", 5.0}}}},
         {"updated_by", {{"id", 3}, {"name", "Sam"}}}});
    const OrderModel order = OrderModel::fromJson(raw);
    const Json written = order.toJson();
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_EQ(std::prev(written.end()).key(), "updated_by");
    EXPECT_TRUE(written.contains("email") && fieldOf(written, "email").is_null());
    EXPECT_EQ(fieldOf(written, "processed_at"), "2026-03-01T10:00:00.000Z");
    EXPECT_EQ(OrderModel::fromJson(written), order);
    EXPECT_EQ(qHash(OrderModel::fromJson(written)), qHash(order));

    // The optimistic check sends back the server's own text, microseconds and all.
    EXPECT_EQ(order.expectedUpdatedAt(), "2026-03-01T10:00:00.123456Z");
    const OrderModel offset =
        OrderModel::fromJson(orderModelWith({{"updated_at", "2026-03-01T15:00:00+05:00"}}));
    EXPECT_EQ(offset.expectedUpdatedAt(), "2026-03-01T10:00:00.000Z");
    EXPECT_FALSE(OrderModel::fromJson(orderModelWith({})).expectedUpdatedAt());
}

TEST(OrderModelTest, DisplayTexts)
{
    struct Case {
        const char *name;
        Json extra;
        QString number;
        QString summary;
    };
    const Json weighed = orderModelLine(
        {{"sold_by_weight", true}, {"entered_quantity", 1.25}, {"entered_unit_code", "kg"}});
    const Json pieces = orderModelLine(
        {{"sold_by_unit", true}, {"entered_quantity", 2}, {"entered_unit_code", "pcs"}});
    const Case cases[] = {
        {"number only", {{"order_number", 1001}}, "#1001", "0 items"},
        {"empty name wins", {{"order_name", ""}, {"order_number", 1001}}, "", "0 items"},
        {"name", {{"order_name", "#A-7"}, {"total_items", 1}}, "#A-7", "1 item"},
        {"fractional total", {{"total_items", "2.5"}}, "", "2.500 items"},
        {"whole total", {{"total_items", 4}}, "", "4 items"},
        {"one weighed line",
         {{"line_items",
           {orderModelLine({{"sold_by_weight", true},
                            {"entered_quantity", 0.5},
                            {"entered_unit_code", "kg"}})}}},
         "",
         "1 line · 0.500 kg"},
        {"mixed lines",
         {{"line_items", {orderModelLine({{"quantity", 3}}), weighed, pieces}}},
         "",
         "3 lines · 1.250 kg, 2 pcs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderModel order = OrderModel::fromJson(orderModelWith(c.extra));
        EXPECT_EQ(order.displayOrderNumber(), c.number);
        EXPECT_EQ(order.displayItemSummary(), c.summary);
    }
    EXPECT_EQ(OrderModel::fromJson(orderModelWith({{"total_items", "2.5"}})).displayTotalItems(),
              "2.500");
}

TEST(OrderModelTest, LineDisplayValues)
{
    const auto line = [](Json extra) { return LineItemModel::fromJson(orderModelLine(extra)); };
    EXPECT_EQ(line({{"quantity", 2.5}}).displayQuantity(), "2.500");
    EXPECT_EQ(line({{"quantity", 3}}).displayQuantity(), "3");
    EXPECT_EQ(line({{"quantity", 1}, {"entered_quantity", 1.25}, {"entered_unit_code", "kg"}})
                  .displayQuantity(),
              "1.250 kg");
    EXPECT_EQ(line({{"subtotal", 0}, {"price", 4.5}, {"quantity", 2}, {"total_discount", 1}})
                  .displayLineTotalCents(),
              800);
    EXPECT_EQ(line({{"subtotal", 7.5}, {"price", 4.5}, {"quantity", 2}}).displayLineTotalCents(),
              750);
    EXPECT_EQ(line({{"price", 3.99}, {"quantity", 0.125}}).displayLineTotalCents(), 50)
        << "a fractional quantity's product is rounded once";
}

TEST(OrderModelTest, KeptObjectsCompareAndHashByContent)
{
    const JsonObjectValue whole(Json{{"gift", true}, {"count", 1}});
    const JsonObjectValue real(Json{{"gift", true}, {"count", 1.0}});
    EXPECT_EQ(whole, real);
    EXPECT_EQ(whole.hash(), real.hash());
    EXPECT_FALSE(whole == JsonObjectValue(Json{{"gift", false}, {"count", 1}}));
}
