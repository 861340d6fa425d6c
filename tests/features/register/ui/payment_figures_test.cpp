// The checkout's figures without widgets: quick amounts, the compact total against the wide
// amount due under insurance cover, and when the progress card reads ready.

#include "features/register/ui/payment_figures.h"

#include "features/register/state/checkout_model.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(PaymentFiguresTest, QuickAmountsAreTheBaseThenTheNextNotesAtMostFive)
{
    const struct {
        qint64 base;
        QList<qint64> amounts;
    } cases[] = {
        {12345, {12345, 13000, 15000, 20000, 50000}}, // the 1000 step is the sixth
        {10000, {10000, 50000, 100000}},
        {100000, {100000}},
        {0, {0}},
        {1, {1, 1000, 5000, 10000, 50000}},
        {99999, {99999, 100000}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quickAmountsCents(c.base), c.amounts) << c.base;
    EXPECT_EQ(quickAmountLabel(12345, QStringLiteral("MVR")), "MVR 123");
    EXPECT_EQ(quickAmountLabel(99950, QString()), "MVR 1000");
}

TEST(PaymentFiguresTest, TheCompactTotalDeductsNoCoverWhileTheProgressDoes)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(10000);
    model.setAppliedGiftCard(AppliedGiftCard{
        .code = "GC-1", .balance = Money::fromReal(50), .amount = Money::fromReal(30)});
    model.updateSections([](CheckoutModel::Sections &s) {
        s.insuranceEnabled = true;
        s.coverageAmountText = QStringLiteral("80");
    });
    // 100 − 30 gift card; the cover of 80 is not in the compact total and it is not clamped.
    EXPECT_EQ(paymentCompactTotalCents(model), 7000);
    EXPECT_EQ(model.amountDueAfterCreditsCents(), 0);
    const PaymentProgress covered = paymentProgress(model);
    EXPECT_TRUE(covered.ready);
    EXPECT_FALSE(covered.hasLegs);
    EXPECT_EQ(covered.fraction, 0);

    // Less cover: something is due and nothing is ready until legs pay it.
    model.updateSections([](CheckoutModel::Sections &s) { s.coverageAmountText = "50"; });
    EXPECT_FALSE(paymentProgress(model).ready);
    model.setSplitMode(true);
    model.setAmountText(QStringLiteral("10"));
    model.addPayment();
    const PaymentProgress half = paymentProgress(model);
    EXPECT_EQ(half.dueCents, 2000);
    EXPECT_EQ(half.paidCents, 1000);
    EXPECT_DOUBLE_EQ(half.fraction, 0.5);
    EXPECT_FALSE(half.ready);
    model.setAmountText(QStringLiteral("10"));
    model.addPayment();
    EXPECT_TRUE(paymentProgress(model).ready);
}
