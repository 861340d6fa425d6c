// The online/offline choice of a sale, the bodies of its two roads and its tender figures,
// straight from a snapshot: what the submission tests reach only through the fake backend.

#include "features/register/state/sale_road.h"

#include "features/register/state/checkout_model.h"
#include "features/register/state/sale_order_request.h"
#include "features/register/state/sale_snapshot.h"
#include "features/register/state/sale_tender_checks.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

SaleSnapshot saleRoadTestSale(QList<SplitPaymentEntry> legs, bool online)
{
    SaleSnapshot sale;
    sale.online = online;
    sale.payments = SplitPaymentState(legs);
    sale.settlement.legs = legs;
    return sale;
}

} // namespace

TEST(SaleRoadTest, TheFirstRefusalThatAppliesKeepsTheSaleOffTheRoad)
{
    const SplitPaymentEntry cash(SplitPaymentMethod::cash, Money::fromReal(10));
    const SplitPaymentEntry credit(SplitPaymentMethod::credit, Money::fromReal(10), u"C1"_s);
    struct Case {
        const char *name;
        SaleSnapshot sale;
        std::optional<QString> insuranceCheck;
        std::optional<QString> refusal;
    };
    const auto with = [](SaleSnapshot sale, const std::function<void(SaleSnapshot &)> &change) {
        change(sale);
        return sale;
    };
    const auto insured = [](SaleSnapshot &s) { s.sections.insuranceEnabled = true; };
    const Case cases[] = {
        {"cash online", saleRoadTestSale({cash}, true), std::nullopt, std::nullopt},
        {"cash offline", saleRoadTestSale({cash}, false), std::nullopt, std::nullopt},
        {"the insurance check first", with(saleRoadTestSale({credit}, false), insured),
         u"Enter the payer"_s, u"Enter the payer"_s},
        {"insurance offline", with(saleRoadTestSale({credit}, false), insured), std::nullopt,
         u"Insurance orders require an online connection."_s},
        {"insurance with credit", with(saleRoadTestSale({credit}, true), insured), std::nullopt,
         u"Insurance coverage cannot be combined with customer credit."_s},
        {"insurance check ignored while off", saleRoadTestSale({cash}, true), u"Enter the payer"_s,
         std::nullopt},
        {"credit offline", saleRoadTestSale({credit}, false), std::nullopt,
         u"Credit sales require an online connection"_s},
        {"credit online", saleRoadTestSale({credit}, true), std::nullopt, std::nullopt},
        {"pending offline",
         with(saleRoadTestSale({}, false),
              [](SaleSnapshot &s) { s.sections.saveAsPending = true; }),
         std::nullopt, u"Saving an order as pending requires an online connection."_s},
        {"loyalty offline",
         with(saleRoadTestSale({cash}, false),
              [](SaleSnapshot &s) {
                  s.loyalty = LoyaltyRedemption{.id = u"L1"_s, .amountCents = 200};
              }),
         std::nullopt, u"Loyalty rewards require an online connection."_s},
        {"gift card offline",
         with(saleRoadTestSale({cash}, false),
              [](SaleSnapshot &s) {
                  s.giftCard = AppliedGiftCard{.code = u"G"_s, .amount = Money::fromReal(1)};
              }),
         std::nullopt, u"Gift card and store credit payments require an online connection."_s},
        {"store credit of less than a cent offline",
         with(saleRoadTestSale({cash}, false),
              [](SaleSnapshot &s) {
                  s.storeCredit = AppliedStoreCredit{.amount = Money::fromReal(0.004)};
              }),
         std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        CheckoutModel model;
        model.setInsuranceValidation([check = c.insuranceCheck] { return check; });
        model.updateSections([&c](CheckoutModel::Sections &s) {
            s.insuranceEnabled = c.sale.sections.insuranceEnabled;
        });
        EXPECT_EQ(saleRoadRefusal(c.sale, model), c.refusal) << c.name;
    }
}

TEST(SaleRoadTest, TheDeviceIsGivenTheTenderWithTheChangeInTheFirstCashLeg)
{
    SaleSnapshot sale =
        saleRoadTestSale({SplitPaymentEntry(SplitPaymentMethod::card, Money::fromReal(20.10)),
                          SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(5.45)),
                          SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(3))},
                         false);
    sale.settlement.amountPaidCents = 3105;
    sale.settlement.changeCents = 250;
    sale.requestId = u"key-1"_s;
    sale.tip = Money::fromCents(155);
    sale.tax.totalCents = 2700;
    sale.discounts.manualDiscountCents = 125;
    sale.discounts.automaticDiscountCents = 26;
    sale.giftCard = AppliedGiftCard{.code = u"G"_s, .amount = Money::fromReal(1.25)};

    const OfflineOrderRequest request = saleOfflineOrderRequest(sale, u"u1:s1"_s, u"C9"_s);
    EXPECT_EQ(request.actor, u"u1:s1"_s);
    EXPECT_EQ(request.localId, u"key-1"_s);
    EXPECT_TRUE(request.clearsSavedCart);
    EXPECT_EQ(request.customerId, u"C9"_s);
    ASSERT_EQ(request.payments.size(), 3);
    EXPECT_EQ(request.payments[0].amount(), Money::fromReal(20.10));
    EXPECT_EQ(request.payments[1].amount(), Money::fromReal(7.95));
    EXPECT_EQ(request.payments[2].amount(), Money::fromReal(3));
    EXPECT_EQ(request.amountPaid.cents(), 3230);
    EXPECT_EQ(request.change.cents(), 250);
    EXPECT_EQ(request.discount.cents(), 151);
    EXPECT_EQ(request.total.cents(), 2855);
    EXPECT_EQ(request.tip, Money::fromCents(155));

    // Change with no cash leg to carry it is a cash leg of its own; no tip, no tip field.
    SaleSnapshot card =
        saleRoadTestSale({SplitPaymentEntry(SplitPaymentMethod::card, Money::fromReal(9))}, false);
    card.settlement.changeCents = 100;
    const OfflineOrderRequest carded = saleOfflineOrderRequest(card, {}, std::nullopt);
    ASSERT_EQ(carded.payments.size(), 2);
    EXPECT_EQ(carded.payments[1].method(), SplitPaymentMethod::cash);
    EXPECT_EQ(carded.payments[1].amount(), Money::fromReal(1.00));
    EXPECT_FALSE(carded.tip.has_value());
    EXPECT_FALSE(carded.customerId.has_value());
}

