#pragma once
// The root view of the main window. It owns the application's one state container, applies
// the theme the user chose (or the system's), shows the router's pages inside the
// configuration gate, keeps the application-wide services alive, starts the start-up work
// after the first frame, checks the account session on return to the foreground and
// announces newly arrived notifications.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QMetaObject>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class AppLifecycle;
class ConfigCheckWrapper;
class ProviderContainer;
class Router;

class KelvraPosApp : public QWidget {
    Q_OBJECT
public:
    explicit KelvraPosApp(std::unique_ptr<ProviderContainer> container, QWidget *parent = nullptr);
    ~KelvraPosApp() override;

    ProviderContainer &container() const { return *m_container; }
    Router &router() const { return *m_router; }
    ConfigCheckWrapper *configGate() const { return m_gate; }

    // "New notification", or the number followed by " new notifications".
    static QString arrivalText(int increase);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyCurrentTheme();
    QCoro::Task<> startAfterFirstFrame();
    void lifecycleChanged(Qt::ApplicationState state);
    void announceArrival(int increase);

    std::unique_ptr<ProviderContainer> m_container;
    std::shared_ptr<Router> m_router;
    std::shared_ptr<AppLifecycle> m_lifecycle;
    ConfigCheckWrapper *m_gate = nullptr;
    Subscription m_themeMode;
    Subscription m_appConfig;
    Subscription m_sessionGuard;
    Subscription m_syncEngine;
    Subscription m_offlineReadiness;
    Subscription m_taxConfigInit;
    Subscription m_receiptSettingsInit;
    Subscription m_receiptSettingsErrors;
    Subscription m_barcodeSettingsInit;
    Subscription m_arrivals;
    Subscription m_cartDisplaySync;
    Subscription m_customerDisplayBlank;
    QMetaObject::Connection m_lifecycleConnection;
    bool m_systemDark = false;
    bool m_firstFrameScheduled = false;
    bool m_tearingDown = false;
    TaskScope m_tasks;
};

} // namespace kelvra
