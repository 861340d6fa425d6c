#pragma once
// Produces the AppConfigState: the selected retail store's configuration document (with a
// per-store copy in secure storage as fallback), the release policy's version gating against
// the installed version, and the user's earlier "skip" and "remind later" answers. Every
// problem but an unreadable installed version ends in a usable state.

#include "data/models/app_config_model.h"
#include "foundation/platform/package_info.h"
#include "foundation/state/provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class ApiClient;
class AppReleaseService;
class Clock;
class SecureStorageService;

class AppConfigRepository : public std::enable_shared_from_this<AppConfigRepository> {
public:
    static constexpr std::chrono::milliseconds kConfigLimit{5'000};
    static constexpr std::chrono::seconds kRemindLaterDelay{21'600};

    // Throws when the installed version cannot be read.
    using PackageInfoReader = std::function<PackageInfo()>;

    // Make it through std::make_shared: a running evaluation keeps the repository alive.
    // Without a release service the repository makes its own over the same storage.
    AppConfigRepository(std::shared_ptr<ApiClient> apiClient,
                        std::shared_ptr<AppReleaseService> releaseService,
                        std::shared_ptr<SecureStorageService> storage, Clock &clock,
                        PackageInfoReader packageInfo = &PackageInfo::current);

    // "2.1.2+15"
    QCoro::Task<QString> getCurrentVersion();
    // "2.1.2"
    QCoro::Task<QString> getCurrentVersionShort();

    // Never fails: the selected retail store's document, else its cached copy, else the
    // empty response.
    QCoro::Task<AppConfigResponse> fetchAppConfig();
    // Fails only when the installed version cannot be read.
    QCoro::Task<AppConfigState> getAppConfigState();

    // Storage write failures reach the caller.
    QCoro::Task<> skipVersion(QString version);
    QCoro::Task<std::optional<QString>> getSkippedVersion();
    // Exact text match.
    QCoro::Task<bool> isVersionSkipped(QString version);

    QCoro::Task<> remindLater();
    // Nothing when absent, empty or not a date.
    QCoro::Task<std::optional<QDateTime>> getRemindAfter();
    QCoro::Task<bool> isPromptSuppressed();

private:
    // The document and whether it is the backend's live answer (not the cached copy).
    QCoro::Task<std::pair<AppConfigResponse, bool>> fetchDocument();
    QCoro::Task<std::optional<AppConfigResponse>> readCached(QString key);
    QCoro::Task<AppConfigState> evaluate(QString currentVersion);

    std::shared_ptr<ApiClient> m_apiClient;
    std::shared_ptr<AppReleaseService> m_releaseService;
    std::shared_ptr<SecureStorageService> m_storage;
    Clock &m_clock;
    PackageInfoReader m_packageInfo;
};

// Store-scoped: the clear-all rebuilds it.
extern const Provider<std::shared_ptr<AppConfigRepository>> appConfigRepositoryProvider;

} // namespace kelvra
