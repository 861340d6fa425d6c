#pragma once
// The delivery board's deliveries, drivers, zones and figures, and the catering board's events
// and figures, read leniently from the backend's maps: a member that is missing or null is
// absent, a present one shows in its text form (12 or 12.5), and a wrong-shaped answer reads
// as empty rather than failing. Amounts are whole cents.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

namespace serviceboard {

// The JSON-object elements of a list, in order; anything that is no list gives none.
QList<Json> asList(const Json &value);
// A copy of an object; anything else an empty object.
Json asMap(const Json &value);
// The answer's "data" member, else its `other` member (`other` null: the whole answer).
const Json &dataOr(const Json &answer, const char *other);
// The text form of the first present member of `keys`; none when all are absent.
std::optional<QString> firstText(const Json &object, std::initializer_list<const char *> keys);

} // namespace serviceboard

struct DeliveryRecord {
    // "id"; empty when absent (the row then offers no step).
    QString id;
    // "order_number", else "—".
    QString orderNumber;
    // "status", else "pending".
    QString status;
    // "delivery_address", else "address", else empty.
    QString address;
    // "driver_name", else the "name" of a "driver" object, else "Unassigned".
    QString driver;

    static DeliveryRecord fromJson(const Json &delivery);
    bool operator==(const DeliveryRecord &) const = default;
};

struct DeliveryDriver {
    // "name", else "—".
    QString name;
    // "status", else "off".
    QString status;
    // "vehicle_type", else "vehicle".
    std::optional<QString> vehicle;

    // Exactly "available": "Available" is not.
    bool isAvailable() const { return status == QLatin1String("available"); }
    static DeliveryDriver fromJson(const Json &driver);
    bool operator==(const DeliveryDriver &) const = default;
};

struct DeliveryZone {
    // "name", else "Zone".
    QString name;
    // "delivery_fee", else "fee", else "0", as the server wrote it.
    QString fee;
    // "min_order", else "minimum".
    std::optional<QString> minimumOrder;

    static DeliveryZone fromJson(const Json &zone);
    bool operator==(const DeliveryZone &) const = default;
};

struct DeliveryFigures {
    std::optional<QString> active;
    std::optional<QString> completedToday;
    std::optional<QString> averageMinutes;

    // The three figures' values: "Active" falls back to the listed deliveries, "Completed
    // today" to 0, "Avg time" to "—", followed by "m".
    QString activeText(qsizetype listedDeliveries) const;
    QString completedTodayText() const;
    QString averageTimeText() const;

    static DeliveryFigures fromJson(const Json &stats);
    bool operator==(const DeliveryFigures &) const = default;
};

struct CateringEvent {
    // "id"; empty when absent (the row then offers no step).
    QString id;
    // "event_name", else "name", else "customer_name", else "—".
    QString title;
    // "event_date", else "date".
    std::optional<QString> date;
    // "guest_count" in its text form.
    std::optional<QString> guests;
    // "status", else "quoted".
    QString status;
    // "total", else "estimated_total", in cents; none when absent or no readable amount.
    std::optional<std::int64_t> amountCents;

    static CateringEvent fromJson(const Json &event);
    bool operator==(const CateringEvent &) const = default;
};

struct CateringFigures {
    // Whether the answer's figures object had no member at all (the bar then hides).
    bool empty = true;
    std::optional<QString> total;
    // "revenue", else "total_revenue", in cents; 0 when absent.
    std::int64_t revenueCents = 0;

    // "total", else the number of all events (never of the upcoming ones).
    QString eventsText(qsizetype allEvents) const;
    static CateringFigures fromJson(const Json &stats);
    bool operator==(const CateringFigures &) const = default;
};

} // namespace kelvra
