// The customer page offscreen against the loopback backend on a fake clock: the customer read
// first and the five dependent reads started together and shown in one change, the cards a
// failed or empty read leaves out or empty, the display rules of fields, loyalty and money,
// Edit and Open ledger by permission and by what is built, Refresh reading the server again,
// an offline failure with Retry, and the screen as the router builds it.

#include "features/customers/state/customer_detail_controller.h"
#include "features/customers/ui/customer_credit_screen.h"
#include "features/customers/ui/customer_detail_screen.h"
#include "features/customers/ui/customer_editor_screen.h"
#include "features/customers/ui/customers_screens.h"
#include "features/navigation/state/app_router.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/scoped_time_zone.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kCustomerDetailOne = QStringLiteral("/api/v1/customers/:id");
const QString kCustomerDetailCredit = QStringLiteral("/api/v1/customers/:id/credit");
const QString kCustomerDetailOrders = QStringLiteral("/api/v1/customers/:id/orders");
const QString kCustomerDetailAccount = QStringLiteral("/api/v1/loyalty/accounts/:id");
const QString kCustomerDetailTransactions =
    QStringLiteral("/api/v1/loyalty/accounts/:id/transactions");
const QString kCustomerDetailFields = QStringLiteral("/api/v1/pos/app-config/customer-fields");

Json customerDetailJson(const char *first = "Mariyam")
{
    return {{"id", "c1"},
            {"first_name", first},
            {"last_name", "Shareef"},
            {"email", "mariyam@example.mv"},
            {"phone", nullptr},
            {"accepts_marketing", true},
            {"tags", {"vip", "wholesale"}},
            {"note", "Prefers delivery after 5"},
            {"custom_fields", {{"loyalty_card", "LC-1001"}, {"member__no_", 42}}},
            {"tax_exempt", true},
            {"total_spent", 12345.5},
            {"orders_count", 14},
            {"addresses",
             {{{"id", 1},
               {"address1", "Majeedhee Magu 3"},
               {"city", "Male"},
               {"zip", "20026"},
               {"country", "Maldives"},
               {"phone", "+9607701001"},
               {"is_default", true}},
              {{"id", 2}, {"address1", nullptr}, {"is_default", false}}}},
            {"created_at", "2025-06-01T09:00:00.000Z"}};
}

Json customerDetailOrder(int n)
{
    return {{"id", "o-" + std::to_string(n)},
            {"order_number", 1000 + n},
            {"financial_status", "paid"},
            {"total_price", 1520.5},
            {"created_at", "2026-12-15T07:00:00Z"}};
}

Json customerDetailTransactions()
{
    return {{"data",
             {{{"type", "earn"},
               {"points", 1200},
               {"status", "available"},
               {"created_at", "2026-12-10T15:20:00Z"}},
              {{"type", "earn"},
               {"points", 40},
               {"status", "pending"},
               {"created_at", "2026-12-11T09:05:00Z"}},
              {{"type", "redeem"}, {"points", -300}, {"description", "Free coffee"}},
              {{"type", "gift_bonus"}, {"points", 0}, {"status", "AVAILABLE"}}}}};
}

// A server time as the page shows it: in the device's time zone.
QString localTime(const QDateTime &utc)
{
    return formatDateTime(utc.toLocalTime());
}

