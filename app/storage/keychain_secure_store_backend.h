#pragma once
// The secure store of the operating system through qtkeychain: the Credential Manager on
// Windows, the Keychain on macOS, the Secret Service (libsecret) on Linux.
//
// There is never a plaintext fallback: every job runs with the insecure fallback off, so a
// machine without a secure store fails with a platform error instead of writing a file.
// qtkeychain 0.13 has no switch for reading entries written by older releases of itself in
// other formats; entries are read and written only in the current form under our service
// name, which is what "compatibility mode off" asks for on Windows.
//
// One entry holds at most 2,560 bytes on Windows; wrap this backend in
// ChunkingSecureStoreBackend for longer values.

#include "storage/secure_store_backend.h"

namespace kelvra {

class KeychainSecureStoreBackend final : public SecureStoreBackend {
public:
    // The name entries are filed under in the platform store.
    static QString defaultServiceName() { return QStringLiteral("kelvra_pos"); }

    explicit KeychainSecureStoreBackend(QString serviceName = defaultServiceName());

    // A platform failure throws SecureStorePlatformError whose code is qtkeychain's error
    // code (QKeychain::Error) and whose text is the platform's description.
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_serviceName;
};

} // namespace kelvra
