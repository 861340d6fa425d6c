#include "features/navigation/state/app_router.h"
#include "foundation/constants/app_routes.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/router/refresh_listenable.h"
#include "foundation/router/router.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

// Records the locations the router reports.
struct ChangeLog {
    explicit ChangeLog(Router &router)
    {
        QObject::connect(&router, &Router::changed,
                         [this](const RouterState &state) { locations.append(state.location); });
    }
    QStringList locations;
};

QStringList screensOf(const std::vector<RouterPage> &pages)
{
    QStringList screens;
    for (const RouterPage &page : pages)
        screens.append(page.screen);
    return screens;
}

} // namespace

TEST(Router, GlobalRedirectRunsBeforeTheRoutesOwn)
{
    QStringList seen;
    bool toLogin = false;
    auto router = makeAppRouter([&](const RouterState &state) -> std::optional<QString> {
        seen.append(state.matchedLocation);
        if (toLogin && state.matchedLocation != u"/login"_s)
            return u"/login"_s;
        return std::nullopt;
    });
    seen.clear();

    router->go(u"/settings/receipt?x=1"_s);
    EXPECT_EQ(seen, (QStringList{u"/settings/receipt"_s, u"/backoffice/settings/receipt"_s}));
    EXPECT_EQ(router->location(), u"/backoffice/settings/receipt"_s);

    toLogin = true;
    router->go(u"/settings/receipt"_s);
    EXPECT_EQ(router->location(), u"/login"_s);

    // Nothing to redirect on a location that matches no route.
    seen.clear();
    router->go(u"/nowhere"_s);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(router->state().error);
    EXPECT_EQ(router->location(), u"/nowhere"_s);
}

TEST(Router, FollowsFiveRedirectsInARowAndNoMore)
{
    int last = 0;
    RouterSettings settings;
    settings.routes = {Route::screen(u"/step/:n"_s, u"step"_s, u"StepScreen"_s)};
    settings.redirect = [&](const RouterState &state) -> std::optional<QString> {
        const int n = state.pathParameter(u"n"_s).toInt();
        if (n < last)
            return u"/step/%1"_s.arg(n + 1);
        return std::nullopt;
    };
    settings.initialLocation = u"/step/0"_s;
    Router router(settings);

    last = 5;
    router.go(u"/step/0"_s);
    EXPECT_EQ(router.location(), u"/step/5"_s);
    EXPECT_FALSE(router.state().error);

    last = 6;
    router.go(u"/step/0"_s);
    EXPECT_TRUE(router.state().error);
    EXPECT_EQ(router.location(), u"/step/0"_s);
    EXPECT_EQ(router.stack().front().screen, u"RouteErrorScreen"_s);

    // A loop between two locations ends the same way; answering the same location stays.
    settings.redirect = [](const RouterState &state) -> std::optional<QString> {
        if (state.matchedLocation == u"/step/3"_s)
            return u"/step/3"_s;
        return state.matchedLocation == u"/step/1"_s ? u"/step/2"_s : u"/step/1"_s;
    };
    Router looping(settings);
    looping.go(u"/step/1"_s);
    EXPECT_TRUE(looping.state().error);
    EXPECT_EQ(looping.location(), u"/step/1"_s);
    looping.go(u"/step/3"_s);
    EXPECT_FALSE(looping.state().error);
}

TEST(Router, RouteRedirectThatLetsTheLocationStandBuildsThePage)
{
    RouterSettings settings;
    Route guarded = Route::screen(u"/guarded"_s, {}, u"GuardedScreen"_s);
    bool open = true;
    guarded.withRedirect([&](const RouterState &) -> std::optional<QString> {
        return open ? std::nullopt : std::optional<QString>(u"/home"_s);
    });
    settings.routes = {
        Route::screen(u"/home"_s, {}, u"HomeScreen"_s), guarded,
        Route::redirect(u"/stay"_s, [](const RouterState &) { return std::optional<QString>(); })};
    settings.initialLocation = u"/guarded"_s;
    Router router(settings);
    EXPECT_EQ(router.stack().front().screen, u"GuardedScreen"_s);
    open = false;
    router.go(u"/guarded"_s);
    EXPECT_EQ(router.stack().front().screen, u"HomeScreen"_s);
    // A redirect-only route with no answer has no page to show.
    router.go(u"/stay"_s);
    EXPECT_TRUE(router.state().error);
}

