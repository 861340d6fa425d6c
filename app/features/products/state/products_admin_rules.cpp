#include "features/products/state/products_admin_rules.h"

#include "data/api/endpoints/listing_export_api.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString productStatusFilterLabel(ProductStatusFilter filter)
{
    switch (filter) {
    case ProductStatusFilter::active:
        return u"Active"_s;
    case ProductStatusFilter::draft:
        return u"Draft"_s;
    case ProductStatusFilter::archived:
        return u"Archived"_s;
    case ProductStatusFilter::all:
        break;
    }
    return u"All"_s;
}

QString productStatusFilterStatus(ProductStatusFilter filter)
{
    return productStatusFilterLabel(filter).toLower();
}

ProductStatusFilter productStatusChip(const ProductModel &product)
{
    const QString &status = product.status();
    // Statuses come in lower case: the exact comparison answers nearly always.
    for (const ProductStatusFilter chip :
         {ProductStatusFilter::active, ProductStatusFilter::draft, ProductStatusFilter::archived}) {
        const QLatin1StringView wanted = chip == ProductStatusFilter::active  ? "active"_L1
                                         : chip == ProductStatusFilter::draft ? "draft"_L1
                                                                              : "archived"_L1;
        if (status.size() == wanted.size() &&
            (status == wanted || status.compare(wanted, Qt::CaseInsensitive) == 0))
            return chip;
    }
    return ProductStatusFilter::all;
}

bool productStatusFilterKeeps(ProductStatusFilter filter, const ProductModel &product)
{
    return filter == ProductStatusFilter::all || productStatusChip(product) == filter;
}

PagedRows<ProductModel> productsShown(const PagedRows<ProductModel> &products,
                                      ProductStatusFilter filter)
{
    if (filter == ProductStatusFilter::all)
        return products;
    QList<ProductModel> shown;
    for (const ProductModel &product : products) {
        if (productStatusFilterKeeps(filter, product))
            shown.append(product);
    }
    return shown;
}

QString productsCountBadge(qsizetype shown, bool hasMore, bool filtered)
{
    if (shown <= 0)
        return {};
    return QString::number(shown) + (hasMore && !filtered ? u"+"_s : QString());
}

std::optional<QString> productPriceLabel(const ProductModel &product, const QString &currency)
{
    if (!product.priceMinCents() && !product.priceMaxCents() && product.variants().isEmpty())
        return std::nullopt;
    const qint64 low = product.priceMinCents().value_or(product.displayPriceCents());
    const qint64 high = product.priceMaxCents().value_or(low);
    // Amounts are whole cents: a difference of half a cent or more is a cent apart.
    if (high != low)
        return currency + u" "_s + formatAmountCents(low) + u"\u2013"_s + formatAmountCents(high);
    return currency + u" "_s + formatAmountCents(low);
}

QString productSubtitle(const ProductModel &product)
{
    QStringList parts;
    if (product.vendor() && !product.vendor()->isEmpty())
        parts << *product.vendor();
    const qsizetype count = product.variants().size();
    parts << QString::number(count) + u" variant"_s + (count == 1 ? QString() : u"s"_s);
    if (const std::optional<VariantModel> first = product.defaultVariant();
        first && first->sku() && !first->sku()->isEmpty())
        parts << u"SKU "_s + *first->sku();
    return parts.join(u" \u00b7 "_s);
}

QString productStatusPillText(const QString &status)
{
    if (status.isEmpty())
        return u"\u2014"_s;
    return status.left(1).toUpper() + status.mid(1);
}

bool productPublishedNow(const ProductModel &product, const QDateTime &now)
{
    return product.status().toLower() == u"active"_s && product.publishedAt() &&
           *product.publishedAt() <= now;
}

std::optional<QString> productPictureUrl(const ProductModel &product)
{
    if (!product.images().isEmpty() && !product.images().first().src().isEmpty())
        return product.images().first().src();
    if (const std::optional<VariantModel> first = product.defaultVariant())
        return first->imageUrl();
    return std::nullopt;
}

ProductMenuEntries productMenuEntries(const ProductModel &product, bool canManage, bool canDelete,
                                      bool canCreateOrders, const QDateTime &now)
{
    const bool published = productPublishedNow(product, now);
    return ProductMenuEntries{.edit = canManage,
                              .duplicate = canManage,
                              .createOrder = canCreateOrders,
                              .publishNow = canManage && !published,
                              .schedulePublish = canManage && !published,
                              .unpublish = canManage && published,
                              .remove = canDelete};
}

ProductSchedule productSchedule(const QDateTime &chosen, const QDateTime &now)
{
    // A time already gone is no schedule: the product is published at once.
    if (chosen <= now)
        return {std::nullopt, u"Product published"_s};
    return {chosen, u"Publish scheduled for "_s +
                        chosen.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s)};
}

QCoro::Task<ReportExportBytes> exportProductList(ProviderContainer &container,
                                                 ProductStatusFilter filter, QString search,
                                                 QString format)
{
    const std::shared_ptr<ListingExportApi> api = container.read(listingExportApiProvider);
    const QString trimmed = search.trimmed();
    auto exporting = api->exportProducts(
        productStatusFilterStatus(filter),
        trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed), std::move(format));
    co_return co_await std::move(exporting);
}

} // namespace kelvra
