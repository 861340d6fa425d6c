// The back office's till session screens offscreen against the loopback backend: the list
// and its footer, the force close with a manager's step-up approval, the detail's three tabs
// and the Z-report saved into Downloads under a clean, fresh name.

#include "features/auth/ui/step_up_dialog.h"
#include "features/navigation/state/app_router.h"
#include "features/sessions/state/session_provider.h"
#include "features/sessions/ui/pos_session_detail_screen.h"
#include "features/sessions/ui/pos_sessions_list_screen.h"
#include "features/sessions/ui/session_admin_screens.h"
#include "features/sessions/ui/session_admin_text.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "session/auth_state.h"
#include "support/backend_session_fixture.h"
#include "support/fake_network_state_source.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kSessionAdminList = QStringLiteral("/api/v1/pos/sessions");
const QString kSessionAdminOne = QStringLiteral("/api/v1/pos/sessions/:id");
const QString kSessionAdminForceClose = QStringLiteral("/api/v1/pos/sessions/:id/force-close");
const QString kSessionAdminStepUp = QStringLiteral("/api/v1/auth/pos/step-up");
const QString kSessionAdminOrders = QStringLiteral("/api/v1/orders");
const QString kSessionAdminZReport = QStringLiteral("/api/v1/reports/z-report/:id/pdf");

Json sessionAdminOpenJson()
{
    return {{"id", "S1"},
            {"status", "open"},
            {"staff", {{"id", 4}, {"name", "aisha Naseem"}}},
            {"location", {{"id", "L1"}, {"name", "Front counter"}}},
            {"opened_at", "2026-12-15T08:05:00"},
            {"duration_minutes", 125},
            {"orders_count", 12},
            {"total_sales", 1520.5},
            {"cash_sales", 820.5},
            {"card_sales", 700},
            {"expected_cash", 100}};
}

Json sessionAdminClosedJson()
{
    return {{"id", "S0"},
            {"status", "closed"},
            {"opened_at", "2026-12-14T08:00:00"},
            {"closed_at", "2026-12-14T17:00:00"},
            {"duration_minutes", 540},
            {"order_count", 3},
            {"total_sales", 90},
            {"variance", -3}};
}

Json sessionAdminPage(Json sessions, int total, int current, int last)
{
    return {{"data", std::move(sessions)},
            {"meta",
             {{"current_page", current}, {"last_page", last}, {"per_page", 20}, {"total", total}}}};
}

