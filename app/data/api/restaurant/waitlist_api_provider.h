#pragma once

#include "data/api/restaurant/waitlist_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// The waitlist page's own client of the queue, answering raw bodies; rebuilt with the
// restaurant client.
extern const Provider<std::shared_ptr<WaitlistApi>> waitlistApiProvider;

} // namespace kelvra
