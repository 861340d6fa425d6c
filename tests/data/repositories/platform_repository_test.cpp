#include "data/repositories/platform_repository.h"

#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/api/endpoints/platform_api.h"
#include "data/api/request_failure.h"
#include "data/models/kelvra_auth_models.h"
#include "data/repositories/restaurant_platform_repository.h"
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

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString retailExchangePath = QStringLiteral("/api/v1/auth/sso/exchange");
const QString loginPath = QStringLiteral("/api/auth/login");
const QString userPath = PlatformApi::userPath();

Json userJson()
{
    return Json{
        {"id", 31},
        {"name", "Aisha Naseem"},
        {"email", nullptr},
        {"stores", Json::array({Json{{"id", 4},
                                     {"name", "Male Mart"},
                                     {"slug", "male-mart"},
                                     {"pivot", {{"role", "owner"}}}},
                                Json{{"id", 9}, {"name", "Hulhu Shop"}, {"slug", "hulhu"}}})}};
}

// The repository as the container builds it: the authentication service, the retail and the
// restaurant backend each on their own loopback server, over one in-memory secure store.
class PlatformRepositoryTest : public ::testing::Test {
protected:
    PlatformRepositoryTest()
    {
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.authBaseUrl = auth.baseUrl().toString();
            config.apiBaseUrl = retail.baseUrl().toString();
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            return config;
        });
        container.overrideProvider(secureStorageProvider, [this](Ref &) {
            return std::make_shared<SecureStorageService>(store);
        });
        store->setAsync(true);
        auth.onJson("POST", loginPath, Json{{"access_token", "acc-1"}, {"token_type", "Bearer"}});
        retail.onJson("GET", userPath, Json{{"data", userJson()}});
    }

    PlatformRepository &repository() { return *container.read(platformRepositoryProvider); }

    QCoro::Task<PlatformLoginResponse> signIn()
    {
        return repository().login(QStringLiteral("aisha@shop.mv"), QStringLiteral("pw"));
    }

    void storePreviousSession()
    {
        for (const QString &key : QStringList{"store_id", "store_slug", "store_name"})
            store->set(key, QStringLiteral("old"));
        for (const QString &key : QStringList{"auth_token", "auth_token_retail", "platform_token"})
            store->set(key, QStringLiteral("token-of-the-store-before"));
        store->set(StorageKeys::profileCompletionDismissed, QStringLiteral("true"));
    }

    FakeBackend auth;
    FakeBackend retail;
    FakeBackend restaurant;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    ProviderContainer container;
};

} // namespace

TEST_F(PlatformRepositoryTest, SignInExchangesTheAccessTokenAndStoresTheAccount)
{
    storePreviousSession();
    retail.onJson(
        "POST", retailExchangePath,
        Json{{"data",
              {{"token", "rt-1"}, {"profile_incomplete", {{"email", true}, {"phone", false}}}}}});

    const PlatformLoginResponse response = await(signIn());

    EXPECT_EQ(response.token(), QStringLiteral("rt-1"));
    EXPECT_EQ(response.user(), PlatformUser::fromJson(userJson()));
    ASSERT_EQ(response.stores().size(), 2);
    EXPECT_TRUE(response.stores()[0].isOwner());
    EXPECT_EQ(response.profileIncomplete(), (FlagMap{{QStringLiteral("email"), true}}));

    const auto exchanges = retail.requests("POST", retailExchangePath);
    ASSERT_EQ(exchanges.size(), 1);
    EXPECT_EQ(exchanges.first().json().dump(),
              R"({"access_token":"acc-1","device_name":"Kelvra POS - Windows"})");
    EXPECT_EQ(auth.lastRequest().json()["device_name"], "Kelvra POS - windows");

    const QMap<QString, QString> expected{
        {QStringLiteral("kelvra_access_token"), QStringLiteral("acc-1")},
        {QStringLiteral("auth_token"), QStringLiteral("rt-1")},
        {QStringLiteral("auth_token_retail"), QStringLiteral("rt-1")},
        {QStringLiteral("platform_token"), QStringLiteral("rt-1")},
        {QStringLiteral("platform_user_id"), QStringLiteral("31")},
        {QStringLiteral("platform_user_name"), QStringLiteral("Aisha Naseem")},
        {QStringLiteral("platform_user_email"), QString()},
        {QStringLiteral("profile_incomplete"), QStringLiteral(R"({"email":true})")},
    };
    EXPECT_EQ(store->keys(), QStringList(expected.keys()));
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(store->value(it.key()), it.value()) << it.key().toStdString();

    // Tokens of the session before are gone before the exchange goes out.
    const QStringList log = store->callLogWithoutSessionReads();
    EXPECT_EQ(log.mid(0, 7),
              (QStringList{"delete store_id", "delete store_slug", "delete store_name",
                           "delete auth_token", "delete auth_token_retail", "delete platform_token",
                           "write kelvra_access_token"}));
    EXPECT_EQ(log.mid(7),
              (QStringList{"write auth_token", "write auth_token_retail", "write platform_token",
                           "write profile_incomplete", "delete profile_completion_dismissed",
                           "write auth_token", "write platform_token", "write platform_user_id",
                           "write platform_user_name", "write platform_user_email"}));
}

