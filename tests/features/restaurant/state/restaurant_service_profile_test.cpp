// The service profile condensed from restaurant settings (a table of settings documents and
// what each gives), its cached JSON form, and the holder: the cache restored at once, the
// server's answer cached under the restaurant's key, a cached profile never replacing an
// answer or an apply, and no storage at all for a retail store.

#include "features/restaurant/common/state/restaurant_service_profile_provider.h"

#include "data/api/restaurant/restaurant_settings_api.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "session/auth_state.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/in_memory_secure_store.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

using ServiceProfileModel = RestaurantServiceModel;
using ServiceProfileOrderType = RestaurantOrderType;

} // namespace

TEST(RestaurantServiceProfileTest, SettingsGiveModelOrderTypesWalkInTypesAndHome)
{
    struct Case {
        const char *settings;
        ServiceProfileModel model;
        QStringList orderTypes;
        QList<ServiceProfileOrderType> walkIn;
        const char *home;
    };
    const QStringList all{"dine_in", "takeout", "pickup", "delivery"};
    const Case cases[] = {
        {"{}",
         ServiceProfileModel::table,
         all,
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::takeout,
          ServiceProfileOrderType::delivery},
         "floor"},
        {R"({"features": {"table_service": false, "counter_service": true}})",
         ServiceProfileModel::counter,
         all,
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::takeout,
          ServiceProfileOrderType::delivery},
         "counter"},
        // No key is explicitly true; the absent floor_plan still counts for the floor plan.
        {R"({"features": {"table_service": "0"}})",
         ServiceProfileModel::table,
         all,
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::takeout,
          ServiceProfileOrderType::delivery},
         "floor"},
        {R"({"features": {"table_service": 0, "floor_plan": 0, "counter_service": 0}})",
         ServiceProfileModel::table,
         {"takeout", "pickup", "delivery"},
         {ServiceProfileOrderType::takeout, ServiceProfileOrderType::delivery},
         "counter"},
        {R"({"features": {"table_service": false, "delivery": 1}})",
         ServiceProfileModel::offPremise,
         all,
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::takeout,
          ServiceProfileOrderType::delivery},
         "orders"},
        {R"({"features": {"table_service": false, "takeout": 1.0}})",
         ServiceProfileModel::offPremise,
         all,
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::takeout,
          ServiceProfileOrderType::delivery},
         "orders"},
        // Capitals and "yes" are off: takeout and online ordering off leave no pickup.
        {R"({"features": {"takeout": "TRUE", "online_ordering": "yes", "delivery": "true"}})",
         ServiceProfileModel::table,
         {"dine_in", "delivery"},
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::delivery},
         "floor"},
        {R"({"service_model": "off_premise", "settings": {"service_model": "counter"}})",
         ServiceProfileModel::offPremise,
         all,
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::takeout,
          ServiceProfileOrderType::delivery},
         "orders"},
        {R"({"service_model": "Counter", "settings": {"service_model": "counter"}})",
         ServiceProfileModel::counter,
         all,
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::takeout,
          ServiceProfileOrderType::delivery},
         "counter"},
        {R"({"service_model": "Counter", "settings": "counter"})",
         ServiceProfileModel::table,
         all,
         {ServiceProfileOrderType::dineIn, ServiceProfileOrderType::takeout,
          ServiceProfileOrderType::delivery},
         "floor"},
        // A floor plan without counter service keeps dine-in for the tables.
        {R"({"features": {"counter_service": false}})",
         ServiceProfileModel::table,
         all,
         {ServiceProfileOrderType::takeout, ServiceProfileOrderType::delivery},
         "floor"},
        {R"({"order_types": []})", ServiceProfileModel::table, {}, {}, "floor"},
        {R"({"order_types": ["takeout", "pickup"]})",
         ServiceProfileModel::table,
         {"takeout", "pickup"},
         {ServiceProfileOrderType::takeout},
         "floor"},
        {R"({"order_types": ["pickup", 5, null, "pickup"]})",
         ServiceProfileModel::table,
         {"pickup", "5", "null"},
         {ServiceProfileOrderType::pickup},
         "floor"},
        {R"({"features": {"counter_service": true}, "order_types": ["dine_in"]})",
         ServiceProfileModel::table,
         {"dine_in"},
         {ServiceProfileOrderType::dineIn},
         "floor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        const auto profile = RestaurantServiceProfile::fromSettings(Json::parse(c.settings));
        EXPECT_EQ(profile.serviceModel(), c.model);
        EXPECT_EQ(profile.orderTypes(), c.orderTypes);
        EXPECT_EQ(profile.walkInOrderTypes(), c.walkIn);
        EXPECT_EQ(profile.homeDestination(), c.home);
        EXPECT_TRUE(profile.loaded());
    }
}

