// The refund form's rules: whole units per line (a weighed line never reaches past its
// quantity), the amount shown, the lines sent in the order they were chosen, the reason, and
// the texts the screen shows of the order.

#include "features/orders/state/refund_form.h"
#include "session/auth_state.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

OrderModel refundFormOrder()
{
    return OrderModel::fromJson(
        {{"id", "O1"},
         {"financial_status", "paid"},
         {"is_paid", true},
         {"total_price", 210},
         {"line_items",
          Json::array({{{"id", "L1"}, {"title", "Tea"}, {"price", 10}, {"quantity", 3}},
                       {{"id", "L2"},
                        {"title", "Reef fish"},
                        {"price", 120},
                        {"quantity", 1.5},
                        {"sold_by_weight", true}}})}});
}

RefundForm refundFormFor(const OrderModel &order)
{
    return RefundForm(order, RefundService::checkRefundEligibility(order));
}

} // namespace

TEST(RefundFormTest, ALineOffersItsWholeUnitsOnly)
{
    struct Case {
        double quantity;
        std::int64_t units;
    };
    const Case cases[] = {{3, 3}, {1.5, 1}, {0.5, 0}, {2.9999999999, 3}, {0, 0}, {-2, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        const LineItemModel line =
            LineItemModel::fromJson({{"id", "L"}, {"title", "x"}, {"quantity", c.quantity}});
        EXPECT_EQ(refundableUnits(line), c.units);
    }

    RefundForm form = refundFormFor(refundFormOrder());
    form.setFullRefund(false);
    form.increase(QStringLiteral("L2"));
    EXPECT_FALSE(form.canIncrease(QStringLiteral("L2"))) << "1.5 kg stops at 1";
    form.increase(QStringLiteral("L2"));
    EXPECT_EQ(form.count(QStringLiteral("L2")), 1);
    EXPECT_FALSE(form.canIncrease(QStringLiteral("nope")));
}

TEST(RefundFormTest, PartialSendsTheChosenUnitsInChoiceOrderAndFullSendsNoLines)
{
    RefundForm form = refundFormFor(refundFormOrder());
    EXPECT_EQ(form.amountCents(), 21000) << "full: all that is left";

    form.setFullRefund(false);
    EXPECT_EQ(form.amountCents(), 0);
    form.increase(QStringLiteral("L2"));
    form.increase(QStringLiteral("L1"));
    form.increase(QStringLiteral("L1"));
    form.decrease(QStringLiteral("L2"));
    EXPECT_FALSE(form.canDecrease(QStringLiteral("L2")));
    EXPECT_EQ(form.amountCents(), 2000);
    form.setRestock(false);
    const QList<RefundLineItem> lines = form.lines();
    ASSERT_EQ(lines.size(), 1) << "a line brought back to 0 is not sent";
    EXPECT_EQ(lines[0].lineItemId, "L1");
    EXPECT_EQ(lines[0].quantity, 2);
    EXPECT_FALSE(lines[0].restock);

    const RefundRequest partial = form.request(Money::fromCents(1950), QStringLiteral("k1"));
    ASSERT_TRUE(partial.lines.has_value());
    EXPECT_EQ(partial.amount, Money::fromCents(1950)) << "the previewed amount, not the form's";
    EXPECT_EQ(partial.idempotencyKey, "k1");

    form.setFullRefund(true);
    EXPECT_EQ(form.count(QStringLiteral("L1")), 2) << "full keeps the counts";
    EXPECT_FALSE(form.request(Money::fromCents(21000), QStringLiteral("k1")).lines.has_value())
        << "but sends none";
    form.setFullRefund(false);
    EXPECT_EQ(form.count(QStringLiteral("L1")), 0) << "partial again starts empty";
}

TEST(RefundFormTest, TheReasonIsTheChipOrTheTextAsTyped)
{
    RefundForm form = refundFormFor(refundFormOrder());
    EXPECT_EQ(form.reasonToSend(), std::nullopt);
    form.toggleReason(QStringLiteral("Wrong item"));
    EXPECT_EQ(form.reasonToSend(), QStringLiteral("Wrong item"));
    form.toggleReason(QStringLiteral("Wrong item"));
    EXPECT_EQ(form.reasonToSend(), std::nullopt) << "the chosen chip again clears it";
    form.toggleReason(QStringLiteral("Other"));
    EXPECT_TRUE(form.asksCustomReason());
    EXPECT_EQ(form.reasonToSend(), QString()) << "empty text is sent empty";
    form.setCustomReason(QStringLiteral("  broke in transit "));
    EXPECT_EQ(form.reasonToSend(), QStringLiteral("  broke in transit "));
    EXPECT_EQ(refundReasons().size(), 7);
}

TEST(RefundFormTest, TheOrderTextsAndTheRight)
{
    EXPECT_EQ(refundDateText(QDateTime(QDate(2024, 3, 5), QTime(9, 7), Qt::UTC)), "5/3/2024 9:07");
    EXPECT_EQ(refundDateText(std::nullopt), "N/A");
    EXPECT_EQ(refundQuantityText(2), "2.0");
    EXPECT_EQ(refundQuantityText(1.5), "1.5");
    EXPECT_EQ(refundQuantityText(0.125), "0.125");

    const Json customer = {{"id", "C1"}, {"name", "Ali Shareef"}};
    EXPECT_EQ(refundCustomerText(OrderModel::fromJson({{"customer_name", "  Hawwa "}})), "Hawwa");
    EXPECT_EQ(
        refundCustomerText(OrderModel::fromJson({{"customer_name", "  "}, {"customer", customer}})),
        "Ali Shareef");
    EXPECT_EQ(refundCustomerText(OrderModel::fromJson(Json::object())), "Walk-in");

    EXPECT_FALSE(mayRefundOrders(AuthState({.permissions = {"orders:write"}})));
    EXPECT_TRUE(mayRefundOrders(AuthState({.permissions = {"orders:refund"}})));
}

namespace {

Json refundFormReturn(const char *status, const char *type, const char *lineId, int quantity,
                      std::optional<double> refund = std::nullopt)
{
    Json line = {{"id", "RL"},
                 {"return_id", "R"},
                 {"order_line_item_id", lineId},
                 {"product_title", "Item"},
                 {"quantity", quantity}};
    if (refund)
        line["refund_amount"] = *refund;
    return {{"id", "R"},        {"return_number", "RET-1"}, {"order_id", "O1"},
            {"status", status}, {"return_type", type},      {"line_items", Json::array({line})}};
}

} // namespace

TEST(RefundFormTest, ALineOffersOnlyWhatItsReturnsDoNotHold)
{
    Json order = refundFormOrder().toJson();
    order["transactions"] = {{{"kind", "refund"}, {"status", "success"}, {"amount", 10}}};
    order["financial_status"] = "partially_refunded";
    QList<ReturnRequestModel> returns;
    for (const Json &entry : {refundFormReturn("completed", "refund", "L1", 1, 10.0),
                              refundFormReturn("requested", "refund", "L1", 1),
                              refundFormReturn("declined", "refund", "L1", 1),
                              refundFormReturn("cancelled", "store_credit", "L1", 1),
                              refundFormReturn("completed", "exchange", "L2", 1)})
        returns << ReturnRequestModel::fromJson(entry);
    const OrderModel read = OrderModel::fromJson(order);
    RefundForm form(read, RefundService::checkRefundEligibility(read), returns);
    form.setFullRefund(false);

    EXPECT_EQ(form.held(QStringLiteral("L1")), (OrderLineReturns{1, 1000, 1}));
    EXPECT_EQ(form.offeredUnits(QStringLiteral("L1")), 1) << "3 less one refunded, one in return";
    form.increase(QStringLiteral("L1"));
    EXPECT_FALSE(form.canIncrease(QStringLiteral("L1")));
    form.increase(QStringLiteral("L1"));
    EXPECT_EQ(form.count(QStringLiteral("L1")), 1);
    EXPECT_EQ(form.offeredUnits(QStringLiteral("L2")), 0) << "exchanged: not offered";
    EXPECT_FALSE(form.canIncrease(QStringLiteral("L2")));
    EXPECT_EQ(orderLineReturnsText(form.held(QStringLiteral("L1")),
                                   orderMoneyFormat(QStringLiteral("MVR"))),
              QStringLiteral("Refunded 1 · MVR 10.00 · In returns: 1"));
    EXPECT_EQ(orderLineReturnsText({}, orderMoneyFormat(QStringLiteral("MVR"))), QString());

    // 210 paid, 10 refunded: 200.00 may go, a cent more may not.
    EXPECT_EQ(form.overRefundable(Money::fromCents(20000, QStringLiteral("MVR"))), std::nullopt);
    EXPECT_EQ(
        form.overRefundable(Money::fromCents(20001, QStringLiteral("MVR"))),
        QStringLiteral(
            "A refund of MVR 200.01 is more than the MVR 200.00 this order still has to refund."));
}

TEST(RefundFormTest, AHeldRequestShowsItsChoices)
{
    RefundForm form = refundFormFor(refundFormOrder());
    RefundRequest held;
    held.orderId = QStringLiteral("O1");
    held.lines = QList<RefundLineItem>{{QStringLiteral("L1"), 2, false}};
    held.reason = QStringLiteral("Damaged box");
    held.restock = false;
    form.showRequest(held);
    EXPECT_FALSE(form.isFullRefund());
    EXPECT_EQ(form.count(QStringLiteral("L1")), 2);
    EXPECT_TRUE(form.asksCustomReason());
    EXPECT_EQ(form.reasonToSend(), QStringLiteral("Damaged box"));
    EXPECT_FALSE(form.restock());

    held.lines.reset();
    held.reason = QStringLiteral("Wrong item");
    form.showRequest(held);
    EXPECT_TRUE(form.isFullRefund());
    EXPECT_EQ(form.selectedReason(), QStringLiteral("Wrong item"));
}

namespace {

// Rice 2 × 40.10, water 5.00 untaxed, oil 3 × 10.00 under 7 % GST: 7.71 on 110.20, of which
// the rice carries 5.61 and the oil 2.10 (shared by their value, as the server shares it).
Json refundFormTaxedOrder(bool included)
{
    const auto line = [](const char *id, const char *title, double price, int quantity,
                         bool taxable) {
        return Json{{"id", id},           {"title", title},
                    {"price", price},     {"quantity", quantity},
                    {"taxable", taxable}, {"subtotal", price * quantity}};
    };
    return {{"id", "O2"},
            {"financial_status", "paid"},
            {"is_paid", true},
            {"currency", "MVR"},
            {"subtotal_price", 115.2},
            {"total_tax", 7.71},
            {"taxes_included", included},
            {"total_price", included ? 115.2 : 122.91},
            {"line_items",
             Json::array({line("L1", "Rice", 40.1, 2, true), line("L2", "Water", 5, 1, false),
                          line("L3", "Oil", 10, 3, true)})}};
}

} // namespace

TEST(RefundFormTest, ChosenUnitsComeWithTheirShareOfTheLinesTax)
{
    struct Case {
        const char *name;
        bool included;
        int riceGivenBack;     // units of rice an earlier refund already gave back
        double refundedBefore; // what the order's refunds gave back
        QList<std::pair<const char *, int>> chosen;
        std::int64_t cents;
    };
    const Case cases[] = {
        {"one unit of a two-unit line takes half its tax, rounded", false, 0, 0, {{"L1", 1}}, 4291},
        {"the last unit takes what rounding left", false, 1, 42.91, {{"L1", 1}}, 4290},
        {"the whole line comes back to the cent", false, 0, 0, {{"L1", 2}}, 8581},
        {"a line without tax is its price", false, 0, 0, {{"L2", 1}}, 500},
        {"lines add up", false, 0, 0, {{"L2", 1}, {"L3", 3}}, 3710},
        {"a price that includes its tax is the price", true, 0, 0, {{"L1", 1}}, 4010},
        {"never more than the order has left", false, 0, 100, {{"L1", 2}}, 2291},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json order = refundFormTaxedOrder(c.included);
        QList<ReturnRequestModel> returns;
        if (c.refundedBefore > 0) {
            order["financial_status"] = "partially_refunded";
            order["transactions"] = {
                {{"kind", "refund"}, {"status", "success"}, {"amount", c.refundedBefore}}};
        }
        if (c.riceGivenBack > 0)
            returns << ReturnRequestModel::fromJson(
                refundFormReturn("completed", "refund", "L1", c.riceGivenBack, c.refundedBefore));
        const OrderModel read = OrderModel::fromJson(order);
        RefundForm form(read, RefundService::checkRefundEligibility(read), returns);
        form.setFullRefund(false);
        for (const auto &[lineId, units] : c.chosen)
            for (int i = 0; i < units; ++i)
                form.increase(QString::fromLatin1(lineId));
        EXPECT_EQ(form.amountCents(), c.cents);
    }
}
