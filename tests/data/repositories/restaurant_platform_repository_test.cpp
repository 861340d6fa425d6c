#include "data/repositories/restaurant_platform_repository.h"

#include "data/api/endpoints/restaurant_platform_api.h"
#include "data/api/request_failure.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/failure_of.h"
#include "support/fake_backend.h"
#include "support/in_memory_secure_store.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString restaurantExchangePath = RestaurantPlatformApi::ssoExchangePath();
const QString bootstrapPath = RestaurantPlatformApi::bootstrapPath();
const QString tokenKey = StorageKeys::authTokenRestaurant;
const QString selectedKey = StorageKeys::selectedRestaurantId;
const QString accessKey = StorageKeys::kelvraAccessToken;

Json restaurant(Json id, const char *name = "Reef Grill")
{
    return Json{{"id", std::move(id)}, {"name", name}, {"slug", "reef-grill"}};
}

QStringList idsOf(const QList<Json> &restaurants)
{
    QStringList out;
    for (const Json &r : restaurants)
        out << json::textOf(fieldOf(r, "id"));
    return out;
}

// The repository as the container builds it, over a loopback backend and an in-memory store.
class RestaurantPlatformRepositoryTest : public ::testing::Test {
protected:
    RestaurantPlatformRepositoryTest()
    {
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.restaurantApiBaseUrl = backend.baseUrl().toString();
            return config;
        });
        container.overrideProvider(secureStorageProvider, [this](Ref &) {
            return std::make_shared<SecureStorageService>(store);
        });
        store->setAsync(true);
    }

    RestaurantPlatformRepository &repository()
    {
        return *container.read(restaurantPlatformRepositoryProvider);
    }

    FakeBackend backend;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    ProviderContainer container;
};

} // namespace

TEST_F(RestaurantPlatformRepositoryTest, AccountExchangeStoresTheTokenAndLoadsRestaurants)
{
    store->set(tokenKey, QStringLiteral("scoped-to-old-restaurant"));
    store->set(selectedKey, QStringLiteral("r-old"));
    backend.onJson("POST", restaurantExchangePath, Json{{"data", {{"token", "rt-account"}}}});
    backend.onJson("GET", bootstrapPath,
                   Json{{"data",
                         {{"restaurants", Json::array({Json{{"id", 12},
                                                            {"name", "Reef Grill"},
                                                            {"slug", "reef-grill"},
                                                            {"currency", "MVR"},
                                                            {"website", "https://reef.mv"},
                                                            {"pivot", {{"role", "owner"}}}}})}}},
                        {"profile_incomplete", {{"phone", true}}}});

    const auto result = await(repository().exchangeAndLoad(QStringLiteral("acc-1")));

    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->restaurants.size(), 1);
    const UnifiedStore &entry = result->restaurants.first();
    EXPECT_EQ(entry.id(), QStringLiteral("12"));
    EXPECT_EQ(entry.backend(), StoreBackend::restaurant);
    EXPECT_EQ(entry.currency(), QStringLiteral("MVR"));
    EXPECT_EQ(entry.storefrontUrl(), QStringLiteral("https://reef.mv"));
    EXPECT_TRUE(entry.isOwner());
    EXPECT_EQ(result->profileIncomplete, (FlagMap{{QStringLiteral("phone"), true}}));

    const auto exchange = backend.requests("POST", restaurantExchangePath);
    ASSERT_EQ(exchange.size(), 1);
    EXPECT_EQ(exchange.first().json().dump(),
              R"({"access_token":"acc-1","device_name":"windows"})");
    EXPECT_EQ(backend.count("GET", bootstrapPath), 1);

    EXPECT_EQ(store->value(tokenKey), QStringLiteral("rt-account"));
    EXPECT_FALSE(store->contains(selectedKey));
    EXPECT_EQ(store->callLogWithoutSessionReads(),
              (QStringList{QStringLiteral("delete auth_token_restaurant"),
                           QStringLiteral("delete selected_restaurant_id"),
                           QStringLiteral("write auth_token_restaurant")}));
}

