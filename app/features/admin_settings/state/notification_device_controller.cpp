#include "features/admin_settings/state/notification_device_controller.h"

#include "features/notifications/state/notification_provider.h"
#include "foundation/state/provider_container.h"

namespace kelvra {

QCoro::Task<> savePushPreference(ProviderContainer &container, bool enabled)
{
    ProviderContainer *held = &container;
    auto saving = held->read(notificationRepositoryProvider)->setPushEnabled(enabled);
    co_await std::move(saving);
    held->invalidate(pushPreferenceProvider);
}

QCoro::Task<> pollUnreadCountNow(ProviderContainer &container)
{
    const std::shared_ptr<NotificationPoller> poller = container.read(notificationPollerProvider);
    auto polling = poller->pollNow();
    co_await std::move(polling);
}

} // namespace kelvra
