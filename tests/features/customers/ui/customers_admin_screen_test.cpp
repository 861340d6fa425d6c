// The back office's customer list offscreen against the loopback backend: the demo book paged
// on scroll and pictured in both themes, the count badge and the chips over the loaded rows,
// the export's marketing choice, the two empty states, the actions by permission and by what
// this build has, the refresh held while the list is busy, the row's figures and credit chip,
// and the list as the back office's Customers hub.

#include "features/customers/ui/customers_admin_screen.h"

#include "features/backoffice/ui/backoffice_screens.h"
#include "features/customers/state/customer_admin_provider.h"
#include "features/customers/state/customer_list_rules.h"
#include "features/customers/ui/customers_list_view.h"
#include "features/customers/ui/customers_screens.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/listing_export_button.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kCustomersScreenList = QStringLiteral("/api/v1/customers");
const QString kCustomersScreenSearch = QStringLiteral("/api/v1/customers/search");

Json customersScreenCustomer(int id, bool marketing, double limit = 0, double used = 0)
{
    return Json{{"id", std::to_string(id)},        {"first_name", "Row"},
                {"last_name", std::to_string(id)}, {"accepts_marketing", marketing},
                {"credit_limit", limit},           {"credit_used", used}};
}

// 25 rows of a book of `total`: the first `marketing` accept marketing, every fifth has an
// account.
Json customersScreenPage(int total, int marketing)
{
    Json rows = Json::array();
    for (int id = 1; id <= 25; ++id)
        rows.push_back(customersScreenCustomer(id, id <= marketing, id % 5 == 0 ? 500 : 0));
    return Json{{"data", rows}, {"meta", {{"total", total}, {"last_page", (total + 24) / 25}}}};
}

CustomerModel customersScreenModel(const Json &fields)
{
    Json customer = Json::object();
    customer["id"] = "c1";
    if (fields.is_object())
        customer.update(fields);
    return CustomerModel::fromJson(customer);
}

