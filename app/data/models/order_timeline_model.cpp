#include "data/models/order_timeline_model.h"

#include "data/models/record_fields.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A text or null; any other kind fails the read.
std::optional<QString> timelineText(const Json &object, const char *key, const QString &where)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        record::fail(where + QLatin1String(key), u"expected a text"_s);
    return json::toQString(value);
}

// Any value in its text form (the number 12 gives "12"); null or missing is absent.
std::optional<QString> timelineAnyText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

// Only a non-empty text that parses; an offset or zone is kept as a UTC instant.
std::optional<QDateTime> timelineTime(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = json::toQString(value);
    if (text.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

const Json &timelineObjectMember(const Json &object, const char *key)
{
    static const Json none;
    const Json &value = json::member(object, key);
    return value.is_object() ? value : none;
}

} // namespace

OrderEventModel OrderEventModel::fromJson(const Json &json)
{
    const QString where = u"OrderEventModel."_s;
    if (!json.is_object())
        record::fail(u"OrderEventModel"_s, u"expected an object"_s);
    OrderEventModel event;
    event.m_id = IdConverter::fromJson(json::member(json, "id"));
    event.m_type = IdConverter::fromJson(json::member(json, "type"));
    event.m_title = timelineText(json, "title", where);
    event.m_description = timelineText(json, "description", where);

    const Json &metadata = timelineObjectMember(json, "metadata");
    if (metadata.is_object())
        event.m_metadata = metadata;
    const auto topOrMetadata = [&](const char *key) {
        if (auto top = timelineText(json, key, where))
            return top;
        return timelineAnyText(json::member(metadata, key));
    };
    event.m_trackingNumber = topOrMetadata("tracking_number");
    event.m_carrier = topOrMetadata("carrier");
    event.m_trackingUrl = topOrMetadata("tracking_url");
    event.m_location = topOrMetadata("location");

    const Json &visible = json::member(json, "is_customer_visible");
    event.m_isCustomerVisible = !(visible.is_boolean() && !visible.get<bool>());
    event.m_occurredAt = timelineTime(json::member(json, "occurred_at"));
    if (!event.m_occurredAt)
        event.m_occurredAt = timelineTime(json::member(json, "created_at"));

    for (const Json *candidate :
         {&json::member(timelineObjectMember(json, "user"), "name"),
          &json::member(timelineObjectMember(json, "actor"), "name"),
          &json::member(json, "actor_name"), &json::member(metadata, "marked_by")}) {
        if (auto name = timelineAnyText(*candidate)) {
            event.m_actorName = name;
            break;
        }
    }
    event.m_icon = timelineText(json, "icon", where);
    event.m_color = timelineText(json, "color", where);
    return event;
}

FulfillmentModel FulfillmentModel::fromJson(const Json &json)
{
    const QString where = u"FulfillmentModel."_s;
    if (!json.is_object())
        record::fail(u"FulfillmentModel"_s, u"expected an object"_s);
    FulfillmentModel fulfillment;
    fulfillment.m_id = IdConverter::fromJson(json::member(json, "id"));
    if (auto status = timelineAnyText(json::member(json, "status")))
        fulfillment.m_status = *status;
    fulfillment.m_trackingCompany = timelineText(json, "tracking_company", where);
    fulfillment.m_trackingNumber = timelineText(json, "tracking_number", where);
    fulfillment.m_trackingUrl = timelineText(json, "tracking_url", where);
    const Json &location = json::member(json, "location");
    if (location.is_object())
        fulfillment.m_location = LocationModel::fromJson(location);
    const Json &notify = json::member(json, "notify_customer");
    fulfillment.m_notifyCustomer = notify.is_boolean() && notify.get<bool>();
    fulfillment.m_createdAt = timelineTime(json::member(json, "created_at"));
    return fulfillment;
}

bool FulfillmentModel::isSuccess() const
{
    return m_status.toLower() == u"success"_s;
}

bool FulfillmentModel::isCancelled() const
{
    return m_status.toLower() == u"cancelled"_s;
}

} // namespace kelvra