TEST(Router, GoReplacesPushAddsAndShellsKeepTheirOwnStacks)
{
    auto router = makeAppRouter();
    ChangeLog log(*router);
    const QString backoffice = QString(backofficeShellNavigatorKey);
    const QString inventory = QString(inventoryShellNavigatorKey);

    router->push(u"/login"_s);
    EXPECT_EQ(screensOf(router->stack()), (QStringList{u"WelcomeScreen"_s, u"LoginScreen"_s}));
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->location(), u"/welcome"_s);
    EXPECT_FALSE(router->canPop());
    EXPECT_FALSE(router->pop());

    router->go(u"/"_s);
    router->push(u"/backoffice/orders"_s);
    ASSERT_EQ(router->stack().size(), 1u);
    EXPECT_EQ(screensOf(router->stack().front().pages),
              (QStringList{u"PosScreen"_s, u"OrdersHubScreen"_s}));

    // Another frame goes on top of the root stack with a stack of its own.
    router->push(u"/inventory/receive"_s);
    router->push(u"/inventory/stock"_s);
    ASSERT_EQ(router->stack().size(), 2u);
    EXPECT_EQ(router->stack()[1].navigatorKey, inventory);
    EXPECT_EQ(screensOf(router->stack()[1].pages),
              (QStringList{u"InventoryReceiveScreen"_s, u"InventoryStockScreen"_s}));
    // Pushing a child route adds only its own page.
    router->push(u"/backoffice/settings/scale"_s);
    ASSERT_EQ(router->stack().size(), 3u);
    EXPECT_EQ(router->stack()[2].navigatorKey, backoffice);
    EXPECT_EQ(screensOf(router->stack()[2].pages), (QStringList{u"ScaleSettingsScreen"_s}));
    router->push(u"/cart"_s);
    EXPECT_EQ(router->stack().size(), 4u);

    const QStringList popped{u"/backoffice/settings/scale"_s, u"/inventory/stock"_s,
                             u"/inventory/receive"_s, u"/backoffice/orders"_s, u"/"_s};
    for (const QString &expected : popped) {
        ASSERT_TRUE(router->pop());
        EXPECT_EQ(router->location(), expected);
    }
    EXPECT_FALSE(router->canPop());

    router->push(u"/cart"_s);
    router->go(u"/login"_s);
    EXPECT_EQ(screensOf(router->stack()), QStringList{u"LoginScreen"_s});

    EXPECT_EQ(log.locations.size(), 15);
    EXPECT_EQ(log.locations.back(), u"/login"_s);
}

TEST(Router, RefreshRunsTheRedirectAgainOnTheCurrentLocation)
{
    bool signedIn = false;
    auto refresh = std::make_shared<RefreshListenable>();
    auto router = makeAppRouter(
        [&](const RouterState &state) -> std::optional<QString> {
            const bool publicPage = state.matchedLocation == u"/welcome"_s;
            if (!signedIn && !publicPage)
                return u"/welcome"_s;
            if (signedIn && publicPage)
                return u"/"_s;
            return std::nullopt;
        },
        refresh);
    ChangeLog log(*router);

    router->go(u"/backoffice/orders"_s);
    EXPECT_EQ(router->location(), u"/welcome"_s);

    // Nothing changed: the stack stays and nobody hears about it.
    router->push(u"/welcome?again=1"_s);
    router->refresh();
    EXPECT_EQ(log.locations.size(), 2);
    EXPECT_EQ(router->stack().size(), 2u);

    signedIn = true;
    refresh->notifyListeners();
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_EQ(router->stack().size(), 1u);
    EXPECT_EQ(log.locations, (QStringList{u"/welcome"_s, u"/welcome?again=1"_s, u"/"_s}));

    signedIn = false;
    router->refresh();
    EXPECT_EQ(router->location(), u"/welcome"_s);
}

TEST(Router, RefusesDuplicateNamesAndUnusableNamedLocations)
{
    RouterSettings settings;
    settings.routes = {
        Route::screen(u"/a"_s, u"same"_s, u"A"_s),
        Route::shell(u"s"_s, u"Shell"_s, {Route::screen(u"/b/:id"_s, u"same"_s, u"B"_s)})};
    EXPECT_THROW(Router{settings}, std::logic_error);

    auto router = makeAppRouter();
    EXPECT_THROW(router->namedLocation(u"noSuchRoute"_s), InvalidPathArgument);
    EXPECT_THROW(router->namedLocation(u"posSessionDetail"_s), InvalidPathArgument);
    EXPECT_THROW(router->namedLocation(u"posSessionDetail"_s, {{u"id"_s, u".."_s}}),
                 InvalidPathArgument);
    EXPECT_EQ(router->namedLocation(u"staffInvitation"_s, {}, {{u"token"_s, u"a+b c"_s}}),
              u"/staff-invitation?token=a%2Bb%20c"_s);
}

