#include "data/repositories/order_repository.h"

#include "data/api/endpoints/order_api.h"
#include "data/api/http_providers.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/text_utils.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void putOrderText(Json &out, const char *key, const std::optional<QString> &value)
{
    if (value)
        out[key] = value->toStdString();
}

Json orderTextList(const QStringList &values)
{
    Json out = Json::array();
    for (const QString &value : values)
        out.push_back(value.toStdString());
    return out;
}

// The one order an answer carries under "data"; without it, the server's message or the
// operation's sentence. Another kind of "data" is a malformed answer.
OrderModel orderFromAnswer(const Json &answer, const QString &fallback)
{
    const Json &data = json::member(answer, "data");
    if (data.is_object())
        return OrderModel::fromJson(data);
    if (!data.is_null())
        throw FormatException(u"Order answer: \"data\" is not an object"_s);
    throw AppException(json::messageOr(answer, fallback));
}

// Preview, commit and settlement answers: "data" must be an object.
Json orderResultObject(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(u"Order answer: \"data\" is not an object"_s);
    return data;
}

// A list under "data" (missing is empty); each element must be an object.
template<class Record> QList<Record> orderRecordsFromAnswer(const Json &answer)
{
    QList<Record> out;
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        return out;
    if (!data.is_array())
        throw FormatException(u"Order answer: \"data\" is not a list"_s);
    for (const Json &element : data)
        out << Record::fromJson(element);
    return out;
}

template<class Record> Record orderRecordFromAnswer(const Json &answer, const QString &fallback)
{
    const Json &data = json::member(answer, "data");
    if (data.is_object())
        return Record::fromJson(data);
    if (!data.is_null())
        throw FormatException(u"Order answer: \"data\" is not an object"_s);
    throw AppException(json::messageOr(answer, fallback));
}

Json refundLinesJson(const QList<RefundLineItem> &lines, bool withRestock)
{
    Json out = Json::array();
    for (const RefundLineItem &line : lines) {
        Json item = Json::object();
        item["line_item_id"] = line.lineItemId.toStdString();
        item["quantity"] = line.quantity;
        if (withRestock)
            item["restock"] = line.restock;
        out.push_back(std::move(item));
    }
    return out;
}

} // namespace

Json CreateOrderRequest::toJson() const
{
    Json body = Json::object();
    Json lines = Json::array();
    for (const OrderLineItem &line : lineItems)
        lines.push_back(line.toJson());
    body["line_items"] = std::move(lines);
    body["source_name"] = sourceName.toStdString();
    body["financial_status"] = financialStatus.toStdString();
    body["fulfilled"] = fulfilled;
    body["send_receipt"] = sendReceipt;
    putOrderText(body, "customer_id", customerId);
    putOrderText(body, "email", email);
    putOrderText(body, "phone", phone);
    if (!transactions.isEmpty()) {
        Json payments = Json::array();
        for (const OrderTransaction &transaction : transactions)
            payments.push_back(transaction.toJson());
        body["transactions"] = std::move(payments);
    }
    if (!discountCodes.isEmpty())
        body["discount_codes"] = orderTextList(discountCodes);
    if (manualDiscount)
        body["manual_discount"] = manualDiscount->toReal();
    if (skipAutomaticDiscounts)
        body["skip_automatic_discounts"] = true;
    if (!loyaltyRedemptionIds.isEmpty())
        body["loyalty_redemption_ids"] = orderTextList(loyaltyRedemptionIds);
    if (hasText(note))
        body["note"] = note->toStdString();
    if (staffId)
        body["staff_id"] = *staffId;
    putOrderText(body, "pos_session_id", posSessionId);
    putOrderText(body, "location_id", locationId);
    if (tipAmount && tipAmount->cents() > 0)
        body["tip_amount"] = tipAmount->toReal();
    putOrderText(body, "gateway", gateway);
    if (noteAttributes.is_array() && !noteAttributes.empty())
        body["note_attributes"] = noteAttributes;
    if (insurance)
        body["insurance"] = *insurance;
    putOrderText(body, "fulfillment_type", fulfillmentType);
    putOrderText(body, "pickup_location_id", pickupLocationId);
    if (pickupAt)
        body["pickup_at"] = pickupAt->toString(Qt::ISODateWithMs).toStdString();
    if (totalShipping && totalShipping->cents() > 0)
        body["total_shipping"] = totalShipping->toReal();
    if (!shippingLines.isEmpty()) {
        Json shipping = Json::array();
        for (const SelectedShippingMethod &method : shippingLines)
            shipping.push_back(method.toJson());
        body["shipping_lines"] = std::move(shipping);
    }
    if (shippingAddressJson)
        body["shipping_address"] = *shippingAddressJson;
    else if (shippingAddress)
        body["shipping_address"] = shippingAddress->toJson();
    if (billingAddressJson)
        body["billing_address"] = *billingAddressJson;
    else if (billingAddress)
        body["billing_address"] = billingAddress->toJson();
    return body;
}

