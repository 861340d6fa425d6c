#include "data/api/restaurant/restaurant_order_api.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/models/record_fields.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kRestaurantOrdersPath = u"/api/v1/orders"_s;
const QString kRestaurantCoursesPath = u"/api/v1/courses"_s;

// The history's finished statuses, as the backend spells them.
bool restaurantOrderApiIsHistoryStatus(const Json &status)
{
    if (!status.is_string())
        return false;
    for (const RestaurantOrderStatus each : allRestaurantOrderStatuses()) {
        if (wireText(each) == json::toQString(status))
            return isFinishedRestaurantOrderStatus(each);
    }
    return false;
}

[[noreturn]] void restaurantOrderApiStateFailure(const QString &sentence)
{
    throw std::logic_error(sentence.toStdString());
}

void restaurantOrderApiRequireBody(const Json &body, const QString &what)
{
    if (body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty()))
        throw FormatException(QStringLiteral("The %1 answer has no body.").arg(what));
}

// A body whose "data" is an object; anything else is an answer of the wrong shape.
const Json &restaurantOrderApiData(const Json &body, const QString &what)
{
    restaurantOrderApiRequireBody(body, what);
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        throw FormatException(QStringLiteral("The %1 answer has no \"data\" object.").arg(what));
    return data;
}

// A body whose "data" is a list of objects.
const Json &restaurantOrderApiDataList(const Json &body, const QString &what)
{
    restaurantOrderApiRequireBody(body, what);
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        throw FormatException(QStringLiteral("The %1 answer has no \"data\" list.").arg(what));
    for (const Json &element : data) {
        if (!element.is_object())
            throw FormatException(
                QStringLiteral("The %1 answer lists something that is not an order.").arg(what));
    }
    return data;
}

QList<RestaurantOrderModel> restaurantOrderApiOrders(const Json &list)
{
    QList<RestaurantOrderModel> orders;
    orders.reserve(static_cast<qsizetype>(list.size()));
    for (const Json &element : list)
        orders.append(RestaurantOrderModel::fromJson(element));
    return orders;
}

// The object's "order" when that is an object, else the object itself.
RestaurantOrderModel restaurantOrderApiOrderOf(const Json &data)
{
    const Json &order = json::member(data, "order");
    return RestaurantOrderModel::fromJson(order.is_object() ? order : data);
}

std::optional<TableModel> restaurantOrderApiTable(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    return TableModel::fromJson(value);
}

// A check's id as text: a numeric id is the same check written as digits.
QString restaurantOrderApiCheckId(const Json &body)
{
    const Json &data = json::member(body, "data");
    const Json &id = json::member(data, "id");
    return data.is_object() && (id.is_string() || id.is_number()) ? json::textOf(id) : QString();
}

bool restaurantOrderApiFilled(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

RequestOptions restaurantOrderApiKeyedOptions(const QString &idempotencyKey, const char *what)
{
    // A write the caller may retry must carry the caller's key: a fresh one here would let a
    // retry open a second order or add a second line.
    if (idempotencyKey.isEmpty())
        throw std::invalid_argument(std::string(what) + " needs the caller's Idempotency-Key");
    RequestOptions options;
    options.headers.insert(kIdempotencyKeyHeader, idempotencyKey.toUtf8());
    return options;
}

// A fresh key for a write with no retry of its own, and the given headers beside it.
RequestOptions restaurantOrderApiWriteOptions(const HttpHeaders &headers = {})
{
    RequestOptions options = newIdempotentWriteOptions();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        options.headers.insert(it.key(), it.value());
    return options;
}

// The "message" text of a refused document's JSON body, if it has one.
std::optional<QString> restaurantOrderApiRefusalMessage(const RequestFailure &failure)
{
    if (!failure.response())
        return std::nullopt;
    const Json &body = failure.response()->body;
    Json decoded = body;
    if (body.is_string())
        decoded = json::parse(QByteArray::fromStdString(body.get<std::string>()));
    const Json &message = json::member(decoded, "message");
    if (!decoded.is_object() || !message.is_string())
        return std::nullopt;
    return json::toQString(message);
}

// A POST of one order change under a fresh key; the order (and its tables) it answers with.
QCoro::Task<OrderMutationResult> restaurantOrderApiPostChange(std::shared_ptr<ApiClient> client,
                                                              QString path, RequestBody body,
                                                              QString what)
{
    auto request = client->post(std::move(path), std::move(body), restaurantOrderApiWriteOptions());
    const HttpResponse response = co_await std::move(request);
    co_return OrderMutationResult::fromJson(restaurantOrderApiData(response.body, what));
}

// A document sent to `email` by the restaurant the headers name.
QCoro::Task<> restaurantOrderApiEmailDocument(std::shared_ptr<ApiClient> client, QString path,
                                              QString email, HttpHeaders headers)
{
    auto request = client->post(std::move(path), Json{{"email", email.toStdString()}},
                                restaurantOrderApiWriteOptions(headers));
    co_await std::move(request);
}

} // namespace

