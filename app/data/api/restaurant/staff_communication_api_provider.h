#pragma once

#include "data/api/restaurant/staff_communication_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Announcement, task and inbox calls over the restaurant client; made again when the client is
// replaced.
extern const Provider<std::shared_ptr<StaffCommunicationApi>> staffCommunicationApiProvider;

} // namespace kelvra
