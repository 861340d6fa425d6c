// The counter offscreen over the real service profile holder, its settings read from the
// restaurant backend on loopback: the tiles the profile offers and their order, a tap that
// pushes order entry for a new walk-in order on no table, the card when nothing is switched
// on, the column breaks, the type picker (no dialog for a single type, the options, the text
// with nothing to offer), and "Open orders" inside the restaurant home.

#include "ui_common/shell/account_menu_fixture.h"

#include "features/restaurant/common/state/restaurant_order_entry_args.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/offline/state/restaurant_offline_views_model.h"
#include "features/restaurant/orders/state/walk_in_orders.h"
#include "features/restaurant/orders/ui/counter_service_screen.h"
#include "features/restaurant/shell/ui/restaurant_navigation_shell.h"
#include "features/restaurant/shell/ui/restaurant_pos_screen.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/cut_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/fitted_text.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kCounterSettingsPath = u"/api/v1/restaurant/settings"_s;

class CounterServiceScreenTest : public BackendSessionFixture {
protected:
    CounterServiceScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        restaurant.on("GET", kCounterSettingsPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", settings}});
                      });
        overrideAuth(container,
                     AuthState({.status = AuthStatus::staffLoggedIn,
                                .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef Grill"}),
                                .selectedStoreBackend = StoreBackend::restaurant}));
        RouterSettings routes;
        routes.routes.push_back(
            Route::screen(u"/restaurant"_s, u"restaurantPos"_s, u"RestaurantPosScreen"_s));
        routes.routes.push_back(Route::screen(u"/restaurant/order/:tableId"_s,
                                              u"restaurantOrderEntry"_s, u"TableOrderScreen"_s));
        routes.initialLocation = u"/restaurant"_s;
        router = std::make_unique<Router>(std::move(routes));
    }
    ~CounterServiceScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    // The counter at `width` once the profile of `settings` has come from the server.
    CounterServiceScreen *open(int width = 1100)
    {
        screen = std::make_unique<CounterServiceScreen>(container, *router,
                                                        [this] { ++openOrdersCalls; });
        screen->resize(width, 640);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        auto profile = container.notifier(restaurantServiceProfileProvider);
        EXPECT_TRUE(
            waitUntil([&] { return profile->state().loaded() && profile->tasks().isIdle(); }));
        drainEvents();
        return screen.get();
    }
    QStringList tileKeys() const
    {
        QStringList keys;
        for (CounterServiceTile *tile : screen->tiles()) {
            EXPECT_TRUE(tile->isVisible());
            keys << tile->objectName();
        }
        return keys;
    }
    QStringList tileTexts() const
    {
        QStringList texts;
        for (CounterServiceTile *tile : screen->tiles())
            texts << tile->titleLabel()->text() + u" / "_s + tile->descriptionLabel()->text();
        return texts;
    }

    // The picker's answer once it has one.
    struct Picked {
        bool done = false;
        std::optional<RestaurantOrderType> type;
    };
    std::shared_ptr<Picked> pick(QWidget *host, QList<RestaurantOrderType> types)
    {
        auto picked = std::make_shared<Picked>();
        picks.push_back([](QWidget *parent, QList<RestaurantOrderType> offered,
                           std::shared_ptr<Picked> into) -> QCoro::Task<> {
            auto picking = pickWalkInOrderType(parent, std::move(offered));
            into->type = co_await std::move(picking);
            into->done = true;
        }(host, std::move(types), picked));
        return picked;
    }

    std::vector<QCoro::Task<>> picks;
    Json settings = Json::parse(R"({"features": {"counter_service": true},
                                    "order_types": ["dine_in", "takeout", "delivery"]})");
    std::unique_ptr<Router> router;
    std::unique_ptr<CounterServiceScreen> screen;
    int openOrdersCalls = 0;

private:
    QString m_sheet;
};

} // namespace

