#include "data/models/restaurant/restaurant_concept.h"

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantConcept::RestaurantConcept(QString value, QString label, QString description,
                                     QString serviceModel)
    : m_value(std::move(value))
    , m_label(std::move(label))
    , m_description(std::move(description))
    , m_serviceModel(std::move(serviceModel))
{}

QString RestaurantConcept::serviceModelLabel() const
{
    if (m_serviceModel == "counter"_L1)
        return u"Order at the counter"_s;
    if (m_serviceModel == "off_premise"_L1)
        return u"Takeout & delivery only"_s;
    return u"Table service"_s;
}

std::optional<RestaurantConcept> RestaurantConcept::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    // Null reads as absent: its text form is empty here, never "null".
    QString value = json::toQString(json::member(json, "value"));
    QString label = json::toQString(json::member(json, "label"));
    if (value.isEmpty() || label.isEmpty())
        return std::nullopt;
    const Json &model = json::member(json, "service_model");
    return RestaurantConcept(std::move(value), std::move(label),
                             json::toQString(json::member(json, "description")),
                             model.is_null() ? u"table"_s : json::textOf(model));
}

QList<RestaurantConcept> RestaurantConcept::listFromJson(const Json &json)
{
    QList<RestaurantConcept> concepts;
    const auto keep = [&concepts](const Json &entry) {
        if (std::optional<RestaurantConcept> read = fromJson(entry))
            concepts.append(std::move(*read));
    };
    if (json.is_array()) {
        for (const Json &element : json)
            keep(element);
    } else if (json.is_object()) {
        for (const auto &[key, entry] : json.items()) {
            if (!entry.is_object())
                continue;
            Json keyed{{"value", key}};
            for (const auto &[name, member] : entry.items())
                keyed[name] = member;
            keep(keyed);
        }
    }
    return concepts;
}

const QList<RestaurantConcept> &RestaurantConcept::builtIn()
{
    static const QList<RestaurantConcept> concepts{
        {u"quick_service"_s, u"Quick Service (QSR)"_s,
         u"Counter ordering and pay first, order numbers, no table service"_s, u"counter"_s},
        {u"fast_casual"_s, u"Fast Casual"_s,
         u"Order and pay at the counter, food brought to the table"_s, u"counter"_s},
        {u"casual_dining"_s, u"Casual Dining"_s,
         u"Table service, open checks, courses and reservations"_s, u"table"_s},
        {u"fine_dining"_s, u"Fine Dining"_s,
         u"Reservation-led table service with coursed, fired meals"_s, u"table"_s},
        {u"cafe_bakery"_s, u"Cafe/Bakery"_s,
         u"Counter ordering and pay first, optional seating, takeaway"_s, u"counter"_s},
        {u"bar_nightclub"_s, u"Bar/Nightclub"_s, u"Bar tabs, table service and reservations"_s,
         u"table"_s},
        {u"food_truck"_s, u"Food Truck"_s, u"Mobile counter service, pay first, no tables"_s,
         u"counter"_s},
        {u"ghost_kitchen"_s, u"Ghost Kitchen"_s, u"Delivery and pickup only, no dine-in"_s,
         u"off_premise"_s},
        {u"buffet"_s, u"Buffet"_s, u"Seated guests with per-cover pricing and reservations"_s,
         u"table"_s},
        {u"catering"_s, u"Catering"_s, u"Scheduled off-site orders with delivery and pickup"_s,
         u"off_premise"_s},
        {u"multi_concept"_s, u"Multi-Concept"_s,
         u"Food hall or hotel venue with every service style enabled"_s, u"table"_s},
    };
    return concepts;
}

QString RestaurantConcept::labelFor(const std::optional<QString> &type)
{
    if (!type)
        return u"Restaurant"_s;
    for (const RestaurantConcept &known : builtIn()) {
        if (known.value() == *type)
            return known.label();
    }
    return *type;
}

} // namespace kelvra
