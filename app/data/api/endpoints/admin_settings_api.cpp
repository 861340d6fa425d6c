#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/api_client.h"

namespace kelvra {

namespace {

Json adminSettingsBodyAsMap(Json body)
{
    if (body.is_object())
        return body;
    if (body.is_null())
        return Json::object();
    return Json{{"data", std::move(body)}};
}

} // namespace

AdminSettingsApi::AdminSettingsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> AdminSettingsApi::getStorefrontSetup()
{
    const auto client = m_client;
    auto request = client->get(QStringLiteral("/api/v1/settings/storefront-setup"));
    HttpResponse response = co_await std::move(request);
    co_return adminSettingsBodyAsMap(std::move(response.body));
}

QCoro::Task<Json> AdminSettingsApi::getPosSettings()
{
    const auto client = m_client;
    auto request = client->get(QStringLiteral("/api/v1/settings/pos"));
    HttpResponse response = co_await std::move(request);
    co_return adminSettingsBodyAsMap(std::move(response.body));
}

QCoro::Task<Json> AdminSettingsApi::updatePosSettings(Json settings,
                                                      std::optional<QString> elevatedToken)
{
    RequestOptions options;
    if (elevatedToken && !elevatedToken->isEmpty())
        options.headers.insert("authorization", "Bearer " + elevatedToken->toUtf8());
    const auto client = m_client;
    auto request = client->put(QStringLiteral("/api/v1/settings/pos"), std::move(settings),
                               std::move(options));
    HttpResponse response = co_await std::move(request);
    co_return adminSettingsBodyAsMap(std::move(response.body));
}

} // namespace kelvra