TEST_F(PlatformRepositoryTest, FailedExchangeGivesItsTextAndLeavesNoRetailToken)
{
    const struct {
        const char *name;
        FakeResponse answer;
        const char *text; // failureTextForm() of the failure; null for a request failure
    } cases[] = {
        {"no data, server message", FakeResponse::json(200, Json{{"message", "Account locked"}}),
         "Exception: Account locked"},
        {"no data, no message", FakeResponse::json(200, Json{{"success", false}}),
         "Exception: SSO exchange failed"},
        {"data null", FakeResponse::json(200, Json{{"data", nullptr}}),
         "Exception: SSO exchange failed"},
        {"empty token", FakeResponse::json(200, Json{{"data", {{"token", ""}}}}),
         "Exception: SSO exchange returned no token"},
        {"no token", FakeResponse::json(200, Json{{"data", {{"user", "x"}}}}),
         "Exception: SSO exchange returned no token"},
        {"data of the wrong type", FakeResponse::json(200, Json{{"data", "rt"}}),
         "FormatException: The exchange answer's \"data\" is not an object."},
        {"refused", FakeResponse::json(401, Json{{"message", "Unauthenticated."}}), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        storePreviousSession();
        retail.clearRequests();
        retail.on("POST", retailExchangePath, c.answer);

        const std::exception_ptr error = failureOf(signIn());
        if (c.text) {
            EXPECT_EQ(failureTextForm(error), QString::fromUtf8(c.text));
        } else {
            EXPECT_THROW(std::rethrow_exception(error), RequestFailure);
        }
        EXPECT_EQ(store->value(StorageKeys::kelvraAccessToken), QStringLiteral("acc-1"));
        for (const QString &key : QStringList{"store_id", "store_slug", "store_name", "auth_token",
                                              "auth_token_retail", "platform_token"})
            EXPECT_FALSE(store->contains(key)) << key.toStdString();
        EXPECT_EQ(retail.count("GET", userPath), 0);
    }
}

TEST_F(PlatformRepositoryTest, SignInThatCannotLoadTheUserKeepsNoToken)
{
    retail.onJson("POST", retailExchangePath, Json{{"data", {{"token", "rt-1"}}}});
    const struct {
        Json answer;
        const char *text;
    } cases[] = {
        {Json{{"message", "Store suspended"}}, "Exception: Store suspended"},
        {Json{{"success", true}}, "Exception: Failed to get user"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        retail.onJson("GET", userPath, c.answer);
        EXPECT_EQ(failureTextForm(failureOf(signIn())), QString::fromUtf8(c.text));
        EXPECT_EQ(store->keys(), QStringList{QStringLiteral("kelvra_access_token")});
    }
}

TEST_F(PlatformRepositoryTest, SecondFactorPassesThroughBeforeAnythingIsStored)
{
    storePreviousSession();
    const QStringList before = store->keys();
    auth.onJson("POST", loginPath,
                Json{{"requires_mfa", true}, {"mfa_token", "m-1"}, {"mfa_method", "totp"}});

    EXPECT_THROW(await(signIn()), KelvraAuthMfaRequiredException);
    EXPECT_EQ(store->keys(), before);
    EXPECT_TRUE(store->callLogWithoutSessionReads().isEmpty());
    EXPECT_EQ(retail.requests().size(), 0);

    auth.onJson("POST", QStringLiteral("/api/auth/mfa/login/verify"),
                Json{{"access_token", "acc-2"}});
    retail.onJson("POST", retailExchangePath, Json{{"data", {{"token", "rt-2"}}}});
    const auto response = await(
        repository().verifyMfaAndLogin(QStringLiteral("123456"), QStringLiteral("m-1"), true));
    EXPECT_EQ(response.token(), QStringLiteral("rt-2"));
    EXPECT_EQ(response.profileIncomplete(), std::nullopt);
    EXPECT_EQ(auth.lastRequest().json().dump(),
              R"({"mfa_token":"m-1","code":"123456","remember_device":true,)"
              R"("device_name":"Kelvra POS - windows"})");
    EXPECT_EQ(retail.lastRequest().path, userPath);
    EXPECT_EQ(store->value(StorageKeys::kelvraAccessToken), QStringLiteral("acc-2"));
    EXPECT_FALSE(store->contains(StorageKeys::profileIncomplete));
    EXPECT_FALSE(store->contains(StorageKeys::profileCompletionDismissed));
}

TEST_F(PlatformRepositoryTest, RegistrationSignsInWithTheEmailOrTheTrimmedPhone)
{
    auth.onJson("POST", QStringLiteral("/api/auth/register"), Json{{"success", true}});
    retail.onJson("POST", retailExchangePath, Json{{"data", {{"token", "rt-3"}}}});

    await(repository().registerAccount(QString(), QStringLiteral("Aisha"), QString(),
                                       QStringLiteral("pw"), QStringLiteral("pw"),
                                       QStringLiteral(" +960 "), QStringLiteral(" 7771234 ")));

    const auto requests = auth.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].path, QStringLiteral("/api/auth/register"));
    EXPECT_EQ(requests[1].path, loginPath);
    EXPECT_EQ(requests[1].json()["identifier"], "+9607771234");
    EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("rt-3"));

    EXPECT_EQ(PlatformRepository::registrationIdentifier(
                  QStringLiteral("a@b.mv"), QStringLiteral("+960"), QStringLiteral("777")),
              QStringLiteral("a@b.mv"));
    EXPECT_EQ(PlatformRepository::registrationIdentifier(QString(), QStringLiteral("  "),
                                                         QStringLiteral(" 777 ")),
              QStringLiteral("777"));
}

