#pragma once
// Fetches the release policy: the remote-configuration hook, then the public mirror, then
// the last good copy in secure storage when it is at most 7 days old. A cached copy never
// replaces a valid live answer; nothing here ever fails.

#include "data/api/standalone_http_client.h"
#include "data/repositories/release_policy/app_release_policy.h"
#include "foundation/state/provider.h"

#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class SecureStorageService;

class AppReleaseService : public std::enable_shared_from_this<AppReleaseService> {
public:
    static constexpr std::chrono::milliseconds kRemoteConfigLimit{8'000};
    static constexpr std::chrono::milliseconds kConnectTimeout{5'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{5'000};
    static constexpr std::chrono::seconds kCacheMaxAge{604'800};

    static QString channel() { return QStringLiteral("stable"); }
    static QString platform() { return QStringLiteral("windows"); }
    // "kelvra_release_stable_windows"
    static QString storageKey();

    // The object store's public download address of the channel's document.
    static QUrl defaultMirrorUrl();
    // origin + "/v0/b/" + bucket + "/o/" + the object name as one encoded segment + "?alt=media"
    static QUrl buildMirrorUrl(const QString &origin, const QString &bucket);

    // Make it through std::make_shared: a running fetch keeps the service alive.
    AppReleaseService(std::shared_ptr<SecureStorageService> storage, Clock &clock,
                      QUrl mirrorUrl = defaultMirrorUrl());
    virtual ~AppReleaseService();

    const QUrl &mirrorUrl() const { return m_mirrorUrl; }

    QCoro::Task<std::optional<AppReleasePolicy>> fetch();

    // Stores a fetched policy text under `key` with the present time (UTC, "Z").
    QCoro::Task<> cache(QString key, QString text);

protected:
    // A remote-configuration service's text for `key`; none is wired, so nothing.
    virtual QCoro::Task<std::optional<QString>> remoteConfig(QString key);

private:
    QCoro::Task<std::optional<AppReleasePolicy>> readCached(QString key);

    std::shared_ptr<SecureStorageService> m_storage;
    Clock &m_clock;
    QUrl m_mirrorUrl;
    StandaloneHttpClient m_http;
};

extern const Provider<std::shared_ptr<AppReleaseService>> appReleaseServiceProvider;

} // namespace kelvra
