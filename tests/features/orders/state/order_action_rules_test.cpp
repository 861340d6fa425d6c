// The action bar's rules without widgets: which buttons each order offers to each set of
// permissions, the excess that offers a settlement, and the values its dialogs hand back.

#include "features/orders/state/order_action_rules.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

OrderModel actionRulesOrder(Json members)
{
    Json order = {
        {"id", "O1"},
        {"financial_status", "paid"},
        {"is_paid", true},
        {"fulfillment_status", "unfulfilled"},
        {"source_name", "web"},
        {"total_price", 100},
        {"email", "a@example.test"},
        {"transactions",
         Json::array(
             {{{"kind", "sale"}, {"gateway", "card"}, {"status", "success"}, {"amount", 100}}})}};
    for (auto it = members.begin(); it != members.end(); ++it)
        order[it.key()] = it.value();
    return OrderModel::fromJson(order);
}

Json actionRulesMerged(Json base, const Json &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        base[it.key()] = it.value();
    return base;
}

const OrderPerms kActionRulesNone{};
const OrderPerms kActionRulesAll{true, true, true, true, true, true};

QStringList actionRulesLabels(const OrderModel &order, const OrderPerms &perms,
                              OrderActionGuards guards = {})
{
    OrderActionBarInputs inputs = orderActionBarInputs(order, perms);
    inputs.guards = guards;
    QStringList labels;
    for (const OrderActionButton &button : orderActionButtons(inputs))
        labels << button.label;
    return labels;
}

struct ActionRulesCase {
    const char *name;
    Json members;
    OrderPerms perms;
    QStringList expected;
};

TEST(OrderActionRulesTest, EachOrderOffersItsButtonsInBarOrder)
{
    const Json voided = {{"is_cancelled", true},
                         {"financial_status", "voided"},
                         {"is_paid", false},
                         {"email", nullptr}};
    const Json pickup = {
        {"fulfillment_type", "pickup"}, {"source_name", "pos"}, {"is_pos_order", true}};
    const std::vector<ActionRulesCase> cases{
        {"no permission, cancelled and voided: nothing", voided, kActionRulesNone, {}},
        {"no permission, paid: what needs none",
         {},
         kActionRulesNone,
         {"Print receipt", "Send receipt", "Print invoice", "Download invoice"}},
        {"every permission, a paid web order",
         {},
         kActionRulesAll,
         {"Assign customer", "Fulfill order", "Print receipt", "Send receipt", "Print invoice",
          "Download invoice", "Return / Refund", "Cancel order"}},
        // A cancelled order has nothing left to hand over.
        {"cancelled: no fulfil, pickup, progress, invoice, refund or cancel",
         {{"is_cancelled", true}, {"fulfillment_status", "partial"}},
         kActionRulesAll,
         {"Assign customer", "Print receipt", "Send receipt"}},
        {"pending local delivery, started",
         {{"financial_status", "pending"},
          {"is_paid", false},
          {"fulfillment_type", "local_delivery"},
          {"fulfillment_status", "partial"},
          {"customer_id", "C9"}},
         kActionRulesAll,
         {"Change customer", "Hand off for delivery", "Update delivery progress", "Mark as paid",
          "Print invoice", "Download invoice", "Payment proofs", "Cancel order"}},
        {"pickup, not ready",
         pickup,
         kActionRulesAll,
         {"Assign customer", "Mark ready for pickup", "Print receipt", "Send receipt",
          "Print invoice", "Download invoice", "Return / Refund", "Cancel order"}},
        {"pickup, ready",
         actionRulesMerged(pickup, {{"ready_for_pickup_at", "2026-01-02T10:00:00Z"}}),
         kActionRulesAll,
         {"Assign customer", "Mark picked up", "Print receipt", "Send receipt", "Print invoice",
          "Download invoice", "Return / Refund", "Cancel order"}},
        {"pickup, picked up",
         actionRulesMerged(pickup, {{"ready_for_pickup_at", "2026-01-02T10:00:00Z"},
                                    {"picked_up_at", "2026-01-02T11:00:00Z"}}),
         OrderPerms{false, true, false, false, false, false},
         {"Print receipt", "Print invoice", "Download invoice"}},
        // Paid at the till, nothing to ship: no fulfilment buttons at all.
        {"paid till order without shipping",
         {{"is_pos_order", true}, {"source_name", "pos"}, {"fulfillment_status", "fulfilled"}},
         OrderPerms{false, true, false, false, false, false},
         {"Print receipt", "Print invoice", "Download invoice"}},
        {"served by the location groups",
         {{"supports_location_fulfillment", true}},
         OrderPerms{false, true, false, false, false, false},
         {"Print receipt", "Send receipt", "Print invoice", "Download invoice"}},
        {"partially refunded: refund stays, cancel goes",
         {{"financial_status", "partially_refunded"}, {"is_paid", false}},
         OrderPerms{false, false, true, true, false, false},
         {"Print invoice", "Download invoice", "Return / Refund"}},
    };
    for (const ActionRulesCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(actionRulesLabels(actionRulesOrder(c.members), c.perms), c.expected);
    }
}

