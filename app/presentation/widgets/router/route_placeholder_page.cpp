#include "presentation/widgets/router/route_placeholder_page.h"

#include "config/router/router_page.h"

namespace kelvra {

RoutePlaceholderPage::RoutePlaceholderPage(const RouterPage &page, QWidget *parent)
    : QWidget(parent)
    , m_screen(page.screen)
{
    setObjectName(QStringLiteral("routePlaceholder"));
}

} // namespace kelvra
