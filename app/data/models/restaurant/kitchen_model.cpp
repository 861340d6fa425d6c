#include "data/models/restaurant/kitchen_model.h"

#include "foundation/utils/clock.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace kelvra {
namespace {

// The first of `sources` that is present and not null; null when none is.
Json kitchenFirstPresent(std::initializer_list<Json> sources)
{
    for (const Json &source : sources) {
        if (!source.is_null())
            return source;
    }
    return Json();
}

bool kitchenAbsent(const Json &json, const char *key)
{
    return json::member(json, key).is_null();
}

// Fills `key` from the first present source, or `fallback` (when not null), but only while
// the key is missing or null.
void kitchenFill(Json &json, const char *key, std::initializer_list<Json> sources,
                 const Json &fallback = Json())
{
    if (!kitchenAbsent(json, key))
        return;
    Json value = kitchenFirstPresent(sources);
    if (value.is_null())
        value = fallback;
    if (!value.is_null())
        json[key] = std::move(value);
}

// A nested object of the raw ticket; any other kind counts as absent.
Json kitchenNestedObject(const Json &json, const char *key)
{
    const Json &value = json::member(json, key);
    return value.is_object() ? value : Json();
}

bool kitchenTextIs(const Json &value, std::initializer_list<const char *> texts)
{
    if (!value.is_string())
        return false;
    const std::string &text = value.get_ref<const std::string &>();
    for (const char *candidate : texts) {
        if (text == candidate)
            return true;
    }
    return false;
}

template<class E> QString kitchenAcceptedTexts(const QList<E> &members)
{
    QStringList accepted;
    for (const E member : members)
        accepted << QLatin1Char('"') + wireText(member) + QLatin1Char('"');
    return accepted.join(QStringLiteral(", "));
}

template<class E>
E kitchenMemberRead(const Json &value, const QString &where, const QList<E> &members,
                    const char *setName)
{
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a text"));
    const QString text = json::toQString(value);
    for (const E member : members) {
        if (wireText(member) == text)
            return member;
    }
    throw std::invalid_argument(
        QStringLiteral("%1: \"%2\" is not a known %3; accepted: %4")
            .arg(where, text, QLatin1String(setName), kitchenAcceptedTexts(members))
            .toStdString());
}

// A modifier's canonical form, or null when it has no name of any kind.
Json kitchenNormalizedModifier(const Json &raw)
{
    const Json name =
        kitchenFirstPresent({json::member(raw, "name"), json::member(raw, "option_name"),
                             json::member(raw, "modifier_option_name"),
                             json::member(raw, "display_name"), json::member(raw, "short_name")});
    if (name.is_null())
        return Json();
    Json json = raw;
    json["name"] = name;
    json["display_name"] =
        kitchenFirstPresent({json::member(raw, "display_name"), json::member(raw, "short_name"),
                             json::member(raw, "name"), name});
    const Json &quantity = json::member(raw, "quantity");
    json["quantity"] =
        field::TruncatedOptionalInt::read(quantity, QStringLiteral("TicketModifierModel.quantity"))
            .value_or(1);
    static constexpr std::pair<const char *, const char *> kitchenModifierFlags[] = {
        {"is_add", "add"},
        {"is_remove", "remove"},
        {"is_substitute", "substitute"},
        {"is_side", "side"}};
    for (const auto &[flag, shortKey] : kitchenModifierFlags)
        json[flag] =
            kitchenFirstPresent({json::member(raw, flag), json::member(raw, shortKey), false});
    return json;
}

} // namespace

// ---- value sets -----------------------------------------------------------------------------

const QList<KitchenStationType> &allKitchenStationTypes()
{
    using T = KitchenStationType;
    static const QList<T> all{T::grill,    T::fry,   T::saute, T::prep,    T::cold,
                              T::dessert,  T::expo,  T::bar,   T::general, T::salad,
                              T::assembly, T::pizza, T::sushi, T::other};
    return all;
}

const QList<KitchenTicketStatus> &allKitchenTicketStatuses()
{
    using S = KitchenTicketStatus;
    static const QList<S> all{S::newTicket, S::inProgress, S::ready,    S::recalled,
                              S::voided,    S::served,     S::cancelled};
    return all;
}

