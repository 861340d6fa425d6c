// The device settings screens. Registered with the router at start-up.

#include "features/settings/ui/settings_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The settings hub counts as built once one of its tabs is. One screen a line.
// clang-format off
const QStringList kSettingsBuiltScreens{
    u"SettingsHubScreen"_s,
    u"ScannerSettingsScreen"_s,
    u"PrinterSettingsScreen"_s,
    u"ScaleSettingsScreen"_s,
    u"BarcodeSettingsScreen"_s,
    u"ReceiptSettingsScreen"_s,
    u"InvoiceSettingsScreen"_s,
    u"CustomerDisplaySettingsScreen"_s,
    u"InsuranceSettingsScreen"_s,
};
// clang-format on

const ScreenModule kSettingsScreenModule(u"settings"_s, kSettingsBuiltScreens,
                                         [](ScreenRegistry &registry,
                                            ProviderContainer &container) {
                                             addSettingsScreens(registry, container);
                                         });

} // namespace

} // namespace kelvra
