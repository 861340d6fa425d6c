#pragma once
// The launch wizard's step per store key, so the online store overview can open the wizard
// at a chosen step and a reopened wizard resumes where it was left. Null until written; kept
// for the container's life (not disposed when unwatched), forgotten with the store.

#include "foundation/state/family.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class ProviderContainer;

class StorefrontSetupStepNotifier final : public Notifier<std::optional<int>> {
public:
    StorefrontSetupStepNotifier()
        : Notifier<std::optional<int>>(std::nullopt)
    {}
    void set(std::optional<int> step) { setState(step); }
};

extern const Family<QString, NotifierProvider<StorefrontSetupStepNotifier>>
    storefrontSetupStepProvider;

std::optional<int> storefrontSetupStep(ProviderContainer &container, const QString &storeKey);
void setStorefrontSetupStep(ProviderContainer &container, const QString &storeKey, int step);

} // namespace kelvra
