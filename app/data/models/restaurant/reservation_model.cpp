#include "data/models/restaurant/reservation_model.h"

#include "data/models/record_format_exception.h"

#include <cmath>
#include <stdexcept>

namespace kelvra {
namespace {

template<class E> std::optional<E> memberOfWire(const QList<E> &members, const QString &text)
{
    for (const E member : members) {
        if (wireText(member) == text)
            return member;
    }
    return std::nullopt;
}

// A set's text read as its member; null is `fallback`. A value of the wrong kind, or a text
// outside the set, fails the read.
template<class E>
E readMember(const Json &value, const QString &where, const QList<E> &members, E fallback)
{
    if (value.is_null())
        return fallback;
    QString text;
    if (value.is_string())
        text = json::toQString(value);
    else if (value.is_number())
        text = QString::fromStdString(value.dump());
    if (value.is_string() || value.is_number()) {
        if (const std::optional<E> member = memberOfWire(members, text))
            return *member;
    }
    if (!value.is_string() && !value.is_number())
        record::fail(where, QStringLiteral("expected a text"));
    QStringList accepted;
    for (const E member : members)
        accepted << wireText(member);
    throw std::invalid_argument(QStringLiteral("`%1` is not one of the supported values: %2")
                                    .arg(text, accepted.join(QStringLiteral(", ")))
                                    .toStdString());
}

void fillFrom(Json &json, const char *key, const Json &source)
{
    if (json::member(json, key).is_null())
        json[key] = source;
}

template<class R> QList<R> requiredRecords(const Json &json, const char *key, const QString &where)
{
    const Json &list = json::member(json, key);
    if (!list.is_array())
        record::fail(where + QLatin1String(key), QStringLiteral("expected a list"));
    QList<R> out;
    for (const Json &element : list) {
        if (!element.is_object())
            record::fail(where + QLatin1String(key), QStringLiteral("expected an object"));
        out << R::fromJson(element);
    }
    return out;
}

} // namespace

const QList<ReservationStatus> &allReservationStatuses()
{
    static const QList<ReservationStatus> all{
        ReservationStatus::pending,   ReservationStatus::confirmed, ReservationStatus::seated,
        ReservationStatus::completed, ReservationStatus::cancelled, ReservationStatus::noShow};
    return all;
}

const QList<WaitlistStatus> &allWaitlistStatuses()
{
    static const QList<WaitlistStatus> all{WaitlistStatus::waiting, WaitlistStatus::notified,
                                           WaitlistStatus::seated, WaitlistStatus::left,
                                           WaitlistStatus::cancelled};
    return all;
}

const QList<NotificationMethod> &allNotificationMethods()
{
    static const QList<NotificationMethod> all{NotificationMethod::sms, NotificationMethod::call,
                                               NotificationMethod::app, NotificationMethod::pager};
    return all;
}

namespace {
QString reservationStatusName(ReservationStatus status)
{
    switch (status) {
    case ReservationStatus::pending:
        return QStringLiteral("pending");
    case ReservationStatus::confirmed:
        return QStringLiteral("confirmed");
    case ReservationStatus::seated:
        return QStringLiteral("seated");
    case ReservationStatus::completed:
        return QStringLiteral("completed");
    case ReservationStatus::cancelled:
        return QStringLiteral("cancelled");
    case ReservationStatus::noShow:
        return QStringLiteral("noShow");
    }
    return {};
}
} // namespace

QString wireText(ReservationStatus status)
{
    return status == ReservationStatus::noShow ? QStringLiteral("no_show")
                                               : reservationStatusName(status);
}

QString wireText(WaitlistStatus status)
{
    switch (status) {
    case WaitlistStatus::waiting:
        return QStringLiteral("waiting");
    case WaitlistStatus::notified:
        return QStringLiteral("notified");
    case WaitlistStatus::seated:
        return QStringLiteral("seated");
    case WaitlistStatus::left:
        return QStringLiteral("left");
    case WaitlistStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

QString wireText(NotificationMethod method)
{
    switch (method) {
    case NotificationMethod::sms:
        return QStringLiteral("sms");
    case NotificationMethod::call:
        return QStringLiteral("call");
    case NotificationMethod::app:
        return QStringLiteral("app");
    case NotificationMethod::pager:
        return QStringLiteral("pager");
    }
    return {};
}

QString enumText(ReservationStatus status)
{
    return QStringLiteral("ReservationStatus.") + reservationStatusName(status);
}

QString enumText(WaitlistStatus status)
{
    return QStringLiteral("WaitlistStatus.") + wireText(status);
}

QString enumText(NotificationMethod method)
{
    return QStringLiteral("NotificationMethod.") + wireText(method);
}

namespace reservation_field {

std::int64_t RequiredInt::read(const Json &value, const QString &where)
{
    if (!value.is_number())
        record::fail(where, QStringLiteral("expected a number"));
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > double(kMaxCount))
        record::fail(where, QStringLiteral("out of range"));
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::int64_t(std::trunc(number));
}

std::optional<std::int64_t> OptionalInt::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    return RequiredInt::read(value, where);
}

ReservationStatus ReservationStatusKind::read(const Json &value, const QString &where)
{
    return readMember(value, where, allReservationStatuses(), ReservationStatus::pending);
}

WaitlistStatus WaitlistStatusKind::read(const Json &value, const QString &where)
{
    return readMember(value, where, allWaitlistStatuses(), WaitlistStatus::waiting);
}

NotificationMethod NotificationMethodKind::read(const Json &value, const QString &where)
{
    return readMember(value, where, allNotificationMethods(), NotificationMethod::sms);
}

} // namespace reservation_field

Json normalizeReservationJson(const Json &source)
{
    Json json = source.is_object() ? source : Json::object();
    fillFrom(json, "store_id", json::member(source, "restaurant_id"));
    const Json &date = json::member(source, "reservation_date");
    const Json &time = json::member(source, "reservation_time");
    if (date.is_string() && time.is_string()) {
        const QString timeText = json::toQString(time);
        if (!timeText.contains(QLatin1Char('T'))) {
            const QString day = json::toQString(date).section(QLatin1Char('T'), 0, 0);
            json["reservation_time"] = (day + QLatin1Char('T') + timeText).toStdString();
        }
    }
    fillFrom(json, "phone", json::member(source, "guest_phone"));
    fillFrom(json, "email", json::member(source, "guest_email"));
    if (const Json &table = json::member(source, "table"); table.is_object())
        fillFrom(json, "table_name", json::member(table, "name"));
    fillFrom(json, "estimated_duration_minutes", json::member(source, "duration_minutes"));
    fillFrom(json, "internal_notes", json::member(source, "notes"));
    fillFrom(json, "booking_source", json::member(source, "source"));
    if (json::member(json, "is_confirmed").is_null()) {
        const Json &status = json::member(json, "status");
        json["is_confirmed"] = status.is_string() && status.get<std::string>() == "confirmed";
    }
    return json;
}

KELVRA_DEFINE_RECORD_COPY(ReservationModel, KELVRA_RESERVATION_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ReservationModel, KELVRA_RESERVATION_FIELDS)

ReservationModel ReservationModel::fromJson(const Json &json)
{
    if (!json.is_object())
        record::fail(QStringLiteral("ReservationModel"), QStringLiteral("expected an object"));
    const Json normalized = normalizeReservationJson(json);
    const QString where = QStringLiteral("ReservationModel.");
    Fields fields;
    {
        const Json &json = normalized;
        KELVRA_RESERVATION_FIELDS(KELVRA_RECORD_READ)
    }
    return ReservationModel(std::move(fields));
}

std::size_t ReservationModel::hash() const
{
    return qHash(QByteArray::fromStdString(toJson().dump()));
}

QString ReservationModel::toString() const
{
    QStringList parts;
    KELVRA_RESERVATION_FIELDS(KELVRA_RECORD_TEXT)
    return QStringLiteral("ReservationModel(") + parts.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

KELVRA_DEFINE_RECORD_COPY(WaitlistEntryModel, KELVRA_WAITLIST_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(WaitlistEntryModel, KELVRA_WAITLIST_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(WaitlistEntryModel, KELVRA_WAITLIST_ENTRY_FIELDS)

std::size_t WaitlistEntryModel::hash() const
{
    return qHash(QByteArray::fromStdString(toJson().dump()));
}

QString WaitlistEntryModel::toString() const
{
    QStringList parts;
    KELVRA_WAITLIST_ENTRY_FIELDS(KELVRA_RECORD_TEXT)
    return QStringLiteral("WaitlistEntryModel(") + parts.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

ReservationTableOption ReservationTableOption::fromJson(const Json &json)
{
    const QString where = QStringLiteral("ReservationTableOption.");
    return {field::Text::read(json::member(json, "id"), where + QStringLiteral("id")),
            field::Text::read(json::member(json, "name"), where + QStringLiteral("name")),
            reservation_field::RequiredInt::read(json::member(json, "capacity"),
                                                 where + QStringLiteral("capacity"))};
}

ReservationConflict ReservationConflict::fromJson(const Json &json)
{
    const QString where = QStringLiteral("ReservationConflict.");
    using restaurant_order_field::RequiredDateTime;
    return {
        field::TextOr<"Guest">::read(json::member(json, "guest_name"),
                                     where + QStringLiteral("guest_name")),
        reservation_field::RequiredInt::read(json::member(json, "party_size"),
                                             where + QStringLiteral("party_size")),
        RequiredDateTime::read(json::member(json, "starts_at"),
                               where + QStringLiteral("starts_at")),
        RequiredDateTime::read(json::member(json, "ends_at"), where + QStringLiteral("ends_at"))};
}

ReservationBookingOptions ReservationBookingOptions::fromJson(const Json &json)
{
    const QString where = QStringLiteral("ReservationBookingOptions.");
    if (!json.is_object())
        record::fail(QStringLiteral("ReservationBookingOptions"),
                     QStringLiteral("expected an object"));
    ReservationBookingOptions options;
    options.selectedTableAvailable =
        field::RequiredFlag::read(json::member(json, "selected_table_available"),
                                  where + QStringLiteral("selected_table_available"));
    options.availableTables =
        requiredRecords<ReservationTableOption>(json, "available_tables", where);
    options.conflicts = requiredRecords<ReservationConflict>(json, "conflicts", where);
    const Json &times = json::member(json, "nearby_times");
    if (!times.is_array())
        record::fail(where + QStringLiteral("nearby_times"), QStringLiteral("expected a list"));
    for (const Json &time : times) {
        if (!time.is_string())
            record::fail(where + QStringLiteral("nearby_times"), QStringLiteral("expected a text"));
        options.nearbyTimes << restaurant_order_field::RequiredDateTime::read(
            time, where + QStringLiteral("nearby_times"));
    }
    return options;
}

} // namespace kelvra
