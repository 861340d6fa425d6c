// The demo backend's order book as the back office reads it: orders created by hand are priced
// by the server (catalogue prices, the store's tax, the customer's name), the list's PDF
// export is a real document listing the orders the filters select, a refund of an order whose
// prices include the tax gives back what was paid, and the seeded returns name the lines of
// their order.

#include "data/api/endpoints/listing_export_api.h"
#include "data/api/endpoints/returns_api.h"
#include "data/repositories/order_repository.h"
#include "data/repositories/returns_repository.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/utils/format/formatting.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <QtCore/QBuffer>
#include <QtPdf/QPdfDocument>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// The text of every page of a PDF, or the reason it could not be read.
struct OrderDemoPdf {
    QPdfDocument::Error error = QPdfDocument::Error::Unknown;
    QStringList pages;
    QSizeF pageSize;
};

OrderDemoPdf orderDemoPdfOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    OrderDemoPdf pdf;
    pdf.error = document.error();
    for (int page = 0; page < document.pageCount(); ++page)
        pdf.pages << document.getAllText(page).text();
    if (document.pageCount() > 0)
        pdf.pageSize = document.pagePointSize(0);
    return pdf;
}

class OrderDemoRoutesTest : public BackendSessionFixture {
protected:
    OrderDemoRoutesTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
    }

    std::shared_ptr<OrderRepository> orders() { return container.read(orderRepositoryProvider); }
    ReturnsRepository returns{std::make_shared<ReturnsApi>(retailClient())};
    OrderDemoPdf exported(OrderExportQuery query)
    {
        query.format = u"pdf"_s;
        const ReportExportBytes file =
            await(container.read(listingExportApiProvider)->exportOrders(std::move(query)));
        EXPECT_EQ(file.filename, u"orders-export.pdf"_s);
        return orderDemoPdfOf(file.bytes);
    }
};

} // namespace

// An order entered by hand carries variant ids and, for a custom line, its own title and price:
// the server fills in the rest as the order sheet reads it.
TEST_F(OrderDemoRoutesTest, AnOrderIsPricedFromTheCatalogueWithTheStoresTaxAndCustomer)
{
    CreateOrderRequest request;
    request.financialStatus = u"pending"_s;
    request.sourceName = u"whatsapp"_s;
    request.customerId = demo::customerId(1002);
    request.lineItems = {OrderLineItem{.variantId = u"v-8"_s, .quantity = std::int64_t{3}},
                         OrderLineItem{.variantId = u"v-1"_s,
                                       .quantity = std::int64_t{2},
                                       .price = Money::fromCents(1500)},
                         OrderLineItem{.quantity = std::int64_t{1},
                                       .price = Money::fromCents(4000),
                                       .isCustom = true,
                                       .title = u"Gift wrapping"_s,
                                       .taxable = false}};
    request.totalShipping = Money::fromReal(25);
    request.idempotencyKey = u"hand-made-1"_s;
    const OrderModel made = await(orders()->createOrder(request));

    const std::optional<OrderModel> order = await(orders()->getOrder(made.id()));
    ASSERT_TRUE(order);
    QStringList lines;
    for (const LineItemModel &line : order->lineItems())
        lines << line.title() + u" | "_s + line.variantTitle().value_or(u"-"_s) + u" | "_s +
                     line.sku().value_or(u"-"_s) + u" | "_s +
                     formatMoneyCents(line.displayLineTotalCents(), u"MVR"_s);
    EXPECT_EQ(lines.join(u"; "_s).toStdString(),
              "Cola | Cola Classic 330 ml | COLA-C-330 | MVR 36.00; "
              "Coconut water | 330 ml | CW-330 | MVR 30.00; Gift wrapping | - | - | MVR 40.00")
        << "a price sent is the price sold at";
    EXPECT_EQ(order->subtotalPriceCents(), 10600);
    EXPECT_EQ(order->totalTaxCents(), 462) << "7 % of the 66.00 that is taxable";
    EXPECT_EQ(order->totalShippingCents(), 2500);
    EXPECT_EQ(order->totalPriceCents(), 13562);
    EXPECT_EQ(order->customerName().value_or(QString()).toStdString(), "Ahmed Rasheed");
    EXPECT_EQ(order->financialStatus(), u"pending"_s);
    EXPECT_FALSE(order->isPaid());
    EXPECT_FALSE(order->isPosOrder());
    EXPECT_TRUE(order->transactions().isEmpty());
}

