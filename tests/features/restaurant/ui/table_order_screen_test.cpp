// The order screen offscreen against the demo bistro on loopback: the walk-in's title and
// details entry, the split at 780 px and the tabs below it, the line groups and the send
// button's words, a failed send's retry, leaving with unsaved draft lines, a party size chosen
// in the new order dialog, and the route's extra value.

#include "features/restaurant/orders/ui/table_order_screen.h"

#include "features/restaurant/orders/ui/new_order_dialog.h"
#include "features/restaurant/orders/ui/order_entry_menu_pane.h"
#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/orders/ui/order_item_row.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "features/restaurant/state/order_entry_fixture.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

Json orderEntryLineJson(const std::string &id, std::int64_t quantity, const char *status,
                        bool fired, const char *courseStatus = "pending",
                        const char *courseId = nullptr, const char *courseName = nullptr)
{
    return Json{{"id", id},
                {"order_id", "O1"},
                {"menu_item_id", "mi-1"},
                {"menu_item_name", (id == "L1" ? "<b>Dish</b> " : "Dish ") + id},
                {"quantity", quantity},
                {"unit_price", 10.0},
                {"total_price", 10.0 * double(quantity)},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"status", status},
                {"is_fired", fired},
                {"course_status", courseStatus},
                {"course_id", courseId ? Json(courseId) : Json(nullptr)},
                {"course_name", courseName ? Json(courseName) : Json(nullptr)},
                {"modifiers", Json::array()}};
}

Json orderEntryOrderJson(const std::string &id, Json lines, const char *status = "open")
{
    return Json{{"id", id},
                {"restaurant_id", demo::kBistroId},
                {"order_number", "1042"},
                {"status", status},
                {"order_type", "dine_in"},
                {"table_id", nullptr},
                {"guest_count", 4},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"currency", "MVR"},
                {"subtotal", 60.0},
                {"tax", 4.8},
                {"total", 64.8},
                {"items", std::move(lines)}};
}

class TableOrderScreenTest : public OrderEntryFixture {
protected:
    TableOrderScreenTest() { router = orderEntryRouter(); }
    ~TableOrderScreenTest() override
    {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TableOrderScreen *open(RestaurantOrderEntryArgs args, int width, int height = 900,
                           TableOrderExtensions extensions = {})
    {
        router->push(u"/restaurant/order/x"_s, args);
        screen = std::make_unique<TableOrderScreen>(container, *router, std::move(args),
                                                    std::move(extensions));
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(waitUntil([this] {
            return !screen->state().showsProgress() &&
                   !container.read(restaurantMenuProvider).isLoading &&
                   !container.read(restaurantMenuProvider).items.isEmpty();
        }));
        QCoreApplication::processEvents();
        return screen.get();
    }
    static RestaurantOrderEntryArgs forHere()
    {
        TableModel::Fields counter;
        counter.name = u"For here"_s;
        counter.seats = 1;
        return {TableModel(counter), std::nullopt, RestaurantOrderType::dineIn};
    }
    void tapItem(const QString &name)
    {
        QListView *grid = screen->menuPane()->grid();
        const QList<MenuItemModel> &items = screen->menuPane()->model()->items();
        for (int row = 0; row < items.size(); ++row) {
            if (items.at(row).name() != name)
                continue;
            const QModelIndex index = screen->menuPane()->model()->index(row);
            grid->scrollTo(index);
            const QRect box = grid->visualRect(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
            return;
        }
        ADD_FAILURE() << "no card " << name.toStdString();
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<TableOrderScreen> screen;
};

TEST_F(TableOrderScreenTest, AWalkInForHereSplitsAt780AndTurnsToTabsBelow)
{
    int detailsAsked = 0;
    TableOrderExtensions extensions;
    extensions.serviceDetailsDialog =
        [&](TableOrderScreen &,
            ServiceOrderDetailsArgs) -> QCoro::Task<std::optional<ServiceOrderDetailsAnswer>> {
        ++detailsAsked;
        co_return std::nullopt;
    };
    open(forHere(), 780, 900, extensions);
    EXPECT_EQ(screen->titleLabel()->text(), u"For here"_s);
    EXPECT_TRUE(screen->isWideLayout());
    ASSERT_TRUE(screen->orderPane()->headerButton());
    EXPECT_EQ(screen->orderPane()->headerButton()->text(), u"Order details"_s);
    QTest::mouseClick(screen->orderPane()->headerButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return detailsAsked == 1; }));
    EXPECT_TRUE(screen->orderPane()->emptyView());
    EXPECT_FALSE(screen->tabBar()->isVisible());
    tapItem(u"Diet Cola"_s);
    ASSERT_TRUE(waitUntil([&] { return screen->state().draftItems().size() == 1; }));
    QCoreApplication::processEvents();
    saveSnapshot(screen.get(), u"order_entry_wide"_s);

    screen->resize(779, 900);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->isWideLayout());
    ASSERT_TRUE(screen->tabBar()->isVisible());
    EXPECT_EQ(screen->tabBar()->tabText(0), u"Menu"_s);
    EXPECT_EQ(screen->tabBar()->tabText(1), u"Order"_s);
    EXPECT_TRUE(screen->orderTabBadge()->isVisible());
    EXPECT_EQ(screen->orderTabBadge()->text(), u"1"_s);
    ASSERT_TRUE(screen->viewOrderButton()->isVisible());
    EXPECT_EQ(screen->viewOrderButton()->text(), u"View order \u00B7 1 item"_s);
    saveSnapshot(screen.get(), u"order_entry_narrow"_s);
    QTest::mouseClick(screen->viewOrderButton(), Qt::LeftButton);
    EXPECT_EQ(screen->tabBar()->currentIndex(), 1);
    QCoreApplication::processEvents();
    saveSnapshot(screen.get(), u"order_entry_narrow_order"_s);
}