class CustomerDetailScreenTest : public SessionRestoreFixture {
protected:
    CustomerDetailScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        signIn({QStringLiteral("customers:write")}, u"USD"_qs);
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        container.overrideProvider(
            orderDetailsSheetOpenerProvider, [this](Ref &) -> OrderDetailsSheetOpener {
                return [this](QWidget *, const OrderModel &order) { opened << order.id(); };
            });
        retail.on("GET", kCustomerDetailOne, [this](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, {{"data", customerDetailJson(firstName)}});
        });
        retail.onJson(
            "GET", kCustomerDetailCredit,
            {{"data",
              {{"credit_limit", 500}, {"credit_used", 120.5}, {"available_credit", 379.5}}}});
        retail.onJson("GET", kCustomerDetailOrders,
                      {{"data",
                        {customerDetailOrder(1),
                         "junk",
                         {{"id", 5}, {"line_items", 7}},
                         customerDetailOrder(2)}}});
        retail.onJson("GET", kCustomerDetailAccount,
                      {{"data",
                        {{"available_points", 12500},
                         {"pending_points", 40},
                         {"lifetime_points", 20000},
                         {"tier", {{"name", "Gold"}}},
                         {"enrolled_at", "2025-06-02T10:00:00Z"}}}});
        retail.onJson("GET", kCustomerDetailTransactions, customerDetailTransactions());
        retail.onJson("GET", kCustomerDetailFields,
                      {{"data",
                        {{"custom_fields",
                          {{{"key", "loyalty_card"}, {"label", "Loyalty card"}},
                           {{"key", "birthday"}, {"label", "Birthday"}, {"type", "date"}}}}}}});
    }
    ~CustomerDetailScreenTest() override
    {
        // The policies card reads the store's insurance switch; its answer lands on this
        // test's clock and connection, not the next test's.
        waitUntil([this] { return retail.pendingResponses() == 0; }, std::chrono::seconds(1));
        drainEvents();
        screen.reset();
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions, std::optional<QString> currency)
    {
        StoreModel::Fields store{.id = "s1", .name = "Reef Mart"};
        store.currency = currency;
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(store),
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = std::move(permissions)}));
    }

    CustomerDetailScreen *show(int width = 1280, int height = 900)
    {
        router = makeAppRouter({}, {}, QStringLiteral("/customers/c1"));
        screen = std::make_unique<CustomerDetailScreen>(container, *router, QStringLiteral("c1"));
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen.get();
    }
    // The route answers as before, a second later on the fake clock.
    void slow(const QString &route)
    {
        retail.onFilter("GET", route,
                        [](const RecordedRequest &, const RouteParams &,
                           const FakeBackend::Next &next) { return next().withDelay(1s); });
    }
    bool loaded()
    {
        return waitUntil([this] {
            return screen->controller().tasks().isIdle() && !screen->controller().state().isLoading;
        });
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<Router> router;
    std::unique_ptr<CustomerDetailScreen> screen;
    std::unique_ptr<RouterView> view;
    QStringList opened;
    const char *firstName = "Mariyam";

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(CustomerDetailScreenTest, TheFiveReadsStartTogetherAfterTheCustomerAndLandInOneChange)
{
    for (const QString &route :
         {kCustomerDetailCredit, kCustomerDetailOrders, kCustomerDetailAccount,
          kCustomerDetailTransactions, kCustomerDetailFields})
        slow(route);
    CustomerDetailController controller(container, QStringLiteral("c1"));
    int changes = 0;
    controller.setOnChanged([&] { ++changes; });
    controller.start();
    EXPECT_TRUE(controller.state().isLoading);

    // All five are asked before the first of them answers.
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 5; }));
    const QList<RecordedRequest> asked = retail.requests();
    ASSERT_EQ(asked.size(), 6);
    EXPECT_EQ(asked.first().rawPath, "/api/v1/customers/c1") << "the customer comes first";
    for (const QString &route :
         {kCustomerDetailCredit, kCustomerDetailOrders, kCustomerDetailAccount,
          kCustomerDetailTransactions, kCustomerDetailFields})
        EXPECT_EQ(retail.count("GET", route), 1) << route.toStdString();
    EXPECT_EQ(retail.requests("GET", kCustomerDetailTransactions).first().rawQuery,
              "page=1&per_page=5");
    EXPECT_EQ(retail.requests("GET", kCustomerDetailOrders).first().rawQuery, "page=1&per_page=10");
    EXPECT_TRUE(controller.state().isLoading);
    EXPECT_FALSE(controller.state().customer) << "nothing is stored before all five are in";
    EXPECT_EQ(changes, 1);

    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return controller.tasks().isIdle(); }));
    EXPECT_EQ(changes, 2) << "the customer and the five results in one change";
    const CustomerDetailState &state = controller.state();
    EXPECT_FALSE(state.isLoading);
    ASSERT_TRUE(state.customer);
    ASSERT_TRUE(state.credit);
    EXPECT_EQ(state.orders.size(), 2) << "objects that do not read as orders are skipped";
    ASSERT_TRUE(state.loyaltyAccount);
    EXPECT_EQ(state.loyaltyTransactions.size(), 4);
    EXPECT_EQ(state.fieldDefinitions.size(), 2);

    // A second load while one runs is not started.
    controller.reload();
    controller.reload();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 5; }));
    EXPECT_EQ(retail.count("GET", kCustomerDetailOne), 2);
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return controller.tasks().isIdle(); }));
}

