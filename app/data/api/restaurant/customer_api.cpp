#include "data/api/restaurant/customer_api.h"

#include "data/api/api_client.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

namespace kelvra {
namespace {

Json bodyOrEmpty(const Json &body)
{
    return body.is_object() ? body : Json::object();
}

} // namespace

CustomerApi::CustomerApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> CustomerApi::list(int perPage, std::optional<QString> search,
                                    std::optional<int> page)
{
    const auto client = m_client;
    ApiClient::QueryParameters query;
    if (search && !search->isEmpty())
        query.append({QStringLiteral("search"), *search});
    if (page)
        query.append({QStringLiteral("page"), QString::number(*page)});
    query.append({QStringLiteral("per_page"), QString::number(perPage)});
    auto request = client->get(customersPath(), std::move(query));
    const HttpResponse response = co_await std::move(request);
    co_return bodyOrEmpty(response.body);
}

Json CustomerApi::createBody(Json body)
{
    if (!body.is_object())
        body = Json::object();
    const Json name = json::member(body, "name");
    if (!name.is_string())
        return body;
    body.erase("name");
    if (!body.contains("first_name")) {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QStringList words =
            QString::fromStdString(name.get<std::string>()).split(space, Qt::SkipEmptyParts);
        body["first_name"] = words.isEmpty() ? std::string() : words.first().toStdString();
        body["last_name"] = words.mid(1).join(QLatin1Char(' ')).toStdString();
    }
    return body;
}

QCoro::Task<Json> CustomerApi::create(Json body)
{
    const auto client = m_client;
    auto request = client->post(customersPath(), createBody(std::move(body)));
    const HttpResponse response = co_await std::move(request);
    co_return bodyOrEmpty(response.body);
}

} // namespace kelvra
