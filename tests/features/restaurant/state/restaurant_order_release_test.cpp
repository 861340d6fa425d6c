// The release decisions of a recorded payment on their own: the order as the payment leaves it,
// whether a balance keeps it open (half a cent is the line) and whether the server must still
// close it to free the table.

#include "features/restaurant/orders/state/restaurant_order_release.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

using namespace kelvra;

namespace {

RestaurantOrderModel orderOf(const char *status, double total, double paid, double due)
{
    return RestaurantOrderModel::fromJson(Json{{"id", "order-1"},
                                               {"restaurant_id", "bistro"},
                                               {"order_number", "B-1"},
                                               {"status", status},
                                               {"order_type", "dine_in"},
                                               {"created_at", "2026-12-15T08:00:00Z"},
                                               {"updated_at", "2026-12-15T08:00:00Z"},
                                               {"currency", "MVR"},
                                               {"items", Json::array()},
                                               {"subtotal", total},
                                               {"tax", 0.0},
                                               {"total", total},
                                               {"amount_paid", paid},
                                               {"amount_due", due}});
}

// The amount as the payment answer names it, read as the answer is read.
OrderPaymentResult recordedOf(double amount, std::optional<RestaurantOrderModel> order = {})
{
    OrderPaymentResult recorded =
        OrderPaymentResult::fromAnswer(Json{{"data", {{"amount", amount}}}});
    recorded.order = std::move(order);
    return recorded;
}

TEST(RestaurantOrderRelease, TheBalanceLeftDecidesBetweenOpenAndClosing)
{
    struct Case {
        const char *name;
        RestaurantOrderModel before;
        double recorded;
        std::int64_t paidCents;
        std::int64_t dueCents;
        bool stillOpen;
    };
    // The order holds whole cents: a payment lands on it rounded to the cent.
    const Case cases[] = {
        {"part of the check", orderOf("open", 50, 0, 50), 20, 2000, 3000, true},
        {"0.004 left is settled", orderOf("open", 50, 0, 50), 49.996, 5000, 0, false},
        {"0.006 left is not", orderOf("open", 50, 0, 50), 49.994, 4999, 1, true},
        // No due on the order: what the total leaves after the payments made so far.
        {"due read from the total", orderOf("open", 50, 10, 0), 40, 5000, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RestaurantPaymentRelease release =
            restaurantPaymentRelease(c.before, recordedOf(c.recorded));
        EXPECT_EQ(release.paid.amountPaidCents(), c.paidCents);
        EXPECT_EQ(release.paid.amountDueCents(), c.dueCents);
        EXPECT_EQ(release.stillOpen, c.stillOpen);
        EXPECT_EQ(release.needsClose, !c.stillOpen);
    }
}

TEST(RestaurantOrderRelease, TheServersOrderDecidesWhetherACloseIsStillNeeded)
{
    const RestaurantOrderModel before = orderOf("open", 50, 0, 50);

    const RestaurantPaymentRelease alreadyPaid =
        restaurantPaymentRelease(before, recordedOf(50, orderOf("paid", 50, 50, 0)));
    EXPECT_FALSE(alreadyPaid.stillOpen);
    EXPECT_FALSE(alreadyPaid.needsClose);
    EXPECT_EQ(alreadyPaid.paid.status(), RestaurantOrderStatus::paid);

    const RestaurantPaymentRelease settledButOpen =
        restaurantPaymentRelease(before, recordedOf(50, orderOf("open", 50, 50, 0)));
    EXPECT_TRUE(settledButOpen.needsClose);

    // The server's copy still owes: the order stays, and nothing is closed.
    const RestaurantPaymentRelease owing =
        restaurantPaymentRelease(before, recordedOf(20, orderOf("open", 50, 20, 30)));
    EXPECT_TRUE(owing.stillOpen);
    EXPECT_FALSE(owing.needsClose);
    EXPECT_EQ(owing.paid.amountDueCents(), 3000);
}

} // namespace
