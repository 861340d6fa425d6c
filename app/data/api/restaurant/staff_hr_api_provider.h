#pragma once

#include "data/api/restaurant/staff_hr_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Certification and expiring document calls over the restaurant client; made again when the client
// is replaced.
extern const Provider<std::shared_ptr<StaffHrApi>> staffHrApiProvider;

} // namespace kelvra
