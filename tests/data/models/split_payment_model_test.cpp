// The tenders of a payment: names, totals in cents, and the offline transaction list.

#include "data/models/split_payment_model.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

using SplitMethod = SplitPaymentMethod;

// A leg as the cashier types it: the real becomes Money once.
struct SplitTypedLeg {
    SplitMethod method;
    double amount;
    std::optional<QString> reference = std::nullopt;
};

SplitPaymentEntry splitLeg(const SplitTypedLeg &leg)
{
    return SplitPaymentEntry(leg.method, Money::fromReal(leg.amount), leg.reference);
}

SplitPaymentState splitLegs(std::initializer_list<SplitTypedLeg> entries)
{
    QList<SplitPaymentEntry> legs;
    for (const SplitTypedLeg &leg : entries)
        legs << splitLeg(leg);
    return SplitPaymentState(legs);
}

// The change as typed: the real becomes Money once.
QString offlineTransactionsText(const SplitPaymentState &state, double change)
{
    QStringList parts;
    for (const Json &transaction :
         state.toOfflineTransactions(splitPaymentChange(Money::fromReal(change))))
        parts << QString::fromUtf8(json::dump(transaction));
    return parts.join(QLatin1Char(' '));
}

QString offlineRefusal(const SplitPaymentState &state, const Money &change)
{
    try {
        state.toOfflineTransactions(splitPaymentChange(change));
    } catch (const SplitPaymentStateError &e) {
        return e.message();
    }
    return QStringLiteral("accepted");
}

} // namespace

