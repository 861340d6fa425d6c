// The restaurant settings holder over the real session holder and the restaurant client on
// loopback: the four documents requested side by side and taken in one change, the profile
// check, the hand-over to the service profile and the session, the write guard and reload
// rules, answers dropped after a restaurant switch, and the two read-only entries.

#include "features/restaurant/common/state/restaurant_settings_provider.h"

#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kSettingsHolderProfilePath = u"/api/v1/restaurant"_s;
const QString kSettingsHolderHoursPath = u"/api/v1/restaurant/hours"_s;
const QString kSettingsHolderSettingsPath = u"/api/v1/restaurant/settings"_s;
const QString kSettingsHolderStationsPath = u"/api/v1/kitchen/stations"_s;

Json settingsHolderProfileAnswer(const Json &id = "21")
{
    return Json{{"data",
                 {{"id", id},
                  {"name", "Reef Grill"},
                  {"currency", "EUR"},
                  {"timezone", "Indian/Maldives"}}}};
}

// Without "data": the answer itself is the settings document.
const Json kSettingsHolderSettingsAnswer = Json::parse(R"({
    "service_model": "counter",
    "settings": {"auto_print": true},
    "features": {"reservations": false},
    "tax_config": {"default_rate": 0.08},
    "tip_config": {"tip_percentages": [10, 15]},
    "receipt_config": "not a map"
})");

class RestaurantSettingsProviderTest : public SessionHolderFixture {
protected:
    RestaurantSettingsProviderTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        restaurant.on("GET", kSettingsHolderProfilePath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, profileAnswer).withDelay(delay);
                      });
        restaurant.on("GET", kSettingsHolderHoursPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json::parse(R"({"data": {"hours": [
                                     {"day": "monday", "open": "09:00", "close": "17:00"}]}})"))
                              .withDelay(delay);
                      });
        restaurant.on(
            "GET", kSettingsHolderSettingsPath,
            [this](const RecordedRequest &request, const RouteParams &) {
                if (request.header("X-Restaurant-Id") != "21")
                    return FakeResponse::json(200, Json{{"service_model", "off_premise"}})
                        .withDelay(delay);
                return FakeResponse::json(200, kSettingsHolderSettingsAnswer).withDelay(delay);
            });
        restaurant.on("GET", kSettingsHolderStationsPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(
                                     200, Json::parse(R"({"stations": [{"id": "s1"}, 5, "x"]})"))
                              .withDelay(delay);
                      });
        restaurant.on("PUT", kSettingsHolderProfilePath,
                      [this](const RecordedRequest &request, const RouteParams &) {
                          Json answer = settingsHolderProfileAnswer();
                          answer["data"].update(request.json());
                          return FakeResponse::json(200, answer).withDelay(writeDelay);
                      });
        restaurant.on("PUT", kSettingsHolderSettingsPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          if (failWrites)
                              return FakeResponse::json(422, Json{{"message", "Bad tip preset"}});
                          return FakeResponse::json(200, Json{{"data", Json::object()}})
                              .withDelay(writeDelay);
                      });
        restaurant.onJson("PUT", kSettingsHolderHoursPath, Json::object());

        start(restaurantSession(u"21"_s));
        // The service profile is made and settled first, so the requests below are the
        // settings holder's own.
        profileWatch =
            container.listen(restaurantServiceProfileProvider, [](const auto *, const auto &) {});
        settingsWatch =
            container.listen(restaurantSettingsProvider, [](const auto *, const auto &) {});
        EXPECT_TRUE(waitUntil([&] { return serviceProfile()->tasks().isIdle(); }));
        restaurant.clearRequests();
    }

    static AuthState restaurantSession(const QString &id)
    {
        return AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel(
                 {.id = id, .name = "Reef", .currency = u"MVR"_s, .countryCode = u"MV"_s}),
             .selectedStoreBackend = StoreBackend::restaurant});
    }

    std::shared_ptr<RestaurantSettingsNotifier> settings()
    {
        return container.notifier(restaurantSettingsProvider);
    }
    RestaurantSettingsState settingsState() { return container.read(restaurantSettingsProvider); }
    std::shared_ptr<RestaurantServiceProfileNotifier> serviceProfile()
    {
        return container.notifier(restaurantServiceProfileProvider);
    }
    int count(const QByteArray &method, const QString &path)
    {
        return restaurant.count(method, path);
    }

    Json profileAnswer = settingsHolderProfileAnswer();
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds writeDelay{0};
    bool failWrites = false;
    Subscription profileWatch;
    Subscription settingsWatch;
};

} // namespace

