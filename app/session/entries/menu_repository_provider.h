#pragma once

#include "data/repositories/restaurant/menu_repository.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Order entry's menu repository over the menu client, the database and the connectivity
// test. Store-scoped: the clear-all empties its memory and rebuilds it.
extern const Provider<std::shared_ptr<MenuRepository>> menuRepositoryProvider;

} // namespace kelvra
