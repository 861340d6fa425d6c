#include "data/repositories/release_policy/app_release_service.h"

#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "foundation/utils/log.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

namespace kelvra {

namespace {

// Where the release documents are published; the mirror's origin is a build setting.
constexpr auto kMirrorBucket = "kelvra-pos-releases.appspot.com";

std::optional<AppReleasePolicy> tryParse(const QString &text, const char *source)
{
    try {
        return AppReleasePolicy::parse(text);
    } catch (...) {
        qCInfo(lcRelease).noquote()
            << QStringLiteral("[Release] %1 policy rejected: %2")
                   .arg(QLatin1String(source), userMessage(std::current_exception()));
        return std::nullopt;
    }
}

// Outside the coroutine: GCC 12 mishandles initializer lists inside one.
QString cacheRecordText(const QDateTime &now, const QString &policy)
{
    const Json record{{"fetched_at", now.toUTC().toString(Qt::ISODateWithMs).toStdString()},
                      {"policy", policy.toStdString()}};
    return QString::fromUtf8(json::dump(record));
}

} // namespace

QString AppReleaseService::storageKey()
{
    return QStringLiteral("kelvra_release_") + channel() + QLatin1Char('_') + platform();
}

QUrl AppReleaseService::defaultMirrorUrl()
{
    return buildMirrorUrl(EnvConfig::current().releaseMirrorOrigin, QLatin1String(kMirrorBucket));
}

QUrl AppReleaseService::buildMirrorUrl(const QString &origin, const QString &bucket)
{
    const QString object = QStringLiteral("release-policy/") + channel() + QLatin1Char('/') +
                           platform() + QStringLiteral(".json");
    const QByteArray encodedObject = QUrl::toPercentEncoding(object);
    const QByteArray encodedBucket = QUrl::toPercentEncoding(bucket);
    return QUrl::fromEncoded(origin.toUtf8() + "/v0/b/" + encodedBucket + "/o/" + encodedObject +
                             "?alt=media");
}

AppReleaseService::AppReleaseService(std::shared_ptr<SecureStorageService> storage, Clock &clock,
                                     QUrl mirrorUrl)
    : m_storage(std::move(storage))
    , m_clock(clock)
    , m_mirrorUrl(std::move(mirrorUrl))
    , m_http(clock)
{}

AppReleaseService::~AppReleaseService() = default;

QCoro::Task<std::optional<QString>> AppReleaseService::remoteConfig(QString key)
{
    Q_UNUSED(key);
    co_return std::nullopt;
}

QCoro::Task<> AppReleaseService::cache(QString key, QString text)
{
    const auto self = shared_from_this();
    co_await m_storage->write(key, cacheRecordText(m_clock.now(), text));
}

QCoro::Task<std::optional<AppReleasePolicy>> AppReleaseService::fetch()
{
    const auto self = shared_from_this();
    const QString key = storageKey();

    std::optional<QString> remote;
    try {
        const auto answered = co_await firstWithin(m_clock, kRemoteConfigLimit, remoteConfig(key),
                                                   QStringLiteral("[Release] remote config"));
        if (answered)
            remote = *answered;
    } catch (...) {
    }
    if (remote && !remote->isEmpty()) {
        if (auto policy = tryParse(*remote, "remote")) {
            try {
                co_await cache(key, *remote);
            } catch (...) {
            }
            co_return policy;
        }
    }

    try {
        StandaloneHttpClient::Options options;
        options.connectTimeout = kConnectTimeout;
        options.receiveTimeout = kReceiveTimeout;
        const QString text = QString::fromUtf8(co_await m_http.get(m_mirrorUrl, options));
        if (!text.isEmpty()) {
            if (auto policy = tryParse(text, "mirror")) {
                try {
                    co_await cache(key, text);
                } catch (...) {
                }
                co_return policy;
            }
        }
    } catch (...) {
        qCInfo(lcRelease).noquote() << QStringLiteral("[Release] mirror unavailable: ") +
                                           userMessage(std::current_exception());
    }

    co_return co_await readCached(key);
}

QCoro::Task<std::optional<AppReleasePolicy>> AppReleaseService::readCached(QString key)
{
    const auto self = shared_from_this();
    const std::optional<QString> stored = co_await m_storage->read(key);
    if (!stored)
        co_return std::nullopt;
    const Json record = json::parse(*stored);
    if (record.is_discarded() || !record.is_object())
        co_return std::nullopt;
    const Json &fetchedAt = json::member(record, "fetched_at");
    const Json &policy = json::member(record, "policy");
    if (!fetchedAt.is_string() || !policy.is_string())
        co_return std::nullopt;
    const QDateTime fetched =
        QDateTime::fromString(QString::fromStdString(fetchedAt.get<std::string>()), Qt::ISODate);
    if (!fetched.isValid())
        co_return std::nullopt;
    const qint64 ageMs = fetched.msecsTo(m_clock.now());
    if (ageMs < 0 || ageMs > std::chrono::milliseconds(kCacheMaxAge).count())
        co_return std::nullopt;
    co_return tryParse(QString::fromStdString(policy.get<std::string>()), "cached");
}

const Provider<std::shared_ptr<AppReleaseService>> appReleaseServiceProvider(
    [](Ref &ref) {
        return std::make_shared<AppReleaseService>(
            ref.read(secureStorageProvider), *ref.read(clockProvider),
            AppReleaseService::buildMirrorUrl(ref.read(envConfigProvider).releaseMirrorOrigin,
                                              QLatin1String(kMirrorBucket)));
    },
    ProviderOptions{QStringLiteral("appReleaseServiceProvider")});

} // namespace kelvra