TEST_F(TableOrderScreenTest, TheEntryWithoutTheDetailsFlowOffersNoDetailsButton)
{
    open(forHere(), 1024);
    EXPECT_FALSE(screen->orderPane()->headerButton());
    EXPECT_FALSE(screen->orderActionsButton());
}

TEST_F(TableOrderScreenTest, LinesAreGroupedAndTheSendButtonCountsTheNewOnes)
{
    restaurant.onJson(
        "GET", u"/api/v1/orders/O1"_s,
        Json{{"data",
              orderEntryOrderJson(
                  "O1", Json::array({
                            orderEntryLineJson("L1", 3, "pending", false, "pending", "c1", "Mains"),
                            orderEntryLineJson("L2", 1, "sent", true),
                            orderEntryLineJson("L3", 1, "pending", false, "held", "c2", "Desserts"),
                            orderEntryLineJson("L4", 1, "voided", true),
                        }))}});
    TableModel::Fields fields = floorTable(u"T1"_s)->fields();
    open({TableModel(fields), u"O1"_s, std::nullopt}, 1280, 1000);
    ASSERT_TRUE(screen->state().order());
    EXPECT_EQ(screen->orderPane()->groupTitles(),
              (QStringList{u"New Items - Mains"_s, u"Held - Desserts"_s, u"Sent to Kitchen"_s,
                           u"Voided"_s}));
    ASSERT_TRUE(screen->orderPane()->sendButton());
    EXPECT_EQ(screen->orderPane()->sendButton()->text(), u"Send 3 New Items"_s);
    EXPECT_TRUE(screen->orderPane()->sendButton()->isEnabled());
    EXPECT_EQ(screen->statusBadge()->text(), u"DRAFT"_s);
    EXPECT_EQ(screen->subtitleLabel()->text(), u"Party of 4  \u00B7  #1042"_s);
    // Names are the server's text, shown as typed.
    const QList<OrderItemRow *> rows = screen->orderPane()->rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0)->nameLabel()->text(), u"<b>Dish</b> L1"_s);
    EXPECT_EQ(rows.at(0)->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(screen->orderPane()->printButton()) << "shown once check printing is there";
    EXPECT_FALSE(screen->orderPane()->payButton()) << "shown once payment is there";

    // The send fails at the server: Retry Send and the sentence with the reason.
    restaurant.onJson("POST", u"/api/v1/orders/O1/submit"_s,
                      Json{{"message", "Kitchen printer offline"}}, 500);
    QTest::mouseClick(screen->orderPane()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->orderPane()->retryButton() != nullptr; }));
    EXPECT_EQ(screen->orderPane()->errorLabel()->text(), u"Kitchen printer offline"_s);
    saveSnapshot(screen.get(), u"order_entry_groups"_s);
    QTest::mouseClick(screen->orderPane()->dismissButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->orderPane()->errorLabel());
}