TEST_F(PlatformRepositoryTest, ProfileFlagsReadLeniently)
{
    const struct {
        std::optional<QString> stored;
        std::optional<FlagMap> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("{not json"), std::nullopt},
        {QStringLiteral("[true]"), std::nullopt},
        {QStringLiteral(R"({"email":false})"), std::nullopt},
        {QStringLiteral(R"({"phone":true,"email":false,"name":"true"})"),
         FlagMap{{QStringLiteral("phone"), true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<absent>")).toStdString());
        store->erase(StorageKeys::profileIncomplete);
        if (c.stored)
            store->set(StorageKeys::profileIncomplete, *c.stored);
        EXPECT_EQ(await(repository().getProfileIncomplete()), c.expected);
    }

    // All flags false: nothing is kept, and a dismissal is forgotten.
    store->set(StorageKeys::profileIncomplete, QStringLiteral(R"({"email":true})"));
    store->set(StorageKeys::profileCompletionDismissed, QStringLiteral("true"));
    retail.onJson("POST", retailExchangePath,
                  Json{{"data", {{"token", "rt"}, {"profile_incomplete", {{"email", false}}}}}});
    EXPECT_EQ(await(signIn()).profileIncomplete(), std::nullopt);
    EXPECT_FALSE(store->contains(StorageKeys::profileIncomplete));
    EXPECT_FALSE(store->contains(StorageKeys::profileCompletionDismissed));
}

TEST_F(PlatformRepositoryTest, DismissalClearingAndAuthPresence)
{
    EXPECT_FALSE(await(repository().hasPlatformAuth()));
    store->set(StorageKeys::authToken, QString());
    EXPECT_FALSE(await(repository().hasPlatformAuth()));
    store->set(StorageKeys::authToken, QStringLiteral("rt"));
    EXPECT_TRUE(await(repository().hasPlatformAuth()));

    EXPECT_FALSE(await(repository().isProfileCompletionDismissed()));
    await(repository().dismissProfileCompletion());
    EXPECT_EQ(store->value(StorageKeys::profileCompletionDismissed), QStringLiteral("true"));
    EXPECT_TRUE(await(repository().isProfileCompletionDismissed()));

    store->set(StorageKeys::profileIncomplete, QStringLiteral(R"({"email":true})"));
    store->clearCalls();
    await(repository().clearProfileIncomplete());
    EXPECT_EQ(store->callLogWithoutSessionReads(),
              (QStringList{"delete profile_incomplete", "delete profile_completion_dismissed"}));
    EXPECT_FALSE(await(repository().isProfileCompletionDismissed()));

    await(repository().markOnboardingCompleted());
    EXPECT_EQ(store->value(StorageKeys::onboardingCompleted), QStringLiteral("true"));
}

TEST_F(PlatformRepositoryTest, CreateStoreSendsOnlyGivenFieldsAndMarksOnboarding)
{
    const QString path = PlatformApi::storesPath();
    retail.onJson("POST", path,
                  Json{{"data",
                        {{"store", {{"id", 50}, {"name", "Reef Mart"}, {"slug", "reef"}}},
                         {"message", "Created"}}}},
                  201);
    NewStore full(QStringLiteral("Reef Mart"), QStringLiteral("reef"), QStringLiteral("a@b.mv"));
    full.storeType = QStringLiteral("retail");
    full.currency = QStringLiteral("MVR");
    full.timezone = QStringLiteral("Indian/Maldives");
    full.country = QStringLiteral("MV");

    const CreateStoreResponse created = await(repository().createStore(full));
    EXPECT_EQ(created.store().id(), QStringLiteral("50"));
    EXPECT_EQ(created.message(), QStringLiteral("Created"));
    EXPECT_EQ(retail.lastRequest().json().dump(),
              R"({"name":"Reef Mart","slug":"reef","email":"a@b.mv","store_type":"retail",)"
              R"("currency":"MVR","timezone":"Indian/Maldives","country":"MV"})");
    EXPECT_EQ(store->value(StorageKeys::onboardingCompleted), QStringLiteral("true"));

    NewStore minimal(QStringLiteral("Reef Mart"), QStringLiteral("reef"), QString());
    minimal.currency = QString(); // given, though empty
    await(repository().createStore(minimal));
    EXPECT_EQ(retail.lastRequest().json().dump(),
              R"({"name":"Reef Mart","slug":"reef","email":"","currency":""})");

    store->erase(StorageKeys::onboardingCompleted);
    const struct {
        Json answer;
        const char *text;
    } failures[] = {
        {Json{{"message", "Slug taken"}}, "Exception: Slug taken"},
        {Json{{"success", false}}, "Exception: Failed to create store"},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.text);
        retail.onJson("POST", path, f.answer);
        EXPECT_EQ(failureTextForm(failureOf(repository().createStore(minimal))),
                  QString::fromUtf8(f.text));
        EXPECT_FALSE(store->contains(StorageKeys::onboardingCompleted));
    }
    retail.on("POST", path, FakeResponse::empty(204));
    EXPECT_THROW(await(repository().createStore(minimal)), FormatException);
}

TEST_F(PlatformRepositoryTest, SlugCheckReadsDataOrTheAnswer)
{
    const QString path = PlatformApi::checkSlugPath();
    const struct {
        Json answer;
        std::optional<bool> available; // nothing: a format failure
    } cases[] = {
        {Json{{"data", {{"available", true}}}}, true},
        {Json{{"available", false}, {"suggestions", Json::array({"reef-1"})}}, false},
        {Json{{"data", nullptr}, {"available", true}}, true},
        {Json{{"data", "yes"}, {"available", true}}, std::nullopt},
        {Json{{"data", {{"message", "ok"}}}}, std::nullopt},
        {Json{{"available", "true"}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.dump());
        retail.onJson("GET", path, c.answer);
        auto task = repository().checkSlug(QStringLiteral("reef mart+1"));
        if (c.available) {
            EXPECT_EQ(await(std::move(task)).available(), *c.available);
        } else {
            const QString text = describe(failureOf(std::move(task)));
            EXPECT_TRUE(text.startsWith(QStringLiteral("FormatException")) ||
                        text.contains(QStringLiteral("invalid_format")))
                << text.toStdString();
        }
        EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("slug")),
                  QStringLiteral("reef mart+1"));
    }
}

