// The demo backend's sale routes read as the till reads them, so a demo run shows real
// figures rather than fallbacks.

#include "data/api/endpoints/tax_api.h"
#include "data/repositories/discount_repository.h"
#include "data/repositories/gift_card_repository.h"
#include "data/repositories/store_credit_repository.h"
#include "data/repositories/tax_repository.h"
#include "support/demo_routes.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class TaxDemoRoutesTest : public RetailClientFixture {
protected:
    TaxDemoRoutesTest() { registerDemoTaxRoutes(backend); }
};

} // namespace

TEST_F(TaxDemoRoutesTest, TaxRulesDiscountsAndLookupsAreUsable)
{
    const auto taxes = std::make_shared<TaxRepository>(
        std::make_shared<TaxApi>(client), database,
        [] { return std::optional<QString>(QStringLiteral("11")); }, clock);
    const TaxConfiguration configuration = await(taxes->getTaxConfiguration());
    ASSERT_EQ(configuration.rates().size(), 1);
    EXPECT_EQ(configuration.rates().first().displayLabel(), "GST (7%)");
    EXPECT_FALSE(configuration.areTaxesIncluded());
    EXPECT_FALSE(await(taxes->getTaxSettings()).taxesIncluded());
    EXPECT_EQ(backend.count("GET", "/api/v1/tax/rates"), 1) << "not a fallback";

    DiscountRepository discounts(client, clock);
    const Json items = Json::array({Json{{"line_id", "1"}, {"unit_price", 10.0}, {"quantity", 3}}});
    EXPECT_EQ(await(discounts.previewDiscounts({"SAVE10"}, std::nullopt, items, false, 0))
                  .totals.totalDiscountCents,
              300);
    EXPECT_EQ(await(discounts.validateCode("FIVEOFF", 30)).discountAmount(), "5.00");
    EXPECT_EQ(await(discounts.validateCode("NOPE", 30)).reason(), "Discount code not found");
    EXPECT_EQ(await(discounts.validateCustomDiscount(std::nullopt, "percentage", 40, 10))
                  .discountAmount(),
              "4.00");

    GiftCardRepository giftCards(posApi);
    const GiftCardValidation card = await(giftCards.validateGiftCard(" GIFT-1000 "));
    EXPECT_TRUE(card.valid);
    EXPECT_EQ(card.balance.cents(), 25000);
    EXPECT_EQ(await(giftCards.validateGiftCard("GIFT-EMPTY")).message,
              "This gift card has no balance left.");
    StoreCreditRepository credit(posApi);
    EXPECT_TRUE(await(credit.validateStoreCredit("c1")).available);
}
