// The receipt of a recorded sale, straight from the submission's snapshot: what was handed
// over (credit legs owe, they do not pay), the change, the tip, the credits and the offline
// thanks, in the store's currency.

#include "features/register/state/sale_receipt.h"

#include "data/models/credit_validation_model.h"
#include "features/register/state/sale_snapshot.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {

TEST(SaleReceiptTest, TheReceiptCountsWhatWasHandedOverInTheSalesCurrency)
{
    const QList<SplitPaymentEntry> legs = {
        SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(20)),
        SplitPaymentEntry(SplitPaymentMethod::credit, Money::fromReal(7.5), u"C1"_s)};
    SaleSnapshot sale;
    sale.currency = u"USD"_s;
    sale.payments = SplitPaymentState(legs);
    sale.settlement = CheckoutSettlement{.legs = legs, .amountPaidCents = 3000, .changeCents = 250};
    sale.giftCard = AppliedGiftCard{
        .code = u"GIFT"_s, .balance = Money::fromReal(10), .amount = Money::fromReal(4)};
    sale.tip = sale.money(150);
    sale.tipPercent = 5;
    sale.tax.subtotalCents = 4000;
    sale.tax.taxCents = 600;
    sale.tax.totalCents = 4600;
    FakeClock clock;

    const ReceiptData online = saleReceipt(sale, u"#1003"_s, false, clock);
    EXPECT_EQ(online.orderNumber(), u"#1003"_s);
    EXPECT_EQ(online.storeName(), u"Kelvra POS"_s);
    EXPECT_EQ(online.currency(), u"USD"_s);
    // 30.00 handed over plus the card's 4.00, less the 7.50 taken on credit.
    EXPECT_EQ(online.amountPaid(), Money::fromCents(2650, u"USD"_s));
    EXPECT_EQ(online.creditAmount(), Money::fromCents(750, u"USD"_s));
    EXPECT_EQ(online.changeAmount(), Money::fromCents(250, u"USD"_s));
    EXPECT_EQ(online.giftCardAmount(), Money::fromCents(400, u"USD"_s));
    EXPECT_EQ(online.tipAmount(), Money::fromCents(150, u"USD"_s));
    EXPECT_EQ(online.total(), Money::fromCents(4600, u"USD"_s));
    EXPECT_EQ(online.thankYouMessage(), u"Thank you for your purchase!"_s);

    // No change, no tip, no discount: none printed; offline thanks say so.
    sale.settlement.changeCents = 0;
    sale.tip = sale.money(0);
    const ReceiptData offline = saleReceipt(sale, u"OFF-123456"_s, true, clock);
    EXPECT_FALSE(offline.changeAmount().has_value());
    EXPECT_FALSE(offline.tipAmount().has_value());
    EXPECT_FALSE(offline.discountAmount().has_value());
    EXPECT_EQ(offline.thankYouMessage(), u"Thank you for your purchase! (Offline)"_s);
}

// The credit left is the balance less the part used, both in cents: a balance the server gave
// as 1.125 is 1.13, so 0.10 used leaves 1.03 (the real 1.125 - 0.10 sits below 1.025).
TEST(SaleReceiptTest, TheStoreCreditLeftIsTheBalanceLessTheAmountInCents)
{
    const StoreCreditValidation credit = StoreCreditValidation::fromJson(
        Json{{"data", {{"available", true}, {"balance", 1.125}, {"currency", "USD"}}}}, u"c-1"_s);
    SaleSnapshot sale;
    sale.currency = u"USD"_s;
    sale.storeCredit = AppliedStoreCredit::fromValidation(credit, u"Ann"_s, Money::fromCents(10));
    FakeClock clock;

    const ReceiptData receipt = saleReceipt(sale, u"#1004"_s, false, clock);
    EXPECT_EQ(receipt.storeCreditAmount(), Money::fromCents(10, u"USD"_s));
    EXPECT_EQ(receipt.creditBalance(), Money::fromCents(103, u"USD"_s));
}

} // namespace kelvra::test
