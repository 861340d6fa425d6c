#pragma once
// A table booking and a walk-in party waiting for a table, as the restaurant backend sends them,
// with their three value sets, and the availability answer a booking is checked against. The
// server owns every value; the program shows them and sends actions back by id.
//
// A booking arrives in more than one shape (separate date and time, a nested table, other key
// names): normalizeReservationJson folds them into one before it is read. A waitlist entry is
// read as it comes. Times without a zone are local wall-clock times; with one, UTC instants.

#include "data/models/money.h"
#include "data/models/record_fields.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

enum class ReservationStatus { pending, confirmed, seated, completed, cancelled, noShow };
enum class WaitlistStatus { waiting, notified, seated, left, cancelled };
enum class NotificationMethod { sms, call, app, pager };

const QList<ReservationStatus> &allReservationStatuses();
const QList<WaitlistStatus> &allWaitlistStatuses();
const QList<NotificationMethod> &allNotificationMethods();

// What the backend sends: "no_show"; the others are their names.
QString wireText(ReservationStatus status);
QString wireText(WaitlistStatus status);
QString wireText(NotificationMethod method);

// "ReservationStatus.noShow": the records' text form.
QString enumText(ReservationStatus status);
QString enumText(WaitlistStatus status);
QString enumText(NotificationMethod method);

// Field kinds of these records. A set's text outside it throws std::invalid_argument
// "`arrived` is not one of the supported values: pending, ..."; another kind of value, or a
// required one missing, RecordFormatException.
namespace reservation_field {

// Any JSON number cut toward zero (4.0 is 4), never a text; within ±kMaxCount, so no sum of
// them overflows.
inline constexpr std::int64_t kMaxCount = 1'000'000'000;
struct RequiredInt : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value) { return value; }
};
template<std::int64_t Default> struct IntOr : field::Plain<std::int64_t> {
    static std::int64_t initial() { return Default; }
    static std::int64_t read(const Json &value, const QString &where)
    {
        return value.is_null() ? Default : RequiredInt::read(value, where);
    }
    static Json write(std::int64_t value) { return value; }
};
struct OptionalInt : field::Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where);
    static Json write(const std::optional<std::int64_t> &value)
    {
        return value ? Json(*value) : Json(nullptr);
    }
};

// Null or missing is the set's first member.
struct ReservationStatusKind : field::Plain<ReservationStatus> {
    static ReservationStatus read(const Json &value, const QString &where);
    static Json write(ReservationStatus value) { return wireText(value).toStdString(); }
};
struct WaitlistStatusKind : field::Plain<WaitlistStatus> {
    static WaitlistStatus read(const Json &value, const QString &where);
    static Json write(WaitlistStatus value) { return wireText(value).toStdString(); }
};
struct NotificationMethodKind : field::Plain<NotificationMethod> {
    static NotificationMethod read(const Json &value, const QString &where);
    static Json write(NotificationMethod value) { return wireText(value).toStdString(); }
};

} // namespace reservation_field

#define KELVRA_RESERVATION_FIELDS(X)                                                               \
    X(id, "id", field::Text)                                                                       \
    X(storeId, "store_id", field::Text)                                                            \
    X(guestName, "guest_name", field::Text)                                                        \
    X(partySize, "party_size", reservation_field::RequiredInt)                                     \
    X(reservationTime, "reservation_time", restaurant_order_field::RequiredDateTime)               \
    X(status, "status", reservation_field::ReservationStatusKind)                                  \
    X(phone, "phone", field::OptionalText)                                                         \
    X(email, "email", field::OptionalText)                                                         \
    X(tableId, "table_id", field::OptionalText)                                                    \
    X(tableName, "table_name", field::OptionalText)                                                \
    X(preferredTableIds, "preferred_table_ids", field::StrictTextList)                             \
    X(preferredSection, "preferred_section", field::OptionalText)                                  \
    X(specialRequests, "special_requests", field::OptionalText)                                    \
    X(occasions, "occasions", field::StrictTextList)                                               \
    X(tags, "tags", field::StrictTextList)                                                         \
    X(dietaryRestrictions, "dietary_restrictions", field::StrictTextList)                          \
    X(allergens, "allergens", field::StrictTextList)                                               \
    X(guestProfileId, "guest_profile_id", field::OptionalText)                                     \
    X(visitCount, "visit_count", reservation_field::IntOr<0>)                                      \
    X(lastVisit, "last_visit", restaurant_order_field::OptionalDateTime)                           \
    X(requiresDeposit, "requires_deposit", field::Flag)                                            \
    X(depositAmountCents, "deposit_amount", field::Amount)                                         \
    X(depositPaid, "deposit_paid", field::Flag)                                                    \
    X(depositPaymentId, "deposit_payment_id", field::OptionalText)                                 \
    X(isConfirmed, "is_confirmed", field::Flag)                                                    \
    X(confirmationCode, "confirmation_code", field::OptionalText)                                  \
    X(confirmedAt, "confirmed_at", restaurant_order_field::OptionalDateTime)                       \
    X(estimatedDurationMinutes, "estimated_duration_minutes", reservation_field::IntOr<90>)        \
    X(arrivedAt, "arrived_at", restaurant_order_field::OptionalDateTime)                           \
    X(seatedAt, "seated_at", restaurant_order_field::OptionalDateTime)                             \
    X(completedAt, "completed_at", restaurant_order_field::OptionalDateTime)                       \
    X(internalNotes, "internal_notes", field::OptionalText)                                        \
    X(cancellationReason, "cancellation_reason", field::OptionalText)                              \
    X(bookingSource, "booking_source", field::OptionalText)                                        \
    X(externalReservationId, "external_reservation_id", field::OptionalText)                       \
    X(createdBy, "created_by", field::OptionalText)                                                \
    X(createdAt, "created_at", restaurant_order_field::OptionalDateTime)                           \
    X(updatedAt, "updated_at", restaurant_order_field::OptionalDateTime)

