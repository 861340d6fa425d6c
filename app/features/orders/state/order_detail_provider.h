#pragma once
// The entries an open order sheet watches, one per order id (per product id for the line
// pictures). Each is made and loaded when first watched and dropped when nothing watches it,
// so a sheet opened again loads afresh. They belong to the signed-in store (kStoreScopedTag).

#include "data/models/order_model.h"
#include "data/models/order_timeline_model.h"
#include "data/models/product_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class ProviderContainer;

// None when the server answers without an order.
extern const Family<QString, FutureProvider<std::optional<OrderModel>>> orderDetailProvider;
// Internal events included.
extern const Family<QString, FutureProvider<QList<OrderEventModel>>> orderEventsProvider;
extern const Family<QString, FutureProvider<QList<FulfillmentModel>>> orderFulfillmentsProvider;
// The catalogue product that completes a line's picture, vendor and type. None for an empty
// id, when the product is not found, offline, or when the lookup fails: a line never reports it.
extern const Family<QString, FutureProvider<std::optional<ProductModel>>> lineItemProductProvider;

// The orders list reads page 1 again with its filters, when a list was built.
void refreshOrdersList(ProviderContainer &container);

// After a change to the order: the orders list reads page 1 again with its filters (when a
// list was built), then the order, its fulfilments and its events reload (nothing waits for
// them).
void refreshAfterOrderChange(ProviderContainer &container, const QString &orderId);

} // namespace kelvra
