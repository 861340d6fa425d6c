#include "storage/secure_storage_service.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/log.h"
#include "storage/chunking_secure_store_backend.h"
#include "storage/keychain_secure_store_backend.h"

#include <QtCore/QHash>

#include <atomic>

namespace kelvra {

namespace {

std::atomic<std::uint64_t> &secureStoreChanges()
{
    static std::atomic<std::uint64_t> changes{0};
    return changes;
}

} // namespace

struct SecureStorageService::Remembered {
    // The change count the values were read at; once it moves they are dropped unread.
    std::uint64_t readAt = 0;
    QHash<QString, std::optional<QString>> values;

    std::optional<std::optional<QString>> find(const QString &key)
    {
        if (readAt != changeCount()) {
            values.clear();
            return std::nullopt;
        }
        const auto it = values.constFind(key);
        if (it == values.cend())
            return std::nullopt;
        return *it;
    }

    void keep(const QString &key, std::optional<QString> value, std::uint64_t at)
    {
        // A write started while this was read: the value may be the old one.
        if (at != changeCount())
            return;
        if (readAt != at) {
            values.clear();
            readAt = at;
        }
        values.insert(key, std::move(value));
    }
};

SecureStorageService::SecureStorageService(std::shared_ptr<SecureStoreBackend> backend)
    : m_backend(std::move(backend))
    , m_remembered(std::make_shared<Remembered>())
{}

std::uint64_t SecureStorageService::changeCount()
{
    return secureStoreChanges().load();
}

void SecureStorageService::countChange()
{
    ++secureStoreChanges();
}

void SecureStorageService::noteOutsideChange()
{
    countChange();
}

std::shared_ptr<SecureStoreBackend> SecureStorageService::platformBackend()
{
    static const std::shared_ptr<SecureStoreBackend> backend =
        std::make_shared<ChunkingSecureStoreBackend>(
            std::make_shared<KeychainSecureStoreBackend>());
    return backend;
}

QString SecureStorageService::errorMessage()
{
    return QStringLiteral("Unable to access this device's secure storage. Restart the device and "
                          "try again. If this continues, contact support. Do not clear app data "
                          "or uninstall while sales are unsynced.");
}

FifoSerializer &SecureStorageService::queue()
{
    static FifoSerializer serializer;
    return serializer;
}

template<typename T, typename Action>
QCoro::Task<T> SecureStorageService::perform(QString operation, Action action)
{
    try {
        co_return co_await serialized(std::move(action));
    } catch (const SecureStorePlatformError &error) {
        qCWarning(lcSecureStorage).noquote()
            << QStringLiteral("[SecureStorage] ") + operation +
                   QStringLiteral(" failed (code: %1).").arg(error.code);
        throw CacheException(errorMessage(), errorCode(), std::current_exception());
    }
}

// The actions hold their own reference to the backend: a queued call still runs correctly
// when the service that queued it is gone.

QCoro::Task<std::optional<QString>> SecureStorageService::read(QString key)
{
    try {
        co_return co_await readRequired(std::move(key));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> SecureStorageService::readRequired(QString key)
{
    return perform<std::optional<QString>>(
        QStringLiteral("read"),
        [backend = m_backend, key = std::move(key)] { return backend->read(key); });
}

QCoro::Task<std::optional<QString>> SecureStorageService::readRemembered(QString key)
{
    try {
        co_return co_await readRequiredRemembered(std::move(key));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> SecureStorageService::readRequiredRemembered(QString key)
{
    const std::shared_ptr<Remembered> remembered = m_remembered;
    if (std::optional<std::optional<QString>> known = remembered->find(key))
        co_return *std::move(known);
    // Taken before the read is queued: a write started after it is queued behind it.
    const std::uint64_t readAt = changeCount();
    std::optional<QString> value = co_await readRequired(key);
    remembered->keep(key, value, readAt);
    co_return value;
}

// Counted when started, not when done: a read queued after this sees the new value, one
// queued before is not remembered.
QCoro::Task<> SecureStorageService::write(QString key, QString value)
{
    countChange();
    m_remembered->values.clear();
    return perform<void>(QStringLiteral("write"),
                         [backend = m_backend, key = std::move(key), value = std::move(value)] {
                             return backend->write(key, value);
                         });
}

QCoro::Task<> SecureStorageService::remove(QString key)
{
    countChange();
    m_remembered->values.clear();
    return perform<void>(QStringLiteral("delete"), [backend = m_backend, key = std::move(key)] {
        return backend->remove(key);
    });
}

} // namespace kelvra
