#pragma once
// Where the inventory workspace stands: the back office's tab (kept for the run, written by the
// overview and the dashboard to open a tab), the workspace shell's six destinations and which
// one an address is on, and the two facts the workspace takes from the catalogue's side.

#include "data/models/product_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

// The back office's inventory tabs, in tab order.
enum class InventorySection { overview, receive, transfers, counts, stock };

QString inventorySectionLabel(InventorySection section);
// The shell's destination of the same name.
QString inventorySectionRoute(InventorySection section);
const QList<InventorySection> &inventorySections();

class InventorySectionHolder final : public Notifier<InventorySection> {
public:
    InventorySectionHolder()
        : Notifier<InventorySection>(InventorySection::overview)
    {}
    void select(InventorySection section) { setState(section); }
};

// Starts on the overview; lasts for the run (no store owns it).
extern const NotifierProvider<InventorySectionHolder> inventorySectionProvider;

struct InventoryDestination {
    QString label;
    QString route;
};

// Overview, Stock, Receive, Transfers, Counts, Expiration.
const QList<InventoryDestination> &inventoryDestinations();
inline constexpr int kInventoryBarDestinations = 4;

// The destination an address is on: the longest route the address's path equals or continues
// with "/"; the query and fragment play no part. Nothing matching is the overview (0).
int inventoryDestinationIndex(const QString &location);

// The catalogue's products as the register has loaded them (pack variants, pictures), and
// whether the user may create products. Both belong to areas above this one: the program sets
// them where it builds its container; unset, there is no catalogue and no product creation.
extern const Provider<PagedRows<ProductModel>> inventoryCatalogueProvider;
extern const Provider<bool> inventoryCanCreateProductsProvider;
// Loads the catalogue above afresh (after a product was made on the way); unset, nothing.
using InventoryCatalogueRefresh = std::function<QCoro::Task<>()>;
extern const Provider<std::shared_ptr<const InventoryCatalogueRefresh>>
    inventoryCatalogueRefreshProvider;

} // namespace kelvra
