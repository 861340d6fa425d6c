// The back-office shell offscreen inside the router view: rail or bottom bar by width, the
// destinations a session sees, the More sheet and the lock action.

#include "data/local/qt_printers.h"
#include "features/auth/state/auth_provider.h"
#include "features/backoffice/ui/backoffice_more_sheet.h"
#include "features/backoffice/ui/backoffice_rail.h"
#include "features/backoffice/ui/backoffice_screens.h"
#include "features/backoffice/ui/backoffice_shell_screen.h"
#include "features/backoffice/ui/storefront_welcome_dialog.h"
#include "features/navigation/state/app_router.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/route_placeholder_page.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/shell/adaptive_bottom_nav_bar.h"
#include "ui_common/shell/support_chat_launcher.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

QStringList texts(const QList<QAbstractButton *> &buttons)
{
    QStringList out;
    for (QAbstractButton *button : buttons)
        out << button->text();
    return out;
}

class BackofficeShellTest : public NotificationSessionFixture {
protected:
    BackofficeShellTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        answerUnread(3);
        signIn({});
        // Every destination; what this build leaves out is a test of its own.
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
    }
    ~BackofficeShellTest() override
    {
        direct.reset();
        view.reset();
        // Requests still on their way end while the backends and the clock are here.
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents(20);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions, QString role = QStringLiteral("cashier"))
    {
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                             .staff = StaffModel({.id = "s1", .name = "aisha", .role = role}),
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = std::move(permissions)}));
    }

    BackofficeShellScreen *show(const QString &location, int width)
    {
        view.reset();
        router = makeAppRouter({}, {}, location);
        ScreenRegistry registry;
        addBackOfficeScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(width, 640);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view->findChild<BackofficeShellScreen *>();
    }

    // A shell of its own with the actions a test gives.
    BackofficeShellScreen *showDirect(const QString &location, BackofficeShellActions actions)
    {
        direct.reset();
        router = makeAppRouter({}, {}, location);
        direct = std::make_unique<BackofficeShellScreen>(container, *router, new QWidget,
                                                         std::move(actions));
        direct->resize(480, 640);
        direct->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(direct.get()));
        return direct.get();
    }

    BackofficeMoreSheet *openSheet(BackofficeShellScreen *shell)
    {
        startDetached(shell->openMoreSheet(), QStringLiteral("test sheet"));
        if (!waitUntil([&] { return shell->moreSheet() && shell->moreSheet()->isVisible(); }))
            return nullptr;
        return qobject_cast<BackofficeMoreSheet *>(shell->moreSheet()->content());
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;
    std::unique_ptr<BackofficeShellScreen> direct;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(BackofficeShellTest, NarrowWindowShowsTheBottomBarAndWideTheRail)
{
    BackofficeShellScreen *shell = show(QStringLiteral("/backoffice/orders"), 699);
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->isRailShown());
    EXPECT_FALSE(shell->rail()->isVisible());
    ASSERT_NE(shell->bottomBar(), nullptr);
    // A cashier without a report permission has no dashboard.
    EXPECT_EQ(texts(shell->bottomBar()->items()),
              QStringList({"Register", "Orders", "Products", "Customers", "More"}));
    EXPECT_EQ(shell->bottomBar()->selectedIndex(), 1);
    EXPECT_FALSE(shell->bottomBar()->isMoreSelected());
    saveSnapshot(view.get(), QStringLiteral("backoffice_shell_narrow"));

    view->resize(700, 640);
    ASSERT_TRUE(waitUntil([&] { return shell->isRailShown(); }));
    EXPECT_EQ(shell->bottomBar(), nullptr);
    EXPECT_TRUE(shell->rail()->isVisible());
    EXPECT_FALSE(shell->rail()->isExpanded()) << "the rail starts collapsed";
    EXPECT_EQ(shell->rail()->width(), BackofficeRail::kCollapsedWidth);
    EXPECT_EQ(shell->rail()->items().size(), 10);
    EXPECT_TRUE(shell->rail()->items()[1]->property("current").toBool());
}

