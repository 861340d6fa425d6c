// The order sheet's action bar offscreen against the loopback backend: what it offers a user
// without permissions, a cancellation with a blank reason, one request however often a
// button is pressed while it runs, a retry after an uncertain outcome, the orders list read
// afresh after each action, the layouts and the fulfilment groups' own fulfil dialog.

#include "features/auth/state/auth_provider.h"
#include "features/orders/state/orders_provider.h"
#include "features/orders/ui/cancel_order_dialog.h"
#include "features/orders/ui/excess_payment_settlement_dialog.h"
#include "features/orders/ui/fulfill_dialog.h"
#include "features/orders/ui/mark_paid_dialog.h"
#include "features/orders/ui/order_action_bar.h"
#include "features/orders/ui/order_adjustment_dialog.h"
#include "features/orders/ui/order_detail_sheet.h"
#include "features/orders/ui/order_details_dialog.h"
#include "features/orders/ui/order_document_actions.h"
#include "features/orders/ui/order_fulfillment_groups.h"
#include "features/orders/ui/refund_screen.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/fake_network_state_source.h"
#include "support/manual_animation_driver.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/action_runner.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/busy_overlay.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kActionBarOrder = QStringLiteral("/api/v1/orders/:id");
const QString kActionBarCancel = QStringLiteral("/api/v1/orders/:id/cancel");
const QString kActionBarMarkPaid = QStringLiteral("/api/v1/orders/:id/mark-paid");
const QString kActionBarReady = QStringLiteral("/api/v1/orders/:id/mark-ready-for-pickup");
const QString kActionBarFulfil = QStringLiteral("/api/v1/orders/:id/fulfillments");

Json actionBarOrderJson(Json members = Json::object())
{
    Json order = {
        {"id", "O1"},
        {"order_number", 1042},
        {"customer_name", "Mariyam Shifa"},
        {"email", "shifa@example.test"},
        {"financial_status", "pending"},
        {"is_paid", false},
        {"fulfillment_status", "unfulfilled"},
        {"fulfillment_type", "pickup"},
        {"source_name", "web"},
        {"currency", "MVR"},
        {"subtotal_price", 48},
        {"total_price", 48},
        {"line_items", Json::array({{{"id", "L1"},
                                     {"title", "Basmati rice"},
                                     {"quantity", 2},
                                     {"price", 24},
                                     {"location_id", "LOC1"},
                                     {"location", {{"id", "LOC1"}, {"name", "Main store"}}}}})}};
    for (auto it = members.begin(); it != members.end(); ++it)
        order[it.key()] = it.value();
    return order;
}

class OrderActionBarTest : public BackendSessionFixture {
protected:
    OrderActionBarTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        signIn({"orders:write", "orders:refund"});
        container.overrideProvider(networkStateSourceProvider, [this](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(network);
        });
        container.overrideProvider(connectivityProbeProvider, [](Ref &) {
            return ConnectivityService::Probe([]() -> QCoro::Task<bool> { co_return true; });
        });
        serve(actionBarOrderJson());
        retail.onJson("GET", QStringLiteral("/api/v1/orders/:id/events"),
                      {{"data", Json::array()}});
        retail.onJson("GET", kActionBarFulfil, {{"data", Json::array()}});
        retail.onJson("GET", QStringLiteral("/api/v1/returns"),
                      {{"data", Json::array()}, {"meta", {{"current_page", 1}, {"last_page", 1}}}});
        window.resize(1280, 800);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~OrderActionBarTest() override
    {
        if (sheet)
            sheet->reject();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions) { auth->set(retailStaffSession(std::move(permissions))); }
    void serve(const Json &order) { retail.onJson("GET", kActionBarOrder, {{"data", order}}); }

    OrderActionBar *open(const Json &order)
    {
        sheet = showOrderDetailsSheet(&window, container, OrderModel::fromJson(order));
        animations.step(1s);
        animations.step(1s);
        OrderDetailSheet *content = sheet ? sheet->findChild<OrderDetailSheet *>() : nullptr;
        if (!content)
            return nullptr;
        // The copy it was opened with stands until the reload has come.
        waitUntil([&] { return retail.count("GET", kActionBarOrder) >= 1; });
        drainEvents();
        return content->actionBar();
    }
    template<typename Dialog> Dialog *dialogOpened()
    {
        Dialog *found = nullptr;
        waitUntil([&] {
            found = sheet ? sheet->findChild<Dialog *>() : nullptr;
            return found && found->isVisible();
        });
        return found;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    ManualAnimationDriver animations;
    QWidget window;
    QPointer<BottomSheet> sheet;

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(OrderActionBarTest, WithoutPermissionsACancelledVoidedOrderShowsOnlyTheLockLine)
{
    signIn({});
    const Json order = actionBarOrderJson(
        {{"is_cancelled", true},
         {"financial_status", "voided"},
         {"fulfillment_type", nullptr},
         {"transactions",
          Json::array(
              {{{"kind", "sale"}, {"gateway", "card"}, {"status", "success"}, {"amount", 48}}})}});
    serve(order);
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        OrderActionBar *bar = open(order);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->buttons().isEmpty());
        ASSERT_TRUE(bar->lockedLine()->isVisible());
        const QLabel *text = bar->lockedLine()->findChild<QLabel *>("orderActionsLockedText");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "No actions available with your permissions.");
        saveSnapshot(bar, QStringLiteral("order_action_bar_locked_") + theme->name());
        sheet->reject();
        drainEvents();
    }
}

