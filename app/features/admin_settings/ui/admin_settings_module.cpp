// The store administration screens, registered with the router at start-up. Beside its
// screens the module names each section whose view is built ("AdminSettingsSection.<name>"),
// so the settings hub offers only those.

#include "features/admin_settings/state/admin_settings_section.h"
#include "features/admin_settings/ui/admin_settings_panel.h"
#include "features/admin_settings/ui/notification_settings_screen.h"
#include "features/admin_settings/ui/social_media_settings_screen.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/storefront_settings_seam.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// clang-format off
const QStringList kAdminSettingsBuiltScreens{
    u"AdminSettingsPanel"_s,
    u"AdminSettingsScreen"_s,
    u"NotificationSettingsScreen"_s,
    u"AdminSettingsSection.general"_s,
    u"AdminSettingsSection.seo"_s,
    u"AdminSettingsSection.redirects"_s,
    u"AdminSettingsSection.checkout"_s,
    u"AdminSettingsSection.orders"_s,
    u"AdminSettingsSection.payment"_s,
    u"AdminSettingsSection.abandonedCart"_s,
    u"AdminSettingsSection.customerFields"_s,
    u"AdminSettingsSection.notificationTypes"_s,
    u"AdminSettingsSection.notificationLogs"_s,
    u"AdminSettingsSection.abandonedCarts"_s,
    // Commerce and operations settings.
    u"AdminSettingsSection.tax"_s,
    u"AdminSettingsSection.currencies"_s,
    u"AdminSettingsSection.shipping"_s,
    u"AdminSettingsSection.inventory"_s,
    u"AdminSettingsSection.storefront"_s,
    u"AdminSettingsSection.notifications"_s,
    // Staff and access.
    u"AdminSettingsSection.staff"_s,
    // Image generation.
    u"AdminSettingsSection.aiImages"_s,
    // Social media accounts.
    u"AdminSettingsSection.meta"_s,
    u"SocialMediaSettingsScreen"_s,
};
// clang-format on

void addAdminSettingsScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    setStorefrontSettingsPanelMaker([](ProviderContainer &held, std::function<void()> onCompleted,
                                       QWidget *parent) -> QWidget * {
        return new AdminSettingsPanel(held, AdminSettingsSection::storefront,
                                      std::move(onCompleted), parent);
    });
    registry.addScreen(
        u"AdminSettingsPanel"_s, [&container](const RouterPage &page, Router &) -> QWidget * {
            const std::optional<AdminSettingsSection> section =
                adminSettingsSectionNamed(page.arguments.value(u"section"_s).toString());
            return new AdminSettingsPanel(container,
                                          section.value_or(AdminSettingsSection::general));
        });
    registry.addScreen(u"AdminSettingsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new AdminSettingsScreen(container);
                       });
    registry.addScreen(u"SocialMediaSettingsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new SocialMediaSettingsScreen(container);
                       });
    registry.addScreen(u"NotificationSettingsScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new NotificationSettingsScreen(container);
                       });
}

const ScreenModule kAdminSettingsScreenModule(u"admin_settings"_s, kAdminSettingsBuiltScreens,
                                              [](ScreenRegistry &registry,
                                                 ProviderContainer &container) {
                                                  addAdminSettingsScreens(registry, container);
                                              });

} // namespace

} // namespace kelvra
