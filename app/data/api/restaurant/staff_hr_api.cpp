#include "data/api/restaurant/staff_hr_api.h"

#include "data/api/json_call.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

ApiClient::QueryParameters staffHrExpiringQuery()
{
    return {{u"days"_s, QString::number(StaffHrApi::expiringWithinDays)}};
}

} // namespace

StaffHrApi::StaffHrApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> StaffHrApi::listCertifications(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::staffCertifications(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffHrApi::certificationsExpiring(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::staffCertificationsExpiring(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject, staffHrExpiringQuery());
    co_return co_await std::move(call);
}

QCoro::Task<Json> StaffHrApi::documentsExpiring(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::staffDocumentsExpiring(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject, staffHrExpiringQuery());
    co_return co_await std::move(call);
}

} // namespace kelvra
