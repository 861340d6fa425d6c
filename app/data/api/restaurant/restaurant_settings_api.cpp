#include "data/api/restaurant/restaurant_settings_api.h"

#include "data/api/api_client.h"
#include "foundation/errors/exceptions.h"

namespace kelvra {
namespace {

Json restaurantSettingsObjectBody(const Json &body, const QString &what)
{
    if (body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty()))
        return Json::object();
    if (!body.is_object())
        throw FormatException(QStringLiteral("The %1 answer is not a JSON object.").arg(what));
    return body;
}

} // namespace

RestaurantSettingsApi::RestaurantSettingsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Each call copies the client before its first await and builds the request outside the
// co_await: GCC 12 destroys default-argument temporaries inside a co_await expression twice.

QCoro::Task<Json> RestaurantSettingsApi::getProfile()
{
    const auto client = m_client;
    auto request = client->get(profilePath());
    const HttpResponse response = co_await std::move(request);
    co_return restaurantSettingsObjectBody(response.body, QStringLiteral("restaurant profile"));
}

QCoro::Task<Json> RestaurantSettingsApi::getSettings()
{
    const auto client = m_client;
    auto request = client->get(settingsPath());
    const HttpResponse response = co_await std::move(request);
    co_return restaurantSettingsObjectBody(response.body, QStringLiteral("restaurant settings"));
}

QCoro::Task<Json> RestaurantSettingsApi::getHours()
{
    const auto client = m_client;
    auto request = client->get(hoursPath());
    const HttpResponse response = co_await std::move(request);
    co_return restaurantSettingsObjectBody(response.body, QStringLiteral("restaurant hours"));
}

QCoro::Task<Json> RestaurantSettingsApi::updateProfile(Json changes)
{
    const auto client = m_client;
    auto request = client->put(profilePath(), std::move(changes));
    const HttpResponse response = co_await std::move(request);
    co_return restaurantSettingsObjectBody(response.body, QStringLiteral("restaurant profile"));
}

QCoro::Task<Json> RestaurantSettingsApi::updateSettings(Json changes)
{
    const auto client = m_client;
    auto request = client->put(settingsPath(), std::move(changes));
    const HttpResponse response = co_await std::move(request);
    co_return restaurantSettingsObjectBody(response.body, QStringLiteral("restaurant settings"));
}

QCoro::Task<Json> RestaurantSettingsApi::updateHours(Json hours)
{
    const auto client = m_client;
    auto request = client->put(hoursPath(), std::move(hours));
    const HttpResponse response = co_await std::move(request);
    co_return restaurantSettingsObjectBody(response.body, QStringLiteral("restaurant hours"));
}

QCoro::Task<QByteArray> RestaurantSettingsApi::previewReceipt(Json receiptConfig, QString document)
{
    const auto client = m_client;
    Json body = Json::object();
    body["receipt_config"] = std::move(receiptConfig);
    body["document"] = document.toStdString();
    RequestOptions options;
    options.headers.insert("accept", "application/pdf");
    options.extra[kResponseBytesFlag] = true;
    auto request = client->post(receiptPreviewPath(), std::move(body), std::move(options));
    const HttpResponse response = co_await std::move(request);
    if (response.bytes.isEmpty())
        throw AppException(noPreviewMessage());
    co_return response.bytes;
}

} // namespace kelvra