TEST_F(CustomerDetailScreenTest, ResultsThatArriveAfterTheScreenClosedAreDropped)
{
    slow(kCustomerDetailFields);
    auto controller = std::make_unique<CustomerDetailController>(container, QStringLiteral("c1"));
    int changes = 0;
    controller->setOnChanged([&] { ++changes; });
    controller->start();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    controller.reset();
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 0; }));
    drainEvents();
    EXPECT_EQ(changes, 1) << "only the start of the load was heard";
}

TEST_F(CustomerDetailScreenTest, TheCardsShowWhatWasReadAndLeaveOutWhatFailed)
{
    // The moments read below show as days on a UTC machine.
    const ScopedTimeZone utc("UTC");
    retail.onJson("GET", kCustomerDetailCredit, {{"message", "Server Error"}}, 500);
    retail.onJson("GET", kCustomerDetailOrders, {{"data", Json::array()}});
    signIn({QStringLiteral("customers:write")}, std::nullopt);
    show();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(screen->showsContent());
    EXPECT_EQ(screen->titleLabel()->text(), "Mariyam Shareef");

    EXPECT_EQ(screen->cardTitles(),
              (QStringList{"Profile", "Custom fields", "Addresses (2)", "Recent orders",
                           "Recent loyalty activity", "Lifetime", "Loyalty", "Tags"}))
        << "a failed credit read leaves the Credit card out";
    EXPECT_EQ(screen->openLedgerButton(), nullptr);

    EXPECT_EQ(screen->cardTexts(u"Profile"_s),
              (QStringList{"Profile", "Name", "Mariyam Shareef", "Email", "mariyam@example.mv",
                           "Phone", QStringLiteral("\u2014"), "Marketing", "Subscribed", "Tax",
                           "Exempt", "Note", "Prefers delivery after 5"}));
    EXPECT_EQ(screen->cardTexts(u"Custom fields"_s),
              (QStringList{"Custom fields", "Loyalty card", "LC-1001", "Birthday",
                           QStringLiteral("\u2014"), "Member No", "42"}))
        << "definitions first, then a key no definition has, labelled from the key";

    const QStringList addresses = screen->cardTexts(u"Addresses (2)"_s);
    EXPECT_EQ(addresses, (QStringList{"Addresses (2)", "Majeedhee Magu 3", "DEFAULT", "Male, 20026",
                                      "Maldives", "+9607701001", "Address"}));

    EXPECT_EQ(screen->cardTexts(u"Recent orders"_s),
              (QStringList{"Recent orders", "0 shown", "No orders yet."}));
    EXPECT_TRUE(screen->orderTiles().isEmpty());

    const QStringList loyalty = screen->cardTexts(u"Recent loyalty activity"_s);
    EXPECT_EQ(
        loyalty,
        (QStringList{
            "Recent loyalty activity", "4 shown", "Earned",
            localTime(QDateTime(QDate(2026, 12, 10), QTime(15, 20), Qt::UTC)), "+1,200", "Earned",
            localTime(QDateTime(QDate(2026, 12, 11), QTime(9, 5), Qt::UTC)) + u" \u00b7 pending"_s,
            "+40", "Free coffee", "-300", "Gift_bonus", "0"}))
        << "\"available\" (in any case) gives no status; \"pending\" does";

    EXPECT_EQ(screen->cardTexts(u"Lifetime"_s),
              (QStringList{"Lifetime", "Orders", "14", "Total spent", "MVR 12345.50",
                           "Member since", "2025-06-01"}))
        << "no store currency reads MVR, with no grouping";
    EXPECT_EQ(screen->cardTexts(u"Loyalty"_s),
              (QStringList{"Loyalty", "GOLD", "Available", "12,500", "Pending", "40", "Lifetime",
                           "20,000", "Enrolled", "2 Jun 2025"}));
    EXPECT_EQ(screen->cardTexts(u"Tags"_s), (QStringList{"Tags", "vip", "wholesale"}));
    EXPECT_TRUE(screen->isSideBySide());
    saveSnapshot(screen.get(), QStringLiteral("customer_detail_wide"));
}

