// The receipt of a paid cart: its lines, the tax rate in percent, the customer block and the
// date taken from the clock.

#include "features/register/state/cart_receipt.h"

#include "services/printing/receipt_pdf_generator.h"
#include "support/fake_clock.h"
#include "support/record_printers.h"

#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>
#include <QtPdf/QPdfDocument>
#include <gtest/gtest.h>

using namespace kelvra;

namespace {

std::optional<Money> cartReceiptMoney(std::optional<double> amount)
{
    return amount ? std::optional<Money>(Money::fromReal(*amount)) : std::nullopt;
}

} // namespace
using namespace kelvra::test;

TEST(ReceiptItemFromCartItem, AmountPriceAndOverride)
{
    struct Case {
        const char *name;
        CartItem item;
        double quantity, unitPrice, lineTotal;
        std::optional<double> discount, originalPrice;
        std::optional<QString> priceUnit = std::nullopt;
    };
    const Case cases[] = {
        {"counted with a line discount",
         CartItem(
             {.id = "1", .title = "Tea", .priceCents = 250, .quantity = 3, .discountCents = 100}),
         3, 2.5, 7.5, 1.0, std::nullopt},
        {"weighed",
         CartItem({.id = "2",
                   .title = "Apples",
                   .priceCents = 600,
                   .quantity = 1,
                   .soldByWeight = true,
                   .weight = 0.5,
                   .unitPriceCents = 1200}),
         0.5, 12.0, 6.0, std::nullopt, std::nullopt, "kg"},
        {"weighed in its own unit",
         CartItem({.id = "2g",
                   .title = "Saffron",
                   .priceCents = 900,
                   .quantity = 1,
                   .soldByWeight = true,
                   .weight = 3,
                   .weightUnit = "g",
                   .unitPriceCents = 300}),
         3, 3.0, 9.0, std::nullopt, std::nullopt, "g"},
        {"entered amount wins over weight",
         CartItem({.id = "3",
                   .title = "Cable",
                   .priceCents = 500,
                   .quantity = 1,
                   .soldByUnit = true,
                   .weight = 9.0,
                   .unitPriceCents = 200,
                   .enteredQuantity = 2.5}),
         2.5, 2.0, 5.0, std::nullopt, std::nullopt, "each"},
        {"price overridden",
         CartItem({.id = "4",
                   .title = "Mug",
                   .priceCents = 800,
                   .quantity = 2,
                   .originalPriceCents = 1000}),
         2, 8.0, 16.0, std::nullopt, 10.0},
        {"original price equal to the price",
         CartItem({.id = "5",
                   .title = "Mug",
                   .priceCents = 1000,
                   .quantity = 1,
                   .originalPriceCents = 1000}),
         1, 10.0, 10.0, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ReceiptItem item = receiptItemFromCartItem(c.item);
        EXPECT_EQ(item.title(), c.item.title());
        EXPECT_DOUBLE_EQ(item.quantity(), c.quantity);
        EXPECT_EQ(item.unitPrice(), Money::fromReal(c.unitPrice));
        EXPECT_EQ(item.lineTotal(), Money::fromReal(c.lineTotal));
        EXPECT_EQ(item.discount(), cartReceiptMoney(c.discount));
        EXPECT_EQ(item.originalPrice(), cartReceiptMoney(c.originalPrice));
        EXPECT_EQ(item.priceUnit(), c.priceUnit);
        EXPECT_TRUE(item.modifiers().isEmpty());
        EXPECT_FALSE(item.note());
    }
}

TEST(ReceiptDataFromCart, CarriesTheSaleWithCustomerAndClockTime)
{
    FakeClock clock;
    clock.setNow(QDateTime(QDate(2025, 1, 1), QTime(0, 5), Qt::UTC));
    const ReceiptCartSale sale{
        .orderNumber = "#1042",
        .storeName = "Lagoon Mart",
        .items = {CartItem({.id = "1",
                            .title = "Tea",
                            .variantTitle = "Green",
                            .sku = "T1",
                            .priceCents = 250,
                            .quantity = 2})},
        .subtotal = Money::fromReal(5.0, "MVR"),
        .taxRate = 0.154,
        .taxAmount = Money::fromReal(0.77, "MVR"),
        .total = Money::fromReal(5.77, "MVR"),
        .discountCode = "SAVE5",
        .paymentMethod = "Cash",
        .amountPaid = Money::fromReal(10.0, "MVR"),
        .changeAmount = Money::fromReal(4.23, "MVR"),
        .customer = CustomerModel({.id = "c9",
                                   .email = "ada@example.com",
                                   .firstName = "Ada",
                                   .lastName = "Lovelace",
                                   .phone = "+960 7771234"}),
        .currency = "MVR",
    };

    const ReceiptData receipt = receiptDataFromCart(sale, clock);
    EXPECT_EQ(receipt.orderNumber(), "#1042");
    EXPECT_DOUBLE_EQ(receipt.taxRate(), 15.4);
    EXPECT_EQ(receipt.date(), clock.now());
    EXPECT_EQ(receipt.date().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(receipt.customerName(), "Ada Lovelace");
    EXPECT_EQ(receipt.customerEmail(), "ada@example.com");
    EXPECT_EQ(receipt.customerPhone(), "+960 7771234");
    ASSERT_EQ(receipt.items().size(), 1);
    EXPECT_EQ(receipt.items()[0].displayName(), "Tea - Green");
    EXPECT_EQ(receipt.items()[0].sku(), "T1");
    EXPECT_EQ(receipt.changeAmount(), Money::fromReal(4.23, "MVR"));
    EXPECT_EQ(receipt.discountCode(), "SAVE5");
    EXPECT_FALSE(receipt.discountAmount());
    EXPECT_EQ(receipt.currency(), "MVR");

    ReceiptCartSale anonymous = sale;
    anonymous.customer.reset();
    const ReceiptData withoutCustomer = receiptDataFromCart(anonymous, clock);
    EXPECT_FALSE(withoutCustomer.customerName()) << "no customer block on paper";
    EXPECT_FALSE(withoutCustomer.customerEmail());
    EXPECT_FALSE(withoutCustomer.customerPhone());
}

TEST(ReceiptDataFromCart, AWeighedLineIsPricedPerUnitOnPaper)
{
    // 0.5 kg of tuna at 120.00 a kilo beside a counted line.
    CartItem tuna({.id = "w",
                   .title = "Yellowfin tuna",
                   .priceCents = 6000,
                   .quantity = 1,
                   .soldByWeight = true,
                   .soldByUnit = true,
                   .weight = 0.5,
                   .weightUnit = "kg",
                   .unitPriceCents = 12000,
                   .enteredQuantity = 0.5,
                   .enteredUnitCode = "kg",
                   .priceUnitCode = "kg"});
    FakeClock clock;
    const ReceiptData receipt = receiptDataFromCart(
        {.orderNumber = "#7",
         .storeName = "Mart",
         .items = {tuna, CartItem({.id = "t", .title = "Tea", .priceCents = 3200, .quantity = 2})},
         .subtotal = Money::fromReal(124.0, "MVR"),
         .total = Money::fromReal(124.0, "MVR"),
         .currency = "MVR"},
        clock);
    struct PaperCase {
        const char *paper;
        QStringList shown;
    };
    for (const PaperCase &c :
         {PaperCase{"80mm", {"0.500", "MVR 120.00/kg", "MVR 60.00", "MVR 32.00", "MVR 64.00"}},
          PaperCase{"58mm", {"0.500 x MVR 120.00/kg", "MVR 60.00", "2 x MVR 32.00"}}}) {
        SCOPED_TRACE(c.paper);
        const ReceiptPdfDocument pdf = ReceiptPdfGenerator::layout(
            receipt, ReceiptSettingsModel().copyWith({.paperSize = QString::fromLatin1(c.paper)}),
            {}, QImage());
        QBuffer buffer;
        buffer.setData(pdf.bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        // Narrow columns wrap their texts: compared without any blanks.
        const auto bare = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("\\s"))).toStdString();
        };
        const std::string text = bare(document.getAllText(0).text());
        for (const QString &shown : c.shown)
            EXPECT_NE(text.find(bare(shown)), std::string::npos) << bare(shown) << " in " << text;
        EXPECT_EQ(text.find("MVR60.00/kg"), std::string::npos);
        EXPECT_EQ(text.find("32.00/"), std::string::npos);
    }
}
