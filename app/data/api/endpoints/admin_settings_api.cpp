#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"

namespace kelvra {

namespace {

Json adminSettingsBodyAsMap(HttpResponse response)
{
    Json body = std::move(response.body);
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
    auto call = getJson(m_client, QStringLiteral("/api/v1/settings/storefront-setup"),
                        adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::getPosSettings()
{
    auto call = getJson(m_client, QStringLiteral("/api/v1/settings/pos"), adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::getInventorySettings()
{
    auto call =
        getJson(m_client, QStringLiteral("/api/v1/inventory/settings"), adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::updatePosSettings(Json settings,
                                                      std::optional<QString> elevatedToken)
{
    RequestOptions options;
    if (elevatedToken && !elevatedToken->isEmpty())
        options.headers.insert("authorization", "Bearer " + elevatedToken->toUtf8());
    auto call = putJson(m_client, QStringLiteral("/api/v1/settings/pos"), std::move(settings),
                        adminSettingsBodyAsMap, std::move(options));
    co_return co_await std::move(call);
}

} // namespace kelvra
