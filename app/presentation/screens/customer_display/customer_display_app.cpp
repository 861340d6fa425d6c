#include "presentation/screens/customer_display/customer_display_app.h"

#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/common/plain_label.h"
#include "presentation/widgets/common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

CustomerDisplayApp::CustomerDisplayApp(QWidget *parent)
    : QWidget(parent), m_container(std::make_unique<ProviderContainer>())
{
    setWindowTitle(QStringLiteral("Kelvra POS — Customer display"));
    setObjectName(QStringLiteral("customerDisplayApp"));
    applyTheme(*qApp, AppTheme::light());
    auto *layout = new QVBoxLayout(this);
    // Idle until the main window sends a cart.
    auto *idle = plainLabel(QStringLiteral("Welcome"), this);
    idle->setObjectName(QStringLiteral("customerDisplayIdle"));
    idle->setAlignment(Qt::AlignCenter);
    idle->setProperty("textStyle", QStringLiteral("displayMedium"));
    layout->addWidget(idle);
}

CustomerDisplayApp::~CustomerDisplayApp()
{
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_container.reset();
}

} // namespace kelvra