TEST(RestaurantServiceProfileTest, FlagsTypesAndTheDefault)
{
    const auto profile = RestaurantServiceProfile::fromSettings(Json::parse(
        R"({"type": "casual_dining", "features": {"a": true, "b": 1, "c": 1.0, "d": "1",
            "e": "true", "f": false, "g": 0, "h": "0", "i": "True", "j": "yes", "k": null,
            "l": {"on": true}, "m": 2}, "order_types": ["takeout"]})"));
    EXPECT_EQ(profile.type(), "casual_dining");
    for (const char *on : {"a", "b", "c", "d", "e", "absent"})
        EXPECT_TRUE(profile.feature(QString::fromLatin1(on))) << on;
    for (const char *off : {"f", "g", "h", "i", "j", "k", "l", "m"})
        EXPECT_FALSE(profile.feature(QString::fromLatin1(off))) << off;

    // A bar counts as dine-in, quick service as takeout.
    EXPECT_TRUE(profile.allows(ServiceProfileOrderType::quickService));
    EXPECT_FALSE(profile.allows(ServiceProfileOrderType::bar));
    EXPECT_FALSE(profile.allows(ServiceProfileOrderType::driveThru));

    EXPECT_EQ(RestaurantServiceProfile::fromSettings(Json{{"type", nullptr}}).type(), std::nullopt);
    EXPECT_EQ(RestaurantServiceProfile::fromSettings(Json{{"type", 7}}).type(), "7");

    const RestaurantServiceProfile builtIn;
    EXPECT_FALSE(builtIn.loaded());
    EXPECT_EQ(builtIn.type(), std::nullopt);
    EXPECT_EQ(builtIn.serviceModel(), ServiceProfileModel::table);
    EXPECT_EQ(builtIn.orderTypes(), (QStringList{"dine_in", "takeout", "pickup", "delivery"}));
    EXPECT_TRUE(builtIn.allows(ServiceProfileOrderType::bar));
}

TEST(RestaurantServiceProfileTest, ServiceModelTextsAndLookup)
{
    EXPECT_EQ(restaurantServiceModels(),
              (QList<ServiceProfileModel>{ServiceProfileModel::table, ServiceProfileModel::counter,
                                          ServiceProfileModel::offPremise}));
    EXPECT_EQ(restaurantServiceModelWireText(ServiceProfileModel::offPremise), "off_premise");
    EXPECT_EQ(restaurantServiceModelLabel(ServiceProfileModel::table), "Table service");
    EXPECT_EQ(restaurantServiceModelLabel(ServiceProfileModel::counter), "Counter service");
    EXPECT_EQ(restaurantServiceModelLabel(ServiceProfileModel::offPremise), "Takeout & delivery");
    EXPECT_EQ(enumText(ServiceProfileModel::offPremise), "RestaurantServiceModel.offPremise");
    EXPECT_EQ(tryParseRestaurantServiceModel(Json("counter")), ServiceProfileModel::counter);
    EXPECT_EQ(tryParseRestaurantServiceModel(Json("Counter")), std::nullopt);
    EXPECT_EQ(tryParseRestaurantServiceModel(Json(1)), std::nullopt);
}

