// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "support/test_auth_notifier.h"

#include "features/root/state/app_config_provider.h"
#include "session/entries/current_version_provider.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/repositories/app_config_repository.h"
#include "data/repositories/release_policy/app_release_service.h"
#include "features/root/state/app_config_refresh_schedule.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kConfigPath = QStringLiteral("/api/v1/pos/app-config");
const QString kConfigMirrorRoute = QStringLiteral("/v0/b/:bucket/o/:object");
const StoreModel kConfigStore({.id = "7", .name = "Reef Mart"});

class AppConfigProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.setClock(clock);
        store->set(StorageKeys::storeId, QStringLiteral("7"));
        store->set(StorageKeys::authTokenRetail, QStringLiteral("retail-token"));
        answerConfig(Json::object());
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(appConfigRepositoryProvider, [this](Ref &) {
            ++repositoriesBuilt;
            return makeRepository();
        });
        auth = overrideAuth(container);
    }

    std::shared_ptr<AppConfigRepository> makeRepository()
    {
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        auto release = std::make_shared<AppReleaseService>(
            storage, clock,
            AppReleaseService::buildMirrorUrl(backend.baseUrl().toString(),
                                              QStringLiteral("bucket")));
        return std::make_shared<AppConfigRepository>(
            std::make_shared<ApiClient>(connection), release, storage, clock,
            [this] { return PackageInfo::fromVersionText(installed); });
    }

    void answerConfig(Json data, std::chrono::milliseconds delay = 0ms)
    {
        backend.on("GET", kConfigPath,
                   FakeResponse::json(200, Json{{"data", std::move(data)}}).withDelay(delay));
    }
    void publishPolicy(const char *latest, const char *minimum, const char *severity)
    {
        const Json policy{{"schema_version", 1},
                          {"latest", latest},
                          {"minimum", minimum},
                          {"severity", severity},
                          {"url", "https://downloads.example.com/kelvra_pos_setup.exe"},
                          {"sha256", std::string(64, 'a')}};
        backend.on("GET", kConfigMirrorRoute,
                   FakeResponse::raw(200, json::dump(policy), "text/plain"));
    }

    std::shared_ptr<AppConfigNotifier> holder() { return container.notifier(appConfigProvider); }
    const AppConfigState &current() { return holder()->state(); }
    int evaluations() const { return backend.count("GET", kConfigPath); }
    // Lets any evaluation the last step started run to its end.
    void settle()
    {
        drainEvents();
        ASSERT_TRUE(waitUntil([&] { return holder()->tasks().isIdle() && !current().isLoading; }));
        drainEvents();
    }
    void setSession(AuthStatus status, std::optional<QString> error = std::nullopt)
    {
        auth->set(AuthState({.status = status,
                             .selectedStore = kConfigStore,
                             .selectedStoreBackend = StoreBackend::retail,
                             .errorMessage = error}));
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    QString installed = QStringLiteral("2.1.2+15");
    int repositoriesBuilt = 0;
    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
};

} // namespace

TEST_F(AppConfigProviderTest, RequestsDuringAnEvaluationCollapseIntoOneFollowUp)
{
    answerConfig(Json{{"features", {{"tips", false}}}}, 1s);
    auto first = holder()->fetchConfig();
    ASSERT_TRUE(waitUntil([&] { return evaluations() == 1; }));
    EXPECT_TRUE(current().isLoading);

    for (int i = 0; i < 3; ++i)
        await(holder()->fetchConfig());
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return evaluations() == 2; }));
    clock.advance(1s);
    await(std::move(first));
    settle();

    EXPECT_EQ(evaluations(), 2);
    EXPECT_FALSE(current().isLoading);
    EXPECT_FALSE(current().features.tips);
    EXPECT_EQ(current().currentVersion, QStringLiteral("2.1.2+15"));
}

TEST_F(AppConfigProviderTest, OnlyBusinessContextChangesOfTheSessionEvaluateAgain)
{
    holder();
    setSession(AuthStatus::storeSelected);
    settle();
    EXPECT_EQ(evaluations(), 1);

    setSession(AuthStatus::staffLoggedIn);
    settle();
    EXPECT_EQ(evaluations(), 2);

    setSession(AuthStatus::staffLoggedIn, QStringLiteral("PIN rejected"));
    settle();
    EXPECT_EQ(evaluations(), 2);
}

TEST_F(AppConfigProviderTest, EachBusinessChangeEvaluatesOnce)
{
    struct Step {
        const char *name;
        AuthStatus status;
        std::optional<StoreBackend> backend; // none: no store selected
        int evaluations;                     // after this step
    };
    const Step steps[] = {
        {"sign-in starts", AuthStatus::loading, std::nullopt, 0},
        {"second factor", AuthStatus::mfaRequired, std::nullopt, 0},
        {"signed in, no store", AuthStatus::authenticated, std::nullopt, 0},
        {"store selected", AuthStatus::storeSelected, StoreBackend::retail, 1},
        {"PIN sign-in", AuthStatus::staffLoggedIn, StoreBackend::retail, 2},
        {"an action runs", AuthStatus::loading, StoreBackend::retail, 2},
        {"it fails", AuthStatus::error, StoreBackend::retail, 2},
        {"same id on the restaurant backend", AuthStatus::error, StoreBackend::restaurant, 3},
        {"signed out", AuthStatus::unauthenticated, StoreBackend::restaurant, 4},
    };
    holder();
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        auth->set(
            AuthState({.status = step.status,
                       .selectedStore = step.backend ? std::optional(kConfigStore) : std::nullopt,
                       .selectedStoreBackend = step.backend}));
        settle();
        EXPECT_EQ(evaluations(), step.evaluations);
    }
}

