#include "presentation/widgets/router/route_placeholder_page.h"

#include "config/router/router_page.h"
#include "presentation/widgets/common/plain_label.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

RoutePlaceholderPage::RoutePlaceholderPage(const RouterPage &page, QWidget *parent)
    : QWidget(parent)
    , m_screen(page.screen)
{
    setObjectName(QStringLiteral("routePlaceholder"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *title = plainLabel(page.screen, this);
    title->setObjectName(QStringLiteral("placeholderScreen"));
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // The location may carry text typed elsewhere: plain text only.
    auto *location = plainLabel(page.state.location, this);
    location->setObjectName(QStringLiteral("placeholderLocation"));
    location->setProperty("textStyle", QStringLiteral("bodyMedium"));
    location->setAlignment(Qt::AlignCenter);
    layout->addWidget(location);
    layout->addStretch();
}

} // namespace kelvra