OrderMutationResult OrderMutationResult::fromJson(const Json &json)
{
    const Json &order = json::member(json, "order");
    if (!order.is_object())
        return OrderMutationResult{RestaurantOrderModel::fromJson(json), std::nullopt,
                                   std::nullopt};
    const Json &table = json::member(json, "table");
    return OrderMutationResult{
        RestaurantOrderModel::fromJson(order),
        restaurantOrderApiTable(table.is_null() ? json::member(json, "target_table") : table),
        restaurantOrderApiTable(json::member(json, "source_table"))};
}

OrderPaymentResult OrderPaymentResult::fromAnswer(const Json &body)
{
    const Json &data = json::member(body, "data");
    const Json &payment = data.is_object() && json::member(data, "payment").is_object()
                              ? json::member(data, "payment")
                              : data;
    Json order = json::member(body, "order");
    if (order.is_null() && data.is_object())
        order = json::member(data, "order");
    const Json &amount = json::member(payment, "amount");
    // Only a number the shop can hold, of at least a cent, confirms a payment.
    const std::optional<std::int64_t> cents =
        amount.is_number() ? field::amountCentsWithin(amount) : std::nullopt;
    if (!payment.is_object() || !cents || *cents <= 0)
        throw PaymentNotConfirmedException();

    OrderPaymentResult result;
    result.amountCents = *cents;
    if (order.is_object())
        result.order = RestaurantOrderModel::fromJson(order);
    Json table = json::member(body, "table");
    if (table.is_null() && order.is_object())
        table = json::member(order, "table");
    result.table = restaurantOrderApiTable(table);
    return result;
}

PaymentNotConfirmedException::PaymentNotConfirmedException()
    : UnreadableAnswerException(sentence(), u"PAYMENT_NOT_CONFIRMED"_s)
{}

OrderHistoryContractException::OrderHistoryContractException()
    : std::runtime_error(sentence().toStdString())
{}

RestaurantOrderApi::RestaurantOrderApi(std::shared_ptr<ApiClient> client,
                                       std::optional<QString> restaurantId)
    : m_client(std::move(client))
    , m_restaurantId(std::move(restaurantId))
{}

HttpHeaders RestaurantOrderApi::documentHeaders() const
{
    HttpHeaders headers;
    if (m_restaurantId && !m_restaurantId->trimmed().isEmpty())
        headers.insert("X-Restaurant-Id", m_restaurantId->toUtf8());
    return headers;
}

bool RestaurantOrderApi::isUuid(const std::optional<QString> &text)
{
    static const QRegularExpression uuid(
        u"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-8][0-9a-fA-F]{3}-[89aAbB][0-9a-fA-F]{3}-"
        u"[0-9a-fA-F]{12}$"_s);
    return text && uuid.match(*text).hasMatch();
}

// Each call copies the client before its first await and touches nothing of the object after
// it, and builds the request outside the co_await: GCC 12 destroys default-argument
// temporaries inside a co_await expression twice.