TEST_F(RestaurantSettingsProviderTest, TheFourDocumentsAreAskedAtOnceAndTakenInOneChange)
{
    delay = 1s;
    int changes = 0;
    auto counting = container.listen(restaurantSettingsProvider,
                                     [&](const auto *, const auto &) { ++changes; });
    auto loading = settings()->load();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 4; }))
        << "all four wait for their answers at the same time";
    for (const QString &path : {kSettingsHolderProfilePath, kSettingsHolderHoursPath,
                                kSettingsHolderSettingsPath, kSettingsHolderStationsPath}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(restaurant.requests("GET", path).size(), 1);
        EXPECT_EQ(restaurant.requests("GET", path).front().header("X-Restaurant-Id"), "21");
    }
    EXPECT_EQ(restaurant.requests("GET", kSettingsHolderStationsPath).front().rawQuery, "");
    EXPECT_TRUE(settingsState().isLoading);
    EXPECT_EQ(changes, 1) << "the start";

    clock.advance(1s);
    await(std::move(loading));
    EXPECT_EQ(changes, 2) << "one change with every document";
    const RestaurantSettingsState state = settingsState();
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_EQ(state.profile,
              RestaurantProfileRecord::fromJson(settingsHolderProfileAnswer()["data"]));
    ASSERT_EQ(state.hours.entries.size(), 1);
    EXPECT_EQ(state.hours.entries.at(0).day, u"monday"_s);
    EXPECT_EQ(state.hours.entries.at(0).close, u"17:00"_s);
    EXPECT_EQ(state.settings.rules, (FlagMap{{u"auto_print"_s, true}}));
    EXPECT_EQ(state.features.switches, (FlagMap{{u"reservations"_s, false}}));
    EXPECT_EQ(state.taxConfig.defaultRate, 0.08);
    EXPECT_EQ(state.tipConfig.tipPercentages, (QList<double>{10, 15}));
    EXPECT_EQ(state.receiptConfig, RestaurantReceiptConfig());
    EXPECT_EQ(state.stations, (QList<RestaurantKitchenStation>{{.id = u"s1"_s}}));

    // Handed on: the settings document to the service profile, the profile to the session.
    EXPECT_EQ(serviceProfile()->state().serviceModel(), RestaurantServiceModel::counter);
    EXPECT_FALSE(serviceProfile()->state().feature(u"reservations"_s));
    ASSERT_TRUE(this->state().selectedStore());
    EXPECT_EQ(this->state().selectedStore()->currency(), "EUR");
    EXPECT_EQ(this->state().selectedStore()->timezone(), "Indian/Maldives");
    EXPECT_EQ(this->state().selectedStore()->name(), "Reef Grill");
}

TEST_F(RestaurantSettingsProviderTest, AProfileOfAnotherShapeOrRestaurantFailsTheLoad)
{
    await(settings()->load());
    const RestaurantSettingsState loaded = settingsState();
    ASSERT_EQ(loaded.error, std::nullopt);

    Json noTimezone = settingsHolderProfileAnswer();
    noTimezone["data"].erase("timezone");
    Json numericCurrency = settingsHolderProfileAnswer();
    numericCurrency["data"]["currency"] = 978;
    for (const Json &bad : {settingsHolderProfileAnswer(21), settingsHolderProfileAnswer("22"),
                            noTimezone, numericCurrency, Json::object()}) {
        SCOPED_TRACE(bad.dump());
        profileAnswer = bad;
        await(settings()->load());
        const RestaurantSettingsState failed = settingsState();
        EXPECT_FALSE(failed.isLoading);
        ASSERT_TRUE(failed.error);
        EXPECT_TRUE(failed.error->contains(RestaurantSettingsNotifier::invalidProfileMessage()))
            << failed.error->toStdString();
        EXPECT_EQ(failed.profile, loaded.profile) << "what was loaded before stays";
        EXPECT_EQ(failed.stations, loaded.stations);
    }

    settings()->clearError();
    EXPECT_EQ(settingsState().error, std::nullopt);
}

TEST_F(RestaurantSettingsProviderTest, ARefusedCurrencyOrAFailedRequestEndsTheLoadWithItsText)
{
    profileAnswer["data"]["currency"] = "eur";
    await(settings()->load());
    ASSERT_TRUE(settingsState().error);
    EXPECT_TRUE(settingsState().error->contains(u"Restaurant currency or timezone is invalid."_s));
    EXPECT_EQ(settingsState().profile, std::nullopt);

    profileAnswer = settingsHolderProfileAnswer();
    restaurant.onJson("GET", kSettingsHolderStationsPath, Json{{"message", "Kitchen offline"}},
                      503);
    await(settings()->load());
    ASSERT_TRUE(settingsState().error);
    EXPECT_TRUE(settingsState().error->contains(u"Kitchen offline"_s));
    EXPECT_FALSE(settingsState().isLoading);
}

