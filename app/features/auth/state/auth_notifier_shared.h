#pragma once
// Small steps that several parts of the session holder's implementation share.

#include "data/models/unified_store.h"
#include "features/notifications/state/notification_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/task_scope.h"
#include "services/notification_lifecycle.h"

#include <QtCore/QList>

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

// The lifecycle is store-scoped: a clear-all discards it with its poller, which it closes for
// good. So it is read here, when the notifications start, never before that clear-all.
inline void startNotifications(ProviderContainer &container, TaskScope &tasks)
{
    tasks.start(container.read(notificationLifecycleProvider)->onLogin(),
                QStringLiteral("[Auth] notifications"));
}

} // namespace kelvra::auth_steps