// ---- orders and lines ------------------------------------------------------------------------

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::getOrder(QString orderId)
{
    auto call = fetchOrder(m_client, std::move(orderId));
    co_return co_await std::move(call);
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::fetchOrder(std::shared_ptr<ApiClient> client,
                                                                 QString orderId)
{
    // Every change of an order reads it again: a banquet's hundreds of lines are decoded and
    // read, and their document let go, on the pool, not under the order screen's tap.
    RequestOptions options;
    options.extra[kDecodeOnPoolFlag] = true;
    auto request = client->get(RestaurantApiEndpoints::order(orderId), {}, std::move(options));
    HttpResponse response = co_await std::move(request);
    auto reading = runInThreadPool([body = std::move(response.body)]() mutable {
        RestaurantOrderModel order =
            restaurantOrderApiOrderOf(restaurantOrderApiData(body, u"order"_s));
        body = Json();
        return order;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<RestaurantOrderModel>
RestaurantOrderApi::fetchOrderAfter(std::shared_ptr<ApiClient> client,
                                    QCoro::Task<HttpResponse> request, QString orderId)
{
    co_await std::move(request);
    auto reread = fetchOrder(std::move(client), std::move(orderId));
    co_return co_await std::move(reread);
}

QCoro::Task<QList<RestaurantOrderModel>> RestaurantOrderApi::getOrders()
{
    const auto client = m_client;
    auto request = client->get(kRestaurantOrdersPath);
    HttpResponse response = co_await std::move(request);
    // The open orders page asks for this list every few seconds; reading a busy floor's orders
    // is milliseconds, so it is done on the pool and the page's tick stays under a frame.
    auto reading = runInThreadPool([body = std::move(response.body)] {
        return restaurantOrderApiOrders(restaurantOrderApiDataList(body, u"order list"_s));
    });
    co_return co_await std::move(reading);
}

QCoro::Task<OrderMutationResult> RestaurantOrderApi::createOrder(RestaurantOrderCreateRequest order,
                                                                 QString idempotencyKey)
{
    const auto client = m_client;
    RequestOptions options = restaurantOrderApiKeyedOptions(idempotencyKey, "An order create");
    Json body = Json::object();
    body["type"] = restaurantOrderTypeWireValue(order.type).toStdString();
    body["source"] = "pos";
    body["guest_count"] = order.guestCount;
    body["items"] = std::move(order.items);
    if (order.currency)
        body["currency"] = order.currency->toStdString();
    if (restaurantOrderApiFilled(order.tableId))
        body["table_id"] = order.tableId->toStdString();
    // The backend takes servers by UUID; a staff number or a store id is no server.
    if (isUuid(order.serverId))
        body["server_id"] = order.serverId->toStdString();
    if (order.customerId)
        body["customer_id"] = order.customerId->toStdString();
    if (restaurantOrderApiFilled(order.guestName))
        body["guest_name"] = order.guestName->toStdString();
    if (restaurantOrderApiFilled(order.guestPhone))
        body["guest_phone"] = order.guestPhone->toStdString();
    if (restaurantOrderApiFilled(order.guestEmail))
        body["guest_email"] = order.guestEmail->toStdString();
    if (order.scheduledAt)
        body["scheduled_at"] = order.scheduledAt->toStdString();
    if (order.deliveryAddress)
        body["delivery_address"] = *order.deliveryAddress;
    if (restaurantOrderApiFilled(order.deliveryInstructions))
        body["delivery_instructions"] = order.deliveryInstructions->toStdString();
    auto request = client->post(kRestaurantOrdersPath, std::move(body), std::move(options));
    const HttpResponse response = co_await std::move(request);
    co_return OrderMutationResult::fromJson(
        restaurantOrderApiData(response.body, u"order create"_s));
}

QCoro::Task<QString> RestaurantOrderApi::addItem(QString orderId, QString menuItemId,
                                                 Json modifiers, std::int64_t quantity,
                                                 QString idempotencyKey)
{
    const auto client = m_client;
    RequestOptions options = restaurantOrderApiKeyedOptions(idempotencyKey, "An order line add");
    const QString path = RestaurantApiEndpoints::orderItems(orderId);
    Json body = Json::object();
    body["menu_item_id"] = menuItemId.toStdString();
    body["quantity"] = quantity;
    body["modifiers"] = modifiers.is_null() ? Json::array() : std::move(modifiers);
    auto request = client->post(path, std::move(body), std::move(options));
    const HttpResponse response = co_await std::move(request);
    const Json &data = json::member(response.body, "data");
    const Json &item = json::member(data, "item");
    const Json &id = json::member(item.is_object() ? item : data, "id");
    // A numeric id is the same line written as digits.
    const QString itemId = id.is_string() || id.is_number() ? json::textOf(id) : QString();
    if (itemId.isEmpty())
        restaurantOrderApiStateFailure(noItemIdMessage());
    co_return itemId;
}

QCoro::Task<QString> RestaurantOrderApi::addItemToOrder(QString orderId, QString menuItemId,
                                                        Json modifiers, std::int64_t quantity,
                                                        QString idempotencyKey)
{
    auto call = addItem(std::move(orderId), std::move(menuItemId), std::move(modifiers), quantity,
                        std::move(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<> RestaurantOrderApi::updateItem(QString orderId, QString itemId, std::int64_t quantity)
{
    const auto client = m_client;
    auto request = client->put(RestaurantApiEndpoints::orderItem(orderId, itemId),
                               Json{{"quantity", quantity}});
    co_await std::move(request);
}

QCoro::Task<> RestaurantOrderApi::updateOrderItem(QString orderId, QString itemId,
                                                  std::int64_t quantity)
{
    auto call = updateItem(std::move(orderId), std::move(itemId), quantity);
    co_await std::move(call);
}

QCoro::Task<> RestaurantOrderApi::removeItem(QString orderId, QString itemId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::orderItem(orderId, itemId));
    co_await std::move(request);
}

QCoro::Task<> RestaurantOrderApi::removeOrderItem(QString orderId, QString itemId)
{
    auto call = removeItem(std::move(orderId), std::move(itemId));
    co_await std::move(call);
}

QCoro::Task<OrderMutationResult> RestaurantOrderApi::submitOrder(QString orderId,
                                                                 QString idempotencyKey)
{
    const auto client = m_client;
    RequestOptions options = idempotencyKey.isEmpty()
                                 ? restaurantOrderApiWriteOptions()
                                 : restaurantOrderApiKeyedOptions(idempotencyKey, "An order send");
    // A send answers with the whole order: a banquet's hundreds of lines are decoded, read into
    // the order and their document let go on the pool, not under the Send button's tap.
    options.extra[kDecodeOnPoolFlag] = true;
    auto request =
        client->post(RestaurantApiEndpoints::orderSubmit(orderId), {}, std::move(options));
    HttpResponse response = co_await std::move(request);
    auto reading = runInThreadPool([body = std::move(response.body)]() mutable {
        OrderMutationResult result =
            OrderMutationResult::fromJson(restaurantOrderApiData(body, u"order submit"_s));
        body = Json();
        return result;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<OrderMutationResult> RestaurantOrderApi::closeOrder(QString orderId)
{
    auto call = restaurantOrderApiPostChange(m_client, RestaurantApiEndpoints::orderClose(orderId),
                                             {}, u"order close"_s);
    co_return co_await std::move(call);
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::cancelOrder(QString orderId)
{
    auto call = closeOrder(std::move(orderId));
    const OrderMutationResult closed = co_await std::move(call);
    co_return closed.order;
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::setCustomer(QString orderId,
                                                                  std::optional<QString> customerId)
{
    const auto client = m_client;
    Json body = Json::object();
    body["customer_id"] = json::fromOptionalQString(customerId);
    auto request = client->put(RestaurantApiEndpoints::order(orderId), std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return OrderMutationResult::fromJson(
        restaurantOrderApiData(response.body, u"order customer"_s))
        .order;
}

QCoro::Task<OrderMutationResult> RestaurantOrderApi::transferOrder(QString orderId,
                                                                   QString targetTableId)
{
    Json body = Json::object();
    body["table_id"] = targetTableId.toStdString();
    auto call =
        restaurantOrderApiPostChange(m_client, RestaurantApiEndpoints::orderTransfer(orderId),
                                     std::move(body), u"order transfer"_s);
    co_return co_await std::move(call);
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::addTip(QString orderId, Money amount)
{
    const auto client = m_client;
    auto request =
        client->post(RestaurantApiEndpoints::orderTip(orderId), Json{{"amount", amount.toReal()}},
                     restaurantOrderApiWriteOptions());
    const HttpResponse response = co_await std::move(request);
    co_return RestaurantOrderModel::fromJson(restaurantOrderApiData(response.body, u"order tip"_s));
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::applyDiscount(QString orderId, QString name,
                                                                    QString type, double value,
                                                                    std::optional<QString> reason)
{
    const auto client = m_client;
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["type"] = type.toStdString();
    body["value"] = value;
    if (reason)
        body["reason"] = reason->toStdString();
    auto request = client->post(RestaurantApiEndpoints::orderDiscount(orderId), std::move(body),
                                restaurantOrderApiWriteOptions());
    const HttpResponse response = co_await std::move(request);
    co_return restaurantOrderApiOrderOf(restaurantOrderApiData(response.body, u"order discount"_s));
}

QCoro::Task<QList<RestaurantOrderModel>>
RestaurantOrderApi::splitOrder(QString orderId, QString splitType,
                               std::optional<std::int64_t> count)
{
    const auto client = m_client;
    Json body = Json::object();
    body["split_type"] = splitType.toStdString();
    if (count)
        body["count"] = *count;
    auto request = client->post(RestaurantApiEndpoints::orderSplit(orderId), std::move(body),
                                restaurantOrderApiWriteOptions());
    const HttpResponse response = co_await std::move(request);
    co_return restaurantOrderApiOrders(restaurantOrderApiDataList(response.body, u"order split"_s));
}

QCoro::Task<OrderPaymentResult> RestaurantOrderApi::processPayment(QString orderId,
                                                                   OrderPaymentRequest payment)
{
    const auto client = m_client;
    // The request id is what makes a retry safe; a payment without one is never sent.
    if (payment.requestId.isEmpty())
        throw std::invalid_argument("A payment needs its request id");
    const QString path = RestaurantApiEndpoints::orderPayment(orderId);
    Json body = Json::object();
    body["method"] =
        payment.method == "card"_L1 ? std::string("credit_card") : payment.method.toStdString();
    body["amount"] = centsToDouble(payment.amountCents);
    if (payment.tipAmountCents)
        body["tip_amount"] = centsToDouble(*payment.tipAmountCents);
    if (payment.cashTenderedCents)
        body["cash_tendered"] = centsToDouble(*payment.cashTenderedCents);
    body["reference"] = payment.reference.toStdString();
    body["request_id"] = payment.requestId.toStdString();
    if (payment.currency)
        body["currency"] = payment.currency->toStdString();
    if (payment.transferId)
        body["transfer_id"] = payment.transferId->toStdString();
    auto request = client->post(path, std::move(body));
    const HttpResponse response = co_await std::move(request);
    co_return OrderPaymentResult::fromAnswer(response.body);
}

// ---- item actions and courses ----------------------------------------------------------------

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::compItem(QString orderId, QString itemId,
                                                               std::int64_t percentage,
                                                               QString reason)
{
    const auto client = m_client;
    Json body = Json::object();
    body["reason"] = reason.toStdString();
    body["percentage"] = percentage;
    auto request = client->post(RestaurantApiEndpoints::orderItemComp(orderId, itemId),
                                std::move(body), restaurantOrderApiWriteOptions());
    auto reread = fetchOrderAfter(client, std::move(request), std::move(orderId));
    co_return co_await std::move(reread);
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::voidItem(QString orderId, QString itemId,
                                                               QString reason, bool restock)
{
    const auto client = m_client;
    Json body = Json::object();
    body["reason"] = reason.toStdString();
    body["restock"] = restock;
    auto request = client->post(RestaurantApiEndpoints::orderItemVoid(orderId, itemId),
                                std::move(body), restaurantOrderApiWriteOptions());
    auto reread = fetchOrderAfter(client, std::move(request), std::move(orderId));
    co_return co_await std::move(reread);
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::rushItem(QString orderId, QString itemId)
{
    const auto client = m_client;
    auto request = client->post(RestaurantApiEndpoints::orderItemRush(orderId, itemId), {},
                                restaurantOrderApiWriteOptions());
    auto reread = fetchOrderAfter(client, std::move(request), std::move(orderId));
    co_return co_await std::move(reread);
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::assignCourse(QString orderId, QString itemId,
                                                                   std::optional<QString> courseId)
{
    const auto client = m_client;
    Json body = Json::object();
    body["course_id"] = json::fromOptionalQString(courseId);
    auto request = client->put(RestaurantApiEndpoints::orderItem(orderId, itemId), std::move(body));
    auto reread = fetchOrderAfter(client, std::move(request), std::move(orderId));
    co_return co_await std::move(reread);
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::holdCourse(QString orderId, QString courseId)
{
    auto call = restaurantOrderApiPostChange(
        m_client, RestaurantApiEndpoints::orderHoldCourse(orderId, courseId), {}, u"course hold"_s);
    const OrderMutationResult held = co_await std::move(call);
    co_return held.order;
}

QCoro::Task<RestaurantOrderModel> RestaurantOrderApi::fireCourse(QString orderId, QString courseId)
{
    auto call = restaurantOrderApiPostChange(
        m_client, RestaurantApiEndpoints::orderFireCourse(orderId, courseId), {}, u"course fire"_s);
    const OrderMutationResult fired = co_await std::move(call);
    co_return fired.order;
}

QCoro::Task<QList<RestaurantCourse>> RestaurantOrderApi::getCourses()
{
    const auto client = m_client;
    auto request = client->get(kRestaurantCoursesPath);
    const HttpResponse response = co_await std::move(request);
    QList<RestaurantCourse> courses;
    const Json &data = json::member(response.body, "data");
    if (!data.is_array())
        co_return courses;
    for (const Json &course : data) {
        // Turned into text as given: a missing name reads "null".
        if (course.is_object())
            courses.append({json::textOf(json::member(course, "id")),
                            json::textOf(json::member(course, "name"))});
    }
    co_return courses;
}

// ---- checks, documents and e-mail ------------------------------------------------------------

QCoro::Task<std::optional<TableModel>> RestaurantOrderApi::presentCheck(QString orderId)
{
    const auto client = m_client;
    auto checkRequest = client->get(RestaurantApiEndpoints::orderCheck(orderId));
    const HttpResponse check = co_await std::move(checkRequest);
    const QString checkId = restaurantOrderApiCheckId(check.body);
    if (checkId.isEmpty())
        restaurantOrderApiStateFailure(noCheckIdMessage());

    auto presentRequest = client->post(RestaurantApiEndpoints::orderCheckPresent(orderId, checkId),
                                       {}, restaurantOrderApiWriteOptions());
    const HttpResponse presented = co_await std::move(presentRequest);
    // The presented table travels beside "data", not in it.
    co_return restaurantOrderApiTable(json::member(presented.body, "table"));
}

QCoro::Task<> RestaurantOrderApi::emailCheck(QString orderId, QString email)
{
    auto call = restaurantOrderApiEmailDocument(
        m_client, RestaurantApiEndpoints::orderCheckEmail(orderId), email, documentHeaders());
    co_await std::move(call);
}

QCoro::Task<> RestaurantOrderApi::emailReceipt(QString orderId, QString email)
{
    auto call = restaurantOrderApiEmailDocument(
        m_client, RestaurantApiEndpoints::orderReceiptEmail(orderId), email, documentHeaders());
    co_await std::move(call);
}

QCoro::Task<> RestaurantOrderApi::emailRefund(QString orderId, QString refundId, QString email)
{
    auto call = restaurantOrderApiEmailDocument(
        m_client, RestaurantApiEndpoints::orderRefundReceiptEmail(orderId, refundId), email,
        documentHeaders());
    co_await std::move(call);
}

QCoro::Task<QByteArray> RestaurantOrderApi::getReceiptPdf(QString orderId, bool reprint,
                                                          std::optional<QString> paperFormat)
{
    QList<QPair<QString, QString>> query{{u"reprint"_s, reprint ? u"true"_s : u"false"_s}};
    if (paperFormat)
        query.append({u"paper_format"_s, *paperFormat});
    auto call = downloadPdf(m_client, documentHeaders(),
                            RestaurantApiEndpoints::orderReceiptPdf(orderId), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> RestaurantOrderApi::getHistoryReceiptPdf(QString orderId)
{
    auto call = getReceiptPdf(std::move(orderId), true, std::nullopt);
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> RestaurantOrderApi::getGuestCheckPdf(QString orderId,
                                                             std::optional<QString> paperFormat)
{
    const auto client = m_client;
    HttpHeaders headers = documentHeaders();
    auto checkRequest =
        client->get(RestaurantApiEndpoints::orderCheck(orderId), {}, RequestOptions(headers));
    const HttpResponse check = co_await std::move(checkRequest);
    const QString checkId = restaurantOrderApiCheckId(check.body);
    if (checkId.isEmpty())
        restaurantOrderApiStateFailure(noGuestCheckMessage());
    QList<QPair<QString, QString>> query;
    if (paperFormat)
        query.append({u"paper_format"_s, *paperFormat});
    auto call =
        downloadPdf(client, std::move(headers),
                    RestaurantApiEndpoints::orderCheckPdf(orderId, checkId), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> RestaurantOrderApi::getRefundPdf(QString orderId, QString refundId,
                                                         std::optional<QString> paperFormat)
{
    QList<QPair<QString, QString>> query;
    if (paperFormat)
        query.append({u"paper_format"_s, *paperFormat});
    auto call = downloadPdf(m_client, documentHeaders(),
                            RestaurantApiEndpoints::orderRefundReceiptPdf(orderId, refundId),
                            std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> RestaurantOrderApi::downloadPdf(std::shared_ptr<ApiClient> client,
                                                        HttpHeaders headers, QString path,
                                                        QList<QPair<QString, QString>> query)
{
    RequestOptions options(std::move(headers), Json{{kResponseBytesFlag, true}});
    options.headers.insert("Accept", "application/json");
    HttpResponse response;
    try {
        auto request = client->get(std::move(path), std::move(query), std::move(options));
        response = co_await std::move(request);
    } catch (const RequestFailure &failure) {
        // A refusal that explains itself is shown in its own words.
        if (const std::optional<QString> message = restaurantOrderApiRefusalMessage(failure))
            throw failure.withError(failure.error(), *message);
        throw;
    }
    // A sign-in page or a proxy's error page is no document, whatever its status.
    if (response.bytes.size() < 4 || !response.bytes.startsWith("%PDF"))
        restaurantOrderApiStateFailure(notAPdfMessage());
    co_return QByteArray(response.bytes.constData(), response.bytes.size());
}

// ---- order history ---------------------------------------------------------------------------

QCoro::Task<RestaurantOrderHistoryPage>
RestaurantOrderApi::getOrderHistory(QString from, QString to, int page, QString search,
                                    std::optional<QString> status, std::optional<QString> type)
{
    const auto client = m_client;
    ApiClient::QueryParameters query{{u"history_only"_s, u"true"_s},
                                     {u"from"_s, from},
                                     {u"to"_s, to},
                                     {u"page"_s, QString::number(page)},
                                     {u"per_page"_s, QString::number(kHistoryPageSize)}};
    if (!search.isEmpty())
        query.append({u"search"_s, search});
    if (status)
        query.append({u"status"_s, *status});
    if (type)
        query.append({u"type"_s, *type});
    auto request = client->get(kRestaurantOrdersPath, std::move(query));
    const HttpResponse response = co_await std::move(request);

    const Json &data = json::member(response.body, "data");
    const Json &meta = json::member(response.body, "meta");
    const Json &lastPage = json::member(meta, "last_page");
    const bool wholeNumber = lastPage.is_number_integer() || lastPage.is_number_unsigned();
    if (!data.is_array() || !meta.is_object() || !wholeNumber || lastPage.get<std::int64_t>() <= 0)
        restaurantOrderApiStateFailure(invalidHistoryMessage());
    RestaurantOrderHistoryPage result;
    result.lastPage = lastPage.get<std::int64_t>();
    for (const Json &row : data) {
        if (!row.is_object())
            restaurantOrderApiStateFailure(invalidHistoryOrderMessage());
        // The status as sent: the reader would take an unknown one for pending.
        if (!restaurantOrderApiIsHistoryStatus(json::member(row, "status")))
            throw OrderHistoryContractException();
        result.orders.append(RestaurantOrderModel::fromJson(row));
    }
    co_return result;
}

QCoro::Task<Json> RestaurantOrderApi::getHistoryOrderDetails(QString orderId)
{
    const auto client = m_client;
    auto request = client->get(RestaurantApiEndpoints::order(orderId));
    const HttpResponse response = co_await std::move(request);
    const Json &data = json::member(response.body, "data");
    if (!data.is_object())
        restaurantOrderApiStateFailure(invalidDetailsMessage());
    const Json &nested = json::member(data, "order");
    const Json &order = nested.is_object() ? nested : data;
    if (!json::member(order, "id").is_string() || !json::member(order, "items").is_array() ||
        !json::member(order, "payments").is_array())
        restaurantOrderApiStateFailure(incompleteDetailsMessage());
    if (!restaurantOrderApiIsHistoryStatus(json::member(order, "status")))
        throw OrderHistoryContractException();
    co_return Json(order);
}

} // namespace kelvra
