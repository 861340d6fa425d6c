#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/api_client.h"

namespace kelvra {

AdminSettingsApi::AdminSettingsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> AdminSettingsApi::getStorefrontSetup()
{
    const auto client = m_client;
    auto request = client->get(QStringLiteral("/api/v1/settings/storefront-setup"));
    HttpResponse response = co_await std::move(request);
    if (response.body.is_object())
        co_return std::move(response.body);
    if (response.body.is_null())
        co_return Json::object();
    co_return Json{{"data", std::move(response.body)}};
}

} // namespace kelvra
