#include "services/push_notification_service.h"

#include "data/api/endpoints/restaurant_device_token_api.h"

namespace kelvra {

PushNotificationService::PushNotificationService(
    std::shared_ptr<RestaurantDeviceTokenApi> deviceTokenApi, QObject *parent)
    : QObject(parent)
    , m_deviceTokenApi(std::move(deviceTokenApi))
{}

PushNotificationService::~PushNotificationService() = default;

QCoro::Task<> PushNotificationService::initialize()
{
    co_return;
}

QCoro::Task<> PushNotificationService::registerWithBackend()
{
    co_return;
}

QCoro::Task<> PushNotificationService::unregisterFromBackend()
{
    m_deviceToken.reset();
    m_registeredStoreId.reset();
    co_return;
}

void PushNotificationService::dispose()
{}

void PushNotificationService::handleBackgroundMessage(const Json &)
{}

} // namespace kelvra

#include "moc_push_notification_service.cpp"
