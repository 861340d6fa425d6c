#include "data/api/endpoints/notification_api.h"

#include "foundation/constants/api_constants.h"
#include "data/api/api_client.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kNotifications = u"/api/v1/notifications"_s;
const QString kUnreadCount = u"/api/v1/notifications/unread-count"_s;
const QString kReadAll = u"/api/v1/notifications/read-all"_s;
const QString kPreferences = u"/api/v1/notifications/preferences"_s;

int countOf(const Json &body)
{
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        return 0;
    const Json &unread = json::member(data, "unread");
    if (unread.is_number_integer() || unread.is_number_unsigned()) {
        const auto value = unread.get<std::int64_t>();
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    if (unread.is_number_float()) {
        const double value = std::trunc(unread.get<double>());
        if (!std::isfinite(value))
            return 0;
        if (value >= static_cast<double>(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (value <= static_cast<double>(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    return 0;
}

bool pushFlagOf(const Json &body, bool fallback)
{
    const Json &flag = json::member(json::member(body, "data"), "push_notifications_enabled");
    return flag.is_boolean() ? flag.get<bool>() : fallback;
}

} // namespace

NotificationApi::NotificationApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Each operation holds the client in a local: the API object may go while a request runs.
// Tasks are made outside the co_await (GCC 12 and default-argument temporaries).

QCoro::Task<int> NotificationApi::unreadCount()
{
    const auto client = m_client;
    auto request = client->get(kUnreadCount);
    const HttpResponse response = co_await std::move(request);
    co_return countOf(response.body);
}

QCoro::Task<Json> NotificationApi::list()
{
    const auto client = m_client;
    auto request = client->get(kNotifications, {{u"per_page"_s, u"25"_s}});
    HttpResponse response = co_await std::move(request);
    co_return response.body.is_null() ? Json::object() : std::move(response.body);
}

QCoro::Task<> NotificationApi::markAsRead(QString id)
{
    const auto client = m_client;
    // Refused before sending when empty; encoded so an id cannot name another resource.
    auto request = client->post(ApiConstants::notificationRead(id));
    co_await std::move(request);
}

QCoro::Task<> NotificationApi::markAllAsRead()
{
    const auto client = m_client;
    auto request = client->post(kReadAll);
    co_await std::move(request);
}

QCoro::Task<bool> NotificationApi::getPushEnabled()
{
    const auto client = m_client;
    auto request = client->get(kPreferences);
    const HttpResponse response = co_await std::move(request);
    co_return pushFlagOf(response.body, true);
}

QCoro::Task<bool> NotificationApi::setPushEnabled(bool enabled)
{
    const auto client = m_client;
    auto request = client->put(kPreferences, Json{{"push_notifications_enabled", enabled}});
    const HttpResponse response = co_await std::move(request);
    co_return pushFlagOf(response.body, enabled);
}

} // namespace kelvra