class SessionAdminScreensTest : public BackendSessionFixture {
protected:
    SessionAdminScreensTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"})}));
        container.overrideProvider(networkStateSourceProvider, [this](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(network);
        });
        container.overrideProvider(connectivityProbeProvider, [](Ref &) {
            return ConnectivityService::Probe([]() -> QCoro::Task<bool> { co_return true; });
        });
        container.overrideProvider(localFileOpenerProvider, [this](Ref &) -> LocalFileOpener {
            return [this](const QString &path) {
                opened.append(path);
                return true;
            };
        });
    }
    ~SessionAdminScreensTest() override
    {
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    QWidget *show(const QString &location)
    {
        router = makeAppRouter({}, {}, location);
        ScreenRegistry registry;
        addSessionAdminScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(560, 760);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view->currentPage();
    }
    PosSessionsListScreen *showList()
    {
        auto *screen = qobject_cast<PosSessionsListScreen *>(show(QStringLiteral("/sessions")));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    PosSessionDetailScreen *showDetail()
    {
        auto *screen = qobject_cast<PosSessionDetailScreen *>(show(QStringLiteral("/sessions/S1")));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    QString snackText() const
    {
        const auto bars = view->window()->findChildren<SnackBar *>();
        for (SnackBar *bar : bars) {
            if (bar->isVisible())
                return bar->text();
        }
        return QString();
    }
    SnackBar *snack() const
    {
        for (SnackBar *bar : view->window()->findChildren<SnackBar *>()) {
            if (bar->isVisible())
                return bar;
        }
        return nullptr;
    }
    QStringList downloads() const
    {
        return QDir(tempHome() + QStringLiteral("/Downloads")).entryList(QDir::Files, QDir::Name);
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;
    QStringList opened;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST(SessionAdminText, MoneyDurationsAndCodesReadAsTheScreensWriteThem)
{
    EXPECT_EQ(sessionAdminMoney(1520.5, QStringLiteral("MVR")), QStringLiteral("MVR 1,520.50"));
    EXPECT_EQ(sessionAdminMoney(-12.5, QStringLiteral("USD")), QStringLiteral("-USD 12.50"));
    EXPECT_EQ(sessionAdminMoney(-0.001, QStringLiteral("MVR")), QStringLiteral("MVR 0.00"));
    EXPECT_EQ(sessionAdminVarianceText(12.5, QStringLiteral("MVR"), QStringLiteral("–")),
              QStringLiteral("+MVR 12.50"));
    EXPECT_EQ(sessionAdminVarianceText(0, QStringLiteral("MVR"), QStringLiteral("–")),
              QStringLiteral("MVR 0.00"));
    EXPECT_EQ(sessionAdminVarianceText(std::nullopt, QStringLiteral("MVR"), QStringLiteral("–")),
              QStringLiteral("–"));
    EXPECT_EQ(sessionAdminVarianceColor(12.5), sessionAdminColors::orange());
    EXPECT_EQ(sessionAdminVarianceColor(-3), sessionAdminColors::red());
    EXPECT_FALSE(sessionAdminVarianceColor(0));

    struct Case {
        std::optional<std::int64_t> minutes;
        bool live;
        const char *text;
    };
    const Case durations[] = {{59, false, "59m"},           {60, false, "1h 0m"},
                              {125, false, "2h 5m"},        {125, true, "2h 5m (live)"},
                              {std::nullopt, true, "live"}, {std::nullopt, false, "—"}};
    for (const Case &c : durations)
        EXPECT_EQ(sessionAdminDuration(c.minutes, c.live), QString::fromUtf8(c.text));

    EXPECT_EQ(sessionAdminTitleize(QStringLiteral("bank_transfer")),
              QStringLiteral("Bank Transfer"));
    EXPECT_EQ(sessionAdminTitleize(QStringLiteral("cash_in")), QStringLiteral("Cash In"));
    EXPECT_EQ(sessionAdminTitleize(QStringLiteral("POS_card  other")),
              QStringLiteral("POS Card Other"));
    EXPECT_EQ(sessionAdminDateTime(QDateTime(QDate(2025, 3, 7), QTime(9, 5))),
              QStringLiteral("2025-03-07 09:05"));
}

TEST_F(SessionAdminScreensTest, TheListShowsOneCardPerSessionAndTheFooter)
{
    retail.onJson("GET", kSessionAdminList,
                  sessionAdminPage(Json::array({sessionAdminOpenJson(), sessionAdminClosedJson()}),
                                   45, 1, 3));
    PosSessionsListScreen *screen = showList();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));

    EXPECT_EQ(screen->footerLabel()->text(), QStringLiteral("45 sessions · page 1 of 3"));
    const auto tiles = screen->tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->avatarLabel()->text(), QStringLiteral("A"));
    EXPECT_NE(tiles[0]->forceCloseButton(), nullptr);
    const QStringList open = tiles[0]->texts();
    for (const char *shown :
         {"aisha Naseem", "Front counter", "open", "2026-12-15 08:05", "Active", "2h 5m (live)",
          "12", "MVR 1,520.50", "MVR 820.50", "MVR 700.00", "–"})
        EXPECT_TRUE(open.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(tiles[1]->forceCloseButton(), nullptr);
    EXPECT_EQ(tiles[1]->nameLabel()->text(), QStringLiteral("—"));
    EXPECT_EQ(tiles[1]->varianceLabel()->text(), QStringLiteral("-MVR 3.00"));
    EXPECT_TRUE(tiles[1]->texts().contains(QStringLiteral("9h 0m")));
    saveSnapshot(view.get(), QStringLiteral("session_list"));

    // A tap opens the session's detail above the list.
    retail.onJson("GET", kSessionAdminOne, {{"data", sessionAdminOpenJson()}});
    QTest::mouseClick(tiles[0], Qt::LeftButton, {}, QPoint(200, 80));
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/sessions/S1"); }));
    EXPECT_EQ(router->stack().size(), 2u);
}

TEST_F(SessionAdminScreensTest, TheStatusFilterRefetchesAndAnEmptyPageHasNoFooter)
{
    retail.onJson("GET", kSessionAdminList,
                  sessionAdminPage(Json::array({sessionAdminOpenJson()}), 1, 1, 1));
    PosSessionsListScreen *screen = showList();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));
    EXPECT_TRUE(screen->segment(std::nullopt)->isChecked());
    EXPECT_FALSE(retail.lastRequest().hasQueryItem(QStringLiteral("status")));
    EXPECT_EQ(screen->footerLabel()->text(), QStringLiteral("1 session · page 1 of 1"));

    // A refresh keeps the cards until the answer; a new filter shows the spinner.
    retail.on(
        "GET", kSessionAdminList,
        FakeResponse::json(200, sessionAdminPage(Json::array({sessionAdminOpenJson()}), 1, 1, 1))
            .withDelay(1s));
    screen->refresh();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kSessionAdminList) == 2; }));
    drainEvents();
    EXPECT_EQ(screen->bodyState(), PageState::list);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return !container.read(posSessionsListProvider).isLoading(); }));
    retail.on("GET", kSessionAdminList,
              FakeResponse::json(200, sessionAdminPage(Json::array(), 0, 1, 1)).withDelay(1s));
    QTest::mouseClick(screen->segment(QStringLiteral("closed")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kSessionAdminList) == 3; }));
    EXPECT_EQ(screen->bodyState(), PageState::loading);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::empty; }));
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("status")), QStringLiteral("closed"));
    EXPECT_TRUE(screen->segment(QStringLiteral("closed"))->isChecked());
    EXPECT_EQ(screen->footerLabel(), nullptr);
    EXPECT_EQ(screen->messageText(),
              QStringLiteral("Sessions will appear here as they are opened."));

    retail.on("GET", kSessionAdminList,
              FakeResponse::json(500, Json{{"message", "Sessions are unavailable"}}));
    screen->refresh();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::error; }));
    EXPECT_EQ(screen->messageText(), QStringLiteral("Sessions are unavailable"));
    ASSERT_NE(screen->retryButton(), nullptr);
}

