#include "data/api/restaurant/modifier_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/menu_api.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "foundation/errors/exceptions.h"

namespace kelvra {
namespace {

bool modifierApiBodyIsEmpty(const Json &body)
{
    return body.is_null() || (body.is_string() && body.get_ref<const std::string &>().empty());
}

// A written group or option answers with an object or nothing; anything else (a captive
// portal's page) is not taken for a success.
Json modifierApiWriteAnswer(const Json &body)
{
    if (modifierApiBodyIsEmpty(body))
        return Json::object();
    if (!body.is_object())
        throw FormatException(QStringLiteral("The modifier answer is not a JSON object."));
    return body;
}

// Deletions count on their status alone.
Json modifierApiDeleteAnswer(const Json &body)
{
    return body.is_object() ? body : Json::object();
}

// The defaults first, then the caller's entries; one of the same key takes the default's place.
Json modifierApiBodyOver(Json defaults, const Json &fields)
{
    if (fields.is_object()) {
        for (const auto &[key, value] : fields.items())
            defaults[key] = value;
    }
    return defaults;
}

} // namespace

ModifierApi::ModifierApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Each call copies the client before its first await and builds the request outside the
// co_await: GCC 12 destroys default-argument temporaries inside a co_await expression twice.
// Paths are built inside the coroutine, so a refused id fails the call's task.

QCoro::Task<Json> ModifierApi::createGroup(Json fields, QString name)
{
    const auto client = m_client;
    Json defaults = Json::object();
    defaults["name"] = name.toStdString();
    defaults["selection_type"] = "single";
    auto request = client->post(MenuApi::modifierGroupsPath(),
                                modifierApiBodyOver(std::move(defaults), fields));
    const HttpResponse response = co_await std::move(request);
    co_return modifierApiWriteAnswer(response.body);
}

QCoro::Task<Json> ModifierApi::updateGroup(QString groupId, Json fields)
{
    const auto client = m_client;
    auto request = client->put(RestaurantApiEndpoints::modifierGroup(groupId), std::move(fields));
    const HttpResponse response = co_await std::move(request);
    co_return modifierApiWriteAnswer(response.body);
}

QCoro::Task<Json> ModifierApi::deleteGroup(QString groupId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::modifierGroup(groupId));
    const HttpResponse response = co_await std::move(request);
    co_return modifierApiDeleteAnswer(response.body);
}

QCoro::Task<Json> ModifierApi::addOption(QString groupId, Json fields, QString name)
{
    const auto client = m_client;
    Json defaults = Json::object();
    defaults["name"] = name.toStdString();
    defaults["price_adjustment"] = 0;
    auto request = client->post(RestaurantApiEndpoints::modifierGroupOptions(groupId),
                                modifierApiBodyOver(std::move(defaults), fields));
    const HttpResponse response = co_await std::move(request);
    co_return modifierApiWriteAnswer(response.body);
}

QCoro::Task<Json> ModifierApi::updateOption(QString groupId, QString optionId, Json fields)
{
    const auto client = m_client;
    auto request = client->put(RestaurantApiEndpoints::modifierGroupOption(groupId, optionId),
                               std::move(fields));
    const HttpResponse response = co_await std::move(request);
    co_return modifierApiWriteAnswer(response.body);
}

QCoro::Task<Json> ModifierApi::deleteOption(QString groupId, QString optionId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::modifierGroupOption(groupId, optionId));
    const HttpResponse response = co_await std::move(request);
    co_return modifierApiDeleteAnswer(response.body);
}

} // namespace kelvra