// A tap on a long check makes the added line's row and nothing else: the other rows are the
// same widgets, editable again once the save is done, and the pane reads as a fresh build of
// the same order would.
TEST_F(TableOrderScreenTest, AnAddMakesOnlyTheAddedRowAndKeepsTheOthers)
{
    Json lines = Json::array({
        orderEntryLineJson("L1", 3, "pending", false, "pending", "c1", "Mains"),
        orderEntryLineJson("L2", 1, "sent", true),
        orderEntryLineJson("L3", 1, "pending", false, "held", "c2", "Desserts"),
        orderEntryLineJson("L4", 1, "voided", true),
    });
    auto added = std::make_shared<bool>(false);
    restaurant.on("GET", u"/api/v1/orders/O1"_s,
                  [lines, added](const RecordedRequest &, const RouteParams &) {
                      Json shown = lines;
                      if (*added)
                          shown.push_back(orderEntryLineJson("L5", 1, "pending", false));
                      return FakeResponse{.body = Json{{"data", orderEntryOrderJson("O1", shown)}}};
                  });
    restaurant.on("POST", u"/api/v1/orders/O1/items"_s,
                  [added](const RecordedRequest &, const RouteParams &) {
                      *added = true;
                      return FakeResponse{.status = 201,
                                          .body = Json{{"data", Json{{"item", {{"id", "L5"}}}}}},
                                          .delay = 5s};
                  });
    TableOrderExtensions extensions;
    extensions.itemActions = [](TableOrderScreen &, const RestaurantOrderItemModel &) {};
    open({*floorTable(u"T1"_s), u"O1"_s, std::nullopt}, 1280, 1000, extensions);
    const QList<OrderItemRow *> before = screen->orderPane()->rows();
    ASSERT_EQ(before.size(), 4);
    QList<QPointer<OrderItemRow>> watched;
    for (OrderItemRow *row : before)
        watched.append(row);

    tapItem(u"Diet Cola"_s);
    // While the add saves, the same rows stand with their changes off.
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    ASSERT_TRUE(current().isSaving);
    EXPECT_EQ(screen->orderPane()->rows(), before);
    ASSERT_TRUE(before.at(0)->increaseButton());
    EXPECT_FALSE(before.at(0)->increaseButton()->isEnabled());
    EXPECT_FALSE(before.at(0)->swipeAllowed());
    EXPECT_FALSE(before.at(0)->actionsButton()->isEnabled());
    clock.advance(5s);
    ASSERT_TRUE(
        waitUntil([&] { return screen->orderPane()->rows().size() == 5 && !current().isSaving; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const QList<OrderItemRow *> after = screen->orderPane()->rows();
    QStringList ids;
    for (OrderItemRow *row : after)
        ids << row->item().id();
    for (int i = 0; i < watched.size(); ++i) {
        SCOPED_TRACE(before.at(i)->item().id().toStdString());
        ASSERT_TRUE(watched.at(i)) << "kept alive";
        EXPECT_TRUE(after.contains(watched.at(i).data())) << "still shown";
        EXPECT_TRUE(watched.at(i)->isVisible());
    }
    const OrderItemRow *fresh = after.at(ids.indexOf(u"L5"_s));
    EXPECT_TRUE(fresh->isVisible());
    ASSERT_TRUE(watched.at(0)->increaseButton());
    EXPECT_TRUE(watched.at(0)->increaseButton()->isEnabled()) << "editable once saved";
    EXPECT_TRUE(watched.at(0)->swipeAllowed());
    ASSERT_TRUE(watched.at(0)->actionsButton());
    EXPECT_TRUE(watched.at(0)->actionsButton()->isEnabled());
    EXPECT_EQ(screen->orderPane()->sendButton()->text(), u"Send 4 New Items"_s);

    // What a build from nothing shows of the same order: the same rows in the same places,
    // each read once its layout has settled (a loaded machine may not have run it yet).
    const auto settleLayouts = [] {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    settleLayouts();
    const QStringList titles = screen->orderPane()->groupTitles();
    std::vector<std::pair<QString, int>> placed;
    for (OrderItemRow *row : after)
        placed.emplace_back(row->item().id(), row->mapTo(screen.get(), QPoint()).y());
    screen->orderPane()->rebuild(true);
    settleLayouts();
    EXPECT_EQ(screen->orderPane()->groupTitles(), titles);
    std::vector<std::pair<QString, int>> rebuilt;
    for (OrderItemRow *row : screen->orderPane()->rows())
        rebuilt.emplace_back(row->item().id(), row->mapTo(screen.get(), QPoint()).y());
    EXPECT_EQ(rebuilt, placed);
}

// A send changes its lines' status: each row follows its line in place (the same widget) and
// reads as a row made from the sent line would: its status and colour, "Qty: N" for the
// stepper, the actions still on. A line's quantity changed in place steps from the new one;
// the order read again keeps its rows.
TEST_F(TableOrderScreenTest, ASendKeepsTheRowsAndShowsTheirNewStatus)
{
    auto sent = std::make_shared<bool>(false);
    auto quantity = std::make_shared<std::int64_t>(2);
    const auto shown = [sent, quantity] {
        return Json::array({
            orderEntryLineJson("L1", *quantity, *sent ? "sent" : "pending", *sent),
            orderEntryLineJson("L2", 1, "cooking", true),
            orderEntryLineJson("L3", 1, *sent ? "sent" : "pending", *sent),
        });
    };
    restaurant.on(
        "GET", u"/api/v1/orders/O1"_s, [shown](const RecordedRequest &, const RouteParams &) {
            return FakeResponse{.body = Json{{"data", orderEntryOrderJson("O1", shown())}}};
        });
    restaurant.on("PUT", u"/api/v1/orders/O1/items/L1"_s,
                  [quantity](const RecordedRequest &request, const RouteParams &) {
                      *quantity = request.json().value("quantity", std::int64_t(0));
                      return FakeResponse{.body = Json{{"data", Json{{"id", "L1"}}}}};
                  });
    restaurant.on(
        "POST", u"/api/v1/orders/O1/submit"_s,
        [sent, shown](const RecordedRequest &, const RouteParams &) {
            *sent = true;
            return FakeResponse{.body = Json{{"data", orderEntryOrderJson("O1", shown())}}};
        });
    TableOrderExtensions extensions;
    extensions.itemActions = [](TableOrderScreen &, const RestaurantOrderItemModel &) {};
    open({*floorTable(u"T1"_s), u"O1"_s, std::nullopt}, 1280, 1000, extensions);
    const QList<OrderItemRow *> before = screen->orderPane()->rows();
    ASSERT_EQ(before.size(), 3);
    QList<QPointer<OrderItemRow>> watched(before.cbegin(), before.cend());
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };

    // The stepper of a new line changes its quantity in place; the next tap steps from it.
    ASSERT_TRUE(before.at(0)->increaseButton());
    QTest::mouseClick(before.at(0)->increaseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return !current().isSaving && current().order &&
               current().order->items().at(0).quantity() == 3;
    }));
    settle();
    ASSERT_TRUE(watched.at(0));
    EXPECT_EQ(screen->orderPane()->rows(), before);
    EXPECT_EQ(watched.at(0)->quantityLabel()->text(), u"3"_s);
    QTest::mouseClick(watched.at(0)->increaseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return !current().isSaving && current().order &&
               current().order->items().at(0).quantity() == 4;
    }));
    settle();

    QTest::mouseClick(screen->orderPane()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return *sent && !current().isSaving && current().order &&
               !current().order->hasUnsentItems();
    }));
    settle();
    // The sent lines group apart from the new ones: the same rows, in their new places.
    QList<OrderItemRow *> after = screen->orderPane()->rows();
    QList<OrderItemRow *> kept = before;
    std::sort(after.begin(), after.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(after, kept);
    for (int i = 0; i < watched.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(watched.at(i)) << "kept alive";
        OrderItemRow *row = watched.at(i);
        EXPECT_TRUE(row->isVisible());
        const OrderItemRow made(row->item(), row->currency(), {}, false);
        EXPECT_EQ(row->statusChip()->text(), made.statusChip()->text());
        EXPECT_EQ(row->statusChip()->property("chipColor"),
                  made.statusChip()->property("chipColor"));
        EXPECT_EQ(row->quantityLabel()->text(), made.quantityLabel()->text());
        EXPECT_EQ(row->totalLabel()->text(), made.totalLabel()->text());
        EXPECT_FALSE(row->decreaseButton());
        EXPECT_FALSE(row->increaseButton());
        EXPECT_FALSE(row->swipeAllowed());
        ASSERT_TRUE(row->actionsButton());
        EXPECT_TRUE(row->actionsButton()->isEnabled());
    }
    EXPECT_EQ(watched.at(0)->item().id(), u"L1"_s);
    EXPECT_EQ(watched.at(0)->statusChip()->text(), u"SENT"_s);
    EXPECT_EQ(watched.at(0)->quantityLabel()->text(), u"Qty: 4"_s);

    // The same order read again (as opening it does) keeps every row as it stands.
    const int reads = restaurant.count("GET", u"/api/v1/orders/O1"_s);
    auto reading = container.notifier(currentOrderProvider)->loadOrderById(u"O1"_s);
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("GET", u"/api/v1/orders/O1"_s) > reads && !current().isLoading &&
               current().order;
    }));
    settle();
    QList<OrderItemRow *> reread = screen->orderPane()->rows();
    std::sort(reread.begin(), reread.end());
    EXPECT_EQ(reread, kept);
}

