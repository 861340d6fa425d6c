#include "services/printing/receipt_data.h"

#include "data/models/order_model.h"
#include "support/fake_clock.h"
#include "support/money_reals.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

Json receiptFromOrderTestOrder()
{
    return Json{
        {"id", "O1"},
        {"order_number", 1042},
        {"currency", "USD"},
        {"subtotal_price", 115},
        {"total_tax", 15},
        {"total_discounts", 5},
        {"total_price", 110},
        {"taxes_included", true},
        {"email", "order@shop.mv"},
        {"phone", "+9601111111"},
        {"note", "Gift wrap"},
        {"created_at", "2026-11-02T10:30:00Z"},
        {"customer", {{"id", "C1"}, {"name", "Aisha"}, {"email", "aisha@mail.mv"}}},
        {"line_items", Json::array({
                           {{"id", "L1"},
                            {"title", "Tea"},
                            {"variant_title", "Large"},
                            {"sku", "T-L"},
                            {"quantity", 2},
                            {"price", 3.5},
                            {"subtotal", 0},
                            {"total_discount", 1}},
                           {{"id", "L2"},
                            {"title", "Rice"},
                            {"quantity", 1},
                            {"price", 8},
                            {"subtotal", 6.5},
                            {"entered_quantity", 0.75},
                            {"total_discount", 0}},
                           {{"id", "L3"},
                            {"title", "Tuna"},
                            {"quantity", 0.5},
                            {"price", 120},
                            {"unit_price", 120},
                            {"subtotal", 60},
                            {"sold_by_weight", true},
                            {"sold_by_unit", true},
                            {"entered_quantity", 0.5},
                            {"price_unit_code", "kg"}},
                       })},
    };
}

TEST(ReceiptDataFromOrder, CopiesTheStoredOrderAndTheCallersDetails)
{
    FakeClock clock;
    const ReceiptData receipt =
        ReceiptData::fromOrder(OrderModel::fromJson(receiptFromOrderTestOrder()),
                               {.paymentMethod = "Card",
                                .staffName = "Mina",
                                .storeAddress = "Majeedhee Magu",
                                .storeEmail = "shop@shop.mv",
                                .amountPaid = Money::fromCents(11000),
                                .storeName = "Kelvra Shop",
                                .storePhone = "+9603000000"},
                               clock);

    EXPECT_EQ(receipt.orderNumber(), "#1042");
    EXPECT_EQ(receipt.date(), QDateTime(QDate(2026, 11, 2), QTime(10, 30), Qt::UTC));
    EXPECT_EQ(receipt.storeName(), "Kelvra Shop");
    EXPECT_EQ(receipt.storeAddress(), "Majeedhee Magu");
    EXPECT_EQ(receipt.storePhone(), "+9603000000");
    EXPECT_EQ(receipt.storeEmail(), "shop@shop.mv");
    EXPECT_EQ(realOf(receipt.subtotal()), 115);
    EXPECT_DOUBLE_EQ(receipt.taxRate(), 15); // 15 of a net 100
    EXPECT_EQ(realOf(receipt.taxAmount()), 15);
    EXPECT_EQ(realOf(receipt.total()), 110);
    EXPECT_EQ(realOf(receipt.discountAmount()), 5);
    EXPECT_EQ(receipt.paymentMethod(), "Card");
    EXPECT_EQ(realOf(receipt.amountPaid()), 110);
    EXPECT_TRUE(receipt.pricesIncludeTax());
    EXPECT_EQ(receipt.customerName(), "Aisha");
    EXPECT_EQ(receipt.customerEmail(), "aisha@mail.mv");
    EXPECT_EQ(receipt.customerPhone(), "+9601111111"); // the customer has none
    EXPECT_EQ(receipt.staffName(), "Mina");
    EXPECT_EQ(receipt.note(), "Gift wrap");
    EXPECT_EQ(receipt.currency(), "USD");
    // Every amount is in the order's currency, the caller's amount paid included.
    EXPECT_EQ(receipt.total().currency(), "USD");
    EXPECT_EQ(receipt.amountPaid().currency(), "USD");
    EXPECT_EQ(receipt.changeAmount(), std::nullopt);
    EXPECT_EQ(receipt.tipAmount(), std::nullopt);

    ASSERT_EQ(receipt.items().size(), 3);
    const ReceiptItem &tea = receipt.items()[0];
    EXPECT_EQ(tea.title(), "Tea");
    EXPECT_EQ(tea.variantTitle(), "Large");
    EXPECT_EQ(tea.sku(), "T-L");
    EXPECT_EQ(tea.quantity(), 2);
    EXPECT_EQ(realOf(tea.unitPrice()), 3.5);
    EXPECT_EQ(realOf(tea.lineTotal()), 7); // no subtotal: quantity times price
    EXPECT_EQ(realOf(tea.discount()), 1);
    EXPECT_TRUE(tea.modifiers().isEmpty());
    const ReceiptItem &rice = receipt.items()[1];
    EXPECT_EQ(rice.quantity(), 0.75); // what was weighed, not the stock quantity
    EXPECT_EQ(realOf(rice.lineTotal()), 6.5);
    EXPECT_EQ(rice.discount(), std::nullopt);
    EXPECT_EQ(tea.priceUnit(), std::nullopt);
    const ReceiptItem &tuna = receipt.items()[2];
    EXPECT_EQ(realOf(tuna.unitPrice()), 120);
    EXPECT_EQ(tuna.priceUnit(), "kg"); // printed as MVR 120.00/kg
    EXPECT_EQ(realOf(tuna.lineTotal()), 60);
    EXPECT_EQ(tuna.lineTotal().currency(), "USD");
}

TEST(ReceiptDataFromOrder, TaxRateAndDefaults)
{
    struct Case {
        const char *name;
        Json changes;
        double taxRate;
    };
    const Case cases[] = {
        {"tax on top", {{"taxes_included", false}, {"subtotal_price", 100}}, 15},
        {"no tax", {{"total_tax", 0}}, 0},
        {"net of zero", {{"subtotal_price", 15}}, 0},
        {"net below zero", {{"subtotal_price", 10}}, 0},
    };
    FakeClock clock;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json order = receiptFromOrderTestOrder();
        order.update(c.changes);
        EXPECT_DOUBLE_EQ(ReceiptData::fromOrder(OrderModel::fromJson(order), {}, clock).taxRate(),
                         c.taxRate);
    }

    Json bare = receiptFromOrderTestOrder();
    for (const char *key : {"currency", "created_at", "customer", "total_discounts"})
        bare.erase(key);
    bare["order_name"] = "POS-7";
    const ReceiptData receipt = ReceiptData::fromOrder(OrderModel::fromJson(bare), {}, clock);
    EXPECT_EQ(receipt.orderNumber(), "POS-7");
    EXPECT_EQ(receipt.currency(), "MVR");
    EXPECT_EQ(receipt.date(), clock.now());
    EXPECT_EQ(receipt.customerName(), std::nullopt);
    EXPECT_EQ(receipt.customerEmail(), "order@shop.mv");
    EXPECT_EQ(receipt.discountAmount(), std::nullopt);
    EXPECT_EQ(receipt.storeName(), "");
    EXPECT_EQ(receipt.paymentMethod(), "");
}

} // namespace
