#include "features/notifications/state/notification_inbox_actions.h"

#include "features/notifications/state/notification_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

NotificationInboxActions::NotificationInboxActions(ProviderContainer &container)
    : m_container(container)
{}

QCoro::Task<> NotificationInboxActions::markRead(QString id)
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto repository = m_container.read(notificationRepositoryProvider);
    co_await repository->markAsRead(std::move(id));
    if (alive.expired())
        co_return;
    co_await reloadAfterMark();
}

QCoro::Task<> NotificationInboxActions::markAllRead()
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto repository = m_container.read(notificationRepositoryProvider);
    co_await repository->markAllAsRead();
    if (alive.expired())
        co_return;
    co_await reloadAfterMark();
}

QCoro::Task<> NotificationInboxActions::reloadAfterMark()
{
    m_container.invalidate(notificationFeedProvider);
    const auto poller = m_container.read(notificationPollerProvider);
    co_await poller->pollNow();
}

const Provider<std::shared_ptr<NotificationInboxActions>> notificationInboxActionsProvider(
    [](Ref &ref) { return std::make_shared<NotificationInboxActions>(ref.container()); },
    ProviderOptions{u"notificationInboxActionsProvider"_s});

} // namespace kelvra
