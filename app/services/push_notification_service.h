#pragma once
// Push messages are not supported on the desktop. The service exists because the sign-in
// lifecycle calls it; here it starts nothing, sends nothing and never emits `messages`.

#include "foundation/utils/json.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class RestaurantDeviceTokenApi;

class PushNotificationService : public QObject {
    Q_OBJECT
public:
    explicit PushNotificationService(std::shared_ptr<RestaurantDeviceTokenApi> deviceTokenApi,
                                     QObject *parent = nullptr);
    ~PushNotificationService() override;

    static constexpr bool isSupported() { return false; }

    // Returns at once: there is no push client to start.
    QCoro::Task<> initialize();
    // Registers this device for the signed-in store; nothing to register here.
    QCoro::Task<> registerWithBackend();
    // Forgets the registration; no request.
    QCoro::Task<> unregisterFromBackend();
    void dispose();

    const std::optional<QString> &deviceToken() const { return m_deviceToken; }
    const std::optional<QString> &registeredStoreId() const { return m_registeredStoreId; }

    // Where a push client would hand a message that arrived while the program was not
    // running. Nothing delivers one on this platform.
    static void handleBackgroundMessage(const Json &message);

Q_SIGNALS:
    void messages(const kelvra::Json &message);

private:
    std::shared_ptr<RestaurantDeviceTokenApi> m_deviceTokenApi;
    std::optional<QString> m_deviceToken;
    std::optional<QString> m_registeredStoreId;
};

} // namespace kelvra
