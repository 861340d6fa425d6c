// The fulfilment rules of an order without widgets: lines falling into location groups, what
// an order still allows, where a reservation may move, what a tracking edit sends and which
// customer searches go out.

#include "features/orders/state/order_fulfillment_rules.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

Json fulfillmentRulesLine(const char *id, Json locationId, Json location, Json status = nullptr)
{
    return {{"id", id},
            {"title", id},
            {"quantity", 1},
            {"price", 1},
            {"location_id", locationId},
            {"location", location},
            {"fulfillment_status", status}};
}

Json fulfillmentRulesLocation(const char *id, const char *name, bool active = true,
                              bool online = true)
{
    return {{"id", id}, {"name", name}, {"is_active", active}, {"fulfills_online_orders", online}};
}

OrderModel fulfillmentRulesOrder(Json members)
{
    Json order = {{"id", "o-1"},
                  {"supports_location_fulfillment", true},
                  {"financial_status", "paid"},
                  {"fulfillment_status", "unfulfilled"},
                  {"line_items", Json::array({fulfillmentRulesLine("l-1", "A", nullptr)})}};
    for (auto it = members.begin(); it != members.end(); ++it)
        order[it.key()] = it.value();
    return OrderModel::fromJson(order);
}

} // namespace

TEST(OrderFulfillmentRulesTest, LinesGroupByLocationInFirstSeenOrder)
{
    const OrderModel order = fulfillmentRulesOrder(
        {{"line_items",
          Json::array({fulfillmentRulesLine("l-1", nullptr, nullptr),
                       fulfillmentRulesLine("l-2", "B", nullptr),
                       fulfillmentRulesLine("l-3", "A", fulfillmentRulesLocation("A", "Main")),
                       fulfillmentRulesLine("l-4", nullptr, fulfillmentRulesLocation("B", "Back"),
                                            "fulfilled"),
                       fulfillmentRulesLine("l-5", "A", nullptr, "partial"),
                       fulfillmentRulesLine("l-6", nullptr, nullptr, "unfulfilled")})}});
    const QList<OrderFulfillmentGroup> groups = orderFulfillmentGroups(order);
    ASSERT_EQ(groups.size(), 3);
    const auto ids = [](const QList<LineItemModel> &lines) {
        QStringList out;
        for (const LineItemModel &line : lines)
            out << line.id();
        return out;
    };
    EXPECT_EQ(groups[0].locationKey, std::nullopt);
    EXPECT_EQ(ids(groups[0].lines), QStringList({"l-1", "l-6"}));
    EXPECT_EQ(groups[0].locationName(), "Location not recorded");
    // A line with only a location record joins the group of that id; the first line names it.
    EXPECT_EQ(ids(groups[1].lines), QStringList({"l-2", "l-4"}));
    EXPECT_EQ(groups[1].locationName(), "Location B");
    EXPECT_EQ(ids(groups[1].outstandingLines()), QStringList({"l-2"}));
    EXPECT_EQ(ids(groups[2].lines), QStringList({"l-3", "l-5"}));
    EXPECT_EQ(groups[2].locationName(), "Main");
    EXPECT_EQ(ids(groups[2].outstandingLines()), QStringList({"l-3"})) << "partial is handled";
}

