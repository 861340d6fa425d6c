// A cart as a quotation: the walk-in and a customer without names, dates 30 days apart, the
// order discount only when there is one, a weighed and a measured line by their amounts; and
// the repository's create and PDF on a loopback backend.

#include "features/register/state/quotation_from_cart.h"

#include "data/api/endpoints/quotations_api.h"
#include "data/models/sale/cart_state.h"
#include "data/repositories/quotations_repository.h"
#include "foundation/errors/exceptions.h"
#include "session/auth_state.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

CartItem quotationWeighedLine()
{
    CartItem::Fields f;
    f.id = "w";
    f.variantId = "apples";
    f.productId = "p-apples";
    f.title = "Apples";
    f.sku = "APL";
    f.priceCents = 350;
    f.quantity = 1;
    f.soldByWeight = true;
    f.weight = 0.35;
    f.weightUnit = "kg";
    f.unitPriceCents = 1000;
    return CartItem(std::move(f));
}

CartItem quotationMeasuredLine()
{
    CartItem::Fields f;
    f.id = "m";
    f.variantId = "rope";
    f.productId = "p-rope";
    f.title = "Rope";
    f.variantTitle = "";
    f.priceCents = 600;
    f.quantity = 1;
    f.soldByUnit = true;
    f.enteredQuantity = 2.5;
    f.enteredUnitCode = "m";
    f.unitPriceCents = 240;
    f.discountCents = 50;
    return CartItem(std::move(f));
}

CartItem quotationPlainLine()
{
    CartItem::Fields f;
    f.id = "t";
    f.variantId = "tea";
    f.productId = "p-tea";
    f.title = "Tea";
    f.variantTitle = "Green";
    f.priceCents = 200;
    f.quantity = 3;
    return CartItem(std::move(f));
}

const QDateTime kQuotationNow(QDate(2026, 12, 15), QTime(23, 30), Qt::LocalTime);

} // namespace

TEST(QuotationFromCartTest, AWalkInCartWithAWeighedAndAMeasuredLine)
{
    const CartState cart(CartState::Fields{
        .items = {quotationPlainLine(), quotationWeighedLine(), quotationMeasuredLine()}});
    const Json body = quotationBodyFromCart(cart, kQuotationNow);
    const Json expected = Json::parse(R"({
        "customer_name": "Walk-in customer",
        "issue_date": "2026-12-15",
        "valid_until": "2027-01-14",
        "items": [
            {"product_id": "p-tea", "variant_id": "tea", "title": "Tea", "variant_title": "Green",
             "unit_price": 2.0, "quantity": 3},
            {"product_id": "p-apples", "variant_id": "apples", "title": "Apples", "sku": "APL",
             "unit_price": 10.0, "quantity": 0.35, "sold_by_weight": true, "weight_unit": "kg"},
            {"product_id": "p-rope", "variant_id": "rope", "title": "Rope", "unit_price": 2.4,
             "quantity": 2.5, "discount_amount": 0.5, "sold_by_unit": true, "unit_code": "m"}
        ]})");
    EXPECT_EQ(body, expected) << body.dump(2);
}

TEST(QuotationFromCartTest, ACustomerWithoutNamesTheDiscountAndTheNote)
{
    const CustomerModel guest =
        CustomerModel::fromJson(Json{{"id", 12}, {"email", "a@b.mv"}, {"phone", ""}});
    const CartState cart(CartState::Fields{.items = {quotationPlainLine()},
                                           .customer = guest,
                                           .discountAmountCents = 400,
                                           .note = QStringLiteral("Deliver Friday")});
    const Json body = quotationBodyFromCart(cart, kQuotationNow);
    EXPECT_EQ(fieldOf(body, "customer_id"), "12");
    EXPECT_EQ(fieldOf(body, "customer_name"), "Guest");
    EXPECT_EQ(fieldOf(body, "customer_email"), "a@b.mv");
    EXPECT_FALSE(body.contains("customer_phone")) << "an empty phone is left out";
    EXPECT_EQ(fieldOf(body, "discount_type"), "fixed");
    EXPECT_EQ(fieldOf(body, "discount_value"), 4.0);
    EXPECT_EQ(fieldOf(body, "note"), "Deliver Friday");

    const CartState noDiscount = cart.copyWith({.discountAmountCents = 0});
    const Json plain = quotationBodyFromCart(noDiscount, kQuotationNow);
    EXPECT_FALSE(plain.contains("discount_type"));
    EXPECT_FALSE(plain.contains("discount_value"));
}

TEST(QuotationFromCartTest, TheRightOrAnAdministrator)
{
    EXPECT_FALSE(mayCreateQuotation(AuthState(AuthState::Fields{})));
    const AuthState writer(AuthState::Fields{.permissions = {QStringLiteral("quotations:write")}});
    EXPECT_TRUE(mayCreateQuotation(writer));
}

class QuotationsRepositoryTest : public RetailClientFixture {
protected:
    QuotationsRepositoryTest() { registerDemoQuotationRoutes(backend); }
    QuotationsRepository repository{std::make_shared<QuotationsApi>(client)};
};

TEST_F(QuotationsRepositoryTest, CreateSendsItsKeyOnceAndThePdfComesAsBytes)
{
    const Json body = Json{{"customer_name", "Walk-in customer"},
                           {"items", Json::array({Json{{"title", "Tea"}}})}};
    const QuotationModel first = await(repository.create(body, QStringLiteral("key-1")));
    EXPECT_EQ(first.id(), "qt_1");
    EXPECT_EQ(first.quotationNumber(), "Q-1");
    const QuotationModel again = await(repository.create(body, QStringLiteral("key-1")));
    EXPECT_EQ(again, first) << "a resent create is the same quotation";
    EXPECT_EQ(backend.lastRequest().header("idempotency-key"), "key-1");
    EXPECT_EQ(backend.lastRequest().json(), body);

    EXPECT_TRUE(await(repository.downloadPdf(first.id())).startsWith("%PDF"));

    const std::exception_ptr refused =
        failureOf(repository.create(Json{{"items", Json::array()}}, QStringLiteral("key-2")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(userMessage(refused), "A quotation needs at least one item.");
    EXPECT_TRUE(failureOf(repository.downloadPdf(QStringLiteral("99"))));
    EXPECT_TRUE(failureOf(repository.downloadPdf(QStringLiteral("../1"))))
        << "an id that is no path segment never reaches the server";
}