TEST_F(CustomerDetailScreenTest, OrdersOpenTheirSheetAndCreditOpensItsLedger)
{
    show();
    ASSERT_TRUE(loaded());
    const QList<OrderListTile *> tiles = screen->orderTiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(screen->cardTexts(u"Recent orders"_s).mid(0, 2),
              (QStringList{"Recent orders", "2 shown"}));
    EXPECT_EQ(tiles[0]->totalLabel()->text(), "USD 1,520.50") << "order rows group thousands";
    QTest::mouseClick(tiles[1], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(opened, QStringList{"o-2"});

    EXPECT_EQ(screen->cardTexts(u"Credit"_s),
              (QStringList{"Credit", "Open ledger", "Limit", "USD 500.00", "Used", "USD 120.50",
                           "Available", "USD 379.50"}));
    ASSERT_NE(screen->openLedgerButton(), nullptr);
    screen->openLedgerButton()->click();
    EXPECT_EQ(router->location(), "/customers/c1/credit");

    // Below 900 inside the margins the sidebar follows the main column.
    screen->resize(720, 1400);
    drainEvents();
    EXPECT_FALSE(screen->isSideBySide());
    saveSnapshot(screen.get(), QStringLiteral("customer_detail_narrow"));
}

TEST_F(CustomerDetailScreenTest, EditIsOfferedOnlyToThoseWhoMayManageCustomers)
{
    struct Case {
        QStringList permissions;
        bool offered;
    };
    for (const Case &c :
         {Case{{}, false}, Case{{u"customers:read"_s}, false}, Case{{u"customers:create"_s}, true},
          Case{{u"customers:write"_s}, true}}) {
        signIn(c.permissions, u"MVR"_qs);
        show();
        ASSERT_TRUE(loaded());
        ASSERT_NE(screen->editButton(), nullptr);
        EXPECT_EQ(screen->editButton()->isVisibleTo(screen.get()), c.offered)
            << c.permissions.join(u',').toStdString();
        if (c.offered) {
            screen->editButton()->click();
            EXPECT_EQ(router->location(), "/customers/c1/edit");
        }
        screen.reset();
    }
}

TEST_F(CustomerDetailScreenTest, NeitherEditNorOpenLedgerLeadsToAPageThisBuildLacks)
{
    container.overrideProvider(builtScreensProvider, [](Ref &) {
        return BuiltScreens({QStringLiteral("CustomerDetailScreen")});
    });
    show();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->editButton(), nullptr);
    EXPECT_EQ(screen->openLedgerButton(), nullptr);
    EXPECT_TRUE(screen->cardTitles().contains(u"Credit"_s));
}

TEST_F(CustomerDetailScreenTest, RefreshReadsTheCustomerFromTheServerAgain)
{
    show();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(retail.count("GET", kCustomerDetailOne), 1);
    EXPECT_EQ(screen->titleLabel()->text(), "Mariyam Shareef");

    // Changed on another device: the remembered copy must not hide it.
    firstName = "Aminath";
    slow(kCustomerDetailFields);
    screen->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(screen->showsSpinner());
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    EXPECT_TRUE(screen->findChild<QWidget *>(u"customerDetailRefreshing"_s)->isVisible());
    screen->refresh();
    clock.advance(1s);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(retail.count("GET", kCustomerDetailOne), 2) << "one reload, not two";
    EXPECT_EQ(retail.count("GET", kCustomerDetailFields), 2) << "the five are read again too";
    EXPECT_EQ(screen->titleLabel()->text(), "Aminath Shareef");
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
}

