// What the back office's Marketing makes is what the till meets, over the demo backend on
// loopback: a discount code saved there validates, previews and prices the sale; a gift card
// issued there pays part of a sale and keeps the balance left for its next use; the loyalty
// settings saved there are the ones checkout reads. Each demo store keeps its own.

#include "features/register/state/sale_checkout_fixture.h"

#include "data/models/sale/tax_summary.h"
#include "data/repositories/discount_repository.h"
#include "data/repositories/gift_card_repository.h"
#include "data/repositories/loyalty_repository.h"
#include "data/repositories/marketing_management_repository.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/marketing/state/loyalty_management_provider.h"
#include "features/marketing/state/marketing_admin_forms.h"
#include "features/register/state/sale_outcome.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/constants/storage_keys.h"
#include "session/entries/marketing_management_repository_provider.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

// The till's screen: shown, and the outcomes kept.
class TillMarketingUi final : public SaleSubmissionUi {
public:
    bool isShown() const override { return true; }
    QCoro::Task<bool> confirmOpenSession() override { co_return false; }
    void openRoute(QString) override {}
    QCoro::Task<> showOutcome(SaleOutcome outcome) override
    {
        outcomes << outcome;
        co_return;
    }
    void showNotice(QString, SaleNoticeTone) override {}

    QList<SaleOutcome> outcomes;
};

class MarketingAtTheTillTest : public SaleCheckoutFixture<TillMarketingUi> {
protected:
    MarketingAtTheTillTest()
    {
        retail.clearRoutes();
        registerDemoRetailRoutes(retail);
        atStore(demo::kMartId);
        container.overrideProvider(taxSummaryProvider, [this](Ref &) { return tax; });
        container.overrideProvider(effectiveDiscountSummaryProvider,
                                   [](Ref &) { return EffectiveDiscountSummary{}; });
        await(container.notifier(cartProvider)->hydrated());
        openCheckout();
        EXPECT_TRUE(await(container.notifier(sessionProvider)
                              ->openSession(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            Money::fromReal(100))));
    }

    // The requests from here on speak for that demo store.
    void atStore(const char *storeId)
    {
        store->set(StorageKeys::storeId, QString::fromLatin1(storeId));
    }
    std::shared_ptr<MarketingManagementRepository> marketing()
    {
        return container.read(marketingManagementRepositoryProvider);
    }
    // `units` of the catalogue's coconut water (18.50 each), the till's total set to match.
    void sell(int units)
    {
        container.notifier(cartProvider)
            ->addItemDirectly(CartItem({.id = "l1",
                                        .variantId = "v-1",
                                        .productId = "p-1",
                                        .title = "Coconut water",
                                        .priceCents = 1850,
                                        .quantity = units}));
        tax = TaxSummary{.subtotalCents = 1850 * units, .totalCents = 1850 * units};
        container.invalidate(taxSummaryProvider);
        container.read(taxSummaryProvider);
    }
    // Pays the rest in cash and waits for the server's answer.
    void payCashAndSubmit(const char *cash)
    {
        model->selectMethod(SplitPaymentMethod::cash);
        model->setAmountText(QString::fromLatin1(cash));
        await(submission->processSimplePayment());
    }
    void nextSale()
    {
        container.notifier(cartProvider)->clearCart();
        openCheckout();
    }
    std::optional<AdminGiftCard> cardNamed(const QString &code)
    {
        for (const AdminGiftCard &card : await(marketing()->listGiftCards(u"all"_s)).items)
            if (card.code == code)
                return card;
        return std::nullopt;
    }

    TaxSummary tax;
};

} // namespace

