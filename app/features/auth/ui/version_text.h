#pragma once
// The installed version as the sign-in pages show it: known, or not (loading or unreadable).

#include "foundation/state/subscription.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

std::optional<QString> availableVersion(ProviderContainer &container);
[[nodiscard]] Subscription watchVersion(ProviderContainer &container,
                                        std::function<void()> onChange);

} // namespace kelvra
