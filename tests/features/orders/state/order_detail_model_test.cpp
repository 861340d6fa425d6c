// The order sheet's rules without widgets: the correction summary, the note, the customer's
// name, the address, the dialled number, the line and batch texts and the permissions.

#include "features/orders/state/order_detail_model.h"

#include "session/auth_state.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

struct OrderAdjustmentCase {
    const char *name;
    Json metadata;
    const char *summary;
};

TEST(OrderDetailModelTest, AdjustmentSummaries)
{
    const Json threeItems = Json::array({{{"title", "A"}, {"quantity", 1}},
                                         {{"title", "B"}, {"quantity", "2"}},
                                         {{"quantity", 1.5}}});
    const std::vector<OrderAdjustmentCase> cases{
        {"amend",
         {{"mode", "amend"},
          {"before", {{"total_price", 100}}},
          {"after", {{"total_price", "120"}, {"currency", "MVR"}, {"items", threeItems}}}},
         "Total MVR 100.00 \u2192 MVR 120.00 \u00b7 1 \u00d7 A, 2 \u00d7 B, +1 more"},
        {"exchange without a replacement total",
         {{"mode", "exchange"},
          {"before", {{"currency", "USD"}}},
          {"result", {{"return_value", 10}, {"store_credit_remaining", "4.5"}}}},
         "Replacement order created \u00b7 USD 4.50 credit remaining"},
        {"a replacement id makes it an exchange",
         {{"after", {{"currency", "MVR"}, {"line_items", Json::array({{{"title", "Tea"}}})}}},
          {"result",
           {{"replacement_order_id", "O9"},
            {"return_value", 10},
            {"replacement_total", 12},
            {"amount_due", 2}}}},
         "MVR 10.00 credit \u2192 MVR 12.00 replacement \u00b7 Tea \u00b7 MVR 2.00 due"},
        {"nothing due and an unreadable total",
         {{"before", {{"total_price", "n/a"}}},
          {"after",
           {{"total_price", 5},
            {"items", Json::array({"x", {{"title", "Y"}, {"quantity", 0.25}}})}}},
          {"result", {{"amount_due", 0}}}},
         "Item, 0.25 \u00d7 Y"},
        {"not maps at all", {{"before", "x"}, {"after", 3}}, ""},
    };
    for (const OrderAdjustmentCase &c : cases)
        EXPECT_EQ(orderAdjustmentSummary(c.metadata), QString::fromUtf8(c.summary)) << c.name;

    const auto titleOf = [](Json metadata) {
        return orderAdjustmentEventTitle(OrderEventModel::fromJson(
            {{"id", "e1"}, {"type", "order_adjusted"}, {"metadata", std::move(metadata)}}));
    };
    EXPECT_EQ(titleOf({{"mode", "exchange"}}), "Exchange completed");
    EXPECT_EQ(titleOf({{"mode", "amend"}}), "Order items amended");
    EXPECT_EQ(titleOf(Json::object()), "Order items amended");
}

