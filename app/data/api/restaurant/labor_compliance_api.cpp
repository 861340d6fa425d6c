#include "data/api/restaurant/labor_compliance_api.h"

#include "data/api/json_call.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"

#include <utility>

namespace kelvra {

LaborComplianceApi::LaborComplianceApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> LaborComplianceApi::listViolations(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::complianceViolations(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> LaborComplianceApi::acknowledgeViolation(QString restaurantId,
                                                           QString violationId)
{
    const auto client = m_client;
    QString path =
        RestaurantApiEndpoints::complianceViolationAcknowledge(restaurantId, violationId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> LaborComplianceApi::resolveViolation(QString restaurantId, QString violationId,
                                                       QString resolution)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::complianceViolationResolve(restaurantId, violationId);
    Json body = Json::object();
    body["resolution"] = resolution.toStdString();
    auto call = postJson(client, std::move(path), std::move(body), answerOrEmptyObject);
    co_return co_await std::move(call);
}

} // namespace kelvra
