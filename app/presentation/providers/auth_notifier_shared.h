#pragma once
// Small steps that several parts of the session holder's implementation share.

#include "core/services/notification_lifecycle.h"
#include "core/utils/async/task_scope.h"
#include "data/models/unified_store.h"

#include <QtCore/QList>

#include <memory>

namespace kelvra::auth_steps {

inline QList<UnifiedStore> restaurantEntries(const QList<UnifiedStore> &stores)
{
    QList<UnifiedStore> out;
    for (const UnifiedStore &store : stores) {
        if (store.backend() == StoreBackend::restaurant)
            out << store;
    }
    return out;
}

inline void startNotifications(const std::shared_ptr<NotificationLifecycle> &lifecycle,
                               TaskScope &tasks)
{
    tasks.start(lifecycle->onLogin(), QStringLiteral("[Auth] notifications"));
}

} // namespace kelvra::auth_steps
