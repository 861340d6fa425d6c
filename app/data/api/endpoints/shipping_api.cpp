#include "data/api/endpoints/shipping_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The "data" list's objects read as records; anything else in the list is skipped.
template<class R> QList<R> shippingListOf(const Json &body)
{
    QList<R> out;
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        return out;
    for (const Json &element : data) {
        if (element.is_object())
            out << R::fromJson(element);
    }
    return out;
}

} // namespace

ShippingApi::ShippingApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<ShippingCalculateResult>
ShippingApi::calculate(QString countryCode, std::optional<QString> provinceCode, double orderTotal)
{
    Json body = Json::object();
    body["country_code"] = countryCode.toStdString();
    if (provinceCode && !provinceCode->isEmpty())
        body["province_code"] = provinceCode->toStdString();
    body["order_total"] = orderTotal;
    auto call = postJson(m_client, u"/api/v1/shipping/calculate"_s, std::move(body));
    const Json answer = co_await std::move(call);
    co_return ShippingCalculateResult::fromJson(answer);
}

QCoro::Task<QList<ShippingZone>> ShippingApi::listZones()
{
    auto call = getJson(m_client, u"/api/v1/shipping/zones"_s);
    const Json answer = co_await std::move(call);
    co_return shippingListOf<ShippingZone>(answer);
}

QCoro::Task<QList<ShippingRate>> ShippingApi::listZoneRates(QString zoneId)
{
    // Built before the request exists: an empty id is refused here.
    const QString path = ApiConstants::shippingZoneRates(zoneId);
    auto call = getJson(m_client, path);
    const Json answer = co_await std::move(call);
    co_return shippingListOf<ShippingRate>(answer);
}

QCoro::Task<QList<ShippingZone>> ShippingApi::listZonesWithRates()
{
    // A copy: the caller may drop this API while the requests run.
    auto api = std::make_shared<ShippingApi>(m_client);
    auto listing = api->listZones();
    const QList<ShippingZone> zones = co_await std::move(listing);
    if (zones.isEmpty())
        co_return zones;

    // Tasks start at once, so every rates request is in flight before the first is awaited.
    std::vector<QCoro::Task<QList<ShippingRate>>> pending;
    pending.reserve(zones.size());
    std::exception_ptr firstFailure;
    for (const ShippingZone &zone : zones) {
        try {
            pending.push_back(api->listZoneRates(zone.id()));
        } catch (...) {
            firstFailure = std::current_exception();
            break;
        }
    }
    // Every started request is waited for, so none outlives the call.
    QList<QList<ShippingRate>> rates;
    for (auto &task : pending) {
        try {
            rates << co_await std::move(task);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);

    QList<ShippingZone> out;
    out.reserve(zones.size());
    for (qsizetype i = 0; i < zones.size(); ++i)
        out << zones[i].copyWith({.rates = rates[i]});
    co_return out;
}

const Provider<std::shared_ptr<ShippingApi>> shippingApiProvider(
    [](Ref &ref) { return std::make_shared<ShippingApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"shippingApiProvider"_s});

} // namespace kelvra
