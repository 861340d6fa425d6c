#include "ui_common/router/route_placeholder_page.h"

#include "foundation/router/router_page.h"

namespace kelvra {

RoutePlaceholderPage::RoutePlaceholderPage(const RouterPage &page, QWidget *parent)
    : QWidget(parent)
    , m_screen(page.screen)
{
    setObjectName(QStringLiteral("routePlaceholder"));
}

} // namespace kelvra

#include "moc_route_placeholder_page.cpp"
