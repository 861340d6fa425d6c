#pragma once
// Adjustments: the paged list per filter, one adjustment, and the controller that changes a
// variant's stock by an amount or sets it to a counted figure. Each change carries the request
// id of the user action that made it: made once when the user confirms, sent again by that
// action's retry after an uncertain outcome, never by a later action with the same figures.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/paginated_result.h"
#include "data/repositories/inventory_movements_repository.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

struct AdjustmentsFilter {
    std::optional<QString> locationId; // none: every location
    int page = 1;
    int perPage = 50;

    bool operator==(const AdjustmentsFilter &) const = default;
};

inline std::size_t qHash(const AdjustmentsFilter &filter, std::size_t seed = 0)
{
    return qHashMulti(seed, filter.locationId.value_or(QString()), filter.locationId.has_value(),
                      filter.page, filter.perPage);
}

extern const Family<AdjustmentsFilter, FutureProvider<PaginatedResult<InventoryAdjustment>>>
    adjustmentsProvider;
extern const Family<QString, FutureProvider<InventoryAdjustment>> adjustmentDetailProvider;

// One confirmed quantity change and the request id its attempts go under.
struct InventoryQuantityAction {
    InventoryQuantityChange change;
    QString requestId;
};

// A new action for `change`, under a fresh request id.
InventoryQuantityAction newInventoryQuantityAction(InventoryQuantityChange change);

class InventoryMutationController final : public InventoryWriteController {
public:
    using InventoryWriteController::InventoryWriteController;

    // `action.change.change` is the signed amount; its sign and size are the server's to judge.
    QCoro::Task<InventoryMutationResult> adjustQuantity(InventoryQuantityAction action);
    // `action.change.change` is the counted quantity.
    QCoro::Task<InventoryMutationResult> setQuantity(InventoryQuantityAction action);

    // The stock refresh, then every adjustment list.
    static void invalidateAfterWrite(ProviderContainer &container);
};

extern const NotifierProvider<InventoryMutationController> inventoryMutationControllerProvider;

} // namespace kelvra
