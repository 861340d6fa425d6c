#pragma once

#include "data/repositories/restaurant/staff_repository.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The staff list's repository over the staff client and the clock. Store-scoped: the
// clear-all empties its memory and rebuilds it, and the staff holder with it.
extern const Provider<std::shared_ptr<StaffRepository>> staffRepositoryProvider;

} // namespace kelvra
