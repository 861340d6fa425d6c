#include "features/root/ui/kelvra_pos_app.h"

#include "features/auth/state/account_session_guard_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/customer_display/state/customer_display_provider.h"
#include "features/navigation/state/router_provider.h"
#include "features/notifications/state/notification_provider.h"
#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"
#include "features/root/state/app_config_provider.h"
#include "features/root/state/theme_mode_provider.h"
#include "features/root/ui/config_check_wrapper.h"
#include "features/settings/state/barcode_settings_provider.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "features/sync/state/sync_engine_provider.h"
#include "features/transfers/state/transfer_capture_provider.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/platform/first_frame.h"
#include "foundation/platform/system_theme.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/theme_mode.h"
#include "foundation/utils/clock_provider.h"
#include "services/sync/sync_engine.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

KelvraPosApp::KelvraPosApp(std::unique_ptr<ProviderContainer> container, QWidget *parent)
    : QWidget(parent)
    , m_container(std::move(container))
{
    setWindowTitle(QStringLiteral("Kelvra POS"));
    setObjectName(QStringLiteral("kelvraPosApp"));
    m_systemDark = systemPrefersDark();

    // Before the first page is made, as pages take their colours from the applied theme.
    m_themeMode = m_container->listen(
        themeModeProvider, [this](const ThemeMode *, const ThemeMode &) { applyCurrentTheme(); },
        true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_router = m_container->read(routerProvider);
    // Each feature's module registered its screens (features/<area>/ui/<area>_module.cpp).
    ScreenRegistry screens;
    ScreenModule::addAllScreens(screens, *m_container);
    m_gate = new ConfigCheckWrapper(
        *m_container, m_container->read(appConfigProvider),
        [this, &screens](QWidget *gate) {
            // The window is drawn before its first screen is made.
            return new RouterView(*m_router, std::move(screens), gate,
                                  RouterView::FirstMount::staged);
        },
        this);
    layout->addWidget(m_gate);
    m_appConfig = m_container->listen(appConfigProvider,
                                      [this](const AppConfigState *, const AppConfigState &next) {
                                          if (m_gate)
                                              m_gate->setState(next);
                                      });

    // Kept alive for the view's life; their values are not used here.
    m_syncEngine =
        m_container->listen(syncEngineProvider, [](const std::shared_ptr<SyncEngine> *,
                                                   const std::shared_ptr<SyncEngine> &) {});
    m_sessionGuard = m_container->listen(accountSessionGuardProvider,
                                         [](const std::shared_ptr<AccountSessionGuard> *,
                                            const std::shared_ptr<AccountSessionGuard> &) {});
    m_offlineReadiness = m_container->listen(
        restaurantOfflineReadinessProvider,
        [](const RestaurantOfflineReadiness *, const RestaurantOfflineReadiness &) {});
    m_taxConfigInit = m_container->listen(
        taxConfigInitProvider, [](const AsyncValue<bool> *, const AsyncValue<bool> &) {});
    m_receiptSettingsInit = m_container->listen(
        receiptSettingsInitProvider, [](const AsyncValue<bool> *, const AsyncValue<bool> &) {});
    // Every new error of the receipt settings, over whatever screen is open.
    m_receiptSettingsErrors =
        m_container->listen(receiptSettingsProvider, [this](const ReceiptSettingsState *previous,
                                                            const ReceiptSettingsState &next) {
            if (next.error && (!previous || previous->error != next.error))
                SnackBar::show(this, *next.error);
        });
    m_barcodeSettingsInit = m_container->listen(
        barcodeSettingsInitProvider, [](const AsyncValue<bool> *, const AsyncValue<bool> &) {});
    // printerSettingsInitProvider: restoration failure snack bar, once printer settings exist.
    m_cartDisplaySync = m_container->listen(
        cartDisplaySyncProvider, [](const CartDisplaySync *, const CartDisplaySync &) {});
    m_customerDisplayBlank = m_container->listen(
        customerDisplaySessionBlankProvider,
        [](const CustomerDisplaySessionBlank *, const CustomerDisplaySessionBlank &) {});

    m_arrivals =
        m_container->listen(arrivalsProvider, [this](const AsyncValue<NotificationArrival> *,
                                                     const AsyncValue<NotificationArrival> &next) {
            // A loading or failed state still carrying a number announces it again.
            if (const NotificationArrival *arrival = next.valueOrNull())
                announceArrival(arrival->increase);
        });

    // The configuration's business-change refresh is the configuration holder's own session
    // listener (appConfigProvider), so it happens once per change.

    m_lifecycle = m_container->read(appLifecycleProvider);
    m_lifecycleConnection =
        connect(m_lifecycle.get(), &AppLifecycle::stateChanged, this,
                [this](Qt::ApplicationState state) { lifecycleChanged(state); });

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
    m_tearingDown = true;
    disconnect(m_lifecycleConnection);
    // Screens hold subscriptions into the container: they go first.
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    m_gate = nullptr;
    qDeleteAll(children);
    m_arrivals.close();
    m_customerDisplayBlank.close();
    m_taxConfigInit.close();
    m_receiptSettingsErrors.close();
    m_receiptSettingsInit.close();
    m_barcodeSettingsInit.close();
    m_sessionGuard.close();
    m_offlineReadiness.close();
    m_syncEngine.close();
    m_appConfig.close();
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

void KelvraPosApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstFrameScheduled)
        return;
    m_firstFrameScheduled = true;
    // After the first frame has been painted (the host holds the gate until then); runs once.
    QTimer::singleShot(0, this, [this] {
        m_tasks.start(startAfterFirstFrame(), QStringLiteral("[App] after the first frame"));
    });
}

