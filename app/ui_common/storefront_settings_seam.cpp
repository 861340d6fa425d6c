#include "ui_common/storefront_settings_seam.h"

namespace kelvra {

namespace {

StorefrontSettingsPanelMaker &storefrontSettingsPanelMakerHeld()
{
    static StorefrontSettingsPanelMaker maker;
    return maker;
}

} // namespace

void setStorefrontSettingsPanelMaker(StorefrontSettingsPanelMaker maker)
{
    storefrontSettingsPanelMakerHeld() = std::move(maker);
}

const StorefrontSettingsPanelMaker &storefrontSettingsPanelMaker()
{
    return storefrontSettingsPanelMakerHeld();
}

} // namespace kelvra
