// Pricing a restaurant order on the device: cent rounding in binary floating point, tax by
// category (exclusive and inclusive), the service charge by order type, and the policy and
// line problems that stop it.

#include "services/restaurant_offline/restaurant_offline_pricing.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

RestaurantOrderItemModel offlinePricingLine(const char *menuItemId, double total,
                                            OrderItemStatus status = OrderItemStatus::pending,
                                            std::int64_t quantity = 1)
{
    return RestaurantOrderItemModel({.id = QString::fromLatin1(menuItemId) + u"-line"_s,
                                     .orderId = u"o-1"_s,
                                     .menuItemId = QString::fromLatin1(menuItemId),
                                     .menuItemName = QString::fromLatin1(menuItemId),
                                     .quantity = quantity,
                                     .unitPriceCents = toCents(total),
                                     .totalPriceCents = toCents(total),
                                     .status = status});
}

// 25.00 of which 15.00 standard, 5.00 alcohol and 5.00 exempt: the figures of the worked
// example (its standard base is 15.00).
RestaurantOrderModel
offlinePricingOrder(RestaurantOrderType type = RestaurantOrderType::dineIn,
                    QList<RestaurantOrderItemModel> lines = {
                        offlinePricingLine("food-1", 10), offlinePricingLine("food-2", 5),
                        offlinePricingLine("water", 5), offlinePricingLine("wine", 5)})
{
    return RestaurantOrderModel({.id = u"o-1"_s,
                                 .orderType = type,
                                 .items = std::move(lines),
                                 .currency = u"MVR"_s,
                                 .tipAmountCents = 300,
                                 .amountPaidCents = 0});
}

const QHash<QString, QString> kOfflinePricingCategories{{u"food-1"_s, u"standard"_s},
                                                        {u"food-2"_s, u"standard"_s},
                                                        {u"wine"_s, u"alcohol"_s},
                                                        {u"water"_s, u"exempt"_s},
                                                        {u"odd"_s, u"beverage"_s}};

Json offlinePricingPolicy(bool inclusive = false)
{
    return Json{{"default_tax_rate", 0.08},
                {"alcohol_tax_rate", 0.10},
                {"service_charge_rate", 0.10},
                {"tax_inclusive_pricing", inclusive},
                {"service_charge_order_types", Json::array({"dine_in"})},
                {"service_charge_taxable", true},
                {"tax_label", "GST"}};
}

// The message of what pricing threw; "priced" when it did not throw.
QString offlinePricingFailure(const RestaurantOrderModel &order, const Json &policy)
{
    try {
        priceOfflineRestaurantOrder(order, policy, kOfflinePricingCategories);
    } catch (const FormatException &error) {
        return u"format: "_s + error.message();
    } catch (const RestaurantOfflineStateError &error) {
        return u"state: "_s + error.message();
    }
    return u"priced"_s;
}

} // namespace

TEST(RestaurantMoney, RoundsToCentsHalvesAwayFromZeroInBinaryFloatingPoint)
{
    const struct {
        double in;
        std::int64_t out;
    } cases[] = {
        {1.005, 100}, // 100.4999... cents
        {0.125, 13},  {-0.125, -13}, {1.015, 101}, {2.675, 268},    {0.005, 1},
        {-0.005, -1}, {29.4, 2940},  {0, 0},       {1.234999, 123},
    };
    for (const auto &c : cases)
        EXPECT_EQ(restaurantCents(c.in), c.out) << c.in;
}

TEST(RestaurantOfflinePricing, TheWorkedExamplesExclusiveAndInclusive)
{
    const RestaurantOrderModel exclusive = priceOfflineRestaurantOrder(
        offlinePricingOrder(), offlinePricingPolicy(false), kOfflinePricingCategories);
    EXPECT_EQ(exclusive.subtotalCents(), 2500);
    EXPECT_EQ(exclusive.serviceFeeCents(), 250);
    EXPECT_EQ(exclusive.taxCents(), 190);
    EXPECT_EQ(exclusive.totalCents(), 2940);
    EXPECT_EQ(exclusive.amountDueCents(), 2940);
    EXPECT_FALSE(exclusive.taxInclusive());
    EXPECT_EQ(exclusive.taxLabel(), u"GST"_s);

    const RestaurantOrderModel inclusive = priceOfflineRestaurantOrder(
        offlinePricingOrder(), offlinePricingPolicy(true), kOfflinePricingCategories);
    EXPECT_EQ(inclusive.subtotalCents(), 2500);
    EXPECT_EQ(inclusive.serviceFeeCents(), 250);
    EXPECT_EQ(inclusive.taxCents(), 176);
    EXPECT_EQ(inclusive.totalCents(), 2770);
    EXPECT_EQ(inclusive.amountDueCents(), 2770);
    EXPECT_TRUE(inclusive.taxInclusive());

    // Only the money members change.
    EXPECT_EQ(exclusive.copyWith({.subtotalCents = 0,
                                  .taxCents = 0,
                                  .taxLabel = u"Tax"_s,
                                  .serviceFeeCents = 0,
                                  .totalCents = 0,
                                  .amountDueCents = 0}),
              offlinePricingOrder());
    EXPECT_EQ(exclusive.tipAmountCents(), 300);
}