TEST(SplitPaymentModelTest, OfflineTransactionsInWholeCents)
{
    struct Case {
        SplitPaymentState state;
        double change;
        QString transactions;
    };
    const Case cases[] = {
        {splitLegs({{SplitMethod::cash, 50.00}, {SplitMethod::card, 20.00}}), 5.004,
         R"({"kind":"sale","amount":45.0,"gateway":"cash"} {"kind":"sale","amount":20.0,"gateway":"card"})"},
        {splitLegs({{SplitMethod::card, 0.125}}), 0,
         R"({"kind":"sale","amount":0.13,"gateway":"card"})"},
        {splitLegs({{SplitMethod::card, 1.005}}), 0,
         R"({"kind":"sale","amount":1.0,"gateway":"card"})"},
        {splitLegs(
             {{SplitMethod::cash, 5}, {SplitMethod::bankTransfer, 10, QStringLiteral("TR-9")}}),
         5, R"({"kind":"sale","amount":10.0,"gateway":"bank_transfer","reference":"TR-9"})"},
        {splitLegs({{SplitMethod::card, 10, QStringLiteral("")}}), 0,
         R"({"kind":"sale","amount":10.0,"gateway":"card"})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(offlineTransactionsText(c.state, c.change), c.transactions);
}

TEST(SplitPaymentModelTest, OfflineRefusals)
{
    const QString online =
        QStringLiteral("Gift card, store credit and credit payments require an online connection.");
    const QString noCover =
        QStringLiteral("Cash change exceeds the cash tender or no payment remains.");
    const Money none = Money::fromCents(0);
    const std::tuple<SplitPaymentState, Money, QString> cases[] = {
        {splitLegs({{SplitMethod::card, 20}, {SplitMethod::cash, 3}}), Money::fromCents(500),
         noCover},
        {splitLegs({{SplitMethod::cash, 5}}), Money::fromCents(500), noCover},
        {splitLegs({}), none, noCover},
        {splitLegs({{SplitMethod::cash, 50}, {SplitMethod::credit, 10}}), none, online},
        {splitLegs({{SplitMethod::cash, 50}}).withGiftCard(QStringLiteral("G"), Money::fromReal(5)),
         none, online},
        {splitLegs({{SplitMethod::cash, 50}}).withStoreCredit(Money::fromReal(5)), none, online},
        {splitLegs({{SplitMethod::cash, 50}}), Money::fromCents(-100),
         QStringLiteral("Invalid cash change amount.")},
        // Past the shop's range, as a sum gone wrong would be.
        {splitLegs({{SplitMethod::cash, 50}}), Money::fromCents(kMaxMoneyCents + 1),
         QStringLiteral("Invalid cash change amount.")},
        {splitLegs({{SplitMethod::cash, 0}}), none,
         QStringLiteral("Payment amounts must be positive.")},
        {splitLegs({{SplitMethod::card, std::numeric_limits<double>::infinity()}}), none,
         QStringLiteral("Payment amounts must be positive.")},
    };
    for (const auto &[state, change, message] : cases)
        EXPECT_EQ(offlineRefusal(state, change), message) << state.toString().toStdString();
}

TEST(SplitPaymentModelTest, DisplayNamesTotalsAndPrimaryMethod)
{
    EXPECT_EQ(SplitPaymentState().getPaymentMethodDisplay(), "None");
    EXPECT_EQ(splitLegs({{SplitMethod::cash, 5}}).getPaymentMethodDisplay(), "Cash");
    EXPECT_EQ(splitLegs({{SplitMethod::bankTransfer, 5}}).getPaymentMethodDisplay(), "Transfer");
    EXPECT_EQ(splitLegs({{SplitMethod::cash, 5}, {SplitMethod::cash, 2}})
                  .withGiftCard("G", Money::fromReal(3))
                  .getPaymentMethodDisplay(),
              "Split (Gift Card, Cash)");
    EXPECT_EQ(splitLegs({{SplitMethod::card, 5}, {SplitMethod::cash, 2}, {SplitMethod::card, 1}})
                  .getPaymentMethodDisplay(),
              "Split (Card, Cash)");

    EXPECT_EQ(splitLegs({{SplitMethod::card, 30}, {SplitMethod::cash, 30}}).primaryMethod(),
              SplitMethod::card);
    EXPECT_EQ(splitLegs({{SplitMethod::cash, 10}, {SplitMethod::card, 30}}).primaryMethod(),
              SplitMethod::card);
    EXPECT_FALSE(SplitPaymentState().primaryMethod().has_value());

    const SplitPaymentState paid = splitLegs({{SplitMethod::cash, 40}})
                                       .withGiftCard("G", Money::fromReal(10))
                                       .withStoreCredit(Money::fromReal(5))
                                       .withTip(Money::fromReal(3));
    EXPECT_EQ(paid.totalPaidCents(), 5500);
    // Cents, not floating point sums: 0.1 + 0.2 is exactly 0.30.
    EXPECT_EQ(
        splitLegs({{SplitMethod::cash, 0.1}, {SplitMethod::card, 0.2}}).totalSplitPaymentsCents(),
        30);
    EXPECT_EQ(splitLegs({{SplitMethod::credit, 7.5}, {SplitMethod::cash, 1}}).creditCents(), 750);
}

TEST(SplitPaymentModelTest, OperationsLeaveTheOldStateAsItWas)
{
    const SplitPaymentState start = splitLegs({{SplitMethod::cash, 10}})
                                        .withGiftCard("G", Money::fromReal(4))
                                        .withTip(Money::fromReal(1));
    const SplitPaymentState added =
        start.addPayment(splitLeg({SplitMethod::card, 5, QStringLiteral("R1")}));
    EXPECT_EQ(start.payments().size(), 1);
    EXPECT_EQ(added.payments().size(), 2);
    EXPECT_EQ(added.removePaymentAt(0).payments().first().method(), SplitMethod::card);
    EXPECT_THROW(added.removePaymentAt(2), std::out_of_range);
    const SplitPaymentState cleared = added.clearPayments();
    EXPECT_TRUE(cleared.payments().isEmpty());
    EXPECT_EQ(cleared.giftCardCode(), "G");
    EXPECT_EQ(cleared.tipAmount(), Money::fromReal(1));
    EXPECT_EQ(enumText(SplitMethod::bankTransfer), "SplitPaymentMethod.bankTransfer");
    EXPECT_EQ(SplitPaymentEntry(SplitMethod::cash, Money::fromReal(50)).toString(),
              "SplitPaymentEntry(method: Cash, amount: 50.0, reference: null)");
    EXPECT_EQ(start.toString(),
              "SplitPaymentState(payments: 1, giftCard: 4.0, storeCredit: 0.0, tip: 1.0, "
              "total: 14.0)");
}