TEST_F(OrderActionBarTest, CancellingWithOnlySpacesSendsAnEmptyReasonAndClosesTheSheet)
{
    retail.onJson("POST", kActionBarCancel,
                  {{"data", actionBarOrderJson({{"is_cancelled", true}})}});
    OrderActionBar *bar = nullptr;
    for (const AppTheme *theme : {&AppTheme::dark(), &AppTheme::light()}) {
        applyTheme(*qApp, *theme);
        if (sheet)
            sheet->reject();
        drainEvents();
        bar = open(actionBarOrderJson());
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->isStacked());
        saveSnapshot(bar, QStringLiteral("order_action_bar_") + theme->name());
    }
    EXPECT_EQ(bar->buttonLabels(),
              (QStringList{"Edit items", "Edit details", "Assign customer", "Mark ready for pickup",
                           "Mark as paid", "Print invoice", "Download invoice", "Payment proofs",
                           "Cancel order"}));

    // Keeping the order sends nothing.
    QTest::mouseClick(bar->button(OrderActionKind::cancel), Qt::LeftButton);
    CancelOrderDialog *dialog = dialogOpened<CancelOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->keepButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(retail.count("POST", kActionBarCancel), 0);

    QTest::mouseClick(bar->button(OrderActionKind::cancel), Qt::LeftButton);
    dialog = dialogOpened<CancelOrderDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->reasonField(), "   ");
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kActionBarCancel) == 1; }));
    EXPECT_EQ(retail.requests("POST", kActionBarCancel).front().json(), Json({{"reason", ""}}));
    // The message stays on the window beneath the sheet, which closes.
    ASSERT_TRUE(waitUntil([&] { return shownSnack(&window) == "Cancel order succeeded"; }));
    EXPECT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
}

TEST_F(OrderActionBarTest, PressingAgainWhileTheFirstRunsSendsOnePost)
{
    retail.on("POST", kActionBarReady,
              FakeResponse::json(200, {{"data", actionBarOrderJson()}}).withDelay(2s));
    OrderActionBar *bar = open(actionBarOrderJson());
    ASSERT_NE(bar, nullptr);
    QPushButton *ready = bar->button(OrderActionKind::pickup);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->text(), "Mark ready for pickup");
    const int reloads = retail.count("GET", kActionBarOrder);
    QTest::mouseDClick(ready, Qt::LeftButton);
    bar->trigger(OrderActionKind::pickup);
    bar->trigger(OrderActionKind::markPaid); // no dialog on top of a running action
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(bar->isBusy());
    EXPECT_TRUE(bar->busyOverlay()->isVisible());
    for (QPushButton *button : bar->buttons())
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_EQ(sheet->findChild<MarkPaidDialog *>(), nullptr);
    saveSnapshot(bar, QStringLiteral("order_action_bar_busy"));

    // Done: the order reloads and turns into "Mark picked up".
    serve(actionBarOrderJson({{"ready_for_pickup_at", "2026-01-02T10:00:00Z"}}));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(sheet) == "Ready for pickup succeeded"; }));
    EXPECT_EQ(retail.count("POST", kActionBarReady), 1);
    EXPECT_FALSE(bar->isBusy());
    ASSERT_TRUE(waitUntil([&] {
        return bar->button(OrderActionKind::pickup) &&
               bar->button(OrderActionKind::pickup)->text() == "Mark picked up";
    }));
    EXPECT_GT(retail.count("GET", kActionBarOrder), reloads);
}