TEST_F(SessionAdminScreensTest, ForceCloseAsksForApprovalAndSendsOnlyTheStepUpToken)
{
    retail.onJson("GET", kSessionAdminList,
                  sessionAdminPage(Json::array({sessionAdminOpenJson()}), 1, 1, 1));
    retail.onJson("POST", kSessionAdminStepUp,
                  {{"data", {{"token", "elevated-9"}, {"expires_at", "2026-12-15T09:05:00"}}}});
    Json closed = sessionAdminOpenJson();
    closed["status"] = "closed";
    closed["variance"] = -12.5;
    retail.onJson("POST", kSessionAdminForceClose, {{"data", closed}});
    PosSessionsListScreen *screen = showList();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));

    const auto openForm = [&]() -> ForceCloseDialog * {
        QTest::mouseClick(screen->tiles()[0]->forceCloseButton(), Qt::LeftButton);
        ForceCloseDialog *form = nullptr;
        waitUntil([&] {
            form = screen->findChild<ForceCloseDialog *>();
            return form && form->isVisible();
        });
        return form;
    };
    const auto approval = [&]() -> StepUpDialog * {
        StepUpDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = screen->findChild<StepUpDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    };

    // The form checks its fields only on Continue and keeps what was typed.
    ForceCloseDialog *form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cashField()->text(), QStringLiteral("100.00"));
    form->cashField()->setText(QStringLiteral("-1"));
    form->reasonField()->setText(QStringLiteral("   "));
    QTest::mouseClick(form->continueButton(), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->cashError()->text(), QStringLiteral("Enter a valid amount"));
    EXPECT_EQ(form->reasonError()->text(),
              QStringLiteral("A reason is required for the audit log"));
    saveSnapshot(form, QStringLiteral("session_force_close_form"));
    // Cash is counted to the cent: a third decimal is refused, not rounded away.
    form->cashField()->setText(QStringLiteral("87.505"));
    QTest::mouseClick(form->continueButton(), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->cashError()->text(), QStringLiteral("Use at most 2 decimals."));
    form->cashField()->setText(QStringLiteral("87.50"));
    form->reasonField()->setText(QStringLiteral(" Cashier left without closing "));
    QTest::mouseClick(form->continueButton(), Qt::LeftButton);

    // Cancelling the approval sends nothing and says nothing.
    StepUpDialog *dialog = approval();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->reasonField()->toPlainText(), QStringLiteral("Cashier left without closing"));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->findChild<StepUpDialog *>(); }));
    drainEvents();
    EXPECT_EQ(retail.count("POST", kSessionAdminForceClose), 0);
    EXPECT_EQ(snackText(), QString());

    // Approved: the close carries the step-up token as its one bearer.
    form = openForm();
    ASSERT_NE(form, nullptr);
    form->cashField()->setText(QStringLiteral("87.50"));
    form->reasonField()->setText(QStringLiteral("Cashier left"));
    QTest::mouseClick(form->continueButton(), Qt::LeftButton);
    dialog = approval();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->pinField(), QStringLiteral("1234"));
    QTest::mouseClick(dialog->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kSessionAdminForceClose) == 1; }));
    RecordedRequest sent;
    for (const RecordedRequest &request : retail.requests()) {
        if (request.method == "POST" && request.path.endsWith(QStringLiteral("/force-close")))
            sent = request;
    }
    EXPECT_EQ(sent.path, QStringLiteral("/api/v1/pos/sessions/S1/force-close"));
    EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer elevated-9"));
    EXPECT_EQ(json::member(sent.json(), "closing_balance"), Json(87.5));
    EXPECT_EQ(json::member(sent.json(), "reason"), Json("Cashier left"));
    EXPECT_FALSE(sent.json().contains("notes"));
    ASSERT_TRUE(waitUntil(
        [&] { return snackText() == QStringLiteral("Session force-closed (variance: -12.50)."); }));
    // The list is asked again.
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kSessionAdminList) == 2; }));
    saveSnapshot(view.get(), QStringLiteral("session_force_closed"));
}

