// Demo routes of the bistro's orders, on the floor the floor's routes keep: the lines of the
// orders that sit on the occupied tables, a few finished orders of the last days, and the order
// calls of service (open an order, add, change and remove lines, send them, comp, void, rush,
// courses, customer, tip, discount, split, payment), the check and receipt documents, their
// e-mail, the course list and the order history. Writes change what later reads serve, and the
// table of an order shows its totals, for this backend's life. A repeated "Idempotency-Key"
// (any order write) or payment "request_id" answers its first result again and records
// nothing new. The floor's routes answer the check, its presentation, close and transfer.

#include "foundation/utils/json.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvra::test {

namespace {

// The bistro's pricing as its settings give it: GST on what is left after a discount (and on
// the service charge when that is taxed), a service charge on the order types it names, and a
// cap on a discount's percentage.
struct DemoOrdersPricing {
    double taxRate = 0;
    double serviceRate = 0;
    bool serviceAfterDiscount = false;
    bool serviceTaxable = false;
    Json serviceTypes = Json::array();
    double maxDiscountPercentage = 100;
};

const DemoOrdersPricing &demoOrdersPricing()
{
    static const DemoOrdersPricing pricing = [] {
        const Json all = demoBistroSettingsAtStart();
        const Json &settings = json::member(all, "settings");
        const auto number = [](const Json &value, double otherwise) {
            return value.is_number() ? value.get<double>() : otherwise;
        };
        DemoOrdersPricing read;
        read.taxRate = number(json::member(json::member(all, "tax_config"), "default_rate"), 0);
        read.serviceRate = number(json::member(settings, "service_charge_rate"), 0);
        read.serviceAfterDiscount =
            json::member(settings, "service_charge_basis") == Json("after_discount");
        read.serviceTaxable = json::member(settings, "service_charge_taxable") == Json(true);
        read.serviceTypes = json::member(settings, "service_charge_order_types");
        read.maxDiscountPercentage = number(json::member(settings, "max_discount_percentage"), 100);
        return read;
    }();
    return pricing;
}

constexpr int kDemoOrdersHistoryPerPage = 25;

const char *const kDemoOrdersFinished[] = {"completed", "paid",   "closed",
                                           "cancelled", "voided", "refunded"};
const char *const kDemoOrdersTypes[] = {"dine_in", "takeout",    "delivery",
                                        "pickup",  "drive_thru", "catering"};
const char *const kDemoOrdersSplitTypes[] = {"evenly", "by_seat", "by_item"};
const char *const kDemoOrdersDiscountTypes[] = {"percentage", "fixed"};
// The backend's tender names; the till sends a card as "credit_card".
const char *const kDemoOrdersMethods[] = {"cash",        "credit_card",   "debit_card",
                                          "gift_card",   "mobile",        "bank_transfer",
                                          "room_charge", "house_account", "other"};

// Paper widths in points; a receipt is as long as a roll needs, the demo's one page.
struct DemoOrdersPaper {
    const char *name;
    int width;
    int height;
};
const DemoOrdersPaper kDemoOrdersPapers[] = {
    {"80mm", 226, 600}, {"58mm", 164, 600}, {"a4", 595, 842}, {"letter", 612, 792}};

std::string demoOrdersIso(qint64 secondsFromNow = 0)
{
    return demoNowUtc().addSecs(secondsFromNow).toString(Qt::ISODate).toStdString();
}

FakeResponse demoOrdersOk(Json data, int status = 200)
{
    return FakeResponse::json(status, Json{{"data", std::move(data)}});
}

FakeResponse demoOrdersInvalid(const char *field, const std::string &message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

FakeResponse demoOrdersNotFound(const char *what)
{
    return FakeResponse::json(404, Json{{"message", std::string(what) + " not found"}});
}

double demoOrdersRound(double value)
{
    return std::round(value * 100.0) / 100.0;
}

double demoOrdersNumber(const Json &value)
{
    return value.is_number() ? value.get<double>() : 0.0;
}

template<std::size_t N> bool demoOrdersIsOneOf(const Json &value, const char *const (&texts)[N])
{
    return value.is_string() &&
           std::any_of(std::begin(texts), std::end(texts), [&value](const char *t) {
               return value.get_ref<const std::string &>() == t;
           });
}

bool demoOrdersIsText(const Json &value)
{
    return value.is_string() && !json::toQString(value).trimmed().isEmpty();
}

bool demoOrdersIsCount(const Json &value, std::int64_t least = 1)
{
    return value.is_number_integer() && value.get<std::int64_t>() >= least;
}

Json *demoOrdersFind(Json &list, const Json &id, const char *key = "id")
{
    for (Json &entry : list) {
        if (entry[key] == id)
            return &entry;
    }
    return nullptr;
}

std::string demoOrdersStaffName(const Json &member)
{
    return json::member(member, "first_name").get<std::string>() + " " +
           json::member(member, "last_name").get<std::string>();
}

// An active bistro staff member's record, or null.
Json demoOrdersActiveStaff(const Json &id)
{
    for (const Json &member : demoBistroStaff()) {
        if (json::member(member, "id") == id && json::member(member, "status") == Json("active"))
            return member;
    }
    return nullptr;
}

// Everything the order calls keep beside the floor while this backend runs.
struct DemoBistroOrderBook {
    std::shared_ptr<DemoBistroFloor> floor;
    Json courses = Json::array();
    // A write's Idempotency-Key: the path it went to and its first answer.
    std::map<std::string, std::pair<QByteArray, FakeResponse>> keyedAnswers;
    // A payment's request id and its first answer.
    std::map<std::string, FakeResponse> paymentAnswers;
    int nextLine = 1;
    int nextPayment = 1;
};

// ---- lines and totals ----------------------------------------------------------------------

bool demoOrdersIsFinished(const Json &order)
{
    return demoOrdersIsOneOf(json::member(order, "status"), kDemoOrdersFinished);
}

bool demoOrdersLineCounts(const Json &line)
{
    return json::member(line, "status") != Json("voided") &&
           json::member(line, "status") != Json("cancelled");
}

bool demoOrdersLineUnsent(const Json &line)
{
    return json::member(line, "is_fired") != Json(true) &&
           json::member(line, "status") == Json("pending") &&
           json::member(line, "course_status") != Json("held");
}

// The course a menu item's course kind is served in; drinks come when they are ready.
Json demoOrdersCourseOf(const DemoBistroOrderBook &book, const Json &courseType)
{
    const std::string kind = courseType.is_string() ? courseType.get<std::string>() : "";
    const char *id = kind == "appetizer" || kind == "soup" || kind == "salad" ? "crs-1"
                     : kind == "main" || kind == "side"                       ? "crs-2"
                     : kind == "dessert"                                      ? "crs-3"
                                                                              : nullptr;
    if (!id)
        return nullptr;
    for (const Json &course : book.courses) {
        if (json::member(course, "id") == id)
            return course;
    }
    return nullptr;
}

// Every line's total is its units with their modifiers, less a comp.
void demoOrdersPriceLine(Json &line)
{
    double each = demoOrdersNumber(line["unit_price"]);
    for (const Json &modifier : line["modifiers"])
        each += demoOrdersNumber(json::member(modifier, "price")) *
                demoOrdersNumber(json::member(modifier, "quantity"));
    const double comp = demoOrdersNumber(json::member(line, "comp_percentage"));
    line["total_price"] =
        demoOrdersRound(each * demoOrdersNumber(line["quantity"]) * (1.0 - comp / 100.0));
}

Json *demoOrdersTableOf(DemoBistroFloor &floor, const Json &orderId)
{
    return demoOrdersFind(floor.tables, orderId, "current_order_id");
}

// The service charge of an order of its type on these figures.
double demoOrdersServiceCharge(const Json &order, double subtotal, double discount)
{
    const DemoOrdersPricing &pricing = demoOrdersPricing();
    if (std::find(pricing.serviceTypes.begin(), pricing.serviceTypes.end(),
                  json::member(order, "order_type")) == pricing.serviceTypes.end())
        return 0;
    return demoOrdersRound((pricing.serviceAfterDiscount ? subtotal - discount : subtotal) *
                           pricing.serviceRate);
}

double demoOrdersTax(double subtotal, double discount, double service)
{
    const DemoOrdersPricing &pricing = demoOrdersPricing();
    return demoOrdersRound((subtotal - discount + (pricing.serviceTaxable ? service : 0.0)) *
                           pricing.taxRate);
}

// The order's figures from its lines, and its table's view of them.
void demoOrdersSettle(DemoBistroFloor &floor, Json &order, bool touch = true)
{
    double subtotal = 0;
    int unsent = 0;
    for (const Json &line : order["items"]) {
        if (demoOrdersLineCounts(line))
            subtotal += demoOrdersNumber(json::member(line, "total_price"));
        unsent += demoOrdersLineUnsent(line);
    }
    subtotal = demoOrdersRound(subtotal);
    double discount = 0;
    if (const Json &given = json::member(order, "discount"); given.is_object()) {
        const double value = demoOrdersNumber(json::member(given, "value"));
        discount =
            json::member(given, "type") == Json("percentage") ? subtotal * value / 100.0 : value;
        discount = std::min(demoOrdersRound(discount), subtotal);
    }
    const double service = demoOrdersServiceCharge(order, subtotal, discount);
    const double tax = demoOrdersTax(subtotal, discount, service);
    const double total = demoOrdersRound(subtotal - discount + service + tax +
                                         demoOrdersNumber(json::member(order, "tip_amount")) +
                                         demoOrdersNumber(json::member(order, "delivery_fee")));
    order["subtotal"] = subtotal;
    order["discount_amount"] = discount;
    order["service_fee"] = service;
    order["tax"] = tax;
    order["total"] = total;
    order["amount_due"] = std::max(
        demoOrdersRound(total - demoOrdersNumber(json::member(order, "amount_paid"))), 0.0);
    if (touch)
        order["updated_at"] = demoOrdersIso();
    if (Json *table = demoOrdersTableOf(floor, order["id"])) {
        (*table)["current_order_status"] = order["status"];
        (*table)["current_order_subtotal"] = subtotal;
        (*table)["current_order_total"] = total;
        (*table)["unsent_item_count"] = unsent;
        if (touch) {
            (*table)["last_activity_at"] = demoOrdersIso();
            (*table)["updated_at"] = demoOrdersIso();
        }
    }
}

// An order as every read serves it: with its payments and refunds, even when none.
Json demoOrdersServed(const Json &order)
{
    Json served = order;
    for (const char *list : {"payments", "refunds"}) {
        if (!served[list].is_array())
            served[list] = Json::array();
    }
    return served;
}

// ---- the bistro's orders as a demo run starts ------------------------------------------------

struct DemoOrdersStartLine {
    const char *menuItemId;
    const char *name;
    const char *courseType;
    const char *station;
    double unitPrice;
    int quantity;
    const char *status;
    // One unit of one option, or none.
    const char *optionId = nullptr;
    const char *optionName = nullptr;
    const char *groupName = nullptr;
    double optionPrice = 0;
};

Json demoOrdersStartLine(const DemoBistroOrderBook &book, const Json &order, int number,
                         const DemoOrdersStartLine &given)
{
    const QDateTime opened =
        QDateTime::fromString(json::toQString(json::member(order, "created_at")), Qt::ISODate);
    const bool fired =
        std::string(given.status) != "pending" && std::string(given.status) != "voided";
    const Json course = demoOrdersCourseOf(book, Json(given.courseType));
    Json modifiers = Json::array();
    if (given.optionId)
        modifiers.push_back(Json{{"id", given.optionId},
                                 {"name", given.optionName},
                                 {"group_name", given.groupName},
                                 {"price", given.optionPrice},
                                 {"quantity", 1}});
    const std::string addedAt = opened.addSecs(120).toString(Qt::ISODate).toStdString();
    Json line{
        {"id", "roi-" + json::member(order, "order_number").get<std::string>() + "-" +
                   std::to_string(number)},
        {"order_id", json::member(order, "id")},
        {"menu_item_id", given.menuItemId},
        {"menu_item_name", given.name},
        {"quantity", given.quantity},
        {"unit_price", given.unitPrice},
        {"total_price", 0.0},
        {"created_at", addedAt},
        {"modifiers", std::move(modifiers)},
        {"notes", nullptr},
        {"course_type", given.courseType},
        {"course_id", course.is_object() ? json::member(course, "id") : Json(nullptr)},
        {"course_name", course.is_object() ? json::member(course, "name") : Json(nullptr)},
        {"course_status", fired ? "fired" : "pending"},
        {"prep_station_id", given.station},
        {"requires_kitchen", given.station != nullptr},
        {"status", given.status},
        {"is_fired", fired},
        {"fired_at",
         fired ? Json(opened.addSecs(180).toString(Qt::ISODate).toStdString()) : Json()},
        {"ready_at", std::string(given.status) == "ready" || std::string(given.status) == "served"
                         ? Json(opened.addSecs(1200).toString(Qt::ISODate).toStdString())
                         : Json()},
        {"seat_number", nullptr},
        {"updated_at", addedAt}};
    demoOrdersPriceLine(line);
    return line;
}

void demoOrdersFillLines(DemoBistroOrderBook &book, Json &order,
                         const std::vector<DemoOrdersStartLine> &lines)
{
    Json items = Json::array();
    int number = 0;
    for (const DemoOrdersStartLine &line : lines)
        items.push_back(demoOrdersStartLine(book, order, ++number, line));
    order["items"] = std::move(items);
    order["payments"] = Json::array();
    order["refunds"] = Json::array();
}

// The lines of the orders the floor seats at start, priced to the totals their tables show:
// T2 has a drink out and two dishes to send, T3's food is ready, T4 has eaten, P4 has just
// ordered.
void demoOrdersFillOpenOrders(DemoBistroOrderBook &book)
{
    const std::map<std::string, std::vector<DemoOrdersStartLine>> lines{
        {"ro-1001",
         {{"mi-23", "Sparkling Water", "beverage", "ks-3", 35, 1, "served"},
          {"mi-9", "Chicken Burger", "main", "ks-1", 195, 1, "pending", "mo-3", "Medium",
           "Doneness"},
          {"mi-6", "Caesar Salad", "salad", "ks-2", 120, 1, "pending"}}},
        {"ro-1002",
         {{"mi-8", "Grilled Ribeye", "main", "ks-1", 420, 1, "ready", "mo-2", "Medium rare",
           "Doneness"},
          {"mi-7", "Reef Fish Curry", "main", "ks-1", 240, 1, "ready"},
          {"mi-10", "Mushroom Risotto", "main", "ks-1", 210, 1, "ready"},
          {"mi-19", "Fresh Lime Soda", "beverage", "ks-3", 45, 2, "served"}}},
        {"ro-1003",
         {{"mi-8", "Grilled Ribeye", "main", "ks-1", 420, 2, "served", "mo-3", "Medium",
           "Doneness"},
          {"mi-12", "Fish and Chips", "main", "ks-1", 225, 2, "served"},
          {"mi-10", "Mushroom Risotto", "main", "ks-1", 210, 1, "served"},
          {"mi-21", "Cappuccino", "beverage", "ks-3", 50, 4, "served", "mo-9", "Whole milk",
           "Milk"}}},
        {"ro-1004",
         {{"mi-5", "Lentil Soup", "soup", "ks-1", 85, 1, "pending"},
          {"mi-23", "Sparkling Water", "beverage", "ks-3", 35, 1, "pending"}}},
    };
    for (Json &order : book.floor->orders) {
        const auto found = lines.find(order["id"].get<std::string>());
        if (found == lines.end())
            continue;
        demoOrdersFillLines(book, order, found->second);
        demoOrdersSettle(*book.floor, order, false);
    }
}

// Finished orders of the last days, for the history: one paid by card, one refunded, one
// cancelled before anything was made, and a delivery paid this morning.
void demoOrdersAddFinishedOrders(DemoBistroOrderBook &book)
{
    const auto at = [](int hoursAgo) { return demoOrdersIso(-3600LL * hoursAgo); };
    const Json ahmed = demoOrdersActiveStaff(Json(demo::bistroStaffId(602).toStdString()));
    const auto order = [&](const char *id, const char *type, const char *status,
                           const std::string &createdAt, const Json &table) {
        return Json{
            {"id", id},
            {"store_id", demo::kBistroId},
            {"order_number", std::string(id).substr(3)},
            {"server_id", json::member(ahmed, "id")},
            {"server_name", demoOrdersStaffName(ahmed)},
            {"created_at", createdAt},
            {"order_type", type},
            {"status", status},
            {"table_id", table.is_object() ? json::member(table, "id") : Json()},
            {"table_name", table.is_object() ? json::member(table, "name") : Json()},
            {"floor_plan_id", table.is_object() ? json::member(table, "floor_plan_id") : Json()},
            {"guest_count", 2},
            {"guest_names", Json::array()},
            {"items", Json::array()},
            {"currency", "MVR"},
            {"tax_label", "GST"},
            {"amount_paid", 0.0},
            {"updated_at", createdAt}};
    };
    const auto pay = [&book](Json &paid, const char *method, const std::string &when) {
        const double amount = demoOrdersNumber(paid["total"]);
        paid["payments"].push_back(Json{{"id", "pay-" + paid["order_number"].get<std::string>()},
                                        {"method", method},
                                        {"amount", amount},
                                        {"tip_amount", 0.0},
                                        {"reference", ""},
                                        {"status", "completed"},
                                        {"created_at", when}});
        paid["amount_paid"] = amount;
        demoOrdersSettle(*book.floor, paid, false);
    };
    Json &tables = book.floor->tables;

    Json closed = order("ro-901", "dine_in", "closed", at(26), tables[0]);
    demoOrdersFillLines(
        book, closed,
        {{"mi-1", "Tuna Tartare", "appetizer", "ks-2", 145, 1, "served"},
         {"mi-8", "Grilled Ribeye", "main", "ks-1", 420, 1, "served", "mo-3", "Medium", "Doneness"},
         {"mi-24", "Diet Cola", "beverage", "ks-3", 30, 1, "served"}});
    demoOrdersSettle(*book.floor, closed, false);
    pay(closed, "credit_card", at(25));

    Json refunded = order("ro-902", "takeout", "refunded", at(50), nullptr);
    refunded["guest_name"] = "Mariyam Shifa";
    refunded["guest_phone"] = "+9607781234";
    demoOrdersFillLines(
        book, refunded,
        {{"mi-9", "Chicken Burger", "main", "ks-1", 195, 1, "served", "mo-5", "Fries", "Sides", 25},
         {"mi-20", "Iced Latte", "beverage", "ks-3", 55, 1, "served"}});
    demoOrdersSettle(*book.floor, refunded, false);
    pay(refunded, "cash", at(50));
    refunded["refunds"].push_back(Json{{"id", "rf-1"},
                                       {"payment_id", "pay-902"},
                                       {"amount", refunded["total"]},
                                       {"reason", "The order was cold"},
                                       {"created_at", at(49)}});

    Json cancelled = order("ro-903", "dine_in", "cancelled", at(30), tables[5]);
    demoOrdersFillLines(book, cancelled,
                        {{"mi-3", "Bruschetta", "appetizer", "ks-2", 95, 1, "voided"}});
    demoOrdersSettle(*book.floor, cancelled, false);

    Json delivered = order("ro-904", "delivery", "paid", at(3), nullptr);
    delivered["guest_name"] = "Ibrahim Nazeer";
    delivered["guest_phone"] = "+9607795678";
    delivered["delivery_address"] = Json{{"line_1", "Majeedhee Magu 12"}, {"city", "Male"}};
    delivered["delivery_fee"] = 30.0;
    demoOrdersFillLines(book, delivered,
                        {{"mi-7", "Reef Fish Curry", "main", "ks-1", 240, 1, "served"},
                         {"mi-22", "Mango Smoothie", "beverage", "ks-3", 65, 1, "served"}});
    demoOrdersSettle(*book.floor, delivered, false);
    pay(delivered, "credit_card", at(3));

    for (Json *finished : {&closed, &refunded, &cancelled, &delivered})
        book.floor->orders.push_back(std::move(*finished));
}

// ---- what the menu routes serve --------------------------------------------------------------

// A GET the menu routes answer, as the caller of `outer` would send it.
FakeResponse demoOrdersAskMenu(FakeBackend &restaurant, const RecordedRequest &outer,
                               const QString &path, const QString &query = {})
{
    RecordedRequest inner;
    inner.method = "GET";
    inner.path = path;
    inner.rawPath = path.toUtf8();
    inner.query = QUrlQuery(query);
    inner.rawQuery = query.toUtf8();
    inner.headers = outer.headers;
    return restaurant.dispatch(inner);
}

// The menu item as the menu routes serve it now (its edits included), or null.
Json demoOrdersMenuItem(FakeBackend &restaurant, const RecordedRequest &request, const Json &id)
{
    for (int page = 1;; ++page) {
        const FakeResponse answer =
            demoOrdersAskMenu(restaurant, request, QStringLiteral("/api/v1/menu-items"),
                              QStringLiteral("page=") + QString::number(page));
        const Json &items = json::member(answer.body, "data");
        if (answer.status != 200 || !items.is_array() || items.empty())
            return nullptr;
        for (const Json &item : items) {
            if (json::member(item, "id") == id)
                return item;
        }
        const Json &lastPage = json::member(json::member(answer.body, "meta"), "last_page");
        if (!lastPage.is_number() || page >= lastPage.get<int>())
            return nullptr;
    }
}

// The modifier option in the written modifier form, or null.
Json demoOrdersModifierOption(FakeBackend &restaurant, const RecordedRequest &request,
                              const Json &id)
{
    const FakeResponse answer =
        demoOrdersAskMenu(restaurant, request, QStringLiteral("/api/v1/modifier-groups"));
    for (const Json &group : json::member(answer.body, "data")) {
        for (const Json &option : json::member(group, "options")) {
            if (json::member(option, "id") == id &&
                json::member(option, "is_available") != Json(false))
                return Json{{"id", json::member(option, "id")},
                            {"name", json::member(option, "name")},
                            {"group_name", json::member(group, "name")},
                            {"price", json::member(option, "price_adjustment")},
                            {"quantity", 1}};
        }
    }
    return nullptr;
}

// A new line from an entry {"menu_item_id", "quantity", "modifiers"}, or the refusal.
std::optional<FakeResponse> demoOrdersNewLine(FakeBackend &restaurant, DemoBistroOrderBook &book,
                                              const RecordedRequest &request, const Json &orderId,
                                              const Json &entry, Json &line)
{
    const Json &itemId = json::member(entry, "menu_item_id");
    const Json &quantity = json::member(entry, "quantity");
    const Json &modifiers = json::member(entry, "modifiers");
    if (!entry.is_object() || !demoOrdersIsText(itemId))
        return demoOrdersInvalid("menu_item_id", "The menu item id field is required.");
    if (!demoOrdersIsCount(quantity))
        return demoOrdersInvalid("quantity", "The quantity must be a whole number of 1 or more.");
    if (!modifiers.is_null() && !modifiers.is_array())
        return demoOrdersInvalid("modifiers", "The modifiers must be a list.");
    const Json item = demoOrdersMenuItem(restaurant, request, itemId);
    if (!item.is_object())
        return demoOrdersInvalid("menu_item_id", "The selected menu item is invalid.");
    if (json::member(item, "is_active") != Json(true) ||
        json::member(item, "is_available") != Json(true))
        return demoOrdersInvalid("menu_item_id", json::member(item, "name").get<std::string>() +
                                                     " is not available.");
    Json chosen = Json::array();
    for (const Json &modifier : modifiers) {
        Json option = demoOrdersModifierOption(restaurant, request,
                                               json::member(modifier, "modifier_option_id"));
        const Json &units = json::member(modifier, "quantity");
        if (!option.is_object() || !(units.is_null() || demoOrdersIsCount(units)))
            return demoOrdersInvalid("modifiers", "A selected modifier option is invalid.");
        if (!units.is_null())
            option["quantity"] = units;
        chosen.push_back(std::move(option));
    }
    const Json course = demoOrdersCourseOf(book, json::member(item, "course_type"));
    const Json &notes = json::member(entry, "notes");
    const std::string now = demoOrdersIso();
    line = Json{{"id", "roi-" + std::to_string(book.nextLine++)},
                {"order_id", orderId},
                {"menu_item_id", json::member(item, "id")},
                {"menu_item_name", json::member(item, "name")},
                {"quantity", quantity},
                {"unit_price", json::member(item, "base_price")},
                {"total_price", 0.0},
                {"created_at", now},
                {"modifiers", std::move(chosen)},
                {"notes", notes.is_string() ? notes : Json()},
                {"course_type", json::member(item, "course_type")},
                {"course_id", course.is_object() ? json::member(course, "id") : Json()},
                {"course_name", course.is_object() ? json::member(course, "name") : Json()},
                {"course_status", "pending"},
                {"prep_station_id", json::member(item, "primary_station_id")},
                {"requires_kitchen", json::member(item, "requires_kitchen")},
                {"status", "pending"},
                {"is_fired", false},
                {"fired_at", nullptr},
                {"ready_at", nullptr},
                {"seat_number", demoOrdersIsCount(json::member(entry, "seat_number"))
                                    ? json::member(entry, "seat_number")
                                    : Json()},
                {"updated_at", now}};
    demoOrdersPriceLine(line);
    return std::nullopt;
}

// The customer of the book the customer routes keep, or null.
Json demoOrdersCustomer(FakeBackend &restaurant, const RecordedRequest &request, const Json &id)
{
    if (!id.is_string())
        return nullptr;
    const FakeResponse answer = demoOrdersAskMenu(
        restaurant, request, QStringLiteral("/api/v1/customers"), QStringLiteral("per_page=100"));
    for (const Json &customer : json::member(answer.body, "data"))
        if (json::member(customer, "id") == id)
            return customer;
    return nullptr;
}

// ---- writes ----------------------------------------------------------------------------------

// The guests of a new order sit down at `table`.
void demoOrdersSeat(Json &table, const Json &order)
{
    table["status"] = "seated";
    table["guest_count"] = json::member(order, "guest_count");
    table["seated_at"] = json::member(order, "created_at");
    const bool hasServer = json::member(order, "server_id") != Json("");
    table["current_server_id"] = hasServer ? json::member(order, "server_id") : Json();
    table["server_name"] = hasServer ? json::member(order, "server_name") : Json();
    table["current_order_id"] = json::member(order, "id");
    table["current_order_number"] = json::member(order, "order_number");
}

FakeResponse demoOrdersCreate(FakeBackend &restaurant, DemoBistroOrderBook &book,
                              const RecordedRequest &request, const Json &body)
{
    DemoBistroFloor &floor = *book.floor;
    const Json &type = json::member(body, "type");
    if (!demoOrdersIsOneOf(type, kDemoOrdersTypes))
        return demoOrdersInvalid("type", "The selected type is invalid.");
    if (!demoOrdersIsCount(json::member(body, "guest_count")))
        return demoOrdersInvalid("guest_count", "The guest count must be at least 1.");
    const Json &items = json::member(body, "items");
    if (!items.is_null() && !items.is_array())
        return demoOrdersInvalid("items", "The items must be a list.");
    Json server = nullptr;
    if (const Json &serverId = json::member(body, "server_id"); !serverId.is_null()) {
        server = demoOrdersActiveStaff(serverId);
        if (server.is_null())
            return demoOrdersInvalid("server_id", "The selected server is invalid.");
    }
    Json *table = nullptr;
    if (const Json &tableId = json::member(body, "table_id"); !tableId.is_null()) {
        table = demoOrdersFind(floor.tables, tableId);
        if (!table)
            return demoOrdersInvalid("table_id", "The selected table is invalid.");
        if (!(*table)["current_order_id"].is_null())
            return demoOrdersInvalid("table_id", "The table already has an open order.");
        if ((*table)["status"] != Json("available") && (*table)["status"] != Json("reserved"))
            return demoOrdersInvalid("table_id", "This table is not free to seat.");
    }

    const std::string id = "ro-" + std::to_string(floor.nextOrderNumber);
    Json lines = Json::array();
    for (const Json &entry : items) {
        Json line;
        if (std::optional<FakeResponse> refusal =
                demoOrdersNewLine(restaurant, book, request, Json(id), entry, line))
            return std::move(*refusal);
        lines.push_back(std::move(line));
    }
    ++floor.nextOrderNumber;
    const std::string now = demoOrdersIso();
    const auto text = [&body](const char *key) {
        const Json &value = json::member(body, key);
        return value.is_string() ? value : Json();
    };
    Json order{{"id", id},
               {"store_id", demo::kBistroId},
               {"order_number", id.substr(3)},
               {"server_id", server.is_object() ? server["id"] : Json("")},
               {"server_name", server.is_object() ? Json(demoOrdersStaffName(server)) : Json("")},
               {"created_at", now},
               {"order_type", type},
               {"status", "open"},
               {"source", text("source")},
               {"table_id", table ? (*table)["id"] : Json()},
               {"table_name", table ? (*table)["name"] : Json()},
               {"floor_plan_id", table ? (*table)["floor_plan_id"] : Json()},
               {"guest_count", json::member(body, "guest_count")},
               {"guest_names", Json::array()},
               {"customer_id", text("customer_id")},
               {"customer_name", nullptr},
               {"customer_phone", nullptr},
               {"customer_email", nullptr},
               {"items", std::move(lines)},
               {"currency", text("currency").is_null() ? Json("MVR") : text("currency")},
               {"tax_label", "GST"},
               {"tax_inclusive", false},
               {"tip_amount", 0.0},
               {"delivery_fee", 0.0},
               {"amount_paid", 0.0},
               {"guest_name", text("guest_name")},
               {"guest_phone", text("guest_phone")},
               {"guest_email", text("guest_email")},
               {"scheduled_at", text("scheduled_at")},
               {"delivery_address", json::member(body, "delivery_address").is_object()
                                        ? json::member(body, "delivery_address")
                                        : Json()},
               {"delivery_instructions", text("delivery_instructions")},
               {"payments", Json::array()},
               {"refunds", Json::array()},
               {"updated_at", now}};
    // The customer's contact as given, else as the book holds it.
    const Json customer = demoOrdersCustomer(restaurant, request, order["customer_id"]);
    for (const auto &[key, field] :
         {std::pair{"customer_name", "full_name"}, std::pair{"customer_phone", "phone"},
          std::pair{"customer_email", "email"}}) {
        if (!text(key).is_null())
            order[key] = text(key);
        else if (customer.is_object() && json::member(customer, field).is_string())
            order[key] = json::member(customer, field);
    }
    if (table)
        demoOrdersSeat(*table, order);
    demoOrdersSettle(floor, order);
    floor.orders.push_back(order);
    Json data{{"order", order}};
    if (table)
        data["table"] = *table;
    return demoOrdersOk(std::move(data), 201);
}

// The lines not yet sent go to the kitchen; the table's food is on order.
FakeResponse demoOrdersSubmit(DemoBistroFloor &floor, Json &order)
{
    int sent = 0;
    const std::string now = demoOrdersIso();
    for (Json &line : order["items"]) {
        if (!demoOrdersLineUnsent(line))
            continue;
        line["status"] = "sent";
        line["is_fired"] = true;
        line["fired_at"] = now;
        line["course_status"] = "fired";
        line["updated_at"] = now;
        ++sent;
    }
    if (sent == 0)
        return demoOrdersInvalid("items", "There are no new items to send.");
    if (order["status"] == Json("pending") || order["status"] == Json("open"))
        order["status"] = "sent";
    Json *table = demoOrdersTableOf(floor, order["id"]);
    if (table && (*table)["status"] == Json("seated"))
        (*table)["status"] = "ordered";
    demoOrdersSettle(floor, order);
    Json data{{"order", demoOrdersServed(order)}};
    if (table)
        data["table"] = *table;
    return demoOrdersOk(std::move(data));
}

// One course's unsent lines, held back or sent now.
FakeResponse demoOrdersCourseAction(DemoBistroFloor &floor, DemoBistroOrderBook &book, Json &order,
                                    const Json &courseId, bool fire)
{
    if (!demoOrdersFind(book.courses, courseId))
        return demoOrdersNotFound("Course");
    int changed = 0;
    const std::string now = demoOrdersIso();
    for (Json &line : order["items"]) {
        if (line["course_id"] != courseId || line["is_fired"] == Json(true) ||
            line["status"] != Json("pending"))
            continue;
        if (fire) {
            line["status"] = "sent";
            line["is_fired"] = true;
            line["fired_at"] = now;
            line["course_status"] = "fired";
        } else {
            line["course_status"] = "held";
        }
        line["updated_at"] = now;
        ++changed;
    }
    if (changed == 0)
        return demoOrdersInvalid("course_id", "This course has no items waiting to be sent.");
    Json *table = demoOrdersTableOf(floor, order["id"]);
    if (fire && table && (*table)["status"] == Json("seated"))
        (*table)["status"] = "ordered";
    demoOrdersSettle(floor, order);
    Json data{{"order", demoOrdersServed(order)}};
    if (table)
        data["table"] = *table;
    return demoOrdersOk(std::move(data));
}

// The check's shares: evenly in `count` parts (the last takes the cents left), one per seat,
// or one per line. Each check is an order of its own (its "parent_order_id" names the order),
// read, printed and paid by its id; a split again replaces the checks while none is paid.
FakeResponse demoOrdersSplit(DemoBistroOrderBook &book, Json &order, const Json &body)
{
    const Json &type = json::member(body, "split_type");
    if (!demoOrdersIsOneOf(type, kDemoOrdersSplitTypes))
        return demoOrdersInvalid("split_type", "The selected split type is invalid.");
    const Json &count = json::member(body, "count");
    const auto share = [&order](int number, Json lines, double total) {
        Json check = order;
        check["id"] = order["id"].get<std::string>() + "-" + std::to_string(number);
        check["order_number"] =
            order["order_number"].get<std::string>() + "-" + std::to_string(number);
        check["parent_order_id"] = order["id"];
        check["items"] = std::move(lines);
        // A share is its own check: its part of the service charge and the tax in it, the
        // order's other extras left on the order.
        const DemoOrdersPricing &pricing = demoOrdersPricing();
        const double serviceRate = demoOrdersServiceCharge(order, 100.0, 0) / 100.0;
        const double taxedPerUnit = pricing.serviceTaxable ? 1.0 + serviceRate : 1.0;
        const double subtotal =
            demoOrdersRound(total / (1.0 + serviceRate + taxedPerUnit * pricing.taxRate));
        const double service = demoOrdersRound(subtotal * serviceRate);
        check["subtotal"] = subtotal;
        check["service_fee"] = service;
        check["tax"] = demoOrdersRound(total - subtotal - service);
        for (const char *extra : {"discount_amount", "delivery_fee", "tip_amount", "tip_collected"})
            check[extra] = 0.0;
        check.erase("discount");
        check["total"] = total;
        check["amount_due"] = total;
        check["amount_paid"] = 0.0;
        check["payments"] = Json::array();
        check.erase("checks");
        check.erase("table");
        return check;
    };
    Json checks = Json::array();
    if (type == Json("evenly")) {
        if (!demoOrdersIsCount(count, 2))
            return demoOrdersInvalid("count", "An even split needs at least 2 checks.");
        const int parts = count.get<int>();
        const double due = demoOrdersNumber(order["amount_due"]);
        const double each = std::floor(due * 100.0 / parts) / 100.0;
        for (int n = 1; n <= parts; ++n)
            checks.push_back(share(n, Json::array(),
                                   n < parts ? each : demoOrdersRound(due - each * (parts - 1))));
    } else {
        std::map<std::string, Json> groups;
        int n = 0;
        for (const Json &line : order["items"]) {
            if (!demoOrdersLineCounts(line))
                continue;
            const std::string key =
                type == Json("by_item") ? std::to_string(++n)
                : json::member(line, "seat_number").is_number()
                    ? std::to_string(json::member(line, "seat_number").get<int>())
                    : std::string("1");
            groups[key].push_back(line);
        }
        if (groups.size() < 2)
            return demoOrdersInvalid("split_type", "There is nothing to split this way.");
        int number = 0;
        for (auto &[key, lines] : groups) {
            double subtotal = 0;
            for (const Json &line : lines)
                subtotal += demoOrdersNumber(json::member(line, "total_price"));
            subtotal = demoOrdersRound(subtotal);
            const double service = demoOrdersServiceCharge(order, subtotal, 0);
            checks.push_back(
                share(++number, lines,
                      demoOrdersRound(subtotal + service + demoOrdersTax(subtotal, 0, service))));
        }
    }
    const Json parentId = order["id"];
    Json &orders = book.floor->orders;
    for (const Json &each : orders) {
        if (json::member(each, "parent_order_id") == parentId &&
            !json::member(each, "payments").empty())
            return demoOrdersInvalid("order", "A check of this order is already paid.");
    }
    order["checks"] = checks;
    // `order` lies in the list rebuilt here: it is not touched after this.
    Json kept = Json::array();
    for (Json &each : orders) {
        if (json::member(each, "parent_order_id") != parentId)
            kept.push_back(std::move(each));
    }
    for (const Json &check : checks)
        kept.push_back(check);
    orders = std::move(kept);
    return demoOrdersOk(std::move(checks));
}

// A split check's own balance: its share less what was paid of it.
void demoOrdersSettleCheck(Json &check)
{
    check["amount_due"] = std::max(
        demoOrdersRound(demoOrdersNumber(check["total"]) - demoOrdersNumber(check["amount_paid"])),
        0.0);
    check["updated_at"] = demoOrdersIso();
}

FakeResponse demoOrdersPay(DemoBistroOrderBook &book, Json &order, const Json &body)
{
    DemoBistroFloor &floor = *book.floor;
    const Json &method = json::member(body, "method");
    const Json &amount = json::member(body, "amount");
    const Json &tip = json::member(body, "tip_amount");
    const Json &tendered = json::member(body, "cash_tendered");
    if (!demoOrdersIsOneOf(method, kDemoOrdersMethods))
        return demoOrdersInvalid("method", "The selected payment method is invalid.");
    if (!amount.is_number() || amount.get<double>() <= 0)
        return demoOrdersInvalid("amount", "The amount must be more than 0.");
    if (!tip.is_null() && (!tip.is_number() || tip.get<double>() < 0))
        return demoOrdersInvalid("tip_amount", "The tip must be a number of 0 or more.");
    if (demoOrdersIsFinished(order))
        return demoOrdersInvalid("order", "The order is already settled.");
    const double paid = amount.get<double>();
    const double tipped = demoOrdersNumber(tip);
    if (paid > demoOrdersNumber(order["amount_due"]) + 0.005)
        return demoOrdersInvalid("amount", "The amount is more than the balance due.");
    if (method == Json("cash") &&
        (!tendered.is_number() || tendered.get<double>() + 0.005 < paid + tipped))
        return demoOrdersInvalid("cash_tendered", "The cash tendered must cover the payment.");

    const std::string now = demoOrdersIso();
    Json payment{{"id", "pay-" + std::to_string(book.nextPayment++)},
                 {"order_id", order["id"]},
                 {"method", method},
                 {"amount", paid},
                 {"tip_amount", tipped},
                 {"cash_tendered", tendered.is_number() ? tendered : Json()},
                 {"change_due", tendered.is_number()
                                    ? Json(demoOrdersRound(tendered.get<double>() - paid - tipped))
                                    : Json()},
                 {"reference", json::member(body, "reference")},
                 {"request_id", json::member(body, "request_id")},
                 {"transfer_id", json::member(body, "transfer_id")},
                 {"status", "completed"},
                 {"created_at", now}};
    if (!order["payments"].is_array())
        order["payments"] = Json::array();
    order["payments"].push_back(payment);
    order["amount_paid"] = demoOrdersRound(demoOrdersNumber(order["amount_paid"]) + paid);
    // A tip given with a payment is paid on top of the check: the balance does not grow.
    order["tip_collected"] =
        demoOrdersRound(demoOrdersNumber(json::member(order, "tip_collected")) + tipped);
    const Json parentId = json::member(order, "parent_order_id");
    if (parentId.is_string())
        demoOrdersSettleCheck(order);
    else
        demoOrdersSettle(floor, order);
    if (method == Json("cash") && floor.cashTaken)
        floor.cashTaken(std::llround((paid + tipped) * 100.0));
    Json answer{{"data", {{"payment", payment}}}};
    answer["order"] = demoOrdersServed(order);
    if (demoOrdersNumber(order["amount_due"]) > 0.005)
        return FakeResponse::json(200, std::move(answer));
    order["status"] = "paid";
    answer["order"] = demoOrdersServed(order);
    // The last check paid settles the order it was split from.
    Json *settled = &order;
    if (parentId.is_string()) {
        settled = demoOrdersFind(floor.orders, parentId);
        for (const Json &each : floor.orders) {
            if (settled && json::member(each, "parent_order_id") == parentId &&
                !demoOrdersIsFinished(each))
                settled = nullptr;
        }
        if (!settled)
            return FakeResponse::json(200, std::move(answer));
        (*settled)["status"] = "paid";
        (*settled)["amount_paid"] = (*settled)["total"];
        (*settled)["amount_due"] = 0.0;
        (*settled)["updated_at"] = now;
    }
    // Paid in full: the order is settled and its guests' table waits to be bussed.
    if (Json *table = demoOrdersTableOf(floor, (*settled)["id"])) {
        for (const char *key :
             {"current_order_id", "current_order_number", "current_order_status",
              "current_order_total", "current_order_subtotal", "unsent_item_count",
              "current_server_id", "server_name", "guest_count", "seated_at"})
            (*table)[key] = nullptr;
        (*table)["status"] = "dirty";
        (*table)["updated_at"] = now;
        answer["table"] = *table;
    }
    return FakeResponse::json(200, std::move(answer));
}

// A document naming the order; `lines` are its text, running on over as many pages of the
// paper as they need, so a long check keeps every line and ends with its totals.
FakeResponse demoOrdersPdf(const QStringList &lines, const QString &paperFormat)
{
    const DemoOrdersPaper *paper = &kDemoOrdersPapers[0];
    if (!paperFormat.isEmpty()) {
        paper = nullptr;
        for (const DemoOrdersPaper &each : kDemoOrdersPapers) {
            if (paperFormat == QLatin1String(each.name))
                paper = &each;
        }
        if (!paper)
            return demoOrdersInvalid("paper_format", "The selected paper format is invalid.");
    }
    // 12 points a line, between margins of 24 at the top and 12 at the bottom.
    const qsizetype perPage = std::max<qsizetype>(1, (paper->height - 36) / 12);
    QList<QByteArray> pages;
    for (qsizetype first = 0; first < std::max<qsizetype>(lines.size(), 1); first += perPage) {
        QByteArray content =
            "BT /F1 9 Tf 12 " + QByteArray::number(paper->height - 24) + " Td 12 TL\n";
        for (qsizetype i = first; i < std::min(lines.size(), first + perPage); ++i)
            content += demoPdfText(lines[i]) + " '\n";
        content += "ET\n";
        pages << content;
    }
    return FakeResponse::raw(200, demoPdf(pages, paper->width, paper->height), "application/pdf");
}

QString demoOrdersMoney(const Json &value)
{
    return QStringLiteral("MVR ") + QString::number(demoOrdersNumber(value), 'f', 2);
}

QStringList demoOrdersDocumentLines(const QString &title, const Json &order)
{
    QStringList lines{QStringLiteral("Kelvra Demo Bistro"), title,
                      QStringLiteral("Order #") +
                          json::toQString(json::member(order, "order_number"))};
    for (const Json &line : json::member(order, "items")) {
        if (demoOrdersLineCounts(line))
            lines << QString::number(json::member(line, "quantity").get<std::int64_t>()) +
                         QStringLiteral(" x ") +
                         json::toQString(json::member(line, "menu_item_name")) +
                         QStringLiteral("  ") + demoOrdersMoney(json::member(line, "total_price"));
    }
    // Every figure the total is made of, so the lines add up to it; a zero one is left out.
    const auto figure = [&lines](const QString &label, const Json &value, bool negative = false) {
        if (demoOrdersNumber(value) != 0.0)
            lines << label + QLatin1Char(' ') + (negative ? QStringLiteral("-") : QString()) +
                         demoOrdersMoney(value);
    };
    lines << QStringLiteral("Subtotal ") + demoOrdersMoney(json::member(order, "subtotal"));
    const Json &discount = json::member(order, "discount");
    figure(discount.is_object() && json::member(discount, "name").is_string()
               ? QStringLiteral("Discount (") + json::toQString(json::member(discount, "name")) +
                     QLatin1Char(')')
               : QStringLiteral("Discount"),
           json::member(order, "discount_amount"), true);
    figure(QStringLiteral("Service charge"), json::member(order, "service_fee"));
    lines << QStringLiteral("GST ") + demoOrdersMoney(json::member(order, "tax"));
    figure(QStringLiteral("Delivery fee"), json::member(order, "delivery_fee"));
    figure(QStringLiteral("Tip"), json::member(order, "tip_amount"));
    lines << QStringLiteral("Total ") + demoOrdersMoney(json::member(order, "total"));
    return lines;
}

// The tenders taken, each with its tip and the change it gave.
QStringList demoOrdersTenderLines(const Json &order)
{
    QStringList lines;
    for (const Json &payment : json::member(order, "payments")) {
        const QString method =
            json::toQString(json::member(payment, "method")).replace(QLatin1Char('_'), ' ');
        lines << QStringLiteral("Paid by ") + method + QLatin1Char(' ') +
                     demoOrdersMoney(json::member(payment, "amount"));
        if (demoOrdersNumber(json::member(payment, "tip_amount")) != 0.0)
            lines << QStringLiteral("Tip with payment ") +
                         demoOrdersMoney(json::member(payment, "tip_amount"));
        if (json::member(payment, "cash_tendered").is_number())
            lines << QStringLiteral("Cash tendered ") +
                         demoOrdersMoney(json::member(payment, "cash_tendered"));
        if (demoOrdersNumber(json::member(payment, "change_due")) != 0.0)
            lines << QStringLiteral("Change ") +
                         demoOrdersMoney(json::member(payment, "change_due"));
    }
    return lines;
}

FakeResponse demoOrdersEmailed(const Json &body, const char *what)
{
    const Json &email = json::member(body, "email");
    const QString address = email.is_string() ? json::toQString(email).trimmed() : QString();
    if (!address.contains(QLatin1Char('@')) || address.startsWith(QLatin1Char('@')) ||
        address.endsWith(QLatin1Char('@')))
        return demoOrdersInvalid("email", "The email must be a valid email address.");
    return FakeResponse::json(
        200, Json{{"message", std::string(what) + " sent to " + address.toStdString() + "."}});
}

// ---- the history -----------------------------------------------------------------------------

// A range end as the till sends it: a date (the whole day) or a date and time.
std::optional<QDateTime> demoOrdersRangeEnd(const QString &text, bool end)
{
    if (text.isEmpty())
        return std::nullopt;
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (text.size() == 10 && day.isValid())
        return end ? QDateTime(day.addDays(1), QTime(0, 0)).addMSecs(-1)
                   : QDateTime(day, QTime(0, 0));
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

FakeResponse demoOrdersHistory(const DemoBistroFloor &floor, const RecordedRequest &request)
{
    const std::optional<QDateTime> from = demoOrdersRangeEnd(request.queryValue("from"), false);
    const std::optional<QDateTime> to = demoOrdersRangeEnd(request.queryValue("to"), true);
    const QString search = request.queryValue("search").trimmed();
    const QString status = request.queryValue("status");
    const QString type = request.queryValue("type");
    Json rows = Json::array();
    for (const Json &order : floor.orders) {
        if (!demoOrdersIsFinished(order))
            continue;
        const QDateTime opened =
            QDateTime::fromString(json::toQString(json::member(order, "created_at")), Qt::ISODate);
        if ((from && opened < *from) || (to && opened > *to))
            continue;
        if (!status.isEmpty() && json::toQString(json::member(order, "status")) != status)
            continue;
        if (!type.isEmpty() && json::toQString(json::member(order, "order_type")) != type)
            continue;
        if (!search.isEmpty()) {
            bool found = false;
            for (const char *key :
                 {"order_number", "table_name", "server_name", "guest_name", "customer_name"}) {
                const Json &value = json::member(order, key);
                found = found || (value.is_string() &&
                                  json::toQString(value).contains(search, Qt::CaseInsensitive));
            }
            if (!found)
                continue;
        }
        rows.push_back(demoOrdersServed(order));
    }
    // Newest first.
    std::stable_sort(rows.begin(), rows.end(), [](const Json &a, const Json &b) {
        return QDateTime::fromString(json::toQString(json::member(a, "created_at")), Qt::ISODate) >
               QDateTime::fromString(json::toQString(json::member(b, "created_at")), Qt::ISODate);
    });
    const int perPage =
        std::max(1, request.hasQueryItem("per_page") ? request.queryValue("per_page").toInt()
                                                     : kDemoOrdersHistoryPerPage);
    const int total = static_cast<int>(rows.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    const int page = std::max(1, request.queryValue("page").toInt());
    Json served = Json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        served.push_back(rows.at(i));
    return FakeResponse::json(200, Json{{"data", std::move(served)},
                                        {"meta",
                                         {{"current_page", page},
                                          {"last_page", lastPage},
                                          {"per_page", perPage},
                                          {"total", total}}}});
}

} // namespace

void registerDemoRestaurantOrderRoutes(FakeBackend &restaurant,
                                       std::shared_ptr<DemoBistroFloor> floor)
{
    const auto book = std::make_shared<DemoBistroOrderBook>();
    book->floor = std::move(floor);
    book->courses = Json::array({Json{{"id", "crs-1"}, {"name", "Starters"}, {"position", 1}},
                                 Json{{"id", "crs-2"}, {"name", "Mains"}, {"position", 2}},
                                 Json{{"id", "crs-3"}, {"name", "Desserts"}, {"position", 3}}});
    demoOrdersFillOpenOrders(*book);
    demoOrdersAddFinishedOrders(*book);
    FakeBackend *backend = &restaurant;
    const auto forBistro = demoBistroRoute;
    const auto idOf = [](const RouteParams &params, const char *name = "id") {
        return Json(params.value(QLatin1String(name)).toStdString());
    };
    // An order route: the order of the path, or 404.
    using OrderWrite = std::function<FakeResponse(Json & order, const Json &body,
                                                  const RecordedRequest &, const RouteParams &)>;
    const auto onOrder = [book, idOf](OrderWrite write, bool openOnly = true) {
        return demoBistroRoute([book, idOf, write = std::move(write), openOnly](
                                   const RecordedRequest &request, const RouteParams &params) {
            Json *order = demoOrdersFind(book->floor->orders, idOf(params));
            if (!order)
                return demoOrdersNotFound("Order");
            Json body = Json::object();
            if (!request.body.isEmpty()) {
                const std::optional<Json> given = demoObjectBody(request);
                if (!given)
                    return FakeResponse::json(400,
                                              Json{{"message", "The body must be an object."}});
                body = *given;
            }
            if (openOnly && demoOrdersIsFinished(*order))
                return demoOrdersInvalid("order", "The order is already closed.");
            return write(*order, body, request, params);
        });
    };
    // A line route: the line of the path in its order, or 404.
    using LineWrite = std::function<FakeResponse(Json & order, Json & line, const Json &body)>;
    const auto onLine = [book, onOrder, idOf](LineWrite write) {
        return onOrder([book, idOf, write = std::move(write)](Json &order, const Json &body,
                                                              const RecordedRequest &,
                                                              const RouteParams &params) {
            Json *line = demoOrdersFind(order["items"], idOf(params, "item"));
            if (!line)
                return demoOrdersNotFound("Order item");
            FakeResponse answer = write(order, *line, body);
            if (answer.status < 300)
                demoOrdersSettle(*book->floor, order);
            return answer;
        });
    };
    const auto lineAnswer = [](const Json &order, const Json &line) {
        return demoOrdersOk(Json{{"item", line}, {"order", demoOrdersServed(order)}});
    };

    // ---- orders ----
    restaurant.on("GET", QStringLiteral("/api/v1/orders"),
                  forBistro([book](const RecordedRequest &request, const RouteParams &) {
                      const QString history = request.queryValue("history_only");
                      if (history == QLatin1String("true") || history == QLatin1String("1"))
                          return demoOrdersHistory(*book->floor, request);
                      const QString status = request.queryValue("status");
                      Json orders = Json::array();
                      for (const Json &order : book->floor->orders) {
                          // A split check is reached through the order it was split from.
                          if (json::member(order, "parent_order_id").is_string())
                              continue;
                          if (status.isEmpty() ||
                              json::toQString(json::member(order, "status")) == status)
                              orders.push_back(demoOrdersServed(order));
                      }
                      return demoOrdersOk(std::move(orders));
                  }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/orders"),
        forBistro([book, backend](const RecordedRequest &request, const RouteParams &) {
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            return demoOrdersCreate(*backend, *book, request, *body);
        }));
    restaurant.on("GET", QStringLiteral("/api/v1/orders/:id"),
                  onOrder([](Json &order, const Json &, const RecordedRequest &,
                             const RouteParams &) { return demoOrdersOk(demoOrdersServed(order)); },
                          false));
    restaurant.on(
        "PUT", QStringLiteral("/api/v1/orders/:id"),
        onOrder([book](Json &order, const Json &body, const RecordedRequest &,
                       const RouteParams &) {
            if (!body.contains("customer_id"))
                return demoOrdersInvalid("customer_id", "The customer id field must be present.");
            const Json &customer = json::member(body, "customer_id");
            if (!customer.is_null() && !demoOrdersIsText(customer))
                return demoOrdersInvalid("customer_id", "The customer id is invalid.");
            order["customer_id"] = customer;
            if (customer.is_null()) {
                for (const char *key : {"customer_name", "customer_phone", "customer_email"})
                    order[key] = nullptr;
            }
            demoOrdersSettle(*book->floor, order);
            return demoOrdersOk(Json{{"order", demoOrdersServed(order)}});
        }));

    // ---- lines ----
    restaurant.on(
        "POST", QStringLiteral("/api/v1/orders/:id/items"),
        onOrder([book, backend](Json &order, const Json &body, const RecordedRequest &request,
                                const RouteParams &) {
            Json line;
            if (std::optional<FakeResponse> refusal =
                    demoOrdersNewLine(*backend, *book, request, order["id"], body, line))
                return std::move(*refusal);
            order["items"].push_back(line);
            demoOrdersSettle(*book->floor, order);
            return demoOrdersOk(Json{{"item", line}, {"order", demoOrdersServed(order)}}, 201);
        }));
    // A quantity change of a line not yet sent, or its course.
    restaurant.on(
        "PUT", QStringLiteral("/api/v1/orders/:id/items/:item"),
        onLine([book, lineAnswer](Json &order, Json &line, const Json &body) {
            if (body.contains("course_id")) {
                const Json &courseId = json::member(body, "course_id");
                Json course = nullptr;
                if (!courseId.is_null()) {
                    Json *known = demoOrdersFind(book->courses, courseId);
                    if (!known)
                        return demoOrdersInvalid("course_id", "The selected course is invalid.");
                    course = *known;
                }
                line["course_id"] = courseId;
                line["course_name"] = course.is_object() ? course["name"] : Json();
                if (line["course_status"] == Json("held") && courseId.is_null())
                    line["course_status"] = "pending";
            }
            if (body.contains("quantity")) {
                if (!demoOrdersLineUnsent(line))
                    return demoOrdersInvalid("quantity", "Only items not yet sent can be changed.");
                if (!demoOrdersIsCount(json::member(body, "quantity")))
                    return demoOrdersInvalid("quantity",
                                             "The quantity must be a whole number of 1 or more.");
                line["quantity"] = json::member(body, "quantity");
                demoOrdersPriceLine(line);
            }
            line["updated_at"] = demoOrdersIso();
            return lineAnswer(order, line);
        }));
    restaurant.on("DELETE", QStringLiteral("/api/v1/orders/:id/items/:item"),
                  onLine([](Json &order, Json &line, const Json &) {
                      if (!demoOrdersLineUnsent(line))
                          return demoOrdersInvalid("item",
                                                   "Only items not yet sent can be removed; "
                                                   "void a sent item instead.");
                      Json &items = order["items"];
                      for (auto it = items.begin(); it != items.end(); ++it) {
                          if (&*it == &line) {
                              items.erase(it);
                              break;
                          }
                      }
                      return FakeResponse::json(200, Json{{"message", "Item removed."}});
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/items/:item/comp"),
                  onLine([lineAnswer](Json &order, Json &line, const Json &body) {
                      const Json &percentage = json::member(body, "percentage");
                      if (!demoOrdersIsText(json::member(body, "reason")))
                          return demoOrdersInvalid("reason", "The reason field is required.");
                      if (!demoOrdersIsCount(percentage) || percentage.get<int>() > 100)
                          return demoOrdersInvalid("percentage",
                                                   "The percentage must be from 1 to 100.");
                      if (!demoOrdersLineCounts(line))
                          return demoOrdersInvalid("item", "A voided item cannot be comped.");
                      line["comp_percentage"] = percentage;
                      line["comp_reason"] = json::member(body, "reason");
                      line["updated_at"] = demoOrdersIso();
                      demoOrdersPriceLine(line);
                      return lineAnswer(order, line);
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/items/:item/void"),
                  onLine([lineAnswer](Json &order, Json &line, const Json &body) {
                      if (!demoOrdersIsText(json::member(body, "reason")))
                          return demoOrdersInvalid("reason", "The reason field is required.");
                      if (!json::member(body, "restock").is_boolean())
                          return demoOrdersInvalid("restock",
                                                   "The restock field must be true or false.");
                      if (!demoOrdersLineCounts(line))
                          return demoOrdersInvalid("item", "The item is already voided.");
                      line["status"] = "voided";
                      line["void_reason"] = json::member(body, "reason");
                      line["restocked"] = json::member(body, "restock");
                      line["updated_at"] = demoOrdersIso();
                      return lineAnswer(order, line);
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/items/:item/rush"),
                  onLine([lineAnswer](Json &order, Json &line, const Json &) {
                      if (!demoOrdersLineCounts(line))
                          return demoOrdersInvalid("item", "A voided item cannot be rushed.");
                      line["is_rush"] = true;
                      line["rushed_at"] = demoOrdersIso();
                      line["updated_at"] = line["rushed_at"];
                      return lineAnswer(order, line);
                  }));

    // ---- sending and courses ----
    restaurant.on(
        "POST", QStringLiteral("/api/v1/orders/:id/submit"),
        onOrder([book](Json &order, const Json &, const RecordedRequest &, const RouteParams &) {
            return demoOrdersSubmit(*book->floor, order);
        }));
    for (const bool fire : {true, false}) {
        restaurant.on("POST",
                      QStringLiteral("/api/v1/orders/:id/courses/:course/") +
                          QLatin1String(fire ? "fire" : "hold"),
                      onOrder([book, idOf, fire](Json &order, const Json &, const RecordedRequest &,
                                                 const RouteParams &params) {
                          return demoOrdersCourseAction(*book->floor, *book, order,
                                                        idOf(params, "course"), fire);
                      }));
    }
    restaurant.on("GET", QStringLiteral("/api/v1/courses"),
                  forBistro([book](const RecordedRequest &, const RouteParams &) {
                      return demoOrdersOk(book->courses);
                  }));

    // ---- the check's figures ----
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/tip"),
                  onOrder([book](Json &order, const Json &body, const RecordedRequest &,
                                 const RouteParams &) {
                      const Json &amount = json::member(body, "amount");
                      if (!amount.is_number() || amount.get<double>() < 0)
                          return demoOrdersInvalid("amount",
                                                   "The tip must be a number of 0 or more.");
                      order["tip_amount"] = demoOrdersRound(amount.get<double>());
                      demoOrdersSettle(*book->floor, order);
                      return demoOrdersOk(demoOrdersServed(order));
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/discount"),
                  onOrder([book](Json &order, const Json &body, const RecordedRequest &,
                                 const RouteParams &) {
                      const Json &type = json::member(body, "type");
                      const Json &value = json::member(body, "value");
                      if (!demoOrdersIsText(json::member(body, "name")))
                          return demoOrdersInvalid("name", "The name field is required.");
                      if (!demoOrdersIsOneOf(type, kDemoOrdersDiscountTypes))
                          return demoOrdersInvalid("type", "The selected type is invalid.");
                      if (!value.is_number() || value.get<double>() < 0 ||
                          (type == Json("percentage") && value.get<double>() > 100))
                          return demoOrdersInvalid("value", "The value is out of range.");
                      // The cap holds for a fixed amount too, as its share of the subtotal.
                      const double cap = demoOrdersPricing().maxDiscountPercentage;
                      const double subtotal = demoOrdersNumber(json::member(order, "subtotal"));
                      const double percent = type == Json("percentage") ? value.get<double>()
                                             : subtotal > 0 ? value.get<double>() * 100.0 / subtotal
                                                            : 0.0;
                      if (percent > cap + 1e-9)
                          return demoOrdersInvalid("value", "The discount may not exceed " +
                                                                QString::number(cap).toStdString() +
                                                                "% of the subtotal.");
                      order["discount"] = Json{{"name", json::member(body, "name")},
                                               {"type", type},
                                               {"value", value},
                                               {"reason", json::member(body, "reason")}};
                      demoOrdersSettle(*book->floor, order);
                      return demoOrdersOk(Json{{"order", demoOrdersServed(order)}});
                  }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/orders/:id/split"),
        onOrder([book](Json &order, const Json &body, const RecordedRequest &,
                       const RouteParams &) { return demoOrdersSplit(*book, order, body); }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/orders/:id/payment"),
        onOrder(
            [book](Json &order, const Json &body, const RecordedRequest &, const RouteParams &) {
                const Json &requestId = json::member(body, "request_id");
                if (!demoOrdersIsText(requestId))
                    return demoOrdersInvalid("request_id", "The request id field is required.");
                const std::string key = requestId.get<std::string>();
                if (const auto seen = book->paymentAnswers.find(key);
                    seen != book->paymentAnswers.end())
                    return seen->second;
                FakeResponse answer = demoOrdersPay(*book, order, body);
                if (answer.status < 300)
                    book->paymentAnswers.emplace(key, answer);
                return answer;
            },
            false));
    restaurant.on("GET", QStringLiteral("/api/v1/orders/:id/checks"),
                  onOrder(
                      [](Json &order, const Json &, const RecordedRequest &, const RouteParams &) {
                          Json checks = json::member(order, "checks");
                          if (!checks.is_array())
                              checks =
                                  Json::array({Json{{"id", "chk-" + order["id"].get<std::string>()},
                                                    {"order_id", order["id"]},
                                                    {"total", order["total"]}}});
                          return demoOrdersOk(std::move(checks));
                      },
                      false));

    // ---- documents and e-mail ----
    restaurant.on(
        "GET", QStringLiteral("/api/v1/orders/:id/receipt/pdf"),
        onOrder(
            [](Json &order, const Json &, const RecordedRequest &request, const RouteParams &) {
                QStringList lines =
                    demoOrdersDocumentLines(request.queryValue("reprint") == QLatin1String("true")
                                                ? QStringLiteral("Receipt (reprint)")
                                                : QStringLiteral("Receipt"),
                                            order);
                lines << demoOrdersTenderLines(order)
                      << QStringLiteral("Paid ") + demoOrdersMoney(order["amount_paid"]);
                return demoOrdersPdf(lines, request.queryValue("paper_format"));
            },
            false));
    restaurant.on(
        "GET", QStringLiteral("/api/v1/orders/:id/checks/:check/pdf"),
        onOrder(
            [idOf](Json &order, const Json &, const RecordedRequest &request,
                   const RouteParams &params) {
                if (idOf(params, "check") != Json("chk-" + order["id"].get<std::string>()))
                    return demoOrdersNotFound("Check");
                QStringList lines = demoOrdersDocumentLines(QStringLiteral("Guest check"), order);
                lines << demoOrdersTenderLines(order)
                      << QStringLiteral("Balance due ") + demoOrdersMoney(order["amount_due"]);
                return demoOrdersPdf(lines, request.queryValue("paper_format"));
            },
            false));
    restaurant.on("GET", QStringLiteral("/api/v1/orders/:id/receipt/refunds/:refund/pdf"),
                  onOrder(
                      [idOf](Json &order, const Json &, const RecordedRequest &request,
                             const RouteParams &params) {
                          const Json *refund =
                              demoOrdersFind(order["refunds"], idOf(params, "refund"));
                          if (!refund)
                              return demoOrdersNotFound("Refund");
                          const QStringList lines{
                              QStringLiteral("Kelvra Demo Bistro"), QStringLiteral("Refund"),
                              QStringLiteral("Order #") + json::toQString(order["order_number"]),
                              QStringLiteral("Refunded ") +
                                  demoOrdersMoney(json::member((*refund), "amount")),
                              json::toQString(json::member((*refund), "reason"))};
                          return demoOrdersPdf(lines, request.queryValue("paper_format"));
                      },
                      false));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/check/email"),
                  onOrder([](Json &, const Json &body, const RecordedRequest &,
                             const RouteParams &) { return demoOrdersEmailed(body, "Check"); },
                          false));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/receipt/email"),
                  onOrder([](Json &, const Json &body, const RecordedRequest &,
                             const RouteParams &) { return demoOrdersEmailed(body, "Receipt"); },
                          false));
    restaurant.on("POST", QStringLiteral("/api/v1/orders/:id/receipt/refunds/:refund/email"),
                  onOrder(
                      [idOf](Json &order, const Json &body, const RecordedRequest &,
                             const RouteParams &params) {
                          if (!demoOrdersFind(order["refunds"], idOf(params, "refund")))
                              return demoOrdersNotFound("Refund");
                          return demoOrdersEmailed(body, "Refund receipt");
                      },
                      false));

    // Registered last, so it sees every order write first: a key seen before answers its first
    // result, whichever route (the floor's included) made it.
    restaurant.onFilter(
        "POST", QStringLiteral("/api/v1/orders/*"),
        [book](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            const std::string key = request.header("Idempotency-Key").toStdString();
            if (key.empty())
                return next();
            if (std::optional<FakeResponse> refusal = demoRestaurantRefusal(request))
                return std::move(*refusal);
            if (const auto seen = book->keyedAnswers.find(key); seen != book->keyedAnswers.end()) {
                if (seen->second.first != request.rawPath)
                    return demoOrdersInvalid("idempotency_key",
                                             "This idempotency key was used for another request.");
                return seen->second.second;
            }
            FakeResponse answer = next();
            if (answer.status >= 200 && answer.status < 300)
                book->keyedAnswers.emplace(key, std::make_pair(request.rawPath, answer));
            return answer;
        });
}

} // namespace kelvra::test
