#include "data/repositories/app_config_repository.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/repositories/release_policy/app_release_service.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "foundation/utils/log.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

namespace kelvra {

namespace {

const QString kConfigPath = QStringLiteral("/api/v1/pos/app-config");

QString localIsoText(const QDateTime &time)
{
    return time.toLocalTime().toString(Qt::ISODateWithMs);
}

} // namespace

AppConfigRepository::AppConfigRepository(std::shared_ptr<ApiClient> apiClient,
                                         std::shared_ptr<AppReleaseService> releaseService,
                                         std::shared_ptr<SecureStorageService> storage,
                                         Clock &clock, PackageInfoReader packageInfo)
    : m_apiClient(std::move(apiClient))
    , m_releaseService(releaseService ? std::move(releaseService)
                                      : std::make_shared<AppReleaseService>(storage, clock))
    , m_storage(std::move(storage))
    , m_clock(clock)
    , m_packageInfo(std::move(packageInfo))
{}

QCoro::Task<QString> AppConfigRepository::getCurrentVersion()
{
    co_return m_packageInfo().versionWithBuild();
}

QCoro::Task<QString> AppConfigRepository::getCurrentVersionShort()
{
    co_return m_packageInfo().version;
}

QCoro::Task<AppConfigResponse> AppConfigRepository::fetchAppConfig()
{
    const auto self = shared_from_this();
    co_return (co_await fetchDocument()).first;
}

QCoro::Task<std::pair<AppConfigResponse, bool>> AppConfigRepository::fetchDocument()
{
    const auto self = shared_from_this();
    using Document = std::pair<AppConfigResponse, bool>;
    const std::optional<QString> backend =
        co_await m_storage->read(StorageKeys::selectedStoreBackend);
    const std::optional<QString> storeId = co_await m_storage->read(StorageKeys::storeId);
    const std::optional<QString> token = co_await m_storage->read(StorageKeys::authTokenRetail);

    // Restaurant stores have no remote app configuration.
    if (backend && *backend != QLatin1String("retail"))
        co_return Document{AppConfigResponse{}, false};
    if (!storeId || storeId->isEmpty() || !token || token->isEmpty())
        co_return Document{AppConfigResponse{}, false};

    const QString cacheKey = StorageKeys::cachedAppConfigRetail(*storeId);
    try {
        RequestOptions options;
        options.headers.insert("x-platform", "windows");
        options.headers.insert("x-app-version", m_packageInfo().version.toUtf8());
        const HttpResponse response = co_await m_apiClient->get(kConfigPath, {}, options);
        const Json &data = json::member(response.body, "data");
        if (response.statusCode == 200 && data.is_object()) {
            // Read before storing: an answer that cannot be read must not replace the
            // good copy of an earlier fetch.
            AppConfigResponse document = AppConfigResponse::fromJson(data);
            co_await m_storage->write(StorageKeys::lastConfigFetch, localIsoText(m_clock.now()));
            co_await m_storage->write(cacheKey, QString::fromUtf8(json::dump(data)));
            co_return Document{std::move(document), true};
        }
    } catch (...) {
        qCInfo(lcAppConfig).noquote() << QStringLiteral("[AppConfig] fetch failed, using cache: ") +
                                             userMessage(std::current_exception());
    }
    co_return Document{(co_await readCached(cacheKey)).value_or(AppConfigResponse{}), false};
}

QCoro::Task<std::optional<AppConfigResponse>> AppConfigRepository::readCached(QString key)
{
    const auto self = shared_from_this();
    const std::optional<QString> text = co_await m_storage->read(key);
    if (!text || text->isEmpty())
        co_return std::nullopt;
    const Json document = json::parse(*text);
    if (document.is_discarded())
        co_return std::nullopt;
    try {
        co_return AppConfigResponse::fromJson(document);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<AppConfigState> AppConfigRepository::getAppConfigState()
{
    const auto self = shared_from_this();
    const QString currentVersion = co_await getCurrentVersion();
    QString failure;
    try {
        co_return co_await evaluate(currentVersion);
    } catch (...) {
        failure = describe(std::current_exception());
    }
    qCWarning(lcAppConfig).noquote() << QStringLiteral("[AppConfig] evaluation failed: ") + failure;
    AppConfigState state;
    state.currentVersion = co_await getCurrentVersion();
    state.errorMessage = failure;
    state.lastFetched = m_clock.now().toLocalTime();
    co_return state;
}

QCoro::Task<AppConfigState> AppConfigRepository::evaluate(QString currentVersion)
{
    // Both start now; the policy is awaited only once the configuration has arrived or
    // its time is up. A late configuration still refreshes the cache for next time.
    auto policyTask = m_releaseService->fetch();
    const std::optional<std::pair<AppConfigResponse, bool>> arrived = co_await firstWithin(
        m_clock, kConfigLimit, fetchDocument(), QStringLiteral("[AppConfig] late configuration"));
    const AppConfigResponse document = arrived ? arrived->first : AppConfigResponse{};
    const bool live = arrived && arrived->second;
    const std::optional<AppReleasePolicy> policy = co_await std::move(policyTask);

    const QString installedShort = co_await getCurrentVersionShort();
    const SemanticVersion installed = SemanticVersion::parse(installedShort);
    const QString latestText = policy && policy->versionInfo().latestVersion
                                   ? *policy->versionInfo().latestVersion
                                   : installedShort;
    const QString minimumText = policy && policy->versionInfo().minimumVersion
                                    ? *policy->versionInfo().minimumVersion
                                    : QStringLiteral("0.0.0");
    const bool belowLatest = installed < SemanticVersion::parse(latestText);
    const bool belowMinimum = installed < SemanticVersion::parse(minimumText);
    const UpdateSeverity severity =
        policy ? policy->versionInfo().updateSeverity() : UpdateSeverity::optional;

    bool skipped = co_await isVersionSkipped(latestText);
    if (belowMinimum && severity > UpdateSeverity::recommended)
        skipped = false;

    AppConfigState state;
    state.currentVersion = currentVersion;
    state.latestVersion = latestText;
    state.minimumVersion = minimumText;
    state.severity = skipped ? UpdateSeverity::optional : severity;
    if (policy) {
        state.releaseNotes = policy->versionInfo().releaseNotes;
        state.releaseDate = policy->versionInfo().releaseDate;
        state.downloadUrl = policy->versionInfo().updateUrlFor(QStringLiteral("windows"));
        state.downloadChecksum = policy->sha256();
    }
    state.releaseChecked = policy.has_value();
    state.updateAvailable = belowLatest && !skipped;
    state.updateRequired = belowMinimum && !skipped;
    state.features = document.features.value_or(AppFeatureFlags{});
    state.config = document.config.value_or(AppRemoteConfig{});
    // Only the backend's live answer may block the till: a cached notice would lock an
    // offline till out of offline selling.
    if (document.maintenance && live) {
        state.maintenanceMode = document.maintenance->enabled;
        state.maintenanceMessage = document.maintenance->message;
        state.maintenanceEndTime = document.maintenance->estimatedEnd;
    }
    state.lastFetched = m_clock.now().toLocalTime();
    co_return state;
}

QCoro::Task<> AppConfigRepository::skipVersion(QString version)
{
    const auto self = shared_from_this();
    co_await m_storage->write(StorageKeys::skippedVersion, version);
}

QCoro::Task<std::optional<QString>> AppConfigRepository::getSkippedVersion()
{
    const auto self = shared_from_this();
    co_return co_await m_storage->read(StorageKeys::skippedVersion);
}

QCoro::Task<bool> AppConfigRepository::isVersionSkipped(QString version)
{
    const std::optional<QString> skipped = co_await getSkippedVersion();
    co_return skipped &&*skipped == version;
}

QCoro::Task<> AppConfigRepository::remindLater()
{
    const auto self = shared_from_this();
    const QDateTime until = m_clock.now().addSecs(kRemindLaterDelay.count());
    co_await m_storage->write(StorageKeys::appUpdateRemindAfter, localIsoText(until));
}

QCoro::Task<std::optional<QDateTime>> AppConfigRepository::getRemindAfter()
{
    const auto self = shared_from_this();
    const std::optional<QString> text = co_await m_storage->read(StorageKeys::appUpdateRemindAfter);
    if (!text || text->isEmpty())
        co_return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        co_return std::nullopt;
    co_return parsed;
}

QCoro::Task<bool> AppConfigRepository::isPromptSuppressed()
{
    const auto self = shared_from_this();
    const std::optional<QDateTime> until = co_await getRemindAfter();
    co_return until &&m_clock.now() < *until;
}

const Provider<std::shared_ptr<AppConfigRepository>> appConfigRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<AppConfigRepository>(
            ref.read(apiClientProvider), ref.read(appReleaseServiceProvider),
            ref.read(secureStorageProvider), *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("appConfigRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