TEST_F(SessionAdminScreensTest, AFailedForceCloseShowsTheBackendsMessage)
{
    retail.onJson("GET", kSessionAdminList,
                  sessionAdminPage(Json::array({sessionAdminOpenJson()}), 1, 1, 1));
    retail.onJson("POST", kSessionAdminStepUp, {{"data", {{"token", "elevated-9"}}}});
    retail.on("POST", kSessionAdminForceClose,
              FakeResponse::json(409, Json{{"message", "Session already closed"}}));
    PosSessionsListScreen *screen = showList();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));

    QTest::mouseClick(screen->tiles()[0]->forceCloseButton(), Qt::LeftButton);
    ForceCloseDialog *form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = screen->findChild<ForceCloseDialog *>()); }));
    form->reasonField()->setText(QStringLiteral("Stuck till"));
    QTest::mouseClick(form->continueButton(), Qt::LeftButton);
    StepUpDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = screen->findChild<StepUpDialog *>()); }));
    QTest::keyClicks(dialog->pinField(), QStringLiteral("1234"));
    QTest::mouseClick(dialog->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Session already closed"); }));
    EXPECT_EQ(retail.count("GET", kSessionAdminList), 1);
}

TEST_F(SessionAdminScreensTest, TheDetailShowsItsFiguresOrdersAndCash)
{
    Json session = sessionAdminOpenJson();
    session["status"] = "closed";
    session["closed_at"] = "2026-12-15T17:00:00";
    session["actual_cash"] = 99.9;
    session["variance"] = -0.1;
    session["closing_notes"] = "Counted twice";
    session["totals"] = {{"orders", 12}, {"gross_sales", 1250}, {"net_sales", 1200}};
    session["payment_breakdown"] = Json::array(
        {{{"gateway", "bank_transfer"}, {"orders_count", 2}, {"txn_count", 3}, {"sales", 300}}});
    session["cash_movements"] = Json::array({{{"id", "M1"},
                                              {"type", "cash_out"},
                                              {"amount", 20},
                                              {"reason", "Change run"},
                                              {"created_at", "2026-12-15T10:15:00"}},
                                             {{"id", "M2"}, {"type", "cash_in"}, {"amount", 5}}});
    retail.onJson("GET", kSessionAdminOne, {{"data", session}});
    const Json split = {
        {"id", 501},
        {"order_number", 1042},
        {"total_price", "100.00"},
        {"financial_status", "paid"},
        {"processed_at", "2026-12-15T09:30:00"},
        {"line_items", Json::array({{{"title", "Tea"}, {"quantity", 1}, {"price", "100.00"}}})},
        {"transactions",
         Json::array(
             {{{"kind", "sale"}, {"status", "success"}, {"gateway", "cash"}, {"amount", "40.00"}},
              {{"kind", "sale"}, {"status", "failure"}, {"gateway", "card"}, {"amount", "60.00"}},
              {{"kind", "sale"},
               {"status", "success"},
               {"gateway", "card"},
               {"amount", "60.00"}}})}};
    const Json single = {{"id", 502},
                         {"order_number", 1043},
                         {"total_price", "15.00"},
                         {"financial_status", "pending"},
                         {"gateway", "bank_transfer"},
                         {"transactions", Json::array()}};
    retail.onJson("GET", kSessionAdminOrders, {{"data", Json::array({split, single})}});

    PosSessionDetailScreen *screen = showDetail();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));
    const QStringList overview = screen->tabTexts(PosSessionDetailScreen::overviewTab);
    for (const char *shown :
         {"aisha Naseem", "Front counter", "closed", "2026-12-15 17:00", "S1", "MVR 1,250.00",
          "Bank Transfer", "MVR 300.00", "MVR 100.00", "MVR 99.90", "-MVR 0.10", "+ MVR 0.00",
          "− MVR 0.00", "Counted twice"})
        EXPECT_TRUE(overview.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(retail.count("GET", kSessionAdminOrders), 0); // not before its tab opens
    saveSnapshot(view.get(), QStringLiteral("session_detail_overview"));

    screen->tabBar()->setCurrentIndex(PosSessionDetailScreen::cashTab);
    const QStringList cash = screen->tabTexts(PosSessionDetailScreen::cashTab);
    for (const char *shown :
         {"Cash Out", "Change run · 2026-12-15 10:15", "− MVR 20.00", "Cash In", "MVR 5.00"})
        EXPECT_TRUE(cash.contains(QString::fromUtf8(shown))) << shown;
    saveSnapshot(view.get(), QStringLiteral("session_detail_cash"));

    screen->tabBar()->setCurrentIndex(PosSessionDetailScreen::ordersTab);
    ASSERT_TRUE(waitUntil([&] { return screen->ordersState() == PageState::list; }));
    const RecordedRequest asked = retail.lastRequest();
    EXPECT_EQ(asked.path, kSessionAdminOrders);
    EXPECT_EQ(asked.rawQuery, QByteArray("page=1&per_page=25&pos_session_id=S1"));
    const auto rows = screen->orderRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->chipTexts(),
              (QStringList{QStringLiteral("Cash MVR 40.00"), QStringLiteral("Card MVR 60.00")}));
    EXPECT_TRUE(rows[0]->texts().contains(QStringLiteral("1 item")));
    EXPECT_TRUE(rows[0]->texts().contains(QStringLiteral("09:30")));
    EXPECT_EQ(rows[1]->chipTexts(), QStringList{QStringLiteral("Bank Transfer")});
    EXPECT_TRUE(rows[1]->texts().contains(QStringLiteral("0 items")));
    // The order sheet is built: the rows open it and look tappable.
    EXPECT_TRUE(rows[0]->isTappable());
    EXPECT_EQ(rows[0]->cursor().shape(), Qt::PointingHandCursor);
    saveSnapshot(view.get(), QStringLiteral("session_detail_orders"));
}

