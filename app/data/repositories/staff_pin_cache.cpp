#include "data/repositories/staff_pin_cache.h"

#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "foundation/utils/log.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>
#include <QtNetwork/QPasswordDigestor>

#include <algorithm>
#include <vector>

namespace kelvra {

namespace {

struct Candidate {
    std::string key;
    CachedStaffMember member;
    QByteArray salt;
    QByteArray hash;
};

struct Attempts {
    int failures = 0;
    QDateTime lastFailureAt;
};

std::optional<QString> textMember(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        return std::nullopt;
    return json::toQString(value);
}

// Lower-case hex of exactly `bytes` bytes.
std::optional<QByteArray> hexBytes(const std::optional<QString> &text, int bytes)
{
    if (!text || text->size() != bytes * 2)
        return std::nullopt;
    for (const QChar c : *text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    }
    return QByteArray::fromHex(text->toLatin1());
}

// Nothing when a member lacks one of the parts the check needs.
std::optional<Candidate> candidateOf(const std::string &key, const Json &entry)
{
    const auto id = textMember(entry, "id");
    const auto name = textMember(entry, "name");
    const auto token = textMember(entry, "token");
    const auto salt = hexBytes(textMember(entry, "pin_salt"), StaffPinCache::kSaltBytes);
    const auto hash = hexBytes(textMember(entry, "pin_hash"), StaffPinCache::kHashBytes);
    if (!id || !name || !token || !salt || !hash)
        return std::nullopt;
    QStringList abilities;
    for (const Json &ability : json::member(entry, "abilities")) {
        if (ability.is_string())
            abilities << json::toQString(ability);
    }
    return Candidate{key, {*id, *name, *token, abilities}, *salt, *hash};
}

// The "exp" claim of a JWT; opaque tokens carry none.
std::optional<QDateTime> tokenExpiry(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    // JWTs drop the padding, which the strict decoder wants back.
    QByteArray payload = parts[1].toLatin1();
    payload.append(QByteArray((4 - payload.size() % 4) % 4, '='));
    const auto decoded = QByteArray::fromBase64Encoding(
        payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const Json parsedPayload = json::parse(*decoded);
    const Json &exp = json::member(parsedPayload, "exp");
    if (!exp.is_number())
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(exp.get<std::int64_t>(), Qt::UTC);
}

bool expired(const Json &entry, const CachedStaffMember &member, const QDateTime &now)
{
    const auto cachedAtText = textMember(entry, "cached_at");
    const QDateTime cachedAt =
        cachedAtText ? QDateTime::fromString(*cachedAtText, Qt::ISODateWithMs) : QDateTime();
    if (!cachedAt.isValid() ||
        now >= cachedAt.addSecs(std::chrono::seconds(StaffPinCache::kMaxAge).count()))
        return true;
    const auto expiry = tokenExpiry(member.token);
    return expiry && now >= *expiry;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Indexes of the candidates whose verifier this PIN gives; stops at the first one when
// `firstOnly`.
std::vector<size_t> matching(const QString &pin, const std::vector<Candidate> &candidates,
                             bool firstOnly)
{
    std::vector<size_t> found;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (sameBytes(StaffPinCache::derive(pin, candidates[i].salt), candidates[i].hash)) {
            found.push_back(i);
            if (firstOnly)
                break;
        }
    }
    return found;
}

Json parseObject(const std::optional<QString> &text)
{
    if (!text)
        return Json::object();
    Json parsed = json::parse(*text);
    return parsed.is_object() ? parsed : Json::object();
}

Attempts attemptsOf(const std::optional<QString> &text)
{
    const Json parsed = parseObject(text);
    Attempts attempts;
    const Json &failures = json::member(parsed, "failures");
    if (failures.is_number_integer())
        attempts.failures = int(std::clamp<std::int64_t>(failures.get<std::int64_t>(), 0, 1000));
    if (const auto at = textMember(parsed, "last_failure_at"))
        attempts.lastFailureAt = QDateTime::fromString(*at, Qt::ISODateWithMs);
    return attempts;
}

std::chrono::seconds delayAfter(int failures)
{
    return StaffPinCache::kFirstDelay * (1 << (failures - 1));
}

QString waitMessage(qint64 seconds)
{
    return QStringLiteral("Too many wrong PINs. Try again in %1 seconds.").arg(seconds);
}

} // namespace

QString StaffPinCache::lockedMessage()
{
    return QStringLiteral("Offline PIN sign-in is locked after too many wrong PINs. Connect to "
                          "the internet and sign in with your PIN to unlock it.");
}

StaffPinCache::StaffPinCache(std::shared_ptr<SecureStorageService> storage, Clock &clock)
    : m_storage(std::move(storage))
    , m_clock(clock)
{}

QByteArray StaffPinCache::derive(const QString &pin, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt,
                                              kIterations, kHashBytes);
}

QCoro::Task<> StaffPinCache::remember(CachedStaffMember member, QString pin)
{
    auto self = shared_from_this();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    // Tasks are built before awaiting: GCC 12 mishandles lambda temporaries in co_await.
    auto derivation = runInThreadPool([pin, salt] { return derive(pin, salt); });
    const QByteArray hash = co_await std::move(derivation);

    Json entry{
        {"id", json::fromQString(member.id)},
        {"name", json::fromQString(member.name)},
        {"pin_salt", salt.toHex().toStdString()},
        {"pin_hash", hash.toHex().toStdString()},
        {"token", json::fromQString(member.token)},
        {"abilities", StringListConverter::toJson(member.abilities)},
        {"cached_at", m_clock.now()
                          .toLocalTime()
                          .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                          .toStdString()},
    };
    // The server accepted a PIN: the offline lock goes first, even if caching then fails.
    co_await m_storage->remove(StorageKeys::staffCacheAttempts);
    Json cache = parseObject(co_await m_storage->read(StorageKeys::staffCache));
    // Assigning an existing key keeps its place in the order.
    cache[member.id.toStdString()] = std::move(entry);
    co_await m_storage->write(StorageKeys::staffCache, QString::fromUtf8(json::dump(cache)));
}

QCoro::Task<std::optional<CachedStaffMember>> StaffPinCache::match(QString pin)
{
    auto self = shared_from_this();
    const Attempts attempts = attemptsOf(co_await m_storage->read(StorageKeys::staffCacheAttempts));
    const QDateTime now = m_clock.now();
    if (attempts.failures >= kMaxFailures)
        throw AppException(lockedMessage(), lockedCode());
    if (attempts.failures > 0) {
        const QDateTime allowedAt =
            attempts.lastFailureAt.isValid()
                ? attempts.lastFailureAt.addSecs(delayAfter(attempts.failures).count())
                : QDateTime();
        if (allowedAt.isValid() && now < allowedAt) {
            const qint64 wait = (now.msecsTo(allowedAt) + 999) / 1000;
            throw AppException(waitMessage(wait), waitCode());
        }
    }

    const std::optional<QString> stored = co_await m_storage->read(StorageKeys::staffCache);
    const Json cache = stored ? json::parse(*stored) : Json();
    if (!cache.is_object())
        co_return std::nullopt;
    // A member that cannot be checked ends the search: the ones after it are not reached.
    std::vector<Candidate> candidates;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        std::optional<Candidate> candidate = candidateOf(it.key(), it.value());
        if (!candidate)
            break;
        if (!expired(it.value(), candidate->member, now))
            candidates.push_back(std::move(*candidate));
    }
    if (candidates.empty())
        co_return std::nullopt;

