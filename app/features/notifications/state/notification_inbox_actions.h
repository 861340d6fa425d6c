#pragma once
// The inbox's writes: one notification or all of them marked read. After a mark the feed
// loads again and the unread count is polled, so the list and the bell follow.

#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ProviderContainer;

class NotificationInboxActions {
public:
    explicit NotificationInboxActions(ProviderContainer &container);

    // A failed mark throws, before anything is reloaded.
    QCoro::Task<> markRead(QString id);
    QCoro::Task<> markAllRead();

private:
    QCoro::Task<> reloadAfterMark();

    ProviderContainer &m_container;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Not store-scoped: it holds nothing but the way to the notification entries.
extern const Provider<std::shared_ptr<NotificationInboxActions>> notificationInboxActionsProvider;

} // namespace kelvra