// A send on a long check: every row stays, each shows its line's new status once it is in
// view (scrolled to), and a row not yet showing it steps nothing with a stepper it still draws.
TEST_F(TableOrderScreenTest, ASendOnALongCheckShowsEachRowsNewStatusOnceInView)
{
    auto sent = std::make_shared<bool>(false);
    const auto shown = [sent] {
        Json lines = Json::array();
        for (int n = 1; n <= 40; ++n) {
            const bool fired = *sent || n % 2 == 0;
            lines.push_back(
                orderEntryLineJson("L" + std::to_string(n), 1, fired ? "sent" : "pending", fired));
        }
        return lines;
    };
    restaurant.on(
        "GET", u"/api/v1/orders/O1"_s, [shown](const RecordedRequest &, const RouteParams &) {
            return FakeResponse{.body = Json{{"data", orderEntryOrderJson("O1", shown())}}};
        });
    restaurant.on(
        "POST", u"/api/v1/orders/O1/submit"_s,
        [sent, shown](const RecordedRequest &, const RouteParams &) {
            *sent = true;
            return FakeResponse{.body = Json{{"data", orderEntryOrderJson("O1", shown())}}};
        });
    restaurant.on("PUT", u"/api/v1/orders/O1/items/L39"_s,
                  [](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse{.body = Json{{"data", Json{{"id", "L39"}}}}};
                  });
    open({*floorTable(u"T1"_s), u"O1"_s, std::nullopt}, 1280, 1000);
    ASSERT_TRUE(waitUntil([&] { return screen->orderPane()->rows().size() == 40; }));
    QCoreApplication::processEvents();
    QList<OrderItemRow *> before = screen->orderPane()->rows();
    const auto rowOf = [&](const QString &id) -> OrderItemRow * {
        for (OrderItemRow *row : screen->orderPane()->rows()) {
            if (row->item().id() == id)
                return row;
        }
        return nullptr;
    };
    // What the row draws, read from its parts as they stand.
    const auto drawnStatus = [](OrderItemRow *row) {
        return row->findChild<QLabel *>(u"orderItemStatusChip"_s)->text();
    };
    const auto drawnSteppers = [](OrderItemRow *row) {
        QList<QToolButton *> shown;
        for (QToolButton *button : row->findChildren<QToolButton *>()) {
            if (button->isVisible() && (button->objectName() == u"orderItemIncrease"_s ||
                                        button->objectName() == u"orderItemDecrease"_s))
                shown.append(button);
        }
        return shown;
    };
    const auto settle = [] {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    };
    ASSERT_TRUE(rowOf(u"L1"_s) && rowOf(u"L39"_s));
    ASSERT_EQ(drawnStatus(rowOf(u"L39"_s)), u"NEW"_s);

    QTest::mouseClick(screen->orderPane()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return *sent && !current().isSaving && current().order &&
               !current().order->hasUnsentItems();
    }));
    settle();
    QList<OrderItemRow *> after = screen->orderPane()->rows();
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "no row made anew";
    OrderItemRow *top = rowOf(u"L1"_s);
    EXPECT_FALSE(top->visibleRegion().isEmpty());
    EXPECT_EQ(drawnStatus(top), u"SENT"_s) << "in view at once";
    EXPECT_TRUE(drawnSteppers(top).isEmpty());

    OrderItemRow *last = rowOf(u"L39"_s);
    ASSERT_TRUE(last->visibleRegion().isEmpty()) << "out of view";
    EXPECT_FALSE(last->swipeAllowed());
    for (QToolButton *button : drawnSteppers(last))
        QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/orders/O1/items/L39"_s), 0)
        << "a sent line's quantity is not stepped";

    QScrollArea *scroll = nullptr;
    for (QWidget *up = last->parentWidget(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea *>(up);
    ASSERT_TRUE(scroll);
    scroll->ensureWidgetVisible(last);
    settle();
    ASSERT_FALSE(last->visibleRegion().isEmpty()) << "scrolled into view";
    EXPECT_EQ(drawnStatus(last), u"SENT"_s);
    EXPECT_TRUE(drawnSteppers(last).isEmpty());
    EXPECT_EQ(last->findChild<QLabel *>(u"orderItemQuantity"_s)->text(), u"Qty: 1"_s);
}

// The shown order read again (as opening it does) stays on screen while the read runs, its
// changes waiting as during a save, and comes back with the same rows; a read that finds no
// order clears it as before.
TEST_F(TableOrderScreenTest, ReadingTheShownOrderAgainKeepsItOnScreenUntilTheAnswer)
{
    auto gone = std::make_shared<bool>(false);
    restaurant.on(
        "GET", u"/api/v1/orders/O1"_s, [gone](const RecordedRequest &, const RouteParams &) {
            if (*gone)
                return FakeResponse{.status = 404, .body = Json{{"message", "Order not found"}}};
            Json lines = Json::array({orderEntryLineJson("L1", 2, "pending", false),
                                      orderEntryLineJson("L2", 1, "sent", true)});
            return FakeResponse{.body = Json{{"data", orderEntryOrderJson("O1", std::move(lines))}},
                                .delay = 5s};
        });
    clock.advance(5s);
    RestaurantOrderEntryArgs args{*floorTable(u"T1"_s), u"O1"_s, std::nullopt};
    router->push(u"/restaurant/order/x"_s, args);
    screen = std::make_unique<TableOrderScreen>(container, *router, std::move(args));
    screen->resize(1280, 1000);
    screen->show();
    ASSERT_TRUE(waitUntil([&] {
        if (restaurant.pendingResponses() > 0)
            clock.advance(5s);
        return !screen->state().showsProgress() && screen->orderPane()->rows().size() == 2;
    }));
    QCoreApplication::processEvents();
    const QList<OrderItemRow *> before = screen->orderPane()->rows();
    QList<QPointer<OrderItemRow>> watched(before.cbegin(), before.cend());

    auto reading = container.notifier(currentOrderProvider)->loadOrderById(u"O1"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->state().showsProgress());
    ASSERT_TRUE(current().order);
    EXPECT_TRUE(current().isSaving) << "its changes wait for the answer";
    EXPECT_EQ(screen->orderPane()->rows(), before);
    ASSERT_TRUE(before.at(0)->increaseButton());
    EXPECT_FALSE(before.at(0)->increaseButton()->isEnabled());
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return !current().isSaving && !current().isLoading; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->orderPane()->rows(), before);
    ASSERT_TRUE(watched.at(0));
    EXPECT_TRUE(watched.at(0)->increaseButton()->isEnabled());

    *gone = true;
    auto missing = container.notifier(currentOrderProvider)->loadOrderById(u"O1"_s);
    ASSERT_TRUE(waitUntil([&] { return !current().isSaving && current().error; }));
    EXPECT_FALSE(current().order) << "an order no longer there is not shown";
}

