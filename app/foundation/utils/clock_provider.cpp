#include "foundation/utils/clock_provider.h"

namespace kelvra {

const Provider<Clock *> clockProvider([](Ref &) { return &Clock::system(); },
                                      ProviderOptions{QStringLiteral("clockProvider")});

} // namespace kelvra
