#include "storage/secure_storage_service.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/log.h"
#include "storage/chunking_secure_store_backend.h"
#include "storage/keychain_secure_store_backend.h"

namespace kelvra {

SecureStorageService::SecureStorageService(std::shared_ptr<SecureStoreBackend> backend)
    : m_backend(std::move(backend))
{}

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

QCoro::Task<> SecureStorageService::write(QString key, QString value)
{
    return perform<void>(QStringLiteral("write"),
                         [backend = m_backend, key = std::move(key), value = std::move(value)] {
                             return backend->write(key, value);
                         });
}

QCoro::Task<> SecureStorageService::remove(QString key)
{
    return perform<void>(QStringLiteral("delete"), [backend = m_backend, key = std::move(key)] {
        return backend->remove(key);
    });
}

} // namespace kelvra
