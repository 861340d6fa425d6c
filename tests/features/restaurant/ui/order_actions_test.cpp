// The order screen's check actions offscreen against the demo bistro on loopback: the sheet and
// its entries, the split with its stepper and the checks the server made, the transfer to
// another free table, the tip chips, the discount's checks and the server's refusal, a cancel
// the server did not confirm, and the customer display settings opened from the order.

#include "features/restaurant/orders/ui/order_actions.h"

#include "features/customer_display/state/customer_display_provider.h"
#include "features/restaurant/orders/ui/order_action_dialogs.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "features/restaurant/state/order_entry_fixture.h"
#include "features/settings/ui/customer_display_settings_screen.h"
#include "features/settings/ui/settings_screens.h"
#include "foundation/router/router.h"
#include "foundation/router/screen_target.h"
#include "services/multi_window/multi_window_service.h"
#include "support/fake_clock.h"
#include "support/json_fields.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/customer_display_settings_visit.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// A display window that opens when asked and keeps what it was sent.
class OrderActionsDisplay final : public MultiWindowService {
public:
    bool isCustomerDisplayOpen() const override { return open; }
    QCoro::Task<> updateCustomerDisplayCart(Json map) override
    {
        if (open)
            carts.push_back(std::move(map));
        co_return;
    }
    QCoro::Task<bool> openCustomerDisplay(int, bool) override
    {
        open = true;
        co_return true;
    }
    QCoro::Task<> sendToCustomerDisplay(QString, Json) override { co_return; }

    bool open = false;
    QList<Json> carts;
};

Json orderActionsOrderJson(const std::string &id, double total, const Json &tableId)
{
    return Json{{"id", id},
                {"restaurant_id", demo::kBistroId},
                {"order_number", id.substr(3)},
                {"status", "open"},
                {"order_type", "dine_in"},
                {"table_id", tableId},
                {"guest_count", 2},
                {"created_at", "2026-12-15T08:00:00Z"},
                {"currency", "MVR"},
                {"subtotal", total},
                {"tax", 0.0},
                {"total", total},
                {"amount_due", total},
                {"items", Json::array()}};
}

