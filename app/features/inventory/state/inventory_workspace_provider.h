#pragma once
// The inventory screens' workspace: the working location (chosen apart from the register's
// selling location, or all locations for reading), its stock levels, and the stock table's
// columns, view and tab. The column set, view and tab last for the run; the location choice
// goes back to following the register on every change of store.

#include "data/models/inventory_level_model.h"
#include "data/models/location_model.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// The stock table's columns, in the order of the table and of the column chooser.
class InventoryStockColumn {
public:
    enum Value {
        product,
        sku,
        location,
        available,
        committed,
        onHand,
        incoming,
        unit,
        vendor,
        productType,
        barcode,
        status,
    };

    constexpr InventoryStockColumn(Value value)
        : m_value(value)
    {}
    constexpr operator Value() const { return m_value; }

    // All twelve, in order.
    static const QList<InventoryStockColumn> &values();

    // The column heading and the chooser's entry.
    QString label() const;
    // The keys this column adds to the stock export's "columns", in order.
    QStringList exportColumns() const;

    // A level's cell: "-" for a missing text ("units" for a missing unit); quantities as sent
    // (5 as "5", 5.0 as "5.0"); the product cell is its title, a line break and the variant's.
    static QString text(InventoryStockColumn column, const InventoryLevel &level);
    // Negative, zero or positive: the product column by product title alone, quantities by
    // value, the others by cell text (by character code). No second key.
    static int compare(InventoryStockColumn column, const InventoryLevel &a,
                       const InventoryLevel &b);

private:
    Value m_value;
};

enum class InventoryStockView { all, lowStock, outOfStock };

// The working location choice: none follows the register's selling location, "all" is every
// location (read-only), any other text a location id.
inline constexpr auto kAllInventoryLocations = "all";

class InventoryLocationSelection final : public Notifier<std::optional<QString>> {
public:
    InventoryLocationSelection()
        : Notifier<std::optional<QString>>(std::nullopt)
    {}
    // Never changes the register's selling location.
    void select(std::optional<QString> choice) { setState(std::move(choice)); }
};

// None again after every change of the selected store.
extern const NotifierProvider<InventoryLocationSelection> inventoryLocationSelectionProvider;
// None for "all", and while the active locations have not loaded or there are none; else the
// chosen location (none: the selling location), falling back to the first active one.
extern const Provider<std::optional<LocationModel>> inventoryLocationProvider;
extern const Provider<std::optional<QString>> inventoryLocationIdProvider;
// Every level of the working location, or of every active location for "all", each tagged
// with its location's id and name. Online every read goes to the server and one failing read
// fails the whole; offline the held copies serve (empty without one).
extern const FutureProvider<QList<InventoryLevel>> inventoryWorkspaceLevelsProvider;

class InventoryStockColumns final : public Notifier<QList<InventoryStockColumn>> {
public:
    InventoryStockColumns();
    // Shows or hides one column, keeping the table's order; the product column stays.
    void toggle(InventoryStockColumn column);
};

class InventoryStockViewHolder final : public Notifier<InventoryStockView> {
public:
    InventoryStockViewHolder()
        : Notifier<InventoryStockView>(InventoryStockView::all)
    {}
    void select(InventoryStockView view) { setState(view); }
};

// 0 levels, 1 batches, 2 adjustments.
class InventoryStockTab final : public Notifier<int> {
public:
    InventoryStockTab()
        : Notifier<int>(0)
    {}
    void select(int tab) { setState(tab); }
};

// First product, SKU, location, available, committed, on hand, incoming and unit.
extern const NotifierProvider<InventoryStockColumns> inventoryStockColumnsProvider;
extern const NotifierProvider<InventoryStockViewHolder> inventoryStockViewProvider;
extern const NotifierProvider<InventoryStockTab> inventoryStockTabProvider;

} // namespace kelvra
