#include "features/inventory/state/stock_count_fill.h"

#include "data/api/endpoints/inventory_api.h"
#include "data/api/endpoints/inventory_api_provider.h"
#include "data/api/endpoints/product_api.h"
#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/product_codec.h"
#include "data/models/product_image_url.h"
#include "data/models/record_format_exception.h"
#include "data/repositories/location_repository.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/inventory_batch_views_model.h"
#include "foundation/state/future_settled.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/json.h"
#include "session/entries/location_repository_provider.h"
#include "session/selected_location_notifier.h"

#include <QtCore/QSet>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString countFillPlural(int count, const QString &word)
{
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : u"s"_s);
}

// A batch summary's quantity: a number or numeric text, absent or null as 0.
double countSummaryFigure(const Json &row, std::string_view key)
{
    const Json &value = json::member(row, key);
    if (value.is_null())
        return 0;
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        if (const std::optional<double> read = recordStockQuantity(json::toQString(value)))
            return *read;
    }
    throw RecordFormatException(u"batch summary: "_s + QString::fromUtf8(key.data(), key.size()) +
                                u" is not a number"_s);
}

// The batch's available plus committed at the location; 0 when the summary does not list it.
double countBatchOnHand(const Json &answer, const QString &batchId)
{
    const Json &batches = json::member(json::member(answer, "data"), "batches");
    if (!batches.is_array())
        return 0;
    for (const Json &row : batches) {
        if (!row.is_object() || json::textOf(json::member(row, "batch_id")) != batchId)
            continue;
        return countSummaryFigure(row, "total_available") +
               countSummaryFigure(row, "total_committed");
    }
    return 0;
}

QString countTitleOr(const std::optional<QString> &text, const QString &fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

} // namespace

QList<CountLine> onHandCountLines(const QList<CountLine> &existing,
                                  const QList<InventoryLevel> &levels)
{
    QSet<QString> before;
    before.reserve(existing.size());
    for (const CountLine &line : existing)
        before.insert(line.variantId);
    QList<CountLine> added;
    for (const InventoryLevel &level : levels) {
        if (before.contains(level.variantId()))
            continue;
        CountLine line;
        line.variantId = level.variantId();
        line.productTitle = level.productTitle();
        if (!level.variantTitle().isEmpty())
            line.variantTitle = level.variantTitle();
        line.sku = level.sku();
        line.expectedOnHand = level.onHand().toDouble();
        added << std::move(line);
    }
    return added;
}

QCoro::Task<CountCatalogue> loadCountCatalogue(ProviderContainer &container, QString locationId)
{
    const auto repository = container.read(locationRepositoryProvider);
    const auto products = container.read(productApiProvider);
    CountCatalogue catalogue;
    auto levelsRead = repository->getInventoryLevels(locationId, true, false);
    const QList<InventoryLevel> levels = co_await std::move(levelsRead);
    catalogue.onHandByVariant.reserve(levels.size());
    for (const InventoryLevel &level : levels)
        catalogue.onHandByVariant.insert(level.variantId(), level.onHand().toDouble());
    // Straight from the server: a page the device answered from its own copy would make a
    // count of a catalogue that may be stale or cut short.
    for (int page = 1; page <= kCountCatalogueMaxPages; ++page) {
        auto request =
            products->getProducts(locationId, kCountCataloguePageSize, u"active"_s, false, page);
        Json answer = co_await std::move(request);
        auto reading = runInThreadPool([answer = std::move(answer)]() mutable {
            const Json held = std::move(answer);
            return productsOfAnswerList(json::member(held, "data"));
        });
        const QList<ProductModel> read = co_await std::move(reading);
        catalogue.products << read;
        if (read.size() < kCountCataloguePageSize)
            break;
    }
    co_return catalogue;
}

CatalogueCountLines catalogueCountLines(const QList<CountLine> &existing,
                                        const QList<ProductModel> &products,
                                        const QHash<QString, double> &onHandByVariant)
{
    QSet<QString> taken;
    taken.reserve(existing.size() + products.size() * 2);
    for (const CountLine &line : existing) {
        if (!line.batchId)
            taken.insert(line.variantId);
    }
    CatalogueCountLines out;
    for (const ProductModel &product : products) {
        QStringList imageUrls;
        for (const ProductImage &image : product.images())
            imageUrls << image.src();
        for (const VariantModel &variant : product.variants()) {
            if (variant.isPackVariant() || variant.parentVariantId()) {
                ++out.skippedPacks;
                continue;
            }
            if (taken.contains(variant.id()))
                continue;
            taken.insert(variant.id());
            CountLine line;
            line.variantId = variant.id();
            line.productTitle = product.title();
            if (!variant.title().isEmpty())
                line.variantTitle = variant.title();
            line.sku = variant.sku();
            line.imageUrl = resolveVariantImageUrl(product, variant);
            line.imageUrls = imageUrls;
            line.expectedOnHand = onHandByVariant.value(variant.id(), 0.0);
            out.added << std::move(line);
        }
    }
    return out;
}