TEST_F(CounterServiceScreenTest, TheProfilesWalkInTypesAreTheTilesInOrder)
{
    struct Case {
        const char *name;
        const char *settings;
        QStringList keys;
    };
    const Case cases[] = {
        {"counter service eats in, packs and delivers",
         R"({"features": {"counter_service": true},
             "order_types": ["delivery", "takeout", "dine_in"]})",
         {"counter-dine_in", "counter-takeout", "counter-delivery"}},
        {"takeout and pickup offer only to go",
         R"({"features": {"counter_service": false, "floor_plan": true},
             "order_types": ["dine_in", "pickup", "takeout"]})",
         {"counter-takeout"}},
        {"pickup without takeout offers pickup",
         R"({"features": {"counter_service": false, "floor_plan": false, "table_service": false},
             "order_types": ["pickup", "dine_in"]})",
         {"counter-dine_in", "counter-pickup"}},
        {"a single type is a single tile",
         R"({"order_types": ["delivery"]})",
         {"counter-delivery"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings = Json::parse(c.settings);
        container.invalidate(restaurantServiceProfileProvider);
        open();
        EXPECT_EQ(tileKeys(), c.keys);
        EXPECT_FALSE(screen->emptyCard()->isVisible());
        screen.reset();
    }
}

TEST_F(CounterServiceScreenTest, TakeoutPushesOrderEntryForANewOrderOnNoTable)
{
    open();
    EXPECT_EQ(tileTexts(), QStringList({u"For here / Guest eats in, no table needed"_s,
                                        u"To go / Packed to take away"_s,
                                        u"Delivery / Sent to the guest's address"_s}));
    auto *title = screen->findChild<QLabel *>(u"counterServiceTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), u"Counter"_s);
    EXPECT_EQ(screen->findChild<QLabel *>(u"counterServiceIntro"_s)->text(),
              u"Start a new order. Items go to the kitchen and bar, then take payment."_s);
    EXPECT_EQ(screen->openOrdersButton()->text(), u"Open orders"_s);
    EXPECT_TRUE(cutTexts(screen.get()).isEmpty())
        << cutTexts(screen.get()).join(u'\n').toStdString();
    saveSnapshot(screen.get(), u"counter_service_wide"_s);
    applyTheme(*qApp, AppTheme::dark());
    drainEvents();
    saveSnapshot(screen.get(), u"counter_service_wide_dark"_s);
    applyTheme(*qApp, AppTheme::light());
    drainEvents();

    QTest::mouseClick(screen->openOrdersButton(), Qt::LeftButton);
    EXPECT_EQ(openOrdersCalls, 1);
    EXPECT_EQ(router->location(), u"/restaurant"_s) << "the orders page is the home's to show";

    auto *toGo = screen->findChild<CounterServiceTile *>(u"counter-takeout"_s);
    ASSERT_NE(toGo, nullptr);
    QTest::mouseClick(toGo, Qt::LeftButton);
    EXPECT_EQ(router->location(), u"/restaurant/order/new"_s);
    ASSERT_EQ(router->stack().size(), 2u) << "pushed over the counter";
    const auto *args = std::any_cast<RestaurantOrderEntryArgs>(&router->state().extra);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->orderType, RestaurantOrderType::takeout);
    EXPECT_EQ(args->orderId, std::nullopt);
    EXPECT_TRUE(args->table.id().isEmpty());
    EXPECT_EQ(args->table.name(), u"To go"_s);
    EXPECT_EQ(args->table.seats(), 1);
    EXPECT_EQ(args->table.currentOrderId(), std::nullopt);
    EXPECT_FALSE(args->placeholderTable);

    // The keyboard starts one the same way.
    router->pop();
    auto *forHere = screen->findChild<CounterServiceTile *>(u"counter-dine_in"_s);
    forHere->setFocus();
    QTest::keyClick(forHere, Qt::Key_Space);
    EXPECT_EQ(router->location(), u"/restaurant/order/new"_s);
    EXPECT_EQ(std::any_cast<RestaurantOrderEntryArgs>(&router->state().extra)->orderType,
              RestaurantOrderType::dineIn);
}

TEST_F(CounterServiceScreenTest, NothingSwitchedOnShowsWhereToEnableItAndNoTiles)
{
    settings = Json::parse(R"({"features": {"counter_service": false, "floor_plan": true},
                               "order_types": ["dine_in"]})");
    open(720);
    EXPECT_TRUE(screen->tiles().isEmpty());
    ASSERT_TRUE(screen->emptyCard()->isVisible());
    auto *text = screen->emptyCard()->findChild<QLabel *>(u"counterServiceEmptyText"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), u"No walk-in order types are switched on. Enable takeout, delivery or "
                            "counter service in Management \u2192 Settings."_s);
    EXPECT_TRUE(cutTexts(screen.get()).isEmpty())
        << cutTexts(screen.get()).join(u'\n').toStdString();
    saveSnapshot(screen.get(), u"counter_service_none"_s);

    // The profile changes under the screen: the tiles follow it.
    container.notifier(restaurantServiceProfileProvider)
        ->apply(Json::parse(R"({"order_types": ["takeout"]})"));
    drainEvents();
    EXPECT_EQ(tileKeys(), QStringList({u"counter-takeout"_s}));
    EXPECT_FALSE(screen->emptyCard()->isVisible());
}

