#include "data/api/restaurant/restaurant_settings_api.h"

#include "data/api/api_client.h"
#include "foundation/errors/exceptions.h"

namespace kelvra {
namespace {

Json objectBody(const Json &body, const QString &what)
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

QCoro::Task<Json> RestaurantSettingsApi::getProfile()
{
    const auto client = m_client;
    // Made outside the co_await: GCC 12 destroys default-argument temporaries twice there.
    auto request = client->get(profilePath());
    const HttpResponse response = co_await std::move(request);
    co_return objectBody(response.body, QStringLiteral("restaurant profile"));
}

} // namespace kelvra
