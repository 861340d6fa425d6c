#pragma once
// What the service order details dialog answers, kept by the order entry until its draft is
// sent: the guest contact, the schedule and, for a delivery, the address and instructions,
// beside the customer it linked. A text the dialog left empty is absent; a contact copied
// from a linked customer may be empty.

#include "data/models/restaurant/restaurant_customer_record.h"
#include "foundation/utils/json.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct ServiceOrderDetails {
    std::optional<QString> guestName;
    std::optional<QString> guestPhone;
    std::optional<QString> guestEmail;
    // Local time without an offset: "2025-03-05T18:30:00".
    std::optional<QString> scheduledAt;
    // A delivery's address fields by key ("street", "line2", "city", "state", "zip",
    // "country"), the empty ones left out; none for takeout.
    std::optional<QMap<QString, QString>> deliveryAddress;
    std::optional<QString> deliveryInstructions;

    // The address as the order request takes it, its keys in the dialog's order.
    Json deliveryAddressBody() const;
    bool operator==(const ServiceOrderDetails &) const = default;
};

struct ServiceOrderDetailsAnswer {
    // The customer linked in the dialog; none for a guest order.
    std::optional<RestaurantCustomerRecord> customer;
    ServiceOrderDetails details;
    bool operator==(const ServiceOrderDetailsAnswer &) const = default;
};

} // namespace kelvra
