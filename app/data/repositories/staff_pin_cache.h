#pragma once
// The staff members a terminal may sign in by PIN while the retail backend cannot be
// reached ("staff_cache" in secure storage). Each member keeps a salted PBKDF2 verifier of
// the PIN, never the PIN itself; derivations run on the thread pool.
//
// Guessing is limited: every offline attempt that finds no member counts, each one waits
// longer before the next may run, and after kMaxFailures the offline check stays locked
// until a successful online sign-in. The count ("staff_cache_attempts") survives restarts.
// A member stops matching when its token carries an expiry that has passed, or kMaxAge
// after it was cached.

#include "foundation/utils/clock.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class SecureStorageService;

struct CachedStaffMember {
    QString id;
    QString name;
    QString token;
    QStringList abilities;

    bool operator==(const CachedStaffMember &) const = default;
};

class StaffPinCache : public std::enable_shared_from_this<StaffPinCache> {
public:
    static constexpr int kIterations = 100'000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kHashBytes = 32;
    static constexpr int kMaxFailures = 5;
    static constexpr std::chrono::seconds kFirstDelay{2}; // doubles with every failure
    static constexpr std::chrono::hours kMaxAge{24 * 7};

    static QString lockedMessage();
    static QString lockedCode() { return QStringLiteral("OFFLINE_PIN_LOCKED"); }
    static QString waitCode() { return QStringLiteral("OFFLINE_PIN_WAIT"); }

    StaffPinCache(std::shared_ptr<SecureStorageService> storage, Clock &clock);

    // After an online sign-in: stores the member (in place when already cached) with a new
    // salt, and lifts the offline lock. Storage failures reach the caller.
    QCoro::Task<> remember(CachedStaffMember member, QString pin);

    // The first member, in cache order, whose PIN this is. Throws an AppException with
    // waitCode() while the delay after a failure runs and lockedCode() once locked (also on
    // the failure that reaches the limit). An unreadable cache gives nothing.
    QCoro::Task<std::optional<CachedStaffMember>> match(QString pin);

    // Drops every member whose PIN this is (the server refused it).
    QCoro::Task<> forgetPin(QString pin);
    // Drops one member (the server rejected their account).
    QCoro::Task<> forget(QString staffId);
    // Deletes the cache and the attempt count.
    QCoro::Task<> clear();

    // PBKDF2-HMAC-SHA-256 of the UTF-8 PIN; blocking, call it on the thread pool.
    static QByteArray derive(const QString &pin, const QByteArray &salt);

private:
    std::shared_ptr<SecureStorageService> m_storage;
    Clock &m_clock;
};

} // namespace kelvra
