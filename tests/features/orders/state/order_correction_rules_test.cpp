// The order corrections without widgets: which orders and addresses may still be corrected,
// the changes map a details save sends, the e-mail check, the options a settlement offers and
// the check of an insurer payment.

#include "features/orders/state/order_details_rules.h"
#include "features/orders/state/order_payment_rules.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

Json correctionRulesOrder()
{
    return {{"id", "o-1"},
            {"order_number", 1},
            {"financial_status", "paid"},
            {"email", "a@b.mv"},
            {"phone", "+960 7771234"},
            {"note", "Ring twice"},
            {"fulfillment_type", "shipping"},
            {"shipping_address",
             {{"first_name", "Aisha"}, {"address1", "Majeedhee Magu 1"}, {"phone", "7770000"}}},
            {"billing_address", {{"first_name", "Aisha"}, {"company", "Reef Ltd"}}}};
}

OrderModel correctionRulesWith(std::initializer_list<std::pair<const char *, Json>> members)
{
    Json order = correctionRulesOrder();
    for (const auto &[key, value] : members)
        order[key] = value;
    return OrderModel::fromJson(order);
}

} // namespace

TEST(OrderCorrectionRulesTest, DetailsAndAddressesCloseWithTheOrdersState)
{
    struct Case {
        const char *name;
        OrderModel order;
        bool details;
        bool addresses;
    };
    const QList<Case> cases = {
        {"open", correctionRulesWith({}), true, true},
        {"cancelled", correctionRulesWith({{"is_cancelled", true}}), false, false},
        {"cancelled_at", correctionRulesWith({{"cancelled_at", "2026-12-01T10:00:00Z"}}), false,
         false},
        {"closed", correctionRulesWith({{"closed_at", "2026-12-01T10:00:00Z"}}), false, false},
        {"refunded", correctionRulesWith({{"financial_status", "refunded"}}), false, false},
        {"part refunded", correctionRulesWith({{"financial_status", "partially_refunded"}}), false,
         false},
        {"fulfilled", correctionRulesWith({{"is_fulfilled", true}}), true, false},
        {"partial", correctionRulesWith({{"fulfillment_status", "partial"}}), true, false},
        {"unfulfilled", correctionRulesWith({{"fulfillment_status", "unfulfilled"}}), true, true},
        {"ready", correctionRulesWith({{"ready_for_pickup_at", "2026-12-01T10:00:00Z"}}), true,
         false},
        {"picked up", correctionRulesWith({{"picked_up_at", "2026-12-01T10:00:00Z"}}), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canEditOrderDetails(c.order), c.details);
        EXPECT_EQ(canEditOrderAddresses(c.order), c.addresses);
    }
    // A local delivery keeps its shipping address; the billing one stays editable.
    const OrderModel local = correctionRulesWith({{"fulfillment_type", "local_delivery"}});
    EXPECT_FALSE(canEditOrderShippingAddress(local));
    EXPECT_TRUE(canEditOrderAddresses(local));
    // A delivery address is offered only to a shipping order without one.
    EXPECT_FALSE(offersAddDeliveryAddress(correctionRulesWith({})));
    EXPECT_TRUE(offersAddDeliveryAddress(correctionRulesWith({{"shipping_address", nullptr}})));
    EXPECT_TRUE(offersAddDeliveryAddress(
        correctionRulesWith({{"shipping_address", nullptr}, {"fulfillment_type", nullptr}})));
    EXPECT_FALSE(offersAddDeliveryAddress(
        correctionRulesWith({{"shipping_address", nullptr}, {"fulfillment_type", "pickup"}})));
    EXPECT_FALSE(offersAddDeliveryAddress(
        correctionRulesWith({{"shipping_address", nullptr}, {"is_fulfilled", true}})));
}

TEST(OrderCorrectionRulesTest, TheChangesHoldOnlyWhatDiffersNestedUnderItsAddress)
{
    const QList<OrderDetailsField> fields = orderDetailsFields(correctionRulesWith({}));
    ASSERT_EQ(fields.size(), 16);
    EXPECT_EQ(fields[3].key, "reason");
    EXPECT_EQ(fields[4].key, "shipping_address.first_name");
    EXPECT_EQ(fields[15].key, "billing_address.phone");
    QHash<QString, QString> texts;
    for (const OrderDetailsField &field : fields)
        texts.insert(field.key, field.start.value_or(QString()));

    QHash<QString, QString> untouched = texts;
    untouched[u"reason"_s] = u"typo"_s;
    EXPECT_EQ(orderDetailsChanges(fields, untouched), Json::object()) << "a reason is no change";

    QHash<QString, QString> edited = texts;
    edited[u"shipping_address.first_name"_s] = u"  Aishath "_s;
    edited[u"shipping_address.phone"_s] = u"  "_s;
    edited[u"note"_s] = QString();
    edited[u"email"_s] = u" a@b.mv "_s; // the same once trimmed
    EXPECT_EQ(json::dump(orderDetailsChanges(fields, edited)),
              R"({"note":null,"shipping_address":{"first_name":"Aishath","phone":null}})");

    // An order without addresses offers only the four plain fields.
    EXPECT_EQ(orderDetailsFields(correctionRulesWith(
                                     {{"shipping_address", nullptr}, {"billing_address", nullptr}}))
                  .size(),
              4);
}