class CustomersAdminScreenTest : public SessionRestoreFixture {
protected:
    CustomersAdminScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        signIn({QStringLiteral("customers:write")});
        container.overrideProvider(builtScreensProvider, [this](Ref &) {
            // Without the screens the list leads to: only the list and its hub.
            return everythingBuilt ? BuiltScreens::everything()
                                   : BuiltScreens({QStringLiteral("CustomersAdminScreen"),
                                                   QStringLiteral("CustomersHubScreen")});
        });
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~CustomersAdminScreenTest() override
    {
        screen.reset();
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions)
    {
        StaffModel staff({.id = "4", .name = "Aisha", .role = "manager"});
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = u"MVR"_qs}),
                             .staff = staff,
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = std::move(permissions)}));
    }

    CustomersAdminScreen *show()
    {
        router = makeAppRouter({}, {}, QStringLiteral("/customers"));
        screen = std::make_unique<CustomersAdminScreen>(container, *router);
        screen->resize(1280, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen.get();
    }
    CustomerListState state() { return container.read(customerListProvider); }
    bool settled()
    {
        return waitUntil(
            [this] {
                return !state().isLoading && !state().isRefreshing &&
                       container.notifier(customerListProvider)->tasks().isIdle() &&
                       screen->tasks().isIdle();
            },
            5s);
    }
    // The clock moves on until the delayed answers have come (the request reaches the
    // backend, which starts its delay, a little after it is sent).
    bool slowAnswersArrive()
    {
        return waitUntil(
                   [this] {
                       clock.advance(std::chrono::seconds(2));
                       return !state().isLoading && !state().isRefreshing;
                   },
                   5s) &&
               settled();
    }
    QString badge()
    {
        return screen->countBadge()->isVisible() ? screen->countBadge()->text() : QString();
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<Router> router;
    std::unique_ptr<CustomersAdminScreen> screen;
    std::unique_ptr<RouterView> view;
    bool everythingBuilt = true;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(CustomersAdminScreenTest, TheDemoBookPagesOnScrollAndIsPicturedInBothThemes)
{
    registerDemoCustomerRoutes(retail);
    CustomersAdminScreen *shown = show();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->body(), CustomersAdminScreen::Body::list);
    EXPECT_EQ(shown->model()->rowCount(), 25);
    EXPECT_EQ(badge(), QStringLiteral("25 of 68"));
    EXPECT_TRUE(shown->list()->footer()->isVisible()) << "more pages to come";
    EXPECT_LT(shown->list()->tileCount(), 25) << "rows far below the view are not built";
    ASSERT_NE(shown->list()->tileAt(0), nullptr);
    EXPECT_EQ(shown->list()->tileAt(0)->nameLabel()->text(), QStringLiteral("Mariyam Shareef"));
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        drainEvents();
        const QString name = theme == &AppTheme::light() ? QStringLiteral("customers_list_light")
                                                         : QStringLiteral("customers_list_dark");
        EXPECT_FALSE(saveSnapshot(shown, name).isEmpty());
    }
    applyTheme(*qApp, AppTheme::light());
    drainEvents();

    QScrollBar *bar = shown->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return shown->model()->rowCount() == 50; }, 5s));
    ASSERT_TRUE(settled());
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(badge(), QStringLiteral("50 of 68"));
    // Rows scrolled away are reused for the rows scrolled to: each shows its own customer.
    const auto tilesShowTheirRows = [&] {
        int built = 0;
        for (int row = 0; row < shown->model()->rowCount(); ++row) {
            if (CustomerListTile *tile = shown->list()->tileAt(row)) {
                ++built;
                EXPECT_EQ(tile->nameLabel()->text(), shown->model()->customerAt(row).displayName())
                    << "row " << row;
            }
        }
        EXPECT_GT(built, 0);
    };
    tilesShowTheirRows();
    bar->setValue(0);
    drainEvents();
    tilesShowTheirRows();

    // The Marketing chip keeps the loaded rows that accept marketing; the badge counts them.
    shown->filterChip(CustomerListFilter::marketing)->click();
    drainEvents();
    int marketing = 0;
    for (const CustomerModel &customer : state().customers)
        marketing += customer.acceptsMarketing() ? 1 : 0;
    EXPECT_EQ(shown->model()->rowCount(), marketing);
    EXPECT_EQ(badge(), QStringLiteral("%1 of 68").arg(marketing));
    ASSERT_NE(shown->list()->tileAt(0), nullptr);
    EXPECT_TRUE(shown->list()->tileAt(0)->marketingMark()->isVisibleTo(shown));
    saveSnapshot(shown, QStringLiteral("customers_list_marketing"));

    // The With credit chip keeps the accounts.
    shown->filterChip(CustomerListFilter::withCredit)->click();
    drainEvents();
    for (const CustomerModel &customer : shown->model()->customers())
        EXPECT_GT(customer.creditLimitCents().value_or(0), 0) << customer.id().toStdString();
    EXPECT_GT(shown->model()->rowCount(), 0);
}

// The export asks for the marketing customers only with the Marketing chip; the file is saved
// in Downloads under the server's name.
TEST_F(CustomersAdminScreenTest, TheMarketingExportAsksForTheMarketingCustomersOnly)
{
    registerDemoCustomerRoutes(retail);
    CustomersAdminScreen *shown = show();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shown->exportButton()->isEnabled());
    EXPECT_EQ(shown->exportButton()->toolTip(), QStringLiteral("Export"));
    const struct {
        CustomerListFilter filter;
        const char *format;
        bool marketingOnly;
        const char *file;
    } cases[] = {
        {CustomerListFilter::marketing, "csv", true, "customers.csv"},
        {CustomerListFilter::all, "csv", false, "customers.csv"},
        {CustomerListFilter::withCredit, "pdf", false, "customers.pdf"},
        {CustomerListFilter::marketing, "pdf", true, "customers.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        shown->filterChip(c.filter)->click();
        const int before = int(retail.requests().size());
        shown->exportButton()->startExport(QString::fromLatin1(c.format));
        ASSERT_TRUE(waitUntil([&] { return shown->exportButton()->tasks().isIdle(); }, 5s));
        ASSERT_GT(int(retail.requests().size()), before);
        const RecordedRequest request = retail.lastRequest();
        EXPECT_EQ(request.path, kCustomersScreenList);
        EXPECT_EQ(request.queryValue(QStringLiteral("format")), QString::fromLatin1(c.format));
        EXPECT_EQ(request.rawQuery.contains("accepts_marketing"), c.marketingOnly);
        if (c.marketingOnly)
            EXPECT_EQ(request.queryValue(QStringLiteral("accepts_marketing")),
                      QStringLiteral("true"));
        EXPECT_FALSE(request.rawQuery.contains("page=")) << "an export, not a page";
        const QString saved = shown->exportButton()->lastSavedPath();
        EXPECT_EQ(QFileInfo(saved).absolutePath(),
                  QDir(tempHome() + QStringLiteral("/Downloads")).absolutePath());
        EXPECT_TRUE(QFileInfo(saved).fileName().startsWith(QStringLiteral("customers")));
        EXPECT_TRUE(QFileInfo(saved).fileName().endsWith(QString::fromLatin1(c.format)));
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (QByteArray(c.format) == "csv") {
            const int rows = int(bytes.count('\n')) - 1;
            EXPECT_EQ(rows, c.marketingOnly ? 24 : 68);
        } else {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
        }
    }
}