class OrderActionsTest : public OrderEntryFixture {
protected:
    OrderActionsTest()
    {
        container.overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
        router = orderEntryRouter(
            {Route::page(u"/restaurant/customer-display"_s, orderCustomerDisplaySettingsRoute(),
                         [](const RouterState &) {
                             return ScreenTarget{u"CustomerDisplaySettingsScreen"_s,
                                                 {{u"openedFromOrder"_s, true}},
                                                 {}};
                         })});
    }
    ~OrderActionsTest() override
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                delete widget;
        }
        screen.reset();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The order screen on `table` with `orderId`, the check actions handed in.
    TableOrderScreen *open(RestaurantOrderEntryArgs args, bool withOrder = true)
    {
        router->push(u"/restaurant/order/x"_s, args);
        TableOrderExtensions extensions;
        extensions.orderActions = showOrderActions;
        extensions.customerDisplaySettings = openOrderCustomerDisplaySettings;
        extensions.orderChanged = publishOrderToCustomerDisplay;
        screen = std::make_unique<TableOrderScreen>(container, *router, std::move(args),
                                                    std::move(extensions));
        screen->resize(1280, 900);
        screen->show();
        EXPECT_TRUE(waitUntil([this, withOrder] {
            return !screen->state().showsProgress() &&
                   screen->state().order().has_value() == withOrder &&
                   !container.read(restaurantMenuProvider).isLoading &&
                   !container.read(restaurantMenuProvider).items.isEmpty();
        }));
        QCoreApplication::processEvents();
        return screen.get();
    }
    TableOrderScreen *openAtT2()
    {
        return open({*floorTable(u"T2"_s), u"ro-1001"_s, std::nullopt});
    }

    OrderActionsSheet *openSheet()
    {
        EXPECT_TRUE(screen->orderActionsButton() && screen->orderActionsButton()->isVisible());
        QTest::mouseClick(screen->orderActionsButton(), Qt::LeftButton);
        OrderActionsSheet *sheet = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (sheet = shownTopLevel<OrderActionsSheet>()); }));
        return sheet;
    }
    QStringList sheetLabels(OrderActionsSheet *sheet)
    {
        QStringList labels;
        for (QPushButton *button : sheet->entryButtons())
            labels << button->text();
        return labels;
    }
    // Taps the entry of that label on a newly opened sheet.
    void choose(const QString &label)
    {
        OrderActionsSheet *sheet = openSheet();
        ASSERT_TRUE(sheet);
        for (QPushButton *button : sheet->entryButtons()) {
            if (button->text() == label) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << label.toStdString();
    }
    template<typename T> T *dialog() { return waitForTopLevel<T>(); }
    // Waits for the snack bar to read `text`; true when it does, in the red tone if `error`.
    bool snackReads(const QString &text, bool error)
    {
        const bool shown = waitUntil([&] { return shownSnack(screen.get()) == text; });
        if (!shown) {
            ADD_FAILURE() << "snack reads \"" << shownSnack(screen.get()).toStdString() << "\"";
            return false;
        }
        for (SnackBar *bar : screen->findChildren<SnackBar *>()) {
            if (bar->isVisible() && bar->text() == text)
                return (bar->tone() == SnackBarTone::error) == error;
        }
        return false;
    }
    void dismissSnacks()
    {
        for (SnackBar *bar : screen->findChildren<SnackBar *>())
            bar->dismiss();
        QCoreApplication::processEvents();
    }
    QList<RecordedRequest> posts(const QString &path) { return restaurant.requests("POST", path); }
    void showRoutedPages()
    {
        ScreenRegistry registry;
        addSettingsScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1024, 768);
        view->show();
    }
    CustomerDisplaySettingsScreen *openDisplaySettings()
    {
        QToolButton *settings = screen->findChild<QToolButton *>(u"orderDisplaySettings"_s);
        EXPECT_TRUE(settings);
        if (!settings)
            return nullptr;
        QTest::mouseClick(settings, Qt::LeftButton);
        CustomerDisplaySettingsScreen *page = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return (page = qobject_cast<CustomerDisplaySettingsScreen *>(view->currentPage()));
        }));
        return page;
    }

    std::shared_ptr<OrderActionsDisplay> display = std::make_shared<OrderActionsDisplay>();
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;
    std::unique_ptr<TableOrderScreen> screen;
};

TEST_F(OrderActionsTest, TheSheetListsTheCheckActionsAndATableLessOrderHasNoTransfer)
{
    openAtT2();
    OrderActionsSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheetLabels(sheet),
              (QStringList{u"Preview / share check"_s, u"Email check"_s, u"Apply Discount"_s,
                           u"Add Tip"_s, u"Transfer to Another Table"_s, u"Split Check"_s,
                           u"Print Check"_s, u"Cancel Order"_s}));
    EXPECT_TRUE(
        sheet->entryButton(OrderActionEntry::cancelOrder)->property("destructive").toBool());
    QCoreApplication::processEvents();
    saveSnapshot(sheet->panel(), u"order_actions"_s);
    QTest::mouseClick(sheet->entryButton(OrderActionEntry::splitCheck), Qt::LeftButton);
    OrderSplitDialog *split = dialog<OrderSplitDialog>();
    ASSERT_TRUE(split);
    EXPECT_FALSE(shownTopLevel<OrderActionsSheet>()) << "the sheet closes first";
    QTest::mouseClick(split->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    screen.reset();

    restaurant.onJson("GET", u"/api/v1/orders/ro-2001"_s,
                      Json{{"data", orderActionsOrderJson("ro-2001", 40, nullptr)}});
    open(RestaurantOrderEntryArgs::forOrderWithoutTable(u"ro-2001"_s, u"Order #2001"_s,
                                                        RestaurantOrderType::dineIn));
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->entryButton(OrderActionEntry::transfer));
    EXPECT_FALSE(sheetLabels(sheet).contains(u"Update Guest Count"_s)) << "nothing would keep it";
    sheet->reject();
}