TEST(RestaurantOfflinePricing, ServiceChargeAndTaxFollowTheOrderTypeAndCategories)
{
    Json untaxedService = offlinePricingPolicy();
    untaxedService["service_charge_taxable"] = false;
    Json unlabelled = offlinePricingPolicy();
    unlabelled.erase("tax_label");
    const struct {
        const char *name;
        RestaurantOrderModel order;
        Json policy;
        std::int64_t serviceFeeCents;
        std::int64_t taxCents;
        std::int64_t totalCents;
        QString label;
    } cases[] = {
        // No service for a takeaway: (15 × 0.08) + (5 × 0.10).
        {"takeout", offlinePricingOrder(RestaurantOrderType::takeout), offlinePricingPolicy(), 0,
         170, 2670, u"GST"_s},
        // A bar order travels as dine-in and pays the service charge.
        {"bar", offlinePricingOrder(RestaurantOrderType::bar), offlinePricingPolicy(), 250, 190,
         2940, u"GST"_s},
        {"service not taxed", offlinePricingOrder(), untaxedService, 250, 170, 2920, u"GST"_s},
        {"no label", offlinePricingOrder(), unlabelled, 250, 190, 2940, u"Tax"_s},
        // Two standard lines of 10.00 and one alcohol line of 5.00: a standard base of 20.00,
        // so ((20 + 2.50) × 0.08) + (5 × 0.10).
        {"without the exempt line",
         offlinePricingOrder(RestaurantOrderType::dineIn,
                             {offlinePricingLine("food-1", 10), offlinePricingLine("food-2", 10),
                              offlinePricingLine("wine", 5)}),
         offlinePricingPolicy(), 250, 230, 2980, u"GST"_s},
        // A voided or cancelled line counts for nothing, whatever its category.
        {"voided and cancelled",
         offlinePricingOrder(RestaurantOrderType::takeout,
                             {offlinePricingLine("food-1", 10),
                              offlinePricingLine("odd", 50, OrderItemStatus::voided),
                              offlinePricingLine("food-2", 70, OrderItemStatus::cancelled, 0)}),
         offlinePricingPolicy(), 0, 80, 1080, u"GST"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RestaurantOrderModel priced =
            priceOfflineRestaurantOrder(c.order, c.policy, kOfflinePricingCategories);
        EXPECT_EQ(priced.serviceFeeCents(), c.serviceFeeCents);
        EXPECT_EQ(priced.taxCents(), c.taxCents);
        EXPECT_EQ(priced.totalCents(), c.totalCents);
        EXPECT_EQ(priced.amountDueCents(), c.totalCents);
        EXPECT_EQ(priced.taxLabel(), c.label);
    }
}

TEST(RestaurantOfflinePricing, RatesAreFractionsAsNumbersOrDecimalTexts)
{
    const auto withRate = [](const char *name, Json value) {
        Json policy = offlinePricingPolicy();
        if (value.is_discarded())
            policy.erase(name);
        else
            policy[name] = std::move(value);
        return policy;
    };
    const struct {
        const char *name;
        Json policy;
        QString outcome;
    } cases[] = {
        {"text 0.08", withRate("default_tax_rate", "0.08"), u"priced"_s},
        {"zero", withRate("service_charge_rate", 0), u"priced"_s},
        {"one", withRate("alcohol_tax_rate", 1), u"priced"_s},
        {"a percentage", withRate("default_tax_rate", 8),
         u"format: Invalid offline pricing policy: default_tax_rate."_s},
        {"a percentage text", withRate("default_tax_rate", "8"),
         u"format: Invalid offline pricing policy: default_tax_rate."_s},
        {"missing", withRate("default_tax_rate", Json(Json::value_t::discarded)),
         u"format: Invalid offline pricing policy: default_tax_rate."_s},
        {"not a number", withRate("alcohol_tax_rate", "abc"),
         u"format: Invalid offline pricing policy: alcohol_tax_rate."_s},
        {"infinite text", withRate("alcohol_tax_rate", "inf"),
         u"format: Invalid offline pricing policy: alcohol_tax_rate."_s},
        {"a flag", withRate("service_charge_rate", true),
         u"format: Invalid offline pricing policy: service_charge_rate."_s},
        {"negative", withRate("service_charge_rate", -0.1),
         u"format: Invalid offline pricing policy: service_charge_rate."_s},
        {"no service types", withRate("service_charge_order_types", "dine_in"),
         u"format: Missing offline service-charge policy."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offlinePricingFailure(offlinePricingOrder(), c.policy), c.outcome);
    }
    EXPECT_EQ(priceOfflineRestaurantOrder(offlinePricingOrder(),
                                          withRate("default_tax_rate", "0.08"),
                                          kOfflinePricingCategories),
              priceOfflineRestaurantOrder(offlinePricingOrder(), offlinePricingPolicy(),
                                          kOfflinePricingCategories));
}

TEST(RestaurantOfflinePricing, ALineItCannotPriceStopsIt)
{
    const struct {
        const char *name;
        RestaurantOrderItemModel line;
        QString outcome;
    } cases[] = {
        {"category outside the three", offlinePricingLine("odd", 5),
         u"state: Refresh offline preparation: missing item tax policy."_s},
        {"no category", offlinePricingLine("unknown", 5),
         u"state: Refresh offline preparation: missing item tax policy."_s},
        {"no quantity", offlinePricingLine("food-1", 5, OrderItemStatus::pending, 0),
         u"state: Invalid offline order item."_s},
        {"negative total", offlinePricingLine("food-1", -5),
         u"state: Invalid offline order item."_s},
        {"a total beyond the shop's range", offlinePricingLine("food-1", 1e12),
         u"state: Invalid offline order item."_s},
        {"a sent line is priced", offlinePricingLine("food-1", 5, OrderItemStatus::sent),
         u"priced"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offlinePricingFailure(offlinePricingOrder(RestaurantOrderType::takeout, {c.line}),
                                        offlinePricingPolicy()),
                  c.outcome);
    }
}
