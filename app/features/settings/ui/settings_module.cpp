// The device settings screens. Registered with the router at start-up.

#include "features/settings/ui/settings_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The settings hub counts as built once one of its tabs is.
const ScreenModule kSettingsScreenModule(u"settings"_s,
                                         {
                                             u"SettingsHubScreen"_s,
                                             u"ScannerSettingsScreen"_s,
                                             u"PrinterSettingsScreen"_s,
                                             u"ScaleSettingsScreen"_s,
                                             u"BarcodeSettingsScreen"_s,
                                         },
                                         [](ScreenRegistry &registry,
                                            ProviderContainer &container) {
                                             addSettingsScreens(registry, container);
                                         });

} // namespace

} // namespace kelvra
