#include "data/repositories/release_policy/app_release_service.h"

#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/json.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kReleaseMirrorRoute = QStringLiteral("/v0/b/:bucket/o/:object");

QByteArray policyText(const char *latest)
{
    return json::dump(Json{{"schema_version", 1},
                           {"latest", latest},
                           {"minimum", "2.0.0"},
                           {"severity", "required"},
                           {"url", "https://downloads.example.com/setup.exe"},
                           {"sha256", std::string(64, 'b')}});
}

class AppReleaseServiceTest : public ::testing::Test {
protected:
    void SetUp() override { backend.setClock(clock); }

    std::optional<QString> latestOf(const std::optional<AppReleasePolicy> &policy)
    {
        return policy ? policy->versionInfo().latestVersion : std::nullopt;
    }
    void storeCached(const QByteArray &policy, const QDateTime &fetchedAt)
    {
        store->set(AppReleaseService::storageKey(),
                   QString::fromUtf8(json::dump(Json{
                       {"fetched_at", fetchedAt.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                       {"policy", policy.toStdString()}})));
    }

    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    std::shared_ptr<AppReleaseService> service = std::make_shared<AppReleaseService>(
        storage, clock,
        AppReleaseService::buildMirrorUrl(backend.baseUrl().toString(), QStringLiteral("bucket")));
};

} // namespace

TEST_F(AppReleaseServiceTest, MirrorAddressEncodesTheObjectAsOneSegment)
{
    EXPECT_EQ(AppReleaseService::storageKey(), QStringLiteral("kelvra_release_stable_windows"));
    const QUrl mirror = AppReleaseService::defaultMirrorUrl();
    EXPECT_EQ(mirror.scheme(), QStringLiteral("https"));
    EXPECT_TRUE(mirror.toString(QUrl::FullyEncoded)
                    .endsWith(QStringLiteral("/o/release-policy%2Fstable%2Fwindows.json"
                                             "?alt=media")));

    backend.on("GET", kReleaseMirrorRoute,
               FakeResponse::raw(200, policyText("2.2.0"), "text/plain"));
    EXPECT_EQ(latestOf(await(service->fetch())), QStringLiteral("2.2.0"));
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.rawPath, "/v0/b/bucket/o/release-policy%2Fstable%2Fwindows.json");
    EXPECT_EQ(request.queryValue(QStringLiteral("alt")), QStringLiteral("media"));
    EXPECT_FALSE(request.hasHeader("authorization"));
}

// The mirror's origin is a build setting, so a demo build reads its policy from loopback.
TEST_F(AppReleaseServiceTest, TheApplicationsServiceReadsTheMirrorOfTheBuildSettings)
{
    EXPECT_EQ(AppReleaseService::defaultMirrorUrl().host(),
              QUrl(EnvConfig::current().releaseMirrorOrigin).host());
    ProviderContainer container;
    container.overrideProvider(envConfigProvider, [this](Ref &) {
        EnvConfig config;
        config.releaseMirrorOrigin = backend.baseUrl().toString();
        return config;
    });
    container.overrideProvider(secureStorageProvider, [this](Ref &) { return storage; });
    const auto built = container.read(appReleaseServiceProvider);
    EXPECT_EQ(built->mirrorUrl().adjusted(QUrl::RemovePath | QUrl::RemoveQuery), backend.baseUrl());
    backend.on("GET", kReleaseMirrorRoute,
               FakeResponse::raw(200, policyText("2.3.0"), "text/plain"));
    EXPECT_EQ(latestOf(await(built->fetch())), QStringLiteral("2.3.0"));
}

TEST_F(AppReleaseServiceTest, AValidLiveAnswerIsCachedWithItsFetchTime)
{
    backend.on("GET", kReleaseMirrorRoute,
               FakeResponse::raw(200, policyText("2.2.0"), "text/plain"));
    ASSERT_TRUE(await(service->fetch()));

    const Json record = Json::parse(store->value(AppReleaseService::storageKey())->toStdString());
    EXPECT_EQ(fieldOf(record, "fetched_at"),
              clock.now().toUTC().toString(Qt::ISODateWithMs).toStdString());
    EXPECT_TRUE(QString::fromStdString(fieldOf(record, "fetched_at")).endsWith(QLatin1Char('Z')));
    EXPECT_EQ(fieldOf(record, "policy"), policyText("2.2.0").toStdString());
}

TEST_F(AppReleaseServiceTest, TheCacheServesOnlyWhenTheMirrorFailsAndOnlyForSevenDays)
{
    struct Case {
        const char *name;
        FakeResponse mirror;
        std::chrono::seconds age;
        std::optional<QString> expectedLatest;
    };
    const FakeResponse down = FakeResponse::raw(500, "oops", "text/plain");
    const Case cases[] = {
        {"500, 6 days", down, 6 * 24h, QStringLiteral("2.1.0")},
        {"500, exactly 7 days", down, 7 * 24h, QStringLiteral("2.1.0")},
        {"500, 8 days", down, 8 * 24h, std::nullopt},
        {"500, fetched in the future", down, -1h, std::nullopt},
        {"empty body", FakeResponse::raw(200, "", "text/plain"), 1h, QStringLiteral("2.1.0")},
        {"invalid document", FakeResponse::raw(200, "{\"schema_version\": 2}", "text/plain"), 1h,
         QStringLiteral("2.1.0")},
        {"valid live answer", FakeResponse::raw(200, policyText("2.2.0"), "text/plain"), 1h,
         QStringLiteral("2.2.0")},
    };
    for (const Case &c : cases) {
        backend.on("GET", kReleaseMirrorRoute, c.mirror);
        storeCached(policyText("2.1.0"), clock.now().addSecs(-c.age.count()));
        const QString before = *store->value(AppReleaseService::storageKey());

        EXPECT_EQ(latestOf(await(service->fetch())), c.expectedLatest) << c.name;
        if (c.mirror.status != 200 || c.expectedLatest != QStringLiteral("2.2.0")) {
            // A failed live source leaves the cached copy as it was.
            EXPECT_EQ(store->value(AppReleaseService::storageKey()), before) << c.name;
        }
    }

    store->set(AppReleaseService::storageKey(), QStringLiteral("{broken"));
    backend.on("GET", kReleaseMirrorRoute, down);
    EXPECT_FALSE(await(service->fetch()));
    store->erase(AppReleaseService::storageKey());
    EXPECT_FALSE(await(service->fetch()));
}

TEST_F(AppReleaseServiceTest, ASilentMirrorTimesOutOnTheClock)
{
    backend.on("GET", kReleaseMirrorRoute,
               FakeResponse::raw(200, policyText("2.2.0"), "text/plain").withDelay(60s));
    storeCached(policyText("2.1.0"), clock.now().addDays(-1));

    auto fetching = service->fetch();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", kReleaseMirrorRoute) == 1; }));
    clock.advance(5s);
    EXPECT_EQ(latestOf(await(std::move(fetching))), QStringLiteral("2.1.0"));
}
