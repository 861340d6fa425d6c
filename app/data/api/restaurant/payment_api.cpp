#include "data/api/restaurant/payment_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/models/restaurant/payment_transaction.h"
#include "foundation/errors/exceptions.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool paymentAnswerIsEmpty(const Json &body)
{
    return body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty());
}

} // namespace

PaymentApi::PaymentApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Each call builds its path (which may throw for a bad id) and request before its first await.

QCoro::Task<Json> PaymentApi::list(PaymentListQuery query)
{
    const auto client = m_client;
    ApiClient::QueryParameters parameters;
    if (query.from)
        parameters.append({u"from"_s, *query.from});
    if (query.to)
        parameters.append({u"to"_s, *query.to});
    if (query.method)
        parameters.append({u"method"_s, *query.method});
    if (query.status)
        parameters.append({u"status"_s, *query.status});
    if (query.search && !query.search->isEmpty())
        parameters.append({u"search"_s, *query.search});
    parameters.append({u"page"_s, QString::number(query.page)});
    parameters.append({u"per_page"_s, QString::number(kPageSize)});
    auto request = client->get(listPath(), std::move(parameters));
    const HttpResponse response = co_await std::move(request);
    if (paymentAnswerIsEmpty(response.body))
        throw FormatException(u"No payment list returned."_s);
    co_return response.body;
}

QCoro::Task<Json> PaymentApi::show(QString paymentId)
{
    const auto client = m_client;
    auto request = client->get(RestaurantApiEndpoints::payment(paymentId));
    const HttpResponse response = co_await std::move(request);
    if (paymentAnswerIsEmpty(response.body))
        throw FormatException(u"No payment details returned."_s);
    co_return response.body;
}

QCoro::Task<QList<Json>> PaymentApi::returnableItems(QString paymentId)
{
    const auto client = m_client;
    auto request = client->get(RestaurantApiEndpoints::payment(paymentId) + u"/returnable-items"_s);
    const HttpResponse response = co_await std::move(request);
    const Json &data = json::member(response.body, "data");
    if (!data.is_array())
        throw FormatException(u"Invalid returnable items response."_s);
    QList<Json> items;
    for (const Json &item : data) {
        checkReturnableItem(item);
        items.append(item);
    }
    co_return items;
}

Json PaymentApi::refundBody(Money amount, Money tipAmount, const QString &reason,
                            const QString &requestId, const QList<PaymentReturnItem> &returnItems)
{
    Json body{{"amount", amount.toReal()},
              {"tip_amount", tipAmount.toReal()},
              {"reason", reason.toStdString()},
              {"request_id", requestId.toStdString()},
              {"external_refund_confirmed", true}};
    if (!returnItems.isEmpty()) {
        Json items = Json::array();
        for (const PaymentReturnItem &item : returnItems)
            items.push_back(Json{{"order_item_id", item.orderItemId.toStdString()},
                                 {"quantity", item.quantity},
                                 {"restock", item.restock}});
        body["return_items"] = std::move(items);
    }
    return body;
}

QCoro::Task<Json> PaymentApi::refund(QString paymentId, Money amount, Money tipAmount,
                                     QString reason, QString requestId,
                                     QList<PaymentReturnItem> returnItems)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::paymentRefund(paymentId);
    auto request =
        client->post(path, refundBody(amount, tipAmount, reason, requestId, returnItems));
    const HttpResponse response = co_await std::move(request);
    if (!response.body.is_object() || json::member(response.body, "success") != Json(true))
        throw FormatException(u"Refund recording was not confirmed."_s);
    co_return response.body;
}

} // namespace kelvra