QString wireText(KitchenStationType type)
{
    switch (type) {
    case KitchenStationType::grill:
        return QStringLiteral("grill");
    case KitchenStationType::fry:
        return QStringLiteral("fry");
    case KitchenStationType::saute:
        return QStringLiteral("saute");
    case KitchenStationType::prep:
        return QStringLiteral("prep");
    case KitchenStationType::cold:
        return QStringLiteral("cold");
    case KitchenStationType::dessert:
        return QStringLiteral("dessert");
    case KitchenStationType::expo:
        return QStringLiteral("expo");
    case KitchenStationType::bar:
        return QStringLiteral("bar");
    case KitchenStationType::general:
        return QStringLiteral("general");
    case KitchenStationType::salad:
        return QStringLiteral("salad");
    case KitchenStationType::assembly:
        return QStringLiteral("assembly");
    case KitchenStationType::pizza:
        return QStringLiteral("pizza");
    case KitchenStationType::sushi:
        return QStringLiteral("sushi");
    case KitchenStationType::other:
        return QStringLiteral("other");
    }
    return QStringLiteral("general");
}

QString wireText(KitchenTicketStatus status)
{
    switch (status) {
    case KitchenTicketStatus::newTicket:
        return QStringLiteral("new");
    case KitchenTicketStatus::inProgress:
        return QStringLiteral("in_progress");
    case KitchenTicketStatus::ready:
        return QStringLiteral("ready");
    case KitchenTicketStatus::recalled:
        return QStringLiteral("recalled");
    case KitchenTicketStatus::voided:
        return QStringLiteral("voided");
    case KitchenTicketStatus::served:
        return QStringLiteral("served");
    case KitchenTicketStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("new");
}

std::optional<KitchenStationType> kitchenStationTypeFromWire(const QString &text)
{
    for (const KitchenStationType type : allKitchenStationTypes()) {
        if (wireText(type) == text)
            return type;
    }
    return std::nullopt;
}

std::optional<KitchenTicketStatus> kitchenTicketStatusFromWire(const QString &text)
{
    for (const KitchenTicketStatus status : allKitchenTicketStatuses()) {
        if (wireText(status) == text)
            return status;
    }
    return std::nullopt;
}

QString enumText(KitchenStationType type)
{
    return QStringLiteral("KitchenStationType.") + wireText(type);
}

QString enumText(KitchenTicketStatus status)
{
    static const char *const names[] = {"newTicket", "inProgress", "ready",    "recalled",
                                        "voided",    "served",     "cancelled"};
    return QStringLiteral("KitchenTicketStatus.") + QLatin1String(names[static_cast<int>(status)]);
}

namespace kitchen_field {

KitchenStationType StationType::read(const Json &value, const QString &where)
{
    return kitchenMemberRead(value, where, allKitchenStationTypes(), "station type");
}

KitchenTicketStatus TicketStatus::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return KitchenTicketStatus::newTicket;
    return kitchenMemberRead(value, where, allKitchenTicketStatuses(), "ticket status");
}

std::optional<CourseType> Course::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a text"));
    const QString text = json::toQString(value);
    if (const std::optional<CourseType> course = courseTypeFromName(text))
        return course;
    QStringList accepted;
    for (const CourseType course : allCourseTypes())
        accepted << QLatin1Char('"') + courseTypeName(course) + QLatin1Char('"');
    throw std::invalid_argument(QStringLiteral("%1: \"%2\" is not a known course; accepted: %3")
                                    .arg(where, text, accepted.join(QStringLiteral(", ")))
                                    .toStdString());
}

} // namespace kitchen_field

// ---- station --------------------------------------------------------------------------------

