#pragma once

#include "foundation/config/env_config.h"
#include "foundation/state/provider.h"

namespace kelvra {

// The build's settings as an entry, so tests can point the connections at a loopback fake.
extern const Provider<EnvConfig> envConfigProvider;

} // namespace kelvra