TEST_F(SessionAdminScreensTest, AnOrderRowOpensTheOrderSheetOnceOneExists)
{
    QStringList shownOrders;
    container.overrideProvider(orderDetailsSheetOpenerProvider, [&](Ref &) {
        return OrderDetailsSheetOpener(
            [&](QWidget *, const OrderModel &order) { shownOrders << order.displayOrderNumber(); });
    });
    retail.onJson("GET", kSessionAdminOne, {{"data", sessionAdminOpenJson()}});
    retail.onJson("GET", kSessionAdminOrders,
                  {{"data", Json::array({{{"id", 7}, {"order_number", 1001}}})}});
    PosSessionDetailScreen *screen = showDetail();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));
    screen->tabBar()->setCurrentIndex(PosSessionDetailScreen::ordersTab);
    ASSERT_TRUE(waitUntil([&] { return screen->orderRows().size() == 1; }));
    QTest::mouseClick(screen->orderRows()[0], Qt::LeftButton);
    EXPECT_EQ(shownOrders, QStringList{QStringLiteral("#1001")});
}

TEST_F(SessionAdminScreensTest, AMissingSessionShowsTheErrorWithRetryAndKeepsTheTabs)
{
    retail.on("GET", kSessionAdminOne, FakeResponse::json(200, Json{{"data", nullptr}}));
    PosSessionDetailScreen *screen = showDetail();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::error; }));
    EXPECT_EQ(screen->messageText(), QStringLiteral("Session not found"));
    EXPECT_TRUE(screen->tabBar()->isVisible());
    EXPECT_TRUE(screen->zReportButton()->isVisible());

    retail.onJson("GET", kSessionAdminOne, {{"data", sessionAdminOpenJson()}});
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));
}