TEST_F(CustomerDetailScreenTest, ACustomerThatCannotBeReadShowsTheFailureWithRetry)
{
    connectivity->setForcedOffline(true);
    show();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(screen->showsContent());
    EXPECT_EQ(screen->errorLabel()->text(), "Exception: Customer not found in cache and offline");
    EXPECT_EQ(screen->titleLabel()->text(), "Customer");
    EXPECT_FALSE(screen->editButton()->isVisibleTo(screen.get()));
    EXPECT_EQ(retail.count("GET", kCustomerDetailOne), 0);

    connectivity->setForcedOffline(false);
    ASSERT_TRUE(screen->retryButton()->isVisibleTo(screen.get()));
    screen->retryButton()->click();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(screen->showsContent());
    EXPECT_EQ(screen->titleLabel()->text(), "Mariyam Shareef");

    // Back without a page to go back to leads to the customer list.
    screen->backButton()->click();
    EXPECT_EQ(router->location(), "/backoffice/customers");
}

TEST_F(CustomerDetailScreenTest, TheRouterBuildsThePageForACustomersLocation)
{
    ScreenRegistry registry;
    addCustomerScreens(registry, container);
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(QStringLiteral("CustomerDetailScreen")));
    router = makeAppRouter({}, {}, QStringLiteral("/backoffice/customers"));
    view = std::make_unique<RouterView>(*router, registry);
    view->resize(1280, 800);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    router->push(AppRoutes::customerDetailsFor(QStringLiteral("c/1")));
    ASSERT_TRUE(waitUntil([&] { return !view->findChildren<CustomerDetailScreen *>().isEmpty(); }));
    CustomerDetailScreen *shown = view->findChildren<CustomerDetailScreen *>().first();
    EXPECT_EQ(shown->controller().customerId(), "c/1");
    ASSERT_TRUE(waitUntil([&] { return shown->controller().tasks().isIdle(); }));
    EXPECT_EQ(retail.requests("GET", kCustomerDetailOne).first().rawPath,
              "/api/v1/customers/c%2F1");
    shown->backButton()->click();
    EXPECT_EQ(router->location(), "/backoffice/customers") << "back where it came from";
}

TEST_F(CustomerDetailScreenTest, ThePageUnderTheEditorAndTheLedgerShowsWhatTheyWrote)
{
    // The demo book answers as the server does: a save with the record it now holds.
    store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
    registerDemoCustomerRoutes(retail);
    registerDemoCustomerFieldRoutes(retail);
    const QString ibrahim = demo::customerId(1006);
    ScreenRegistry registry;
    addCustomerScreens(registry, container);
    router = makeAppRouter({}, {}, AppRoutes::customerDetailsFor(ibrahim));
    view = std::make_unique<RouterView>(*router, registry);
    view->resize(1280, 900);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    CustomerDetailScreen *page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const auto pages = view->findChildren<CustomerDetailScreen *>();
        page = pages.isEmpty() ? nullptr : pages.first();
        return page && page->showsContent();
    }));
    EXPECT_TRUE(page->cardTexts(u"Credit"_s).contains(u"USD 45.00"_s));
    EXPECT_FALSE(page->cardTexts(u"Profile"_s).contains(u"Pays on Fridays"_s));

    // The editor over the page: a note and the loyalty card saved.
    router->push(AppRoutes::customerEditor(ibrahim));
    CustomerEditorScreen *editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const auto editors = view->findChildren<CustomerEditorScreen *>();
        editor = editors.isEmpty() ? nullptr : editors.first();
        return editor && editor->isReady() && editor->customFieldInput(u"loyalty_card"_s);
    }));
    editor->noteField()->setPlainText(u"Pays on Fridays"_s);
    auto *card = qobject_cast<QLineEdit *>(editor->customFieldInput(u"loyalty_card"_s));
    ASSERT_NE(card, nullptr);
    card->setText(u"LC-77"_s);
    QTest::mouseClick(editor->headerSaveButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return router->location() == AppRoutes::customerDetailsFor(ibrahim); }));
    ASSERT_TRUE(waitUntil([&] { return page->controller().tasks().isIdle(); }));
    EXPECT_TRUE(page->cardTexts(u"Profile"_s).contains(u"Pays on Fridays"_s));
    EXPECT_TRUE(page->cardTexts(u"Custom fields"_s).contains(u"LC-77"_s));

    // The ledger over the page: the whole amount used repaid.
    router->push(u"/customers/"_s + ibrahim + u"/credit"_s);
    CustomerCreditScreen *ledger = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const auto ledgers = view->findChildren<CustomerCreditScreen *>();
        ledger = ledgers.isEmpty() ? nullptr : ledgers.first();
        return ledger && !ledger->controller().isLoading() &&
               ledger->repaymentButton()->isVisible();
    }));
    ledger->repaymentButton()->click();
    ASSERT_TRUE(waitUntil([&] { return ledger->repaymentDialog() != nullptr; }));
    EXPECT_EQ(ledger->repaymentDialog()->amountField()->text(), u"45.00"_s);
    ledger->repaymentDialog()->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !ledger->repaymentDialog(); }));
    ledger->backButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return router->location() == AppRoutes::customerDetailsFor(ibrahim); }));
    ASSERT_TRUE(waitUntil([&] {
        return page->controller().tasks().isIdle() &&
               page->cardTexts(u"Credit"_s).contains(u"USD 0.00"_s);
    })) << page->cardTexts(u"Credit"_s).join(u" | "_s).toStdString();
    EXPECT_TRUE(page->cardTexts(u"Profile"_s).contains(u"Pays on Fridays"_s));
    EXPECT_EQ(retail.count("PUT", kCustomerDetailOne), 1);
}

