#include "features/inventory/state/inventory_levels_model.h"

#include "data/api/endpoints/listing_export_api.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

InventoryLevelsModel::InventoryLevelsModel(QList<InventoryLevel> levels,
                                           PagedRows<ProductModel> catalogue)
    : m_levels(std::move(levels))
    , m_catalogue(std::move(catalogue))
{
    struct Place {
        const ProductModel *product;
        const VariantModel *variant;
    };
    QHash<QString, Place> places;
    for (const ProductModel &product : m_catalogue) {
        for (const VariantModel &variant : product.variants())
            places.insert(variant.id(), {&product, &variant});
    }
    // With several locations a base variant's stock is its last level in the list.
    QHash<QString, qsizetype> lastLevel;
    lastLevel.reserve(m_levels.size());
    for (qsizetype i = 0; i < m_levels.size(); ++i)
        lastLevel.insert(m_levels[i].variantId(), i);

    m_rows.resize(std::size_t(m_levels.size()));
    for (qsizetype i = 0; i < m_levels.size(); ++i) {
        const InventoryLevel &level = m_levels[i];
        Row &row = m_rows[std::size_t(i)];
        row.shown = level.available().toDouble();
        row.quantities = {row.shown, level.committed().toDouble(), level.onHand().toDouble(),
                          level.incoming().toDouble()};
        const auto place = places.constFind(level.variantId());
        if (place != places.cend()) {
            row.product = place->product;
            row.variant = place->variant;
            const VariantModel &variant = *row.variant;
            if (variant.isPackVariant() && hasText(variant.parentVariantId())) {
                row.pack = true;
                double base = 0;
                if (const auto parent = lastLevel.constFind(*variant.parentVariantId());
                    parent != lastLevel.cend())
                    base = m_levels[*parent].available().toDouble();
                else if (variant.locationInventoryQuantity())
                    base = double(*variant.locationInventoryQuantity());
                else
                    base = double(variant.inventoryQuantity());
                const double size =
                    variant.packQuantity() < 1 ? 1.0 : double(variant.packQuantity());
                row.shown = std::trunc(base / size);
            }
        }
        QString text = normalizeProductSearchText(level.productTitle());
        for (const std::optional<QString> &more :
             {level.sku(), level.barcode(), std::optional<QString>(level.variantTitle())}) {
            if (more) {
                text += u'\n';
                text += normalizeProductSearchText(*more);
            }
        }
        row.searchText = std::move(text);
    }
}

const VariantModel *InventoryLevelsModel::variantOf(qsizetype row) const
{
    return m_rows[std::size_t(row)].variant;
}

const ProductModel *InventoryLevelsModel::productOf(qsizetype row) const
{
    return m_rows[std::size_t(row)].product;
}

QString InventoryLevelsModel::availableText(qsizetype row) const
{
    const Row &r = m_rows[std::size_t(row)];
    if (!r.pack)
        return u"Avail "_s +
               InventoryStockColumn::text(InventoryStockColumn::available, m_levels[row]);
    return u"Avail "_s + inventoryFigureText(r.shown) + (r.shown == 1 ? u" pack"_s : u" packs"_s);
}

QList<qsizetype> InventoryLevelsModel::filtered(InventoryStockView view,
                                                const QString &search) const
{
    const QStringList words = search.isEmpty() ? QStringList() : productSearchWords(search);
    const bool searching = !search.isEmpty();
    QList<qsizetype> rows;
    rows.reserve(m_levels.size());
    for (qsizetype i = 0; i < m_levels.size(); ++i) {
        const Row &row = m_rows[std::size_t(i)];
        const InventoryLevel &level = m_levels[i];
        if (view == InventoryStockView::lowStock &&
            !(row.shown > level.outOfStockThreshold().toDouble() &&
              row.shown <= level.lowStockThreshold().toDouble()))
            continue;
        if (view == InventoryStockView::outOfStock &&
            !(row.shown <= level.outOfStockThreshold().toDouble()))
            continue;
        if (searching &&
            (words.isEmpty() || !matchesNormalizedProductSearchText(words, row.searchText)))
            continue;
        rows.append(i);
    }
    return rows;
}

QList<qsizetype> InventoryLevelsModel::sorted(QList<qsizetype> rows, InventoryStockColumn column,
                                              bool ascending) const
{
    const InventoryStockColumn::Value value = column;
    int key = -1;
    switch (value) {
    case InventoryStockColumn::available:
        key = 0;
        break;
    case InventoryStockColumn::committed:
        key = 1;
        break;
    case InventoryStockColumn::onHand:
        key = 2;
        break;
    case InventoryStockColumn::incoming:
        key = 3;
        break;
    default:
        break;
    }
    const bool numeric = key >= 0;
    if (numeric) {
        // The keys once, not at every comparison.
        std::vector<std::pair<double, qsizetype>> keyed;
        keyed.reserve(std::size_t(rows.size()));
        for (qsizetype row : rows)
            keyed.emplace_back(m_rows[std::size_t(row)].quantities[std::size_t(key)], row);
        std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
            return ascending ? a.first < b.first : b.first < a.first;
        });
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i] = keyed[std::size_t(i)].second;
        return rows;
    }
    std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) {
        const int order = InventoryStockColumn::compare(column, m_levels[a], m_levels[b]);
        return ascending ? order < 0 : order > 0;
    });
    return rows;
}

QString inventoryFigureText(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QCoro::Task<ReportExportBytes> exportInventoryLevels(ProviderContainer &container,
                                                     QList<InventoryStockColumn> columns,
                                                     InventoryStockView view,
                                                     std::optional<QString> locationId,
                                                     QString search, QString format)
{
    QStringList keys;
    for (const InventoryStockColumn &column : InventoryStockColumn::values()) {
        if (columns.contains(column))
            keys += column.exportColumns();
    }
    const std::shared_ptr<ListingExportApi> api = container.read(listingExportApiProvider);
    auto exporting = api->exportInventory(
        std::move(format), std::move(keys), std::move(locationId),
        search.isEmpty() ? std::nullopt : std::optional<QString>(std::move(search)),
        view == InventoryStockView::lowStock ? std::optional<bool>(true) : std::nullopt,
        view == InventoryStockView::outOfStock ? std::optional<bool>(true) : std::nullopt);
    co_return co_await std::move(exporting);
}

} // namespace kelvra
