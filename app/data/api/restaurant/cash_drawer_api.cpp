#include "data/api/restaurant/cash_drawer_api.h"

#include "data/api/api_client.h"
#include "foundation/errors/exceptions.h"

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

RequestOptions CashDrawerApi::restaurantOptions() const
{
    RequestOptions options;
    if (m_restaurantId)
        options.headers.insert("X-Restaurant-Id", m_restaurantId->toUtf8());
    return options;
}

} // namespace kelvra
