#include "data/api/restaurant/staff_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/config/env_config.h"

#include <stdexcept>

namespace kelvra {
namespace {

// The payload under "data"; an answer without one is not what this backend sends.
const Json &dataObject(const Json &body, const QString &what)
{
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        throw FormatException(QStringLiteral("The %1 answer has no \"data\" object.").arg(what));
    return data;
}

RestaurantStaffModel staffMemberOf(const HttpResponse &response, const QString &what)
{
    return RestaurantStaffModel::fromJson(dataObject(response.body, what));
}

} // namespace

StaffApi::StaffApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<RestaurantStaffModel> StaffApi::currentStaff()
{
    const auto client = m_client;
    // The task is made outside the co_await: GCC 12 destroys default-argument temporaries
    // of a call inside a co_await expression twice.
    auto request = client->get(currentStaffPath());
    const HttpResponse response = co_await std::move(request);
    co_return RestaurantStaffModel::fromJson(
        dataObject(response.body, QStringLiteral("current staff")));
}

QCoro::Task<StaffSwitchResult> StaffApi::switchStaff(QString pin)
{
    const auto client = m_client;
    Json body = Json::object();
    body["pin"] = pin.toStdString();
    auto request = client->post(pinLoginPath(), std::move(body));
    const HttpResponse response = co_await std::move(request);

    const Json &data = dataObject(response.body, QStringLiteral("staff sign-in"));
    const Json &token = json::member(data, "token");
    if (!token.is_string() || token.get_ref<const std::string &>().empty())
        throw std::logic_error(noSessionMessage().toStdString());
    const Json &staff = json::member(data, "staff");
    if (!staff.is_object())
        throw FormatException(QStringLiteral("The staff sign-in answer has no \"staff\" object."));
    co_return StaffSwitchResult{RestaurantStaffModel::fromJson(staff),
                                QString::fromStdString(token.get_ref<const std::string &>())};
}

QCoro::Task<QList<RestaurantStaffModel>> StaffApi::getStaff()
{
    const auto client = m_client;
    // Inactive members too: the floor names whoever served a table, and filters choices itself.
    ApiClient::QueryParameters query{{QStringLiteral("active_only"), QStringLiteral("false")}};
    auto request = client->get(staffPath(), std::move(query));
    const HttpResponse response = co_await std::move(request);
    const Json &data = json::member(response.body, "data");
    if (!data.is_array())
        throw FormatException(QStringLiteral("The staff answer has no \"data\" list."));
    QList<RestaurantStaffModel> staff;
    staff.reserve(qsizetype(data.size()));
    for (const Json &member : data)
        staff.append(RestaurantStaffModel::fromJson(member));
    co_return staff;
}

QCoro::Task<RestaurantStaffModel> StaffApi::createStaff(CreateStaffRequest request,
                                                        QString idempotencyKey)
{
    const auto client = m_client;
    RequestOptions options = idempotentWriteOptions(idempotencyKey);
    auto sending = client->post(staffPath(), request.toJson(), std::move(options));
    const HttpResponse response = co_await std::move(sending);
    co_return staffMemberOf(response, QStringLiteral("staff create"));
}

QCoro::Task<RestaurantStaffModel> StaffApi::updateStaff(QString staffId, Json body)
{
    const auto client = m_client;
    // Built before the first await, so an empty id throws with nothing sent.
    const QString path = RestaurantApiEndpoints::staffMember(staffId);
    auto sending = client->put(path, std::move(body));
    const HttpResponse response = co_await std::move(sending);
    co_return staffMemberOf(response, QStringLiteral("staff update"));
}

QCoro::Task<> StaffApi::deleteStaff(QString staffId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::staffMember(staffId);
    auto sending = client->del(path);
    co_await std::move(sending);
}

QCoro::Task<> StaffApi::setStaffPin(QString staffId, QString pin)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::staffPin(staffId);
    Json body = Json::object();
    body["pin_code"] = pin.toStdString();
    auto sending = client->put(path, std::move(body));
    co_await std::move(sending);
}

QCoro::Task<RestaurantStaffModel> StaffApi::sendInvitation(QString staffId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::staffInvitation(staffId);
    auto sending = client->post(path);
    const HttpResponse response = co_await std::move(sending);
    co_return staffMemberOf(response, QStringLiteral("staff invitation"));
}

QCoro::Task<RestaurantStaffModel> StaffApi::revokeInvitation(QString staffId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::staffInvitation(staffId);
    auto sending = client->del(path);
    const HttpResponse response = co_await std::move(sending);
    co_return staffMemberOf(response, QStringLiteral("staff invitation"));
}

QCoro::Task<Json> StaffApi::previewInvitation(QString token)
{
    const auto client = m_client;
    Json body = Json::object();
    body["token"] = token.toStdString();
    auto sending = client->post(invitationPreviewPath(), std::move(body));
    const HttpResponse response = co_await std::move(sending);
    const Json &data = json::member(response.body, "data");
    const bool complete = data.is_object() && json::member(data, "restaurant_name").is_string() &&
                          json::member(data, "role").is_string() &&
                          json::member(data, "email").is_string();
    if (!complete)
        throw FormatException(invalidInvitationMessage());
    co_return Json(data);
}

QCoro::Task<> StaffApi::acceptInvitation(QString token, QString accessToken)
{
    const auto client = m_client;
    Json body = Json::object();
    body["token"] = token.toStdString();
    body["access_token"] = accessToken.toStdString();
    auto sending = client->post(invitationAcceptPath(), std::move(body));
    co_await std::move(sending);
}

} // namespace kelvra