QCoro::Task<CatalogueCountLines> catalogueCountLinesOffThread(QList<CountLine> existing,
                                                              CountCatalogue catalogue)
{
    auto merging =
        runInThreadPool([existing = std::move(existing), catalogue = std::move(catalogue)]() {
            return catalogueCountLines(existing, catalogue.products, catalogue.onHandByVariant);
        });
    co_return co_await std::move(merging);
}

QString catalogueCountMessage(int added, int skippedPacks)
{
    QString text = added > 0
                       ? u"Added "_s + countFillPlural(added, u"variant"_s) + u" to the count"_s
                       : u"All catalog variants are already in the count"_s;
    if (skippedPacks > 0)
        text += u" (skipped "_s + countFillPlural(skippedPacks, u"pack variant"_s) + u')';
    return text;
}

QCoro::Task<> countLocationsSettled(ProviderContainer &container)
{
    auto settling = settledFuture(container, locationsProvider);
    co_await std::move(settling);
}

QCoro::Task<QList<CountLine>> reversalCountLines(ProviderContainer &container,
                                                 StockCountPrefill prefill, QString locationId)
{
    const auto repository = container.read(locationRepositoryProvider);
    const auto api = container.read(inventoryApiProvider);
    auto levelsRead = repository->getInventoryLevels(locationId, true, false);
    const QList<InventoryLevel> levels = co_await std::move(levelsRead);
    QHash<QString, InventoryLevel> levelOf;
    levelOf.reserve(levels.size());
    for (const InventoryLevel &level : levels)
        levelOf.insert(level.variantId(), level);
    QList<CountLine> lines;
    lines.reserve(prefill.lines.size());
    for (const StockCountReversalLine &reversed : prefill.lines) {
        const auto level = levelOf.constFind(reversed.variantId());
        CountLine line;
        line.variantId = reversed.variantId();
        const QString fromLevel = level != levelOf.constEnd() ? level->productTitle() : QString();
        line.productTitle = countTitleOr(
            reversed.productTitle(),
            !fromLevel.isEmpty() ? fromLevel : countTitleOr(reversed.variantSku(), line.variantId));
        line.variantTitle = reversed.variantTitle();
        line.sku = reversed.variantSku();
        line.batchId = reversed.batchId();
        line.batchNumber = reversed.batchNumber();
        line.counted = reversed.counted();
        if (reversed.batchId()) {
            auto summary = api->getVariantBatchSummary(reversed.variantId(), locationId);
            const Json answer = co_await std::move(summary);
            line.expectedOnHand = countBatchOnHand(answer, *reversed.batchId());
        } else {
            line.expectedOnHand = level != levelOf.constEnd() ? level->onHand().toDouble() : 0.0;
        }
        lines << std::move(line);
    }
    co_return lines;
}

QString countSheetFileName(const std::optional<QString> &locationName)
{
    const QString lower = locationName ? locationName->toLower() : u"location"_s;
    QString name;
    name.reserve(lower.size());
    bool inRun = false;
    for (const QChar c : lower) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (kept)
            name += c;
        else if (!inRun)
            name += u'_';
        inRun = !kept;
    }
    return u"stock_count_"_s + name + u".csv"_s;
}

QCoro::Task<int> countUnbatchedItems(ProviderContainer &container, QString locationId)
{
    const auto api = container.read(inventoryApiProvider);
    auto reading = api->getUnbatchedStock(std::move(locationId), std::nullopt);
    const Json answer = co_await std::move(reading);
    const Json &items = json::member(json::member(answer, "data"), "items");
    co_return items.is_array() ? int(items.size()) : 0;
}

QCoro::Task<> openCountOpeningBatches(ProviderContainer &container, QString locationId)
{
    auto opening =
        openLegacyStock(container, std::move(locationId), std::nullopt, newIdempotencyKey());
    co_await std::move(opening);
}

QCoro::Task<QByteArray> downloadCountSheet(ProviderContainer &container, QString locationId)
{
    const auto api = container.read(inventoryApiProvider);
    auto reading = api->downloadCountTemplate(std::move(locationId));
    QByteArray bytes = co_await std::move(reading);
    if (bytes.isEmpty())
        throw AppException(QString::fromLatin1(count_fill_texts::emptySheet));
    co_return bytes;
}

QString countSheetFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        const std::optional<HttpResponse> &response = request.response();
        const Json body = response ? response->body : Json();
        if (body.is_object() && body.contains("message")) {
            const Json &errors = json::member(body, "errors");
            if (errors.is_object() && !errors.empty()) {
                const Json &first = errors.begin().value();
                if (!first.is_array())
                    return json::textOf(first);
                if (!first.empty())
                    return json::textOf(first.front());
            }
            return json::textOf(json::member(body, "message"));
        }
        if (request.message() && !request.message()->isEmpty())
            return *request.message();
        return QString::fromUtf8(request.what());
    } catch (...) {
    }
    return failureSentence(failure);
}

} // namespace kelvra
