#include "storage/secure_store_backend.h"

namespace kelvra {

SecureStoreBackend::~SecureStoreBackend() = default;

SecureStorePlatformError::SecureStorePlatformError(int code, const QString &text)
    : std::runtime_error(text.toStdString())
    , code(code)
{}

} // namespace kelvra