// One table booking. Equal when every field is, times by instant and zone.
class ReservationModel {
public:
    KELVRA_RECORD_MEMBERS(ReservationModel, KELVRA_RESERVATION_FIELDS)

    bool operator==(const ReservationModel &other) const { return toJson() == other.toJson(); }
    std::size_t hash() const;
    QString toString() const;

    // Normalises a copy of `json`, then reads it strictly.
    static ReservationModel fromJson(const Json &json);
    // The 38 keys in field order, absent values as null; never the alternative keys.
    Json toJson() const;

    Money depositAmount() const { return Money::fromCents(depositAmountCents(), QString()); }

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ReservationModel)

// The one shape a booking is read in: "restaurant_id", a separate date and time, "guest_phone",
// "guest_email", a nested table's name, "duration_minutes", "notes" and "source" fill the keys
// the record reads when those are missing or null, and "is_confirmed" follows the status.
Json normalizeReservationJson(const Json &json);

#define KELVRA_WAITLIST_ENTRY_FIELDS(X)                                                            \
    X(id, "id", field::Text)                                                                       \
    X(storeId, "store_id", field::Text)                                                            \
    X(guestName, "guest_name", field::Text)                                                        \
    X(partySize, "party_size", reservation_field::RequiredInt)                                     \
    X(status, "status", reservation_field::WaitlistStatusKind)                                     \
    X(phone, "phone", field::OptionalText)                                                         \
    X(email, "email", field::OptionalText)                                                         \
    X(preferredSection, "preferred_section", field::OptionalText)                                  \
    X(preferredTableIds, "preferred_table_ids", field::StrictTextList)                             \
    X(hasHighchair, "has_highchair", field::Flag)                                                  \
    X(hasWheelchair, "has_wheelchair", field::Flag)                                                \
    X(quotedWaitMinutes, "quoted_wait_minutes", reservation_field::IntOr<0>)                       \
    X(actualWaitMinutes, "actual_wait_minutes", reservation_field::OptionalInt)                    \
    X(queuePosition, "queue_position", reservation_field::IntOr<0>)                                \
    X(notificationMethod, "notification_method", reservation_field::NotificationMethodKind)        \
    X(notificationCount, "notification_count", reservation_field::IntOr<0>)                        \
    X(lastNotifiedAt, "last_notified_at", restaurant_order_field::OptionalDateTime)                \
    X(assignedTableId, "assigned_table_id", field::OptionalText)                                   \
    X(assignedTableName, "assigned_table_name", field::OptionalText)                               \
    X(notes, "notes", field::OptionalText)                                                         \
    X(specialRequests, "special_requests", field::StrictTextList)                                  \
    X(joinedAt, "joined_at", restaurant_order_field::RequiredDateTime)                             \
    X(notifiedAt, "notified_at", restaurant_order_field::OptionalDateTime)                         \
    X(seatedAt, "seated_at", restaurant_order_field::OptionalDateTime)                             \
    X(leftAt, "left_at", restaurant_order_field::OptionalDateTime)                                 \
    X(guestProfileId, "guest_profile_id", field::OptionalText)

// One walk-in party in the queue. The phone may be absent: the waitlist's own add dialog
// lets a party join without one.
class WaitlistEntryModel {
public:
    KELVRA_RECORD_MEMBERS(WaitlistEntryModel, KELVRA_WAITLIST_ENTRY_FIELDS)

    bool operator==(const WaitlistEntryModel &other) const { return toJson() == other.toJson(); }
    std::size_t hash() const;
    QString toString() const;

    static WaitlistEntryModel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(WaitlistEntryModel)

// A free table the availability answer offers for the same time.
struct ReservationTableOption {
    QString id;
    QString name;
    std::int64_t capacity = 0;

    static ReservationTableOption fromJson(const Json &json);
};

// A booking that overlaps the asked time on the asked table; "Guest" when it names nobody.
struct ReservationConflict {
    QString guestName;
    std::int64_t partySize = 0;
    QDateTime startsAt;
    QDateTime endsAt;

    static ReservationConflict fromJson(const Json &json);
};

// The availability answer: all four members must be there (the lists may be empty).
struct ReservationBookingOptions {
    bool selectedTableAvailable = false;
    QList<ReservationTableOption> availableTables;
    QList<ReservationConflict> conflicts;
    QList<QDateTime> nearbyTimes;

    static ReservationBookingOptions fromJson(const Json &json);
};

} // namespace kelvra