// On a long check an add makes one row and places only what stands below it: the new lines'
// rows above it keep their place, the sent lines' rows under it move once, and no kept row is
// resized or measured anew.
TEST_F(TableOrderScreenTest, AnAddToAHundredLinesMovesOnlyTheRowsBelowTheAddedOne)
{
    Json lines = Json::array();
    for (int n = 1; n <= 100; ++n) {
        const bool sent = n > 50;
        lines.push_back(
            orderEntryLineJson("L" + std::to_string(n), 1, sent ? "sent" : "pending", sent));
    }
    auto added = std::make_shared<bool>(false);
    restaurant.on("GET", u"/api/v1/orders/O1"_s,
                  [lines, added](const RecordedRequest &, const RouteParams &) {
                      Json shown = lines;
                      if (*added)
                          shown.push_back(orderEntryLineJson("L101", 1, "pending", false));
                      return FakeResponse{.body = Json{{"data", orderEntryOrderJson("O1", shown)}}};
                  });
    restaurant.on("POST", u"/api/v1/orders/O1/items"_s,
                  [added](const RecordedRequest &, const RouteParams &) {
                      *added = true;
                      return FakeResponse{.status = 201,
                                          .body = Json{{"data", Json{{"item", {{"id", "L101"}}}}}}};
                  });
    open({*floorTable(u"T1"_s), u"O1"_s, std::nullopt}, 1280, 1000);
    ASSERT_TRUE(waitUntil([&] { return screen->orderPane()->rows().size() == 100; }));
    QCoreApplication::processEvents();
    const QList<OrderItemRow *> before = screen->orderPane()->rows();
    struct Watched {
        QPointer<OrderItemRow> row;
        QRect place;
        int moves = 0;
        int resizes = 0;
    };
    std::vector<Watched> watched;
    for (OrderItemRow *row : before)
        watched.push_back({row, row->geometry()});
    class GeometryTap : public QObject {
    public:
        explicit GeometryTap(std::vector<Watched> &watched)
            : m_watched(watched)
        {}
        bool eventFilter(QObject *object, QEvent *event) override
        {
            for (Watched &one : m_watched) {
                if (one.row != object)
                    continue;
                one.moves += event->type() == QEvent::Move;
                one.resizes += event->type() == QEvent::Resize;
            }
            return false;
        }

    private:
        std::vector<Watched> &m_watched;
    } tap(watched);
    for (OrderItemRow *row : before)
        row->installEventFilter(&tap);

    tapItem(u"Diet Cola"_s);
    ASSERT_TRUE(waitUntil(
        [&] { return screen->orderPane()->rows().size() == 101 && !current().isSaving; }));
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    const QList<OrderItemRow *> after = screen->orderPane()->rows();
    int made = 0;
    for (OrderItemRow *row : after)
        made += before.contains(row) ? 0 : 1;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(after.at(50)->item().id(), u"L101"_s) << "last of the new lines";
    // The sent lines move down by the added row and one gap.
    const int step = after.at(51)->y() - watched.at(50).place.y();
    EXPECT_GT(step, after.at(50)->height());
    EXPECT_LT(step, after.at(50)->height() + 16);
    for (std::size_t i = 0; i < watched.size(); ++i) {
        const Watched &one = watched.at(i);
        SCOPED_TRACE(before.at(qsizetype(i))->item().id().toStdString());
        ASSERT_TRUE(one.row);
        EXPECT_EQ(one.resizes, 0);
        EXPECT_EQ(one.moves, i < 50 ? 0 : 1);
        EXPECT_EQ(one.row->geometry(), one.place.translated(0, i < 50 ? 0 : step));
    }
}

