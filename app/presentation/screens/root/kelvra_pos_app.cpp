#include "presentation/screens/root/kelvra_pos_app.h"

#include "core/platform/system_theme.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_mode.h"
#include "presentation/providers/router_provider.h"
#include "presentation/providers/theme_mode_provider.h"
#include "presentation/screens/auth/sign_in_screens.h"
#include "presentation/screens/notifications/notification_screens.h"
#include "presentation/widgets/common/theme_applier.h"
#include "presentation/widgets/router/router_view.h"
#include "presentation/widgets/router/screen_registry.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

KelvraPosApp::KelvraPosApp(std::unique_ptr<ProviderContainer> container, QWidget *parent)
    : QWidget(parent), m_container(std::move(container))
{
    setWindowTitle(QStringLiteral("Kelvra POS"));
    setObjectName(QStringLiteral("kelvraPosApp"));
    m_systemDark = systemPrefersDark();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_router = m_container->read(routerProvider);
    ScreenRegistry screens;
    addNotificationScreens(screens, *m_container);
    addSignInScreens(screens, *m_container);
    layout->addWidget(new RouterView(*m_router, std::move(screens), this));

    m_themeMode = m_container->listen(
        themeModeProvider, [this](const ThemeMode *, const ThemeMode &) { applyCurrentTheme(); },
        true);

    // The system's setting may have changed while the window was in the background.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            return;
        const bool dark = systemPrefersDark();
        if (dark != m_systemDark) {
            m_systemDark = dark;
            applyCurrentTheme();
        }
    });
}

KelvraPosApp::~KelvraPosApp()
{
    // Screens hold subscriptions into the container: they go first.
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    m_themeMode.close();
    m_router.reset();
    m_container.reset();
}

bool KelvraPosApp::event(QEvent *event)
{
    if (event->type() == QEvent::ThemeChange) {
        m_systemDark = systemPrefersDark();
        applyCurrentTheme();
    }
    return QWidget::event(event);
}

void KelvraPosApp::applyCurrentTheme()
{
    const ThemeMode mode = m_container->read(themeModeProvider);
    applyTheme(*qApp, resolveTheme(mode, m_systemDark));
}

} // namespace kelvra
