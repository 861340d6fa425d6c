#include "data/api/restaurant/cash_drawer_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"

#include <cmath>
#include <utility>

namespace kelvra {
namespace {

bool cashDrawerBodyIsEmpty(const Json &body)
{
    return body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty());
}

// The decoded answer as an object; an empty one for no body, unless a body is required.
Json cashDrawerAnswer(const Json &body, bool bodyRequired)
{
    if (cashDrawerBodyIsEmpty(body)) {
        if (bodyRequired)
            throw FormatException(QStringLiteral("The cash drawer configuration answer is empty."));
        return Json::object();
    }
    if (!body.is_object())
        throw FormatException(QStringLiteral("Invalid cash drawer response."));
    return body;
}

// An amount as typed: a whole one without decimals (500, not 500.0).
Json cashDrawerAmountJson(const Money &amount)
{
    if (amount.cents() % 100 == 0)
        return Json(amount.cents() / 100);
    return Json(amount.toReal());
}

Json cashDrawerText(const QString &text)
{
    return Json(text.toStdString());
}

} // namespace

CashDrawerApi::CashDrawerApi(std::shared_ptr<ApiClient> client, std::optional<QString> restaurantId)
    : m_client(std::move(client))
    , m_restaurantId(std::move(restaurantId))
{}

// Each call copies what it needs before its first await and makes the request outside the
// co_await (GCC 12 destroys temporaries built inside one twice).

QCoro::Task<Json> CashDrawerApi::configuration()
{
    const auto client = m_client;
    auto request = client->get(configurationPath(), {}, restaurantOptions());
    const HttpResponse response = co_await std::move(request);
    co_return cashDrawerAnswer(response.body, true);
}

QCoro::Task<Json> CashDrawerApi::denominations()
{
    const auto client = m_client;
    auto request = client->get(denominationsPath(), {}, restaurantOptions());
    const HttpResponse response = co_await std::move(request);
    co_return cashDrawerAnswer(response.body, false);
}

QCoro::Task<Json> CashDrawerApi::currentSession(std::optional<QString> terminalId)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    if (terminalId)
        query.append({QStringLiteral("terminal_id"), *terminalId});
    auto request = client->get(sessionPath(), std::move(query), restaurantOptions());
    const HttpResponse response = co_await std::move(request);
    co_return cashDrawerAnswer(response.body, false);
}

QCoro::Task<Json> CashDrawerApi::updateConfiguration(Json settings)
{
    return write("PUT", configurationPath(), std::move(settings), std::nullopt, true);
}

QCoro::Task<Json> CashDrawerApi::openSession(QString currency, QString notes, Money openingAmount,
                                             std::optional<Json> openingCounts,
                                             std::optional<QString> terminalId,
                                             std::optional<QString> idempotencyKey)
{
    Json body{{"opening_amount", cashDrawerAmountJson(openingAmount)},
              {"currency", cashDrawerText(currency)},
              {"notes", cashDrawerText(notes)}};
    if (terminalId)
        body["terminal_id"] = cashDrawerText(*terminalId);
    if (openingCounts)
        body["opening_denominations"] = std::move(*openingCounts);
    return write("POST", openPath(), std::move(body), std::move(idempotencyKey), false);
}

QCoro::Task<Json> CashDrawerApi::closeSession(Money closingAmount,
                                              std::optional<Json> closingCounts,
                                              std::optional<QString> managerPin, QString notes,
                                              QString sessionId,
                                              std::optional<QString> idempotencyKey)
{
    Json body{{"closing_amount", cashDrawerAmountJson(closingAmount)},
              {"session_id", cashDrawerText(sessionId)},
              {"notes", cashDrawerText(notes)}};
    if (closingCounts)
        body["closing_denominations"] = std::move(*closingCounts);
    if (managerPin)
        body["manager_pin"] = cashDrawerText(*managerPin);
    return write("POST", closePath(), std::move(body), std::move(idempotencyKey), false);
}

