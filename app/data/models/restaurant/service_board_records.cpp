#include "data/models/restaurant/service_board_records.h"

#include "data/models/record_fields.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace serviceboard {

QList<Json> asList(const Json &value)
{
    QList<Json> out;
    if (!value.is_array())
        return out;
    for (const Json &element : value)
        if (element.is_object())
            out.append(element);
    return out;
}

Json asMap(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

const Json &dataOr(const Json &answer, const char *other)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_null() || !other)
        return data.is_null() ? answer : data;
    return json::member(answer, other);
}

std::optional<QString> firstText(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return json::textOf(value);
    }
    return std::nullopt;
}

} // namespace serviceboard

namespace {

using serviceboard::firstText;

std::optional<std::int64_t> firstAmount(const Json &object,
                                        std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return field::amountCentsWithin(value);
    }
    return std::nullopt;
}

} // namespace

DeliveryRecord DeliveryRecord::fromJson(const Json &delivery)
{
    DeliveryRecord record;
    record.id = firstText(delivery, {"id"}).value_or(QString());
    record.orderNumber = firstText(delivery, {"order_number"}).value_or(u"—"_s);
    record.status = firstText(delivery, {"status"}).value_or(u"pending"_s);
    record.address = firstText(delivery, {"delivery_address", "address"}).value_or(QString());
    std::optional<QString> driver = firstText(delivery, {"driver_name"});
    const Json &driverObject = json::member(delivery, "driver");
    if (!driver && driverObject.is_object())
        driver = firstText(driverObject, {"name"});
    record.driver = driver.value_or(u"Unassigned"_s);
    return record;
}

DeliveryDriver DeliveryDriver::fromJson(const Json &driver)
{
    return DeliveryDriver{firstText(driver, {"name"}).value_or(u"—"_s),
                          firstText(driver, {"status"}).value_or(u"off"_s),
                          firstText(driver, {"vehicle_type", "vehicle"})};
}

DeliveryZone DeliveryZone::fromJson(const Json &zone)
{
    return DeliveryZone{firstText(zone, {"name"}).value_or(u"Zone"_s),
                        firstText(zone, {"delivery_fee", "fee"}).value_or(u"0"_s),
                        firstText(zone, {"min_order", "minimum"})};
}

QString DeliveryFigures::activeText(qsizetype listedDeliveries) const
{
    return active.value_or(QString::number(listedDeliveries));
}

QString DeliveryFigures::completedTodayText() const
{
    return completedToday.value_or(u"0"_s);
}

QString DeliveryFigures::averageTimeText() const
{
    return averageMinutes.value_or(u"—"_s) + u"m"_s;
}

DeliveryFigures DeliveryFigures::fromJson(const Json &stats)
{
    return DeliveryFigures{firstText(stats, {"active"}),
                           firstText(stats, {"completed_today", "completed"}),
                           firstText(stats, {"avg_delivery_time", "avg_time"})};
}

CateringEvent CateringEvent::fromJson(const Json &event)
{
    CateringEvent record;
    record.id = firstText(event, {"id"}).value_or(QString());
    record.title = firstText(event, {"event_name", "name", "customer_name"}).value_or(u"—"_s);
    record.date = firstText(event, {"event_date", "date"});
    record.guests = firstText(event, {"guest_count"});
    record.status = firstText(event, {"status"}).value_or(u"quoted"_s);
    record.amountCents = firstAmount(event, {"total", "estimated_total"});
    return record;
}

QString CateringFigures::eventsText(qsizetype allEvents) const
{
    return total.value_or(QString::number(allEvents));
}

CateringFigures CateringFigures::fromJson(const Json &stats)
{
    CateringFigures figures;
    figures.empty = !stats.is_object() || stats.empty();
    figures.total = firstText(stats, {"total"});
    figures.revenueCents = firstAmount(stats, {"revenue", "total_revenue"}).value_or(0);
    return figures;
}

} // namespace kelvra