TEST(OrderActionRulesTest, TheGuardedButtonsFollowTheirGuardsAndPermissions)
{
    const OrderActionGuards every{true, true, true};
    const OrderModel order = actionRulesOrder({{"supports_location_fulfillment", true}});
    EXPECT_EQ(actionRulesLabels(order, kActionRulesAll, every).mid(0, 4),
              (QStringList{"Edit items", "Exchange", "Edit details", "Assign customer"}));
    // Exchange needs the refund right as well as the write right.
    EXPECT_EQ(actionRulesLabels(order, OrderPerms{true, false, false, false, false, false}, every)
                  .mid(0, 2),
              (QStringList{"Edit items", "Edit details"}));
    EXPECT_TRUE(actionRulesLabels(order, kActionRulesNone, every).indexOf("Edit items") < 0);
}

TEST(OrderActionRulesTest, ASettlementIsOfferedOnlyForMoneyPaidBeyondTheTotal)
{
    const OrderActionGuards guards{false, false, true};
    const auto offers = [&](Json transactions) {
        return actionRulesLabels(actionRulesOrder({{"transactions", transactions}}),
                                 kActionRulesAll, guards)
            .contains("Settle refund due");
    };
    const auto sale = [](const char *gateway, double amount, const char *kind = "sale",
                         const char *status = "success") {
        return Json{{"kind", kind}, {"gateway", gateway}, {"status", status}, {"amount", amount}};
    };
    EXPECT_FALSE(offers(Json::array({sale("card", 100.00)})));
    EXPECT_TRUE(offers(Json::array({sale("card", 100.01)})));
    EXPECT_TRUE(offers(Json::array({sale("card", 60), sale("cash", 40.01, "capture")})));
    // Store credit and insurance never count towards the excess; failures and refunds neither.
    EXPECT_FALSE(offers(Json::array({sale("card", 100), sale("credit", 50)})));
    EXPECT_FALSE(offers(Json::array({sale("card", 100), sale("insurance", 50)})));
    EXPECT_FALSE(offers(Json::array({sale("card", 100), sale("card", 5, "sale", "failed")})));
    EXPECT_FALSE(offers(Json::array({sale("card", 120), sale("card", 20, "refund")})));
    EXPECT_EQ(
        orderExcessPaidCents(actionRulesOrder(
            {{"transactions", Json::array({sale("card", 120.1), sale("card", 20, "refund")})}})),
        10010);
}

TEST(OrderActionRulesTest, ReceiptsGoToTillOrdersWithWriteAndToPaidOrdersWithAnEmail)
{
    const OrderPerms write{true, false, false, false, false, false};
    const auto sends = [](Json members, const OrderPerms &perms) {
        return actionRulesLabels(actionRulesOrder(members), perms).contains("Send receipt");
    };
    EXPECT_TRUE(
        sends({{"source_name", "pos_offline"}, {"is_paid", false}, {"financial_status", "pending"}},
              write));
    EXPECT_FALSE(sends({{"source_name", "pos_offline"}}, kActionRulesNone));
    EXPECT_FALSE(sends({{"source_name", "pos"}, {"is_cancelled", true}}, write));
    // Presence only: an empty address still counts, the customer's stands in for the order's.
    EXPECT_TRUE(sends({{"email", ""}}, kActionRulesNone));
    EXPECT_TRUE(
        sends({{"email", nullptr}, {"customer", {{"email", "c@example.test"}}}}, kActionRulesNone));
    EXPECT_FALSE(sends({{"email", nullptr}}, kActionRulesNone));
    EXPECT_FALSE(sends({{"financial_status", "pending"}, {"is_paid", false}}, kActionRulesNone));
}