Json FulfillmentTrackingChange::toJson() const
{
    Json body = Json::object();
    const auto put = [&body](const char *key, const std::optional<std::optional<QString>> &member) {
        if (member)
            body[key] = json::fromOptionalQString(*member);
    };
    put("tracking_company", trackingCompany);
    put("tracking_number", trackingNumber);
    put("tracking_url", trackingUrl);
    return body;
}

OrderRepository::OrderRepository(std::shared_ptr<OrderApi> api)
    : m_api(std::move(api))
{}

QString OrderRepository::updateDetailsRefusedMessage()
{
    return u"Only contact, note and address corrections are supported."_s;
}

const QStringList &OrderRepository::correctableKeys()
{
    static const QStringList keys{u"email"_s, u"phone"_s, u"note"_s, u"shipping_address"_s,
                                  u"billing_address"_s};
    return keys;
}

const QStringList &OrderRepository::expectedAddressKeys()
{
    static const QStringList keys{u"first_name"_s, u"last_name"_s,    u"company"_s,
                                  u"address1"_s,   u"address2"_s,     u"phone"_s,
                                  u"city"_s,       u"province"_s,     u"province_code"_s,
                                  u"country"_s,    u"country_code"_s, u"zip"_s};
    return keys;
}

Json OrderRepository::expectedAddressValue(const std::optional<CustomerAddress> &address)
{
    if (!address)
        return nullptr;
    const Json written = address->toJson();
    Json out = Json::object();
    for (const QString &key : expectedAddressKeys()) {
        const std::string name = key.toStdString();
        out[name] = json::member(written, name);
    }
    return out;
}

// Each operation holds the API in a local: the repository may go while a request runs.

QCoro::Task<OrderModel> OrderRepository::createOrder(CreateOrderRequest request)
{
    const auto api = m_api;
    auto sending = api->createOrder(request.toJson(), request.idempotencyKey);
    const Json answer = co_await std::move(sending);
    // An order the answer carries but that cannot be read may still have been created.
    try {
        co_return orderFromAnswer(answer, u"Failed to create order"_s);
    } catch (const FormatException &e) {
        throw UnreadableAnswerException(e.message());
    } catch (const RecordFormatException &e) {
        throw UnreadableAnswerException(e.message());
    }
}

QCoro::Task<QList<OrderModel>> OrderRepository::getOrders(int perPage, OrderListFilters filters)
{
    const auto api = m_api;
    ApiClient::QueryParameters query;
    query.append({u"page"_s, QString::number(filters.page)});
    query.append({u"per_page"_s, QString::number(perPage)});
    if (filters.financialStatus)
        query.append({u"financial_status"_s, *filters.financialStatus});
    if (filters.fulfillmentStatus)
        query.append({u"fulfillment_status"_s, *filters.fulfillmentStatus});
    if (filters.fulfillmentLocationId)
        query.append({u"fulfillment_location_id"_s, *filters.fulfillmentLocationId});
    if (filters.excludePos)
        query.append({u"exclude_pos"_s, u"true"_s});
    if (filters.sourceName)
        query.append({u"source_name"_s, *filters.sourceName});
    if (hasText(filters.search))
        query.append({u"q"_s, *filters.search});
    if (hasText(filters.gateway))
        query.append({u"gateway"_s, *filters.gateway});
    if (hasText(filters.posSessionId))
        query.append({u"pos_session_id"_s, *filters.posSessionId});
    if (filters.processedAtMin)
        query.append({u"processed_at_min"_s, toLocalIso8601(*filters.processedAtMin)});
    if (filters.processedAtMax)
        query.append({u"processed_at_max"_s, toLocalIso8601(*filters.processedAtMax)});
    auto sending = api->getOrders(std::move(query));
    const Json answer = co_await std::move(sending);
    co_return orderRecordsFromAnswer<OrderModel>(answer);
}

