#pragma once

#include "foundation/state/provider.h"
#include "data/api/endpoints/admin_settings_api.h"

#include <memory>

namespace kelvra {

// Store administration calls over the retail client.
extern const Provider<std::shared_ptr<AdminSettingsApi>> adminSettingsApiProvider;

} // namespace kelvra