TEST_F(BackofficeShellTest, AReportPermissionAddsReportsAndTheSessionIsFollowed)
{
    BackofficeShellScreen *shell = show(QStringLiteral("/backoffice/dashboard"), 1024);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->visibleDestinations().size(), 10);
    EXPECT_EQ(shell->storeName(), QStringLiteral("Reef Mart"));
    EXPECT_EQ(shell->staffName(), QStringLiteral("aisha"));

    signIn({QStringLiteral("reports:tax:read")});
    ASSERT_EQ(shell->visibleDestinations().size(), 12);
    EXPECT_EQ(shell->visibleDestinations()[1].label, QStringLiteral("Dashboard"));
    EXPECT_EQ(shell->visibleDestinations()[6].label, QStringLiteral("Reports"));
    EXPECT_EQ(texts(shell->rail()->items())[6], QStringLiteral("Reports"));

    auth->set(AuthState({.status = AuthStatus::staffLoggedIn}));
    EXPECT_EQ(shell->storeName(), QStringLiteral("Backoffice"));
    EXPECT_EQ(shell->staffName(), QStringLiteral("Staff"));
}

TEST_F(BackofficeShellTest, ExpandedRailShowsNamesAndTogglesBack)
{
    BackofficeShellScreen *shell = show(QStringLiteral("/backoffice/dashboard"), 1024);
    ASSERT_NE(shell, nullptr);
    BackofficeRail *rail = shell->rail();
    EXPECT_EQ(rail->toggleButton()->toolTip(), QStringLiteral("Expand menu"));
    EXPECT_EQ(rail->accountMenuButton()->toolTip(), QStringLiteral("Account & settings"));
    EXPECT_EQ(rail->accountMenuButton()->text(), QStringLiteral("A"));
    QTest::mouseClick(rail->toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(rail->isExpanded());
    ASSERT_TRUE(waitUntil([&] { return rail->width() == BackofficeRail::kExpandedWidth; }));
    EXPECT_EQ(rail->toggleButton()->toolTip(), QStringLiteral("Collapse menu"));
    auto *store = rail->findChild<QLabel *>(QStringLiteral("railStoreName"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->text(), QStringLiteral("Reef Mart"));
    EXPECT_EQ(store->textFormat(), Qt::PlainText);
    const QStringList sections = [&] {
        QStringList out;
        for (QLabel *label : rail->findChildren<QLabel *>())
            if (label->text() == "SELL" || label->text() == "MANAGE")
                out << label->text();
        return out;
    }();
    EXPECT_EQ(sections, QStringList({"SELL", "MANAGE"}));
    saveSnapshot(view.get(), QStringLiteral("backoffice_shell_wide_expanded"));

    QTest::mouseClick(rail->toggleButton(), Qt::LeftButton);
    EXPECT_FALSE(rail->isExpanded());
}

TEST_F(BackofficeShellTest, GoingToADestinationSkipsTheCurrentPath)
{
    BackofficeShellScreen *shell = show(QStringLiteral("/backoffice/orders"), 1024);
    ASSERT_NE(shell, nullptr);
    int changes = 0;
    QObject::connect(router.get(), &Router::changed, [&] { ++changes; });
    QTest::mouseClick(shell->rail()->items()[1], Qt::LeftButton);
    EXPECT_EQ(changes, 0) << "Orders is where the router already is";
    shell->goToDestination(42);
    EXPECT_EQ(changes, 0);

    router->go(QStringLiteral("/orders/123"));
    ASSERT_TRUE(waitUntil([&] { return view->findChild<BackofficeShellScreen *>(); }));
    shell = view->findChild<BackofficeShellScreen *>();
    EXPECT_EQ(shell->currentIndex(), 0) << "no destination matches, so Register is marked";
    QTest::mouseClick(shell->rail()->items()[1], Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/backoffice/orders"));
    EXPECT_EQ(router->stack().size(), 1u) << "the destination replaces the stack";
}

TEST_F(BackofficeShellTest, MoreSheetListsTheRestAndNavigates)
{
    BackofficeShellScreen *shell = show(QStringLiteral("/backoffice/channels"), 480);
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->bottomBar(), nullptr);
    EXPECT_EQ(shell->bottomBar()->selectedIndex(), -1);
    EXPECT_TRUE(shell->bottomBar()->isMoreSelected()) << "Online Store is the eighth";

    BackofficeMoreSheet *sheet = openSheet(shell);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(texts(sheet->rows()), QStringList({"Inventory", "Marketing", "Online Store",
                                                 "Quotations", "Finance", "Settings"}));
    EXPECT_EQ(sheet->lockButton()->text(), QStringLiteral("Lock screen"));
    EXPECT_EQ(sheet->accountMenuButton()->toolTip(), QStringLiteral("Account & settings"));
    saveSnapshot(shell->moreSheet(), QStringLiteral("backoffice_more_sheet"));

    QTest::mouseClick(sheet->rows()[4], Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return router->location() == QStringLiteral("/backoffice/finance"); }));
    EXPECT_TRUE(waitUntil([&] { return !shell->moreSheet(); })) << "the sheet closed";
}

