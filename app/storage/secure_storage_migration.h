#pragma once
// Start-up migration of the secure store, run before the application starts: the retail
// token used to live under "auth_token" only.

#include <qcoro/qcorotask.h>

namespace kelvra {

class SecureStorageService;

class SecureStorageMigration {
public:
    // The service must outlive every run() started on it.
    explicit SecureStorageMigration(SecureStorageService &storage);

    // Every step; never fails, so start-up always goes on.
    QCoro::Task<> run();

    // Copies "auth_token" to "auth_token_retail" when the latter is absent or empty and the
    // former holds a token. "auth_token" stays. Idempotent.
    QCoro::Task<> migrateRetailToken();

private:
    SecureStorageService &m_storage;
};

} // namespace kelvra