TEST_F(PlatformRepositoryTest, TimezonesAndCurrenciesFollowTheAnswersOrder)
{
    retail.onJson("GET", PlatformApi::timezonesPath(),
                  Json{{"data", {{"Pacific/Auckland", "Auckland"}, {"Indian/Maldives", "Male"}}}});
    retail.onJson("GET", PlatformApi::currenciesPath(),
                  Json{{"data",
                        {{"USD", {{"name", "US Dollar"}, {"symbol", "$"}, {"decimal_digits", 3}}},
                         {"MVR", Json::object()}}}});

    const QList<TimezoneOption> zones = await(repository().getTimezones());
    ASSERT_EQ(zones.size(), 2);
    EXPECT_EQ(zones[0], TimezoneOption(TimezoneOption::Fields{.value = "Pacific/Auckland",
                                                              .label = "Auckland"}));
    EXPECT_EQ(zones[1].value(), QStringLiteral("Indian/Maldives"));

    const QList<CurrencyOption> currencies = await(repository().getCurrencies());
    ASSERT_EQ(currencies.size(), 2);
    EXPECT_EQ(currencies[0], CurrencyOption(CurrencyOption::Fields{.code = "USD",
                                                                   .name = "US Dollar",
                                                                   .symbol = "$",
                                                                   .decimalDigits = 2,
                                                                   .symbolPosition = "before"}));
    EXPECT_EQ(currencies[1], CurrencyOption(CurrencyOption::Fields{.code = "MVR",
                                                                   .name = "MVR",
                                                                   .symbol = "MVR",
                                                                   .decimalDigits = 2,
                                                                   .symbolPosition = "before"}));

    retail.onJson("GET", PlatformApi::timezonesPath(), Json{{"data", nullptr}});
    EXPECT_TRUE(await(repository().getTimezones()).isEmpty());
    retail.onJson("GET", PlatformApi::timezonesPath(), Json{{"data", {{"UTC", 0}}}});
    EXPECT_THROW(await(repository().getTimezones()), FormatException);
    retail.onJson("GET", PlatformApi::currenciesPath(), Json{{"data", {{"MVR", "Rufiyaa"}}}});
    EXPECT_THROW(await(repository().getCurrencies()), FormatException);
    retail.onJson("GET", PlatformApi::currenciesPath(), Json{{"data", Json::array()}});
    EXPECT_THROW(await(repository().getCurrencies()), FormatException);
}

