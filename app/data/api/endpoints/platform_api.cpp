#include "data/api/endpoints/platform_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

namespace kelvra {

namespace {

Json requireBody(Json body, const QString &path)
{
    const bool noBody =
        body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty());
    if (noBody)
        throw FormatException(QStringLiteral("The answer of %1 has no body.").arg(path));
    return body;
}

AnswerReader platformAnswer(QString path)
{
    return [path = std::move(path)](HttpResponse response) {
        return requireBody(std::move(response.body), path);
    };
}

QCoro::Task<Json> getBody(std::shared_ptr<ApiClient> client, QString path,
                          ApiClient::QueryParameters query = {})
{
    return getJson(std::move(client), path, platformAnswer(path), std::move(query));
}

} // namespace

Json NewStore::toJson() const
{
    Json body{{"name", json::fromQString(name)},
              {"slug", json::fromQString(slug)},
              {"email", json::fromQString(email)}};
    if (storeType)
        body["store_type"] = json::fromQString(*storeType);
    if (currency)
        body["currency"] = json::fromQString(*currency);
    if (timezone)
        body["timezone"] = json::fromQString(*timezone);
    if (country)
        body["country"] = json::fromQString(*country);
    return body;
}

PlatformApi::PlatformApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> PlatformApi::getUser()
{
    return getBody(m_client, userPath());
}

QCoro::Task<Json> PlatformApi::checkSlug(QString slug)
{
    return getBody(m_client, checkSlugPath(), {{QStringLiteral("slug"), slug}});
}

QCoro::Task<Json> PlatformApi::createStore(NewStore store, QString idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert("Idempotency-Key", idempotencyKey.toUtf8());
    return postJson(m_client, storesPath(), store.toJson(), platformAnswer(storesPath()),
                    std::move(options));
}

QCoro::Task<Json> PlatformApi::getTimezones()
{
    return getBody(m_client, timezonesPath());
}

QCoro::Task<Json> PlatformApi::getCurrencies()
{
    return getBody(m_client, currenciesPath());
}

const Provider<std::shared_ptr<PlatformApi>> platformApiProvider(
    [](Ref &ref) { return std::make_shared<PlatformApi>(ref.read(apiClientProvider)); },
    ProviderOptions{QStringLiteral("platformApiProvider")});

} // namespace kelvra
