#include "data/repositories/returns_repository.h"

#include "data/api/endpoints/returns_api.h"

namespace kelvra {

ReturnsRepository::ReturnsRepository(std::shared_ptr<ReturnsApi> api)
    : m_api(std::move(api))
{}

// Each operation holds the API in a local: the repository may go while a request runs.

QCoro::Task<PaginatedResult<ReturnRequestModel>> ReturnsRepository::list(QString orderId)
{
    const auto api = m_api;
    const Json body = co_await api->list(std::move(orderId));
    co_return PaginatedResult<ReturnRequestModel>::fromAnswer(body);
}

QCoro::Task<ReturnRequestModel> ReturnsRepository::updateStatus(QString returnId,
                                                                ReturnStatus status)
{
    const auto api = m_api;
    const Json body = co_await api->updateStatus(std::move(returnId), wireText(status));
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("return status answer: expected a data object"));
    co_return ReturnRequestModel::fromJson(data);
}

} // namespace kelvra