KELVRA_DEFINE_RECORD_COPY(KitchenStationModel, KELVRA_KITCHEN_STATION_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(KitchenStationModel, KELVRA_KITCHEN_STATION_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(KitchenStationModel, KELVRA_KITCHEN_STATION_FIELDS)

KitchenStationModel KitchenStationModel::fromJson(const Json &raw)
{
    const Json json = _normalizeStationJson(raw);
    const QString where = QStringLiteral("KitchenStationModel.");
    if (!json.is_object())
        record::fail(QStringLiteral("KitchenStationModel"), QStringLiteral("expected an object"));
    Fields fields;
    KELVRA_KITCHEN_STATION_FIELDS(KELVRA_RECORD_READ)
    return KitchenStationModel(std::move(fields));
}

Json KitchenStationModel::_normalizeStationJson(const Json &raw)
{
    Json json = raw;
    if (!json.is_object())
        return json;
    kitchenFill(json, "store_id", {json::member(raw, "restaurant_id")}, "");
    kitchenFill(json, "sort_order", {json::member(raw, "position")}, 0);
    if (!json::member(raw, "printer_ids").is_array()) {
        const Json &printer = json::member(raw, "printer_id");
        json["printer_ids"] = printer.is_string() && !printer.get_ref<const std::string &>().empty()
                                  ? Json::array({printer})
                                  : Json::array();
    }
    const Json &type = json::member(raw, "type");
    if (!type.is_string() || !kitchenStationTypeFromWire(json::toQString(type)))
        json["type"] = "general";
    return json;
}

bool KitchenStationModel::showsOnKds() const
{
    return m_fields.outputMode != QLatin1String("printer_only");
}

// ---- modifier and line ----------------------------------------------------------------------

KELVRA_DEFINE_RECORD_COPY(TicketModifierModel, KELVRA_TICKET_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TicketModifierModel, KELVRA_TICKET_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TicketModifierModel, KELVRA_TICKET_MODIFIER_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(TicketModifierModel, KELVRA_TICKET_MODIFIER_FIELDS)

QString TicketModifierModel::fullDisplay() const
{
    const char *prefix = m_fields.isRemove       ? "NO"
                         : m_fields.isSubstitute ? "SUB"
                         : m_fields.isSide       ? "SIDE"
                         : m_fields.isAdd        ? "ADD"
                                                 : nullptr;
    if (!prefix)
        return m_fields.displayName;
    return QLatin1String(prefix) + QLatin1Char(' ') + m_fields.displayName;
}

KELVRA_DEFINE_RECORD_COPY(KitchenTicketItemModel, KELVRA_KITCHEN_TICKET_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(KitchenTicketItemModel, KELVRA_KITCHEN_TICKET_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(KitchenTicketItemModel, KELVRA_KITCHEN_TICKET_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(KitchenTicketItemModel, KELVRA_KITCHEN_TICKET_ITEM_FIELDS)

// ---- ticket ---------------------------------------------------------------------------------

KELVRA_DEFINE_RECORD_COPY(KitchenTicketModel, KELVRA_KITCHEN_TICKET_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(KitchenTicketModel, KELVRA_KITCHEN_TICKET_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(KitchenTicketModel, KELVRA_KITCHEN_TICKET_FIELDS)

Json KitchenTicketModel::_normalizeTicketItemJson(const Json &raw)
{
    Json json = raw;
    if (!json.is_object())
        return json;
    const Json &status = json::member(raw, "status");
    kitchenFill(json, "id", {json::member(raw, "order_item_id")}, "");
    kitchenFill(json, "order_item_id", {json::member(raw, "id")});
    kitchenFill(json, "name", {json::member(raw, "display_name")}, "");
    kitchenFill(json, "display_name", {json::member(raw, "short_name"), json::member(raw, "name")},
                "");
    kitchenFill(json, "seat_number", {json::member(raw, "seat")}, 0);
    kitchenFill(json, "is_completed", {}, kitchenTextIs(status, {"served", "ready"}));
    kitchenFill(json, "is_voided", {}, kitchenTextIs(status, {"voided"}));
    kitchenFill(json, "is_started", {}, kitchenTextIs(status, {"preparing", "in_progress"}));
    if (!json::member(raw, "allergy_alerts").is_array()) {
        const Json &allergens = json::member(raw, "allergens");
        json["allergy_alerts"] = allergens.is_array() ? allergens : Json::array();
    }
    kitchenFill(json, "is_allergy", {}, !json["allergy_alerts"].empty());
    Json modifiers = Json::array();
    const Json &given = json::member(raw, "modifiers");
    if (given.is_array()) {
        for (const Json &modifier : given) {
            if (!modifier.is_object())
                continue;
            Json normalized = kitchenNormalizedModifier(modifier);
            if (!normalized.is_null())
                modifiers.push_back(std::move(normalized));
        }
    }
    json["modifiers"] = std::move(modifiers);
    return json;
}

Json KitchenTicketModel::_normalizeTicketJson(const Json &raw)
{
    return _normalizeTicketJson(raw, Clock::system().now());
}

Json KitchenTicketModel::_normalizeTicketJson(const Json &raw, const QDateTime &now)
{
    Json json = raw;
    if (!json.is_object())
        return json;
    const Json order = kitchenNestedObject(raw, "order");
    const Json table = kitchenNestedObject(order, "table");
    const Json server = kitchenNestedObject(order, "server");
    const Json station = kitchenNestedObject(raw, "station");
    const auto of = [](const Json &object, const char *key) { return json::member(object, key); };

    kitchenFill(json, "station_id", {of(raw, "kitchen_station_id")});
    // Only the id is turned into text: a numeric ticket number stays a number and fails.
    const Json &id = of(raw, "id");
    Json idText;
    if (id.is_string())
        idText = id;
    else if (!id.is_null())
        idText = IdConverter::fromJson(id).toStdString();
    kitchenFill(json, "order_number", {of(order, "order_number"), of(raw, "ticket_number"), idText},
                "");
    kitchenFill(json, "order_type", {of(order, "type"), of(order, "order_type")}, "dine_in");
    kitchenFill(json, "table_id", {of(table, "id")});
    kitchenFill(json, "table_name", {of(table, "name")});
    kitchenFill(json, "server_name",
                {of(server, "name"), of(server, "full_name"), of(order, "server_name")});
    kitchenFill(json, "guest_count", {of(order, "guest_count")}, 1);
    kitchenFill(json, "station_name", {of(station, "display_name"), of(station, "name")},
                "Kitchen");
    kitchenFill(json, "is_rush", {}, of(raw, "priority") == Json(10));
    kitchenFill(json, "is_v_i_p", {of(raw, "is_vip")}, false);
    if (!of(raw, "alerts").is_array()) {
        const Json &notes = of(raw, "allergy_notes");
        const bool noted = of(raw, "has_allergy") == Json(true) && notes.is_string() &&
                           !notes.get_ref<const std::string &>().empty();
        json["alerts"] = noted ? Json::array({notes}) : Json::array();
    }
    kitchenFill(json, "ticket_notes", {of(raw, "notes")});
    if (const Json &elapsed = of(raw, "elapsed_seconds"); elapsed.is_number()) {
        const std::int64_t seconds =
            field::TruncatedOptionalInt::read(elapsed, QStringLiteral("elapsed_seconds"))
                .value_or(0);
        json["elapsed_seconds"] = seconds < 0 ? 0 : seconds;
    }
    kitchenFill(json, "priority", {}, 5);
    if (const Json &bumpedBy = of(raw, "bumped_by"); bumpedBy.is_object()) {
        json["bumped_by"] = kitchenFirstPresent({of(raw, "bumped_by_id"), of(bumpedBy, "id")});
        kitchenFill(json, "bumped_by_name", {of(bumpedBy, "name"), of(bumpedBy, "full_name")});
    } else {
        kitchenFill(json, "bumped_by", {of(raw, "bumped_by_id")});
    }
    if (const Json &status = of(raw, "status");
        status.is_string() && !kitchenTicketStatusFromWire(json::toQString(status)))
        json["status"] = status == Json("bumped") ? "served" : "new";
    kitchenFill(json, "completed_at", {of(raw, "ready_at")});

    // The order's lines win over the ticket's own whenever it has some.
    Json lines = of(order, "items");
    if (!lines.is_array() || lines.empty()) {
        lines = of(raw, "items");
        if (lines.is_string() && !lines.get_ref<const std::string &>().empty())
            lines = Json::parse(lines.get_ref<const std::string &>(), nullptr, false);
        if (!lines.is_array())
            lines = Json::array();
    }
    Json items = Json::array();
    for (const Json &line : lines) {
        if (line.is_object())
            items.push_back(_normalizeTicketItemJson(line));
    }
    json["items"] = std::move(items);
    kitchenFill(json, "created_at", {of(raw, "printed_at")},
                now.toLocalTime().toString(Qt::ISODateWithMs).toStdString());
    return json;
}

KitchenTicketModel KitchenTicketModel::fromJson(const Json &raw)
{
    const Json json = _normalizeTicketJson(raw);
    const QString where = QStringLiteral("KitchenTicketModel.");
    if (!json.is_object())
        record::fail(QStringLiteral("KitchenTicketModel"), QStringLiteral("expected an object"));
    Fields fields;
    KELVRA_KITCHEN_TICKET_FIELDS(KELVRA_RECORD_READ)
    return KitchenTicketModel(std::move(fields));
}

std::int64_t KitchenTicketModel::ageSeconds(const QDateTime &now) const
{
    const QDateTime &start = m_fields.firedAt ? *m_fields.firedAt : m_fields.createdAt;
    // Cut toward zero; a ticket stamped ahead of this device's clock is new, never "0:55".
    const std::int64_t age = std::max<std::int64_t>(start.msecsTo(now) / 1000, 0);
    if (m_fields.elapsedSeconds)
        return std::max(age, *m_fields.elapsedSeconds);
    return age;
}

QString KitchenTicketModel::timeDisplay(const QDateTime &now) const
{
    const std::int64_t age = ageSeconds(now);
    const std::int64_t seconds = age % 60;
    return QString::number(age / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

bool KitchenTicketModel::isWarning(const QDateTime &now) const
{
    return ageSeconds(now) >= kWarningAgeSeconds;
}

bool KitchenTicketModel::isCritical(const QDateTime &now) const
{
    return ageSeconds(now) >= kCriticalAgeSeconds;
}

std::int64_t KitchenTicketModel::ageSeconds() const
{
    return ageSeconds(Clock::system().now());
}

QString KitchenTicketModel::timeDisplay() const
{
    return timeDisplay(Clock::system().now());
}

bool KitchenTicketModel::isWarning() const
{
    return isWarning(Clock::system().now());
}

bool KitchenTicketModel::isCritical() const
{
    return isCritical(Clock::system().now());
}

// ---- board figures and all-day counts -------------------------------------------------------

KELVRA_DEFINE_RECORD_COPY(KdsSummaryModel, KELVRA_KDS_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(KdsSummaryModel, KELVRA_KDS_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(KdsSummaryModel, KELVRA_KDS_SUMMARY_FIELDS)

AllDayCountItem AllDayCountItem::fromJson(const Json &json)
{
    if (!json.is_object())
        record::fail(QStringLiteral("AllDayCountItem"), QStringLiteral("expected an object"));
    AllDayCountItem item;
    const Json &name = json::member(json, "name");
    if (name.is_string())
        item.name = json::toQString(name);
    else if (!name.is_null())
        item.name = QString::fromStdString(name.dump());
    item.totalQuantity =
        field::TruncatedOptionalInt::read(json::member(json, "total_quantity"),
                                          QStringLiteral("AllDayCountItem.total_quantity"))
            .value_or(0);
    // Accepted, not kept; still a number when given.
    field::TruncatedOptionalInt::read(json::member(json, "order_count"),
                                      QStringLiteral("AllDayCountItem.order_count"));
    return item;
}

AllDayCount AllDayCount::fromJson(const Json &json)
{
    if (!json.is_object())
        record::fail(QStringLiteral("AllDayCount"), QStringLiteral("expected an object"));
    for (const char *key : {"total_items", "total_orders"})
        field::TruncatedOptionalInt::read(json::member(json, key),
                                          QStringLiteral("AllDayCount.") + QLatin1String(key));
    AllDayCount counts;
    const Json &items = json::member(json, "items");
    if (items.is_array()) {
        for (const Json &item : items) {
            if (item.is_object())
                counts.items << AllDayCountItem::fromJson(item);
        }
    }
    return counts;
}

QString kitchenTicketOrderTypeLabel(const KitchenTicketModel &ticket)
{
    switch (ticket.orderType()) {
    case RestaurantOrderType::dineIn:
        if (ticket.tableName() && !ticket.tableName()->isEmpty())
            return *ticket.tableName();
        return QStringLiteral("Dine In");
    case RestaurantOrderType::takeout:
        return QStringLiteral("TO GO");
    case RestaurantOrderType::delivery:
        return QStringLiteral("DELIVERY");
    case RestaurantOrderType::pickup:
        return QStringLiteral("PICKUP");
    case RestaurantOrderType::driveThru:
        return QStringLiteral("DRIVE-THRU");
    case RestaurantOrderType::catering:
        return QStringLiteral("CATERING");
    case RestaurantOrderType::bar:
        return QStringLiteral("BAR");
    case RestaurantOrderType::quickService:
        return QStringLiteral("QS");
    }
    return QStringLiteral("Dine In");
}

} // namespace kelvra