TEST_F(OrderActionsTest, SplitSendsTheCountOnlyEvenlyAndReportsTheChecksTheServerMade)
{
    openAtT2();
    choose(u"Split Check"_s);
    OrderSplitDialog *split = dialog<OrderSplitDialog>();
    ASSERT_TRUE(split);
    EXPECT_EQ(split->windowTitle(), u"Split Check"_s);
    EXPECT_TRUE(split->typeButton(OrderSplitType::evenly)->isChecked());
    EXPECT_EQ(split->countLabel()->text(), u"2 checks"_s);
    EXPECT_FALSE(split->minusButton()->isEnabled());
    QTest::mouseClick(split->plusButton(), Qt::LeftButton);
    EXPECT_EQ(split->countLabel()->text(), u"3 checks"_s);
    EXPECT_TRUE(split->minusButton()->isEnabled());
    saveOverHost(screen.get(), split, u"order_actions_split"_s);
    QTest::mouseClick(split->minusButton(), Qt::LeftButton);
    EXPECT_EQ(split->countLabel()->text(), u"2 checks"_s);
    QTest::mouseClick(split->splitButton(), Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"Split into 2 checks"_s, false));
    ASSERT_EQ(posts(u"/api/v1/orders/ro-1001/split"_s).size(), 1);
    EXPECT_EQ(posts(u"/api/v1/orders/ro-1001/split"_s).at(0).json(),
              (Json{{"split_type", "evenly"}, {"count", 2}}));

    // By seat: no count, whatever the stepper showed; the bistro makes three checks.
    Json checks = Json::array();
    for (const char *id : {"ro-1001-1", "ro-1001-2", "ro-1001-3"})
        checks.push_back(orderActionsOrderJson(id, 126, "T2"));
    restaurant.onJson("POST", u"/api/v1/orders/ro-1001/split"_s, Json{{"data", checks}});
    dismissSnacks();
    choose(u"Split Check"_s);
    split = dialog<OrderSplitDialog>();
    ASSERT_TRUE(split);
    QTest::mouseClick(split->plusButton(), Qt::LeftButton);
    QTest::mouseClick(split->typeButton(OrderSplitType::bySeat), Qt::LeftButton);
    EXPECT_FALSE(split->stepper()->isVisible());
    QTest::mouseClick(split->splitButton(), Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"Split into 3 checks"_s, false));
    EXPECT_EQ(posts(u"/api/v1/orders/ro-1001/split"_s).at(1).json(),
              (Json{{"split_type", "by_seat"}}));
    EXPECT_EQ(screen->state().order()->id(), u"ro-1001"_s) << "none of the checks is opened";

    // A refused split says why.
    restaurant.onJson("POST", u"/api/v1/orders/ro-1001/split"_s,
                      Json{{"message", "Split checks are turned off."}}, 403);
    dismissSnacks();
    choose(u"Split Check"_s);
    split = dialog<OrderSplitDialog>();
    ASSERT_TRUE(split);
    QTest::mouseClick(split->splitButton(), Qt::LeftButton);
    EXPECT_TRUE(snackReads(u"Couldn't split check: Split checks are turned off."_s, true));
}

TEST_F(OrderActionsTest, TransferOffersTheOtherFreeTablesMovesTheOrderAndClosesTheScreen)
{
    openAtT2();
    QStringList expected;
    for (const TableModel &table : container.read(floorPlanProvider).tables) {
        if (table.status() == TableStatus::available && table.name() != u"T2"_s)
            expected << table.name();
    }
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_TRUE(expected.contains(u"T1"_s));
    choose(u"Transfer to Another Table"_s);
    OrderTransferDialog *transfer = dialog<OrderTransferDialog>();
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->windowTitle(), u"Transfer to Table"_s);
    QStringList names;
    QPushButton *t1 = nullptr;
    for (QPushButton *row : transfer->tableButtons()) {
        const QString name = row->findChild<QLabel *>(u"orderTransferTableName"_s)->text();
        names << name;
        EXPECT_EQ(row->findChild<QLabel *>(u"orderTransferTableSeats"_s)->text(),
                  u"Seats "_s + QString::number(floorTable(name)->seats()));
        if (name == u"T1"_s)
            t1 = row;
    }
    EXPECT_EQ(names, expected) << "free tables only, in floor order, not the order's own";
    ASSERT_TRUE(t1);
    QTest::mouseClick(t1, Qt::LeftButton);

    ASSERT_TRUE(snackReads(u"Order transferred to T1"_s, false));
    const QList<RecordedRequest> sent = posts(u"/api/v1/orders/ro-1001/transfer"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).json(), (Json{{"table_id", floorTable(u"T1"_s)->id().toStdString()}}));
    EXPECT_TRUE(waitUntil([&] { return router->stack().size() == 1u; })) << "the screen closes";
    EXPECT_EQ(floorTable(u"T1"_s)->currentOrderId(), u"ro-1001"_s);
    EXPECT_EQ(floorTable(u"T2"_s)->status(), TableStatus::available);
}