TEST(RestaurantServiceProfileTest, TheJsonFormReadsBackEqual)
{
    const auto profile = RestaurantServiceProfile::fromSettings(Json::parse(
        R"({"type": "food_truck", "service_model": "off_premise",
            "features": {"takeout": true, "delivery": false}, "order_types": ["takeout", "pickup"]})"));
    const Json form = profile.toJson();
    EXPECT_EQ(form.dump(), Json::parse(R"({"type": "food_truck", "service_model": "off_premise",
        "features": {"delivery": false, "takeout": true}, "order_types": ["takeout", "pickup"]})")
                               .dump());
    EXPECT_EQ(RestaurantServiceProfile::fromSettings(form), profile);
    EXPECT_EQ(RestaurantServiceProfile().toJson()["type"], Json());
}

namespace {

class RestaurantServiceProfileNotifierTest : public ::testing::Test {
protected:
    // A fetch answered when the test says so.
    RestaurantServiceProfileNotifier::Fetch heldFetch()
    {
        return [this]() -> QCoro::Task<Json> {
            ++fetches;
            while (!answer)
                co_await QCoro::sleepFor(1ms);
            co_return *answer;
        };
    }
    std::shared_ptr<RestaurantServiceProfileNotifier> make()
    {
        return std::make_shared<RestaurantServiceProfileNotifier>(kKey, heldFetch(), storage);
    }
    void settle(const std::shared_ptr<RestaurantServiceProfileNotifier> &notifier)
    {
        ASSERT_TRUE(waitUntil([&] { return notifier->tasks().isIdle(); }));
    }

    const QString kKey = QStringLiteral("restaurant_service_profile_21");
    const QString kCounter = QStringLiteral(
        R"({"type": "cafe", "service_model": "counter", "features": {}, "order_types": ["takeout"]})");
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    std::optional<Json> answer;
    int fetches = 0;
};

} // namespace

TEST_F(RestaurantServiceProfileNotifierTest, TheCacheShowsFirstThenTheServerAnswerIsCached)
{
    store->set(kKey, kCounter);
    auto notifier = make();
    ASSERT_TRUE(waitUntil([&] { return notifier->state().loaded(); }));
    EXPECT_EQ(notifier->state().serviceModel(), ServiceProfileModel::counter)
        << "the cached profile";
    EXPECT_EQ(fetches, 1);

    answer = Json{{"data", {{"service_model", "off_premise"}, {"order_types", {"delivery"}}}}};
    settle(notifier);
    EXPECT_EQ(notifier->state().serviceModel(), ServiceProfileModel::offPremise);
    EXPECT_EQ(json::parse(*store->value(kKey)), notifier->state().toJson());
}

TEST_F(RestaurantServiceProfileNotifierTest, ACachedProfileNeverReplacesAnAnswerOrAnApply)
{
    store->set(kKey, kCounter);
    // The server answers while the cache read is still held.
    store->hold();
    answer = Json{{"service_model", "off_premise"}};
    auto notifier = make();
    drainEvents();
    notifier->apply(Json{{"service_model", "table"}});
    EXPECT_EQ(notifier->state().serviceModel(), ServiceProfileModel::table);
    store->release();
    settle(notifier);
    EXPECT_EQ(notifier->state().serviceModel(), ServiceProfileModel::table)
        << "the refresh began before the apply: its cache read and answer are dropped";
    EXPECT_EQ(json::parse(*store->value(kKey)), notifier->state().toJson());

    // A later refresh: its cache read (an older profile) does not replace the one held.
    store->set(kKey, kCounter);
    store->hold();
    answer.reset();
    auto refreshing = notifier->refresh();
    store->release();
    ASSERT_TRUE(waitUntil([&] { return fetches == 2; }));
    drainEvents();
    EXPECT_EQ(notifier->state().serviceModel(), ServiceProfileModel::table);
    answer = Json{{"service_model", "off_premise"}};
    await(std::move(refreshing));
    EXPECT_EQ(notifier->state().serviceModel(), ServiceProfileModel::offPremise);
}

