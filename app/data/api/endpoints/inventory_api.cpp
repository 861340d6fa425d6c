#include "data/api/endpoints/inventory_api.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/inventory_retry_interceptor.h"
#include "data/api/json_call.h"
#include "data/api/multipart_form.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/inventory_adjustment_model.h"
#include "foundation/constants/api_constants.h"
#include "foundation/utils/async/thread_pool_run.h"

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

QCoro::Task<Json> InventoryApi::getBatches(BatchQuery filter, int page, int perPage)
{
    const QString path = QStringLiteral("/api/v1/inventory/batches");
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    ApiClient::QueryParameters query;
    if (filter.locationId)
        query.append({QStringLiteral("location_id"), *filter.locationId});
    if (filter.status)
        query.append({QStringLiteral("status"), *filter.status});
    if (filter.expiringWithinDays)
        query.append(
            {QStringLiteral("expiring_within_days"), QString::number(*filter.expiringWithinDays)});
    if (filter.expired)
        query.append({QStringLiteral("expired"), flag(*filter.expired)});
    if (filter.withStock)
        query.append({QStringLiteral("with_stock"), flag(*filter.withStock)});
    query.append({QStringLiteral("per_page"), QString::number(perPage)});
    query.append({QStringLiteral("page"), QString::number(page)});
    auto call = getJson(m_client, path, nonEmptyAnswer(path), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getBatch(QString batchId)
{
    const QString path = ApiConstants::inventoryBatchDetail(batchId);
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getBatchHistory(QString batchId)
{
    const QString path = ApiConstants::inventoryBatchHistory(batchId);
    ApiClient::QueryParameters query{{QStringLiteral("page"), QStringLiteral("1")},
                                     {QStringLiteral("per_page"), QStringLiteral("50")}};
    auto call = getJson(m_client, path, nonEmptyAnswer(path), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getAffectedOrders(QString batchId)
{
    const QString path = ApiConstants::inventoryBatchAffectedOrders(batchId);
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getExpiringBatches(std::optional<int> days)
{
    const QString path = QStringLiteral("/api/v1/inventory/batches/expiring");
    ApiClient::QueryParameters query;
    if (days)
        query.append({QStringLiteral("days"), QString::number(*days)});
    auto call = getJson(m_client, path, nonEmptyAnswer(path), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getExpiredBatches()
{
    const QString path = QStringLiteral("/api/v1/inventory/batches/expired");
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getUnbatchedStock(std::optional<QString> locationId,
                                                  std::optional<QStringList> variantIds)
{
    const QString path = QStringLiteral("/api/v1/inventory/batches/unbatched");
    ApiClient::QueryParameters query;
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    if (variantIds) {
        for (const QString &variantId : *variantIds)
            query.append({QStringLiteral("variant_ids[]"), variantId});
    }
    auto call = getJson(m_client, path, nonEmptyAnswer(path), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::transferBatch(QString batchId, QString fromLocationId,
                                              double quantity, QString toLocationId,
                                              QString idempotencyKey)
{
    Json body{{"from_location_id", fromLocationId.toStdString()},
              {"to_location_id", toLocationId.toStdString()},
              {"quantity", field::stockFigureJson(quantity)}};
    auto call = write("POST", ApiConstants::inventoryBatchTransfer(batchId), std::move(body),
                      std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::recallBatch(QString batchId, QString notes, QString idempotencyKey)
{
    auto call = write("POST", ApiConstants::inventoryBatchRecall(batchId),
                      Json{{"reason", "manual"}, {"notes", notes.toStdString()}},
                      std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::expireBatch(QString batchId, QString idempotencyKey)
{
    auto call = write("POST", ApiConstants::inventoryBatchExpire(batchId), std::nullopt,
                      std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::releaseBatch(QString batchId, QString idempotencyKey)
{
    auto call = write("POST", ApiConstants::inventoryBatchRelease(batchId), std::nullopt,
                      std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::quarantineBatch(QString batchId, QString idempotencyKey)
{
    auto call = write("POST", ApiConstants::inventoryBatchQuarantine(batchId), std::nullopt,
                      std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::openLegacyStock(std::optional<QString> locationId,
                                                std::optional<QStringList> variantIds,
                                                QString idempotencyKey,
                                                std::function<void()> booked)
{
    Json body = Json::object();
    if (locationId)
        body["location_id"] = locationId->toStdString();
    if (variantIds) {
        Json ids = Json::array();
        for (const QString &variantId : *variantIds)
            ids.push_back(variantId.toStdString());
        body["variant_ids"] = std::move(ids);
    }
    auto call = write("POST", QStringLiteral("/api/v1/inventory/batches/open-legacy"),
                      std::move(body), std::move(idempotencyKey), std::move(booked));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getReceipts(std::optional<QString> locationId, int page)
{
    const QString path = QStringLiteral("/api/v1/inventory/receipts");
    ApiClient::QueryParameters query;
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    query.append({QStringLiteral("per_page"), QStringLiteral("50")});
    query.append({QStringLiteral("page"), QString::number(page)});
    auto call = getJson(m_client, path, nonEmptyAnswer(path), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::receiveStock(Json body, QString idempotencyKey)
{
    auto call = write("POST", QStringLiteral("/api/v1/inventory/receive"), std::move(body),
                      std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::relocateReceipts(QList<std::pair<QString, double>> quantities,
                                                 std::optional<QString> notes, QString toLocationId,
                                                 QString idempotencyKey)
{
    Json body = Json::object();
    body["to_location_id"] = toLocationId.toStdString();
    if (notes && !notes->isEmpty())
        body["notes"] = notes->toStdString();
    Json items = Json::array();
    for (const auto &[receiptId, quantity] : quantities)
        items.push_back(Json{{"receipt_id", receiptId.toStdString()},
                             {"quantity", field::stockFigureJson(quantity)}});
    body["items"] = std::move(items);
    auto call = write("POST", QStringLiteral("/api/v1/inventory/receipts/relocate"),
                      std::move(body), std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getCounts(std::optional<QString> locationId, int page)
{
    const QString path = QStringLiteral("/api/v1/inventory/counts");
    ApiClient::QueryParameters query;
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    query.append({QStringLiteral("per_page"), QStringLiteral("25")});
    query.append({QStringLiteral("page"), QString::number(page)});
    auto call = getJson(m_client, path, nonEmptyAnswer(path), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::getCount(QString countId)
{
    const QString path = ApiConstants::inventoryCountDetail(countId);
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::createCount(Json body, QString idempotencyKey)
{
    auto call = write("POST", QStringLiteral("/api/v1/inventory/counts"), std::move(body),
                      std::move(idempotencyKey), {}, true);
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::reverseCount(QString countId, QStringList adjustmentIds,
                                             std::optional<QString> notes,
                                             std::optional<QString> recountLocationId,
                                             QString idempotencyKey)
{
    Json ids = Json::array();
    for (const QString &id : adjustmentIds)
        ids.push_back(id.toStdString());
    Json body{{"adjustment_ids", std::move(ids)}};
    if (recountLocationId)
        body["recount_location_id"] = recountLocationId->toStdString();
    if (notes && !notes->isEmpty())
        body["notes"] = notes->toStdString();
    auto call = write("POST", ApiConstants::inventoryCountReverse(countId), std::move(body),
                      std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> InventoryApi::downloadCountTemplate(QString locationId)
{
    RequestOptions options;
    options.headers.insert("accept", "text/csv");
    options.extra[kResponseBytesFlag] = true;
    auto client = m_client;
    auto request = client->get(QStringLiteral("/api/v1/inventory/counts/template"),
                               {{QStringLiteral("location_id"), locationId}}, std::move(options));
    const HttpResponse response = co_await std::move(request);
    co_return response.bytes;
}

QCoro::Task<StockCountImportPreview>
InventoryApi::previewCountImport(QByteArray fileBytes, QString fileName, QString locationId)
{
    MultipartForm form;
    form.addField(QStringLiteral("location_id"), locationId);
    form.addFile(QStringLiteral("file"), fileName, "application/octet-stream",
                 std::move(fileBytes));
    const QString path = QStringLiteral("/api/v1/inventory/counts/import/preview");
    // A sheet of a whole store's stock previews past the usual answer limit.
    Json extra = skipRetryExtra();
    extra[kLargeAnswerFlag] = true;
    auto call = postJson(m_client, path, std::move(form), nonEmptyAnswer(path),
                         RequestOptions({}, std::move(extra)));
    Json answer = co_await std::move(call);
    // A sheet's preview may hold a hundred thousand lines: read, and its answer freed, on the
    // pool.
    auto reading = runInThreadPool([answer = std::move(answer)]() mutable {
        const Json held = std::move(answer);
        return StockCountImportPreview::fromJson(json::member(held, "data"));
    });
    co_return co_await std::move(reading);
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

QCoro::Task<Json> InventoryApi::write(QByteArray method, QString path, std::optional<Json> body,
                                      QString idempotencyKey, std::function<void()> booked,
                                      bool largeBody)
{
    auto call = sendWrite(m_client, std::move(method), std::move(path), std::move(body),
                          std::move(idempotencyKey), std::move(booked), largeBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> InventoryApi::sendWrite(std::shared_ptr<ApiClient> client, QByteArray method,
                                          QString path, std::optional<Json> body,
                                          QString idempotencyKey, std::function<void()> booked,
                                          bool largeBody)
{
    // A delete's answer is not read, so it may come without a body.
    const AnswerReader readBody =
        method == "DELETE" ? AnswerReader(answerOrEmptyObject) : nonEmptyAnswer(path);
    // The reader runs only on a 2xx answer.
    const AnswerReader read = [readBody, booked](HttpResponse response) {
        if (booked)
            booked();
        return readBody(std::move(response));
    };
    RequestOptions options = idempotentWriteOptions(idempotencyKey);
    if (largeBody)
        options.extra[kEncodeOnPoolFlag] = true;
    std::optional<Json> bookedBody;
    try {
        if (method == "PUT") {
            auto call = putJson(client, path, std::move(body), read, std::move(options));
            co_return co_await std::move(call);
        }
        if (method == "DELETE") {
            auto call = deleteJson(client, path, std::move(body), read, std::move(options));
            co_return co_await std::move(call);
        }
        auto call = postJson(client, path, std::move(body), read, std::move(options));
        co_return co_await std::move(call);
    } catch (const RequestFailure &failure) {
        bookedBody = bookedDespiteRetryState(failure);
        if (!bookedBody)
            throw;
        qCWarning(lcInventoryApi).noquote()
            << QStringLiteral("%1 %2 was booked; its retry state could not be cleared")
                   .arg(QString::fromLatin1(method), path);
    }
    HttpResponse response;
    response.statusCode = 200;
    response.body = std::move(*bookedBody);
    co_return read(std::move(response));
}

} // namespace kelvra
