#include "data/api/restaurant/staff_communication_api.h"

#include "data/api/json_call.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"

#include <utility>

namespace kelvra {

StaffCommunicationApi::StaffCommunicationApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> StaffCommunicationApi::listAnnouncements(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::announcements(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffCommunicationApi::createAnnouncement(QString restaurantId, Json body,
                                                            QString idempotencyKey)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::announcements(restaurantId);
    RequestOptions options = idempotentWriteOptions(idempotencyKey);
    auto call =
        postJson(client, std::move(path), std::move(body), answerOrEmptyObject, std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffCommunicationApi::acknowledgeAnnouncement(QString restaurantId,
                                                                 QString announcementId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::announcementAcknowledge(restaurantId, announcementId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffCommunicationApi::listTasks(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::tasks(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffCommunicationApi::startTask(QString restaurantId, QString taskId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::taskStart(restaurantId, taskId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffCommunicationApi::completeTask(QString restaurantId, QString taskId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::taskComplete(restaurantId, taskId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffCommunicationApi::inbox(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::messagesInbox(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffCommunicationApi::unreadCount(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::messagesUnreadCount(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject);
    co_return co_await std::move(call);
}

} // namespace kelvra