TEST(OrderCorrectionRulesTest, AnEmailNeedsOneAtADottedDomainAndNoBlanks)
{
    for (const char *good : {"", "a@b.mv", "first.last@shop.example.com"})
        EXPECT_TRUE(isValidOrderEmail(QString::fromUtf8(good))) << good;
    for (const char *bad : {"a@b", "a b@c.mv", "a@b .mv", "@b.mv", "a@@b.mv", "a@b."})
        EXPECT_FALSE(isValidOrderEmail(QString::fromUtf8(bad))) << bad;
}

TEST(OrderCorrectionRulesTest, SettlementOptionsFollowThePreviewOrThePendingAttempt)
{
    const Json preview = {
        {"amount", "20.5"},
        {"original_payment",
         {{"available", true},
          {"allocations", Json::array({{{"gateway", "stripe"}, {"amount", 20.5}}})}}},
        {"store_credit", {{"available", "true"}, {"reason", "No customer on the order."}}}};
    ExcessSettlementOptions options =
        excessSettlementOptions(ExcessSettlementPreview::fromJson(preview));
    EXPECT_TRUE(options.originalPayment.available);
    EXPECT_FALSE(options.storeCredit.available) << "only an exact true";
    EXPECT_EQ(options.storeCredit.reason, u"No customer on the order."_s);
    ASSERT_EQ(options.allocations.size(), 1);
    EXPECT_FALSE(options.needsManualStep) << "the card gateway pays back by itself";

    Json withCash = preview;
    withCash["original_payment"]["allocations"].push_back({{"gateway", "cash"}, {"amount", 5}});
    withCash["original_payment"]["allocations"].push_back("not a map");
    options = excessSettlementOptions(ExcessSettlementPreview::fromJson(withCash));
    EXPECT_EQ(options.allocations.size(), 2);
    EXPECT_TRUE(options.needsManualStep);

    const Json refused = {{"original_payment", {{"available", false}, {"reason", "Expired."}}},
                          {"pending_settlement",
                           {{"idempotency_key", "k-1"},
                            {"method", "original_payment"},
                            {"allocations", Json::array({{{"amount", 3}}, {{"amount", "4"}}})}}}};
    const ExcessSettlementPreview held = ExcessSettlementPreview::fromJson(refused);
    ASSERT_TRUE(held.pending());
    EXPECT_EQ(held.pending()->idempotencyKey, "k-1");
    options = excessSettlementOptions(held);
    EXPECT_TRUE(options.originalPayment.available);
    EXPECT_EQ(options.originalPayment.reason, std::nullopt) << "the attempt's own option";
    ASSERT_EQ(options.allocations.size(), 2);
    EXPECT_EQ(options.allocations[0].gateway, "Payment");
    EXPECT_EQ(options.allocations[0].amountCents, 300);
    EXPECT_EQ(options.allocations[1].amountCents, 0) << "an allocation counts a number only";

    EXPECT_EQ(ExcessSettlementPreview::fromJson(Json::object()).amountCents(), 0);
    EXPECT_EQ(ExcessSettlementPreview::fromJson(preview).amountCents(), 2050) << "numeric text";
    EXPECT_EQ(excessSettlementMoney(u"USD"_s, 2050), "USD 20.50");
    // Beyond the shop's range no preview is read.
    EXPECT_ANY_THROW(ExcessSettlementPreview::fromJson({{"amount", 1e12}}));
    const auto outcome = [](const Json &record) {
        return excessSettlementOutcomeMessage(ExcessSettlementRecord::fromJson(record));
    };
    EXPECT_EQ(outcome({{"status", "pending"}, {"method", "store_credit"}}),
              "Refund submitted and pending gateway confirmation");
    EXPECT_EQ(outcome({{"method", "store_credit"}}), "Excess payment issued as store credit");
    EXPECT_EQ(outcome({{"method", "original_payment"}}),
              "Refund recorded to original payment methods");
}

TEST(OrderCorrectionRulesTest, AnInsurerPaymentIsAPositiveAmountUpToTheOutstanding)
{
    const struct {
        const char *text;
        double outstanding;
        const char *error;
    } cases[] = {
        {"300", 500, nullptr},
        {" 500.00 ", 500, nullptr},
        {"600", 500, "Amount exceeds the outstanding balance"},
        {"500.01", 500, "Amount exceeds the outstanding balance"},
        {"0", 500, "Enter a valid amount"},
        {"-5", 500, "Enter a valid amount"},
        {"abc", 500, "Enter a valid amount"},
        {"1.005", 500, "Enter a valid amount"},
        {"", 500, "Enter a valid amount"},
        // 0.1 + 0.2 outstanding is 0.30 in cents, not a hair above it.
        {"0.30", 0.1 + 0.2, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QString> error =
            insurerPaymentAmountError(QString::fromUtf8(c.text), Money::fromReal(c.outstanding));
        if (c.error)
            EXPECT_EQ(error, QString::fromUtf8(c.error));
        else
            EXPECT_FALSE(error.has_value()) << error->toStdString();
    }
}
