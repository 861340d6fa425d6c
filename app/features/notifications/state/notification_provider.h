#pragma once
// The notification entries: the feed client and repository, the unread-count poller with
// its two streams, the push stub and the sign-in lifecycle. The store-scoped ones carry
// kStoreScopedTag, so the sign-out clear-all discards them (a discarded poller is disposed; the
// next read makes a new, stopped one).

#include "data/api/endpoints/device_token_api.h"
#include "data/api/endpoints/notification_api.h"
#include "data/models/app_notification_model.h"
#include "data/repositories/notification_repository.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"
#include "foundation/state/stream_provider.h"
#include "services/notification_lifecycle.h"
#include "services/notification_poller.h"
#include "services/push_notification_service.h"

#include <QtCore/QList>

#include <memory>

namespace kelvra {

class AuthState;

// One rise of the unread count. Deliberately without ==: two equal rises in a row are two
// announcements, and the container drops a stream value equal to the previous one.
struct NotificationArrival {
    int increase = 0;
};

// A retail store is selected (a store with no known backend is retail).
bool notificationsSupported(const AuthState &session);

// The latest polled unread count; 0 while none has arrived.
int unreadCountOf(const AsyncValue<int> &value);

extern const Provider<std::shared_ptr<NotificationApi>> notificationApiProvider;
extern const Provider<std::shared_ptr<DeviceTokenApi>> deviceTokenApiProvider;
extern const Provider<std::shared_ptr<NotificationRepository>> notificationRepositoryProvider;
extern const Provider<std::shared_ptr<NotificationPoller>> notificationPollerProvider;
extern const Provider<std::shared_ptr<PushNotificationService>> pushNotificationServiceProvider;
extern const Provider<std::shared_ptr<NotificationLifecycle>> notificationLifecycleProvider;
extern const FutureProvider<QList<AppNotification>> notificationFeedProvider;
extern const StreamProvider<int> unreadCountProvider;
extern const StreamProvider<NotificationArrival> arrivalsProvider;
extern const FutureProvider<bool> pushPreferenceProvider;
extern const Provider<bool> isPushSupportedProvider;

} // namespace kelvra