    // Counted before the derivation, so stopping the program half way still counts.
    const int failures = attempts.failures + 1;
    const Json counted{{"failures", failures},
                       {"last_failure_at", now.toUTC().toString(Qt::ISODateWithMs).toStdString()}};
    try {
        co_await m_storage->write(StorageKeys::staffCacheAttempts,
                                  QString::fromUtf8(json::dump(counted)));
    } catch (...) {
        qCWarning(lcAuthRepository).noquote()
            << QStringLiteral("[AuthRepository] Offline PIN attempt could not be counted.");
        co_return std::nullopt;
    }

    auto search = runInThreadPool([pin, candidates] { return matching(pin, candidates, true); });
    const std::vector<size_t> found = co_await std::move(search);
    if (found.empty()) {
        if (failures >= kMaxFailures)
            throw AppException(lockedMessage(), lockedCode());
        co_return std::nullopt;
    }
    try {
        co_await m_storage->remove(StorageKeys::staffCacheAttempts);
    } catch (...) {
        // The next failure then waits a little longer; the sign-in itself stands.
    }
    co_return candidates[found.front()].member;
}

QCoro::Task<> StaffPinCache::forgetPin(QString pin)
{
    auto self = shared_from_this();
    Json cache = parseObject(co_await m_storage->read(StorageKeys::staffCache));
    std::vector<Candidate> candidates;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (std::optional<Candidate> candidate = candidateOf(it.key(), it.value()))
            candidates.push_back(std::move(*candidate));
    }
    if (candidates.empty())
        co_return;
    auto search = runInThreadPool([pin, candidates] { return matching(pin, candidates, false); });
    const std::vector<size_t> found = co_await std::move(search);
    if (found.empty())
        co_return;
    for (const size_t index : found)
        cache.erase(candidates[index].key);
    co_await m_storage->write(StorageKeys::staffCache, QString::fromUtf8(json::dump(cache)));
}

QCoro::Task<> StaffPinCache::forget(QString staffId)
{
    auto self = shared_from_this();
    Json cache = parseObject(co_await m_storage->read(StorageKeys::staffCache));
    if (cache.erase(staffId.toStdString()) == 0)
        co_return;
    co_await m_storage->write(StorageKeys::staffCache, QString::fromUtf8(json::dump(cache)));
}

QCoro::Task<> StaffPinCache::clear()
{
    auto self = shared_from_this();
    co_await m_storage->remove(StorageKeys::staffCache);
    co_await m_storage->remove(StorageKeys::staffCacheAttempts);
}

namespace {

// The cache is held until its removals have ended.
QCoro::Task<> forgetStaffPinCache(std::shared_ptr<StaffPinCache> cache)
{
    auto clearing = cache->clear();
    co_await std::move(clearing);
}

// The cache together with its failed-attempt count.
const StoreScopedForget kStaffPinCacheForget(
    ForgetStage::localCopies, 120, [](ProviderContainer *container, LifeToken) {
        return forgetStaffPinCache(std::make_shared<StaffPinCache>(
            container->read(secureStorageProvider), *container->read(clockProvider)));
    });

} // namespace

} // namespace kelvra