TEST(OrderDetailModelTest, NotesCustomersAddressesAndPhones)
{
    EXPECT_EQ(visibleOrderNote(QStringLiteral("channel:whatsapp")), std::nullopt);
    EXPECT_EQ(visibleOrderNote(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(visibleOrderNote(QStringLiteral("Gift\nCHANNEL:  Phone call\nRing twice")),
              QStringLiteral("Gift\nRing twice"));
    EXPECT_EQ(visibleOrderNote(QStringLiteral("Channel: Pigeon")),
              QStringLiteral("Channel: Pigeon"));

    const auto nameOf = [](Json order) {
        order["id"] = "O1";
        return orderCustomerDisplayName(OrderModel::fromJson(order));
    };
    EXPECT_EQ(nameOf({{"email", "sara@example.test"}}), "sara");
    EXPECT_EQ(nameOf({{"email", "@example.test"}}), "@example.test");
    EXPECT_EQ(nameOf(Json::object()), "Walk-in");
    EXPECT_EQ(nameOf({{"customer", {{"id", "C1"}}}}), "Guest");
    EXPECT_EQ(nameOf({{"billing_address", {{"first_name", " Ana "}, {"address1", "x"}}}}), "Ana");
    EXPECT_EQ(orderAvatarLetter(QStringLiteral("\u00e9mile")), QStringLiteral("\u00c9"));

    CustomerAddress countryOnly({.country = QStringLiteral("Maldives")});
    EXPECT_EQ(formatOrderAddress(countryOnly), "Maldives");
    EXPECT_EQ(formatOrderAddress(CustomerAddress(CustomerAddress::Fields{})),
              QStringLiteral("\u2014"));
    EXPECT_EQ(sanitizePhoneForTel(QStringLiteral("+960 (777) 12-34")), "+9607771234");
    EXPECT_EQ(sanitizePhoneForTel(QStringLiteral("call me")), "");
}

TEST(OrderDetailModelTest, BlocksFollowTheOrdersChannelAndState)
{
    const auto order = [](Json json) {
        json["id"] = "O1";
        return OrderModel::fromJson(json);
    };
    const OrderModel paidSale = order({{"is_pos_order", true}, {"financial_status", "paid"}});
    EXPECT_FALSE(hasFulfillmentActivity(paidSale));
    EXPECT_FALSE(showOrderTimeline(paidSale));
    EXPECT_TRUE(
        showOrderTimeline(order({{"is_pos_order", true}, {"financial_status", "pending"}})));
    EXPECT_FALSE(isNonPosOrder(order({{"source_name", "pos"}})));
    EXPECT_TRUE(isNonPosOrder(order({{"source_name", "POS"}})));

    const OrderModel claimed = order(
        {{"insurance_claim",
          {{"id", 7}, {"status", "approved"}, {"expected_amount", "100"}, {"approved_amount", 80}}},
         {"transactions",
          Json::array(
              {{{"gateway", "insurance"}, {"kind", "Sale"}, {"status", "SUCCESS"}, {"amount", 30}},
               {{"gateway", "insurance"},
                {"kind", "refund"},
                {"status", "success"},
                {"amount", 5}}})}});
    const auto figures = orderInsuranceFigures(claimed);
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->claimId, "7");
    EXPECT_EQ(figures->paid, Money::fromCents(3000));
    EXPECT_EQ(figures->outstanding, Money::fromCents(5000))
        << "measured against the approved amount";
    OrderPerms writer;
    writer.canWrite = true;
    EXPECT_TRUE(insurancePaymentOffered(*figures, writer));
    OrderInsuranceFigures denied = *figures;
    denied.status = QStringLiteral("denied");
    EXPECT_FALSE(insurancePaymentOffered(denied, writer));
}

TEST(OrderDetailModelTest, InsuranceFiguresAreSummedInCents)
{
    const auto claimed = [](const char *approved, Json transactions) {
        return OrderModel::fromJson(Json{
            {"id", "O1"},
            {"insurance_claim", {{"id", 7}, {"status", "approved"}, {"approved_amount", approved}}},
            {"transactions", std::move(transactions)}});
    };
    const auto insurer = [](double amount, const char *status = "success") {
        return Json{
            {"gateway", "insurance"}, {"kind", "sale"}, {"status", status}, {"amount", amount}};
    };
    const struct {
        const char *name;
        const char *approved;
        Json transactions;
        double paid;
        double outstanding;
    } cases[] = {
        {"two payments that add up to the approval", "300.30",
         Json::array({insurer(100.10), insurer(200.20)}), 300.30, 0},
        {"a failed insurer payment counts for nothing", "300.30",
         Json::array({insurer(100.10), insurer(200.20, "failure")}), 100.10, 200.20},
        {"more received than approved leaves nothing, never less", "100",
         Json::array({insurer(60), insurer(60.01)}), 120.01, 0},
    };
    OrderPerms writer;
    writer.canWrite = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto figures = orderInsuranceFigures(claimed(c.approved, c.transactions));
        ASSERT_TRUE(figures);
        EXPECT_EQ(figures->paid.cents(), toCents(c.paid));
        EXPECT_EQ(figures->outstanding.cents(), toCents(c.outstanding))
            << "exactly, not within a rounding";
        EXPECT_EQ(insurancePaymentOffered(*figures, writer), c.outstanding > 0);
    }
}