TEST(Router, APageHoldingTheRouterKeepsItsPlaceUntilItMayBeLeftOrIsGone)
{
    auto router = makeAppRouter();
    router->go(u"/"_s);
    router->push(u"/orders/new"_s);
    bool waiting = true;
    auto page = std::make_unique<QObject>();
    router->setLeaveGuard(page.get(), [&waiting] { return !waiting; });

    router->go(u"/backoffice/orders"_s);
    EXPECT_EQ(router->location(), u"/orders/new"_s) << "go is refused while the answer is awaited";
    EXPECT_FALSE(router->pop());
    EXPECT_EQ(router->location(), u"/orders/new"_s);
    router->push(u"/cart"_s);
    EXPECT_EQ(router->location(), u"/cart"_s) << "a push keeps the page beneath";
    router->refresh();

    waiting = false;
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->location(), u"/orders/new"_s);
    waiting = true;
    page.reset(); // the page is gone: nothing holds the router any more
    router->go(u"/backoffice/orders"_s);
    EXPECT_EQ(router->location(), u"/backoffice/orders"_s);
}

namespace {

// Notes when `task` completes.
QCoro::Task<> noteDone(QCoro::Task<> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

void settleRouterEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(Router, APushedPageIsAwaitedUntilItLeavesEveryStack)
{
    auto router = makeAppRouter();
    router->go(u"/"_s);

    // Popped: the wait ends; a page pushed over it does not end it.
    bool popped = false;
    auto first = noteDone(router->pushUntilLeft(u"/products/new"_s), &popped);
    router->push(u"/cart"_s);
    settleRouterEvents();
    EXPECT_FALSE(popped);
    ASSERT_TRUE(router->pop());
    settleRouterEvents();
    EXPECT_FALSE(popped) << "the page is back on top, not gone";
    ASSERT_TRUE(router->pop());
    settleRouterEvents();
    EXPECT_TRUE(popped);

    // Replaced: the page gives way, Back skips it, and its wait ends.
    bool replaced = false;
    router->push(u"/inventory/transfers"_s);
    auto second = noteDone(router->pushUntilLeft(u"/inventory/transfers/new"_s), &replaced);
    router->replace(AppRoutes::inventoryTransferDetail(u"T 9"_s));
    settleRouterEvents();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(router->location(), u"/inventory/transfers/T%209"_s);
    EXPECT_EQ(router->state().pathParameters.value(u"id"_s), u"T 9"_s);
    ASSERT_TRUE(router->pop());
    EXPECT_EQ(router->location(), u"/inventory/transfers"_s);

    // A go, and the router's end, finish the rest.
    bool gone = false;
    auto third = noteDone(router->pushUntilLeft(u"/products/new"_s), &gone);
    router->go(u"/"_s);
    settleRouterEvents();
    EXPECT_TRUE(gone);
    bool ended = false;
    auto fourth = noteDone(router->pushUntilLeft(u"/products/new"_s), &ended);
    router.reset();
    settleRouterEvents();
    EXPECT_TRUE(ended);
}

TEST(Router, AReplaceIsHeldByTheLeaveGuardAndWithNothingBeneathIsAGo)
{
    auto router = makeAppRouter();
    router->go(u"/"_s);
    router->push(u"/inventory/transfers/new"_s);
    bool busy = true;
    auto page = std::make_unique<QObject>();
    router->setLeaveGuard(page.get(), [&busy] { return !busy; });
    router->replace(u"/inventory/transfers/T1"_s);
    EXPECT_EQ(router->location(), u"/inventory/transfers/new"_s);
    busy = false;
    router->replace(u"/inventory/transfers/T1"_s);
    EXPECT_EQ(router->location(), u"/inventory/transfers/T1"_s);
    page.reset();

    router->go(u"/cart"_s);
    ASSERT_FALSE(router->canPop());
    router->replace(u"/inventory/transfers/T2"_s);
    EXPECT_EQ(screensOf(router->stack()), QStringList{u"StockTransferDetailScreen"_s});
}
