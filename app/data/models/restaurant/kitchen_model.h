#pragma once
// The kitchen display's records: a preparation station, a ticket of one order at one station
// with its lines and their modifiers, the ticket board's figures and the all-day counts.
//
// The backend sends stations and tickets in several shapes (nested order, table, server and
// station objects or flat keys, lines from the order or as a JSON text, other key and status
// names). Each reader first brings a copy of the raw map to the canonical keys, then reads
// those strictly; the writers emit exactly the canonical keys, so a written record reads back
// equal. A value of the wrong JSON type or a missing required one throws
// RecordFormatException; a station type, status or order type outside its wire texts is mapped
// or throws std::invalid_argument as each field says.

#include "data/models/record_fields.h"
#include "data/models/restaurant/menu_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// In declaration order; each wire text is the member's name.
enum class KitchenStationType {
    grill,
    fry,
    saute,
    prep,
    cold,
    dessert,
    expo,
    bar,
    general,
    salad,
    assembly,
    pizza,
    sushi,
    other,
};

enum class KitchenTicketStatus {
    newTicket,  // "new"
    inProgress, // "in_progress"
    ready,
    recalled,
    voided,
    served,
    cancelled,
};

const QList<KitchenStationType> &allKitchenStationTypes();
const QList<KitchenTicketStatus> &allKitchenTicketStatuses();
QString wireText(KitchenStationType type);
QString wireText(KitchenTicketStatus status);
// The member whose wire text equals `text` exactly; none otherwise.
std::optional<KitchenStationType> kitchenStationTypeFromWire(const QString &text);
std::optional<KitchenTicketStatus> kitchenTicketStatusFromWire(const QString &text);
// "KitchenStationType.grill", "KitchenTicketStatus.newTicket": the records' text form.
QString enumText(KitchenStationType type);
QString enumText(KitchenTicketStatus status);

namespace kitchen_field {

// A wire text of the set; another text throws std::invalid_argument naming it and the
// accepted texts, another kind (or none) fails the record.
struct StationType : field::Plain<KitchenStationType> {
    static KitchenStationType initial() { return KitchenStationType::general; }
    static KitchenStationType read(const Json &value, const QString &where);
    static Json write(KitchenStationType value) { return wireText(value).toStdString(); }
};

// As StationType; null or missing is newTicket.
struct TicketStatus : field::Plain<KitchenTicketStatus> {
    static KitchenTicketStatus initial() { return KitchenTicketStatus::newTicket; }
    static KitchenTicketStatus read(const Json &value, const QString &where);
    static Json write(KitchenTicketStatus value) { return wireText(value).toStdString(); }
};

// A course name, or null (none); another name throws std::invalid_argument as above.
struct Course : field::Plain<std::optional<CourseType>> {
    static std::optional<CourseType> read(const Json &value, const QString &where);
    static Json write(const std::optional<CourseType> &value)
    {
        return field::OptionalMenuCourse::write(value);
    }
};

} // namespace kitchen_field

#define KELVRA_KITCHEN_STATION_FIELDS(X)                                                           \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(storeId, "store_id", field::Text)                                                            \
    X(type, "type", kitchen_field::StationType)                                                    \
    X(isActive, "is_active", field::FlagOr<true>)                                                  \
    X(outputMode, "output_mode", field::TextOr<"kds_only">)                                        \
    X(sortOrder, "sort_order", field::IntOr<0>)                                                    \
    X(routedItemCount, "routed_item_count", field::IntOr<0>)                                       \
    X(pendingTicketCount, "pending_ticket_count", field::IntOr<0>)                                 \
    X(printerIds, "printer_ids", field::StrictTextList)                                            \
    X(menuCategoryIds, "menu_category_ids", field::StrictTextList)                                 \
    X(displayDeviceId, "display_device_id", field::OptionalText)                                   \
    X(autoAdvanceSeconds, "auto_advance_seconds", field::TruncatedOptionalInt)                     \
    X(showOrderNumber, "show_order_number", field::FlagOr<true>)                                   \
    X(showTableName, "show_table_name", field::FlagOr<true>)                                       \
    X(showServerName, "show_server_name", field::FlagOr<true>)                                     \
    X(showTimer, "show_timer", field::FlagOr<true>)                                                \
    X(warningThresholdSeconds, "warning_threshold_seconds", field::OptionalText)                   \
    X(criticalThresholdSeconds, "critical_threshold_seconds", field::OptionalText)                 \
    X(createdAt, "created_at", restaurant_order_field::OptionalDateTime)                           \
    X(updatedAt, "updated_at", restaurant_order_field::OptionalDateTime)

// A preparation station. The thresholds are texts carried unchanged: a ticket's ageing never
// depends on its station.
class KitchenStationModel {
public:
    KELVRA_RECORD_MEMBERS(KitchenStationModel, KELVRA_KITCHEN_STATION_FIELDS)
    KELVRA_RECORD_VALUE(KitchenStationModel)

