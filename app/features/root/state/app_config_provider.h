#pragma once
// The one AppConfigState of the application and when it is evaluated again: at start, every
// 45 minutes, on return to the foreground, on a business-context change and on demand.
// Overlapping requests collapse into one follow-up; a result from an older business context
// is dropped.

#include "data/models/app_config_model.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QMetaObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace kelvra {

class AppConfigRefreshSchedule;
class AppConfigRepository;
class AppLifecycle;

class AppConfigNotifier : public Notifier<AppConfigState> {
public:
    static constexpr std::chrono::seconds kRefreshInterval{2'700};

    // Read on every use: the clear-all replaces the repository at sign-out.
    using RepositorySource = std::function<std::shared_ptr<AppConfigRepository>()>;

    AppConfigNotifier(RepositorySource repository,
                      std::shared_ptr<AppConfigRefreshSchedule> schedule,
                      std::shared_ptr<AppLifecycle> lifecycle);
    ~AppConfigNotifier() override;

    // Once per application start, after the main window's first frame.
    QCoro::Task<> initialize();
    QCoro::Task<> fetchConfig();
    QCoro::Task<> businessContextChanged();
    void lifecycleChanged(Qt::ApplicationState state);

    QCoro::Task<> remindLater();
    QCoro::Task<bool> isPromptSuppressed();
    QCoro::Task<> skipCurrentUpdate();

    // Stops listening to the lifecycle; later results change nothing. The refresh schedule
    // is the application's, not the holder's, and keeps running for the next holder.
    void dispose();

    // Evaluations started without waiting (resume, the periodic tick, business changes) run
    // here; the scope ends with the holder.
    TaskScope &tasks() { return m_tasks; }

private:
    RepositorySource m_repository;
    std::shared_ptr<AppConfigRefreshSchedule> m_schedule;
    std::shared_ptr<AppLifecycle> m_lifecycle;
    QMetaObject::Connection m_lifecycleConnection;
    bool m_refreshQueued = false;
    quint64 m_contextGeneration = 0;
    bool m_disposed = false;
    TaskScope m_tasks;
};

// Kept for the container's life and deliberately not store-scoped: it follows the session
// itself (a store or session change is a business-context change).
extern const NotifierProvider<AppConfigNotifier> appConfigProvider;
// The one periodic refresh of the application run.
extern const Provider<std::shared_ptr<AppConfigRefreshSchedule>> appConfigRefreshScheduleProvider;

} // namespace kelvra