TEST(OrderDetailModelTest, LinesAndBatches)
{
    const auto line = [](Json json) {
        json["id"] = "L1";
        json["title"] = "Tea";
        return LineItemModel::fromJson(json);
    };
    EXPECT_EQ(line({{"quantity", 1.5}}).displayQuantity(), "1.500");
    EXPECT_EQ(line({{"entered_quantity", 0.25}, {"entered_unit_code", "kg"}}).displayQuantity(),
              "0.250 kg");
    EXPECT_EQ(line({{"quantity", 3}, {"price", 10}, {"total_discount", 5}}).displayLineTotalCents(),
              2500);

    const LineItemModel bare = line(
        {{"product_id", "P1"}, {"variant_id", "V9"}, {"product", {{"id", "P1"}, {"vendor", ""}}}});
    EXPECT_TRUE(orderLineNeedsLookup(bare));
    EXPECT_FALSE(orderLineNeedsLookup(line({})));
    const ProductModel product =
        ProductModel::fromJson({{"id", "P1"},
                                {"title", "Tea"},
                                {"vendor", "Leaf"},
                                {"product_type", "Drinks"},
                                {"images", Json::array({{{"src", "https://img.test/1.png"}}})},
                                {"variants", Json::array({{{"id", "V1"}, {"title", "Small"}}})}});
    const OrderLineView view = orderLineView(bare, product);
    EXPECT_EQ(view.picture, QStringLiteral("https://img.test/1.png")) << "no variant matched";
    EXPECT_EQ(view.vendor, QString()) << "an empty vendor stays empty";
    EXPECT_EQ(view.productType, QStringLiteral("Drinks"));

    const auto allocation = [](Json json) {
        json["id"] = "A1";
        return LineItemBatchAllocation::fromJson(json);
    };
    EXPECT_EQ(batchAllocationText(allocation({{"quantity", 0.5}})),
              QStringLiteral("Batch  \u00d70.50"));
    EXPECT_EQ(batchAllocationText(
                  allocation({{"quantity", 4}, {"batch", {{"id", "B"}, {"lot_number", "L7"}}}})),
              QStringLiteral("L7  \u00d74"));
    EXPECT_TRUE(
        batchAllocationFlagged(allocation({{"batch", {{"id", "B"}, {"status", "recalled"}}}})));
    EXPECT_EQ(batchAllocationTooltip(allocation({{"batch_id", "B1"}, {"quantity", 2}}), true),
              "Qty 2\nTap to open batch");
    EXPECT_EQ(batchAllocationTooltip(allocation({{"batch_id", ""}, {"quantity", 2}}), true),
              "Qty 2");
}

TEST(OrderDetailModelTest, PermissionsAndTheInvoiceName)
{
    AuthState refunder({.status = AuthStatus::staffLoggedIn, .permissions = {"orders:refund"}});
    const OrderPerms perms = resolveOrderPerms(refunder);
    EXPECT_TRUE(perms.canRefund);
    EXPECT_FALSE(perms.canWrite);
    EXPECT_FALSE(perms.canMarkPaid);
    AuthState writer({.status = AuthStatus::staffLoggedIn, .permissions = {"orders:write"}});
    EXPECT_FALSE(resolveOrderPerms(writer).canRefund) << "write alone does not refund";
    EXPECT_TRUE(resolveOrderPerms(writer).canCancel);

    EXPECT_EQ(orderInvoiceFileName(OrderModel::fromJson({{"id", "O1"}, {"order_number", 1042}})),
              "invoice-1042.pdf");
    EXPECT_EQ(orderInvoiceFileName(OrderModel::fromJson({{"id", "../../con"}})), "_con.pdf");
    EXPECT_EQ(orderMoneyFormat(std::nullopt)(1520.5), "MVR 1,520.50");
}

} // namespace
