#include "storage/secure_storage_migration.h"

#include "foundation/constants/storage_keys.h"
#include "storage/secure_storage_service.h"

namespace kelvra {

SecureStorageMigration::SecureStorageMigration(SecureStorageService &storage)
    : m_storage(storage)
{}

QCoro::Task<> SecureStorageMigration::run()
{
    try {
        co_await migrateRetailToken();
    } catch (...) {
        // A store that cannot be written now is tried again at the next start.
    }
}

QCoro::Task<> SecureStorageMigration::migrateRetailToken()
{
    // Only the service is used after the first wait, so this object may go meanwhile.
    SecureStorageService &storage = m_storage;
    const std::optional<QString> current = co_await storage.read(StorageKeys::authTokenRetail);
    if (current && !current->isEmpty())
        co_return;
    const std::optional<QString> legacy = co_await storage.read(StorageKeys::authToken);
    if (legacy && !legacy->isEmpty())
        co_await storage.write(StorageKeys::authTokenRetail, *legacy);
}

} // namespace kelvra
