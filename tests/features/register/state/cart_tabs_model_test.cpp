// What the cart tabs rail shows: tabs in tab order with the active one at the checkout total,
// renumbered labels, the badge's "99+", the counter and the new-cart tooltip at the limit,
// the tooltip texts and the question before closing.

#include "features/register/state/cart_tabs_model.h"

#include "data/models/sale/cart_state.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

const QDateTime kCartTabsAt(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC);

OpenCartSlot cartTabsSlot(const char *id, std::int64_t number, std::optional<QString> customer,
                          std::int64_t count, double total)
{
    return OpenCartSlot(OpenCartSlot::Fields{.id = id,
                                             .slotNumber = number,
                                             .snapshot = Json::object(),
                                             .capturedCustomerName = std::move(customer),
                                             .capturedItemCount = count,
                                             .capturedTotal = total,
                                             .createdAt = kCartTabsAt,
                                             .updatedAt = kCartTabsAt});
}

CartState cartTabsCart(std::int64_t quantity, std::optional<CustomerModel> customer = {})
{
    CartItem::Fields line;
    line.id = "l1";
    line.variantId = "v1";
    line.productId = "p1";
    line.title = "Tea";
    line.priceCents = 1000;
    line.quantity = quantity;
    return CartState(
        CartState::Fields{.items = {CartItem(std::move(line))}, .customer = std::move(customer)});
}

OpenCartsState cartTabsState(QStringList order, QList<OpenCartSlot> inactive, QString active)
{
    OpenCartsState tabs = OpenCartsState::empty(kCartTabsAt);
    return tabs.copyWith({.activeId = std::move(active),
                          .inactiveSlots = std::move(inactive),
                          .slotOrder = std::move(order),
                          .initialized = true});
}

} // namespace

TEST(CartTabsModelTest, TabsFollowTheOrderWithTheActiveOneAtTheCheckoutTotal)
{
    const CustomerModel ann =
        CustomerModel::fromJson(Json{{"id", 9}, {"first_name", "Ann"}, {"last_name", "Lee"}});
    // The third id has no slot: it gives no tab, and the positions close up.
    const OpenCartsState tabs =
        cartTabsState({"cart_2", "cart_1", "gone", "cart_3"},
                      {cartTabsSlot("cart_2", 2, std::nullopt, 0, 0),
                       cartTabsSlot("cart_3", 3, QStringLiteral("Bob"), 150, 1234.5)},
                      "cart_1");
    const QList<CartTabData> shown = buildCartTabs(tabs, cartTabsCart(3, ann), 27.5);

    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].label(), "Cart 1");
    EXPECT_FALSE(shown[0].isActive);
    EXPECT_EQ(shown[0].badgeText(), "");
    EXPECT_EQ(shown[0].tooltip(QString()), "Cart 1\nEmpty");

    EXPECT_TRUE(shown[1].isActive);
    EXPECT_EQ(shown[1].label(), "Ann Lee");
    EXPECT_TRUE(shown[1].hasCustomer());
    EXPECT_EQ(shown[1].itemCount, 3);
    EXPECT_DOUBLE_EQ(shown[1].total, 27.5) << "the checkout total, not the cart's own sum";
    EXPECT_EQ(shown[1].tooltip(QStringLiteral("USD")), "Ann Lee\n3 items \u00b7 USD 27.50");

    EXPECT_EQ(shown[2].position, 3);
    EXPECT_EQ(shown[2].label(), "Bob");
    EXPECT_EQ(shown[2].badgeText(), "99+");
    EXPECT_EQ(shown[2].tooltip(QString()), "Bob\n150 items \u00b7 MVR 1234.50");

    CartTabData one = shown[0];
    one.itemCount = 1;
    one.total = 4;
    EXPECT_EQ(one.badgeText(), "1");
    EXPECT_EQ(one.tooltip(QString()), "Cart 1\n1 item \u00b7 MVR 4.00");
    one.itemCount = 99;
    EXPECT_EQ(one.badgeText(), "99");
}

TEST(CartTabsModelTest, TheLimitTheCloseMarkAndTheQuestionBeforeClosing)
{
    EXPECT_EQ(cartTabsCounterText(1), "1/20");
    EXPECT_EQ(cartTabsCounterText(20), "20/20");
    EXPECT_EQ(cartTabsNewCartTooltip(true), "New cart");
    EXPECT_EQ(cartTabsNewCartTooltip(false), "Maximum 20 carts open");

    CartTabData active;
    active.isActive = true;
    EXPECT_FALSE(cartTabClosable(active, 1, false)) << "the only, empty cart";
    EXPECT_TRUE(cartTabClosable(active, 1, true));
    EXPECT_TRUE(cartTabClosable(active, 2, false));
    CartTabData inactive;
    EXPECT_TRUE(cartTabClosable(inactive, 2, false));

    EXPECT_FALSE(cartTabCloseQuestion(inactive, false)) << "an empty tab closes at once";
    active.itemCount = 3;
    const auto only = cartTabCloseQuestion(active, true);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->title, "Clear cart?");
    EXPECT_EQ(only->text, "\"Cart 1\" has 3 items. It will be cleared.");
    EXPECT_EQ(only->confirmLabel, "Clear");
    active.itemCount = 1;
    active.customerName = QStringLiteral("Ann");
    const auto several = cartTabCloseQuestion(active, false);
    ASSERT_TRUE(several);
    EXPECT_EQ(several->title, "Close cart?");
    EXPECT_EQ(several->text, "\"Ann\" has 1 item. These items will be discarded.");
    EXPECT_EQ(several->confirmLabel, "Close");
}
