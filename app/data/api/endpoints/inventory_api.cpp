#include "data/api/endpoints/inventory_api.h"

#include "data/api/api_client.h"
#include "data/api/interceptors/inventory_retry_interceptor.h"
#include "data/api/json_call.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"

#include <QtCore/QLoggingCategory>

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcInventoryApi, "kelvra.InventoryApi")

const QString kInventoryAdjustmentsPath = QStringLiteral("/api/v1/inventory/adjustments");

Json skipRetryExtra()
{
    return Json{{"skipInventoryRetry", true}};
}

} // namespace

InventoryApi::InventoryApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> InventoryApi::getAdjustments(std::optional<QString> locationId, int perPage,
                                               int page)
{
    ApiClient::QueryParameters query;
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    query.append({QStringLiteral("per_page"), QString::number(perPage)});
    query.append({QStringLiteral("page"), QString::number(page)});
    auto call = getJson(m_client, kInventoryAdjustmentsPath,
                        nonEmptyAnswer(kInventoryAdjustmentsPath), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getAdjustment(QString adjustmentId)
{
    const QString path = ApiConstants::inventoryAdjustmentDetail(adjustmentId);
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::adjustVariantQuantity(QString variantId, Json body,
                                                      QString idempotencyKey)
{
    const QString path = ApiConstants::inventoryVariantAdjust(variantId);
    auto call = write("POST", path, std::move(body), std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::setVariantQuantity(QString variantId, Json body,
                                                   QString idempotencyKey)
{
    const QString path = ApiConstants::inventoryByVariant(variantId);
    auto call = write("PUT", path, std::move(body), std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::previewCostCorrections(Json items)
{
    const QString path = QStringLiteral("/api/v1/inventory/cost-corrections/preview");
    auto call = postJson(m_client, path, Json{{"items", std::move(items)}}, nonEmptyAnswer(path),
                         RequestOptions({}, skipRetryExtra()));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::applyCostCorrections(QString previewToken, QString reason)
{
    const QString path = QStringLiteral("/api/v1/inventory/cost-corrections/apply");
    Json body{{"preview_token", previewToken.toStdString()}, {"reason", reason.toStdString()}};
    auto call = postJson(m_client, path, std::move(body), nonEmptyAnswer(path),
                         RequestOptions({}, skipRetryExtra()));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getVariantBatchSummary(QString variantId,
                                                       std::optional<QString> locationId)
{
    const QString path = ApiConstants::inventoryBatchVariantSummary(variantId);
    ApiClient::QueryParameters query;
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    auto call = getJson(m_client, path, nonEmptyAnswer(path), std::move(query));
    co_return co_await std::move(call);
}

std::optional<Json> InventoryApi::bookedDespiteRetryState(const RequestFailure &failure)
{
    if (failure.message() != InventoryRetryInterceptor::clearFailedMessage())
        return std::nullopt;
    const std::optional<HttpResponse> &response = failure.response();
    if (!response || response->statusCode < 200 || response->statusCode >= 300)
        return std::nullopt;
    return response->body;
}

QCoro::Task<Json> InventoryApi::write(QByteArray method, QString path, Json body,
                                      QString idempotencyKey)
{
    const AnswerReader read = nonEmptyAnswer(path);
    RequestOptions options = idempotentWriteOptions(idempotencyKey);
    std::optional<Json> booked;
    try {
        if (method == "PUT") {
            auto call = putJson(m_client, path, std::move(body), read, std::move(options));
            co_return co_await std::move(call);
        }
        auto call = postJson(m_client, path, std::move(body), read, std::move(options));
        co_return co_await std::move(call);
    } catch (const RequestFailure &failure) {
        booked = bookedDespiteRetryState(failure);
        if (!booked)
            throw;
        qCWarning(lcInventoryApi).noquote()
            << QStringLiteral("%1 %2 was booked; its retry state could not be cleared")
                   .arg(QString::fromLatin1(method), path);
    }
    HttpResponse response;
    response.statusCode = 200;
    response.body = std::move(*booked);
    co_return read(std::move(response));
}

} // namespace kelvra