TEST_F(MarketingAtTheTillTest, ACodeSavedInMarketingValidatesPreviewsAndPricesTheSale)
{
    DiscountEditorForm form;
    form.code = u"till15"_s;
    form.value = u"15"_s;
    form.minimumAmount = u"50"_s;
    const AdminDiscountCode made = await(marketing()->saveDiscount(form.payload(), std::nullopt));
    ASSERT_EQ(made.code, u"TILL15"_s);

    auto discounts = container.read(discountRepositoryProvider);
    const ValidateDiscountResponse accepted = await(discounts->validateCode(u"TILL15"_s, 80));
    ASSERT_TRUE(accepted.valid()) << accepted.reason().value_or(QString()).toStdString();
    EXPECT_EQ(accepted.discountAmount(), u"12.00"_s);
    EXPECT_EQ(accepted.discount()->type(), u"percentage"_s);
    const Json items = Json::array(
        {Json{{"line_id", "l1"}, {"variant_id", "v-1"}, {"unit_price", 40.0}, {"quantity", 2}}});
    EXPECT_EQ(await(discounts->previewDiscounts({u"TILL15"_s}, std::nullopt, items, false, 0))
                  .totals.totalDiscountCents,
              1200);

    // The sale the code is used on: the server takes 15 % of 4 x 18.50 and Marketing counts
    // the use against that order.
    sell(4);
    ASSERT_TRUE(
        container.notifier(cartProvider)->applyOrderDiscount(u"TILL15"_s, Money::fromReal(11.10)));
    payCashAndSubmit("100");
    ASSERT_EQ(ui->outcomes.size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    const Json order = fieldOf(
        await(retailClient()->get(u"/api/v1/orders/"_s + ui->outcomes.front().orderId)).body,
        "data");
    EXPECT_EQ(fieldOf(order, "total_discounts"), 11.1);
    const MarketingPage<DiscountApplicationRecord> uses =
        await(marketing()->discountApplications(made.id));
    ASSERT_EQ(uses.items.size(), 1);
    EXPECT_EQ(u"#"_s + uses.items.front().orderNumber.value_or(QString()),
              ui->outcomes.front().orderNumber);
    EXPECT_EQ(uses.items.front().amountCents, 1110);
    EXPECT_EQ(
        await(marketing()->listDiscounts(u"TILL15"_s, u"all"_s, u"all"_s)).items.front().usageCount,
        1);

    // What Marketing changes afterwards is what the till refuses.
    struct Case {
        const char *name;
        std::function<void(DiscountEditorForm &)> change;
        double subtotal;
        const char *reason;
    };
    const Case cases[] = {
        {"below its minimum", [](DiscountEditorForm &) {}, 40,
         "Spend at least 50.00 to use this code."},
        {"starting tomorrow",
         [this](DiscountEditorForm &f) { f.startsAt = clock.now().addDays(1); }, 80,
         "This discount code is not active yet."},
        {"online only", [](DiscountEditorForm &f) { f.channels = {u"storefront"_s}; }, 80,
         "This discount code cannot be used at the till."},
        {"disabled", [](DiscountEditorForm &f) { f.status = u"disabled"_s; }, 80,
         "This discount code is disabled."},
    };
    for (const Case &c : cases) {
        DiscountEditorForm edited(made);
        c.change(edited);
        await(marketing()->saveDiscount(edited.payload(), made.id));
        const ValidateDiscountResponse refused =
            await(discounts->validateCode(u"TILL15"_s, c.subtotal));
        EXPECT_FALSE(refused.valid()) << c.name;
        EXPECT_EQ(refused.reason(), QString::fromUtf8(c.reason)) << c.name;
        EXPECT_EQ(await(discounts->previewDiscounts({u"TILL15"_s}, std::nullopt, items, false, 0))
                      .totals.totalDiscountCents,
                  c.subtotal < 50 ? 1200 : 0)
            << c.name << ": the preview's 80.00 is above the minimum";
        await(marketing()->saveDiscount(DiscountEditorForm(made).payload(), made.id));
    }

    atStore(demo::kOutletId);
    EXPECT_EQ(await(discounts->validateCode(u"TILL15"_s, 80)).reason(),
              u"Discount code not found"_s)
        << "another store's book";
}

// A code takes off only what its editor chose: its products or collections, the shipping, the
// free units, or nothing for a customer it is not for.
TEST_F(MarketingAtTheTillTest, ACodePreviewsOnWhatItCovers)
{
    // 2 x 18.50 of coconut water (collection c-1) and 32.00 of tuna (collection c-3).
    const Json items = Json::array({Json{{"line_id", "l1"},
                                         {"variant_id", "v-1"},
                                         {"product_id", "p-1"},
                                         {"unit_price", 18.5},
                                         {"quantity", 2}},
                                    Json{{"line_id", "l2"},
                                         {"variant_id", "v-2"},
                                         {"product_id", "p-2"},
                                         {"unit_price", 32.0},
                                         {"quantity", 1}}});
    struct Case {
        const char *code;
        std::function<void(DiscountEditorForm &)> shape;
        qint64 discountCents;
    };
    const Case cases[] = {
        {"COCO10",
         [](DiscountEditorForm &f) {
             f.setAppliesTo(u"product"_s);
             f.targets = {{u"p-1"_s, u"Coconut water"_s, std::nullopt}};
             f.value = u"10"_s;
         },
         370},
        {"PANTRY10",
         [](DiscountEditorForm &f) {
             f.setAppliesTo(u"collection"_s);
             f.targets = {{u"c-3"_s, u"Pantry"_s, std::nullopt}};
             f.value = u"10"_s;
         },
         320},
        {"SHIPNOW", [](DiscountEditorForm &f) { f.type = u"free_shipping"_s; }, 2500},
        {"THREEFORTWO",
         [](DiscountEditorForm &f) {
             f.type = u"buy_x_get_y"_s;
             f.buyQuantity = u"2"_s;
         },
         1850},
        {"VIPONLY",
         [](DiscountEditorForm &f) {
             f.value = u"10"_s;
             f.eligibility = u"customer_tags"_s;
             f.customerTags = u"vip"_s;
         },
         0},
    };
    auto discounts = container.read(discountRepositoryProvider);
    for (const Case &c : cases) {
        DiscountEditorForm form;
        form.code = QString::fromLatin1(c.code);
        c.shape(form);
        await(marketing()->saveDiscount(form.payload(), std::nullopt));
        EXPECT_EQ(await(discounts->previewDiscounts({form.code}, std::nullopt, items, false, 25))
                      .totals.totalDiscountCents,
                  c.discountCents)
            << c.code;
    }
}

TEST_F(MarketingAtTheTillTest, AGiftCardIssuedInMarketingPaysAndKeepsWhatIsLeft)
{
    GiftCardEditorForm form(u"MVR"_s);
    form.code = u"TILL-GIFT"_s;
    form.initialValue = u"100"_s;
    await(marketing()->saveGiftCard(form.payload(), std::nullopt, form.idempotencyKey()));

    auto cards = container.read(giftCardRepositoryProvider);
    const GiftCardValidation found = await(cards->validateGiftCard(u" till-gift "_s));
    ASSERT_TRUE(found.valid) << found.message.value_or(QString()).toStdString();
    EXPECT_EQ(found.balance.cents(), 10000);

    // 60.00 of a 74.00 sale on the card, the rest in cash.
    sell(4);
    model->setAppliedGiftCard(AppliedGiftCard{
        .code = found.code, .balance = found.balance, .amount = Money::fromReal(60)});
    payCashAndSubmit("14");
    ASSERT_EQ(ui->outcomes.size(), 1) << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(await(cards->validateGiftCard(u"TILL-GIFT"_s)).balance.cents(), 4000);
    const std::optional<AdminGiftCard> afterSale = cardNamed(u"TILL-GIFT"_s);
    ASSERT_TRUE(afterSale);
    EXPECT_EQ(afterSale->balanceCents, 4000);
    const MarketingPage<GiftCardTransactionRecord> movements =
        await(marketing()->giftCardTransactions(afterSale->id));
    ASSERT_EQ(movements.items.size(), 2);
    EXPECT_EQ(movements.items.front().amountCents, -6000);
    EXPECT_EQ(u"#"_s + movements.items.front().orderNumber.value_or(QString()),
              ui->outcomes.front().orderNumber);

    // A till still holding the first balance asks for more than is left: no order is booked
    // and the card keeps its 40.00.
    nextSale();
    sell(3);
    model->setAppliedGiftCard(AppliedGiftCard{
        .code = found.code, .balance = Money::fromReal(100), .amount = Money::fromReal(50)});
    payCashAndSubmit("5.50");
    EXPECT_EQ(ui->outcomes.size(), 1) << "refused";
    EXPECT_TRUE(model->errorMessage().value_or(QString()).contains(u"Insufficient gift card"_s))
        << model->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(cardNamed(u"TILL-GIFT"_s)->balanceCents, 4000);

    // The next use sees the lower balance and may take all of it.
    nextSale();
    const GiftCardValidation again = await(cards->validateGiftCard(u"TILL-GIFT"_s));
    ASSERT_TRUE(again.valid);
    sell(3);
    model->setAppliedGiftCard(
        AppliedGiftCard{.code = again.code, .balance = again.balance, .amount = again.balance});
    payCashAndSubmit("15.50");
    ASSERT_EQ(ui->outcomes.size(), 2) << model->errorMessage().value_or(QString()).toStdString();
    const GiftCardValidation spent = await(cards->validateGiftCard(u"TILL-GIFT"_s));
    EXPECT_FALSE(spent.valid);
    EXPECT_EQ(spent.message, u"This gift card has no balance left."_s);

    // Disabled in Marketing, a card is refused at the till.
    GiftCardEditorForm other(u"MVR"_s);
    other.code = u"TILL-OFF"_s;
    const AdminGiftCard off =
        await(marketing()->saveGiftCard(other.payload(), std::nullopt, other.idempotencyKey()));
    await(marketing()->setGiftCardEnabled(false, off.id));
    EXPECT_EQ(await(cards->validateGiftCard(u"TILL-OFF"_s)).message,
              u"This gift card is disabled."_s);
}

TEST_F(MarketingAtTheTillTest, LoyaltySettingsSavedInMarketingAreTheOnesCheckoutReads)
{
    auto programme = container.notifier(loyaltyManagementProvider);
    await(programme->refresh());
    ASSERT_TRUE(programme->state().program);
    LoyaltyProgram changed = *programme->state().program;
    changed.pointsName = u"Stars"_s;
    changed.redeemCurrencyPerPoint = 0.05;
    changed.minimumPointsToRedeem = 200;
    changed.redemptionMode = u"points_currency"_s;
    await(programme->updateSettings(changed));
    ASSERT_FALSE(programme->state().error) << programme->state().error->toStdString();

    auto loyalty = container.read(loyaltyRepositoryProvider);
    const LoyaltyProgram read = await(loyalty->getSettings());
    EXPECT_EQ(read.pointsName, u"Stars"_s);
    EXPECT_DOUBLE_EQ(read.redeemCurrencyPerPoint, 0.05);
    EXPECT_EQ(read.minimumPointsToRedeem, 200);
    EXPECT_EQ(read.redemptionMode, u"points_currency"_s);

    // Points redeemed at checkout are worth what the settings say, from their minimum, at most
    // what the customer holds and the sale allows; one key redeems them once.
    const QString customer = json::toQString(json::member(demoCustomersAtStart().front(), "id"));
    const qint64 held = await(loyalty->getAccount(customer)).availablePoints;
    ASSERT_GE(held, 300);
    EXPECT_TRUE(failureOf(loyalty->redeemPoints(customer, 150, 100, u"below-minimum"_s)))
        << "below the 200 points minimum";
    EXPECT_TRUE(failureOf(loyalty->redeemPoints(customer, held + 1, 1000, u"beyond-held"_s)))
        << "more than the customer holds";
    const LoyaltyRedemption redeemed = await(loyalty->redeemPoints(customer, 300, 100, u"r1"_s));
    EXPECT_EQ(redeemed.points, 300);
    EXPECT_EQ(redeemed.amountCents, 1500) << "300 points at 0.05";
    EXPECT_EQ(await(loyalty->redeemPoints(customer, 300, 100, u"r1"_s)).id, redeemed.id);
    EXPECT_EQ(await(loyalty->getAccount(customer)).availablePoints, held - 300) << "taken once";
    EXPECT_EQ(await(loyalty->redeemPoints(customer, 400, 12.5, u"r2"_s)).amountCents, 1250)
        << "at most what the sale allows";

    changed.redemptionMode = u"reward_catalog"_s;
    await(programme->updateSettings(changed));
    EXPECT_TRUE(failureOf(loyalty->redeemPoints(customer, 300, 100, u"r3"_s)))
        << "a programme of rewards only takes no points for money";

    atStore(demo::kOutletId);
    const LoyaltyProgram outlet = await(loyalty->getSettings());
    EXPECT_EQ(outlet.pointsName, u"Points"_s) << "another store's programme";
    EXPECT_DOUBLE_EQ(outlet.redeemCurrencyPerPoint, 0.01);
}

} // namespace kelvra::test
