#include "data/models/restaurant/restaurant_concept.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

struct RestaurantConceptCase {
    const char *name;
    const char *json;
    std::optional<RestaurantConcept> expected;
};

} // namespace

TEST(RestaurantConcept, ReadsOneConceptOrNone)
{
    const RestaurantConceptCase cases[] = {
        {"all four members", R"({"value": "bar", "label": "Bar", "description": "Tabs",
                                 "service_model": "counter"})",
         RestaurantConcept(u"bar"_s, u"Bar"_s, u"Tabs"_s, u"counter"_s)},
        {"defaults for the optional members", R"({"value": "bar", "label": "Bar"})",
         RestaurantConcept(u"bar"_s, u"Bar"_s, QString(), u"table"_s)},
        {"nulls take the defaults too",
         R"({"value": "bar", "label": "Bar", "description": null, "service_model": null})",
         RestaurantConcept(u"bar"_s, u"Bar"_s, QString(), u"table"_s)},
        {"a number is read as its text", R"({"value": 5, "label": "Five"})",
         RestaurantConcept(u"5"_s, u"Five"_s)},
        {"an unknown service model is kept", R"({"value": "a", "label": "A",
                                                "service_model": "drive_thru"})",
         RestaurantConcept(u"a"_s, u"A"_s, QString(), u"drive_thru"_s)},
        {"no label", R"({"value": "a"})", std::nullopt},
        {"an empty label", R"({"value": "a", "label": ""})", std::nullopt},
        {"a null value", R"({"value": null, "label": "A"})", std::nullopt},
        {"an empty value", R"({"value": "", "label": "A"})", std::nullopt},
        {"not a map", R"(["a", "A"])", std::nullopt},
        {"a text", R"("fine_dining")", std::nullopt},
    };
    for (const RestaurantConceptCase &c : cases)
        EXPECT_EQ(RestaurantConcept::fromJson(json::parse(QByteArray(c.json))), c.expected)
            << c.name;
}

TEST(RestaurantConcept, ReadsAListOrAMapOfConceptsDroppingTheUnreadable)
{
    using List = QList<RestaurantConcept>;
    const auto read = [](const char *text) {
        return RestaurantConcept::listFromJson(json::parse(QByteArray(text)));
    };
    // A map's key is the value unless the entry names its own; its order is kept.
    EXPECT_EQ(read(R"({"fine_dining": {"label": "Fine"}})"),
              List{RestaurantConcept(u"fine_dining"_s, u"Fine"_s, QString(), u"table"_s)});
    EXPECT_EQ(read(R"({"x": {"value": "y", "label": "Y"}})"),
              List{RestaurantConcept(u"y"_s, u"Y"_s)});
    EXPECT_EQ(read(R"({"zeta": {"label": "Z"}, "bad": "text", "none": {"label": ""},
                       "alpha": {"label": "A", "service_model": "off_premise"}})"),
              (List{RestaurantConcept(u"zeta"_s, u"Z"_s),
                    RestaurantConcept(u"alpha"_s, u"A"_s, QString(), u"off_premise"_s)}));
    EXPECT_EQ(read(R"([{"value": "a"}, {"value": "b", "label": "B"}, 5, null,
                       {"value": "c", "label": ""}, {"value": "d", "label": "D"}])"),
              (List{RestaurantConcept(u"b"_s, u"B"_s), RestaurantConcept(u"d"_s, u"D"_s)}));
    EXPECT_EQ(read(R"("casual_dining")"), List{});
    EXPECT_EQ(read(R"(null)"), List{});
    EXPECT_EQ(read(R"([])"), List{});
}

TEST(RestaurantConcept, BuiltInCatalogueAndItsLabels)
{
    struct Row {
        const char *value;
        const char *label;
        const char *description;
        const char *serviceModel;
    };
    const Row rows[] = {
        {"quick_service", "Quick Service (QSR)",
         "Counter ordering and pay first, order numbers, no table service", "counter"},
        {"fast_casual", "Fast Casual", "Order and pay at the counter, food brought to the table",
         "counter"},
        {"casual_dining", "Casual Dining", "Table service, open checks, courses and reservations",
         "table"},
        {"fine_dining", "Fine Dining", "Reservation-led table service with coursed, fired meals",
         "table"},
        {"cafe_bakery", "Cafe/Bakery", "Counter ordering and pay first, optional seating, takeaway",
         "counter"},
        {"bar_nightclub", "Bar/Nightclub", "Bar tabs, table service and reservations", "table"},
        {"food_truck", "Food Truck", "Mobile counter service, pay first, no tables", "counter"},
        {"ghost_kitchen", "Ghost Kitchen", "Delivery and pickup only, no dine-in", "off_premise"},
        {"buffet", "Buffet", "Seated guests with per-cover pricing and reservations", "table"},
        {"catering", "Catering", "Scheduled off-site orders with delivery and pickup",
         "off_premise"},
        {"multi_concept", "Multi-Concept",
         "Food hall or hotel venue with every service style enabled", "table"},
    };
    QList<RestaurantConcept> expected;
    for (const Row &row : rows)
        expected.append(RestaurantConcept(
            QString::fromUtf8(row.value), QString::fromUtf8(row.label),
            QString::fromUtf8(row.description), QString::fromUtf8(row.serviceModel)));
    EXPECT_EQ(RestaurantConcept::builtIn(), expected);

    EXPECT_EQ(RestaurantConcept::labelFor(u"ghost_kitchen"_s), u"Ghost Kitchen"_s);
    EXPECT_EQ(RestaurantConcept::labelFor(u"cafe_bakery"_s), u"Cafe/Bakery"_s);
    EXPECT_EQ(RestaurantConcept::labelFor(u"Ghost_Kitchen"_s), u"Ghost_Kitchen"_s);
    EXPECT_EQ(RestaurantConcept::labelFor(u"pop_up"_s), u"pop_up"_s);
    EXPECT_EQ(RestaurantConcept::labelFor(QString()), QString());
    EXPECT_EQ(RestaurantConcept::labelFor(std::nullopt), u"Restaurant"_s);

    EXPECT_EQ(RestaurantConcept::builtIn().at(0).serviceModelLabel(), u"Order at the counter"_s);
    EXPECT_EQ(RestaurantConcept::builtIn().at(7).serviceModelLabel(), u"Takeout & delivery only"_s);
    EXPECT_EQ(RestaurantConcept::builtIn().at(2).serviceModelLabel(), u"Table service"_s);
    EXPECT_EQ(RestaurantConcept(u"a"_s, u"A"_s, QString(), u"drive_thru"_s).serviceModelLabel(),
              u"Table service"_s);
}
