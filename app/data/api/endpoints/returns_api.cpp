#include "data/api/endpoints/returns_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "foundation/constants/api_constants.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kReturnsPath = u"/api/v1/returns"_s;

} // namespace

ReturnsApi::ReturnsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Calls go through the JSON call helper, which holds the client while a request runs.

QCoro::Task<Json> ReturnsApi::list(QString orderId)
{
    auto call = getJson(m_client, kReturnsPath, answerAsSent,
                        {{u"order_id"_s, orderId}, {u"per_page"_s, u"100"_s}, {u"page"_s, u"1"_s}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> ReturnsApi::updateStatus(QString returnId, QString status)
{
    auto call = patchJson(m_client, ApiConstants::returnStatus(returnId),
                          Json{{"status", status.toStdString()}});
    co_return co_await std::move(call);
}

} // namespace kelvra