// A save keeps the header, the course titles and the footer: while it runs, the course actions
// and the footer's buttons are off; once saved, the kept parts read as a fresh build of the
// saved order does (its totals, the send words, the item counts, the actions).
TEST_F(TableOrderScreenTest, ASaveKeepsTheHeaderCourseTitlesAndFooterWhichFollowTheOrder)
{
    Json lines = Json::array({
        orderEntryLineJson("L1", 3, "pending", false, "pending", "c1", "Mains"),
        orderEntryLineJson("L2", 1, "sent", true),
        orderEntryLineJson("L3", 1, "pending", false, "held", "c2", "Desserts"),
    });
    auto added = std::make_shared<bool>(false);
    restaurant.on("GET", u"/api/v1/orders/O1"_s,
                  [lines, added](const RecordedRequest &, const RouteParams &) {
                      Json shown = lines;
                      Json order = orderEntryOrderJson("O1", shown);
                      if (*added) {
                          order["items"].push_back(orderEntryLineJson("L5", 2, "pending", false,
                                                                      "pending", "c1", "Mains"));
                          order["subtotal"] = 80.0;
                          order["tax"] = 6.4;
                          order["total"] = 86.4;
                      }
                      return FakeResponse{.body = Json{{"data", order}}};
                  });
    restaurant.on("POST", u"/api/v1/orders/O1/items"_s,
                  [added](const RecordedRequest &, const RouteParams &) {
                      *added = true;
                      return FakeResponse{.status = 201,
                                          .body = Json{{"data", Json{{"item", {{"id", "L5"}}}}}},
                                          .delay = 5s};
                  });
    TableOrderExtensions extensions;
    extensions.holdCourse = [](TableOrderScreen &, const QString &) {};
    extensions.fireCourse = [](TableOrderScreen &, const QString &) {};
    extensions.printCheck = [](TableOrderScreen &) {};
    extensions.pay = [](TableOrderScreen &) {};
    open({*floorTable(u"T1"_s), u"O1"_s, std::nullopt}, 1280, 1000, extensions);
    OrderEntryOrderPane *pane = screen->orderPane();

    // Each shown course title's texts and whether it offers hold and fire.
    const auto courses = [pane] {
        std::vector<std::tuple<QStringList, bool, bool>> out;
        for (QWidget *header : pane->findChildren<QWidget *>(u"orderCourseHeader"_s)) {
            if (!header->isVisibleTo(pane))
                continue;
            QStringList texts;
            for (QLabel *label : header->findChildren<QLabel *>())
                texts << label->text();
            const auto *hold = header->findChild<QToolButton *>(u"orderHoldCourse"_s);
            const auto *fire = header->findChild<QPushButton *>(u"orderFireCourse"_s);
            out.emplace_back(texts, hold && hold->isVisibleTo(pane),
                             fire && fire->isVisibleTo(pane));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto headers = [pane] {
        QList<QPointer<QWidget>> out;
        for (QWidget *header : pane->findChildren<QWidget *>(u"orderCourseHeader"_s))
            if (header->isVisibleTo(pane))
                out.append(header);
        return out;
    };
    const QList<QPointer<QWidget>> headersBefore = headers();
    ASSERT_EQ(headersBefore.size(), 3);
    const QPointer<QLabel> title = pane->headerLabel();
    const QPointer<QPushButton> send = pane->sendButton();
    const QPointer<QPushButton> print = pane->printButton();
    const QPointer<QPushButton> pay = pane->payButton();
    ASSERT_TRUE(title && send && print && pay);
    EXPECT_TRUE(send->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    const auto offered = courses();
    EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [](const auto &course) {
        return std::get<1>(course);
    })) << "the pending course can be held";
    EXPECT_TRUE(std::any_of(offered.begin(), offered.end(), [](const auto &course) {
        return std::get<2>(course);
    })) << "the held course can be fired";

    tapItem(u"Diet Cola"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    ASSERT_TRUE(current().isSaving);
    ASSERT_EQ(pane->sendButton(), send.data());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(pay->isEnabled());
    for (const auto &[texts, hold, fire] : courses()) {
        SCOPED_TRACE(texts.join(u' ').toStdString());
        EXPECT_FALSE(hold);
        EXPECT_FALSE(fire);
    }

    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return pane->rows().size() == 4 && !current().isSaving; }));
    EXPECT_EQ(pane->headerLabel(), title.data());
    ASSERT_EQ(pane->sendButton(), send.data());
    ASSERT_EQ(pane->printButton(), print.data());
    ASSERT_EQ(pane->payButton(), pay.data());
    EXPECT_EQ(headers(), headersBefore) << "the course titles are the same widgets";
    EXPECT_EQ(send->text(), u"Send 5 New Items"_s);
    EXPECT_EQ(pane->totals().last(), (QPair<QString, QString>{u"Total"_s, u"MVR 86.40"_s}));

    const auto kept = courses();
    const QList<QPair<QString, QString>> keptTotals = pane->totals();
    const std::tuple<QString, bool, bool, bool> keptButtons{send->text(), send->isEnabled(),
                                                            print->isEnabled(), pay->isEnabled()};
    const QStringList keptTitles = pane->groupTitles();
    pane->rebuild(true);
    EXPECT_EQ(courses(), kept);
    EXPECT_EQ(pane->totals(), keptTotals);
    EXPECT_EQ(pane->groupTitles(), keptTitles);
    EXPECT_EQ((std::tuple<QString, bool, bool, bool>{
                  pane->sendButton()->text(), pane->sendButton()->isEnabled(),
                  pane->printButton()->isEnabled(), pane->payButton()->isEnabled()}),
              keptButtons);
}

