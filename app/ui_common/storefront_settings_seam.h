#pragma once
// The administration panel's storefront section (the launch wizard) made by areas that may
// not include it: the shell's storefront welcome and the online store overview. The
// administration area puts its maker here when its screens are registered; until then none
// is there and the entries that would open it stay hidden.

#include <functional>

class QWidget;

namespace kelvra {

class ProviderContainer;

// `onCompleted` runs once the setup has been saved as completed.
using StorefrontSettingsPanelMaker = std::function<QWidget *(
    ProviderContainer &container, std::function<void()> onCompleted, QWidget *parent)>;

void setStorefrontSettingsPanelMaker(StorefrontSettingsPanelMaker maker);
// Null when no maker is there.
const StorefrontSettingsPanelMaker &storefrontSettingsPanelMaker();

} // namespace kelvra
