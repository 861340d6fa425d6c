#pragma once
// The operating system's secure key-value store, seen as three asynchronous calls on texts.
// Implementations are not required to be safe against overlapping calls: callers go through
// SecureStorageService, which runs them one at a time.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>

namespace kelvra {

class SecureStoreBackend {
public:
    virtual ~SecureStoreBackend();

    // The stored text, or nothing when the key is absent.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // An absent key is not an error.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// Thrown by backends for a platform failure: the platform's error code and text.
struct SecureStorePlatformError : std::runtime_error {
    SecureStorePlatformError(int code, const QString &text);

    int code;
};

} // namespace kelvra
