// The price override checks without a widget: who may override, the entry's refusals, the
// prices and suffixes shown and what reaches the cart holder.

#include "features/register/state/price_override_controller.h"

#include "session/auth_state.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;

namespace {

struct PriceOverrideCall {
    QString id;
    QString reason;
    double price = -1;
};

class PriceOverrideTest : public ::testing::Test {
protected:
    std::unique_ptr<PriceOverrideController> open(Json line, bool permitted = true)
    {
        line["product_id"] = "p1";
        line["variant_title"] = "Default";
        return std::make_unique<PriceOverrideController>(
            CartItem::fromJson(line), QStringLiteral("MVR"), QStringLiteral("Aisha"), permitted,
            PriceOverrideController::Actions{
                [this](const QString &id, const QString &reason, const Money &price) {
                    calls.push_back({id, reason, price.toReal()});
                },
                [this](const QString &id) { resets << id; }});
    }

    static Json countedLine()
    {
        return Json{
            {"id", "l1"}, {"variant_id", "v1"}, {"title", "Mug"}, {"price", 20.0}, {"quantity", 2}};
    }

    std::vector<PriceOverrideCall> calls;
    QStringList resets;
};

} // namespace

TEST(PriceOverridePermissionTest, OnlyTheTwoRightsLetAUserOverride)
{
    struct Case {
        QStringList permissions;
        bool may;
    };
    const std::vector<Case> cases = {
        {{"pos:price_override"}, true},
        {{"pos:discount"}, true},
        {{"pos:discounts", "orders:refund"}, false},
        {{}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mayOverridePrice(AuthState({.permissions = c.permissions})), c.may)
            << c.permissions.join(',').toStdString();
    // An owner's role alone is not a right here.
    const AuthState owner({.staff = StaffModel({.id = "9", .name = "Owner", .role = "owner"}),
                           .selectedStoreBackend = StoreBackend::retail});
    EXPECT_FALSE(mayOverridePrice(owner));
    EXPECT_EQ(PriceOverrideController::refusalText(),
              "You do not have permission to override prices. Please contact a manager.");
}

TEST_F(PriceOverrideTest, RefusesABadPriceOrAnEmptyReasonUnderThePriceField)
{
    auto dialog = open(countedLine());
    EXPECT_EQ(dialog->priceText(), "20.00");
    dialog->setPriceText(QString());
    dialog->setReasonText(QStringLiteral("Damaged item"));
    EXPECT_EQ(dialog->apply(), std::nullopt);
    EXPECT_EQ(dialog->error(), QStringLiteral("Please enter a valid price"));

    dialog->setPriceText(QStringLiteral("5"));
    EXPECT_EQ(dialog->error(), std::nullopt);
    dialog->setReasonText(QStringLiteral("   "));
    EXPECT_EQ(dialog->apply(), std::nullopt);
    EXPECT_EQ(dialog->error(), QStringLiteral("Please provide a reason for the price override"));
    dialog->chooseQuickReason(priceOverrideQuickReasons().at(2)); // keeps the error
    EXPECT_TRUE(dialog->error().has_value());
    EXPECT_EQ(dialog->reasonText(), "VIP customer");
    EXPECT_TRUE(calls.empty());
}

TEST_F(PriceOverrideTest, APriceNoShopSellsAtIsRefused)
{
    const std::pair<const char *, const char *> cases[] = {
        {"inf", "Please enter a valid price"},
        {"nan", "Please enter a valid price"},
        {"-1", "Please enter a valid price"},
        {"1e300", "Please enter a valid price"},
        {"1e3", "Please enter a valid price"},
        {"12,50", "Please enter a valid price"},
        {"12.995", "Use at most 2 decimals."},
        {"1000000000.01", "A price cannot be more than MVR 1000000000.00"},
    };
    auto dialog = open(countedLine());
    dialog->setReasonText(QStringLiteral("Damaged item"));
    for (const auto &[text, message] : cases) {
        SCOPED_TRACE(text);
        dialog->setPriceText(QString::fromUtf8(text));
        EXPECT_EQ(dialog->apply(), std::nullopt);
        EXPECT_EQ(dialog->error(), QString::fromUtf8(message));
    }
    EXPECT_TRUE(calls.empty());
    dialog->setPriceText(QStringLiteral("1000000000"));
    EXPECT_TRUE(dialog->apply().has_value()) << "the largest price is taken";
}

TEST_F(PriceOverrideTest, ZeroWithAReasonIsAppliedOnce)
{
    auto dialog = open(countedLine());
    dialog->setPriceText(QStringLiteral(" 0 "));
    dialog->setReasonText(QStringLiteral("typed"));
    dialog->chooseQuickReason(priceOverrideQuickReasons().at(0));
    EXPECT_EQ(dialog->apply(), QStringLiteral("Price overridden to MVR 0.00 by Aisha"));
    EXPECT_EQ(dialog->apply(), std::nullopt);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, "l1");
    EXPECT_EQ(calls[0].reason, "Price match with competitor");
    EXPECT_EQ(calls[0].price, 0.0);
}

TEST_F(PriceOverrideTest, AnOverriddenWeighedLineShowsBothPricesPerUnitAndCanBeReset)
{
    auto dialog = open(Json{{"id", "w1"},
                            {"variant_id", "v2"},
                            {"title", "Rice"},
                            {"price", 18.0},
                            {"quantity", 1},
                            {"sold_by_weight", true},
                            {"weight", 1.5},
                            {"weight_unit", "kg"},
                            {"unit_price", 12.0},
                            {"original_price", 15.0},
                            {"price_override_reason", "Clearance sale"}});
    EXPECT_EQ(dialog->unitSuffix(), "/kg");
    EXPECT_EQ(dialog->priceLabel(), "New Price (per unit)");
    EXPECT_EQ(dialog->referencePriceText(), "MVR 15.00/kg");
    EXPECT_EQ(dialog->currentPriceText(), "MVR 12.00/kg");
    EXPECT_EQ(dialog->priceText(), "12.00");
    EXPECT_EQ(dialog->reasonText(), "Clearance sale");
    EXPECT_TRUE(dialog->canReset());
    EXPECT_EQ(dialog->reset(), QStringLiteral("Price reset to original"));
    EXPECT_EQ(resets, QStringList{"w1"});

    auto byUnit = open(Json{{"id", "u1"},
                            {"variant_id", "v3"},
                            {"title", "Cloth"},
                            {"price", 3.0},
                            {"quantity", 1},
                            {"sold_by_unit", true}});
    EXPECT_EQ(byUnit->unitSuffix(), "/each");
}

TEST_F(PriceOverrideTest, WithoutTheRightNothingIsAppliedOrReset)
{
    auto dialog = open(countedLine(), false);
    dialog->setReasonText(QStringLiteral("VIP customer"));
    EXPECT_EQ(dialog->apply(), std::nullopt);
    EXPECT_FALSE(dialog->canReset());
    EXPECT_TRUE(calls.empty());
}