TEST_F(RestaurantSettingsProviderTest, OnlyAConceptChangeReloadsAfterAProfileUpdate)
{
    struct Case {
        const char *changes;
        bool reloads;
    };
    const Case cases[] = {
        {R"({"name": "New"})", false},
        {R"({"type": "fine_dining"})", true},
        {R"({"apply_type_defaults": true})", true},
        {R"({"apply_type_defaults": "true", "name": "New"})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.changes);
        restaurant.clearRequests();
        EXPECT_TRUE(await(settings()->updateProfile(Json::parse(c.changes))));
        EXPECT_EQ(count("GET", kSettingsHolderSettingsPath), c.reloads ? 1 : 0);
        EXPECT_EQ(count("GET", kSettingsHolderStationsPath), c.reloads ? 1 : 0);
        EXPECT_FALSE(settingsState().isSaving);
        ASSERT_TRUE(settingsState().profile);
        EXPECT_EQ(settingsState().profile->name.toStdString(),
                  Json::parse(c.changes).value("name", "Reef Grill"));
    }
}

TEST_F(RestaurantSettingsProviderTest, ASuccessfulProfileUpdateReadsTheDeliveryRegionAgain)
{
    // Loaded first, so the update below leaves the session as it is: only the update itself
    // can make the region read again.
    await(settings()->load());
    auto watching =
        container.listen(restaurantDeliveryRegionProvider, [](const auto *, const auto &) {});
    const auto region = [&] { return container.read(restaurantDeliveryRegionProvider); };
    ASSERT_TRUE(waitUntil([&] { return region().hasValue() && !region().isLoading(); }));
    EXPECT_EQ(region().value(), (RestaurantDeliveryRegion{.country = u"MV"_s}));

    profileAnswer["data"]["city"] = "Addu";
    EXPECT_TRUE(await(settings()->updateProfile(Json{{"name", "Reef Grill"}})));
    ASSERT_TRUE(waitUntil([&] { return region().hasValue() && !region().isLoading(); }));
    EXPECT_EQ(region().value(), (RestaurantDeliveryRegion{.city = u"Addu"_s, .country = u"MV"_s}));
}

TEST_F(RestaurantSettingsProviderTest, OneWriteAtATimeAndNoLoadDuringIt)
{
    writeDelay = 1s;
    auto updating = settings()->updateProfile(Json{{"name", "New"}});
    ASSERT_TRUE(waitUntil([&] { return count("PUT", kSettingsHolderProfilePath) == 1; }));
    EXPECT_TRUE(settingsState().isSaving);

    EXPECT_FALSE(await(settings()->updateSettings(Json{{"tip_config", Json::object()}})));
    EXPECT_FALSE(await(settings()->updateHours(Json{{"hours", Json::array()}})));
    EXPECT_FALSE(await(settings()->updateProfile(Json{{"name", "Other"}})));
    await(settings()->load());
    EXPECT_EQ(restaurant.requests().size(), 1) << "nothing else was sent";

    clock.advance(1s);
    EXPECT_TRUE(await(std::move(updating)));
    EXPECT_FALSE(settingsState().isSaving);
    ASSERT_TRUE(settingsState().profile);
    EXPECT_EQ(settingsState().profile->name, u"New"_s);
}

TEST_F(RestaurantSettingsProviderTest, SettingsAndHoursWritesReloadAndAFailureKeepsTheDocuments)
{
    const Json hours = Json::parse(R"({"hours": [{"day": 1, "open": "09:00"}]})");
    EXPECT_TRUE(await(settings()->updateHours(hours)));
    EXPECT_EQ(restaurant.requests("PUT", kSettingsHolderHoursPath).front().json().dump(),
              hours.dump());
    EXPECT_EQ(count("GET", kSettingsHolderSettingsPath), 1) << "reloaded";
    const RestaurantSettingsState loaded = settingsState();
    EXPECT_EQ(loaded.taxConfig.defaultRate, 0.08);

    failWrites = true;
    EXPECT_FALSE(await(settings()->updateSettings(Json{{"tip_config", {{"presets", {0}}}}})));
    ASSERT_TRUE(settingsState().error);
    EXPECT_TRUE(settingsState().error->contains(u"Bad tip preset"_s));
    EXPECT_FALSE(settingsState().isSaving);
    EXPECT_EQ(settingsState().taxConfig, loaded.taxConfig);
    EXPECT_EQ(count("GET", kSettingsHolderSettingsPath), 1) << "no reload after a failure";
}

TEST_F(RestaurantSettingsProviderTest, AnswersForARestaurantNoLongerSelectedAreDropped)
{
    delay = 1s;
    const auto before = settings();
    auto loading = before->load();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 4; }));

    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Reef Cafe", .currency = u"MVR"_s});
    });
    const auto after = settings();
    EXPECT_NE(after, before) << "a new holder for the new restaurant";
    EXPECT_EQ(after->state(), RestaurantSettingsState());
    // 22's own service profile asks for its settings too.
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 5; }));

    clock.advance(1s);
    await(std::move(loading));
    ASSERT_TRUE(waitUntil([&] { return serviceProfile()->state().loaded(); }));
    drainEvents();
    EXPECT_TRUE(before->state().isLoading) << "the old holder's answer is dropped";
    EXPECT_EQ(after->state(), RestaurantSettingsState());
    EXPECT_EQ(serviceProfile()->state().serviceModel(), RestaurantServiceModel::offPremise)
        << "22's profile is its own, not 21's settings";
    EXPECT_EQ(this->state().selectedStore()->currency(), "MVR");
}