TEST(OrderActionRulesTest, TheDialogsHandBackTrimmedTextsAndOnlyTheFieldsTheirStageShows)
{
    EXPECT_EQ(orderCancelReason(u"   "_s), QString());
    EXPECT_EQ(orderCancelReason(u"  Wrong size \n"_s), u"Wrong size"_s);
    EXPECT_EQ(orderDialogText(u"  "_s), std::nullopt);

    OrderTrackingFields fields{u"in_transit"_s, u" DHL "_s, u" TN1 "_s, u"https://t.example"_s,
                               u"Male"_s,       u"  "_s,    false,      true};
    OrderEventInput event = orderTrackingEvent(fields);
    EXPECT_EQ(event.carrier, u"DHL"_s);
    EXPECT_EQ(event.trackingNumber, u"TN1"_s);
    EXPECT_EQ(event.location, u"Male"_s);
    EXPECT_EQ(event.description, std::nullopt);
    EXPECT_FALSE(event.isCustomerVisible);
    for (const char *hidden : {"processing", "note_added"}) {
        fields.type = QString::fromLatin1(hidden);
        event = orderTrackingEvent(fields);
        EXPECT_EQ(event.type, fields.type);
        EXPECT_FALSE(event.trackingNumber || event.carrier || event.trackingUrl || event.location)
            << hidden;
    }

    EXPECT_EQ(fulfillLineQuantityText(3), u"3.0"_s);
    EXPECT_EQ(fulfillLineQuantityText(1.5), u"1.5"_s);
    const auto line = [](Json variant) {
        return LineItemModel::fromJson(
            {{"id", "L1"}, {"title", "Shirt"}, {"quantity", 3}, {"variant_title", variant}});
    };
    EXPECT_EQ(fulfillLineSubtitle(line("Large")), u"Qty 3.0 · Large"_s);
    EXPECT_EQ(fulfillLineSubtitle(line(nullptr)), u"Qty 3.0"_s);

    QStringList gateways;
    for (const OrderChoice &choice : orderMarkPaidGateways())
        gateways << choice.value;
    EXPECT_EQ(gateways,
              (QStringList{"cash", "card", "bank_transfer", "cash_on_delivery", "other"}));
}

} // namespace

TEST(OrderActionRules, AnAdjustmentReportsItsDuesAsTheServerSentThem)
{
    const struct {
        const char *name;
        Json result;
        std::optional<QString> currency;
        const char *message;
    } cases[] = {
        {"amended",
         {{"amount_due", 12.5}, {"refund_due", "0.00"}},
         QStringLiteral("MVR"),
         "Order items updated; payment due: MVR 12.5; refund due: 0.00"},
        {"exchanged into a replacement",
         {{"amount_due", 0}, {"refund_due", 4}, {"replacement_order", {{"order_number", 1043}}}},
         QStringLiteral("USD"),
         "Replacement order #1043 created; payment due: USD 0; refund due: 4"},
        {"no currency on the order",
         {{"amount_due", "3.00"}, {"refund_due", nullptr}},
         std::nullopt,
         "Order items updated; payment due:  3.00; refund due: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orderAdjustmentOutcomeMessage(c.result, c.currency).toStdString(), c.message);
    }
    const std::optional<OrderModel> replacement =
        orderAdjustmentReplacement({{"replacement_order", {{"id", "O9"}}}});
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->id(), "O9");
    EXPECT_FALSE(orderAdjustmentReplacement({{"replacement_order", "O9"}})) << "not an object";
    EXPECT_FALSE(orderAdjustmentReplacement(Json::object()));
}
