// The order pane's customer row on the order screen over the bistro's session on loopback:
// what it reads for a walk-in before the order exists (takeout, delivery, a chosen customer
// copied into the walk-in contact), and for a seated order, whose customer is linked and
// unlinked through the order holder.

#include "features/restaurant/orders/ui/restaurant_customer_row.h"

#include "features/restaurant/orders/ui/restaurant_customer_picker.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "features/restaurant/ui/restaurant_customer_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

class RestaurantCustomerRowTest : public RestaurantCustomerFixture {
protected:
    RestaurantCustomerRowTest() { router = orderEntryRouter(); }
    ~RestaurantCustomerRowTest() override
    {
        screen.reset();
        drainEvents();
    }

    TableOrderScreen *openOn(RestaurantOrderEntryArgs args)
    {
        router->push(u"/restaurant/order/x"_s, args);
        screen = std::make_unique<TableOrderScreen>(container, *router, std::move(args));
        screen->resize(1280, 860);
        screen->show();
        EXPECT_TRUE(waitUntil([this] {
            return screen->state().initialized() && !screen->state().showsProgress() &&
                   !container.read(restaurantMenuProvider).isLoading;
        }));
        drainEvents();
        return screen.get();
    }
    TableOrderScreen *openWalkIn(RestaurantOrderType type)
    {
        TableModel::Fields counter;
        counter.name = u"Counter"_s;
        counter.seats = 1;
        return openOn({TableModel(counter), std::nullopt, type});
    }
    RestaurantCustomerRow *row() const
    {
        // A rebuilt pane leaves its old body hidden until it is deleted.
        RestaurantCustomerRow *found = nullptr;
        for (RestaurantCustomerRow *candidate : screen->findChildren<RestaurantCustomerRow *>())
            if (candidate->isVisible())
                found = candidate;
        EXPECT_NE(found, nullptr);
        return found;
    }
    // Opens the picker from the row and taps the row named `name`.
    void pick(const QString &name)
    {
        row()->selectButton()->click();
        auto *picker = waitForTopLevel<RestaurantCustomerPicker>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !picker->controller().loading(); }));
        const QList<QListWidgetItem *> items = picker->list()->findItems(name, Qt::MatchStartsWith);
        ASSERT_FALSE(items.isEmpty());
        picker->chooseRow(picker->list()->row(items.first()));
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<TableOrderScreen> screen;
};

TEST_F(RestaurantCustomerRowTest, AWalkInReadsItsKindThenTheChosenCustomer)
{
    openWalkIn(RestaurantOrderType::delivery);
    EXPECT_EQ(row()->titleLabel()->text(), u"Delivery contact not added yet"_s);
    EXPECT_EQ(row()->subtitleLabel()->text(),
              u"Add items first; enter contact and address on Send"_s);
    EXPECT_EQ(row()->selectButton()->toolTip(), u"Select customer"_s);
    EXPECT_FALSE(row()->removeButton()->isVisible());
    screen.reset();

    openWalkIn(RestaurantOrderType::takeout);
    EXPECT_EQ(row()->titleLabel()->text(), u"Walk-in customer"_s);
    EXPECT_FALSE(row()->subtitleLabel()->isVisible());
    saveSnapshot(screen.get(), u"restaurant_customer_picker_row_walk_in"_s);

    // Contact details entered earlier take the chosen customer's name, phone and e-mail.
    ServiceOrderDetails earlier;
    earlier.guestName = u"Sam"_s;
    earlier.scheduledAt = u"2026-12-19T18:30:00"_s;
    screen->state().setServiceDetails(earlier);
    EXPECT_EQ(row()->titleLabel()->text(), u"Sam"_s);
    pick(u"Leon Marsh"_s);
    ASSERT_TRUE(waitUntil([&] { return screen->state().draftCustomer().has_value(); }));
    drainEvents();
    EXPECT_EQ(screen->state().draftCustomer()->id, u"rc-12"_s);
    ServiceOrderDetails chosen = earlier;
    chosen.guestName = u"Leon Marsh"_s;
    chosen.guestPhone = u"+960 777 1212"_s;
    chosen.guestEmail = u"leon@example.mv"_s;
    EXPECT_EQ(*screen->state().serviceDetails(), chosen);
    EXPECT_EQ(row()->titleLabel()->text(), u"Leon Marsh"_s);
    EXPECT_EQ(row()->subtitleLabel()->text(), u"+960 777 1212"_s);
    EXPECT_EQ(row()->selectButton()->toolTip(), u"Change customer"_s);
    ASSERT_TRUE(row()->removeButton()->isVisible());
    EXPECT_EQ(row()->removeButton()->toolTip(), u"Remove customer"_s);

    // Removing forgets the customer; the contact stays.
    row()->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->state().draftCustomer().has_value(); }));
    drainEvents();
    EXPECT_EQ(row()->titleLabel()->text(), u"Leon Marsh"_s);
    EXPECT_FALSE(row()->removeButton()->isVisible());
}

TEST_F(RestaurantCustomerRowTest, ASeatedOrderLinksAndUnlinksThroughTheOrder)
{
    std::optional<TableModel> seated;
    for (const TableModel &table : container.read(floorPlanProvider).tables)
        if (!seated && table.currentOrderId())
            seated = table;
    ASSERT_TRUE(seated);
    openOn({*seated, seated->currentOrderId(), std::nullopt});
    ASSERT_TRUE(screen->state().order().has_value());
    const QString orderId = screen->state().order()->id();
    EXPECT_TRUE(row()->selectButton()->isEnabled());

    pick(u"Ann Marie Lee"_s);
    const QString path = u"/api/v1/orders/"_s + orderId;
    ASSERT_TRUE(waitUntil([&] { return restaurant.requests("PUT", path).size() == 1; }));
    EXPECT_EQ(restaurant.requests("PUT", path).first().json(), (Json{{"customer_id", "rc-1"}}));
    ASSERT_TRUE(waitUntil([&] { return screen->state().order()->customerId() == u"rc-1"_s; }));
    drainEvents();
    // The backend sent the id without a name.
    EXPECT_EQ(row()->facts().linkedCustomerId, u"rc-1"_s);
    EXPECT_TRUE(row()->removeButton()->isVisible());
    EXPECT_EQ(row()->selectButton()->toolTip(), u"Change customer"_s);

    // While the order saves, the row does nothing; a refusal shows in the order's error.
    restaurant.on("PUT", u"/api/v1/orders/:id"_s,
                  FakeResponse::json(422, Json{{"message", "Customer is locked"}})
                      .withDelay(std::chrono::seconds(1)));
    row()->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    drainEvents();
    EXPECT_FALSE(row()->selectButton()->isEnabled());
    EXPECT_FALSE(row()->removeButton()->isEnabled());
    QTest::mouseClick(row(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(shownTopLevel<RestaurantCustomerPicker>(), nullptr);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return !screen->state().orderState().isSaving; }));
    EXPECT_EQ(screen->state().errorText(), u"Customer is locked"_s);
    EXPECT_EQ(screen->state().order()->customerId(), u"rc-1"_s);
    restaurant.clearRoutes();
    registerDemoRestaurantRoutes(restaurant);

    drainEvents();
    row()->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.requests("PUT", path).size() == 3; }));
    EXPECT_EQ(restaurant.requests("PUT", path).last().json(), (Json{{"customer_id", nullptr}}));
    ASSERT_TRUE(waitUntil([&] { return !screen->state().order()->customerId().has_value(); }));
    drainEvents();
    EXPECT_FALSE(row()->removeButton()->isVisible());
}

} // namespace
} // namespace kelvra::test