TEST_F(RestaurantServiceProfileNotifierTest, FailuresKeepTheProfileHeld)
{
    store->set(kKey, QStringLiteral("{not json"));
    auto failing = std::make_shared<RestaurantServiceProfileNotifier>(
        kKey,
        []() -> QCoro::Task<Json> {
            throw std::runtime_error("offline");
            co_return Json();
        },
        storage);
    settle(failing);
    EXPECT_EQ(failing->state(), RestaurantServiceProfile()) << "corrupt cache, no server";

    store->set(kKey, kCounter);
    store->failWrites();
    answer = Json{{"service_model", "off_premise"}};
    auto notifier = make();
    settle(notifier);
    EXPECT_EQ(notifier->state().serviceModel(), ServiceProfileModel::offPremise)
        << "a failed write is silent";
    notifier->apply(Json::object());
    settle(notifier);
    EXPECT_EQ(notifier->state().serviceModel(), ServiceProfileModel::table);
}

namespace {

class RestaurantServiceProfileProviderTest : public BackendSessionFixture {
protected:
    AuthState session(StoreBackend backend, const QString &id)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = id, .name = "Reef"}),
                          .selectedStoreBackend = backend});
    }
    std::shared_ptr<RestaurantServiceProfileNotifier> profile()
    {
        return container.notifier(restaurantServiceProfileProvider);
    }
};

} // namespace

TEST_F(RestaurantServiceProfileProviderTest, ARestaurantFetchesItsSettingsAndCachesUnderItsId)
{
    store->set(StorageKeys::selectedRestaurantId, QStringLiteral("21"));
    restaurant.onJson("GET", "/api/v1/restaurant/settings",
                      Json{{"data", {{"features", {{"counter_service", true}}}}}});
    overrideAuth(container, session(StoreBackend::restaurant, "21"));
    auto watching =
        container.listen(restaurantServiceProfileProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(
        waitUntil([&] { return profile()->tasks().isIdle() && profile()->state().loaded(); }));

    EXPECT_EQ(profile()->state().homeDestination(), "floor");
    EXPECT_EQ(restaurant.lastRequest().header("X-Restaurant-Id"), "21");
    ASSERT_TRUE(store->contains("restaurant_service_profile_21"));
    EXPECT_EQ(json::parse(*store->value("restaurant_service_profile_21")),
              profile()->state().toJson());
}

TEST_F(RestaurantServiceProfileProviderTest, ARetailStoreKeepsTheDefaultAndTouchesNoStorage)
{
    restaurant.onJson("GET", "/api/v1/restaurant/settings", Json{{"service_model", "counter"}});
    overrideAuth(container, session(StoreBackend::retail, "21"));
    auto watching =
        container.listen(restaurantServiceProfileProvider, [](const auto *, const auto &) {});
    drainEvents();
    EXPECT_EQ(container.read(restaurantServiceProfileProvider), RestaurantServiceProfile());
    EXPECT_TRUE(store->calls().isEmpty());
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(RestaurantServiceProfileProviderTest, ANewRestaurantStartsFromTheDefaultAgain)
{
    store->set("restaurant_service_profile_21", QStringLiteral(R"({"service_model": "counter"})"));
    restaurant.on("GET", "/api/v1/restaurant/settings",
                  FakeResponse::json(200, Json{{"service_model", "off_premise"}}).withDelay(10s));
    auto auth = overrideAuth(container, session(StoreBackend::restaurant, "21"));
    auto watching =
        container.listen(restaurantServiceProfileProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return profile()->state().loaded(); }));
    const auto first = profile();

    auth->set(session(StoreBackend::restaurant, "22"));
    EXPECT_NE(profile(), first);
    EXPECT_EQ(profile()->state(), RestaurantServiceProfile()) << "nothing cached for 22";
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 2; }));
    clock.advance(10s);
    ASSERT_TRUE(waitUntil([&] { return profile()->state().loaded(); }));
    EXPECT_EQ(first->state().serviceModel(), ServiceProfileModel::counter)
        << "the old holder's answer dropped";
    EXPECT_TRUE(store->contains("restaurant_service_profile_22"));
}
