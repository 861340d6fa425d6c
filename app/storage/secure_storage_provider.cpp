#include "storage/secure_storage_provider.h"

#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<SecureStorageService>> secureStorageProvider(
    [](Ref &) {
        return std::make_shared<SecureStorageService>(SecureStorageService::platformBackend());
    },
    ProviderOptions{QStringLiteral("secureStorageProvider")});

} // namespace kelvra
