// A sale made at the till against the demo backend, then read back as the back office reads
// it: the order the orders list and the order sheet show must be the sale the till charged,
// with its lines, tax, payments and customer, so the two never contradict each other.

#include "features/register/state/sale_checkout_fixture.h"

#include "data/models/product_model.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/order_repository.h"
#include "features/cart/state/tax_provider.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/customer_repository_provider.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

struct SaleDemoOrderCase {
    const char *name;
    double manualDiscount; // 0: none
    qint64 taxCents;
    qint64 totalCents;
    const char *cardLeg;
    const char *cashLeg;
};

void PrintTo(const SaleDemoOrderCase &sale, std::ostream *out)
{
    *out << sale.name;
}

class SaleDemoOrderTest : public SaleCheckoutFixture<CountedSaleUi>,
                          public ::testing::WithParamInterface<SaleDemoOrderCase> {
protected:
    SaleDemoOrderTest()
    {
        registerDemoRetailRoutes(retail);
        // The manager of Kelvra Demo Mart, signed in at the till.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        await(container.notifier(cartProvider)->hydrated());
        openCheckout();
    }

    void sell(const char *productId, std::int64_t quantity)
    {
        const ProductModel product =
            ProductModel::fromJson(demoCatalogueProduct(QString::fromLatin1(productId)));
        ASSERT_TRUE(
            container.notifier(cartProvider)
                ->addVariant(product.variants().front(), product.title(), std::nullopt, quantity));
    }
    void addLeg(SplitPaymentMethod method, const char *amount)
    {
        model->setSplitMode(true);
        model->selectMethod(method);
        model->setAmountText(QString::fromLatin1(amount));
        ASSERT_TRUE(model->canAddPayment()) << amount;
        model->addPayment();
    }
    std::shared_ptr<OrderRepository> orders() { return container.read(orderRepositoryProvider); }
};

TEST_P(SaleDemoOrderTest, TheBackOfficeShowsTheSaleTheTillCharged)
{
    const SaleDemoOrderCase &sale = GetParam();
    ASSERT_TRUE(await(container.notifier(sessionProvider)
                          ->openSession(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                        Money::fromReal(100))));
    const QList<CustomerSearchResult> hits =
        await(container.read(customerRepositoryProvider)->searchCustomerResults(u"mariyam"_s));
    ASSERT_EQ(hits.size(), 1);
    container.notifier(cartProvider)->setCustomer(hits[0].customer);
    sell("p-3", 1); // Basmati rice 145.00
    sell("p-5", 1); // Reef-safe sunscreen 210.00
    sell("p-2", 2); // Tuna flakes 2 x 32.00
    if (sale.manualDiscount > 0)
        ASSERT_TRUE(container.notifier(cartProvider)
                        ->applyManualDiscount(QString(), u"Regular"_s,
                                              Money::fromReal(sale.manualDiscount)));

    // The till's own total, from the store's 7 % GST, before anything is paid.
    ASSERT_TRUE(waitUntil([&] {
        const TaxSummary tax = container.read(taxSummaryProvider);
        return !tax.isLoading && tax.totalCents == sale.totalCents;
    })) << "the till shows "
        << container.read(taxSummaryProvider).totalCents;
    addLeg(SplitPaymentMethod::card, sale.cardLeg);
    addLeg(SplitPaymentMethod::cash, sale.cashLeg);
    ASSERT_TRUE(model->canComplete());
    await(submission->processPayment());
    ASSERT_EQ(ui->outcomes, 1) << model->errorMessage().value_or(QString()).toStdString();

    // The orders list: newest first, under its number, total and customer.
    const QList<OrderModel> listed = await(orders()->getOrders(20));
    ASSERT_FALSE(listed.isEmpty());
    const OrderModel &row = listed.front();
    EXPECT_EQ(row.displayOrderNumber().toStdString(), "#1003");
    EXPECT_EQ(row.totalPriceCents(), sale.totalCents);
    EXPECT_EQ(row.customerName().value_or(QString()).toStdString(), "Mariyam Shareef");
    EXPECT_EQ(row.financialStatus(), u"paid"_s);
    EXPECT_TRUE(row.isPosOrder());

    // The order sheet: the lines as sold, the figures of the totals card, the two payments.
    const std::optional<OrderModel> detail = await(orders()->getOrder(row.id()));
    ASSERT_TRUE(detail);
    QStringList lines;
    for (const LineItemModel &line : detail->lineItems())
        lines << line.title() + u" "_s + line.variantTitle().value_or(QString()) + u" x"_s +
                     QString::number(line.quantity()) + u" = "_s +
                     formatMoneyCents(line.displayLineTotalCents(), u"MVR"_s);
    EXPECT_EQ(lines.join(u" | "_s).toStdString(),
              "Basmati rice 5 kg x1 = MVR 145.00 | Reef-safe sunscreen SPF 50 x1 = MVR 210.00 | "
              "Tuna flakes 185 g x2 = MVR 64.00");
    EXPECT_EQ(detail->subtotalPriceCents(), 41900);
    EXPECT_EQ(detail->totalDiscountsCents(), toCents(sale.manualDiscount));
    EXPECT_EQ(detail->totalTaxCents(), sale.taxCents);
    EXPECT_EQ(detail->totalPriceCents(), sale.totalCents);
    EXPECT_EQ(detail->subtotalPriceCents() - detail->totalDiscountsCents() +
                  detail->totalTaxCents(),
              detail->totalPriceCents())
        << "the totals card adds up";
    QStringList payments;
    for (const TransactionModel &transaction : detail->transactions())
        payments << transaction.kind().value_or(QString()) + u" "_s +
                        transaction.gateway().value_or(QString()) + u" "_s + transaction.status() +
                        u" "_s + formatMoneyCents(transaction.amountCents(), u"MVR"_s);
    EXPECT_EQ(payments.join(u" | "_s).toStdString(),
              std::string("sale card success MVR ") + sale.cardLeg + " | sale cash success MVR " +
                  sale.cashLeg);
    ASSERT_TRUE(detail->customer());
    EXPECT_EQ(detail->customer()->id(), demo::customerId(1001));
    EXPECT_EQ(detail->customer()->name().value_or(QString()).toStdString(), "Mariyam Shareef");
}

INSTANTIATE_TEST_SUITE_P(
    Sales, SaleDemoOrderTest,
    ::testing::Values(SaleDemoOrderCase{"AtListPrices", 0, 2933, 44833, "300.00", "148.33"},
                      // The discount takes its share of the tax: 29.33 x 400 / 419.
                      SaleDemoOrderCase{"WithAManualDiscount", 19, 2800, 42800, "400.00", "28.00"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvra::test