TEST_F(OrderActionsTest, TheTipChipsFillInTheirShareOfTheTotal)
{
    restaurant.onJson("GET", u"/api/v1/orders/ro-1001"_s,
                      Json{{"data", orderActionsOrderJson("ro-1001", 85.5, "T2")}});
    openAtT2();
    choose(u"Add Tip"_s);
    OrderTipDialog *tip = dialog<OrderTipDialog>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->windowTitle(), u"Add Tip"_s);
    QStringList chips;
    for (QPushButton *chip : tip->chipButtons())
        chips << chip->text();
    EXPECT_EQ(chips, (QStringList{u"15%"_s, u"18%"_s, u"20%"_s, u"25%"_s}));
    EXPECT_TRUE(tip->amountField()->text().isEmpty());
    QTest::mouseClick(tip->chipButtons().at(1), Qt::LeftButton);
    EXPECT_EQ(tip->amountField()->text(), u"15.39"_s);
    saveOverHost(screen.get(), tip, u"order_actions_tip"_s);
    QTest::mouseClick(tip->addButton(), Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"Tip added"_s, false));
    ASSERT_EQ(posts(u"/api/v1/orders/ro-1001/tip"_s).size(), 1);
    EXPECT_EQ(posts(u"/api/v1/orders/ro-1001/tip"_s).at(0).json(), (Json{{"amount", 15.39}}));

    // Unreadable: nothing sent. Nothing at all is a tip.
    struct Typed {
        const char *text;
        const char *snack;
        bool error;
    } typed[] = {{"abc", "Enter a valid tip amount", true}, {"0", "Tip added", false}};
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.text);
        dismissSnacks();
        const qsizetype before = posts(u"/api/v1/orders/ro-1001/tip"_s).size();
        choose(u"Add Tip"_s);
        tip = dialog<OrderTipDialog>();
        ASSERT_TRUE(tip);
        tip->amountField()->setText(QString::fromLatin1(t.text));
        QTest::mouseClick(tip->addButton(), Qt::LeftButton);
        ASSERT_TRUE(snackReads(QString::fromLatin1(t.snack), t.error));
        EXPECT_EQ(posts(u"/api/v1/orders/ro-1001/tip"_s).size(), before + (t.error ? 0 : 1));
    }
}

