#include "data/repositories/app_config_repository.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/repositories/release_policy/app_release_service.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kConfigPath = QStringLiteral("/api/v1/pos/app-config");
const QString kRepositoryMirrorRoute = QStringLiteral("/v0/b/:bucket/o/:object");

QByteArray policyText(const QString &latest, const QString &minimum, const QString &severity)
{
    return json::dump(Json{{"schema_version", 1},
                           {"latest", latest.toStdString()},
                           {"minimum", minimum.toStdString()},
                           {"severity", severity.toStdString()},
                           {"url", "https://downloads.example.com/kelvra_pos_setup.exe"},
                           {"sha256", std::string(64, 'a')},
                           {"release_notes", "<p>Faster</p>"}});
}

class AppConfigRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.setClock(clock);
        repository = makeRepository(backend.baseUrl());
        store->set(StorageKeys::storeId, QStringLiteral("7"));
        store->set(StorageKeys::authTokenRetail, QStringLiteral("retail-token"));
    }

    std::shared_ptr<AppConfigRepository> makeRepository(const QUrl &origin)
    {
        auto connection = std::make_shared<HttpConnection>(origin, clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        auto release = std::make_shared<AppReleaseService>(
            storage, clock,
            AppReleaseService::buildMirrorUrl(backend.baseUrl().toString(),
                                              QStringLiteral("bucket")));
        return std::make_shared<AppConfigRepository>(
            std::make_shared<ApiClient>(connection), release, storage, clock,
            [this] { return PackageInfo::fromVersionText(installed); });
    }

    void publishPolicy(const QString &latest, const QString &minimum, const QString &severity)
    {
        backend.on("GET", kRepositoryMirrorRoute,
                   FakeResponse::raw(200, policyText(latest, minimum, severity), "text/plain"));
    }
    void answerConfig(Json data, int status = 200)
    {
        backend.onJson("GET", kConfigPath, Json{{"data", std::move(data)}}, status);
    }
    QString cacheKey(const QString &storeId = QStringLiteral("7"))
    {
        return StorageKeys::cachedAppConfigRetail(storeId);
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    QString installed = QStringLiteral("2.1.2+15");
    std::shared_ptr<AppConfigRepository> repository;
};

} // namespace

TEST_F(AppConfigRepositoryTest, FetchSendsPlatformAndShortVersionAndCachesTheDocument)
{
    answerConfig(Json{{"features", {{"tips", false}}}, {"maintenance", {{"enabled", true}}}});

    const AppConfigResponse response = await(repository->fetchAppConfig());

    EXPECT_FALSE(response.features->tips);
    EXPECT_TRUE(response.maintenance->enabled);
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, kConfigPath);
    EXPECT_EQ(request.header("X-Platform"), "windows");
    EXPECT_EQ(request.header("X-App-Version"), "2.1.2");
    EXPECT_EQ(store->value(cacheKey()),
              QStringLiteral(R"({"features":{"tips":false},"maintenance":{"enabled":true}})"));
    EXPECT_EQ(store->value(StorageKeys::lastConfigFetch), clock.now().toString(Qt::ISODateWithMs));
}

TEST_F(AppConfigRepositoryTest, NoRequestWithoutARetailStoreAndToken)
{
    answerConfig(Json{{"features", {{"tips", false}}}});
    struct Case {
        const char *name;
        std::optional<QString> backendKind;
        std::optional<QString> storeId;
        std::optional<QString> token;
        bool requested;
    };
    const Case cases[] = {
        {"restaurant store", QStringLiteral("restaurant"), QStringLiteral("7"), QStringLiteral("t"),
         false},
        {"no store id", QStringLiteral("retail"), std::nullopt, QStringLiteral("t"), false},
        {"no token", QStringLiteral("retail"), QStringLiteral("7"), std::nullopt, false},
        {"no backend kind", std::nullopt, QStringLiteral("7"), QStringLiteral("t"), true},
        {"retail", QStringLiteral("retail"), QStringLiteral("7"), QStringLiteral("t"), true},
    };
    for (const Case &c : cases) {
        backend.clearRequests();
        auto put = [this](QLatin1StringView key, const std::optional<QString> &value) {
            if (value)
                store->set(key, *value);
            else
                store->erase(key);
        };
        put(StorageKeys::selectedStoreBackend, c.backendKind);
        put(StorageKeys::storeId, c.storeId);
        put(StorageKeys::authTokenRetail, c.token);

        const AppConfigResponse response = await(repository->fetchAppConfig());
        EXPECT_EQ(backend.count("GET", kConfigPath), c.requested ? 1 : 0) << c.name;
        EXPECT_EQ(response.isEmpty(), !c.requested) << c.name;
    }
}