QCoro::Task<Json> CashDrawerApi::recordTransaction(Money amount, std::optional<QString> category,
                                                   QString reason, QString requestId,
                                                   QString sessionId, QString type)
{
    Json body{{"type", cashDrawerText(type)},
              {"amount", cashDrawerAmountJson(amount)},
              {"reason", cashDrawerText(reason)},
              {"session_id", cashDrawerText(sessionId)},
              {"request_id", cashDrawerText(requestId)}};
    if (category)
        body["category"] = cashDrawerText(*category);
    return write("POST", transactionPath(), std::move(body), std::nullopt, false);
}

QCoro::Task<Json> CashDrawerApi::noSale(QString reason, QString requestId, QString sessionId)
{
    Json body{{"reason", cashDrawerText(reason)},
              {"session_id", cashDrawerText(sessionId)},
              {"request_id", cashDrawerText(requestId)}};
    return write("POST", noSalePath(), std::move(body), std::nullopt, false);
}

QCoro::Task<Json> CashDrawerApi::history(std::optional<QDate> startDate, int page,
                                         std::optional<QString> status,
                                         std::optional<QDate> endDate)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("per_page"), QString::number(kHistoryPageSize)});
    if (startDate)
        query.append({QStringLiteral("start_date"), startDate->toString(Qt::ISODate)});
    if (endDate)
        query.append({QStringLiteral("end_date"), endDate->toString(Qt::ISODate)});
    if (status)
        query.append({QStringLiteral("status"), *status});
    auto request = client->get(historyPath(), std::move(query), restaurantOptions());
    const HttpResponse response = co_await std::move(request);
    co_return cashDrawerAnswer(response.body, false);
}

QCoro::Task<Json> CashDrawerApi::forceClose(Money closingAmount, QString reason, QString sessionId,
                                            std::optional<QString> idempotencyKey)
{
    // An unusable id fails inside the task, before any request.
    QString path = RestaurantApiEndpoints::cashDrawerForceClose(sessionId);
    Json body{{"closing_amount", cashDrawerAmountJson(closingAmount)},
              {"reason", cashDrawerText(reason)},
              {"notes", cashDrawerText(reason)}};
    auto request =
        write("POST", std::move(path), std::move(body), std::move(idempotencyKey), false);
    co_return co_await std::move(request);
}

QCoro::Task<Json> CashDrawerApi::xReport(QString sessionId)
{
    auto request = read(RestaurantApiEndpoints::cashDrawerXReport(sessionId));
    co_return co_await std::move(request);
}

QCoro::Task<Json> CashDrawerApi::zReport(QString sessionId)
{
    auto request = read(RestaurantApiEndpoints::cashDrawerZReport(sessionId));
    co_return co_await std::move(request);
}

QCoro::Task<Json> CashDrawerApi::write(QByteArray method, QString path, Json body,
                                       std::optional<QString> idempotencyKey, bool bodyRequired)
{
    const auto client = m_client;
    RequestOptions options = restaurantOptions();
    if (idempotencyKey)
        options.headers.insert(kIdempotencyKeyHeader, idempotencyKey->toUtf8());
    auto request = method == "PUT"
                       ? client->put(std::move(path), std::move(body), std::move(options))
                       : client->post(std::move(path), std::move(body), std::move(options));
    const HttpResponse response = co_await std::move(request);
    co_return cashDrawerAnswer(response.body, bodyRequired);
}

QCoro::Task<Json> CashDrawerApi::read(QString path)
{
    const auto client = m_client;
    auto request = client->get(std::move(path), {}, restaurantOptions());
    const HttpResponse response = co_await std::move(request);
    co_return cashDrawerAnswer(response.body, false);
}

RequestOptions CashDrawerApi::restaurantOptions() const
{
    RequestOptions options;
    if (m_restaurantId)
        options.headers.insert("X-Restaurant-Id", m_restaurantId->toUtf8());
    return options;
}

} // namespace kelvra