TEST_F(CounterServiceScreenTest, TheColumnsBreakAt560And900AndShareTheWidth)
{
    settings = Json::parse(R"({"features": {"counter_service": true},
                               "order_types": ["dine_in", "takeout", "delivery"]})");
    open(559);
    EXPECT_EQ(screen->columns(), 1);
    saveSnapshot(screen.get(), u"counter_service_narrow"_s);
    for (const auto &[width, columns] : {std::pair{900, 3}, {899, 2}, {559, 1}, {560, 2}}) {
        SCOPED_TRACE(width);
        screen->resize(width, 640);
        drainEvents();
        EXPECT_EQ(screen->columns(), columns);
        const QList<CounterServiceTile *> tiles = screen->tiles();
        // The first row's tiles side by side, equally wide.
        for (int i = 1; i < columns; ++i) {
            EXPECT_EQ(tiles.at(i)->y(), tiles.at(0)->y());
            EXPECT_NEAR(tiles.at(i)->width(), tiles.at(0)->width(), 1);
            EXPECT_GT(tiles.at(i)->x(), tiles.at(i - 1)->x());
        }
        if (columns < tiles.size())
            EXPECT_GT(tiles.at(columns)->y(), tiles.at(0)->y()) << "the next row";
        EXPECT_GT(tiles.at(0)->width() * columns, width * 0.8);
        EXPECT_TRUE(cutTexts(screen.get()).isEmpty())
            << cutTexts(screen.get()).join(u'\n').toStdString();
    }
    saveSnapshot(screen.get(), u"counter_service_two_columns"_s);
}

TEST_F(CounterServiceScreenTest, OneTypeStartsWithoutAskingAndSeveralAreChosenInTheDialog)
{
    auto host = std::make_unique<QWidget>();
    host->resize(900, 640);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));

    const auto single = pick(host.get(), {RestaurantOrderType::pickup});
    ASSERT_TRUE(single->done) << "no dialog for a single type";
    EXPECT_EQ(single->type, RestaurantOrderType::pickup);
    EXPECT_TRUE(host->findChildren<WalkInOrderTypeDialog *>().isEmpty());

    const auto picking =
        pick(host.get(), {RestaurantOrderType::dineIn, RestaurantOrderType::takeout,
                          RestaurantOrderType::delivery});
    WalkInOrderTypeDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const auto shown = host->findChildren<WalkInOrderTypeDialog *>();
        dialog = shown.isEmpty() ? nullptr : shown.first();
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->windowTitle(), u"Choose order type"_s);
    QStringList names;
    for (QAbstractButton *option : dialog->options())
        names << option->text();
    EXPECT_EQ(names, QStringList({u"For here"_s, u"To go"_s, u"Delivery"_s}));
    EXPECT_TRUE(cutTexts(dialog).isEmpty()) << cutTexts(dialog).join(u'\n').toStdString();
    saveOverHost(host.get(), dialog, u"counter_service_picker"_s);
    QTest::mouseClick(dialog->option(RestaurantOrderType::takeout), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return picking->done; }));
    EXPECT_EQ(picking->type, RestaurantOrderType::takeout);

    // Escape chooses nothing.
    const auto dismissed =
        pick(host.get(), {RestaurantOrderType::takeout, RestaurantOrderType::delivery});
    ASSERT_TRUE(waitUntil([&] {
        const auto shown = host->findChildren<WalkInOrderTypeDialog *>();
        for (WalkInOrderTypeDialog *d : shown) {
            if (d->isVisible())
                dialog = d;
        }
        return dialog && dialog->isVisible() && dialog->options().size() == 2;
    }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return dismissed->done; }));
    EXPECT_EQ(dismissed->type, std::nullopt);
}

