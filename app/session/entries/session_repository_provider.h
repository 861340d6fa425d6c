#pragma once
// The one till session repository, asking the connectivity service before each request.
// Wired here, above the services, since the repository sits below them. Store-scoped.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class SessionRepository;

extern const Provider<std::shared_ptr<SessionRepository>> sessionRepositoryProvider;

} // namespace kelvra