TEST(OrderFulfillmentRulesTest, WhatAnOrderStillAllows)
{
    struct Case {
        const char *name;
        Json members;
        bool canFulfill;
        bool act, fulfillHere, move, notice;
    };
    const Case cases[] = {
        {"open", Json::object(), true, true, true, true, false},
        {"no permission", Json::object(), false, false, false, false, false},
        {"older server",
         {{"supports_location_fulfillment", false}},
         true,
         false,
         false,
         false,
         true},
        {"older server, no permission",
         {{"supports_location_fulfillment", false}},
         false,
         false,
         false,
         false,
         false},
        {"pickup", {{"fulfillment_type", "pickup"}}, true, true, false, false, false},
        {"partially refunded",
         {{"financial_status", "partially_refunded"}},
         true,
         true,
         true,
         false,
         false},
        {"refunded", {{"financial_status", "refunded"}}, true, false, false, false, false},
        {"cancelled", {{"is_cancelled", true}}, true, false, false, false, false},
        {"closed", {{"closed_at", "2026-03-01T10:00:00Z"}}, true, false, false, false, false},
        {"flagged fulfilled", {{"is_fulfilled", true}}, true, false, false, false, false},
        {"shipped", {{"fulfillment_status", "shipped"}}, true, false, false, false, false},
        {"restocked", {{"fulfillment_status", "restocked"}}, true, false, false, false, false},
        {"partial", {{"fulfillment_status", "partial"}}, true, true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderFulfillmentAvailability a =
            orderFulfillmentAvailability(fulfillmentRulesOrder(c.members), c.canFulfill);
        EXPECT_EQ(a.canAct, c.act);
        EXPECT_EQ(a.canFulfillHere, c.fulfillHere);
        EXPECT_EQ(a.canMove, c.move);
        EXPECT_EQ(a.showsServerNotice, c.notice);
    }
}

TEST(OrderFulfillmentRulesTest, ReservationsMoveToOtherActiveLocationsThatServeTheChannel)
{
    const QList<LocationModel> locations = {
        LocationModel::fromJson(fulfillmentRulesLocation("A", "Main")),
        LocationModel::fromJson(fulfillmentRulesLocation("B", "Back", true, false)),
        LocationModel::fromJson(fulfillmentRulesLocation("C", "Closed", false)),
        LocationModel::fromJson(fulfillmentRulesLocation("D", "Depot"))};
    const auto names = [](const QList<LocationModel> &list) {
        QStringList out;
        for (const LocationModel &location : list)
            out << location.name();
        return out;
    };
    const OrderModel online = fulfillmentRulesOrder({{"source_name", "web"}});
    EXPECT_EQ(names(eligibleFulfillmentLocations(online, locations, u"A"_qs)),
              QStringList({"Depot"}));
    const OrderModel till = fulfillmentRulesOrder({{"source_name", "pos"}});
    EXPECT_EQ(names(eligibleFulfillmentLocations(till, locations, u"A"_qs)),
              QStringList({"Back", "Depot"}));
    const OrderModel flagged = fulfillmentRulesOrder({{"is_pos_order", true}});
    EXPECT_EQ(names(eligibleFulfillmentLocations(flagged, locations, std::nullopt)),
              QStringList({"Main", "Back", "Depot"}));
    EXPECT_EQ(fulfillmentReassignReason(locations[1]), "Fulfillment reassigned to Back");
}

TEST(OrderFulfillmentRulesTest, ATrackingEditSendsOnlyWhatChangedAndClearsWithNull)
{
    const FulfillmentModel current = FulfillmentModel::fromJson(
        {{"id", "f-1"}, {"tracking_company", "DHL "}, {"tracking_number", "TN1"}});
    const auto edit = [](const char *carrier, const char *number, const char *url) {
        return FulfillmentEditResult{fulfillmentEditField(QString::fromUtf8(carrier)),
                                     fulfillmentEditField(QString::fromUtf8(number)),
                                     fulfillmentEditField(QString::fromUtf8(url))};
    };
    struct Case {
        const char *name;
        FulfillmentEditResult edit;
        Json body;
    };
    const Case cases[] = {
        {"untouched (the server's blank trimmed away)", edit(" DHL", "TN1 ", "  "), Json::object()},
        {"number cleared", edit("DHL", "", ""), {{"tracking_number", nullptr}}},
        {"url added, carrier changed",
         edit("UPS", "TN1", "https://t.example/1"),
         {{"tracking_company", "UPS"}, {"tracking_url", "https://t.example/1"}}},
        {"all cleared",
         edit("", "", ""),
         {{"tracking_company", nullptr}, {"tracking_number", nullptr}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FulfillmentTrackingChange change = fulfillmentTrackingChange(current, c.edit);
        EXPECT_EQ(change.toJson(), c.body);
        EXPECT_EQ(change.isEmpty(), c.body.empty());
    }
}

TEST(OrderFulfillmentRulesTest, CustomerAssignmentTexts)
{
    EXPECT_EQ(customerSearchQuery(u" a "_qs), std::nullopt);
    EXPECT_EQ(customerSearchQuery(u""_qs), std::nullopt);
    EXPECT_EQ(customerSearchQuery(u" al "_qs), u"al"_qs);

    EXPECT_EQ(assignCustomerCurrentName(fulfillmentRulesOrder(Json::object())), "Walk-in");
    EXPECT_EQ(assignCustomerCurrentName(fulfillmentRulesOrder({{"customer_name", "   "}})),
              "Walk-in");
    EXPECT_EQ(assignCustomerCurrentName(fulfillmentRulesOrder(
                  {{"customer_name", "Old"}, {"customer", {{"id", 4}, {"name", " Aliya "}}}})),
              "Aliya");
    EXPECT_EQ(assignCustomerCurrentName(
                  fulfillmentRulesOrder({{"customer_name", "Old"}, {"customer", {{"id", 4}}}})),
              "Old");

    const CustomerModel named = CustomerModel::fromJson(
        {{"id", 1}, {"first_name", "aliya"}, {"email", "a@x.test"}, {"phone", "+960 1"}});
    const CustomerModel phoneOnly = CustomerModel::fromJson({{"id", 2}, {"phone", "+960 7"}});
    EXPECT_EQ(customerAvatarLetter(named), "A");
    EXPECT_EQ(customerContactLine(named), "a@x.test • +960 1");
    EXPECT_EQ(customerAvatarLetter(phoneOnly), "+");
    EXPECT_EQ(customerContactLine(phoneOnly), "+960 7");
}
