#include "features/register/state/quick_pick_mode_provider.h"

#include "foundation/state/provider_options.h"

namespace kelvra {

const NotifierProvider<QuickPickModeNotifier>
    quickPickModeProvider([](Ref &) { return std::make_shared<QuickPickModeNotifier>(); },
                          ProviderOptions{QStringLiteral("quickPickModeProvider")});

} // namespace kelvra