TEST_F(TableOrderScreenTest, OnlyHeldLinesLeftReadCoursesHeldAndBlockPay)
{
    restaurant.onJson(
        "GET", u"/api/v1/orders/O2"_s,
        Json{{"data", orderEntryOrderJson("O2", Json::array({orderEntryLineJson(
                                                    "L1", 1, "pending", false, "held", "c2")}))}});
    int paid = 0;
    TableOrderExtensions extensions;
    extensions.pay = [&](TableOrderScreen &) { ++paid; };
    open({*floorTable(u"T1"_s), u"O2"_s, std::nullopt}, 1280, 1000, extensions);
    ASSERT_TRUE(screen->orderPane()->sendButton());
    EXPECT_EQ(screen->orderPane()->sendButton()->text(), u"Courses Held"_s);
    EXPECT_FALSE(screen->orderPane()->sendButton()->isEnabled());
    ASSERT_TRUE(screen->orderPane()->payButton());
    EXPECT_FALSE(screen->orderPane()->payButton()->isEnabled());
}

TEST_F(TableOrderScreenTest, BackWithUnsavedDraftLinesAsksBeforeDiscarding)
{
    open(forHere(), 1024);
    tapItem(u"Diet Cola"_s);
    ASSERT_TRUE(waitUntil([&] { return screen->state().draftItems().size() == 1; }));
    EXPECT_FALSE(router->pop()) << "other ways out wait too";

    screen->requestBack();
    ConfirmDialog *ask = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (ask = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    EXPECT_EQ(ask->windowTitle(), u"Discard this order?"_s);
    saveOverHost(screen.get(), ask, u"order_entry_discard"_s);
    EXPECT_EQ(ask->cancelButton()->text(), u"Keep order"_s);
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(router->stack().size(), 2u) << "kept";

    screen->requestBack();
    ASSERT_TRUE(waitUntil([&] { return (ask = shownTopLevel<ConfirmDialog>()) != nullptr; }));
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->stack().size() == 1u; }));
}

