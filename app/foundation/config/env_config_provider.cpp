#include "foundation/config/env_config_provider.h"

namespace kelvra {

const Provider<EnvConfig> envConfigProvider([](Ref &) { return EnvConfig::current(); },
                                            ProviderOptions{QStringLiteral("envConfigProvider")});

} // namespace kelvra
