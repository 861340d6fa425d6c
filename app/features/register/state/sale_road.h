#pragma once
// The online/offline choice of a sale and its two roads. Online the server creates the order
// under the sale's request id; offline the device records it under the same id as its local
// id. Either way the cart is emptied the moment the sale exists.

#include "data/models/money.h"
#include "data/models/order_model.h"
#include "foundation/utils/async/task_scope.h"
#include "services/sync/offline_order_service.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class CheckoutModel;
class ProviderContainer;
struct SaleSnapshot;

// Why the sale cannot go the road its connection gives it, the first that applies: the
// insurance section's own check, then what needs the server (insurance, credit, a pending
// order, loyalty, gift card and store credit). None when it may go.
std::optional<QString> saleRoadRefusal(const SaleSnapshot &sale, const CheckoutModel &model);

// Creates the order on the server (the snapshot counts as having reached it from the moment
// the request leaves) and empties the cart. Throws what the request throws; none when `life`
// ended before the request left.
QCoro::Task<std::optional<OrderModel>> recordSaleOnline(ProviderContainer &container,
                                                        std::shared_ptr<SaleSnapshot> sale,
                                                        TaskScope::Token life);

struct OfflineSaleRecord {
    OfflineOrderResult result;
    // The cash this recording put in the drawer: none for a sale recorded before under its id.
    Money netCash;
};

// Records the sale on the device, empties the cart, counts its cash in the till session and
// asks for the stock again. Throws the device's refusal as an AppException; none when `life`
// ended before the recording.
QCoro::Task<std::optional<OfflineSaleRecord>> recordSaleOffline(ProviderContainer &container,
                                                                std::shared_ptr<SaleSnapshot> sale,
                                                                TaskScope::Token life);

// The cart is emptied as soon as a sale exists, whatever became of the screen: a cart left
// full would sell the same goods again.
void saleClearCart(ProviderContainer &container);

} // namespace kelvra
