#include "data/api/endpoints/pos_api.h"

#include "data/api/answer_body.h"
#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

namespace kelvra {

PosApi::PosApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> PosApi::getLocations()
{
    const QString path = QStringLiteral("/api/v1/inventory/locations");
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

// ---- till configuration, held carts, gift card and store credit ---------------------------

namespace {

const QString kPosReceiptSettingsPath = QStringLiteral("/api/v1/pos/app-config/receipt-settings");
const QString kPosInvoiceSettingsPath = QStringLiteral("/api/v1/pos/app-config/invoice-settings");
const QString kPosBarcodeSettingsPath = QStringLiteral("/api/v1/pos/app-config/barcode-settings");
const QString kPosCustomerFieldsPath = QStringLiteral("/api/v1/pos/app-config/customer-fields");
const QString kPosValidateGiftCardPath = QStringLiteral("/api/v1/pos/validate-gift-card");
const QString kPosStoreCreditPath = QStringLiteral("/api/v1/pos/store-credit");
const QString kPosHeldOrdersPath = QStringLiteral("/api/v1/pos/held-orders");

// These calls answer with an envelope their callers read: an answer without a body fails.
QCoro::Task<Json> posGet(std::shared_ptr<ApiClient> client, QString path)
{
    return getJson(std::move(client), path, nonEmptyAnswer(path));
}

QCoro::Task<Json> posPost(std::shared_ptr<ApiClient> client, QString path, RequestBody body,
                          RequestOptions options = {})
{
    return postJson(std::move(client), path, std::move(body), nonEmptyAnswer(path),
                    std::move(options));
}

QCoro::Task<Json> posPut(std::shared_ptr<ApiClient> client, QString path, Json body)
{
    return putJson(std::move(client), path, std::move(body), nonEmptyAnswer(path));
}

} // namespace

QCoro::Task<Json> PosApi::getReceiptSettings()
{
    return posGet(m_client, kPosReceiptSettingsPath);
}

QCoro::Task<Json> PosApi::updateReceiptSettings(Json settings)
{
    return posPut(m_client, kPosReceiptSettingsPath, std::move(settings));
}

QCoro::Task<Json> PosApi::resetReceiptSettings()
{
    return posPost(m_client, kPosReceiptSettingsPath + QStringLiteral("/reset"), RequestBody());
}

QCoro::Task<Json> PosApi::getInvoiceSettings()
{
    return posGet(m_client, kPosInvoiceSettingsPath);
}

QCoro::Task<Json> PosApi::updateInvoiceSettings(Json settings)
{
    return posPut(m_client, kPosInvoiceSettingsPath, std::move(settings));
}

QCoro::Task<Json> PosApi::resetInvoiceSettings()
{
    return posPost(m_client, kPosInvoiceSettingsPath + QStringLiteral("/reset"), RequestBody());
}

QCoro::Task<Json> PosApi::getBarcodeSettings()
{
    return posGet(m_client, kPosBarcodeSettingsPath);
}

QCoro::Task<Json> PosApi::getCustomerFields()
{
    return posGet(m_client, kPosCustomerFieldsPath);
}

QCoro::Task<Json> PosApi::validateGiftCard(QString code)
{
    return posPost(m_client, kPosValidateGiftCardPath, Json{{"code", code.toStdString()}});
}

QCoro::Task<Json> PosApi::validateStoreCredit(QString customerId)
{
    return posPost(m_client, kPosStoreCreditPath, Json{{"customer_id", customerId.toStdString()}});
}

QCoro::Task<Json> PosApi::holdOrder(Json cart, std::optional<QString> customerId,
                                    std::optional<QString> name, std::optional<QString> note,
                                    QString idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert(QByteArray(kIdempotencyKeyHeader).toLower(),
                               idempotencyKey.toUtf8());
    Json body = Json::object();
    body["cart"] = std::move(cart);
    if (customerId)
        body["customer_id"] = customerId->toStdString();
    if (note)
        body["note"] = note->toStdString();
    if (name)
        body["name"] = name->toStdString();
    return posPost(m_client, kPosHeldOrdersPath, std::move(body), std::move(options));
}

QCoro::Task<Json> PosApi::getHeldOrders()
{
    return posGet(m_client, kPosHeldOrdersPath);
}

QCoro::Task<Json> PosApi::deleteHeldOrder(QString id)
{
    // Built before the request exists: an empty id is refused here.
    const QString path = ApiConstants::posHeldOrder(id);
    auto client = m_client;
    auto request = client->del(path);
    HttpResponse response = co_await std::move(request);
    // A 204 is a deletion done: calling it a failure would keep a cart whose held order the
    // server has already dropped, and the recall would lose it.
    if (response.body.is_null() ||
        (response.body.is_string() && response.body.get_ref<const std::string &>().empty()))
        co_return Json::object();
    co_return std::move(response.body);
}

// ---- stock --------------------------------------------------------------------------------

QCoro::Task<Json> PosApi::getInventoryByLocation(QString locationId, int perPage, int page,
                                                 QString status, bool outOfStock,
                                                 std::optional<QString> productId)
{
    // Built before the request exists: an empty id is refused here.
    const QString path = ApiConstants::inventoryByLocation(locationId);
    ApiClient::QueryParameters query{{QStringLiteral("page"), QString::number(page)},
                                     {QStringLiteral("per_page"), QString::number(perPage)},
                                     {QStringLiteral("status"), status}};
    if (outOfStock)
        query.append({QStringLiteral("out_of_stock"), QStringLiteral("true")});
    if (productId)
        query.append({QStringLiteral("product_id"), *productId});
    // A long location's pages come a few at once: none is decoded on the event loop.
    RequestOptions options;
    options.extra[kDecodeOnPoolFlag] = true;
    auto call = getJson(m_client, path, nonEmptyAnswer(path), query, std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> PosApi::getOrderFields()
{
    return getJson(m_client, QStringLiteral("/api/v1/pos/app-config/order-fields"),
                   [](HttpResponse response) {
                       if (response.body.is_null())
                           throw RecordFormatException(
                               QStringLiteral("Order fields: the server sent no answer"));
                       return std::move(response.body);
                   });
}

const Provider<std::shared_ptr<PosApi>>
    posApiProvider([](Ref &ref) { return std::make_shared<PosApi>(ref.read(apiClientProvider)); },
                   ProviderOptions{QStringLiteral("posApiProvider")});

} // namespace kelvra