TEST_F(OrderActionBarTest, AnUncertainPaymentMarkOffersARetryWithTheSameKey)
{
    retail.onSequence("POST", kActionBarMarkPaid,
                      {FakeResponse::json(503, {{"message", "Busy"}}),
                       FakeResponse::json(422, {{"message", "Already paid"}})});
    OrderActionBar *bar = open(actionBarOrderJson());
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->button(OrderActionKind::markPaid), Qt::LeftButton);
    MarkPaidDialog *dialog = dialogOpened<MarkPaidDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shownSnack(sheet).isEmpty(); }));
    EXPECT_TRUE(shownSnack(sheet).startsWith("Mark as paid failed: "))
        << shownSnack(sheet).toStdString();
    SnackBar *message = bar->runner()->lastMessage();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->actionButton(), nullptr);
    EXPECT_EQ(message->actionButton()->text(), "Retry");
    QTest::mouseClick(message->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kActionBarMarkPaid) == 2; }));
    const QList<RecordedRequest> sent = retail.requests("POST", kActionBarMarkPaid);
    EXPECT_EQ(sent[0].json(), Json({{"gateway", "cash"}}));
    EXPECT_EQ(sent[1].json(), sent[0].json());
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    // A definite refusal offers no retry.
    ASSERT_TRUE(waitUntil([&] { return shownSnack(sheet).contains("Already paid"); }));
    ASSERT_NE(bar->runner()->lastMessage(), nullptr);
    EXPECT_EQ(bar->runner()->lastMessage()->actionButton(), nullptr);
}

// Two pages of the demo's order book are listed; marking the newest paid and then cancelling
// it each bring the list back to a fresh page 1 that shows the change.
TEST_F(OrderActionBarTest, AfterEachActionTheOrdersListReadsItsFirstPageAgain)
{
    registerDemoOrderRoutes(retail);
    const std::shared_ptr<OrdersNotifier> list = container.notifier(ordersStateProvider);
    await(list->loadOrders(true));
    await(list->loadOrders());
    ASSERT_EQ(list->state().orders.size(), 40);
    const OrderModel newest = list->state().orders.first();
    ASSERT_EQ(newest.financialStatus(), "pending");
    const auto firstPageShows = [&](const std::function<bool(const OrderModel &)> &changed) {
        return waitUntil([&] {
            const OrdersState &state = list->state();
            return !state.isLoading && state.orders.size() == kOrdersPageSize &&
                   state.orders.first().id() == newest.id() && changed(state.orders.first());
        });
    };
    const auto lastListRead = [&] {
        return retail.requests("GET", QStringLiteral("/api/v1/orders")).last();
    };

    OrderActionBar *bar = open(newest.toJson());
    ASSERT_NE(bar, nullptr);
    const int readsBefore = retail.count("GET", QStringLiteral("/api/v1/orders"));
    QTest::mouseClick(bar->button(OrderActionKind::markPaid), Qt::LeftButton);
    MarkPaidDialog *paying = dialogOpened<MarkPaidDialog>();
    ASSERT_NE(paying, nullptr);
    QTest::mouseClick(paying->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(sheet) == "Mark as paid succeeded"; }));
    EXPECT_TRUE(firstPageShows([](const OrderModel &row) { return row.isPaid(); }))
        << "the list still shows the order unpaid";
    EXPECT_GT(retail.count("GET", QStringLiteral("/api/v1/orders")), readsBefore);
    EXPECT_EQ(lastListRead().queryValue(QStringLiteral("page")), "1");

    ASSERT_TRUE(waitUntil([&] { return bar->button(OrderActionKind::cancel) != nullptr; }));
    QTest::mouseClick(bar->button(OrderActionKind::cancel), Qt::LeftButton);
    CancelOrderDialog *cancelling = dialogOpened<CancelOrderDialog>();
    ASSERT_NE(cancelling, nullptr);
    QTest::mouseClick(cancelling->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(&window) == "Cancel order succeeded"; }));
    EXPECT_TRUE(firstPageShows([](const OrderModel &row) { return row.isCancelled(); }))
        << "the list still shows the order open";
    EXPECT_EQ(lastListRead().queryValue(QStringLiteral("page")), "1");
}

TEST_F(OrderActionBarTest, ANarrowBarStacksItsButtonsAndExactly480FlowsThem)
{
    const OrderModel order = OrderModel::fromJson(actionBarOrderJson());
    QWidget host;
    auto *runner = new ActionRunner(&host);
    auto *documents = new OrderDocumentActions(
        container, &host, [order] { return order; }, {}, runner);
    auto *bar = new OrderActionBar(
        container, orderActionBarInputs(order, resolveOrderPerms(container.read(authProvider))),
        runner, documents, &host);
    host.resize(479, 400);
    bar->resize(479, 400);
    host.show();
    drainEvents();
    EXPECT_TRUE(bar->isStacked());
    const QList<QPushButton *> stacked = bar->buttons();
    ASSERT_GE(stacked.size(), 2);
    EXPECT_EQ(stacked[0]->x(), stacked[1]->x());
    EXPECT_LT(stacked[0]->y(), stacked[1]->y());
    EXPECT_GE(stacked[0]->width(), 470);
    saveSnapshot(bar, QStringLiteral("order_action_bar_narrow"));
    bar->resize(480, 400);
    drainEvents();
    EXPECT_FALSE(bar->isStacked());
    const QList<QPushButton *> flowing = bar->buttons();
    ASSERT_GE(flowing.size(), 2);
    EXPECT_EQ(flowing[0]->y(), flowing[1]->y());
}