TEST_F(OrderDemoRoutesTest, ThePdfExportListsTheOrdersTheFiltersSelect)
{
    CreateOrderRequest sale;
    sale.financialStatus = u"paid"_s;
    sale.fulfilled = true;
    sale.customerId = demo::customerId(1001);
    sale.lineItems = {OrderLineItem{.variantId = u"v-3"_s, .quantity = std::int64_t{2}}};
    sale.transactions = {OrderTransaction{.amount = Money::fromReal(310.30), .gateway = u"cash"_s}};
    sale.idempotencyKey = u"till-sale-1"_s;
    await(orders()->createOrder(sale));

    // The book: the sale, the order book's 48 and the till's sales of the weeks before them.
    const Json book =
        await(retailClient()->get(u"/api/v1/orders"_s, {{u"per_page"_s, u"1"_s}})).body;
    const int count = json::member(json::member(book, "meta"), "total").get<int>();
    ASSERT_GT(count, 49);
    const int pageCount = (count + 39) / 40;
    const OrderDemoPdf all = exported({});
    ASSERT_EQ(all.error, QPdfDocument::Error::None);
    EXPECT_EQ(all.pageSize, QSizeF(595, 842)) << "A4";
    ASSERT_EQ(all.pages.size(), pageCount) << "40 orders a page";
    EXPECT_TRUE(all.pages[0].contains(u"Page 1 of %1"_s.arg(pageCount)));
    // Newest first: the sale just made heads the list, the oldest order ends it.
    EXPECT_TRUE(all.pages[0].contains(u"#1003"_s));
    EXPECT_TRUE(all.pages[0].contains(u"Mariyam Shareef"_s));
    EXPECT_TRUE(all.pages[0].contains(u"MVR 310.30"_s)) << all.pages[0].toStdString();
    EXPECT_TRUE(all.pages[0].contains(u"Hassan"_s)) << "#1002 is named by its recipient";
    EXPECT_TRUE(all.pages[1].contains(u"#955"_s));
    EXPECT_FALSE(all.pages[0].contains(u"#955"_s));
    EXPECT_TRUE(all.pages.last().contains(u"#%1"_s.arg(1003 - count + 1)));
    EXPECT_TRUE(all.pages.last().contains(u"%1 orders"_s.arg(count)));

    OrderExportQuery refunded;
    refunded.financialStatus = u"refunded"_s;
    const OrderDemoPdf some = exported(refunded);
    ASSERT_EQ(some.pages.size(), 1);
    const QList<OrderModel> listed =
        await(orders()->getOrders(100, {.financialStatus = u"refunded"_s}));
    ASSERT_FALSE(listed.isEmpty());
    qint64 sum = 0;
    for (const OrderModel &order : listed) {
        EXPECT_TRUE(some.pages[0].contains(order.displayOrderNumber()))
            << order.displayOrderNumber().toStdString();
        sum += order.totalPriceCents();
    }
    EXPECT_FALSE(some.pages[0].contains(u"#1003"_s));
    EXPECT_TRUE(some.pages[0].contains(QString::number(listed.size()) + u" orders"_s));
    EXPECT_TRUE(some.pages[0].contains(formatMoneyCents(sum, u"MVR"_s)));
}

