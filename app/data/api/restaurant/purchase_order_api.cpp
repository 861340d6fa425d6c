#include "data/api/restaurant/purchase_order_api.h"

#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/restaurant/purchase_order_api_provider.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/micros_field.h"
#include "foundation/state/ref.h"
#include "foundation/utils/format/formatting.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Each line copied, with `key` set from itself or, when absent or null, from `fallback`.
Json purchaseOrderLinesWith(const Json &lines, const char *key, const char *fallback)
{
    Json out = Json::array();
    if (!lines.is_array())
        return out;
    for (const Json &line : lines) {
        Json copy = line.is_object() ? line : Json::object();
        const Json &own = json::member(copy, key);
        copy[key] = own.is_null() ? json::member(copy, fallback) : own;
        out.push_back(std::move(copy));
    }
    return out;
}

} // namespace

PurchaseOrderApi::PurchaseOrderApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> PurchaseOrderApi::list(int page)
{
    const auto client = m_client;
    auto call = getJson(client, purchaseOrdersPath(), answerOrEmptyObject,
                        {{u"page"_s, QString::number(page)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> PurchaseOrderApi::show(QString orderId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrder(orderId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> PurchaseOrderApi::create(QString supplierId, Json lines,
                                           std::optional<QDate> expectedDate, QString notes,
                                           Money shipping, Money tax, QString idempotencyKey)
{
    const auto client = m_client;
    Json body = Json::object();
    body["supplier_id"] = supplierId.toStdString();
    body["tax"] = centsToDouble(tax.cents());
    body["shipping"] = centsToDouble(shipping.cents());
    body["items"] = purchaseOrderLinesWith(lines, "quantity_ordered", "quantity");
    if (expectedDate)
        body["expected_date"] = expectedDate->toString(u"yyyy-MM-dd"_s).toStdString();
    body["notes"] = notes.toStdString();
    auto call = postJson(client, purchaseOrdersPath(), std::move(body), answerOrEmptyObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> PurchaseOrderApi::update(QString orderId, Json fields)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrder(orderId);
    auto call = putJson(client, std::move(path), std::move(fields), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> PurchaseOrderApi::submit(QString orderId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrderSubmit(orderId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> PurchaseOrderApi::confirm(QString orderId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrderConfirm(orderId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> PurchaseOrderApi::receive(QString orderId, Json lines, QString idempotencyKey)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrderReceive(orderId);
    Json body = Json::object();
    body["items"] = purchaseOrderLinesWith(lines, "purchase_order_item_id", "item_id");
    auto call = postJson(client, std::move(path), std::move(body), answerOrEmptyObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> PurchaseOrderApi::cancel(QString orderId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrderCancel(orderId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<> PurchaseOrderApi::deleteOrder(QString orderId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrder(orderId);
    auto call = deleteJson(client, std::move(path));
    co_await std::move(call);
}

QCoro::Task<Json> PurchaseOrderApi::addItem(QString orderId, QString ingredientId,
                                            double quantityOrdered, QString unit,
                                            std::int64_t unitPriceMicros)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrderItems(orderId);
    Json body = Json::object();
    body["ingredient_id"] = ingredientId.toStdString();
    body["quantity_ordered"] = quantityOrdered;
    body["unit_price"] = field::microsToReal(unitPriceMicros);
    body["unit"] = unit.toStdString();
    auto call = postJson(client, std::move(path), std::move(body), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<> PurchaseOrderApi::removeItem(QString orderId, QString itemId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrderItem(orderId, itemId);
    auto call = deleteJson(client, std::move(path));
    co_await std::move(call);
}

QCoro::Task<> PurchaseOrderApi::updateItem(QString orderId, QString itemId, Json fields)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::purchaseOrderItem(orderId, itemId);
    auto call = putJson(client, std::move(path), std::move(fields));
    co_await std::move(call);
}

const Provider<std::shared_ptr<PurchaseOrderApi>> purchaseOrderApiProvider(
    [](Ref &ref) {
        return std::make_shared<PurchaseOrderApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{u"purchaseOrderApiProvider"_s});

} // namespace kelvra
