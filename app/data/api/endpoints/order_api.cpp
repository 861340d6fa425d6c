#include "data/api/endpoints/order_api.h"
#include "data/api/json_call.h"

#include "data/api/request_log_flags.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"
#include "foundation/errors/exceptions.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kOrdersPath = u"/api/v1/orders"_s;
const QString kOrdersSyncPath = u"/api/v1/pos/sync"_s;

Json orderAnswerBody(HttpResponse response)
{
    if (response.body.is_null())
        throw AppException(u"The server sent an empty answer."_s, u"EMPTY_RESPONSE"_s);
    return std::move(response.body);
}

// A created order's answer: anything but a JSON object (no body, text, HTML, a cut-off
// document) leaves the write's outcome unknown.
Json orderWriteAnswerBody(HttpResponse response)
{
    if (!response.body.is_object())
        throw UnreadableAnswerException(
            QStringLiteral("status %1, content type \"%2\"")
                .arg(response.statusCode)
                .arg(QString::fromLatin1(response.headers.value("content-type"))));
    return std::move(response.body);
}

RequestOptions orderWriteOptions(const QString &idempotencyKey)
{
    RequestOptions options;
    // A caller without a key still gets one for this attempt; a retry needs the caller's.
    const QString key = idempotencyKey.isEmpty() ? newIdempotencyKey() : idempotencyKey;
    options.headers.insert(QByteArray(kIdempotencyKeyHeader).toLower(), key.toUtf8());
    return options;
}

// A gift card's code is its payment's "reference": whoever reads the log could spend the card.
Json orderGiftCardCodes(const Json &body)
{
    Json codes = Json::array();
    const Json &transactions = json::member(body, "transactions");
    if (!transactions.is_array())
        return codes;
    for (const Json &transaction : transactions) {
        const Json &reference = json::member(transaction, "reference");
        if (json::member(transaction, "gateway") == "gift_card" && reference.is_string() &&
            !reference.get_ref<const std::string &>().empty())
            codes.push_back(reference);
    }
    return codes;
}

} // namespace

OrderApi::OrderApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Calls go through the JSON call helper, which holds the client while a request runs. Paths
// are built before the first await, so a refused id fails before anything is sent.

QCoro::Task<Json> OrderApi::createOrder(Json body, QString idempotencyKey)
{
    RequestOptions options = orderWriteOptions(idempotencyKey);
    if (Json codes = orderGiftCardCodes(body); !codes.empty())
        options.extra[kLogSecretValuesFlag] = std::move(codes);
    auto call =
        postJson(m_client, kOrdersPath, std::move(body), orderWriteAnswerBody, std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::getOrders(ApiClient::QueryParameters query)
{
    auto call = getJson(m_client, kOrdersPath, orderAnswerBody, std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::getOrder(QString orderId)
{
    auto call = getJson(m_client, ApiConstants::order(orderId), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::cancelOrder(QString orderId, Json body)
{
    auto call =
        postJson(m_client, ApiConstants::orderCancel(orderId), std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> OrderApi::downloadInvoice(QString orderId)
{
    const auto client = m_client;
    RequestOptions options;
    options.extra[kResponseBytesFlag] = true;
    auto request = client->get(ApiConstants::orderInvoice(orderId), {}, std::move(options));
    const HttpResponse response = co_await std::move(request);
    co_return response.bytes;
}

QCoro::Task<Json> OrderApi::sendReceipt(QString orderId, Json body)
{
    auto call = postJson(m_client, ApiConstants::orderSendReceipt(orderId), std::move(body),
                         orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::markOrderPaid(QString orderId, Json body, QString idempotencyKey)
{
    auto call = postJson(m_client, ApiConstants::orderMarkPaid(orderId), std::move(body),
                         orderAnswerBody, orderWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::markReadyForPickup(QString orderId)
{
    auto call =
        postJson(m_client, ApiConstants::orderMarkReadyForPickup(orderId), {}, orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::markPickedUp(QString orderId)
{
    auto call = postJson(m_client, ApiConstants::orderMarkPickedUp(orderId), {}, orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::assignCustomer(QString orderId, Json body)
{
    auto call = postJson(m_client, ApiConstants::orderAssignCustomer(orderId), std::move(body),
                         orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::updateOrder(QString orderId, Json body)
{
    auto call = putJson(m_client, ApiConstants::order(orderId), std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::changeFulfillmentLocation(QString orderId, Json body)
{
    auto call = patchJson(m_client, ApiConstants::order(orderId) + u"/fulfillment-location"_s,
                          std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::previewDeliveryAddress(QString orderId, Json body)
{
    auto call = postJson(m_client, ApiConstants::order(orderId) + u"/delivery-address/preview"_s,
                         std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::addDeliveryAddress(QString orderId, Json body)
{
    auto call = postJson(m_client, ApiConstants::order(orderId) + u"/delivery-address"_s,
                         std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::previewAdjustment(QString orderId, Json body)
{
    auto call = postJson(m_client, ApiConstants::order(orderId) + u"/adjustments/preview"_s,
                         std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::commitAdjustment(QString orderId, Json body)
{
    auto call = postJson(m_client, ApiConstants::order(orderId) + u"/adjustments"_s,
                         std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::previewExcessSettlement(QString orderId)
{
    auto call =
        postJson(m_client, ApiConstants::order(orderId) + u"/adjustments/settlement-preview"_s,
                 Json::object(), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::settleExcessPayment(QString orderId, Json body)
{
    auto call = postJson(m_client, ApiConstants::order(orderId) + u"/adjustments/credit"_s,
                         std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::syncOfflineOrders(Json orders)
{
    Json body = Json::object();
    body["orders"] = std::move(orders);
    auto call = postJson(m_client, kOrdersSyncPath, std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::getOrderEvents(QString orderId)
{
    auto call = getJson(m_client, ApiConstants::orderEvents(orderId), orderAnswerBody,
                        {{u"include_internal"_s, u"1"_s}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::addOrderEvent(QString orderId, Json body, QString idempotencyKey)
{
    auto call = postJson(m_client, ApiConstants::orderEvents(orderId), std::move(body),
                         orderAnswerBody, orderWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::getFulfillments(QString orderId)
{
    auto call = getJson(m_client, ApiConstants::orderFulfillments(orderId), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::createFulfillment(QString orderId, Json body, QString idempotencyKey)
{
    auto call = postJson(m_client, ApiConstants::orderFulfillments(orderId), std::move(body),
                         orderAnswerBody, orderWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::updateFulfillment(QString orderId, QString fulfillmentId, Json body)
{
    auto call = patchJson(m_client, ApiConstants::orderFulfillment(orderId, fulfillmentId),
                          std::move(body), orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::cancelFulfillment(QString orderId, QString fulfillmentId)
{
    auto call = postJson(m_client, ApiConstants::orderFulfillmentCancel(orderId, fulfillmentId), {},
                         orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::previewRefund(QString orderId, Json body)
{
    auto call = postJson(m_client, ApiConstants::orderRefundPreview(orderId), std::move(body),
                         orderAnswerBody);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OrderApi::refundOrder(QString orderId, Json body, QString idempotencyKey)
{
    auto call = postJson(m_client, ApiConstants::orderRefund(orderId), std::move(body),
                         orderAnswerBody, orderWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

} // namespace kelvra