TEST_F(PlatformRepositoryTest, VerificationCallsNeedTheStoredAccessToken)
{
    const std::function<QCoro::Task<>(PlatformRepository &)> calls[] = {
        [](PlatformRepository &r) -> QCoro::Task<> {
            co_await r.requestKelvraAuthEmailVerification();
        },
        [](PlatformRepository &r) { return r.confirmKelvraAuthEmailVerification("111111"); },
        [](PlatformRepository &r) { return r.requestKelvraAuthPhoneVerification(); },
        [](PlatformRepository &r) { return r.confirmKelvraAuthPhoneVerification("222222"); },
        [](PlatformRepository &r) { return r.requestKelvraAuthEmailChange("new@b.mv"); },
        [](PlatformRepository &r) { return r.confirmKelvraAuthEmailChange("333333", "new@b.mv"); },
    };
    auth.onJson("POST", QStringLiteral("/api/auth/*"), Json{{"success", true}});

    for (const auto &call : calls) {
        store->erase(StorageKeys::kelvraAccessToken);
        EXPECT_EQ(failureTextForm(failureOf(call(repository()))),
                  QStringLiteral("Exception: Bad state: No upstream access token cached — user "
                                 "must re-authenticate."));
    }
    EXPECT_EQ(auth.requests().size(), 0);

    store->set(StorageKeys::kelvraAccessToken, QStringLiteral("acc-9"));
    for (const auto &call : calls)
        await(call(repository()));
    const auto requests = auth.requests();
    ASSERT_EQ(requests.size(), 6);
    for (const auto &request : requests)
        EXPECT_EQ(request.header("Authorization"), "Bearer acc-9") << request.path.toStdString();
    EXPECT_EQ(requests[5].json().dump(), R"({"email":"new@b.mv","code":"333333"})");
}