    // Normalises a copy, then reads it strictly.
    static KitchenStationModel fromJson(const Json &json);
    // The 21 keys in field order, null values included.
    Json toJson() const;
    // "store_id" from "restaurant_id" (else ""), "sort_order" from "position" (else 0), a
    // non-list "printer_ids" from a non-empty "printer_id" text (else []), and a "type" outside
    // the wire texts (compared exactly) as "general". Never throws.
    static Json _normalizeStationJson(const Json &raw);

    // False only for "printer_only": such a station works from printed tickets.
    bool showsOnKds() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(KitchenStationModel)

#define KELVRA_TICKET_MODIFIER_FIELDS(X)                                                           \
    X(name, "name", field::Text)                                                                   \
    X(displayName, "display_name", field::Text)                                                    \
    X(quantity, "quantity", field::IntOr<1>)                                                       \
    X(isAdd, "is_add", field::Flag)                                                                \
    X(isRemove, "is_remove", field::Flag)                                                          \
    X(isSubstitute, "is_substitute", field::Flag)                                                  \
    X(isSide, "is_side", field::Flag)

// One modifier of a ticket line.
class TicketModifierModel {
public:
    KELVRA_RECORD_MEMBERS(TicketModifierModel, KELVRA_TICKET_MODIFIER_FIELDS)
    KELVRA_RECORD_VALUE(TicketModifierModel)

    // Strict, canonical keys only (the ticket's reader normalises modifiers first).
    static TicketModifierModel fromJson(const Json &json);
    Json toJson() const;

    // As the ticket shows it: "NO", "SUB", "SIDE" or "ADD" (first flag that holds, in that
    // order), a space and the display name; the display name alone without a flag.
    QString fullDisplay() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(TicketModifierModel)

#define KELVRA_KITCHEN_TICKET_ITEM_FIELDS(X)                                                       \
    X(id, "id", field::Text)                                                                       \
    X(orderItemId, "order_item_id", field::Text)                                                   \
    X(name, "name", field::Text)                                                                   \
    X(displayName, "display_name", field::Text)                                                    \
    X(quantity, "quantity", field::IntOr<1>)                                                       \
    X(seatNumber, "seat_number", field::IntOr<0>)                                                  \
    X(modifiers, "modifiers", field::RecordList<TicketModifierModel>)                              \
    X(specialInstructions, "special_instructions", field::OptionalText)                            \
    X(isStarted, "is_started", field::Flag)                                                        \
    X(isCompleted, "is_completed", field::Flag)                                                    \
    X(isVoided, "is_voided", field::Flag)                                                          \
    X(startedAt, "started_at", restaurant_order_field::OptionalDateTime)                           \
    X(completedAt, "completed_at", restaurant_order_field::OptionalDateTime)                       \
    X(allergyAlerts, "allergy_alerts", field::StrictTextList)                                      \
    X(isAllergy, "is_allergy", field::Flag)

// One line of a ticket; `orderItemId` is the order line it prepares.
class KitchenTicketItemModel {
public:
    KELVRA_RECORD_MEMBERS(KitchenTicketItemModel, KELVRA_KITCHEN_TICKET_ITEM_FIELDS)
    KELVRA_RECORD_VALUE(KitchenTicketItemModel)

    // Strict, canonical keys only (the ticket's reader normalises lines first).
    static KitchenTicketItemModel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(KitchenTicketItemModel)

#define KELVRA_KITCHEN_TICKET_FIELDS(X)                                                            \
    X(id, "id", field::Text)                                                                       \
    X(orderId, "order_id", field::Text)                                                            \
    X(orderNumber, "order_number", field::Text)                                                    \
    X(stationId, "station_id", field::Text)                                                        \
    X(stationName, "station_name", field::Text)                                                    \
    X(status, "status", kitchen_field::TicketStatus)                                               \
    X(orderType, "order_type", restaurant_order_field::OrderType)                                  \
    X(tableId, "table_id", field::OptionalText)                                                    \
    X(tableName, "table_name", field::OptionalText)                                                \
    X(serverName, "server_name", field::OptionalText)                                              \
    X(guestCount, "guest_count", field::IntOr<1>)                                                  \
    X(items, "items", field::RecordList<KitchenTicketItemModel>)                                   \
    X(course, "course", kitchen_field::Course)                                                     \
    X(courseName, "course_name", field::OptionalText)                                              \
    X(isFired, "is_fired", field::Flag)                                                            \
    X(isRush, "is_rush", field::Flag)                                                              \
    X(isVIP, "is_v_i_p", field::Flag)                                                              \
    X(createdAt, "created_at", restaurant_order_field::RequiredDateTime)                           \
    X(firedAt, "fired_at", restaurant_order_field::OptionalDateTime)                               \
    X(startedAt, "started_at", restaurant_order_field::OptionalDateTime)                           \
    X(completedAt, "completed_at", restaurant_order_field::OptionalDateTime)                       \
    X(bumpedAt, "bumped_at", restaurant_order_field::OptionalDateTime)                             \
    X(recalledAt, "recalled_at", restaurant_order_field::OptionalDateTime)                         \
    X(startedBy, "started_by", field::OptionalText)                                                \
    X(completedBy, "completed_by", field::OptionalText)                                            \
    X(bumpedBy, "bumped_by", field::OptionalText)                                                  \
    X(bumpedByName, "bumped_by_name", field::OptionalText)                                         \
    X(priority, "priority", field::IntOr<5>)                                                       \
    X(elapsedSeconds, "elapsed_seconds", field::TruncatedOptionalInt)                              \
    X(prepTimeSeconds, "prep_time_seconds", field::TruncatedOptionalInt)                           \
    X(ticketNotes, "ticket_notes", field::OptionalText)                                            \
    X(alerts, "alerts", field::StrictTextList)

// One ticket of one order at one station. Copy-with tells "not given" from an explicit
// std::nullopt, so a local patch can clear `startedAt`, `bumpedAt` or `recalledAt`.
class KitchenTicketModel {
public:
    KELVRA_RECORD_MEMBERS(KitchenTicketModel, KELVRA_KITCHEN_TICKET_FIELDS)
    KELVRA_RECORD_VALUE(KitchenTicketModel)