TEST_F(OrderActionsTest, ADiscountOutOfRangeIsRefusedHereAndARefusalThereIsShown)
{
    restaurant.onJson("GET", u"/api/v1/orders/ro-1001"_s,
                      Json{{"data", orderActionsOrderJson("ro-1001", 85.5, "T2")}});
    openAtT2();
    const QString path = u"/api/v1/orders/ro-1001/discount"_s;
    struct Typed {
        OrderDiscountType type;
        const char *value;
        const char *reason;
    };
    const auto apply = [&](const Typed &t) -> OrderDiscountDialog * {
        dismissSnacks();
        choose(u"Apply Discount"_s);
        OrderDiscountDialog *discount = dialog<OrderDiscountDialog>();
        if (!discount)
            return nullptr;
        QTest::mouseClick(discount->typeButton(t.type), Qt::LeftButton);
        discount->valueField()->setText(QString::fromLatin1(t.value));
        discount->reasonField()->setText(QString::fromLatin1(t.reason));
        return discount;
    };

    OrderDiscountDialog *discount = apply({OrderDiscountType::fixed, "10", ""});
    ASSERT_TRUE(discount);
    EXPECT_EQ(discount->valueLabel()->text(), u"Amount"_s);
    QTest::mouseClick(discount->typeButton(OrderDiscountType::percentage), Qt::LeftButton);
    EXPECT_EQ(discount->valueLabel()->text(), u"Percent (0-100)"_s);
    discount->valueField()->setText(u"12.5"_s);
    saveOverHost(screen.get(), discount, u"order_actions_discount"_s);
    QTest::mouseClick(discount->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"Discount applied"_s, false));
    ASSERT_EQ(posts(path).size(), 1);
    EXPECT_EQ(posts(path).at(0).json(),
              (Json{{"name", "13% discount"}, {"type", "percentage"}, {"value", 12.5}}))
        << "an empty reason is no reason";

    for (const Typed &t : {Typed{OrderDiscountType::percentage, "150", ""},
                           Typed{OrderDiscountType::percentage, "0", ""},
                           Typed{OrderDiscountType::fixed, "2000", "Staff"}}) {
        SCOPED_TRACE(t.value);
        discount = apply(t);
        ASSERT_TRUE(discount);
        QTest::mouseClick(discount->applyButton(), Qt::LeftButton);
        ASSERT_TRUE(snackReads(u"Enter a valid discount value"_s, true));
        EXPECT_EQ(posts(path).size(), 1) << "nothing sent";
    }

    restaurant.onJson("POST", path, Json{{"message", "Discounts need a manager."}}, 403);
    const RestaurantOrderModel before = *screen->state().order();
    discount = apply({OrderDiscountType::fixed, "5", "Birthday"});
    ASSERT_TRUE(discount);
    QTest::mouseClick(discount->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"Couldn't apply discount: Discounts need a manager."_s, true));
    EXPECT_EQ(posts(path).last().json(), (Json{{"name", "Fixed discount"},
                                               {"type", "fixed"},
                                               {"value", 5.0},
                                               {"reason", "Birthday"}}));
    EXPECT_EQ(*screen->state().order(), before);
}

TEST_F(OrderActionsTest, ACancelTheServerDidNotConfirmKeepsTheScreenAndTheTable)
{
    openAtT2();
    choose(u"Cancel Order"_s);
    ConfirmDialog *asking = dialog<ConfirmDialog>();
    ASSERT_TRUE(asking);
    EXPECT_EQ(asking->windowTitle(), u"Cancel Order?"_s);
    EXPECT_TRUE(shownTexts(asking).contains(
        u"Are you sure you want to cancel this order? This cannot be undone."_s));
    EXPECT_EQ(asking->cancelButton()->text(), u"Keep Order"_s);
    EXPECT_EQ(asking->confirmButton()->text(), u"Cancel Order"_s);
    EXPECT_TRUE(asking->confirmButton()->property("destructive").toBool());
    QTest::mouseClick(asking->cancelButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posts(u"/api/v1/orders/ro-1001/close"_s).isEmpty()) << "kept";

    restaurant.onJson("POST", u"/api/v1/orders/:id/close"_s, Json{{"message", "Till closed"}}, 500);
    choose(u"Cancel Order"_s);
    asking = dialog<ConfirmDialog>();
    ASSERT_TRUE(asking);
    QTest::mouseClick(asking->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"Couldn't cancel order: Till closed"_s, true));
    EXPECT_EQ(posts(u"/api/v1/orders/ro-1001/close"_s).size(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(router->stack().size(), 2u) << "the screen stays";
    ASSERT_TRUE(screen->state().order());
    EXPECT_TRUE(screen->state().order()->canModify());
    // The fake still seats the guests at their open order.
    await(container.notifier(floorPlanProvider)->refresh());
    EXPECT_EQ(floorTable(u"T2"_s)->currentOrderId(), u"ro-1001"_s);
    EXPECT_NE(floorTable(u"T2"_s)->status(), TableStatus::available);
}

TEST_F(OrderActionsTest, ACancelTheServerConfirmedClosesTheScreen)
{
    openAtT2();
    choose(u"Cancel Order"_s);
    ConfirmDialog *asking = dialog<ConfirmDialog>();
    ASSERT_TRUE(asking);
    QTest::mouseClick(asking->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->stack().size() == 1u; }));
    EXPECT_EQ(posts(u"/api/v1/orders/ro-1001/close"_s).size(), 1);
    EXPECT_FALSE(container.read(currentOrderProvider).order);
}

