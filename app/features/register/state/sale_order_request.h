#pragma once
// The two requests a sale can become: the order the server creates (online) and the sale the
// device records (offline), both built from the submission's snapshot. The customer's server
// id is looked up first, since a customer made offline may have one by now.

#include "data/models/customer_model.h"
#include "data/models/sale/cart_state.h"
#include "data/repositories/order_repository.h"
#include "services/sync/offline_order_service.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
struct SaleSnapshot;

// The server's id of a cart customer: a UUID as it is; an id made offline once the replay
// has created it on the server (its outbox row keeps the id); none otherwise.
QCoro::Task<std::optional<QString>> saleServerCustomerId(std::shared_ptr<AppDatabase> database,
                                                         std::optional<QString> id);

// The cart's shipping address, else for a shipped sale the customer's default or first one.
std::optional<CustomerAddress> saleShippingAddress(const CartState &cart);

// The order body: lines, financial status, fulfilment, the credits and legs as transactions
// (none while pending), discounts, note, staff, till session, tip, gateway, insurance,
// shipping and the sale's request id as its "Idempotency-Key".
CreateOrderRequest saleOrderRequest(const SaleSnapshot &sale, std::optional<QString> customerId);

// The device's sale under the sale's request id as its local id. The change goes back out of
// the cash legs, so the device is given the tender. `customerId` is the one to record: the
// server's when known, else the cart's own.
OfflineOrderRequest saleOfflineOrderRequest(const SaleSnapshot &sale, QString actor,
                                            std::optional<QString> customerId);

} // namespace kelvra