TEST_F(AppConfigRepositoryTest, FailedAnswersFallBackToThisStoresCopyOnly)
{
    const Json good{{"features", {{"gift_cards", false}}}};
    const QString goodCopy = QString::fromUtf8(json::dump(good));
    // A port that was just free again: nothing listens there.
    QUrl deadOrigin;
    {
        FakeBackend closed;
        deadOrigin = closed.baseUrl();
    }
    struct Case {
        const char *name;
        std::function<void()> arrange;
        bool transportFailure = false;
    };
    const Case cases[] = {
        {"500", [&] { answerConfig(Json::object(), 500); }},
        {"204", [&] { backend.on("GET", kConfigPath, FakeResponse::empty(204)); }},
        {"data null", [&] { answerConfig(nullptr); }},
        {"data a list", [&] { answerConfig(Json::array()); }},
        {"unreadable document",
         [&] {
             answerConfig(Json{{"features", {{"tips", 1}}}});
         }},
        {"transport failure", [] {}, true},
    };
    for (const Case &c : cases) {
        c.arrange();
        const auto subject = c.transportFailure ? makeRepository(deadOrigin) : repository;

        store->set(cacheKey(), goodCopy);
        EXPECT_EQ(await(subject->fetchAppConfig()), AppConfigResponse::fromJson(good)) << c.name;
        // The good copy stays as it was.
        EXPECT_EQ(store->value(cacheKey()), goodCopy) << c.name;

        // Another store's copy is never used.
        store->erase(cacheKey());
        store->set(cacheKey(QStringLiteral("8")), goodCopy);
        EXPECT_TRUE(await(subject->fetchAppConfig()).isEmpty()) << c.name;
        store->erase(cacheKey(QStringLiteral("8")));
    }
}

TEST_F(AppConfigRepositoryTest, VersionGatingFromThePolicyAndTheUsersSkip)
{
    struct Case {
        const char *name;
        QString installed;
        std::optional<std::array<QString, 3>> policy; // latest, minimum, severity
        std::optional<QString> skipped;
        bool available;
        bool required;
        UpdateSeverity severity;
    };
    const Case cases[] = {
        {"no policy", "2.1.2+15", std::nullopt, std::nullopt, false, false,
         UpdateSeverity::optional},
        {"newer recommended",
         "2.1.2+15",
         {{"2.2.0", "2.0.0", "recommended"}},
         std::nullopt,
         true,
         false,
         UpdateSeverity::recommended},
        {"skipped latest",
         "2.1.2+15",
         {{"2.2.0", "2.0.0", "recommended"}},
         "2.2.0",
         false,
         false,
         UpdateSeverity::optional},
        {"skip does not count below minimum when critical",
         "1.9.0",
         {{"2.2.0", "2.0.0", "critical"}},
         "2.2.0",
         true,
         true,
         UpdateSeverity::critical},
        {"skip counts below minimum when recommended",
         "1.9.0",
         {{"2.2.0", "2.0.0", "recommended"}},
         "2.2.0",
         false,
         false,
         UpdateSeverity::optional},
        {"build number takes no part",
         "2.2.0+99",
         {{"2.2.0", "2.0.0", "required"}},
         std::nullopt,
         false,
         false,
         UpdateSeverity::required},
    };
    for (const Case &c : cases) {
        installed = c.installed;
        backend.clearRoutes();
        store->erase(AppReleaseService::storageKey());
        if (c.policy)
            publishPolicy((*c.policy)[0], (*c.policy)[1], (*c.policy)[2]);
        if (c.skipped)
            store->set(StorageKeys::skippedVersion, *c.skipped);
        else
            store->erase(StorageKeys::skippedVersion);

        const AppConfigState state = await(repository->getAppConfigState());
        EXPECT_EQ(state.currentVersion, c.installed) << c.name;
        EXPECT_EQ(state.updateAvailable, c.available) << c.name;
        EXPECT_EQ(state.updateRequired, c.required) << c.name;
        EXPECT_EQ(state.severity, c.severity) << c.name;
        EXPECT_EQ(state.lastFetched, clock.now()) << c.name;
        EXPECT_FALSE(state.errorMessage) << c.name;
        EXPECT_EQ(state.releaseChecked, c.policy.has_value())
            << c.name << ": whether any release information was read";
        if (c.policy) {
            EXPECT_EQ(state.latestVersion, (*c.policy)[0]) << c.name;
            EXPECT_EQ(state.downloadUrl,
                      QStringLiteral("https://downloads.example.com/kelvra_pos_setup.exe"));
            EXPECT_EQ(state.downloadChecksum, QString(64, QLatin1Char('a')));
            EXPECT_EQ(state.releaseNotes, QStringLiteral("<p>Faster</p>"));
        } else {
            EXPECT_EQ(state.latestVersion, QStringLiteral("2.1.2")) << c.name;
            EXPECT_EQ(state.minimumVersion, QStringLiteral("0.0.0")) << c.name;
            EXPECT_FALSE(state.downloadUrl) << c.name;
        }
    }
}

