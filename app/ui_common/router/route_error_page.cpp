#include "ui_common/router/route_error_page.h"

#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/plain_label.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

RouteErrorPage::RouteErrorPage(const RouterPage &page, Router &router, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("routeErrorPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("errorIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto *heading = plainLabel(QStringLiteral("Page not found"), this);
    heading->setObjectName(QStringLiteral("errorHeading"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto *location = plainLabel(page.state.location, this);
    location->setObjectName(QStringLiteral("errorLocation"));
    location->setProperty("textStyle", QStringLiteral("bodyMedium"));
    location->setAlignment(Qt::AlignCenter);
    location->setWordWrap(true);
    layout->addWidget(location);

    auto *home = new QPushButton(QStringLiteral("Go to Home"), this);
    home->setObjectName(QStringLiteral("goHomeButton"));
    layout->addWidget(home, 0, Qt::AlignCenter);
    layout->addStretch();

    QPointer<Router> target(&router);
    connect(home, &QPushButton::clicked, this, [target] {
        if (target)
            target->go(QStringLiteral("/"));
    });
}

} // namespace kelvra

#include "moc_route_error_page.cpp"