TEST_F(SessionAdminScreensTest, AZReportIsSavedInDownloadsUnderACleanFreshName)
{
    retail.onJson("GET", kSessionAdminOne, {{"data", sessionAdminOpenJson()}});
    retail.on("GET", kSessionAdminZReport,
              FakeResponse::raw(200, "%PDF-1.4 z", "application/pdf")
                  .withHeader("Content-Disposition", "attachment; filename=\"../../evil.exe\""));
    PosSessionDetailScreen *screen = showDetail();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));

    QMenu *menu = screen->zReportButton()->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Z-Report PDF (A4)"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Z-Report PDF (Receipt)"));

    const QString folder = tempHome() + QStringLiteral("/Downloads/");
    menu->actions()[1]->trigger();
    ASSERT_TRUE(waitUntil([&] { return downloads().size() == 1; }));
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("paper")), QStringLiteral("receipt"));
    EXPECT_EQ(downloads(), QStringList{QStringLiteral("evil.exe.pdf")});
    EXPECT_EQ(snackText(), QStringLiteral("Saved to ") +
                               QDir::toNativeSeparators(folder + QStringLiteral("evil.exe.pdf")));
    ASSERT_NE(snack()->actionButton(), nullptr);
    EXPECT_EQ(snack()->actionButton()->text(), QStringLiteral("Open"));
    QTest::mouseClick(snack()->actionButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{folder + QStringLiteral("evil.exe.pdf")});

    menu->actions()[0]->trigger();
    ASSERT_TRUE(waitUntil([&] { return downloads().size() == 2; }));
    EXPECT_TRUE(downloads().contains(QStringLiteral("evil.exe (1).pdf")));
    QFile first(folder + QStringLiteral("evil.exe.pdf"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("%PDF-1.4 z")); // never overwritten
    EXPECT_TRUE(QDir(tempHome()).entryList({QStringLiteral("evil*")}, QDir::Files).isEmpty());

    // A refusal shows the server's text and saves nothing.
    retail.on("GET", kSessionAdminZReport,
              FakeResponse::json(200, Json{{"message", "No Z-report"}}));
    menu->actions()[0]->trigger();
    ASSERT_TRUE(waitUntil([&] { return snackText().contains(QStringLiteral("No Z-report")); }));
    EXPECT_EQ(downloads().size(), 2);
}

TEST_F(SessionAdminScreensTest, LeavingThePageWhileTheZReportDownloadsSavesNothing)
{
    retail.onJson("GET", kSessionAdminOne, {{"data", sessionAdminOpenJson()}});
    retail.on("GET", kSessionAdminZReport,
              FakeResponse::raw(200, "%PDF-1.4 z", "application/pdf").withDelay(2s));
    PosSessionDetailScreen *screen = showDetail();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));
    screen->zReportButton()->menu()->actions()[0]->trigger();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kSessionAdminZReport) == 1; }));
    EXPECT_EQ(snackText(), QStringLiteral("Preparing Z-Report..."));

    view.reset();
    clock.advance(3s);
    drainEvents(10);
    EXPECT_TRUE(downloads().isEmpty());
}

TEST_F(SessionAdminScreensTest, OrdersThatCannotBeReadFillOnlyTheirTab)
{
    retail.onJson("GET", kSessionAdminOne, {{"data", sessionAdminOpenJson()}});
    retail.on("GET", kSessionAdminOrders,
              FakeResponse::json(500, Json{{"message", "Orders are resting"}}));
    PosSessionDetailScreen *screen = showDetail();
    ASSERT_TRUE(waitUntil([&] { return screen->bodyState() == PageState::list; }));
    screen->tabBar()->setCurrentIndex(PosSessionDetailScreen::ordersTab);
    ASSERT_TRUE(waitUntil([&] { return screen->ordersState() == PageState::error; }));
    EXPECT_EQ(screen->bodyState(), PageState::list);
    EXPECT_TRUE(screen->tabTexts(PosSessionDetailScreen::ordersTab)
                    .contains(QStringLiteral("Orders are resting")));

    retail.onJson("GET", kSessionAdminOrders, {{"data", Json::array()}});
    ASSERT_NE(screen->ordersRetryButton(), nullptr);
    QTest::mouseClick(screen->ordersRetryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->ordersState() == PageState::empty; }));
    EXPECT_EQ(retail.count("GET", kSessionAdminOne), 1); // the session is not read again
}