// After the retail sign-in, the restaurant backend exchanges the same access token: each
// backend keeps its own token, and a restaurant that refuses leaves the retail side alone.
TEST_F(PlatformRepositoryTest, BothBackendsExchangeTheAccountToken)
{
    retail.onJson("POST", retailExchangePath, Json{{"data", {{"token", "rt-retail"}}}});
    restaurant.onJson("POST", retailExchangePath, Json{{"data", {{"token", "rt-restaurant"}}}});
    restaurant.onJson(
        "GET", QStringLiteral("/api/v1/platform/bootstrap"),
        Json{{"data",
              {{"restaurants",
                Json::array({Json{{"id", "r1"}, {"name", "Reef Grill"}, {"slug", "reef"}}})}}}});
    await(signIn());
    auto &restaurants = *container.read(restaurantPlatformRepositoryProvider);
    const auto accessToken = store->value(StorageKeys::kelvraAccessToken);
    ASSERT_TRUE(accessToken.has_value());
    const auto result = await(restaurants.exchangeAndLoad(*accessToken));

    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->restaurants.size(), 1);
    EXPECT_EQ(restaurant.requests("POST", retailExchangePath).first().json().dump(),
              R"({"access_token":"acc-1","device_name":"windows"})");
    EXPECT_EQ(store->value(StorageKeys::authTokenRetail), QStringLiteral("rt-retail"));
    EXPECT_EQ(store->value(StorageKeys::authTokenRestaurant), QStringLiteral("rt-restaurant"));

    restaurant.onJson("POST", retailExchangePath, Json{{"message", "No restaurants"}}, 403);
    EXPECT_EQ(await(restaurants.exchangeAndLoad(*accessToken)), std::nullopt);
    EXPECT_FALSE(store->contains(StorageKeys::authTokenRestaurant));
    EXPECT_EQ(store->value(StorageKeys::authTokenRetail), QStringLiteral("rt-retail"));
    EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("rt-retail"));
}

// A sign-in in flight finishes on its own collaborators when the repository is gone.
TEST_F(PlatformRepositoryTest, SignInOutlivesTheRepository)
{
    auto repository = std::make_shared<PlatformRepository>(
        container.read(platformApiProvider),
        [](QString, QString) -> QCoro::Task<Json> {
            co_return Json{{"data", {{"token", "rt-9"}}}};
        },
        container.read(kelvraAuthApiProvider), container.read(secureStorageProvider));

    auto task = repository->login(QStringLiteral("aisha@shop.mv"), QStringLiteral("pw"));
    repository.reset();

    EXPECT_EQ(await(std::move(task)).token(), QStringLiteral("rt-9"));
    EXPECT_EQ(store->value(StorageKeys::platformUserId), QStringLiteral("31"));
}