// Answers without the "data" wrapper read into the same entries.
TEST_F(RestaurantPlatformRepositoryTest, AccountExchangeReadsUnwrappedAnswers)
{
    backend.onJson("POST", restaurantExchangePath,
                   Json{{"token", "rt-2"},
                        {"profile_incomplete", true},
                        {"profile_incomplete_fields", Json::array({"email"})}});
    backend.onJson("GET", bootstrapPath,
                   Json{{"restaurants",
                         Json::array({Json{
                             {"id", 40}, {"role", "admin"}, {"restaurant", restaurant("r-9")}}})}});

    const auto result = await(repository().exchangeAndLoad(QStringLiteral("acc-2")));

    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->restaurants.size(), 1);
    EXPECT_EQ(result->restaurants.first().id(), QStringLiteral("r-9"));
    EXPECT_EQ(result->restaurants.first().role(), QStringLiteral("admin"));
    EXPECT_TRUE(result->restaurants.first().isAdmin());
    EXPECT_FALSE(result->restaurants.first().isOwner());
    EXPECT_EQ(result->profileIncomplete, (FlagMap{{QStringLiteral("email"), true}}));
    EXPECT_EQ(store->value(tokenKey), QStringLiteral("rt-2"));
}

TEST_F(RestaurantPlatformRepositoryTest, AccountExchangeFailuresLeaveNoRestaurantToken)
{
    const struct {
        const char *name;
        FakeResponse exchange;
        FakeResponse bootstrap;
        int bootstrapRequests;
    } cases[] = {
        {"no token", FakeResponse::json(200, Json{{"data", {{"token", ""}}}}),
         FakeResponse::json(200, Json::object()), 0},
        {"null token", FakeResponse::json(200, Json{{"token", nullptr}}),
         FakeResponse::json(200, Json::object()), 0},
        {"exchange refused", FakeResponse::json(401, Json{{"message", "Unauthenticated."}}),
         FakeResponse::json(200, Json::object()), 0},
        {"bootstrap server error", FakeResponse::json(200, Json{{"token", "rt-3"}}),
         FakeResponse::json(500, Json{{"message", "boom"}}), 1},
        {"restaurant of the wrong shape", FakeResponse::json(200, Json{{"token", "rt-3"}}),
         FakeResponse::json(200,
                            Json{{"restaurants", Json::array({Json{{"id", 1}, {"currency", 5}}})}}),
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        backend.on("POST", restaurantExchangePath, c.exchange);
        backend.on("GET", bootstrapPath, c.bootstrap);
        store->set(tokenKey, QStringLiteral("old"));
        store->set(selectedKey, QStringLiteral("r-old"));

        EXPECT_EQ(await(repository().exchangeAndLoad(QStringLiteral("acc"))), std::nullopt);
        EXPECT_FALSE(store->contains(tokenKey));
        EXPECT_FALSE(store->contains(selectedKey));
        EXPECT_EQ(backend.count("GET", bootstrapPath), c.bootstrapRequests);
    }
}

TEST_F(RestaurantPlatformRepositoryTest, AccountExchangeNeverFailsWhenStorageDoes)
{
    store->failAll();
    EXPECT_EQ(await(repository().exchangeAndLoad(QStringLiteral("acc"))), std::nullopt);
    EXPECT_EQ(backend.requests().size(), 0);
}

TEST_F(RestaurantPlatformRepositoryTest, BootstrapListIsChosenByShape)
{
    const Json one = Json::array({restaurant("a")});
    const struct {
        const char *name;
        Json answer;
        QStringList ids;
    } cases[] = {
        {"data restaurants", Json{{"data", {{"restaurants", one}}}}, {"a"}},
        {"first list wins even when empty",
         Json{{"data", {{"restaurants", Json::array()}, {"user", {{"restaurants", one}}}}}},
         {}},
        {"user's list when data has none",
         Json{{"data", {{"restaurants", "none"}, {"user", {{"restaurants", one}}}}}},
         {"a"}},
        {"top level without data", Json{{"restaurants", one}}, {"a"}},
        {"top level beside a data object",
         Json{{"data", {{"user", "x"}}}, {"restaurants", one}},
         {"a"}},
        {"no list anywhere", Json{{"data", {{"restaurants", {{"id", 1}}}}}}, {}},
        {"not an object at all", Json("text"), {}},
        {"non-objects skipped, entries without id dropped",
         Json{{"restaurants",
               Json::array({7, restaurant("b"), Json{{"name", "no id"}}, Json{{"id", nullptr}},
                            Json{{"id", 1}, {"restaurant", {{"name", "no id"}}}}, restaurant(3)})}},
         {"b", "3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(RestaurantPlatformRepository::extractRestaurants(c.answer)), c.ids);
    }
}

TEST_F(RestaurantPlatformRepositoryTest, MembershipEntryBecomesItsRestaurantWithAPivot)
{
    const struct {
        const char *name;
        Json entry;
        Json expected;
    } cases[] = {
        {"membership id and role",
         Json{{"id", 5}, {"role", "owner"}, {"restaurant", restaurant("r1")}},
         Json{{"id", "r1"},
              {"name", "Reef Grill"},
              {"slug", "reef-grill"},
              {"pivot", {{"id", 5}, {"role", "owner"}}}}},
        {"entry pivot overwrites the restaurant's pivot",
         Json{{"pivot", {{"role", "manager"}, {"is_admin", true}}},
              {"restaurant", {{"id", "r2"}, {"pivot", {{"role", "server"}, {"since", "2024"}}}}}},
         Json{{"id", "r2"},
              {"pivot", {{"role", "manager"}, {"since", "2024"}, {"is_admin", true}}}}},
        {"a plain restaurant stays as it is", restaurant("r3"), restaurant("r3")},
        {"nothing but the restaurant", Json{{"restaurant", {{"id", 8}}}}, Json{{"id", 8}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Json> unwrapped =
            RestaurantPlatformRepository::unwrapRestaurantEntry(c.entry);
        ASSERT_TRUE(unwrapped.has_value());
        EXPECT_EQ(unwrapped->dump(), c.expected.dump());
    }
}

TEST_F(RestaurantPlatformRepositoryTest, ProfileFlagsFromExchangeOrBootstrap)
{
    const QString email = QStringLiteral("email");
    const struct {
        const char *name;
        Json exchange;
        Json bootstrap;
        std::optional<FlagMap> expected;
    } cases[] = {
        {"object keeps false members",
         Json{{"profile_incomplete", {{"email", true}, {"phone", false}, {"name", "yes"}}}},
         Json::object(),
         FlagMap{{email, true}, {QStringLiteral("phone"), false}, {QStringLiteral("name"), false}}},
        {"only false still a map", Json{{"profile_incomplete", {{"email", false}}}}, Json::object(),
         FlagMap{{email, false}}},
        {"empty object", Json{{"profile_incomplete", Json::object()}}, Json::object(),
         std::nullopt},
        {"true with fields",
         Json{{"profile_incomplete", true}, {"profile_incomplete_fields", Json::array({"email"})}},
         Json::object(), FlagMap{{email, true}}},
        {"true without fields", Json{{"profile_incomplete", true}}, Json::object(),
         FlagMap{{QStringLiteral("_unknown"), true}}},
        {"true with an empty list",
         Json{{"profile_incomplete", true}, {"profile_incomplete_fields", Json::array()}},
         Json::object(), std::nullopt},
        {"true, fields from the bootstrap top level", Json{{"profile_incomplete", true}},
         Json{{"profile_incomplete_fields", Json::array({"phone", 2})}},
         FlagMap{{QStringLiteral("phone"), true}, {QStringLiteral("2"), true}}},
        {"bootstrap top level when the exchange has none", Json{{"token", "t"}},
         Json{{"profile_incomplete", {{"email", true}}}}, FlagMap{{email, true}}},
        {"never from inside the bootstrap's data", Json::object(),
         Json{{"data", {{"profile_incomplete", {{"email", true}}}}}}, std::nullopt},
        {"the exchange wins", Json{{"profile_incomplete", false}},
         Json{{"profile_incomplete", {{"email", true}}}}, std::nullopt},
        {"text is nothing", Json{{"profile_incomplete", "true"}}, Json::object(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RestaurantPlatformRepository::extractProfileIncomplete(c.exchange, c.bootstrap),
                  c.expected);
    }
}

TEST_F(RestaurantPlatformRepositoryTest, RestaurantExchangeStoresTheScopedTokenThenTheId)
{
    store->set(accessKey, QStringLiteral("acc-7"));
    backend.onJson("POST", restaurantExchangePath, Json{{"data", {{"token", "rt-scoped"}}}});

    EXPECT_EQ(await(repository().exchangeForRestaurant(QStringLiteral("r 5/x"))),
              QStringLiteral("rt-scoped"));

    EXPECT_EQ(backend.lastRequest().json().dump(),
              R"({"access_token":"acc-7","restaurant_id":"r 5/x","device_name":"windows"})");
    EXPECT_EQ(store->value(tokenKey), QStringLiteral("rt-scoped"));
    EXPECT_EQ(store->value(selectedKey), QStringLiteral("r 5/x"));
    EXPECT_EQ(store->callLogWithoutSessionReads(),
              (QStringList{QStringLiteral("read kelvra_access_token"),
                           QStringLiteral("write auth_token_restaurant"),
                           QStringLiteral("write selected_restaurant_id")}));
}

TEST_F(RestaurantPlatformRepositoryTest, RestaurantExchangeWithoutAccessTokenOrIdSendsNothing)
{
    EXPECT_EQ(await(repository().exchangeForRestaurant(QStringLiteral("r1"))), std::nullopt);
    store->set(accessKey, QString());
    EXPECT_EQ(await(repository().exchangeForRestaurant(QStringLiteral("r1"))), std::nullopt);
    store->set(accessKey, QStringLiteral("acc"));
    EXPECT_EQ(await(repository().exchangeForRestaurant(QString())), std::nullopt);
    EXPECT_EQ(backend.requests().size(), 0);
}

// Switching restaurants: a failed exchange must not leave the previous restaurant's token to
// go out under the new selection.
TEST_F(RestaurantPlatformRepositoryTest, FailedRestaurantExchangeRemovesThePreviousToken)
{
    const struct {
        const char *name;
        FakeResponse answer;
    } cases[] = {
        {"server error", FakeResponse::json(503, Json{{"message", "down"}})},
        {"no token", FakeResponse::json(200, Json{{"data", {{"token", nullptr}}}})},
        {"token of the wrong type", FakeResponse::json(200, Json{{"token", 42}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store->set(accessKey, QStringLiteral("acc"));
        store->set(tokenKey, QStringLiteral("scoped-to-r1"));
        store->set(selectedKey, QStringLiteral("r2"));
        backend.on("POST", restaurantExchangePath, c.answer);

        EXPECT_EQ(await(repository().exchangeForRestaurant(QStringLiteral("r2"))), std::nullopt);
        EXPECT_FALSE(store->contains(tokenKey));
        EXPECT_EQ(store->value(selectedKey), QStringLiteral("r2"));
    }
}

TEST_F(RestaurantPlatformRepositoryTest, CreateRestaurantWithAStoredTokenDoesNotExchange)
{
    store->set(tokenKey, QStringLiteral("rt-account"));
    backend.onJson("POST", RestaurantPlatformApi::restaurantsPath(),
                   Json{{"data",
                         {{"restaurant",
                           {{"id", 77},
                            {"name", "Lagoon"},
                            {"slug", "lagoon"},
                            {"pivot", {{"role", "owner"}}}}}}}},
                   201);
    const Json body{
        {"name", "Lagoon"}, {"slug", "lagoon"}, {"email", "a@b.mv"}, {"type", "casual_dining"}};

    const UnifiedStore created =
        await(repository().createRestaurant(QStringLiteral("idem-1"), body));

    EXPECT_EQ(created.id(), QStringLiteral("77"));
    EXPECT_EQ(created.name(), QStringLiteral("Lagoon"));
    EXPECT_EQ(created.backend(), StoreBackend::restaurant);
    EXPECT_TRUE(created.isOwner());
    ASSERT_EQ(backend.requests().size(), 1);
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.path, RestaurantPlatformApi::restaurantsPath());
    EXPECT_EQ(request.header("Idempotency-Key"), "idem-1");
    EXPECT_EQ(request.json().dump(), body.dump());
}

TEST_F(RestaurantPlatformRepositoryTest, CreateRestaurantExchangesFirstWhenNoTokenIsStored)
{
    store->set(accessKey, QStringLiteral("acc-9"));
    backend.onJson("POST", restaurantExchangePath, Json{{"token", "rt-new"}});
    backend.onJson("POST", RestaurantPlatformApi::restaurantsPath(),
                   Json{{"id", "r-1"}, {"name", "Atoll"}, {"slug", "atoll"}});

    EXPECT_EQ(await(repository().createRestaurant(QStringLiteral("k"), Json::object())).id(),
              QStringLiteral("r-1"));

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, restaurantExchangePath);
    EXPECT_EQ(requests[0].json().dump(), R"({"access_token":"acc-9","device_name":"windows"})");
    EXPECT_EQ(requests[1].path, RestaurantPlatformApi::restaurantsPath());
    EXPECT_EQ(store->value(tokenKey), QStringLiteral("rt-new"));
}

TEST_F(RestaurantPlatformRepositoryTest, CreateRestaurantFailures)
{
    const QString restaurants = RestaurantPlatformApi::restaurantsPath();
    const struct {
        const char *name;
        std::optional<QString> accessToken;
        std::optional<QString> restaurantToken;
        Json exchange;
        Json created;
        const char *message;
        int exchanges;
        int creations;
    } cases[] = {
        {"no account", std::nullopt, std::nullopt, Json::object(), Json::object(),
         "Bad state: Sign in again before creating a restaurant.", 0, 0},
        {"exchange gives no token", QStringLiteral("acc"), std::nullopt,
         Json{{"data", {{"token", ""}}}}, Json::object(),
         "Bad state: Restaurant sign-in failed. Please sign in again.", 1, 0},
        {"no id, server message", std::nullopt, QStringLiteral("rt"), Json::object(),
         Json{{"message", "Slug taken"}, {"data", {{"restaurant", {{"name", "x"}}}}}}, "Slug taken",
         0, 1},
        {"no id, no message", std::nullopt, QStringLiteral("rt"), Json::object(),
         Json{{"success", true}}, "Restaurant creation failed", 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        for (const QString &key : {accessKey, tokenKey})
            store->erase(key);
        if (c.accessToken)
            store->set(accessKey, *c.accessToken);
        if (c.restaurantToken)
            store->set(tokenKey, *c.restaurantToken);
        backend.onJson("POST", restaurantExchangePath, c.exchange);
        backend.onJson("POST", restaurants, c.created);

        const auto error = failureOf(repository().createRestaurant(QStringLiteral("k"), {}));
        EXPECT_EQ(failureTextForm(error),
                  QStringLiteral("Exception: ") + QString::fromUtf8(c.message));
        EXPECT_EQ(backend.count("POST", restaurantExchangePath), c.exchanges);
        EXPECT_EQ(backend.count("POST", restaurants), c.creations);
    }
}

TEST_F(RestaurantPlatformRepositoryTest, ConfigOptionsFromEitherShape)
{
    const Json lists{
        {"currencies", Json::array({Json{{"code", "MVR"}, {"name", "Rufiyaa"}, {"symbol", "Rf"}},
                                    Json{{"code", "JPY"},
                                         {"name", "Yen"},
                                         {"symbol", "¥"},
                                         {"decimal_digits", 0},
                                         {"symbol_position", "after"}}})},
        {"timezones",
         Json::array(
             {Json{{"value", "Indian/Maldives"}, {"label", "Maldives"}, {"offset", "+05:00"}}})},
        {"restaurant_types", Json::array()}};
    for (const Json &answer : {Json{{"success", true}, {"data", lists}}, lists}) {
        SCOPED_TRACE(answer.dump());
        backend.onJson("GET", RestaurantPlatformApi::configPath(), answer);
        const RestaurantConfigOptions options = await(repository().getConfigOptions());
        ASSERT_EQ(options.currencies.size(), 2);
        EXPECT_EQ(options.currencies[0].code(), QStringLiteral("MVR"));
        EXPECT_EQ(options.currencies[0].decimalDigits(), 2);
        EXPECT_EQ(options.currencies[0].symbolPosition(), QStringLiteral("before"));
        EXPECT_EQ(options.currencies[1].decimalDigits(), 0);
        EXPECT_EQ(options.currencies[1].symbolPosition(), QStringLiteral("after"));
        ASSERT_EQ(options.timezones.size(), 1);
        EXPECT_EQ(options.timezones[0].value(), QStringLiteral("Indian/Maldives"));
        EXPECT_EQ(options.timezones[0].offset(), QStringLiteral("+05:00"));
        EXPECT_EQ(options.timezones[0].region(), std::nullopt);
    }

    Json refused = lists;
    refused["success"] = false;
    backend.onJson("GET", RestaurantPlatformApi::configPath(), refused);
    EXPECT_EQ(failureTextForm(failureOf(repository().getConfigOptions())),
              QStringLiteral("Exception: Bad state: Restaurant configuration could not be "
                             "loaded."));
}

TEST_F(RestaurantPlatformRepositoryTest, ConfigOptionsOfTheWrongShapeAreFormatFailures)
{
    const Json currency{{"code", "MVR"}, {"name", "Rufiyaa"}, {"symbol", "Rf"}};
    const Json timezone{{"value", "UTC"}, {"label", "UTC"}};
    const Json cases[] = {
        Json{{"timezones", Json::array({timezone})}},
        Json{{"currencies", Json::array({currency})}, {"timezones", "UTC"}},
        Json{{"currencies", Json::array({"MVR"})}, {"timezones", Json::array({timezone})}},
        Json{{"currencies", Json::array({Json{{"code", "MVR"}}})},
             {"timezones", Json::array({timezone})}},
    };
    for (const Json &answer : cases) {
        SCOPED_TRACE(answer.dump());
        backend.onJson("GET", RestaurantPlatformApi::configPath(), answer);
        const auto error = failureOf(repository().getConfigOptions());
        const QString text = describe(error);
        EXPECT_TRUE(text.startsWith(QStringLiteral("FormatException: ")) ||
                    text.contains(QStringLiteral("invalid_format")))
            << text.toStdString();
    }
}

TEST_F(RestaurantPlatformRepositoryTest, SlugCheckReadsDataOrTheAnswer)
{
    const QString path = RestaurantPlatformApi::slugCheckPath();
    backend.onJson(
        "GET", path,
        Json{{"data", {{"available", false}, {"suggestions", Json::array({"reef-2"})}}}});
    const SlugCheckResponse taken = await(repository().checkSlug(QStringLiteral("reef+grill")));
    EXPECT_FALSE(taken.available());
    EXPECT_EQ(taken.suggestions(), QStringList{QStringLiteral("reef-2")});
    EXPECT_EQ(backend.lastRequest().queryValue(QStringLiteral("slug")),
              QStringLiteral("reef+grill"));

    backend.onJson("GET", path, Json{{"available", true}, {"message", "Free"}});
    EXPECT_TRUE(await(repository().checkSlug(QStringLiteral("reef"))).available());

    for (const Json &answer :
         {Json{{"available", "yes"}}, Json{{"data", {{"message", "x"}}}}, Json::object()}) {
        SCOPED_TRACE(answer.dump());
        backend.onJson("GET", path, answer);
        EXPECT_TRUE(describe(failureOf(repository().checkSlug(QStringLiteral("reef"))))
                        .contains(QStringLiteral("invalid_format")));
    }
}

TEST_F(RestaurantPlatformRepositoryTest, RequestFailuresReachTheCaller)
{
    store->set(tokenKey, QStringLiteral("rt"));
    backend.onJson("GET", RestaurantPlatformApi::configPath(), Json{{"message", "x"}}, 500);
    backend.onJson("POST", RestaurantPlatformApi::restaurantsPath(),
                   Json{{"message", "The slug has already been taken."},
                        {"errors", {{"slug", Json::array({"The slug has already been taken."})}}}},
                   422);

    EXPECT_THROW(await(repository().getConfigOptions()), RequestFailure);
    try {
        await(repository().createRestaurant(QStringLiteral("k"), Json::object()));
        ADD_FAILURE() << "created";
    } catch (const RequestFailure &failure) {
        EXPECT_THROW(std::rethrow_exception(failure.error()), ValidationException);
    }
}

// A call in flight finishes on its own collaborators when the repository is gone.
TEST_F(RestaurantPlatformRepositoryTest, CallOutlivesTheRepository)
{
    backend.onJson("POST", restaurantExchangePath, Json{{"token", "rt-1"}});
    backend.onJson("GET", bootstrapPath, Json{{"restaurants", Json::array({restaurant("r1")})}});
    auto repository = std::make_shared<RestaurantPlatformRepository>(
        container.read(restaurantPlatformApiProvider), container.read(secureStorageProvider));

    auto task = repository->exchangeAndLoad(QStringLiteral("acc"));
    repository.reset();
    const auto result = await(std::move(task));

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->restaurants.size(), 1);
    EXPECT_EQ(store->value(tokenKey), QStringLiteral("rt-1"));
}