QCoro::Task<> KelvraPosApp::startAfterFirstFrame()
{
    const TaskScope::Token open = m_tasks.token();
    co_await afterFirstFrame();
    if (!open || m_tearingDown)
        co_return;
    m_tasks.start(m_container->notifier(appConfigProvider)->initialize(),
                  QStringLiteral("[AppConfig] initialize"));
    m_tasks.start(m_container->read(notificationLifecycleProvider)->initialise(),
                  QStringLiteral("[Notifications] initialise"));
    m_tasks.start(m_container->read(transferCaptureServiceProvider)->startIfConfigured(),
                  QStringLiteral("[TransferCapture] start"));
}

void KelvraPosApp::lifecycleChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive || m_tearingDown)
        return;
    m_tasks.start(m_container->read(accountSessionGuardProvider)->check(),
                  QStringLiteral("[SessionGuard] resume"));
    m_tasks.start(m_container->notifier(restaurantOfflineReadinessProvider)->refresh(),
                  QStringLiteral("[OfflineReadiness] resume"));
}

QString KelvraPosApp::arrivalText(int increase)
{
    return increase == 1 ? QStringLiteral("New notification")
                         : QString::number(increase) + QStringLiteral(" new notifications");
}

void KelvraPosApp::announceArrival(int increase)
{
    if (increase <= 0 || m_tearingDown || !m_gate)
        return;
    SnackBarOptions options;
    options.duration = std::nullopt;
    options.actionLabel = QStringLiteral("View");
    options.clock = m_container->read(clockProvider);
    const QPointer<KelvraPosApp> self(this);
    options.onAction = [self] {
        if (!self)
            return;
        try {
            self->m_router->go(QStringLiteral("/backoffice/notifications"));
        } catch (...) {
            // A navigation that fails leaves the user where they are.
        }
    };
    SnackBar::show(this, arrivalText(increase), std::move(options));
}

void KelvraPosApp::applyCurrentTheme()
{
    const ThemeMode mode = m_container->read(themeModeProvider);
    applyTheme(*qApp, resolveTheme(mode, m_systemDark));
}

} // namespace kelvra

#include "moc_kelvra_pos_app.cpp"
