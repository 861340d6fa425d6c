#pragma once

#include "foundation/state/provider.h"
#include "storage/secure_storage_service.h"

#include <memory>

namespace kelvra {

// The container's one secure-storage service; the start-up migration makes another on the
// same backend and both share the class-wide call queue.
extern const Provider<std::shared_ptr<SecureStorageService>> secureStorageProvider;

} // namespace kelvra
