#pragma once
// How the session steps reach secure storage: through the container, afresh at each request,
// so a sign-in or store change needs no rebuilt connection. The handle goes dead with the
// connection's entry, and is then refused rather than used.

#include "foundation/state/life_token.h"

#include <memory>

namespace kelvra {

class ProviderContainer;
class Ref;
class SecureStorageService;

class SessionStorageAccess {
public:
    explicit SessionStorageAccess(Ref &ref);

    // Throws std::logic_error once the container entry that made the step is gone.
    std::shared_ptr<SecureStorageService> secureStorage() const;

private:
    ProviderContainer *m_container;
    LifeToken m_alive;
};

} // namespace kelvra
