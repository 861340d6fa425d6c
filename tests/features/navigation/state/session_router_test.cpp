// The router bound to a session holder: session changes move the location by themselves,
// navigations pass the sign-in redirect, and a closed feed leaves the router where it is.

#include "features/navigation/state/router_refresh_stream.h"
#include "features/navigation/state/session_router.h"
#include "foundation/router/router.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

class TestSession : public Notifier<AuthState> {
public:
    TestSession()
        : Notifier(AuthState())
    {}
    void set(AuthState next) { setState(std::move(next)); }
};

const NotifierProvider<TestSession>
    testSessionProvider([](Ref &) { return std::make_shared<TestSession>(); },
                        ProviderOptions{u"testSessionProvider"_s});

const StoreModel kRetailStore({.id = "7", .name = "Reef Mart"});

AuthState staffSignedIn(const char *role)
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .selectedStore = kRetailStore,
                      .staff = StaffModel({.id = "31", .name = "Mira", .role = role}),
                      .selectedStoreBackend = StoreBackend::retail});
}

const RouterPage &topPage(const std::vector<RouterPage> &stack)
{
    const RouterPage *page = &stack.back();
    while (page->isShell())
        page = &page->pages.back();
    return *page;
}

class SessionRouterTest : public ::testing::Test {
protected:
    void makeRouter(const QString &initialLocation = initialAppLocation())
    {
        refresh = RouterRefreshStream::fromNotifier(container, testSessionProvider);
        router = makeSessionRouter([this] { return container.read(testSessionProvider); }, refresh,
                                   initialLocation);
        QObject::connect(router.get(), &Router::changed, [this] { ++changes; });
    }

    void setSession(AuthState next) { container.notifier(testSessionProvider)->set(next); }

    ProviderContainer container;
    std::shared_ptr<RouterRefreshStream> refresh;
    std::unique_ptr<Router> router;
    int changes = 0;
};

} // namespace

TEST_F(SessionRouterTest, EachSessionStepMovesTheLocationByItself)
{
    makeRouter();
    EXPECT_EQ(router->location(), "/welcome") << "the start screen stays until the check settles";

    setSession(AuthState({.status = AuthStatus::unauthenticated}));
    EXPECT_EQ(router->location(), "/welcome");
    EXPECT_EQ(changes, 0);

    router->go(u"/login"_s);
    setSession(AuthState({.status = AuthStatus::authenticated,
                          .platformStores = {PlatformStore({.id = "p1", .name = "Reef"})}}));
    EXPECT_EQ(router->location(), "/store-select");

    setSession(AuthState({.status = AuthStatus::storeSelected,
                          .selectedStore = kRetailStore,
                          .selectedStoreBackend = StoreBackend::retail}));
    EXPECT_EQ(router->location(), "/pin-login");

    setSession(staffSignedIn("owner"));
    EXPECT_EQ(router->location(), "/backoffice/dashboard");
    EXPECT_EQ(topPage(router->stack()).screen, "DashboardScreen");
    EXPECT_EQ(router->stack().back().navigatorKey, QString(backofficeShellNavigatorKey));

    setSession(AuthState({.status = AuthStatus::error, .errorMessage = u"Session expired"_s}));
    EXPECT_EQ(router->location(), "/login");
}

TEST_F(SessionRouterTest, NavigationsPassTheRedirectWithTheLiveSession)
{
    setSession(AuthState({.status = AuthStatus::unauthenticated}));
    makeRouter(u"/backoffice/orders"_s);
    EXPECT_EQ(router->location(), "/welcome") << "the initial location is redirected too";

    setSession(staffSignedIn("cashier"));
    EXPECT_EQ(router->location(), "/");
    router->go(u"/restaurant/kds"_s);
    EXPECT_EQ(router->location(), "/");
    // The sign-in redirect lets it stand, then the route's own redirect moves it on.
    router->go(u"/settings/receipt"_s);
    EXPECT_EQ(router->location(), "/backoffice/settings/receipt");
    EXPECT_EQ(topPage(router->stack()).screen, "ReceiptSettingsScreen");
}

TEST_F(SessionRouterTest, AnErrorTextChangeWhileSignedInKeepsThePage)
{
    setSession(staffSignedIn("cashier"));
    makeRouter();
    router->go(u"/backoffice/orders?tab=open"_s);
    ASSERT_EQ(router->location(), "/backoffice/orders?tab=open");
    const int before = changes;

    setSession(staffSignedIn("cashier").copyWith({.errorMessage = u"Printer offline"_s}));
    setSession(staffSignedIn("cashier"));
    EXPECT_EQ(router->location(), "/backoffice/orders?tab=open");
    EXPECT_EQ(changes, before) << "the page must not be rebuilt";
}

TEST_F(SessionRouterTest, ADisposedFeedNoLongerMovesTheRouter)
{
    setSession(staffSignedIn("cashier"));
    makeRouter();
    ASSERT_EQ(router->location(), "/");

    refresh->dispose();
    EXPECT_TRUE(refresh->isDisposed());
    setSession(AuthState({.status = AuthStatus::unauthenticated}));
    EXPECT_EQ(router->location(), "/");
    // The next navigation still reads the live session.
    router->go(u"/backoffice/orders"_s);
    EXPECT_EQ(router->location(), "/welcome");
}

// How the application holds its router: one container entry, made once, over the session.
TEST(SessionRouterEntryTest, AContainerEntryHoldsTheRouterForTheContainersLife)
{
    const Provider<std::shared_ptr<Router>> routerEntry(
        [](Ref &ref) {
            ProviderContainer &container = ref.container();
            auto refresh = RouterRefreshStream::fromNotifier(container, testSessionProvider);
            ref.onDispose([refresh] { refresh->dispose(); });
            return std::shared_ptr<Router>(makeSessionRouter(
                [&container] { return container.read(testSessionProvider); }, refresh));
        },
        ProviderOptions{u"routerEntry"_s});

    auto container = std::make_unique<ProviderContainer>();
    const std::shared_ptr<Router> router = container->read(routerEntry);
    EXPECT_EQ(router->location(), "/welcome");

    container->notifier(testSessionProvider)->set(staffSignedIn("owner"));
    EXPECT_EQ(router->location(), "/backoffice/dashboard");
    EXPECT_EQ(container->read(routerEntry), router) << "made once";

    container.reset();
    EXPECT_EQ(router->location(), "/backoffice/dashboard") << "outlives the container quietly";
}