TEST_F(RestaurantSettingsProviderTest, FinancialSettingsAreTheSettingsDocumentOfARestaurant)
{
    auto watching =
        container.listen(restaurantFinancialSettingsProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(waitUntil(
        [&] { return !container.read(restaurantFinancialSettingsProvider).isLoading(); }));
    EXPECT_EQ(container.read(restaurantFinancialSettingsProvider).value(),
              RestaurantFinancialSettings::fromJson(kSettingsHolderSettingsAnswer));
    EXPECT_EQ(container.read(restaurantFinancialSettingsProvider).value().tipConfig.tipPercentages,
              (QList<double>{10, 15}));

    restaurant.clearRequests();
    holder->update([](AuthState::Fields &f) { f.selectedStoreBackend = StoreBackend::retail; });
    ASSERT_TRUE(waitUntil(
        [&] { return !container.read(restaurantFinancialSettingsProvider).isLoading(); }));
    EXPECT_EQ(container.read(restaurantFinancialSettingsProvider).value(),
              RestaurantFinancialSettings());
    EXPECT_TRUE(restaurant.requests().isEmpty()) << "a retail store asks nothing";
}

TEST_F(RestaurantSettingsProviderTest, TheDeliveryRegionComesFromTheProfile)
{
    profileAnswer = Json::parse(R"({"data": {"data": {"address": {"city": "  Male ", "zip": 77,
        "state": "  "}, "postal_code": 1, "city": "Hulhumale"}}})");
    auto watching =
        container.listen(restaurantDeliveryRegionProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(
        waitUntil([&] { return !container.read(restaurantDeliveryRegionProvider).isLoading(); }));
    EXPECT_EQ(container.read(restaurantDeliveryRegionProvider).value().toJson().dump(),
              Json::parse(R"({"city": "Male", "zip": "77", "country": "MV"})").dump());

    holder->update([](AuthState::Fields &f) { f.selectedStore.reset(); });
    ASSERT_TRUE(
        waitUntil([&] { return !container.read(restaurantDeliveryRegionProvider).isLoading(); }));
    EXPECT_EQ(container.read(restaurantDeliveryRegionProvider).value(), RestaurantDeliveryRegion());
    EXPECT_EQ(container.read(restaurantDeliveryRegionProvider).value().toJson(), Json::object());
}

TEST(RestaurantDeliveryRegionTest, TheAddressWinsOverTheTopLevelAndTheFallbackComesLast)
{
    struct Case {
        const char *answer;
        const char *region;
    };
    const Case cases[] = {
        {R"({"data": {"data": {"address": {"city": " Berlin  ", "zip": 77}, "postal_code": 1}}})",
         R"({"city": "Berlin", "zip": "77", "country": "DE"})"},
        {R"({"address": {"postal_code": "10115", "zip": 77}, "zip": 2})",
         R"({"zip": "10115", "country": "DE"})"},
        {R"({"address": "Main St", "city": "Munich", "state": "BY", "zip": 2, "country": " AT "})",
         R"({"city": "Munich", "state": "BY", "zip": "2", "country": "AT"})"},
        {R"({"address": {"country": null}, "city": null})", R"({"country": "DE"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(
            RestaurantDeliveryRegion::fromProfile(Json::parse(c.answer), u"DE"_s).toJson().dump(),
            Json::parse(c.region).dump());
    }
    EXPECT_EQ(RestaurantDeliveryRegion::fromProfile(Json::object(), QString()),
              RestaurantDeliveryRegion());
}

TEST(RestaurantSettingsStateTest, CopyWithKeepsWhatIsNotGivenAndClearErrorWins)
{
    RestaurantSettingsState state;
    state.error = u"Exception: offline"_s;
    state.tipConfig.tipPercentages = QList<double>{10};

    RestaurantSettingsState::Changes saving;
    saving.isSaving = true;
    const auto next = state.copyWith(saving);
    EXPECT_TRUE(next.isSaving);
    EXPECT_EQ(next.error, state.error);
    EXPECT_EQ(next.tipConfig, state.tipConfig);

    RestaurantSettingsState::Changes cleared;
    cleared.error = u"ignored"_s;
    cleared.clearError = true;
    EXPECT_EQ(state.copyWith(cleared).error, std::nullopt);
}
