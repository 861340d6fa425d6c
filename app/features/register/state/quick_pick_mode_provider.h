#pragma once
// Whether the register shows the quick pick panel in place of the product grid. False at
// start and kept for the container's life; the category bar's "Quick Pick" chip and the
// panel's "All Products" button change it.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

namespace kelvra {

class QuickPickModeNotifier final : public Notifier<bool> {
public:
    QuickPickModeNotifier()
        : Notifier<bool>(false)
    {}
    void set(bool on) { setState(on); }
    void toggle() { setState(!state()); }
};

extern const NotifierProvider<QuickPickModeNotifier> quickPickModeProvider;

} // namespace kelvra