// Legs typed at the checkout count in cents of no store; the sale puts them in the store's
// currency. Whatever the typed figures, both roads' legs add up to the total in that currency.
TEST(SaleRoadTest, TypedLegsAddUpToTheTotalOnBothRoadsInTheStoresCurrency)
{
    struct TypedLeg {
        SplitPaymentMethod method;
        const char *amount;
    };
    struct Case {
        const char *name;
        qint64 totalCents;
        QList<TypedLeg> legs;
        qint64 changeCents;
    };
    const Case cases[] = {
        {"tenths", 30, {{SplitPaymentMethod::card, "0.1"}, {SplitPaymentMethod::cash, "0.2"}}, 0},
        {"change from cash",
         4231,
         {{SplitPaymentMethod::card, "19.33"}, {SplitPaymentMethod::cash, "50"}},
         2702},
        {"thirds",
         1000,
         {{SplitPaymentMethod::cash, "3.33"},
          {SplitPaymentMethod::card, "3.33"},
          {SplitPaymentMethod::bankTransfer, "3.34"}},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CheckoutModel model;
        model.setCheckoutTotalCents(c.totalCents);
        model.setSplitMode(true);
        for (const TypedLeg &leg : c.legs) {
            model.selectMethod(leg.method);
            model.setAmountText(QString::fromLatin1(leg.amount));
            ASSERT_TRUE(model.canAddPayment()) << leg.amount;
            model.addPayment();
        }
        ASSERT_TRUE(model.canComplete());
        SaleSnapshot sale;
        sale.online = false;
        sale.currency = u"USD"_s;
        sale.tip = sale.money(0);
        sale.cover = sale.money(0);
        sale.payments = model.splitPaymentState();
        sale.settlement = model.splitSettlement();
        sale.tax.totalCents = c.totalCents;
        const Money total = sale.money(c.totalCents);

        const OfflineOrderRequest offline = saleOfflineOrderRequest(sale, u"u1:s1"_s, {});
        EXPECT_EQ(offline.total, total);
        EXPECT_EQ(offline.change, sale.money(c.changeCents));
        Money recorded = sale.money(0);
        for (const SplitPaymentEntry &leg :
             SplitPaymentState(offline.payments).offlineLegs(offline.change))
            recorded += leg.amount();
        EXPECT_EQ(recorded, total);
        qint64 written = 0;
        for (const Json &transaction :
             SplitPaymentState(offline.payments).toOfflineTransactions(offline.change))
            written += toCents(fieldOf(transaction, "amount").get<double>());
        EXPECT_EQ(written, c.totalCents);

        const CreateOrderRequest online = saleOrderRequest(sale, std::nullopt);
        Money sent = sale.money(0);
        for (const OrderTransaction &transaction : online.transactions)
            sent += transaction.amount;
        EXPECT_EQ(sent, total);
    }
}

TEST(SaleRoadTest, TheOrderBodysStatusGatewayAndTransactionsFollowTheTenders)
{
    SaleSnapshot split =
        saleRoadTestSale({SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(4)),
                          SplitPaymentEntry(SplitPaymentMethod::card, Money::fromReal(6), u"R"_s)},
                         true);
    split.storeCredit = AppliedStoreCredit{.customerId = u"C1"_s, .amount = Money::fromReal(2)};
    split.requestId = u"key-2"_s;
    const CreateOrderRequest paid = saleOrderRequest(split, u"C1"_s);
    EXPECT_EQ(paid.financialStatus, u"paid"_s);
    EXPECT_EQ(paid.gateway, splitPaymentGateway(SplitPaymentMethod::card));
    ASSERT_EQ(paid.transactions.size(), 3);
    EXPECT_EQ(paid.transactions[0].gateway, u"store_credit"_s);
    EXPECT_EQ(paid.transactions[2].reference, u"R"_s);
    EXPECT_EQ(paid.idempotencyKey, u"key-2"_s);
    EXPECT_TRUE(paid.fulfilled);

    SaleSnapshot pending = split;
    pending.sections.saveAsPending = true;
    pending.sections.pendingMethod = SplitPaymentMethod::bankTransfer;
    pending.sections.notifyCustomerOfPending = true;
    const CreateOrderRequest held = saleOrderRequest(pending, std::nullopt);
    EXPECT_EQ(held.financialStatus, u"pending"_s);
    EXPECT_TRUE(held.transactions.isEmpty());
    EXPECT_EQ(held.gateway, splitPaymentGateway(SplitPaymentMethod::bankTransfer));
    EXPECT_TRUE(held.sendReceipt);
    EXPECT_FALSE(held.fulfilled);

    SaleSnapshot credit = saleRoadTestSale(
        {SplitPaymentEntry(SplitPaymentMethod::credit, Money::fromReal(10), u"C1"_s)}, true);
    credit.session = SessionModel::fromJson(Json{{"id", "offline_S1"}, {"status", "open"}});
    const CreateOrderRequest onCredit = saleOrderRequest(credit, u"C1"_s);
    EXPECT_EQ(onCredit.financialStatus, u"on_credit"_s);
    EXPECT_FALSE(onCredit.posSessionId.has_value());
}

TEST(SaleRoadTest, TransferLegsAndTheirReference)
{
    const SplitPaymentState none({SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(5))});
    EXPECT_FALSE(hasTransferLeg(none));
    EXPECT_EQ(transferLegsTotal(none), std::nullopt);
    const SplitPaymentState two(
        {SplitPaymentEntry(SplitPaymentMethod::bankTransfer, Money::fromReal(0.1)),
         SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(5)),
         SplitPaymentEntry(SplitPaymentMethod::bankTransfer, Money::fromReal(0.2))});
    EXPECT_TRUE(hasTransferLeg(two));
    EXPECT_EQ(transferLegsTotal(two), Money::fromReal(0.30));

    IncomingTransferModel transfer;
    transfer.bank = u"BML"_s;
    transfer.senderName = u"A. Ahmed"_s;
    transfer.amountCents = 1250;
    EXPECT_EQ(saleTransferReference(transfer, 1250), u"BML · A. Ahmed"_s);
    EXPECT_EQ(saleTransferReference(transfer, 1000), u"BML · A. Ahmed · received 12.50"_s);
    EXPECT_EQ(saleTransferReference(IncomingTransferModel{}, 1000), QString());
}

} // namespace kelvra::test
