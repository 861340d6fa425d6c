#pragma once

#include "data/api/endpoints/admin_settings_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Store administration calls over the retail client.
extern const Provider<std::shared_ptr<AdminSettingsApi>> adminSettingsApiProvider;

} // namespace kelvra
