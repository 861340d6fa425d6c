#pragma once

#include "foundation/state/provider.h"
#include "foundation/utils/clock.h"

namespace kelvra {

// The clock everything with a period, expiry or age reads; tests override it with a fake.
extern const Provider<Clock *> clockProvider;

} // namespace kelvra
