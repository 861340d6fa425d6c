#include "data/api/endpoints/listing_export_api.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/reports_api.h"
#include "data/api/http_providers.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"
#include "foundation/utils/json.h"
#include "foundation/utils/text_utils.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

void putListingExportText(ApiClient::QueryParameters &query, const QString &key,
                          const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        query.append({key, *value});
}

} // namespace

ListingExportApi::ListingExportApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<ReportExportBytes> ListingExportApi::exportOrders(OrderExportQuery query)
{
    ApiClient::QueryParameters parameters;
    putListingExportText(parameters, u"financial_status"_s, query.financialStatus);
    putListingExportText(parameters, u"fulfillment_status"_s, query.fulfillmentStatus);
    putListingExportText(parameters, u"fulfillment_location_id"_s, query.fulfillmentLocationId);
    if (query.excludePos)
        parameters.append({u"exclude_pos"_s, u"true"_s});
    putListingExportText(parameters, u"source_name"_s, query.sourceName);
    if (query.createdAtMin)
        parameters.append({u"created_at_min"_s, toLocalIso8601(*query.createdAtMin)});
    if (query.createdAtMax)
        parameters.append({u"created_at_max"_s, toLocalIso8601(*query.createdAtMax)});
    putListingExportText(parameters, u"q"_s, query.search);
    putListingExportText(parameters, u"gateway"_s, query.gateway);
    auto exporting =
        exportListing(u"/api/v1/orders"_s, query.format, std::move(parameters), u"orders"_s);
    co_return co_await std::move(exporting);
}

QCoro::Task<ReportExportBytes>
ListingExportApi::exportCustomers(std::optional<bool> acceptsMarketing, QString format)
{
    ApiClient::QueryParameters parameters;
    if (acceptsMarketing)
        parameters.append({u"accepts_marketing"_s, *acceptsMarketing ? u"true"_s : u"false"_s});
    auto exporting = exportListing(u"/api/v1/customers"_s, std::move(format), std::move(parameters),
                                   u"customers"_s);
    co_return co_await std::move(exporting);
}

QCoro::Task<ReportExportBytes>
ListingExportApi::exportProducts(QString status, std::optional<QString> search, QString format)
{
    ApiClient::QueryParameters parameters;
    if (!status.isEmpty())
        parameters.append({u"status"_s, status});
    if (search && !search->isEmpty())
        parameters.append({u"search"_s, *search});
    auto exporting = exportListing(u"/api/v1/products"_s, std::move(format), std::move(parameters),
                                   u"products"_s);
    co_return co_await std::move(exporting);
}

QCoro::Task<ReportExportBytes>
ListingExportApi::exportInventory(QString format, QStringList columns,
                                  std::optional<QString> locationId, std::optional<QString> search,
                                  std::optional<bool> lowStock, std::optional<bool> outOfStock)
{
    const auto flag = [](bool value) { return value ? u"true"_s : u"false"_s; };
    ApiClient::QueryParameters parameters;
    if (locationId)
        parameters.append({u"location_id"_s, *locationId});
    putListingExportText(parameters, u"search"_s, search);
    parameters.append({u"by_location"_s, u"1"_s});
    for (const QString &column : columns)
        parameters.append({u"columns[]"_s, column});
    if (lowStock)
        parameters.append({u"low_stock"_s, flag(*lowStock)});
    if (outOfStock)
        parameters.append({u"out_of_stock"_s, flag(*outOfStock)});
    auto exporting = exportListing(u"/api/v1/inventory"_s, std::move(format), std::move(parameters),
                                   u"inventory"_s);
    co_return co_await std::move(exporting);
}

QCoro::Task<ReportExportBytes>
ListingExportApi::exportStockCounts(QString format, std::optional<QString> locationId)
{
    ApiClient::QueryParameters parameters;
    if (locationId)
        parameters.append({u"location_id"_s, *locationId});
    auto exporting = exportListing(u"/api/v1/inventory/counts"_s, std::move(format),
                                   std::move(parameters), u"stock_counts"_s);
    co_return co_await std::move(exporting);
}

QCoro::Task<ReportExportBytes> ListingExportApi::exportStockCountDetail(QString countId)
{
    auto exporting = exportListing(ApiConstants::inventoryCountDetail(countId), u"csv"_s, {},
                                   u"stock_count_"_s + countId.left(8));
    co_return co_await std::move(exporting);
}

QCoro::Task<ReportExportBytes> ListingExportApi::exportListing(QString path, QString format,
                                                               ApiClient::QueryParameters filters,
                                                               QString defaultStem)
{
    const bool pdf = format == u"pdf"_s;
    const QString fallback = defaultStem + u"."_s + (pdf ? u"pdf"_s : u"csv"_s);
    ApiClient::QueryParameters parameters;
    parameters.append({u"format"_s, format});
    if (pdf) {
        parameters.append({u"paper"_s, u"a4"_s});
        parameters.append({u"orientation"_s, u"auto"_s});
    }
    parameters.append(filters);

    RequestOptions options;
    options.headers.insert("accept", pdf ? "application/pdf" : "text/csv");
    options.extra[kResponseBytesFlag] = true;
    auto client = m_client;
    auto request = client->get(std::move(path), std::move(parameters), std::move(options));
    const HttpResponse response = co_await std::move(request);
    co_return ReportsApi::exportedFile(response, pdf ? u"pdf"_s : u"csv"_s, fallback);
}

const Provider<std::shared_ptr<ListingExportApi>> listingExportApiProvider(
    [](Ref &ref) { return std::make_shared<ListingExportApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"listingExportApiProvider"_s});

} // namespace kelvra
