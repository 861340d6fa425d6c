#include "features/notifications/state/notification_provider.h"

#include "data/api/endpoints/restaurant_device_token_api.h"
#include "data/api/http_providers.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

ProviderOptions named(const QString &name)
{
    return ProviderOptions{name};
}

ProviderOptions storeScoped(const QString &name)
{
    return ProviderOptions{name, false, {QString::fromLatin1(kStoreScopedTag)}};
}

// The repository is held by the task, so the feed completes even if the entry is rebuilt.
QCoro::Task<QList<AppNotification>> fetchFeed(std::shared_ptr<NotificationRepository> repository)
{
    co_return co_await repository->fetch();
}

QCoro::Task<bool> fetchPushPreference(std::shared_ptr<NotificationRepository> repository)
{
    co_return co_await repository->getPushEnabled();
}

} // namespace

bool notificationsSupported(const AuthState &session)
{
    return session.selectedStore().has_value() &&
           session.selectedStoreBackend() != StoreBackend::restaurant;
}

int unreadCountOf(const AsyncValue<int> &value)
{
    const int *count = value.valueOrNull();
    return count ? *count : 0;
}

const Provider<std::shared_ptr<NotificationApi>> notificationApiProvider(
    [](Ref &ref) { return std::make_shared<NotificationApi>(ref.watch(apiClientProvider)); },
    named(u"notificationApiProvider"_s));

const Provider<std::shared_ptr<DeviceTokenApi>> deviceTokenApiProvider(
    [](Ref &ref) { return std::make_shared<DeviceTokenApi>(ref.watch(apiClientProvider)); },
    named(u"deviceTokenApiProvider"_s));

const Provider<std::shared_ptr<NotificationRepository>> notificationRepositoryProvider(
    [](Ref &ref) {
        (void)ref.watch(deviceTokenApiProvider);
        // The session is read at every call, not watched: a store change must not
        // rebuild the poller that sits on this repository.
        ProviderContainer *container = &ref.container();
        return std::make_shared<NotificationRepository>(
            ref.watch(notificationApiProvider), [container] {
                return notificationsSupported(container->read(sessionContextProvider));
            });
    },
    storeScoped(u"notificationRepositoryProvider"_s));

const Provider<std::shared_ptr<NotificationPoller>> notificationPollerProvider(
    [](Ref &ref) {
        auto poller = std::make_shared<NotificationPoller>(
            ref.watch(notificationRepositoryProvider), *ref.read(clockProvider));
        ref.onDispose([poller] { poller->dispose(); });
        return poller;
    },
    storeScoped(u"notificationPollerProvider"_s));

namespace {

// Only a poller already built is polling; reading it here would start one just to stop it.
const StoreScopedForget
    kNotificationPollerForget(ForgetStage::repositories, 10,
                              [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                  if (container->exists(notificationPollerProvider))
                                      container->read(notificationPollerProvider)->stop();
                                  co_return;
                              });

} // namespace

const Provider<std::shared_ptr<PushNotificationService>> pushNotificationServiceProvider(
    [](Ref &ref) {
        (void)ref.watch(notificationRepositoryProvider);
        auto service =
            std::make_shared<PushNotificationService>(ref.watch(restaurantDeviceTokenApiProvider));
        ref.onDispose([service] { service->dispose(); });
        return service;
    },
    named(u"pushNotificationServiceProvider"_s));

const Provider<std::shared_ptr<NotificationLifecycle>> notificationLifecycleProvider(
    [](Ref &ref) {
        return std::make_shared<NotificationLifecycle>(ref.watch(pushNotificationServiceProvider),
                                                       ref.watch(notificationPollerProvider));
    },
    storeScoped(u"notificationLifecycleProvider"_s));

const FutureProvider<QList<AppNotification>> notificationFeedProvider(
    [](Ref &ref) { return fetchFeed(ref.watch(notificationRepositoryProvider)); },
    storeScoped(u"notificationFeedProvider"_s));

const StreamProvider<int> unreadCountProvider(
    [](Ref &ref, StreamSink<int> sink) {
        const auto poller = ref.watch(notificationPollerProvider);
        const auto connection = QObject::connect(poller.get(), &NotificationPoller::counts,
                                                 [sink](int unread) { sink.add(unread); });
        ref.onDispose([connection] { QObject::disconnect(connection); });
    },
    storeScoped(u"unreadCountProvider"_s));

const StreamProvider<NotificationArrival> arrivalsProvider(
    [](Ref &ref, StreamSink<NotificationArrival> sink) {
        const auto poller = ref.watch(notificationPollerProvider);
        const auto connection =
            QObject::connect(poller.get(), &NotificationPoller::arrivals,
                             [sink](int increase) { sink.add(NotificationArrival{increase}); });
        ref.onDispose([connection] { QObject::disconnect(connection); });
    },
    storeScoped(u"arrivalsProvider"_s));

const FutureProvider<bool> pushPreferenceProvider(
    [](Ref &ref) { return fetchPushPreference(ref.watch(notificationRepositoryProvider)); },
    storeScoped(u"pushPreferenceProvider"_s));

const Provider<bool> isPushSupportedProvider([](Ref &) { return false; },
                                             named(u"isPushSupportedProvider"_s));

} // namespace kelvra
