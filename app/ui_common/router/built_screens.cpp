#include "ui_common/router/built_screens.h"

#include "foundation/router/router.h"
#include "foundation/router/router_page.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

BuiltScreens::BuiltScreens(QSet<QString> screens)
    : m_screens(std::move(screens))
{}

BuiltScreens BuiltScreens::ofThisBuild()
{
    return BuiltScreens({
        u"WelcomeScreen"_s,
        u"LoginScreen"_s,
        u"MfaVerifyScreen"_s,
        u"StoreSelectScreen"_s,
        u"PinLoginScreen"_s,
        u"BackofficeShellScreen"_s,
        u"NotificationsInboxScreen"_s,
        u"PosSessionsListScreen"_s,
        u"PosSessionDetailScreen"_s,
        // A hub counts as built once one of its tabs is.
        u"ProductsHubScreen"_s,
        u"TopMoversScreen"_s,
        u"SettingsHubScreen"_s,
        u"ScannerSettingsScreen"_s,
        u"PrinterSettingsScreen"_s,
        u"OpenSessionScreen"_s,
        u"CloseSessionScreen"_s,
        u"PosScreen"_s,
        u"MobileCartScreen"_s,
        u"PaymentScreen"_s,
    });
}

BuiltScreens BuiltScreens::everything()
{
    return BuiltScreens();
}

bool BuiltScreens::contains(const QString &screen) const
{
    return !m_screens || m_screens->contains(screen);
}

bool BuiltScreens::offers(const Router &router, const QString &location) const
{
    std::vector<RouterPage> pages = router.resolve(location);
    while (!pages.empty() && pages.back().isShell()) {
        std::vector<RouterPage> inner = std::move(pages.back().pages);
        pages = std::move(inner);
    }
    return !pages.empty() && !pages.back().state.error && contains(pages.back().screen);
}

const Provider<BuiltScreens> builtScreensProvider([](Ref &) { return BuiltScreens::ofThisBuild(); },
                                                  ProviderOptions{u"builtScreensProvider"_s});

} // namespace kelvra
