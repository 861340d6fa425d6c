#pragma once
// What an order's fulfilment screens decide without widgets: how the lines fall into
// location groups, which actions an order still allows, where a reservation may move, what a
// tracking edit changes and which customer search is worth sending.

#include "data/models/customer_model.h"
#include "data/models/location_model.h"
#include "data/models/order_model.h"
#include "data/models/order_timeline_model.h"
#include "data/repositories/order_repository.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// Not yet handed over: no status, or "unfulfilled" ("partial" counts as handled).
bool isOutstandingOrderLine(const LineItemModel &line);
// The line's location record's name; else "Location " + its id; else "Location not
// recorded".
QString orderLineLocationName(const LineItemModel &line);

// The lines reserved at one location, in the order's line order. The key is the lines'
// location id (or their location record's id); lines with neither share the null key.
struct OrderFulfillmentGroup {
    std::optional<QString> locationKey;
    QList<LineItemModel> lines;

    // The group's lines still to hand over, in order.
    QList<LineItemModel> outstandingLines() const;
    // The heading's location: that of the group's first line.
    QString locationName() const;
};

// Groups in the order their key first occurs in the line list.
QList<OrderFulfillmentGroup> orderFulfillmentGroups(const OrderModel &order);

struct OrderFulfillmentAvailability {
    bool canAct = false;         // the section may fulfil or move at all
    bool canFulfillHere = false; // "Fulfill these items" (never for a pickup order)
    bool canMove = false;        // "Change fulfillment location"
    // The notice that location fulfilment needs the updated retail server.
    bool showsServerNotice = false;
};
OrderFulfillmentAvailability orderFulfillmentAvailability(const OrderModel &order, bool canFulfill);

// The store's active locations other than `currentLocationId`, in the list's order; for an
// order of an online channel only those that fulfil online orders.
QList<LocationModel> eligibleFulfillmentLocations(const OrderModel &order,
                                                  const QList<LocationModel> &locations,
                                                  const std::optional<QString> &currentLocationId);
// "Fulfillment reassigned to " + the location's name.
QString fulfillmentReassignReason(const LocationModel &location);

// The edit dialog's three fields, trimmed; absent where that leaves nothing.
struct FulfillmentEditResult {
    std::optional<QString> carrier;
    std::optional<QString> number;
    std::optional<QString> url;
};
// A field's trimmed text, absent when empty.
std::optional<QString> fulfillmentEditField(const QString &typed);
// Only what differs from the fulfilment as shown: a changed field is set, a field that held
// text and was emptied is cleared (sent as null), an untouched one is left out.
FulfillmentTrackingChange fulfillmentTrackingChange(const FulfillmentModel &current,
                                                    const FulfillmentEditResult &edit);

// The customer search text worth sending: trimmed, at least two characters; else none.
std::optional<QString> customerSearchQuery(const QString &typed);
inline constexpr int kAssignCustomerSearchLimit = 25;

// The customer chosen in the assign dialog and the two choices that go with it.
struct AssignCustomerResult {
    QString customerId;
    bool syncContactFromCustomer = true;
    bool awardLoyalty = false;
};
// "Current: " line of the assign dialog: the embedded customer's name, else the order's
// customer name, trimmed; "Walk-in" when that leaves nothing.
QString assignCustomerCurrentName(const OrderModel &order);
// Paid as far as loyalty goes: flagged paid or financial status "paid".
bool orderCountsAsPaid(const OrderModel &order);
// The first letter of a customer's display name in upper case; "?" for an empty name.
QString customerAvatarLetter(const CustomerModel &customer);
// E-mail and phone that are not empty, joined with " • ".
QString customerContactLine(const CustomerModel &customer);

} // namespace kelvra
