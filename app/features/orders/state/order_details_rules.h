#pragma once
// What the order details correction decides without widgets: whether an order may still be
// corrected, whether its addresses may, which fields the correction offers with the values
// they start from, and the changes map a save sends (only what differs from the start).

#include "data/models/order_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// Not cancelled or closed, and not refunded in whole or in part.
bool canEditOrderDetails(const OrderModel &order);
// As above, and nothing handed over yet: no fulfilment, not ready for pickup, not picked up.
bool canEditOrderAddresses(const OrderModel &order);
// No shipping address yet, a shipping order (or no fulfilment type), addresses editable.
bool offersAddDeliveryAddress(const OrderModel &order);
// The shipping address fields: addresses editable and not a local delivery.
bool canEditOrderShippingAddress(const OrderModel &order);

// One correctable value: "email", "phone", "note", "reason", or an address part such as
// "shipping_address.first_name". `start` is absent when the order has no value.
struct OrderDetailsField {
    QString key;
    std::optional<QString> start;
};

// The address parts a correction offers, in their order.
const QStringList &orderDetailsAddressParts();
// "email", "phone", "note", "reason", then six parts of the shipping address and six of the
// billing address, each only when the order has that address.
QList<OrderDetailsField> orderDetailsFields(const OrderModel &order);

// Each field but "reason" whose trimmed text (null when empty) differs from its start value;
// plain keys set directly, dotted keys nested under the part before the dot.
// `current` holds the fields' texts by key.
Json orderDetailsChanges(const QList<OrderDetailsField> &fields,
                         const QHash<QString, QString> &current);

// Empty, or one "@" with text around it, a dot after it and no white space anywhere.
bool isValidOrderEmail(const QString &trimmedEmail);

} // namespace kelvra