TEST_F(TableOrderScreenTest, APartyOfFourChosenInTheNewOrderDialogOpensTheOrderWithFourGuests)
{
    open({*floorTable(u"T1"_s), std::nullopt, std::nullopt}, 1280, 1000);
    ASSERT_TRUE(screen->orderPane()->headerButton());
    EXPECT_EQ(screen->orderPane()->headerButton()->text(), u"New Order"_s);
    QTest::mouseClick(screen->orderPane()->headerButton(), Qt::LeftButton);
    NewOrderDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<NewOrderDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->windowTitle(), u"New Order - Table T1"_s);
    while (dialog->guestCount() < 4)
        QTest::mouseClick(dialog->plusButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
    EXPECT_EQ(screen->state().pendingGuestCount(), 4);

    tapItem(u"Diet Cola"_s);
    ASSERT_TRUE(waitUntil([&] { return screen->state().order().has_value(); }));
    const QList<RecordedRequest> creates = restaurant.requests("POST", u"/api/v1/orders"_s);
    ASSERT_EQ(creates.size(), 1);
    EXPECT_EQ(creates.at(0).json()["guest_count"], 4);
    ASSERT_TRUE(waitUntil([&] {
        return screen->orderPane()->sendButton() &&
               screen->orderPane()->sendButton()->text() == u"Send 1 New Item"_s;
    }));
}

TEST_F(TableOrderScreenTest, ThePlaceholderOfAnOrderThatDidNotLoadTakesNoItem)
{
    open(RestaurantOrderEntryArgs::forOrderWithoutTable(u"O9"_s, u"Order #O9"_s,
                                                        RestaurantOrderType::dineIn),
         1280, 1000);
    ASSERT_TRUE(screen->orderPane()->errorLabel());
    EXPECT_FALSE(screen->menuPane()->model()->tapsEnabled());
    tapItem(u"Diet Cola"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(restaurant.requests("POST", u"/api/v1/orders"_s).isEmpty());
}

// A long check on a short window: the lines scroll, the totals and "Send", "Print Check" and
// "Pay" stay in view under them, from 1024 to 1920 pixels wide (they once scrolled away with the
// check from its third line on at 1280 x 720).
TEST_F(TableOrderScreenTest, TheTotalsAndActionsOfALongCheckStayInView)
{
    Json lines = Json::array();
    for (int n = 1; n <= 8; ++n)
        lines.push_back(
            orderEntryLineJson("L" + std::to_string(n), 1, n % 2 ? "pending" : "sent", n % 2 == 0));
    restaurant.onJson("GET", u"/api/v1/orders/O1"_s,
                      Json{{"data", orderEntryOrderJson("O1", std::move(lines))}});
    TableOrderExtensions extensions;
    extensions.printCheck = [](TableOrderScreen &) {};
    extensions.pay = [](TableOrderScreen &) {};
    const QSize sizes[] = {{1024, 600}, {1280, 720}, {1920, 720}, {1920, 1080}};
    for (const QSize &size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        screen.reset();
        TableModel::Fields fields = floorTable(u"T1"_s)->fields();
        open({TableModel(fields), u"O1"_s, std::nullopt}, size.width(), size.height(), extensions);
        ASSERT_TRUE(waitUntil([&] { return screen->orderPane()->rows().size() == 8; }));
        QCoreApplication::processEvents();
        const QRect shown = screen->rect();
        const auto inView = [&](QWidget *widget) {
            if (!widget || !widget->isVisible())
                return false;
            const QRect box(widget->mapTo(screen.get(), QPoint(0, 0)), widget->size());
            return shown.contains(box) && widget->visibleRegion().boundingRect() == widget->rect();
        };
        EXPECT_TRUE(inView(screen->orderPane()->sendButton()));
        EXPECT_TRUE(inView(screen->orderPane()->printButton()));
        EXPECT_TRUE(inView(screen->orderPane()->payButton()));
        EXPECT_TRUE(inView(screen->orderPane()->findChild<QLabel *>(u"orderTotal"_s)));
        if (size == QSize(1280, 720)) {
            for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
                applyTheme(*qApp, *theme);
                QCoreApplication::processEvents();
                saveSnapshot(screen.get(), theme->isDark() ? u"order_screen_1280x720_dark"_s
                                                           : u"order_screen_1280x720_light"_s);
            }
            applyTheme(*qApp, AppTheme::light());
        }
    }
}

TEST(OrderEntryOrderPaneTest, APaneShorterThan800TimesTheTextScaleScrollsAsOne)
{
    EXPECT_TRUE(OrderEntryOrderPane::compactFor(799, 1.0));
    EXPECT_FALSE(OrderEntryOrderPane::compactFor(800, 1.0));
    EXPECT_TRUE(OrderEntryOrderPane::compactFor(1199, 1.5));
    EXPECT_FALSE(OrderEntryOrderPane::compactFor(1200, 1.5));
    EXPECT_TRUE(OrderEntryOrderPane::compactFor(799, 0.8)) << "the scale counts as at least 1";
}

TEST_F(TableOrderScreenTest, TheRouteBuildsTheScreenFromItsExtraValueOnly)
{
    ScreenRegistry registry;
    addRestaurantScreens(registry, container);
    const ScreenRegistry::ScreenFactory build = registry.registeredPages();
    RouterPage page;
    page.screen = u"TableOrderScreen"_s;
    page.state.extra = forHere();
    std::unique_ptr<QWidget> built(build(page, *router));
    EXPECT_TRUE(qobject_cast<TableOrderScreen *>(built.get()));
    built.reset();
    page.state.extra = QVariantMap{{u"table"_s, u"T1"_s}};
    EXPECT_THROW(build(page, *router), std::logic_error);
}

} // namespace
