#pragma once
// The server calls behind the order corrections, bound for one order as the order sheet hands
// them to the adjustment and delivery address dialogs: each call reads its repository when it
// is bound, so a call still running keeps what it needs.
//
//   orderAdjustmentCalls(container, orderId)   preview, commit, product search (20 a page)
//   deliveryAddressCalls(container, orderId)   preview, commit
//   adjustmentLocation(order, selected)        the stock location the picker searches

#include "data/models/location_model.h"
#include "data/models/order_model.h"
#include "features/orders/state/order_adjustment_form.h"
#include "features/orders/state/preview_commit_controller.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class ProviderContainer;

struct PreviewCommitCalls {
    PreviewCommitController::PreviewCall preview;
    PreviewCommitController::CommitCall commit;
};

struct OrderAdjustmentCalls {
    PreviewCommitCalls calls;
    AdjustmentProductSearch searchProducts;
};

OrderAdjustmentCalls orderAdjustmentCalls(ProviderContainer &container, const QString &orderId);
PreviewCommitCalls deliveryAddressCalls(ProviderContainer &container, const QString &orderId);

struct AdjustmentLocation {
    std::optional<QString> id;
    QString name;
};
// The first line's location ("Order location"), else the device's selected location, else
// none ("Location unavailable").
AdjustmentLocation adjustmentLocation(const OrderModel &order,
                                      const std::optional<LocationModel> &selected);

} // namespace kelvra
