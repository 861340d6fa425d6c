#pragma once
// The levels tab's rows over one load of the workspace's levels and the catalogue: each
// level's shown available figure (a pack variant in whole packs of its base's stock), its
// search text and its sort keys, all made once per change of either, so a keystroke or a tap
// on a header only filters or orders row numbers.

#include "data/models/inventory_level_model.h"
#include "data/models/product_model.h"
#include "data/models/reports/report_export.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <optional>
#include <vector>

namespace kelvra {

class ProviderContainer;

class InventoryLevelsModel {
public:
    InventoryLevelsModel() = default;
    InventoryLevelsModel(QList<InventoryLevel> levels, PagedRows<ProductModel> catalogue);

    const QList<InventoryLevel> &levels() const { return m_levels; }
    qsizetype size() const { return m_levels.size(); }

    // The catalogue's variant and product of a row; null when the catalogue has none.
    const VariantModel *variantOf(qsizetype row) const;
    const ProductModel *productOf(qsizetype row) const;
    bool isPack(qsizetype row) const { return m_rows[std::size_t(row)].pack; }
    // A pack variant: its base's available stock divided by the pack size, the fraction
    // dropped; any other level: its own available figure.
    double displayAvailable(qsizetype row) const { return m_rows[std::size_t(row)].shown; }
    // "Avail 12"; a pack "Avail 3 packs" ("1 pack").
    QString availableText(qsizetype row) const;

    // The rows that pass the view and the search (trimmed, lower-cased; empty lets all
    // through), in the loaded order.
    QList<qsizetype> filtered(InventoryStockView view, const QString &search) const;
    // `rows` by the column's comparison, reversed when descending; rows with equal keys keep
    // their order among themselves.
    QList<qsizetype> sorted(QList<qsizetype> rows, InventoryStockColumn column,
                            bool ascending) const;

private:
    struct Row {
        double shown = 0;
        // The quantity columns' sort keys.
        std::array<double, 4> quantities{};
        bool pack = false;
        const ProductModel *product = nullptr; // held by m_catalogue
        const VariantModel *variant = nullptr;
        QString searchText; // normalised texts joined by line breaks
    };

    QList<InventoryLevel> m_levels;
    PagedRows<ProductModel> m_catalogue;
    std::vector<Row> m_rows;
};

// The plain number text of a shown figure: no grouping, a fraction only when there is one.
QString inventoryFigureText(double value);

// The levels tab's export: the visible columns' keys in order, the working location (none: all
// locations), the search (empty: none) and the view's flag.
QCoro::Task<ReportExportBytes> exportInventoryLevels(ProviderContainer &container,
                                                     QList<InventoryStockColumn> columns,
                                                     InventoryStockView view,
                                                     std::optional<QString> locationId,
                                                     QString search, QString format);

} // namespace kelvra
