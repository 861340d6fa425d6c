#include "data/api/endpoints/pos_api.h"

#include "core/constants/api_constants.h"
#include "core/state/ref.h"
#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/models/record_format_exception.h"

namespace kelvra {

PosApi::PosApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> PosApi::getLocations()
{
    auto client = m_client;
    auto request = client->get(QStringLiteral("/api/v1/inventory/locations"));
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.body);
}

QCoro::Task<Json> PosApi::getInventoryByLocation(QString locationId, int perPage, int page,
                                                 QString status, bool outOfStock,
                                                 std::optional<QString> productId)
{
    // Built before the request exists: an empty id is refused here.
    const QString path = ApiConstants::inventoryByLocation(locationId);
    ApiClient::QueryParameters query{{QStringLiteral("page"), QString::number(page)},
                                     {QStringLiteral("per_page"), QString::number(perPage)},
                                     {QStringLiteral("status"), status}};
    if (outOfStock)
        query.append({QStringLiteral("out_of_stock"), QStringLiteral("true")});
    if (productId)
        query.append({QStringLiteral("product_id"), *productId});
    auto client = m_client;
    auto request = client->get(path, query);
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.body);
}

QCoro::Task<Json> PosApi::getOrderFields()
{
    auto client = m_client;
    auto request = client->get(QStringLiteral("/api/v1/pos/app-config/order-fields"));
    HttpResponse response = co_await std::move(request);
    if (response.body.is_null())
        throw RecordFormatException(QStringLiteral("Order fields: the server sent no answer"));
    co_return std::move(response.body);
}

const Provider<std::shared_ptr<PosApi>> posApiProvider(
    [](Ref &ref) { return std::make_shared<PosApi>(ref.read(apiClientProvider)); },
    ProviderOptions{QStringLiteral("posApiProvider")});

} // namespace kelvra