TEST_F(AppConfigProviderTest, AContextChangeResetsAtOnceAndDropsTheOlderResult)
{
    answerConfig(Json{{"features", {{"tips", false}}}, {"maintenance", {{"enabled", true}}}});
    await(holder()->fetchConfig());
    ASSERT_TRUE(current().maintenanceMode);

    answerConfig(Json{{"features", {{"tips", false}}}}, 1s);
    auto running = holder()->fetchConfig();
    ASSERT_TRUE(waitUntil([&] { return evaluations() == 2; }));
    answerConfig(Json{{"features", {{"customer_display", true}}}}, 1s);
    await(holder()->businessContextChanged());

    EXPECT_EQ(current().features, AppFeatureFlags{});
    EXPECT_FALSE(current().maintenanceMode);
    EXPECT_EQ(current().currentVersion, QStringLiteral("2.1.2+15"));

    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return evaluations() == 3; }));
    // The older evaluation ended and was dropped; the follow-up is running.
    EXPECT_TRUE(current().features.tips);
    clock.advance(1s);
    await(std::move(running));
    settle();
    EXPECT_TRUE(current().features.customerDisplay);
    EXPECT_TRUE(current().features.tips);
}

TEST_F(AppConfigProviderTest, OnlyReturningToTheForegroundEvaluates)
{
    holder();
    const auto lifecycle = container.read(appLifecycleProvider);
    for (Qt::ApplicationState state :
         {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended}) {
        lifecycle->notify(state);
        settle();
    }
    EXPECT_EQ(evaluations(), 0);
    lifecycle->notify(Qt::ApplicationActive);
    settle();
    EXPECT_EQ(evaluations(), 1);
}

TEST_F(AppConfigProviderTest, SkipStoresOnlyUpdatesTheUserMayDecline)
{
    publishPolicy("2.2.0", "2.2.0", "critical");
    await(holder()->fetchConfig());
    ASSERT_EQ(current().updateAction(), UpdateAction::forceUpdate);
    const AppConfigState forced = current();
    await(holder()->skipCurrentUpdate());
    EXPECT_FALSE(store->contains(StorageKeys::skippedVersion));
    EXPECT_EQ(current(), forced);

    publishPolicy("2.2.0", "2.2.0", "recommended");
    await(holder()->fetchConfig());
    ASSERT_EQ(current().updateAction(), UpdateAction::suggestUpdate);
    await(holder()->skipCurrentUpdate());
    EXPECT_EQ(store->value(StorageKeys::skippedVersion), QStringLiteral("2.2.0"));
    EXPECT_FALSE(current().updateAvailable);
    EXPECT_FALSE(current().updateRequired);
    EXPECT_EQ(current().severity, UpdateSeverity::optional);

    await(holder()->fetchConfig());
    EXPECT_EQ(current().updateAction(), UpdateAction::none);
}

TEST_F(AppConfigProviderTest, ALateResultAfterDisposalChangesNothing)
{
    const auto old = holder();
    answerConfig(Json{{"features", {{"tips", false}}}}, 1s);
    auto running = old->fetchConfig();
    ASSERT_TRUE(waitUntil([&] { return evaluations() == 1; }));
    const AppConfigState before = old->state();
    container.invalidate(appConfigProvider);

    clock.advance(1s);
    await(std::move(running));
    EXPECT_EQ(old->state(), before);
    EXPECT_NE(holder(), old);
    EXPECT_EQ(current(), AppConfigState{});
}

TEST_F(AppConfigProviderTest, AnUnreadableInstalledVersionShowsTheErrorAndStartsNoRefresh)
{
    installed.clear();
    await(holder()->initialize());
    EXPECT_TRUE(current().errorMessage.has_value());
    EXPECT_FALSE(current().errorMessage->isEmpty());
    EXPECT_FALSE(container.read(appConfigRefreshScheduleProvider)->isRunning());
    EXPECT_EQ(evaluations(), 0);
}

TEST_F(AppConfigProviderTest, ThePeriodicRefreshSurvivesSignOutAndAReplacedHolder)
{
    await(holder()->initialize());
    EXPECT_EQ(evaluations(), 1);
    clock.advance(2699s);
    settle();
    EXPECT_EQ(evaluations(), 1);
    clock.advance(1s);
    settle();
    EXPECT_EQ(evaluations(), 2);

    // Sign-out discards the store-scoped entries, the holder and its repository among them;
    // the period goes on and reaches the new holder.
    const auto signedIn = holder();
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_NE(holder(), signedIn);
    clock.advance(2700s);
    settle();
    EXPECT_EQ(evaluations(), 3);
    EXPECT_EQ(repositoriesBuilt, 2);

    // A replaced holder keeps the period: the one chain reaches it, and initializing it
    // again restarts that chain rather than adding a second.
    container.invalidate(appConfigProvider);
    const auto replacement = holder();
    ASSERT_NE(replacement, signedIn);
    clock.advance(2700s);
    settle();
    EXPECT_EQ(evaluations(), 4);
    EXPECT_TRUE(replacement->state().lastFetched.has_value());
    await(replacement->initialize());
    EXPECT_EQ(evaluations(), 5);
    clock.advance(2700s);
    settle();
    EXPECT_EQ(evaluations(), 6);
}

TEST_F(AppConfigProviderTest, CurrentVersionIsTheShortForm)
{
    ASSERT_TRUE(waitUntil([&] { return container.read(currentVersionProvider).hasValue(); }));
    EXPECT_EQ(container.read(currentVersionProvider).value(), QStringLiteral("2.1.2"));
}