TEST_F(OrderActionsTest, AFlowWhoseScreenHasGoneEndsWithoutAWord)
{
    // A dialog open as the screen goes answers nothing.
    openAtT2();
    choose(u"Add Tip"_s);
    ASSERT_TRUE(dialog<OrderTipDialog>());
    screen.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownTopLevel<OrderTipDialog>());
    EXPECT_TRUE(posts(u"/api/v1/orders/ro-1001/tip"_s).isEmpty());

    // An answer that comes after the screen went is taken by the holder alone.
    FakeClock late;
    restaurant.setClock(late);
    FakeResponse answer = FakeResponse::json(
        200, Json{{"data", Json::array({orderActionsOrderJson("ro-1001-1", 1, "T2"),
                                        orderActionsOrderJson("ro-1001-2", 1, "T2")})}});
    answer.delay = std::chrono::seconds(1);
    restaurant.on("POST", u"/api/v1/orders/ro-1001/split"_s, answer);
    openAtT2();
    choose(u"Split Check"_s);
    OrderSplitDialog *split = dialog<OrderSplitDialog>();
    ASSERT_TRUE(split);
    QTest::mouseClick(split->splitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    screen.reset();
    late.advance(std::chrono::seconds(1));
    EXPECT_TRUE(waitUntil([&] { return !container.read(currentOrderProvider).isSaving; }));
    QCoreApplication::processEvents();
    restaurant.setClock(Clock::system());
}

TEST_F(OrderActionsTest, TheDisplaySettingsOpenOverTheOrderAndTheOrderFollowsTheDisplay)
{
    showRoutedPages();
    openAtT2();
    EXPECT_TRUE(display->carts.isEmpty()) << "no window, nothing sent";

    // Back without opening the display: the notice.
    CustomerDisplaySettingsScreen *page = openDisplaySettings();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->backButton()->toolTip(), u"Back to order"_s);
    EXPECT_TRUE(page->backButton()->isVisibleTo(page));
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_EQ(router->stack().size(), 2u) << "back on the order";
    ASSERT_TRUE(snackReads(
        u"Customer display is not open. Enable it from Customer display settings."_s, true));

    // Opening the display from there shows the order at once, and again on the way back.
    dismissSnacks();
    page = openDisplaySettings();
    ASSERT_TRUE(page);
    page->triggerOpen();
    ASSERT_TRUE(waitUntil([&] { return display->carts.size() == 1; }));
    EXPECT_EQ(fieldOf(display->carts.at(0), "items").size(), 3u) << display->carts.at(0).dump();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return display->carts.size() == 2; }));
    EXPECT_TRUE(shownSnack(screen.get()).isEmpty());

    // Every change of the order follows while the window is open.
    choose(u"Add Tip"_s);
    OrderTipDialog *tip = dialog<OrderTipDialog>();
    ASSERT_TRUE(tip);
    tip->amountField()->setText(u"10"_s);
    QTest::mouseClick(tip->addButton(), Qt::LeftButton);
    ASSERT_TRUE(snackReads(u"Tip added"_s, false));
    ASSERT_TRUE(waitUntil([&] { return display->carts.size() == 3; }));
}

TEST_F(OrderActionsTest, UnsavedDraftLinesDoNotHoldTheSettingsPageOverTheOrder)
{
    showRoutedPages();
    TableModel::Fields counter;
    counter.name = u"For here"_s;
    counter.seats = 1;
    open({TableModel(counter), std::nullopt, RestaurantOrderType::dineIn}, false);
    await(screen->state().addItemToOrder(*menuItem(u"Diet Cola"_s)));
    ASSERT_EQ(screen->state().draftItems().size(), 1);

    CustomerDisplaySettingsScreen *page = openDisplaySettings();
    ASSERT_TRUE(page);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_EQ(router->stack().size(), 2u) << "back on the order";
    EXPECT_FALSE(router->pop()) << "the order itself still waits for its draft lines";
}

} // namespace
