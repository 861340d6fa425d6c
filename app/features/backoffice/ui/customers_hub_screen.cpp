#include "features/backoffice/ui/customers_hub_screen.h"

namespace kelvra {

CustomersHubScreen::CustomersHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent)
    : SinglePageHub(QStringLiteral("customersHubScreen"), QStringLiteral("CustomersAdminScreen"),
                    makePage, parent)
{}

} // namespace kelvra

#include "moc_customers_hub_screen.cpp"