TEST_F(CounterServiceScreenTest, ThePickerWithNothingToOfferSaysSoAndClosingStartsNothing)
{
    auto host = std::make_unique<QWidget>();
    host->resize(900, 640);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    const auto picking = pick(host.get(), {});
    WalkInOrderTypeDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const auto shown = host->findChildren<WalkInOrderTypeDialog *>();
        dialog = shown.isEmpty() ? nullptr : shown.first();
        return dialog && dialog->isVisible();
    }));
    EXPECT_TRUE(dialog->options().isEmpty());
    ASSERT_NE(dialog->emptyText(), nullptr);
    EXPECT_EQ(dialog->emptyText()->text(),
              u"No walk-in order types are switched on. Enable takeout, delivery or counter "
              "service in restaurant settings."_s);
    EXPECT_TRUE(dialog->findChildren<QPushButton *>().isEmpty()) << "the text and nothing else";
    saveOverHost(host.get(), dialog, u"counter_service_picker_none"_s);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return picking->done; }));
    EXPECT_EQ(picking->type, std::nullopt);
    EXPECT_EQ(router->location(), u"/restaurant"_s);
}

namespace {

// The counter as the restaurant home's page, made by the area's own registration.
class CounterServiceHomeTest : public AccountMenuFixture {
protected:
    void SetUp() override
    {
        AccountMenuFixture::SetUp();
        container.overrideProvider(restaurantOfflineViewsProvider,
                                   [](Ref &) { return RestaurantOfflineViews{}; });
        container.overrideProvider(restaurantServiceProfileProvider, [](Ref &) {
            auto profile = std::make_shared<RestaurantServiceProfileNotifier>(
                std::nullopt, RestaurantServiceProfileNotifier::Fetch{}, nullptr);
            profile->apply(Json::parse(R"({"service_model": "counter",
                "features": {"table_service": false, "counter_service": true, "floor_plan": false},
                "order_types": ["dine_in", "takeout"]})"));
            return profile;
        });
        AuthState::Fields f;
        f.status = AuthStatus::staffLoggedIn;
        f.selectedStore = StoreModel({.id = "21", .name = "Reef Grill"});
        f.selectedStoreBackend = StoreBackend::restaurant;
        f.staff = staffNamed("Aisha Naseem", "cashier");
        auth->set(AuthState(std::move(f)));
    }
    void TearDown() override
    {
        home.reset();
        settle();
        AccountMenuFixture::TearDown();
    }
    void show(QSet<QString> built)
    {
        container.overrideProvider(builtScreensProvider,
                                   [built](Ref &) { return BuiltScreens(built); });
        addRestaurantScreens(registry, container);
        registry.addScreen(u"ActiveOrdersScreen"_s, [](const RouterPage &, Router &) -> QWidget * {
            auto *label = new QLabel(u"Stand-in ActiveOrdersScreen"_s);
            label->setObjectName(u"ActiveOrdersScreen"_s);
            return label;
        });
        home =
            std::make_unique<RestaurantPosScreen>(container, *router, registry.registeredPages());
        home->resize(1100, 700);
        home->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(home.get()));
        drainEvents();
    }

    ScreenRegistry registry;
    std::unique_ptr<RestaurantPosScreen> home;
};

} // namespace

TEST_F(CounterServiceHomeTest, TheCounterIsTheHomesPageAndOpenOrdersShowsTheOrders)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"CounterServiceScreen"_s));
    show({u"RestaurantPosScreen"_s, u"CounterServiceScreen"_s, u"ActiveOrdersScreen"_s,
          u"TableOrderScreen"_s});
    ASSERT_NE(home->shell(), nullptr);
    EXPECT_EQ(home->currentKey(), u"counter"_s);
    auto *counter = qobject_cast<CounterServiceScreen *>(home->shell()->body());
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->tiles().size(), 2);
    saveSnapshot(home.get(), u"counter_service_home"_s);
    ASSERT_TRUE(counter->openOrdersButton()->isVisible());
    QTest::mouseClick(counter->openOrdersButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(home->currentKey(), u"orders"_s);
    EXPECT_EQ(home->shell()->body()->objectName(), u"ActiveOrdersScreen"_s);
}

TEST_F(CounterServiceHomeTest, WithoutTheOrdersPageThereIsNoOpenOrdersButton)
{
    show({u"RestaurantPosScreen"_s, u"CounterServiceScreen"_s, u"TableOrderScreen"_s});
    auto *counter = qobject_cast<CounterServiceScreen *>(home->shell()->body());
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(counter->openOrdersButton()->isVisible());
}

} // namespace kelvra::test
