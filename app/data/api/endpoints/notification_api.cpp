#include "data/api/endpoints/notification_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "foundation/constants/api_constants.h"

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

// Calls go through the JSON call helper, which holds the client while a request runs. Tasks
// are made outside the co_await (GCC 12 and default-argument temporaries).

QCoro::Task<int> NotificationApi::unreadCount()
{
    auto call = getJson(m_client, kUnreadCount);
    const Json answer = co_await std::move(call);
    co_return countOf(answer);
}

QCoro::Task<Json> NotificationApi::list()
{
    return getJson(m_client, kNotifications, answerOrEmptyObject, {{u"per_page"_s, u"25"_s}});
}

QCoro::Task<> NotificationApi::markAsRead(QString id)
{
    // Refused before sending when empty; encoded so an id cannot name another resource.
    auto call = postJson(m_client, ApiConstants::notificationRead(id));
    co_await std::move(call);
}

QCoro::Task<> NotificationApi::markAllAsRead()
{
    auto call = postJson(m_client, kReadAll);
    co_await std::move(call);
}

QCoro::Task<bool> NotificationApi::getPushEnabled()
{
    auto call = getJson(m_client, kPreferences);
    const Json answer = co_await std::move(call);
    co_return pushFlagOf(answer, true);
}

QCoro::Task<bool> NotificationApi::setPushEnabled(bool enabled)
{
    auto call = putJson(m_client, kPreferences, Json{{"push_notifications_enabled", enabled}});
    const Json answer = co_await std::move(call);
    co_return pushFlagOf(answer, enabled);
}

} // namespace kelvra