TEST_F(BackofficeShellTest, LockScreenLocksTheSessionThenShowsThePinScreen)
{
    int locks = 0;
    BackofficeShellActions actions;
    actions.lock = [&locks]() -> QCoro::Task<> {
        ++locks;
        co_return;
    };
    BackofficeShellScreen *shell = showDirect(QStringLiteral("/backoffice/orders"), actions);
    BackofficeMoreSheet *sheet = openSheet(shell);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->lockButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == QStringLiteral("/pin-login"); }));
    EXPECT_EQ(locks, 1);
}

TEST_F(BackofficeShellTest, AFailedLockShowsItsReadableTextAndStays)
{
    const auto failure = std::make_exception_ptr(
        ApiException(QStringLiteral("Secure storage is locked."), std::nullopt, nullptr, 500));
    BackofficeShellActions actions;
    actions.lock = [failure]() -> QCoro::Task<> {
        std::rethrow_exception(failure);
        co_return;
    };
    BackofficeShellScreen *shell = showDirect(QStringLiteral("/backoffice/orders"), actions);
    BackofficeMoreSheet *sheet = openSheet(shell);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->lockButton(), Qt::LeftButton);
    SnackBar *snack = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (snack = shell->window()->findChild<SnackBar *>()); }));
    EXPECT_EQ(snack->text(), AuthNotifier::getErrorMessage(failure));
    EXPECT_EQ(router->location(), QStringLiteral("/backoffice/orders"));
}

TEST_F(BackofficeShellTest, StorefrontWelcomeOnlyForAdministratorsWithAnUnfinishedSetup)
{
    const QString setup = QStringLiteral("/api/v1/settings/storefront-setup");
    const struct {
        const char *name;
        QString role;
        std::optional<StoreBackend> backend;
        Json answer;
        int requests;
        bool dialog;
    } cases[] = {
        {"completed", "admin", StoreBackend::retail, {{"data", {{"completed", true}}}}, 1, false},
        {"not completed",
         "admin",
         StoreBackend::retail,
         {{"data", {{"completed", false}}}},
         1,
         true},
        {"no data", "owner", std::nullopt, Json::array({1, 2}), 1, true},
        {"cashier", "cashier", StoreBackend::retail, {{"data", {{"completed", false}}}}, 0, false},
        {"restaurant", "owner", StoreBackend::restaurant, {{"data", Json::object()}}, 0, false},
    };
    // The settings panel is another area's; this one only reports when it is shown.
    BackofficeShellActions actions;
    actions.makeStorefrontPanel = [](std::function<void()>) -> QWidget * {
        auto *panel = new QLabel(QStringLiteral("storefront settings"));
        panel->setObjectName(QStringLiteral("testStorefrontPanel"));
        return panel;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        retail.clearRequests();
        retail.onJson("GET", setup, c.answer);
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                             .staff = StaffModel({.id = "s1", .name = "Aisha", .role = c.role}),
                             .selectedStoreBackend = c.backend}));
        BackofficeShellScreen *shell = showDirect(QStringLiteral("/backoffice/orders"), actions);
        if (c.dialog) {
            ASSERT_TRUE(waitUntil([&] { return shell->storefrontWelcome() != nullptr; }));
            EXPECT_NE(shell->storefrontWelcome()->findChild<QLabel *>(
                          QStringLiteral("testStorefrontPanel")),
                      nullptr);
            EXPECT_TRUE(waitUntil([&] { return shell->storefrontWelcome()->isVisible(); }));
            saveSnapshot(shell->storefrontWelcome(), QStringLiteral("storefront_welcome"));
            QTest::mouseClick(shell->storefrontWelcome()->laterButton(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return shell->storefrontWelcome() == nullptr; }));
            // Another build of the same shell and store does not ask again.
            router->go(QStringLiteral("/backoffice/dashboard"));
        }
        if (c.requests > 0) {
            ASSERT_TRUE(waitUntil([&] { return retail.count("GET", setup) == c.requests; }));
        }
        drainEvents(10);
        EXPECT_EQ(retail.count("GET", setup), c.requests);
        if (!c.dialog) {
            EXPECT_EQ(shell->storefrontWelcome(), nullptr);
        }
        direct.reset();
    }
}

