#include "data/api/endpoints/customers_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/models/record_format_exception.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

namespace kelvra {

namespace {

const QString kCustomersPath = QStringLiteral("/api/v1/customers");
const QString kCustomersSearchPath = QStringLiteral("/api/v1/customers/search");

void putCustomerText(Json &body, const char *key, const std::optional<QString> &value)
{
    if (value)
        body[key] = value->toStdString();
}

Json customerTextList(const QStringList &values)
{
    Json out = Json::array();
    for (const QString &value : values)
        out.push_back(value.toStdString());
    return out;
}

HttpHeaders customerHeaders(const std::optional<QString> &elevatedToken,
                            const std::optional<QString> &idempotencyKey = std::nullopt)
{
    HttpHeaders headers;
    if (elevatedToken && !elevatedToken->isEmpty())
        headers.insert("authorization", "Bearer " + elevatedToken->toUtf8());
    if (idempotencyKey && !idempotencyKey->isEmpty())
        headers.insert("idempotency-key", idempotencyKey->toUtf8());
    return headers;
}

// The callers read a map: an answer without one is a failed call.
Json customerAnswerObject(HttpResponse response, const char *operation)
{
    if (!response.body.is_object())
        throw RecordFormatException(
            QStringLiteral("%1: the answer has no JSON object").arg(QLatin1String(operation)));
    return std::move(response.body);
}

AnswerReader customerAnswer(const char *operation)
{
    return [operation](HttpResponse response) {
        return customerAnswerObject(std::move(response), operation);
    };
}

ApiClient::QueryParameters customerStatementQuery(const QString &from, const QString &to,
                                                  const char *format)
{
    ApiClient::QueryParameters query;
    if (!from.isEmpty())
        query.append({QStringLiteral("from"), from});
    if (!to.isEmpty())
        query.append({QStringLiteral("to"), to});
    query.append({QStringLiteral("format"), QLatin1String(format)});
    return query;
}

// The given fields only, in the bodies' key order.
Json customerWriteBody(const CustomerWrite &customer)
{
    Json body = Json::object();
    putCustomerText(body, "email", customer.email);
    putCustomerText(body, "first_name", customer.firstName);
    putCustomerText(body, "last_name", customer.lastName);
    putCustomerText(body, "phone", customer.phone);
    if (customer.acceptsMarketing)
        body["accepts_marketing"] = *customer.acceptsMarketing;
    putCustomerText(body, "note", customer.note);
    if (customer.address)
        body["address"] = *customer.address;
    if (customer.customFields)
        body["custom_fields"] = *customer.customFields;
    if (customer.tags)
        body["tags"] = customerTextList(*customer.tags);
    if (customer.taxExempt)
        body["tax_exempt"] = *customer.taxExempt;
    if (customer.creditLimit)
        body["credit_limit"] = *customer.creditLimit;
    return body;
}

} // namespace

CustomersApi::CustomersApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

Json CustomersApi::createBody(const CustomerWrite &customer)
{
    CustomerWrite complete = customer;
    if (!complete.acceptsMarketing)
        complete.acceptsMarketing = false;
    if (!complete.customFields)
        complete.customFields = Json::object();
    return customerWriteBody(complete);
}

Json CustomersApi::updateBody(const CustomerWrite &customer)
{
    CustomerWrite withoutAddress = customer;
    withoutAddress.address.reset();
    return customerWriteBody(withoutAddress);
}

Json CustomersApi::addAddressBody(const AddressWrite &address)
{
    Json body = Json::object();
    body["address1"] = address.address1.toStdString();
    putCustomerText(body, "address2", address.address2);
    body["city"] = address.city.toStdString();
    putCustomerText(body, "province", address.province);
    body["country"] = address.country.toStdString();
    body["country_code"] = address.countryCode.toStdString();
    putCustomerText(body, "zip", address.zip);
    putCustomerText(body, "first_name", address.firstName);
    putCustomerText(body, "last_name", address.lastName);
    putCustomerText(body, "phone", address.phone);
    putCustomerText(body, "company", address.company);
    body["is_default"] = address.isDefault;
    return body;
}

Json CustomersApi::updateAddressBody(const AddressWrite &address)
{
    Json body = Json::object();
    putCustomerText(body, "first_name", address.firstName);
    putCustomerText(body, "last_name", address.lastName);
    putCustomerText(body, "company", address.company);
    body["address1"] = address.address1.toStdString();
    putCustomerText(body, "address2", address.address2);
    body["city"] = address.city.toStdString();
    putCustomerText(body, "province", address.province);
    body["country"] = address.country.toStdString();
    putCustomerText(body, "zip", address.zip);
    putCustomerText(body, "phone", address.phone);
    body["is_default"] = address.isDefault;
    return body;
}

Json CustomersApi::repaymentBody(const CreditRepaymentWrite &repayment)
{
    Json body = Json::object();
    body["amount"] = repayment.amount;
    body["payment_method"] = repayment.paymentMethod.toStdString();
    body["idempotency_key"] = repayment.idempotencyKey.toStdString();
    for (const auto &[key, value] :
         {std::pair{"reference", repayment.reference}, std::pair{"note", repayment.note},
          std::pair{"order_id", repayment.orderId}}) {
        if (value && !value->isEmpty())
            body[key] = value->toStdString();
    }
    return body;
}

QCoro::Task<Json> CustomersApi::getCustomers(int page, int perPage)
{
    auto call = getJson(m_client, kCustomersPath, customerAnswer("getCustomers"),
                        {{QStringLiteral("page"), QString::number(page)},
                         {QStringLiteral("per_page"), QString::number(perPage)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::searchCustomers(int limit, QString query)
{
    auto call =
        getJson(m_client, kCustomersSearchPath, customerAnswer("searchCustomers"),
                {{QStringLiteral("q"), query}, {QStringLiteral("limit"), QString::number(limit)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::getCustomer(QString id)
{
    const QString path = ApiConstants::customer(id);
    auto call = getJson(m_client, path, customerAnswer("getCustomer"));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::createCustomer(CustomerWrite customer,
                                               std::optional<QString> idempotencyKey)
{
    RequestOptions options(customerHeaders(customer.elevatedToken, idempotencyKey));
    auto call = postJson(m_client, kCustomersPath, createBody(customer),
                         customerAnswer("createCustomer"), std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::updateCustomer(QString id, CustomerWrite customer)
{
    const QString path = ApiConstants::customer(id);
    RequestOptions options(customerHeaders(customer.elevatedToken));
    auto call = putJson(m_client, path, updateBody(customer), customerAnswer("updateCustomer"),
                        std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::getCustomerOrders(QString id)
{
    const QString path = ApiConstants::customerOrders(id);
    auto call = getJson(m_client, path, customerAnswer("getCustomerOrders"),
                        {{QStringLiteral("page"), QStringLiteral("1")},
                         {QStringLiteral("per_page"), QStringLiteral("10")}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::addCustomerAddress(QString customerId, AddressWrite address,
                                                   std::optional<QString> idempotencyKey)
{
    const QString path = ApiConstants::customerAddresses(customerId);
    RequestOptions options(customerHeaders(std::nullopt, idempotencyKey));
    auto call = postJson(m_client, path, addAddressBody(address),
                         customerAnswer("addCustomerAddress"), std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::updateCustomerAddress(QString customerId, QString addressId,
                                                      AddressWrite address)
{
    const QString path = ApiConstants::customerAddress(customerId, addressId);
    auto call = putJson(m_client, path, updateAddressBody(address),
                        customerAnswer("updateCustomerAddress"));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::deleteCustomerAddress(QString customerId, QString addressId)
{
    const QString path = ApiConstants::customerAddress(customerId, addressId);
    auto client = m_client;
    auto request = client->del(path);
    HttpResponse response = co_await std::move(request);
    if (response.body.is_null())
        co_return Json::object();
    co_return customerAnswerObject(std::move(response), "deleteCustomerAddress");
}

QCoro::Task<Json> CustomersApi::setDefaultCustomerAddress(QString customerId, QString addressId)
{
    const QString path = ApiConstants::customerAddressDefault(customerId, addressId);
    auto call = postJson(m_client, path, {}, customerAnswer("setDefaultCustomerAddress"));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::getCustomerCredit(QString id)
{
    const QString path = ApiConstants::customerCredit(id);
    auto call = getJson(m_client, path, customerAnswer("getCustomerCredit"));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::createCreditRepayment(QString customerId,
                                                      CreditRepaymentWrite repayment)
{
    const QString path = ApiConstants::customerCreditRepayments(customerId);
    RequestOptions options(customerHeaders(std::nullopt, repayment.idempotencyKey));
    auto call = postJson(m_client, path, repaymentBody(repayment),
                         customerAnswer("createCreditRepayment"), std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomersApi::getCustomerCreditStatement(QString id, QString from, QString to)
{
    const QString path = ApiConstants::customerCreditStatement(id);
    auto call = getJson(m_client, path, customerAnswer("getCustomerCreditStatement"),
                        customerStatementQuery(from, to, "json"));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> CustomersApi::downloadCustomerCreditStatementPdf(QString id, QString from,
                                                                         QString to)
{
    const QString path = ApiConstants::customerCreditStatement(id);
    auto client = m_client;
    RequestOptions options(HttpHeaders{}, Json{{kResponseBytesFlag, true}});
    auto request = client->get(path, customerStatementQuery(from, to, "pdf"), std::move(options));
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.bytes);
}

const Provider<std::shared_ptr<CustomersApi>> customersApiProvider(
    [](Ref &ref) { return std::make_shared<CustomersApi>(ref.read(apiClientProvider)); },
    ProviderOptions{QStringLiteral("customersApiProvider")});

} // namespace kelvra