TEST(CustomerDetailRulesTest, LabelsTitlesAndPointsReadAsTheyShould)
{
    for (const auto &[key, label] : std::initializer_list<std::pair<const char *, const char *>>{
             {"member_no", "Member No"},
             {"__blood__type_", "Blood Type"},
             {"vip", "Vip"},
             {"first_visit_date", "First Visit Date"},
             {"", ""}})
        EXPECT_EQ(customFieldLabelFromKey(QString::fromLatin1(key)), QString::fromLatin1(label))
            << key;

    const struct {
        const char *type;
        const char *title;
        LoyaltyTransactionIcon icon;
    } types[] = {{"earn", "Earned", LoyaltyTransactionIcon::plusCircle},
                 {"redeem", "Redeemed", LoyaltyTransactionIcon::gift},
                 {"adjust", "Adjustment", LoyaltyTransactionIcon::sliders},
                 {"expire", "Expired", LoyaltyTransactionIcon::hourglass},
                 {"refund", "Refunded", LoyaltyTransactionIcon::undo},
                 {"referral", "Referral", LoyaltyTransactionIcon::plusCircle},
                 {"", "Activity", LoyaltyTransactionIcon::star},
                 {"bonus", "Bonus", LoyaltyTransactionIcon::star}};
    for (const auto &c : types) {
        LoyaltyTransaction transaction;
        transaction.type = QString::fromLatin1(c.type);
        transaction.description = QString();
        EXPECT_EQ(loyaltyTransactionTitle(transaction), c.title) << c.type;
        EXPECT_EQ(loyaltyTransactionIcon(transaction.type), c.icon) << c.type;
    }

    EXPECT_EQ(loyaltyTransactionPoints(1234567), "+1,234,567");
    EXPECT_EQ(loyaltyTransactionPoints(-1000), "-1,000");
    EXPECT_EQ(loyaltyTransactionPoints(0), "0");
    EXPECT_EQ(loyaltyTransactionTone(0), LoyaltyPointsTone::neutral);
    EXPECT_EQ(customerDetailMoney(1234.5, QString()), "MVR 1234.50");
    EXPECT_EQ(customerOrderMoneyFormat(u"USD"_qs)(1234567.891), "USD 1,234,567.89");
    EXPECT_EQ(customerMemberSince(QDateTime(QDate(2025, 3, 7), QTime(23, 0), Qt::UTC)),
              "2025-03-07");
}
