#pragma once

#include "data/api/restaurant/menu_api.h"
#include "data/api/restaurant/modifier_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The menu and modifier clients over the restaurant client; rebuilt only with it.
extern const Provider<std::shared_ptr<MenuApi>> menuApiProvider;
extern const Provider<std::shared_ptr<ModifierApi>> modifierApiProvider;

} // namespace kelvra