    // Normalises a copy (lines and modifiers too), then reads it strictly. A ticket without
    // "created_at" or "printed_at" was made now, on this device's clock.
    static KitchenTicketModel fromJson(const Json &json);
    // The 32 keys in field order, null values included; lines and modifiers nested.
    Json toJson() const;
    // The canonical form of a raw ticket, `now` standing in for a missing creation time.
    // Throws RecordFormatException only for a modifier quantity that is not a number.
    static Json _normalizeTicketJson(const Json &raw, const QDateTime &now);
    static Json _normalizeTicketJson(const Json &raw);
    // A line's canonical form; its modifiers are rebuilt, nameless ones dropped.
    static Json _normalizeTicketItemJson(const Json &raw);

    // Whole seconds from `firedAt` (or `createdAt` when not fired) to `now`, cut toward zero
    // and never below 0; the larger of that and `elapsedSeconds` when the backend sent one.
    std::int64_t ageSeconds(const QDateTime &now) const;
    // "1:05", "62:05": minutes unpadded, seconds two digits.
    QString timeDisplay(const QDateTime &now) const;
    // From 300 s; critical from 600 s (so a critical ticket is a warning one too).
    bool isWarning(const QDateTime &now) const;
    bool isCritical(const QDateTime &now) const;
    // The same against this device's clock.
    std::int64_t ageSeconds() const;
    QString timeDisplay() const;
    bool isWarning() const;
    bool isCritical() const;

    static constexpr std::int64_t kWarningAgeSeconds = 300;
    static constexpr std::int64_t kCriticalAgeSeconds = 600;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(KitchenTicketModel)

#define KELVRA_KDS_SUMMARY_FIELDS(X)                                                               \
    X(pendingTickets, "pending_tickets", field::IntOr<0>)                                          \
    X(inProgressTickets, "in_progress_tickets", field::IntOr<0>)                                   \
    X(readyTickets, "ready_tickets", field::IntOr<0>)                                              \
    X(completedToday, "completed_today", field::IntOr<0>)                                          \
    X(averageTicketTimeSeconds, "average_ticket_time_seconds", field::IntOr<0>)                    \
    X(longestWaitSeconds, "longest_wait_seconds", field::IntOr<0>)                                 \
    X(lastUpdated, "last_updated", restaurant_order_field::RequiredDateTime)

// The ticket board's figures, computed on the device; written, never read.
class KdsSummaryModel {
public:
    KELVRA_RECORD_MEMBERS(KdsSummaryModel, KELVRA_KDS_SUMMARY_FIELDS)
    KELVRA_RECORD_VALUE(KdsSummaryModel)

    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(KdsSummaryModel)

// One dish of the all-day counts.
struct AllDayCountItem {
    QString name;
    std::int64_t totalQuantity = 0;

    // "name" as text ("" when null), "total_quantity" cut toward zero (0 when null); a count
    // that is not a number fails the read.
    static AllDayCountItem fromJson(const Json &json);
};

// Where a ticket's order goes, as the kitchen reads it on its display and its paper: the
// table's name for a dine-in order at one, else the order type in capitals ("TO GO").
QString kitchenTicketOrderTypeLabel(const KitchenTicketModel &ticket);

// The all-day counts as the backend computes them; read only.
struct AllDayCount {
    QList<AllDayCountItem> items;

    // One item per object of "items" (other elements skipped; no list gives none).
    static AllDayCount fromJson(const Json &json);
};

} // namespace kelvra