QCoro::Task<std::optional<OrderModel>> OrderRepository::getOrder(QString orderId)
{
    const auto api = m_api;
    auto sending = api->getOrder(orderId);
    const Json answer = co_await std::move(sending);
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        co_return std::nullopt;
    if (!data.is_object())
        throw FormatException(u"Order answer: \"data\" is not an object"_s);
    co_return OrderModel::fromJson(data);
}

QCoro::Task<OrderModel> OrderRepository::cancelOrder(QString orderId, std::optional<QString> reason)
{
    const auto api = m_api;
    Json body = Json::object();
    putOrderText(body, "reason", reason);
    auto sending = api->cancelOrder(orderId, std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderFromAnswer(answer, u"Failed to cancel order"_s);
}

QCoro::Task<QByteArray> OrderRepository::downloadInvoice(QString orderId)
{
    const auto api = m_api;
    auto sending = api->downloadInvoice(orderId);
    co_return co_await std::move(sending);
}

QCoro::Task<> OrderRepository::sendReceipt(QString orderId, std::optional<QString> email)
{
    const auto api = m_api;
    Json body = Json::object();
    if (hasText(email))
        body["email"] = email->toStdString();
    auto sending = api->sendReceipt(orderId, std::move(body));
    co_await std::move(sending);
}

QCoro::Task<OrderModel> OrderRepository::markOrderPaid(QString orderId, QString gateway,
                                                       std::optional<QString> note,
                                                       QString idempotencyKey)
{
    const auto api = m_api;
    Json body = Json::object();
    body["gateway"] = gateway.toStdString();
    if (hasText(note))
        body["note"] = note->toStdString();
    auto sending = api->markOrderPaid(orderId, std::move(body), idempotencyKey);
    const Json answer = co_await std::move(sending);
    co_return orderFromAnswer(answer, u"Failed to mark order as paid"_s);
}

QCoro::Task<> OrderRepository::markReadyForPickup(QString orderId)
{
    const auto api = m_api;
    auto sending = api->markReadyForPickup(orderId);
    co_await std::move(sending);
}

QCoro::Task<> OrderRepository::markPickedUp(QString orderId)
{
    const auto api = m_api;
    auto sending = api->markPickedUp(orderId);
    co_await std::move(sending);
}

QCoro::Task<OrderModel> OrderRepository::assignCustomer(QString orderId, QString customerId,
                                                        bool syncContactFromCustomer,
                                                        bool awardLoyalty)
{
    const auto api = m_api;
    Json body = Json::object();
    body["customer_id"] = customerId.toStdString();
    body["sync_contact_from_customer"] = syncContactFromCustomer;
    body["award_loyalty"] = awardLoyalty;
    auto sending = api->assignCustomer(orderId, std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderFromAnswer(answer, u"Failed to assign customer"_s);
}

QCoro::Task<OrderModel> OrderRepository::updateOrderDetails(OrderModel order, Json changes,
                                                            QString reason)
{
    const auto api = m_api;
    if (!changes.is_object())
        throw std::invalid_argument(updateDetailsRefusedMessage().toStdString());
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (!correctableKeys().contains(QString::fromStdString(it.key())))
            throw std::invalid_argument(updateDetailsRefusedMessage().toStdString());
    }
    Json current = Json::object();
    current["email"] = json::fromOptionalQString(order.email());
    current["phone"] = json::fromOptionalQString(order.phone());
    current["note"] = json::fromOptionalQString(order.note());
    current["shipping_address"] = expectedAddressValue(order.shippingAddress());
    current["billing_address"] = expectedAddressValue(order.billingAddress());

    Json body = changes;
    body["reason"] = reason.toStdString();
    if (const auto expected = order.expectedUpdatedAt())
        body["expected_updated_at"] = expected->toStdString();
    Json expectedValues = Json::object();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        expectedValues[it.key()] = current[it.key()];
    body["expected_values"] = std::move(expectedValues);

    auto sending = api->updateOrder(order.id(), std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderFromAnswer(answer, u"Failed to update order details"_s);
}

QCoro::Task<OrderModel> OrderRepository::changeFulfillmentLocation(OrderModel order,
                                                                   QStringList lineItemIds,
                                                                   QString locationId,
                                                                   QString reason)
{
    const auto api = m_api;
    Json body = Json::object();
    body["line_item_ids"] = orderTextList(lineItemIds);
    body["location_id"] = locationId.toStdString();
    body["reason"] = reason.toStdString();
    if (const auto expected = order.expectedUpdatedAt())
        body["expected_updated_at"] = expected->toStdString();
    auto sending = api->changeFulfillmentLocation(order.id(), std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderFromAnswer(answer, u"Failed to change fulfillment location"_s);
}

QCoro::Task<Json> OrderRepository::previewDeliveryAddress(QString orderId, Json body)
{
    const auto api = m_api;
    auto sending = api->previewDeliveryAddress(orderId, std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderResultObject(answer);
}

QCoro::Task<Json> OrderRepository::addDeliveryAddress(QString orderId, Json body,
                                                      QString idempotencyKey, QString previewToken)
{
    const auto api = m_api;
    // `body` is this call's own copy: the caller keeps its previewed body for a retry.
    body["preview_token"] = previewToken.toStdString();
    body["idempotency_key"] = idempotencyKey.toStdString();
    auto sending = api->addDeliveryAddress(orderId, std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderResultObject(answer);
}

QCoro::Task<Json> OrderRepository::previewAdjustment(QString orderId, Json body)
{
    const auto api = m_api;
    auto sending = api->previewAdjustment(orderId, std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderResultObject(answer);
}

QCoro::Task<Json> OrderRepository::commitAdjustment(QString orderId, Json body,
                                                    QString idempotencyKey, QString previewToken)
{
    const auto api = m_api;
    body["preview_token"] = previewToken.toStdString();
    body["idempotency_key"] = idempotencyKey.toStdString();
    auto sending = api->commitAdjustment(orderId, std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderResultObject(answer);
}

QCoro::Task<ExcessSettlementPreview> OrderRepository::previewExcessSettlement(QString orderId)
{
    const auto api = m_api;
    auto sending = api->previewExcessSettlement(orderId);
    const Json answer = co_await std::move(sending);
    co_return ExcessSettlementPreview::fromJson(orderResultObject(answer));
}

QCoro::Task<ExcessSettlementRecord>
OrderRepository::settleExcessPayment(QString orderId, QString idempotencyKey, QString method)
{
    const auto api = m_api;
    Json body = Json::object();
    body["idempotency_key"] = idempotencyKey.toStdString();
    body["method"] = method.toStdString();
    auto sending = api->settleExcessPayment(orderId, std::move(body));
    const Json answer = co_await std::move(sending);
    co_return ExcessSettlementRecord::fromJson(orderResultObject(answer));
}

QCoro::Task<QList<OrderEventModel>> OrderRepository::getOrderEvents(QString orderId)
{
    const auto api = m_api;
    auto sending = api->getOrderEvents(orderId);
    const Json answer = co_await std::move(sending);
    co_return orderRecordsFromAnswer<OrderEventModel>(answer);
}

QCoro::Task<OrderEventModel> OrderRepository::addOrderEvent(QString orderId, OrderEventInput event,
                                                            QString idempotencyKey)
{
    const auto api = m_api;
    Json body = Json::object();
    body["type"] = event.type.toStdString();
    putOrderText(body, "description", event.description);
    putOrderText(body, "tracking_number", event.trackingNumber);
    putOrderText(body, "carrier", event.carrier);
    putOrderText(body, "tracking_url", event.trackingUrl);
    putOrderText(body, "location", event.location);
    body["is_customer_visible"] = event.isCustomerVisible;
    body["notify_customer"] = event.notifyCustomer;
    auto sending = api->addOrderEvent(orderId, std::move(body), idempotencyKey);
    const Json answer = co_await std::move(sending);
    co_return orderRecordFromAnswer<OrderEventModel>(answer, u"Failed to add event"_s);
}

QCoro::Task<QList<FulfillmentModel>> OrderRepository::getFulfillments(QString orderId)
{
    const auto api = m_api;
    auto sending = api->getFulfillments(orderId);
    const Json answer = co_await std::move(sending);
    co_return orderRecordsFromAnswer<FulfillmentModel>(answer);
}

QCoro::Task<FulfillmentModel>
OrderRepository::createFulfillment(QString orderId, FulfillmentInput input, QString idempotencyKey)
{
    const auto api = m_api;
    Json body = Json::object();
    putOrderText(body, "tracking_company", input.trackingCompany);
    putOrderText(body, "tracking_number", input.trackingNumber);
    putOrderText(body, "tracking_url", input.trackingUrl);
    body["notify_customer"] = input.notifyCustomer;
    if (!input.lineItemIds.isEmpty())
        body["line_item_ids"] = orderTextList(input.lineItemIds);
    auto sending = api->createFulfillment(orderId, std::move(body), idempotencyKey);
    const Json answer = co_await std::move(sending);
    co_return orderRecordFromAnswer<FulfillmentModel>(answer, u"Failed to create fulfillment"_s);
}

QCoro::Task<FulfillmentModel> OrderRepository::updateFulfillment(
    QString orderId, QString fulfillmentId, std::optional<QString> trackingCompany,
    std::optional<QString> trackingNumber, std::optional<QString> trackingUrl)
{
    const auto api = m_api;
    Json body = Json::object();
    putOrderText(body, "tracking_company", trackingCompany);
    putOrderText(body, "tracking_number", trackingNumber);
    putOrderText(body, "tracking_url", trackingUrl);
    auto sending = api->updateFulfillment(orderId, fulfillmentId, std::move(body));
    const Json answer = co_await std::move(sending);
    co_return orderRecordFromAnswer<FulfillmentModel>(answer, u"Failed to update fulfillment"_s);
}

QCoro::Task<FulfillmentModel>
OrderRepository::updateFulfillmentTracking(QString orderId, QString fulfillmentId,
                                           FulfillmentTrackingChange change)
{
    const auto api = m_api;
    auto sending = api->updateFulfillment(orderId, fulfillmentId, change.toJson());
    const Json answer = co_await std::move(sending);
    co_return orderRecordFromAnswer<FulfillmentModel>(answer, u"Failed to update fulfillment"_s);
}

QCoro::Task<FulfillmentModel> OrderRepository::cancelFulfillment(QString orderId,
                                                                 QString fulfillmentId)
{
    const auto api = m_api;
    auto sending = api->cancelFulfillment(orderId, fulfillmentId);
    const Json answer = co_await std::move(sending);
    co_return orderRecordFromAnswer<FulfillmentModel>(answer, u"Failed to cancel fulfillment"_s);
}

QCoro::Task<std::int64_t>
OrderRepository::previewRefundCents(QString orderId, std::optional<QList<RefundLineItem>> lines)
{
    const auto api = m_api;
    Json body = Json::object();
    if (lines && !lines->isEmpty())
        body["line_items"] = refundLinesJson(*lines, false);
    auto sending = api->previewRefund(orderId, std::move(body));
    const Json answer = co_await std::move(sending);
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(u"Refund preview: \"data\" is not an object"_s);
    const Json &amount = json::member(data, "amount");
    std::optional<double> value;
    if (amount.is_number() || amount.is_string())
        value = json::parseRealText(json::textOf(amount).trimmed());
    if (!value || *value < 0 || !isMoneyInRange(*value))
        throw FormatException(u"Refund preview: \"amount\" is not a number"_s);
    co_return toCents(*value);
}

QCoro::Task<OrderModel> OrderRepository::refundOrder(RefundRequest request)
{
    const auto api = m_api;
    Json body = Json::object();
    body["amount"] = request.amount.toReal();
    putOrderText(body, "reason", request.reason);
    if (request.lines && !request.lines->isEmpty())
        body["line_items"] = refundLinesJson(*request.lines, true);
    body["restock"] = request.restock;
    auto sending = api->refundOrder(request.orderId, std::move(body), request.idempotencyKey);
    const Json answer = co_await std::move(sending);
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        throw AppException(json::messageOr(answer, u"Failed to refund order"_s));
    const Json &inner = json::member(data, "order");
    co_return OrderModel::fromJson(inner.is_object() ? inner : data);
}

const Provider<std::shared_ptr<OrderApi>> orderApiProvider(
    [](Ref &ref) { return std::make_shared<OrderApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"orderApiProvider"_s});

// Dropped by the clear-all with every store-scoped entry; the next read builds it afresh.
const Provider<std::shared_ptr<OrderRepository>> orderRepositoryProvider(
    [](Ref &ref) { return std::make_shared<OrderRepository>(ref.watch(orderApiProvider)); },
    ProviderOptions{u"orderRepositoryProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
