// Walk-in orders: the names and helper lines of every order type, the placeholder order entry
// opens a walk-in order on, the counter tile keys and the column breaks of the counter page.

#include "features/restaurant/orders/state/walk_in_orders.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(WalkInOrdersTest, EveryTypeHasALabelAndAHelperLine)
{
    struct Case {
        RestaurantOrderType type;
        const char *label;
        const char *description;
        const char *tileKey;
    };
    const Case cases[] = {
        {RestaurantOrderType::dineIn, "For here", "Guest eats in, no table needed",
         "counter-dine_in"},
        {RestaurantOrderType::takeout, "To go", "Packed to take away", "counter-takeout"},
        {RestaurantOrderType::pickup, "Pickup", "Collected later by the guest", "counter-pickup"},
        {RestaurantOrderType::delivery, "Delivery", "Sent to the guest's address",
         "counter-delivery"},
        // The rest read as their order type label on both lines.
        {RestaurantOrderType::driveThru, "Drive-through", "Drive-through", "counter-drive_thru"},
        {RestaurantOrderType::catering, "Catering", "Catering", "counter-catering"},
        {RestaurantOrderType::bar, "Dine-in", "Dine-in", "counter-dine_in"},
        {RestaurantOrderType::quickService, "Takeout", "Takeout", "counter-takeout"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(enumText(c.type).toStdString());
        EXPECT_EQ(walkInOrderLabel(c.type), QString::fromUtf8(c.label));
        EXPECT_EQ(walkInOrderDescription(c.type), QString::fromUtf8(c.description));
        EXPECT_EQ(counterServiceTileKey(c.type), QString::fromUtf8(c.tileKey));
    }
}

TEST(WalkInOrdersTest, AWalkInOrderOpensOnAFreeOneSeatTableWithoutAnId)
{
    const RestaurantOrderEntryArgs args = walkInOrderEntryArgs(RestaurantOrderType::takeout);
    EXPECT_EQ(args.orderType, RestaurantOrderType::takeout);
    EXPECT_EQ(args.orderId, std::nullopt);
    EXPECT_FALSE(args.placeholderTable) << "a new order is created on it";

    TableModel::Fields expected;
    expected.id = QString();
    expected.name = u"To go"_s;
    expected.floorPlanId = QString();
    expected.sectionId = QString();
    expected.seats = 1;
    expected.minSeats = 0;
    expected.maxSeats = 0;
    expected.shape = TableShape::square;
    expected.status = TableStatus::available;
    expected.isActive = true;
    expected.isCombined = false;
    expected.isReservable = true;
    expected.isCombinationPrimary = false;
    EXPECT_TRUE(args.table.fields() == expected) << args.table.toString().toStdString();
    EXPECT_TRUE(args.table.id().isEmpty());
    EXPECT_EQ(args.table.seats(), 1);
    EXPECT_EQ(QString::fromLatin1(kWalkInOrderEntryTableId), u"new"_s);
}

TEST(WalkInOrdersTest, TheCounterPageHasThreeColumnsFrom900AndTwoFrom560)
{
    const std::pair<int, int> cases[] = {{0, 1}, {559, 1}, {560, 2}, {899, 2}, {900, 3}, {1600, 3}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(counterServiceColumns(width), columns) << width;
}