// Prices that include the tax hold the tax inside them: a line's refund gives back its price,
// its share of the tax named inside it, and the whole order's lines give back what was paid.
TEST_F(OrderDemoRoutesTest, ARefundOfATaxIncludedOrderReturnsWhatWasPaid)
{
    Json rates = await(retailClient()->get(u"/api/v1/tax/rates"_s)).body;
    rates["data"]["taxes_included"] = true;
    retail.onJson("GET", u"/api/v1/tax/rates"_s, rates);
    CreateOrderRequest request;
    request.financialStatus = u"paid"_s;
    request.lineItems = {OrderLineItem{.variantId = u"v-8"_s, .quantity = std::int64_t{3}},
                         OrderLineItem{.variantId = u"v-1"_s,
                                       .quantity = std::int64_t{2},
                                       .price = Money::fromCents(1500)}};
    request.transactions = {
        OrderTransaction{.amount = Money::fromCents(6600), .gateway = u"cash"_s}};
    request.idempotencyKey = u"tax-included-1"_s;
    const OrderModel made = await(orders()->createOrder(request));
    ASSERT_EQ(made.totalPriceCents(), 6600) << "the tax is inside the prices";
    ASSERT_EQ(made.totalTaxCents(), 432);
    ASSERT_EQ(made.lineItems().size(), 2);
    const QString cola = made.lineItems().at(0).id();
    const QString water = made.lineItems().at(1).id();

    EXPECT_EQ(await(orders()->previewRefundCents(made.id(), QList<RefundLineItem>{{cola, 3}})),
              3600);
    EXPECT_EQ(await(orders()->previewRefundCents(made.id(), QList<RefundLineItem>{{water, 1}})),
              1500);
    EXPECT_EQ(await(orders()->previewRefundCents(made.id(), std::nullopt)), 6600);

    const OrderModel once =
        await(orders()->refundOrder({.orderId = made.id(),
                                     .lines = QList<RefundLineItem>{{cola, 3}, {water, 1}},
                                     .amount = Money::fromCents(5100),
                                     .idempotencyKey = u"tax-included-refund-1"_s}));
    EXPECT_EQ(once.financialStatus(), u"partially_refunded"_s);
    EXPECT_EQ(await(orders()->previewRefundCents(made.id(), QList<RefundLineItem>{{water, 1}})),
              1500)
        << "the last unit: what is left of the order";
    const OrderModel all =
        await(orders()->refundOrder({.orderId = made.id(),
                                     .lines = QList<RefundLineItem>{{water, 1}},
                                     .amount = Money::fromCents(1500),
                                     .idempotencyKey = u"tax-included-refund-2"_s}));
    EXPECT_EQ(all.financialStatus(), u"refunded"_s) << "6600 paid, 6600 given back";

    std::int64_t refunded = 0;
    std::int64_t taxInside = 0;
    QStringList given;
    const auto page = await(returns.list(made.id()));
    for (const ReturnRequestModel &back : page.data()) {
        for (const ReturnLineItemModel &line : back.lineItems()) {
            refunded += line.refundAmountCents().value_or(-1);
            taxInside += line.taxAmountCents().value_or(-1);
            given << line.productTitle() + u" "_s + QString::number(*line.refundAmountCents()) +
                         u" tax "_s + QString::number(*line.taxAmountCents());
        }
    }
    EXPECT_EQ(given.join(u"; "_s).toStdString(),
              "Cola 3600 tax 235; Coconut water 1500 tax 99; Coconut water 1500 tax 98");
    EXPECT_EQ(refunded, 6600);
    EXPECT_EQ(taxInside, 432) << "the order's tax, every cent of it inside what was given back";
}

// The returns seeded on order 1001 name its own lines, no more units than each line sold.
TEST_F(OrderDemoRoutesTest, TheSeededReturnsNameTheirOrdersOwnLines)
{
    const std::optional<OrderModel> order = await(orders()->getOrder(u"ord-1001"_s));
    ASSERT_TRUE(order);
    const auto page = await(returns.list(u"ord-1001"_s));
    ASSERT_GE(page.data().size(), 2);
    for (const ReturnRequestModel &made : page.data()) {
        ASSERT_FALSE(made.lineItems().isEmpty()) << made.id().toStdString();
        for (const ReturnLineItemModel &line : made.lineItems()) {
            SCOPED_TRACE(made.id().toStdString() + " " + line.orderLineItemId().toStdString());
            const auto sold = std::find_if(
                order->lineItems().cbegin(), order->lineItems().cend(),
                [&line](const LineItemModel &item) { return item.id() == line.orderLineItemId(); });
            ASSERT_NE(sold, order->lineItems().cend());
            EXPECT_EQ(line.productTitle(), sold->title());
            EXPECT_EQ(line.unitPriceCents(), sold->priceCents());
            EXPECT_LE(double(line.quantity()), sold->quantity());
        }
    }
}
