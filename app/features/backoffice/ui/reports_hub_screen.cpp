#include "features/backoffice/ui/reports_hub_screen.h"

namespace kelvra {

ReportsHubScreen::ReportsHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent)
    : SinglePageHub(QStringLiteral("reportsHubScreen"), QStringLiteral("ReportsScreen"), makePage,
                    parent)
{}

} // namespace kelvra

#include "moc_reports_hub_screen.cpp"