TEST_F(CustomersAdminScreenTest, TheBadgeCountsVisibleRowsAndTheEmptyStateTellsWhy)
{
    retail.onJson("GET", kCustomersScreenList, customersScreenPage(340, 12));
    CustomersAdminScreen *shown = show();
    ASSERT_TRUE(settled());
    EXPECT_EQ(badge(), QStringLiteral("25 of 340"));
    shown->filterChip(CustomerListFilter::marketing)->click();
    EXPECT_EQ(badge(), QStringLiteral("12 of 340"));
    EXPECT_TRUE(shown->filterChip(CustomerListFilter::marketing)->isChecked());
    shown->filterChip(CustomerListFilter::marketing)->click();
    EXPECT_TRUE(shown->filterChip(CustomerListFilter::marketing)->isChecked())
        << "choosing the chosen chip keeps it";
    shown->filterChip(CustomerListFilter::withCredit)->click();
    EXPECT_EQ(badge(), QStringLiteral("5 of 340"));
    shown->filterChip(CustomerListFilter::all)->click();

    // Every row loaded: the count alone.
    retail.onJson("GET", kCustomersScreenList, customersScreenPage(25, 0));
    shown->refreshButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(badge(), QStringLiteral("25"));
    EXPECT_FALSE(shown->list()->footer()->isVisible()) << "the last page";

    // The Marketing chip hiding every row with an empty search field: nothing is searched.
    shown->filterChip(CustomerListFilter::marketing)->click();
    EXPECT_EQ(shown->body(), CustomersAdminScreen::Body::empty);
    EXPECT_EQ(shown->emptyTitle()->text(), QStringLiteral("No customers yet"));
    EXPECT_EQ(shown->emptyLine()->text(),
              QStringLiteral("Add your first customer with the button below."));
    EXPECT_EQ(badge(), QString());
    saveSnapshot(shown, QStringLiteral("customers_list_empty"));

    // A search with no hits.
    retail.onJson("GET", kCustomersScreenSearch, {{"data", {{"customers", Json::array()}}}});
    shown->filterChip(CustomerListFilter::all)->click();
    QTest::keyClicks(shown->searchField(), QStringLiteral(" zq "));
    EXPECT_TRUE(shown->clearAction()->isVisible());
    EXPECT_EQ(shown->clearAction()->toolTip(), QStringLiteral("Clear"));
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return state().isSearchMode; }, 5s));
    ASSERT_TRUE(settled());
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("q")), QStringLiteral("zq"));
    EXPECT_EQ(shown->body(), CustomersAdminScreen::Body::empty);
    EXPECT_EQ(shown->emptyTitle()->text(), QStringLiteral("No matches"));
    EXPECT_EQ(shown->emptyLine()->text(),
              QStringLiteral("Try a different name, email, phone, or tag."));
    saveSnapshot(shown, QStringLiteral("customers_list_no_matches"));

    // Clearing goes back to page 1.
    shown->clearAction()->trigger();
    EXPECT_TRUE(shown->searchField()->text().isEmpty());
    EXPECT_FALSE(shown->clearAction()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !state().isSearchMode; }, 5s));
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->body(), CustomersAdminScreen::Body::list);
    EXPECT_EQ(shown->model()->rowCount(), 25);
}

