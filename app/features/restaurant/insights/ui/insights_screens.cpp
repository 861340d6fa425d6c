// The insights room's pages. Registered with the router at start-up.
// "RestaurantDashboardScreen": the owner's figures of a period, a destination of the home.
// "RestaurantReportsDashboard": the operational report by period, order type and server.
// "WasteReductionScreen": the waste figures, recommendations and analyses, a hub page.
// "AnalyticsDashboardScreen": a range's sales, hours, payments, menu and labour, a hub page.
// "AiAssistantScreen": the assistant's chat, insights and suggestions, a hub page.

#include "features/restaurant/common/ui/restaurant_home_frame.h"
#include "features/restaurant/insights/ui/ai_assistant_screen.h"
#include "features/restaurant/insights/ui/analytics_dashboard_screen.h"
#include "features/restaurant/insights/ui/restaurant_dashboard_screen.h"
#include "features/restaurant/insights/ui/restaurant_reports_dashboard.h"
#include "features/restaurant/insights/ui/waste_reduction_screen.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void addRestaurantInsightScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(
        u"RestaurantDashboardScreen"_s, [&container](const RouterPage &, Router &) -> QWidget * {
            auto shown = std::make_shared<QPointer<QWidget>>();
            auto *screen = new RestaurantDashboardScreen(container, [shown](const QString &page) {
                // The kitchen, reservations and orders by name; the floor
                // for anything else.
                const bool named =
                    page == u"kds"_s || page == u"reservations"_s || page == u"orders"_s;
                if (*shown)
                    showRestaurantHomeDestination(*shown, named ? page : u"floor"_s);
            });
            *shown = screen;
            return screen;
        });
    registry.addScreen(u"RestaurantReportsDashboard"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new RestaurantReportsDashboard(container);
                       });
    registry.addScreen(u"AnalyticsDashboardScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new AnalyticsDashboardScreen(container);
                       });
    registry.addScreen(u"WasteReductionScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new WasteReductionScreen(container);
                       });
    registry.addScreen(u"AiAssistantScreen"_s,
                       [&container](const RouterPage &, Router &) -> QWidget * {
                           return new AiAssistantScreen(container);
                       });
}

// One screen a line.
// clang-format off
const ScreenModule kRestaurantInsightScreenModule(u"restaurant"_s, {
    u"RestaurantDashboardScreen"_s,
    u"RestaurantReportsDashboard"_s,
    u"WasteReductionScreen"_s,
    u"AnalyticsDashboardScreen"_s,
    u"AiAssistantScreen"_s,
}, addRestaurantInsightScreens);
// clang-format on

} // namespace
} // namespace kelvra