TEST_F(AppConfigRepositoryTest, ASlowConfigurationLeavesDefaultsButStillRefreshesTheCache)
{
    publishPolicy(QStringLiteral("2.2.0"), QStringLiteral("2.2.0"), QStringLiteral("required"));
    backend.on(
        "GET", kConfigPath,
        FakeResponse::json(
            200,
            Json{{"data", {{"features", {{"tips", false}}}, {"maintenance", {{"enabled", true}}}}}})
            .withDelay(6s));

    auto evaluation = repository->getAppConfigState();
    // The policy arrives at once; only then does the clock move.
    ASSERT_TRUE(waitUntil([&] { return store->contains(AppReleaseService::storageKey()); }));
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", kConfigPath) == 1; }));
    clock.advance(5s);
    const AppConfigState state = await(std::move(evaluation));

    EXPECT_EQ(state.features, AppFeatureFlags{});
    EXPECT_FALSE(state.maintenanceMode);
    EXPECT_TRUE(state.updateRequired);
    EXPECT_EQ(state.updateAction(), UpdateAction::promptUpdate);
    EXPECT_FALSE(store->contains(cacheKey()));

    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return store->contains(cacheKey()); }));
    const AppConfigState next = [&] {
        backend.onJson("GET", kConfigPath, Json::object(), 500);
        return await(repository->getAppConfigState());
    }();
    EXPECT_FALSE(next.features.tips);
    // The cached copy's maintenance notice never blocks: only a live answer does.
    EXPECT_FALSE(next.maintenanceMode);
}

TEST_F(AppConfigRepositoryTest, AnUnreadableInstalledVersionIsTheOnlyFailure)
{
    installed.clear();
    EXPECT_THROW(await(repository->getAppConfigState()), AppException);
}

TEST_F(AppConfigRepositoryTest, SkipAndRemindLater)
{
    await(repository->skipVersion(QStringLiteral("2.2.0")));
    EXPECT_EQ(await(repository->getSkippedVersion()), QStringLiteral("2.2.0"));
    EXPECT_TRUE(await(repository->isVersionSkipped(QStringLiteral("2.2.0"))));
    EXPECT_FALSE(await(repository->isVersionSkipped(QStringLiteral("v2.2.0"))));

    EXPECT_FALSE(await(repository->isPromptSuppressed()));
    await(repository->remindLater());
    EXPECT_EQ(await(repository->getRemindAfter()), clock.now().addSecs(21600));
    EXPECT_TRUE(await(repository->isPromptSuppressed()));
    clock.advance(21600s);
    EXPECT_FALSE(await(repository->isPromptSuppressed()));

    for (const QString &unreadable : {QString(), QStringLiteral("tomorrow")}) {
        store->set(StorageKeys::appUpdateRemindAfter, unreadable);
        EXPECT_FALSE(await(repository->getRemindAfter()));
        EXPECT_FALSE(await(repository->isPromptSuppressed()));
    }

    store->failWrites();
    EXPECT_THROW(await(repository->skipVersion(QStringLiteral("2.3.0"))), CacheException);
    EXPECT_THROW(await(repository->remindLater()), CacheException);
}

TEST_F(AppConfigRepositoryTest, TheEntryWiresTheRetailClientStorageAndClock)
{
    const QString previousVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2+15"));
    answerConfig(Json{{"config", {{"idle_lock_minutes", 3}}}});

    ProviderContainer container;
    container.overrideProvider(envConfigProvider, [this](Ref &) {
        EnvConfig config;
        config.apiBaseUrl = backend.baseUrl().toString();
        return config;
    });
    container.overrideProvider(secureStorageProvider, [this](Ref &) { return storage; });
    container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
    const auto fromEntry = container.read(appConfigRepositoryProvider);

    EXPECT_EQ(await(fromEntry->fetchAppConfig()).config->idleLockMinutes, 3);
    EXPECT_EQ(backend.lastRequest().header("X-App-Version"), "2.1.2");
    EXPECT_EQ(await(fromEntry->getCurrentVersion()), QStringLiteral("2.1.2+15"));
    QCoreApplication::setApplicationVersion(previousVersion);
}