TEST_F(CustomersAdminScreenTest, ActionsFollowThePermissionsAndWhatThisBuildHas)
{
    retail.onJson("GET", kCustomersScreenList, customersScreenPage(25, 3));
    const struct {
        QStringList permissions;
        bool everything;
        bool import;
        bool create;
    } cases[] = {
        {{QStringLiteral("customers:create")}, true, false, true},
        {{QStringLiteral("customers:write")}, true, true, true},
        {{QStringLiteral("customers:read")}, true, false, false},
        // Neither the import screen nor the editor is built.
        {{QStringLiteral("customers:write")}, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.permissions.join(u',').toStdString() + (c.everything ? " all" : " build"));
        everythingBuilt = c.everything;
        container.invalidate(builtScreensProvider);
        signIn(c.permissions);
        screen.reset();
        CustomersAdminScreen *shown = show();
        ASSERT_TRUE(settled());
        EXPECT_EQ(shown->importButton()->isVisibleTo(shown), c.import);
        EXPECT_EQ(shown->importButton()->toolTip(), QStringLiteral("Import customers"));
        EXPECT_EQ(shown->newCustomerButton()->isVisibleTo(shown), c.create);
        EXPECT_EQ(shown->newCustomerButton()->text(), QStringLiteral("New customer"));
        EXPECT_TRUE(shown->exportButton()->isVisibleTo(shown)) << "reading is enough";
    }

    // Rows, import and the new customer button lead to their screens once built.
    everythingBuilt = true;
    container.invalidate(builtScreensProvider);
    signIn({QStringLiteral("customers:write")});
    screen.reset();
    CustomersAdminScreen *shown = show();
    ASSERT_TRUE(settled());
    ASSERT_NE(shown->list()->tileAt(1), nullptr);
    QTest::mouseClick(shown->list()->tileAt(1), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/customers/2"));
    router->go(QStringLiteral("/customers"));
    shown->importButton()->click();
    EXPECT_EQ(router->location(), QStringLiteral("/customers/import"));
    router->go(QStringLiteral("/customers"));
    shown->newCustomerButton()->click();
    EXPECT_EQ(router->location(), QStringLiteral("/customers/new"));
    saveSnapshot(shown, QStringLiteral("customers_list_manager"));

    // Without the detail screen a row opens nothing.
    everythingBuilt = false;
    container.invalidate(builtScreensProvider);
    screen.reset();
    shown = show();
    ASSERT_TRUE(settled());
    router->go(QStringLiteral("/customers"));
    ASSERT_NE(shown->list()->tileAt(1), nullptr);
    QTest::mouseClick(shown->list()->tileAt(1), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/customers"));
}

TEST_F(CustomersAdminScreenTest, RefreshIsHeldWhileTheListLoadsAndFailuresShowInTheBanner)
{
    retail.on("GET", kCustomersScreenList,
              FakeResponse::json(200, customersScreenPage(60, 3)).withDelay(2s));
    CustomersAdminScreen *shown = show();
    drainEvents();
    ASSERT_TRUE(state().isLoading);
    EXPECT_EQ(shown->body(), CustomersAdminScreen::Body::loading);
    EXPECT_FALSE(shown->refreshButton()->isEnabled());
    EXPECT_TRUE(shown->refreshRing()->isVisibleTo(shown));
    ASSERT_TRUE(slowAnswersArrive());
    EXPECT_TRUE(shown->refreshButton()->isEnabled());
    EXPECT_FALSE(shown->refreshRing()->isVisibleTo(shown));

    // A refresh in flight holds the button.
    shown->refreshButton()->click();
    drainEvents();
    ASSERT_TRUE(state().isRefreshing);
    EXPECT_FALSE(shown->refreshButton()->isEnabled());
    EXPECT_TRUE(shown->refreshRing()->isVisibleTo(shown));
    EXPECT_EQ(shown->body(), CustomersAdminScreen::Body::list) << "the rows stay meanwhile";
    ASSERT_TRUE(slowAnswersArrive());
    EXPECT_TRUE(shown->refreshButton()->isEnabled());

    // A next page running holds it too.
    QScrollBar *bar = shown->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    drainEvents();
    ASSERT_TRUE(state().isLoading);
    EXPECT_FALSE(shown->refreshButton()->isEnabled());
    EXPECT_TRUE(waitUntil([&] {
        return retail.lastRequest().queryValue(QStringLiteral("page")) == QStringLiteral("2");
    }));
    ASSERT_TRUE(slowAnswersArrive());
    EXPECT_EQ(shown->model()->rowCount(), 50);

    // A failed refresh keeps the rows and shows the failure's text as stored.
    retail.onJson("GET", kCustomersScreenList, {{"message", "Customers are resting"}}, 500);
    shown->refreshButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shown->errorBanner()->isVisibleTo(shown));
    EXPECT_EQ(shown->errorText()->text(), *state().error);
    EXPECT_TRUE(shown->errorText()->text().contains(QStringLiteral("Customers are resting")));
    EXPECT_EQ(shown->errorText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->body(), CustomersAdminScreen::Body::list);
    EXPECT_GT(shown->model()->rowCount(), 0);
    saveSnapshot(shown, QStringLiteral("customers_list_failed"));
}

// A row's letters, contact line, tags, figures and credit chip, with the chip's colours.
TEST_F(CustomersAdminScreenTest, ARowShowsItsCustomerAndTheCreditChipTellsTheAccountsState)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QColor orange = QColor::fromRgba(0xFFF57C00);
    const struct {
        double used;
        double limit;
        const char *text;
        QColor color;
    } credit[] = {
        {800, 1000, "800 / 1.0k MVR", orange},
        {1200, 1000, "1.2k / 1.0k MVR", colors.error},
        {100, 1000, "100 / 1.0k MVR", colors.primary},
        {750, 1000, "750 / 1.0k MVR", orange},
        {749.99, 1000, "750 / 1.0k MVR", colors.primary},
        {1000, 1000, "1.0k / 1.0k MVR", orange},
        {1000.01, 1000, "1.0k / 1.0k MVR", colors.error},
        {0, 2500000, "0 / 2.5M MVR", colors.primary},
        {-20, 1000, "-20 / 1.0k MVR", colors.primary},
    };
    CustomerListTile tile(customersScreenModel({}), QStringLiteral("MVR"), {});
    for (const auto &c : credit) {
        SCOPED_TRACE(c.text);
        tile.bind(customersScreenModel({{"credit_limit", c.limit}, {"credit_used", c.used}}),
                  QStringLiteral("MVR"), {});
        EXPECT_FALSE(tile.creditChip()->isHidden());
        EXPECT_EQ(tile.creditChip()->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(tile.creditChip()->color(), c.color);
    }
    tile.bind(customersScreenModel({{"credit_limit", 0.004}, {"credit_used", 5}}),
              QStringLiteral("MVR"), {});
    EXPECT_TRUE(tile.creditChip()->isHidden()) << "no account below one cent";

    const struct {
        Json fields;
        const char *initials;
        const char *contact;
        const char *orders;
        const char *spent; // empty: hidden
    } rows[] = {
        {{{"first_name", "aisha"},
          {"last_name", "naseem"},
          {"email", "a@x.mv"},
          {"phone", "+9607701"},
          {"orders_count", 1},
          {"total_spent", 1234.5}},
         "AN",
         "a@x.mv  \u00b7  +9607701",
         "1 order",
         "MVR 1234.50"},
        {{{"first_name", ""}, {"last_name", ""}, {"phone", "+9607702"}, {"orders_count", 0}},
         "+",
         "+9607702",
         "0 orders",
         ""},
        {{{"last_name", "Zahir"}, {"email", "z@x.mv"}, {"orders_count", 2}, {"total_spent", 0.004}},
         "Z",
         "z@x.mv",
         "2 orders",
         ""},
        {{{"email", "mina@x.mv"}, {"orders_count", 12}, {"total_spent", 1500000}},
         "M",
         "mina@x.mv",
         "12 orders",
         "MVR 1500000.00"},
        {{{"orders_count", 3}}, "?", "", "3 orders", ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.initials);
        const CustomerModel customer = customersScreenModel(r.fields);
        tile.bind(customer, QStringLiteral("MVR"), {});
        EXPECT_EQ(tile.avatar()->initials(), QString::fromUtf8(r.initials));
        EXPECT_EQ(customerListInitials(customer), QString::fromUtf8(r.initials));
        EXPECT_EQ(tile.nameLabel()->text(), customer.displayName());
        EXPECT_EQ(tile.contactLabel()->isHidden(), QByteArray(r.contact).isEmpty());
        if (!QByteArray(r.contact).isEmpty())
            EXPECT_EQ(tile.contactLabel()->text(), QString::fromUtf8(r.contact));
        EXPECT_EQ(tile.ordersLabel()->text(), QString::fromUtf8(r.orders));
        EXPECT_EQ(tile.spentLabel()->isHidden(), QByteArray(r.spent).isEmpty());
        if (!QByteArray(r.spent).isEmpty())
            EXPECT_EQ(tile.spentLabel()->text(), QString::fromUtf8(r.spent));
        EXPECT_TRUE(tile.creditChip()->isHidden());
        EXPECT_TRUE(tile.marketingMark()->isHidden());
        EXPECT_TRUE(tile.tags().isEmpty());
    }

    // The first three tags, server text as typed; a reused tile drops what it showed.
    tile.bind(customersScreenModel({{"tags", {"vip", "<b>net30</b>", "resort", "staff"}},
                                    {"accepts_marketing", true}}),
              QStringLiteral("USD"), {});
    ASSERT_EQ(tile.tags().size(), 3);
    EXPECT_EQ(tile.tags()[1]->text(), QStringLiteral("<b>net30</b>"));
    EXPECT_EQ(tile.tags()[1]->textFormat(), Qt::PlainText);
    EXPECT_FALSE(tile.marketingMark()->isHidden());
    tile.bind(customersScreenModel({{"tags", {"vip"}}, {"total_spent", 10}}), QStringLiteral("USD"),
              {});
    EXPECT_EQ(tile.tags().size(), 1);
    EXPECT_EQ(tile.spentLabel()->text(), QStringLiteral("USD 10.00"));

    EXPECT_EQ(customerShortAmount(999.4), QStringLiteral("999"));
    EXPECT_EQ(customerShortAmount(1'000'000), QStringLiteral("1.0M"));
}

// A page appended inserts its rows: the rows built stay the same widgets, and only the new
// rows in view get tiles.
TEST_F(CustomersAdminScreenTest, AnAppendedPageKeepsTheBuiltRows)
{
    CustomersListModel model;
    CustomersListView list(&model);
    list.resize(800, 2400);
    list.show();
    QList<CustomerModel> rows;
    for (int i = 0; i < 10; ++i)
        rows.append(customersScreenModel({{"id", "c" + std::to_string(i)}, {"first_name", "A"}}));
    model.setCustomers(rows);
    drainEvents();
    CustomerListTile *first = list.tileAt(0);
    ASSERT_NE(first, nullptr);
    const int made = list.tilesMade();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    rows.append(customersScreenModel({{"id", "c10"}, {"first_name", "B"}}));
    model.setCustomers(rows);
    drainEvents();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(list.tileAt(0), first);
    EXPECT_EQ(list.tilesMade(), made + 1);

    // A customer saved elsewhere changes its row in place.
    rows[0] = customersScreenModel({{"id", "c0"}, {"first_name", "Changed"}});
    model.setCustomers(rows);
    drainEvents();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list.tileAt(0), first);
    EXPECT_EQ(first->nameLabel()->text(), QStringLiteral("Changed"));

    // Pages the holder appended reach a model as they are: the new rows inserted, none copied.
    CustomersListModel paged;
    PagedRows<CustomerModel> held(rows);
    paged.setCustomers(held);
    QSignalSpy pagedInserts(&paged, &QAbstractItemModel::rowsInserted);
    held.append({customersScreenModel({{"id", "c11"}}), customersScreenModel({{"id", "c12"}})});
    paged.setCustomers(held);
    ASSERT_EQ(pagedInserts.count(), 1);
    EXPECT_EQ(pagedInserts[0][1].toInt(), 11);
    EXPECT_EQ(pagedInserts[0][2].toInt(), 12);
    EXPECT_EQ(&paged.customerAt(0), &held.at(0));
    EXPECT_EQ(paged.customerAt(12).id(), QStringLiteral("c12"));
}

TEST_F(CustomersAdminScreenTest, TheBackOfficeCustomersHubHoldsTheList)
{
    registerDemoCustomerRoutes(retail);
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(QStringLiteral("CustomersHubScreen")));
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(QStringLiteral("CustomersAdminScreen")));
    ScreenRegistry registry;
    addBackOfficeScreens(registry, container);
    addCustomerScreens(registry, container);
    router = makeAppRouter({}, {}, QStringLiteral("/backoffice/customers"));
    view = std::make_unique<RouterView>(*router, registry);
    view->resize(1280, 800);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(
        waitUntil([&] { return !view->findChildren<CustomersAdminScreen *>().isEmpty(); }, 5s));
}
