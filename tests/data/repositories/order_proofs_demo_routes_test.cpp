// The demo backend's order book for refunds and transfer proofs: the bank-transfer order's
// pending receipt, an approval that marks the order paid, and a partial refund recorded once
// however often it is resent with its key, and the units of a line given back one by one with
// their share of the tax.

#include "data/api/endpoints/order_api.h"
#include "data/api/endpoints/payment_proof_api.h"
#include "data/repositories/order_repository.h"
#include "data/repositories/payment_proof_repository.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class OrderProofsDemoRoutesTest : public BackendSessionFixture {
protected:
    OrderProofsDemoRoutesTest()
    {
        registerDemoReturnRoutes(retail);
        registerDemoOrderRoutes(retail);
        registerDemoOrderProofRoutes(retail);
    }

    OrderRepository orders{std::make_shared<OrderApi>(retailClient())};
    PaymentProofRepository proofs{std::make_shared<PaymentProofApi>(retailClient())};
};

} // namespace

TEST_F(OrderProofsDemoRoutesTest, ApprovingTheTransferReceiptMarksTheOrderPaidOnce)
{
    const QString orderId = QStringLiteral("ord-971");
    const std::optional<OrderModel> before = await(orders.getOrder(orderId));
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->financialStatus(), "pending");
    EXPECT_EQ(before->gateway(), QStringLiteral("bank_transfer"));

    const QList<PaymentProofModel> listed = await(proofs.list(orderId));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].verificationStatus(), "pending");
    EXPECT_TRUE(listed[0].fileUrl()->startsWith(QStringLiteral("https://")));

    const PaymentProofModel approved =
        await(proofs.approve(true, orderId, listed[0].id(), QStringLiteral("approve-key")));
    EXPECT_TRUE(approved.isApproved());
    EXPECT_TRUE(await(proofs.approve(true, orderId, listed[0].id(), QStringLiteral("approve-key")))
                    .isApproved())
        << "the repeated key answers the first result";
    EXPECT_EQ(await(orders.getOrder(orderId))->financialStatus(), "paid");
    EXPECT_TRUE(await(proofs.list(orderId))[0].isApproved());
    EXPECT_TRUE(await(proofs.list(QStringLiteral("ord-1001"))).isEmpty()) << "only its own order";
}

TEST_F(OrderProofsDemoRoutesTest, APartialRefundOfTheDemoOrderIsRecordedOnce)
{
    const QString orderId = QStringLiteral("ord-1001");
    const QList<RefundLineItem> lines{{QStringLiteral("line-1"), 1, true}};
    EXPECT_EQ(await(orders.previewRefundCents(orderId, lines)), 4815);
    for (int attempt = 0; attempt < 2; ++attempt)
        await(orders.refundOrder({.orderId = orderId,
                                  .lines = lines,
                                  .reason = QStringLiteral("Wrong item"),
                                  .amount = Money::fromCents(4815),
                                  .idempotencyKey = QStringLiteral("refund-key")}));
    const std::optional<OrderModel> after = await(orders.getOrder(orderId));
    EXPECT_EQ(after->financialStatus(), "partially_refunded");
    int refunds = 0;
    for (const TransactionModel &transaction : after->transactions())
        refunds += transaction.kind() == QStringLiteral("refund");
    EXPECT_EQ(refunds, 1);
}

TEST_F(OrderProofsDemoRoutesTest, EachUnitGivenBackTakesItsShareOfTheTaxAndTheLastWhatIsLeftOfIt)
{
    // A till sale of 2 x coconut water 18.50 and 3 x tuna flakes 32.00 with 9.31 of GST, 2.59
    // of it on the coconut water.
    const QString orderId = QStringLiteral("ord-949");
    struct Step {
        const char *line;
        std::int64_t units;
        std::int64_t cents;
    };
    const Step steps[] = {
        {"ord-949-l1", 1, 1980}, {"ord-949-l1", 1, 1979}, {"ord-949-l2", 3, 10272}};
    int made = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.line);
        const QList<RefundLineItem> lines{{QString::fromLatin1(step.line), step.units, true}};
        EXPECT_EQ(await(orders.previewRefundCents(orderId, lines)), step.cents);
        await(orders.refundOrder({.orderId = orderId,
                                  .lines = lines,
                                  .amount = Money::fromCents(step.cents),
                                  .idempotencyKey = QStringLiteral("unit-%1").arg(++made)}));
    }
    const std::optional<OrderModel> after = await(orders.getOrder(orderId));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->totalPrice().cents(), 14231);
    EXPECT_EQ(after->financialStatus(), "refunded") << "every unit and all its tax given back";
}
