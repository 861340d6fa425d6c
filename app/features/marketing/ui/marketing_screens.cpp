#include "features/marketing/ui/marketing_screens.h"

#include "features/marketing/ui/discount_codes_management_screen.h"
#include "features/marketing/ui/gift_cards_management_screen.h"
#include "features/marketing/ui/loyalty_management_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_registry.h"

using namespace Qt::StringLiterals;

namespace kelvra {

// One block per page.
void addMarketingScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"LoyaltyManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new LoyaltyManagementScreen(container);
                       });
    // Discounts and gift cards.
    registry.addScreen(u"DiscountCodesManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new DiscountCodesManagementScreen(container);
                       });
    registry.addScreen(u"GiftCardsManagementScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new GiftCardsManagementScreen(container);
                       });
}

} // namespace kelvra
