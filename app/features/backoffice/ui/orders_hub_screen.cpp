#include "features/backoffice/ui/orders_hub_screen.h"

namespace kelvra {

OrdersHubScreen::OrdersHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent)
    : SinglePageHub(QStringLiteral("ordersHubScreen"), QStringLiteral("OrdersScreen"), makePage,
                    parent)
{}

} // namespace kelvra

#include "moc_orders_hub_screen.cpp"