// Without the storefront settings panel in this build the welcome would be a dead end, so
// it is neither asked for nor shown.
TEST_F(BackofficeShellTest, NoStorefrontWelcomeWithoutItsSettingsPanel)
{
    const QString setup = QStringLiteral("/api/v1/settings/storefront-setup");
    retail.onJson("GET", setup, {{"data", {{"completed", false}}}});
    signIn({}, QStringLiteral("admin"));
    BackofficeShellScreen *shell = showDirect(QStringLiteral("/backoffice/orders"), {});
    drainEvents(20);
    EXPECT_EQ(shell->storefrontWelcome(), nullptr);
    EXPECT_EQ(retail.count("GET", setup), 0);
    for (QLabel *label : shell->findChildren<QLabel *>())
        EXPECT_NE(label->text(), QStringLiteral("AdminSettingsPanel"));
}

// This build's reports: offered only to a user whose scopes reach a report tab that is built.
TEST_F(BackofficeShellTest, ReportsAreOfferedOnlyWhereOneOfTheUsersReportTabsIsBuilt)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::ofThisBuild(); });
    BackofficeShellScreen *shell = show(QStringLiteral("/backoffice/orders"), 1280);
    ASSERT_NE(shell, nullptr);
    struct Case {
        QStringList permissions;
        bool offered;
    };
    const Case cases[] = {
        {{QStringLiteral("reports:tax:read")}, true},
        {{QStringLiteral("reports:customers:read")}, true},
        {{QStringLiteral("reports:profit:read")}, true},
        {{QStringLiteral("reports:pos:read"), QStringLiteral("reports:profit:read")}, true},
        {{QStringLiteral("reports:expenses:read")}, true},
        {{QStringLiteral("reports:sales:read")}, true},
        {{QStringLiteral("reports:read")}, true},
    };
    for (const Case &c : cases) {
        signIn(c.permissions);
        drainEvents();
        EXPECT_EQ(texts(shell->rail()->items()).contains(QStringLiteral("Reports")), c.offered)
            << c.permissions.join(u',').toStdString();
        EXPECT_TRUE(texts(shell->rail()->items()).contains(QStringLiteral("Dashboard")))
            << "any report permission reads the built dashboard";
    }
}

// This build's shell: only destinations whose screen is built, the register marked as the
// home, and the support tab at the right edge in both layouts.
TEST_F(BackofficeShellTest, OffersOnlyBuiltDestinationsAndTheSupportTab)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::ofThisBuild(); });
    BackofficeShellScreen *shell = show(QStringLiteral("/"), 1280);
    ASSERT_NE(shell, nullptr);
    QStringList labels;
    for (const BackofficeDestination &d : shell->visibleDestinations())
        labels << d.label;
    EXPECT_EQ(labels,
              QStringList({"Register", "Orders", "Products", "Customers", "Inventory", "Marketing",
                           "Online Store", "Quotations", "Finance", "Settings"}));
    EXPECT_EQ(texts(shell->rail()->items()),
              QStringList({"Register", "Orders", "Products", "Customers", "Inventory", "Marketing",
                           "Online Store", "Quotations", "Finance", "Settings"}));
    EXPECT_EQ(shell->currentIndex(), 0) << "the register is the home";
    EXPECT_TRUE(shell->rail()->items()[0]->property("current").toBool());
    auto *home = qobject_cast<RoutePlaceholderPage *>(view->findChild<RoutePlaceholderPage *>());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->findChildren<QLabel *>().isEmpty());

    for (int width : {1280, 480}) {
        SCOPED_TRACE(width);
        view->resize(width, 640);
        drainEvents();
        auto *launcher = shell->findChild<SupportChatLauncher *>();
        ASSERT_NE(launcher, nullptr);
        EXPECT_TRUE(launcher->isVisible());
        EXPECT_EQ(launcher->geometry().right(), shell->width() - 1) << "touches the right edge";
        EXPECT_LT(launcher->geometry().bottom(), shell->height());
        saveSnapshot(view.get(),
                     QStringLiteral("backoffice_shell_this_build_") + QString::number(width));
    }
    view->resize(1280, 640);
    drainEvents();
    QTest::mouseClick(shell->rail()->toggleButton(), Qt::LeftButton);
    ASSERT_TRUE(shell->rail()->isExpanded());
    QStringList sections;
    for (QLabel *label : shell->rail()->findChildren<QLabel *>())
        sections << label->text();
    EXPECT_TRUE(sections.contains(QStringLiteral("SELL"))) << "the register's section";
}