TEST_F(OrderActionBarTest, AGroupsFulfilOpensTheDialogForItsLinesAndRecordsThem)
{
    signIn({"orders:write"});
    const Json order = actionBarOrderJson({{"supports_location_fulfillment", true},
                                           {"fulfillment_type", "shipping"},
                                           {"financial_status", "paid"},
                                           {"is_paid", true}});
    serve(order);
    retail.onJson("POST", kActionBarFulfil, {{"data", {{"id", "F1"}, {"status", "success"}}}}, 201);
    OrderActionBar *bar = open(order);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->button(OrderActionKind::fulfill), nullptr); // the groups serve this order
    auto *groups = sheet->findChild<OrderFulfillmentGroups *>();
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->fulfillButtons().size(), 1);
    ASSERT_NE(groups->fulfillButtons()[0], nullptr);
    QTest::mouseClick(groups->fulfillButtons()[0], Qt::LeftButton);
    FulfillDialog *dialog = dialogOpened<FulfillDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->locationLabel(), nullptr);
    EXPECT_EQ(dialog->locationLabel()->text(), "Fulfill from: Main store");
    QTest::keyClicks(dialog->carrierField(), " DHL ");
    QTest::mouseClick(dialog->fulfillButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kActionBarFulfil) == 1; }));
    const RecordedRequest sent = retail.requests("POST", kActionBarFulfil).front();
    EXPECT_EQ(sent.json(), Json({{"tracking_company", "DHL"},
                                 {"notify_customer", true},
                                 {"line_item_ids", Json::array({"L1"})}}));
    EXPECT_FALSE(sent.header("Idempotency-Key").isEmpty());
    EXPECT_TRUE(waitUntil([&] { return shownSnack(sheet) == "Fulfillment updated"; }));
}

} // namespace

TEST_F(OrderActionBarTest, TheCorrectionRefundAndProofButtonsOpenTheirOwnDialogsAndSheets)
{
    // Paid 100.01 by card on 100.00: the overpayment can be settled; at 100.00 it cannot.
    const auto paidBy = [](double amount) {
        return actionBarOrderJson({{"financial_status", "paid"},
                                   {"is_paid", true},
                                   {"fulfillment_type", "shipping"},
                                   {"total_price", 100.0},
                                   {"transactions", Json::array({{{"id", "T1"},
                                                                  {"kind", "sale"},
                                                                  {"status", "success"},
                                                                  {"gateway", "card"},
                                                                  {"amount", amount}}})}});
    };
    serve(paidBy(100.0));
    OrderActionBar *bar = open(paidBy(100.0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->button(OrderActionKind::settleRefundDue), nullptr);
    sheet->reject();
    drainEvents();
    serve(paidBy(100.01));
    bar = open(paidBy(100.01));
    ASSERT_NE(bar, nullptr);
    for (const OrderActionKind kind : {OrderActionKind::editItems, OrderActionKind::settleRefundDue,
                                       OrderActionKind::editDetails, OrderActionKind::refund})
        EXPECT_NE(bar->button(kind), nullptr) << static_cast<int>(kind);

    // The settlement preview holds the bar; a second press while it runs sends nothing.
    const QString preview = QStringLiteral("/api/v1/orders/:id/adjustments/settlement-preview");
    retail.on("POST", preview,
              FakeResponse::json(200, {{"data", {{"excess_amount", 0.01}}}}).withDelay(2s));
    QTest::mouseDClick(bar->button(OrderActionKind::settleRefundDue), Qt::LeftButton);
    bar->trigger(OrderActionKind::settleRefundDue);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(bar->isBusy());
    clock.advance(2s);
    auto *settlement = dialogOpened<ExcessPaymentSettlementDialog>();
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(retail.count("POST", preview), 1);
    EXPECT_FALSE(bar->isBusy()) << "the bar is free once the dialog is open";
    settlement->reject();
    drainEvents();

    bar->trigger(OrderActionKind::editItems);
    auto *items = dialogOpened<OrderAdjustmentDialog>();
    ASSERT_NE(items, nullptr);
    items->reject();
    drainEvents();

    bar->trigger(OrderActionKind::editDetails);
    auto *details = dialogOpened<OrderDetailsDialog>();
    ASSERT_NE(details, nullptr);
    details->reject();
    drainEvents();

    bar->trigger(OrderActionKind::refund);
    RefundScreen *refund = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = top->findChild<RefundScreen *>(); found && found->isVisible())
                refund = found;
        }
        return refund != nullptr;
    }));
    refund->window()->close();
    drainEvents();
    EXPECT_FALSE(bar->isBusy());
}
