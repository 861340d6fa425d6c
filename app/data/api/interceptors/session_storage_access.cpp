#include "data/api/interceptors/session_storage_access.h"

#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "storage/secure_storage_provider.h"

#include <stdexcept>

namespace kelvra {

SessionStorageAccess::SessionStorageAccess(Ref &ref)
    : m_container(&ref.container())
    , m_alive(ref.lifeToken())
{}

std::shared_ptr<SecureStorageService> SessionStorageAccess::secureStorage() const
{
    if (!m_alive)
        throw std::logic_error("the connection's container is gone");
    return m_container->read(secureStorageProvider);
}

} // namespace kelvra
