// The marketing hub's pages. Registered with the router at start-up.

#include "features/marketing/ui/marketing_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The hub's pages this build has, one a line.
// clang-format off
const QStringList kMarketingBuiltPages{
    u"LoyaltyManagementScreen"_s,
    u"DiscountCodesManagementScreen"_s,
    u"GiftCardsManagementScreen"_s,
};
// clang-format on

// The hub counts as built once one of its pages is.
QStringList marketingBuiltScreens()
{
    QStringList screens = kMarketingBuiltPages;
    if (!screens.isEmpty())
        screens.append(u"MarketingHubScreen"_s);
    return screens;
}

const ScreenModule kMarketingScreenModule(u"marketing"_s, marketingBuiltScreens(),
                                          [](ScreenRegistry &registry,
                                             ProviderContainer &container) {
                                              addMarketingScreens(registry, container);
                                          });

} // namespace

} // namespace kelvra
