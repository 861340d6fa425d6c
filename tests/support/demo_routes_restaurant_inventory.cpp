// Demo routes of the bistro's ingredient inventory: about forty ingredients (a few inactive, a
// few bought in cases), their stock at "main" and at "bar" (some at or under their reorder
// point, one row without a location), the suppliers, waste over three pages, stock history and
// the count variance of the counts made, and the purchase orders in every status with their
// steps (a line's unit price kept to six decimals and totalled from it; a receipt books its
// goods into the stock at "main"). Ingredients are served in pages of 25 with "meta" naming
// the last page as a text; waste in pages of 10 as
// {"data": {"data": [...], "last_page": 3}}. An adjustment, a waste entry and a count change
// the stock served, once per "Idempotency-Key": a repeated key answers its first result; so do
// a new purchase order and a receipt.

#include "data/models/micros_field.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QHash>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

struct DemoInventoryMovement {
    std::string ingredientId;
    Json record;
};

struct DemoBistroInventory {
    Json ingredients = Json::array();
    Json stock = Json::array();
    Json suppliers = Json::array();
    Json waste = Json::array();
    Json purchaseOrders = Json::array();
    QList<DemoInventoryMovement> history;
    // The counted lines of every count, for the variance.
    Json variance = Json::array();
    // Idempotency-Key of a write → its first answer.
    QHash<QByteArray, FakeResponse> answered;
    int nextIngredient = 100;
    int nextSupplier = 10;
    int nextOrder = 1;
    int nextItem = 1;
};

struct DemoIngredientSeed {
    const char *name;
    const char *category;
    const char *storageUnit;
    const char *purchaseUnit;
    double factor;
    double cost;
    double par;
    double reorder;
    double main;
    double bar;
    bool active;
};

// Quantities at "main" and "bar" (a negative one: no row there); the bar's reorder point is a
// quarter of the kitchen's, so Limes, Mint, Soda water and Coffee beans run low there.
const DemoIngredientSeed kDemoIngredientSeeds[] = {
    {"Tomatoes", "Produce", "kg", "case", 10, 18.5, 20, 8, 24, -1, true},
    {"Onions", "Produce", "kg", "sack", 25, 9, 30, 10, 42, -1, true},
    {"Garlic", "Produce", "kg", "kg", 1, 65, 4, 1.5, 1, -1, true},
    {"Potatoes", "Produce", "kg", "sack", 25, 7.5, 50, 15, 60, -1, true},
    {"Carrots", "Produce", "kg", "kg", 1, 11, 12, 4, 9, -1, true},
    {"Lettuce", "Produce", "head", "case", 24, 14, 24, 8, 6, -1, true},
    {"Cucumbers", "Produce", "kg", "kg", 1, 16, 8, 3, 5, -1, true},
    {"Bell peppers", "Produce", "kg", "kg", 1, 32, 6, 2, 7, -1, true},
    {"Lemons", "Produce", "kg", "case", 12, 28, 10, 4, 5, 2, true},
    {"Limes", "Produce", "kg", "case", 12, 30, 10, 4, 4, 1, true},
    {"Mint", "Herbs", "bunch", "bunch", 1, 6, 20, 6, 4, 2, true},
    {"Basil", "Herbs", "bunch", "bunch", 1, 8, 10, 3, 8, -1, true},
    {"Coriander", "Herbs", "bunch", "bunch", 1, 5, 10, 3, 11, -1, true},
    {"Chicken breast", "Meat", "kg", "case", 10, 85, 25, 10, 30, -1, true},
    {"Beef mince", "Meat", "kg", "kg", 1, 120, 15, 6, 12, -1, true},
    {"Lamb shoulder", "Meat", "kg", "kg", 1, 160, 8, 3, 2.5, -1, true},
    {"Tuna loin", "Fish", "kg", "kg", 1, 140, 12, 5, 14, -1, true},
    {"Reef fish", "Fish", "kg", "kg", 1, 95, 10, 4, 6, -1, true},
    {"Prawns", "Fish", "kg", "box", 2, 210, 6, 2, 3, -1, true},
    {"Eggs", "Dairy", "piece", "tray", 30, 2.5, 180, 60, 210, -1, true},
    {"Butter", "Dairy", "kg", "case", 10, 98, 8, 3, 9, -1, true},
    {"Milk", "Dairy", "l", "case", 12, 24, 30, 10, 18, 6, true},
    {"Cream", "Dairy", "l", "case", 12, 58, 10, 4, 7, -1, true},
    {"Mozzarella", "Dairy", "kg", "kg", 1, 135, 6, 2, 5, -1, true},
    {"Parmesan", "Dairy", "kg", "kg", 1, 310, 3, 1, 2, -1, true},
    {"Rice", "Dry goods", "kg", "sack", 25, 14, 50, 20, 75, -1, true},
    {"Pasta", "Dry goods", "kg", "case", 12, 22, 24, 8, 30, -1, true},
    {"Flour", "Dry goods", "kg", "sack", 25, 9.5, 40, 15, 35, -1, true},
    {"Sugar", "Dry goods", "kg", "sack", 25, 12, 20, 8, 22, 4, true},
    {"Salt", "Dry goods", "kg", "kg", 1, 4, 10, 3, 12, -1, true},
    {"Olive oil", "Dry goods", "l", "case", 6, 115, 12, 4, 10, -1, true},
    {"Coconut milk", "Dry goods", "l", "case", 24, 19, 24, 8, 28, -1, true},
    {"Tomato paste", "Dry goods", "kg", "case", 12, 26, 6, 2, 8, -1, true},
    {"Coffee beans", "Beverages", "kg", "kg", 1, 240, 6, 2, 4, 1, true},
    {"Black tea", "Beverages", "box", "case", 12, 35, 10, 3, 12, 2, true},
    {"Orange juice", "Beverages", "l", "case", 12, 22, 24, 8, -1, 5, true},
    {"Soda water", "Beverages", "bottle", "case", 24, 6, 48, 24, -1, 5, true},
    {"Tonic water", "Beverages", "bottle", "case", 24, 8, 48, 24, -1, 30, true},
    {"Truffle oil", "Dry goods", "l", "l", 1, 890, 0, 0, 0.5, -1, false},
    {"Saffron", "Spices", "g", "g", 1, 45, 0, 0, 3, -1, false},
};

Json demoInventoryNumber(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e12)
        return static_cast<std::int64_t>(value);
    return std::round(value * 1000) / 1000;
}

double demoInventoryRead(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double read = QString::fromStdString(value.get<std::string>()).toDouble(&ok);
        return ok && std::isfinite(read) ? read : NAN;
    }
    return NAN;
}

std::string demoInventoryId(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<std::int64_t>());
    return std::string();
}

struct DemoPurchaseLineSeed {
    int ingredientId;
    const char *name;
    const char *unit;
    double ordered;
    double received;
    double price;
};

std::int64_t demoInventoryCents(double amount)
{
    return std::llround(amount * 100);
}

Json demoInventoryMoney(std::int64_t cents)
{
    return QString::number(static_cast<double>(cents) / 100, 'f', 2).toStdString();
}

// A unit price as the server keeps it: to six decimals, as unit costs are, so 1.275 stays
// 1.275; written in its shortest text with at least two decimals ("18.50", "1.275").
Json demoInventoryUnitPrice(double price)
{
    return formatScaledDecimal(field::microsOf(price).value_or(0), 6, 2).toStdString();
}

// A line's total to the cent: its quantity (to the thousandth) times its price (to the
// millionth), rounded once, half away from zero: 1,000 at 1.275 is 1,275.00.
std::int64_t demoInventoryLineCents(double ordered, double price)
{
    const __int128 product =
        __int128(std::llround(ordered * 1000)) * field::microsOf(price).value_or(0); // in 10^-9
    constexpr __int128 perCent = 10'000'000;
    return std::int64_t((product + (product < 0 ? -perCent / 2 : perCent / 2)) / perCent);
}

// The order's subtotal and total from its lines, tax and shipping, in the server's text form.
void demoPurchaseOrderTotals(Json &order)
{
    std::int64_t subtotal = 0;
    for (Json &line : order["items"]) {
        const double ordered = demoInventoryRead(json::member(line, "quantity_ordered"));
        const double price = demoInventoryRead(json::member(line, "unit_price"));
        const std::int64_t cents =
            std::isnan(ordered) || std::isnan(price) ? 0 : demoInventoryLineCents(ordered, price);
        line["line_total"] = demoInventoryMoney(cents);
        subtotal += cents;
    }
    const double tax = demoInventoryRead(json::member(order, "tax"));
    const double shipping = demoInventoryRead(json::member(order, "shipping"));
    order["subtotal"] = demoInventoryMoney(subtotal);
    order["total"] = demoInventoryMoney(subtotal + demoInventoryCents(std::isnan(tax) ? 0 : tax) +
                                        demoInventoryCents(std::isnan(shipping) ? 0 : shipping));
}

Json demoPurchaseOrder(int id, const char *supplierId, const char *supplierName, const char *status,
                       std::initializer_list<DemoPurchaseLineSeed> lines)
{
    Json order{{"id", id},
               {"po_number", "PO-0" + std::to_string(id)},
               {"supplier_id", supplierId},
               {"supplier", {{"id", supplierId}, {"name", supplierName}}},
               {"status", status},
               {"expected_date", demoToday().addDays(3).toString(Qt::ISODate).toStdString()},
               {"notes", nullptr},
               {"tax", "0.00"},
               {"shipping", "0.00"},
               {"items", Json::array()}};
    int item = 1;
    for (const DemoPurchaseLineSeed &line : lines)
        order["items"].push_back(
            Json{{"id", id * 10 + item++},
                 {"ingredient_id", line.ingredientId},
                 {"ingredient", {{"id", line.ingredientId}, {"name", line.name}}},
                 {"quantity_ordered", demoInventoryNumber(line.ordered)},
                 {"quantity_received", demoInventoryNumber(line.received)},
                 {"unit", line.unit},
                 {"unit_price", demoInventoryUnitPrice(line.price)}});
    demoPurchaseOrderTotals(order);
    return order;
}

void seedDemoInventory(DemoBistroInventory &inventory)
{
    int number = 1;
    for (const DemoIngredientSeed &seed : kDemoIngredientSeeds) {
        // Ids are numbers, as the bistro's backend gives them.
        const int id = number++;
        inventory.ingredients.push_back(
            Json{{"id", id},
                 {"name", seed.name},
                 {"category", seed.category},
                 {"storage_unit", seed.storageUnit},
                 {"purchase_unit", seed.purchaseUnit},
                 {"conversion_factor", demoInventoryNumber(seed.factor)},
                 {"cost_per_unit", demoInventoryNumber(seed.cost)},
                 {"par_level", demoInventoryNumber(seed.par)},
                 {"reorder_point", demoInventoryNumber(seed.reorder)},
                 {"is_active", seed.active}});
        for (const char *location : {"main", "bar"}) {
            const double quantity = std::string(location) == "main" ? seed.main : seed.bar;
            if (quantity < 0)
                continue;
            Json row{{"ingredient_id", id},
                     {"name", seed.name},
                     {"quantity_on_hand", demoInventoryNumber(quantity)},
                     {"quantity_available", demoInventoryNumber(quantity)},
                     {"par_level", demoInventoryNumber(std::string(location) == "main"
                                                           ? seed.par
                                                           : std::ceil(seed.par / 4))},
                     {"reorder_point", demoInventoryNumber(std::string(location) == "main"
                                                               ? seed.reorder
                                                               : std::ceil(seed.reorder / 4))},
                     {"unit", seed.storageUnit},
                     {"location", location}};
            inventory.stock.push_back(std::move(row));
        }
    }
    // A row the server keeps without a location: it stands under "main".
    inventory.stock.push_back(Json{{"ingredient_id", 100},
                                   {"ingredient_name", "Vanilla pods"},
                                   {"quantity", "12"},
                                   {"quantity_available", "12"},
                                   {"par", 20},
                                   {"reorder_point", 5},
                                   {"unit", "piece"}});

    inventory.suppliers = Json::array({
        {{"id", "sup-1"},
         {"name", "Tomkins Farm"},
         {"contact_name", "Aishath Tomkins"},
         {"email", "orders@tomkins.test"},
         {"phone", "+9607771001"},
         {"address", "Thoddoo Farm Road 2"},
         {"payment_terms", "Net 14"},
         {"notes", "Produce twice a week"},
         {"is_active", true}},
        {{"id", "sup-2"},
         {"name", "Malé Fish Market"},
         {"contact_name", "Ibrahim Waheed"},
         {"phone", "+9607771002"},
         {"is_active", true}},
        {{"id", "sup-3"},
         {"name", "Island Dry Goods"},
         {"contact_name", "Hawwa Nasheed"},
         {"email", "sales@islanddry.test"},
         {"payment_terms", "Net 30"},
         {"is_active", true}},
        {{"id", "sup-4"}, {"name", "Old Dairy Co."}, {"is_active", false}},
    });

    const char *const reasons[] = {"spoilage", "overproduction", "cooking_error", "dropped",
                                   "expired"};
    const char *const wasted[] = {"Tomato paste", "Lettuce", "Milk", "Prawns",
                                  "Basil",        "Cream",   "Eggs", "Bell peppers"};
    for (int i = 0; i < 26; ++i) {
        const QDateTime at = demoNowUtc().addDays(-i).addSecs(-3600 * (i % 5));
        inventory.waste.push_back(Json{{"id", "w-" + std::to_string(i + 1)},
                                       {"ingredient_name", wasted[i % 8]},
                                       {"quantity", demoInventoryNumber(0.5 + (i % 4) * 0.25)},
                                       {"unit", i % 8 == 6 ? "piece" : "kg"},
                                       {"reason", reasons[i % 5]},
                                       {"created_at", at.toString(Qt::ISODate).toStdString()}});
    }

    // One order in every status; the three first keep their list shapes (a supplier object, a
    // bare "supplier_name", "total_amount" in place of "total").
    inventory.purchaseOrders = Json::array({
        demoPurchaseOrder(501, "sup-1", "Tomkins Farm", "submitted",
                          {{1, "Tomatoes", "case", 8, 0, 185}}),
        demoPurchaseOrder(502, "sup-2", "Malé Fish Market", "draft", {}),
        demoPurchaseOrder(503, "sup-3", "Island Dry Goods", "partial",
                          {{26, "Rice", "sack", 10, 4, 96.05}}),
        demoPurchaseOrder(504, "sup-1", "Tomkins Farm", "confirmed",
                          {{14, "Chicken breast", "case", 3, 0, 850}}),
        demoPurchaseOrder(505, "sup-2", "Malé Fish Market", "received",
                          {{19, "Prawns", "box", 5, 5, 420}}),
        demoPurchaseOrder(506, "sup-3", "Island Dry Goods", "cancelled",
                          {{22, "Milk", "case", 4, 0, 288}}),
    });
    Json &bare = inventory.purchaseOrders.at(1);
    bare.erase("supplier");
    bare["supplier_name"] = "Malé Fish Market";
    Json &partial = inventory.purchaseOrders.at(2);
    partial["total_amount"] = partial.at("total");
    partial.erase("total");
    inventory.nextOrder = 507;
    inventory.nextItem = 10;

    for (int id : {1, 14, 20}) {
        inventory.history.append(
            {std::to_string(id),
             Json{{"type", "receipt"},
                  {"quantity", 20},
                  {"notes", "Delivery PO-0490"},
                  {"created_at", demoNowUtc().addDays(-6).toString(Qt::ISODate).toStdString()}}});
        inventory.history.append(
            {std::to_string(id),
             Json{{"type", "usage"},
                  {"quantity", -4},
                  {"notes", "Service"},
                  {"created_at", demoNowUtc().addDays(-2).toString(Qt::ISODate).toStdString()}}});
    }
}

Json *demoInventoryIngredient(DemoBistroInventory &inventory, const std::string &id)
{
    for (Json &ingredient : inventory.ingredients)
        if (demoInventoryId(json::member(ingredient, "id")) == id)
            return &ingredient;
    return nullptr;
}

// The stock row of an ingredient at a location (a row without one stands at "main"), made
// when there is none yet.
Json &demoInventoryRow(DemoBistroInventory &inventory, const std::string &id,
                       const std::string &location, const Json &ingredient)
{
    for (Json &row : inventory.stock) {
        const Json &at = json::member(row, "location");
        const std::string rowLocation = at.is_string() ? at.get<std::string>() : "main";
        if (demoInventoryId(json::member(row, "ingredient_id")) == id && rowLocation == location)
            return row;
    }
    inventory.stock.push_back(Json{{"ingredient_id", json::member(ingredient, "id")},
                                   {"name", json::member(ingredient, "name")},
                                   {"quantity_on_hand", 0},
                                   {"quantity_available", 0},
                                   {"par_level", json::member(ingredient, "par_level")},
                                   {"reorder_point", json::member(ingredient, "reorder_point")},
                                   {"unit", json::member(ingredient, "storage_unit")},
                                   {"location", location}});
    return inventory.stock.back();
}

double demoRowQuantity(const Json &row)
{
    const Json &own = json::member(row, "quantity_on_hand");
    const double read = demoInventoryRead(own.is_null() ? json::member(row, "quantity") : own);
    return std::isnan(read) ? 0 : read;
}

void demoSetRowQuantity(Json &row, double quantity)
{
    row.erase("quantity");
    row["quantity_on_hand"] = demoInventoryNumber(quantity);
    row["quantity_available"] = demoInventoryNumber(quantity);
}

void demoInventoryMoved(DemoBistroInventory &inventory, const std::string &id, const char *type,
                        double quantity, const std::string &notes)
{
    inventory.history.append({id, Json{{"type", type},
                                       {"quantity", demoInventoryNumber(quantity)},
                                       {"notes", notes},
                                       {"created_at", demoNowIso()}}});
}

FakeResponse demoInventoryInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

// One page of `rows`, `perPage` a page, from the request's "page".
Json demoInventorySlice(const Json &rows, const RecordedRequest &request, int perPage,
                        int &lastPage)
{
    const int total = static_cast<int>(rows.size());
    lastPage = total == 0 ? 1 : (total + perPage - 1) / perPage;
    bool ok = false;
    int page = request.queryValue(u"page"_s).toInt(&ok);
    if (!ok || page < 1)
        page = 1;
    Json slice = Json::array();
    for (int i = (page - 1) * perPage; i < total && i < page * perPage; ++i)
        slice.push_back(rows.at(static_cast<std::size_t>(i)));
    return slice;
}

// A write once per key: a repeated key answers the first result and changes nothing.
FakeBackend::Handler demoInventoryOnce(std::shared_ptr<DemoBistroInventory> inventory,
                                       std::function<FakeResponse(const Json &body)> write)
{
    return demoBistroRoute(
        [inventory, write = std::move(write)](const RecordedRequest &request, const RouteParams &) {
            const QByteArray key = request.header("Idempotency-Key");
            if (!key.isEmpty() && inventory->answered.contains(key))
                return inventory->answered.value(key);
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            FakeResponse response = write(*body);
            if (!key.isEmpty() && response.status / 100 == 2)
                inventory->answered.insert(key, response);
            return response;
        });
}

std::string demoInventoryLocation(const Json &body)
{
    const Json &location = json::member(body, "location");
    return location.is_string() && !location.get<std::string>().empty()
               ? location.get<std::string>()
               : std::string("main");
}

const char *const kDemoWasteReasons[] = {"spoilage",        "overproduction", "cooking_error",
                                         "customer_return", "dropped",        "expired",
                                         "contamination",   "other"};

// An ingredient or supplier body checked as the server does: a name, and the ingredient's
// units and a factor above 0.
std::optional<FakeResponse> demoInventoryEntityRefusal(const Json &body, bool ingredient)
{
    const Json &name = json::member(body, "name");
    if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
        return demoInventoryInvalid("name", "The name field is required.");
    if (!ingredient)
        return std::nullopt;
    for (const char *unit : {"storage_unit", "purchase_unit"}) {
        const Json &value = json::member(body, unit);
        if (!value.is_string() || value.get<std::string>().empty())
            return demoInventoryInvalid(unit, "The unit field is required.");
    }
    const double factor = demoInventoryRead(json::member(body, "conversion_factor"));
    if (!(factor > 0))
        return demoInventoryInvalid("conversion_factor", "The factor must be above 0.");
    return std::nullopt;
}

void registerDemoInventoryEntityRoutes(FakeBackend &restaurant,
                                       std::shared_ptr<DemoBistroInventory> inventory)
{
    restaurant.on("GET", u"/api/v1/ingredients"_s,
                  demoBistroRoute([inventory](const RecordedRequest &request, const RouteParams &) {
                      Json shown = Json::array();
                      const bool activeOnly = request.queryValue(u"active_only"_s) == u"true"_s;
                      for (const Json &ingredient : inventory->ingredients)
                          if (!activeOnly || ingredient.value("is_active", true))
                              shown.push_back(ingredient);
                      int lastPage = 1;
                      Json page = demoInventorySlice(shown, request, 25, lastPage);
                      return FakeResponse::json(
                          200, Json{{"data", std::move(page)},
                                    {"meta", {{"last_page", std::to_string(lastPage)}}}});
                  }));
    restaurant.on("POST", u"/api/v1/ingredients"_s,
                  demoBistroWriteRoute([inventory](const Json &body, const RouteParams &) {
                      if (std::optional<FakeResponse> refusal =
                              demoInventoryEntityRefusal(body, true))
                          return std::move(*refusal);
                      Json made = body;
                      made["id"] = inventory->nextIngredient++;
                      inventory->ingredients.push_back(made);
                      return FakeResponse::json(201, Json{{"data", made}});
                  }));
    restaurant.on(
        "PUT", u"/api/v1/ingredients/:id"_s,
        demoBistroWriteRoute([inventory](const Json &body, const RouteParams &params) {
            Json *ingredient =
                demoInventoryIngredient(*inventory, params.value(u"id"_s).toStdString());
            if (!ingredient)
                return FakeResponse::json(404, Json{{"message", "Ingredient not found."}});
            if (std::optional<FakeResponse> refusal = demoInventoryEntityRefusal(body, true))
                return std::move(*refusal);
            for (const auto &[key, value] : body.items())
                if (key != "id")
                    (*ingredient)[key] = value;
            return FakeResponse::json(200, Json{{"data", *ingredient}});
        }));
    restaurant.on(
        "DELETE", u"/api/v1/ingredients/:id"_s,
        demoBistroRoute([inventory](const RecordedRequest &, const RouteParams &params) {
            const std::string id = params.value(u"id"_s).toStdString();
            Json kept = Json::array();
            bool found = false;
            for (const Json &ingredient : inventory->ingredients) {
                if (demoInventoryId(json::member(ingredient, "id")) == id)
                    found = true;
                else
                    kept.push_back(ingredient);
            }
            if (!found)
                return FakeResponse::json(404, Json{{"message", "Ingredient not found."}});
            inventory->ingredients = std::move(kept);
            return FakeResponse::empty(204);
        }));

    restaurant.on("GET", u"/api/v1/suppliers"_s,
                  demoBistroRoute([inventory](const RecordedRequest &, const RouteParams &) {
                      // One answer, as the list has no pages; it names one all the same.
                      return FakeResponse::json(
                          200, Json{{"data", inventory->suppliers}, {"meta", {{"last_page", 1}}}});
                  }));
    restaurant.on("POST", u"/api/v1/suppliers"_s,
                  demoBistroWriteRoute([inventory](const Json &body, const RouteParams &) {
                      if (std::optional<FakeResponse> refusal =
                              demoInventoryEntityRefusal(body, false))
                          return std::move(*refusal);
                      Json made = body;
                      made["id"] = "sup-" + std::to_string(inventory->nextSupplier++);
                      inventory->suppliers.push_back(made);
                      return FakeResponse::json(201, Json{{"data", made}});
                  }));
    restaurant.on("PUT", u"/api/v1/suppliers/:id"_s,
                  demoBistroWriteRoute([inventory](const Json &body, const RouteParams &params) {
                      const std::string id = params.value(u"id"_s).toStdString();
                      for (Json &supplier : inventory->suppliers) {
                          if (demoInventoryId(json::member(supplier, "id")) != id)
                              continue;
                          if (std::optional<FakeResponse> refusal =
                                  demoInventoryEntityRefusal(body, false))
                              return std::move(*refusal);
                          for (const auto &[key, value] : body.items())
                              if (key != "id")
                                  supplier[key] = value;
                          return FakeResponse::json(200, Json{{"data", supplier}});
                      }
                      return FakeResponse::json(404, Json{{"message", "Supplier not found."}});
                  }));
    restaurant.on("DELETE", u"/api/v1/suppliers/:id"_s,
                  demoBistroRoute([inventory](const RecordedRequest &, const RouteParams &params) {
                      const std::string id = params.value(u"id"_s).toStdString();
                      Json kept = Json::array();
                      for (const Json &supplier : inventory->suppliers)
                          if (demoInventoryId(json::member(supplier, "id")) != id)
                              kept.push_back(supplier);
                      if (kept.size() == inventory->suppliers.size())
                          return FakeResponse::json(404, Json{{"message", "Supplier not found."}});
                      inventory->suppliers = std::move(kept);
                      return FakeResponse::empty(204);
                  }));
}

Json *demoPurchaseOrderById(DemoBistroInventory &inventory, const QString &id)
{
    for (Json &order : inventory.purchaseOrders)
        if (demoInventoryId(json::member(order, "id")) == id.toStdString())
            return &order;
    return nullptr;
}

std::string demoPurchaseOrderStatus(const Json &order)
{
    const Json &status = json::member(order, "status");
    return status.is_string() ? status.get<std::string>() : std::string("draft");
}

FakeResponse demoPurchaseOrderMissing()
{
    return FakeResponse::json(404, Json{{"message", "Purchase order not found."}});
}

FakeResponse demoPurchaseOrderRefused(const char *message)
{
    return FakeResponse::json(422, Json{{"message", message}});
}

// A line checked as the server checks it: a known ingredient, at least 0.001 ordered, a price
// of 0 or more; the line made, or the refusal.
std::variant<Json, FakeResponse> demoPurchaseOrderLine(DemoBistroInventory &inventory,
                                                       const Json &body)
{
    const std::string ingredientId = demoInventoryId(json::member(body, "ingredient_id"));
    const Json *ingredient = demoInventoryIngredient(inventory, ingredientId);
    if (!ingredient)
        return demoInventoryInvalid("ingredient_id", "The ingredient does not exist.");
    const double ordered = demoInventoryRead(json::member(body, "quantity_ordered"));
    if (std::isnan(ordered) || ordered < 0.001)
        return demoInventoryInvalid("quantity_ordered", "The quantity must be at least 0.001.");
    const double price = demoInventoryRead(json::member(body, "unit_price"));
    if (std::isnan(price) || price < 0)
        return demoInventoryInvalid("unit_price", "The unit price must be 0 or more.");
    const Json &unit = json::member(body, "unit");
    return Json{
        {"id", inventory.nextItem++},
        {"ingredient_id", json::member(*ingredient, "id")},
        {"ingredient",
         {{"id", json::member(*ingredient, "id")}, {"name", json::member(*ingredient, "name")}}},
        {"quantity_ordered", demoInventoryNumber(ordered)},
        {"quantity_received", 0},
        {"unit", unit.is_string() ? unit : json::member(*ingredient, "purchase_unit")},
        {"unit_price", demoInventoryUnitPrice(price)}};
}

// The header members a draft takes: its supplier, charges, expected day and notes.
std::optional<FakeResponse> demoPurchaseOrderHeader(DemoBistroInventory &inventory, Json &order,
                                                    const Json &body)
{
    if (body.contains("supplier_id")) {
        const std::string supplierId = demoInventoryId(json::member(body, "supplier_id"));
        const Json *found = nullptr;
        for (const Json &supplier : inventory.suppliers)
            if (demoInventoryId(json::member(supplier, "id")) == supplierId)
                found = &supplier;
        if (!found)
            return demoInventoryInvalid("supplier_id", "The supplier does not exist.");
        order["supplier_id"] = supplierId;
        order["supplier"] = Json{{"id", supplierId}, {"name", json::member(*found, "name")}};
        order.erase("supplier_name");
    }
    for (const char *charge : {"tax", "shipping"}) {
        if (!body.contains(charge))
            continue;
        const double amount = demoInventoryRead(json::member(body, charge));
        if (std::isnan(amount) || amount < 0)
            return demoInventoryInvalid(charge, "The amount must be 0 or more.");
        order[charge] = demoInventoryMoney(demoInventoryCents(amount));
    }
    if (body.contains("expected_date")) {
        const Json &day = json::member(body, "expected_date");
        if (!day.is_null() &&
            !(day.is_string() &&
              QDate::fromString(QString::fromStdString(day.get<std::string>()), Qt::ISODate)
                  .isValid()))
            return demoInventoryInvalid("expected_date", "The expected date is no date.");
        order["expected_date"] = day;
    }
    if (body.contains("notes"))
        order["notes"] = json::member(body, "notes");
    return std::nullopt;
}

// A write on one order once per key: a repeated key answers the first result again.
FakeBackend::Handler
demoPurchaseOrderOnce(std::shared_ptr<DemoBistroInventory> inventory,
                      std::function<FakeResponse(const Json &body, const RouteParams &)> write)
{
    return demoBistroRoute([inventory, write = std::move(write)](const RecordedRequest &request,
                                                                 const RouteParams &params) {
        const QByteArray key = request.header("Idempotency-Key");
        if (!key.isEmpty() && inventory->answered.contains(key))
            return inventory->answered.value(key);
        std::optional<Json> body = Json::object();
        if (!request.body.isEmpty())
            body = demoObjectBody(request);
        if (!body)
            return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
        FakeResponse response = write(*body, params);
        if (!key.isEmpty() && response.status / 100 == 2)
            inventory->answered.insert(key, response);
        return response;
    });
}

// Goods received go into the ingredient's stock at "main", in its storage unit: a line bought
// in the purchase unit counts its conversion factor.
void demoPurchaseOrderBook(DemoBistroInventory &inventory, const Json &line, double received,
                           const std::string &poNumber)
{
    const std::string id = demoInventoryId(json::member(line, "ingredient_id"));
    const Json *ingredient = demoInventoryIngredient(inventory, id);
    if (!ingredient || received == 0)
        return;
    double factor = 1;
    const Json &unit = json::member(line, "unit");
    const Json &purchaseUnit = json::member(*ingredient, "purchase_unit");
    if (unit == purchaseUnit && purchaseUnit != json::member(*ingredient, "storage_unit")) {
        const double read = demoInventoryRead(json::member(*ingredient, "conversion_factor"));
        factor = std::isnan(read) ? 1 : read;
    }
    Json &row = demoInventoryRow(inventory, id, "main", *ingredient);
    demoSetRowQuantity(row, demoRowQuantity(row) + received * factor);
    demoInventoryMoved(inventory, id, "receipt", received * factor, "Delivery " + poNumber);
}

void registerDemoPurchaseOrderRoutes(FakeBackend &restaurant,
                                     std::shared_ptr<DemoBistroInventory> inventory)
{
    restaurant.on(
        "GET", u"/api/v1/purchase-orders"_s,
        demoBistroRoute([inventory](const RecordedRequest &request, const RouteParams &) {
            int lastPage = 1;
            Json page = demoInventorySlice(inventory->purchaseOrders, request, 20, lastPage);
            return FakeResponse::json(
                200, Json{{"data", {{"data", std::move(page)}, {"last_page", lastPage}}}});
        }));
    restaurant.on("GET", u"/api/v1/purchase-orders/:id"_s,
                  demoBistroRoute([inventory](const RecordedRequest &, const RouteParams &params) {
                      const Json *order = demoPurchaseOrderById(*inventory, params.value(u"id"_s));
                      if (!order)
                          return demoPurchaseOrderMissing();
                      return FakeResponse::json(200, Json{{"data", *order}});
                  }));
    restaurant.on(
        "POST", u"/api/v1/purchase-orders"_s,
        demoPurchaseOrderOnce(inventory, [inventory](const Json &body, const RouteParams &) {
            const int id = inventory->nextOrder;
            Json order{{"id", id},           {"po_number", "PO-0" + std::to_string(id)},
                       {"status", "draft"},  {"expected_date", nullptr},
                       {"notes", ""},        {"tax", "0.00"},
                       {"shipping", "0.00"}, {"items", Json::array()}};
            if (!body.contains("supplier_id"))
                return demoInventoryInvalid("supplier_id", "The supplier field is required.");
            if (std::optional<FakeResponse> refusal =
                    demoPurchaseOrderHeader(*inventory, order, body))
                return std::move(*refusal);
            const Json &items = json::member(body, "items");
            if (!items.is_array())
                return demoInventoryInvalid("items", "The items must be a list.");
            const int firstItem = inventory->nextItem;
            for (const Json &item : items) {
                std::variant<Json, FakeResponse> line = demoPurchaseOrderLine(*inventory, item);
                if (std::holds_alternative<FakeResponse>(line)) {
                    inventory->nextItem = firstItem;
                    return std::get<FakeResponse>(std::move(line));
                }
                order["items"].push_back(std::get<Json>(std::move(line)));
            }
            demoPurchaseOrderTotals(order);
            ++inventory->nextOrder;
            inventory->purchaseOrders.push_back(order);
            return FakeResponse::json(201, Json{{"data", order}});
        }));
    restaurant.on("PUT", u"/api/v1/purchase-orders/:id"_s,
                  demoBistroWriteRoute([inventory](const Json &body, const RouteParams &params) {
                      Json *order = demoPurchaseOrderById(*inventory, params.value(u"id"_s));
                      if (!order)
                          return demoPurchaseOrderMissing();
                      if (demoPurchaseOrderStatus(*order) != "draft")
                          return demoPurchaseOrderRefused("Only a draft can be changed.");
                      Json changed = *order;
                      if (std::optional<FakeResponse> refusal =
                              demoPurchaseOrderHeader(*inventory, changed, body))
                          return std::move(*refusal);
                      demoPurchaseOrderTotals(changed);
                      *order = std::move(changed);
                      return FakeResponse::json(200, Json{{"data", *order}});
                  }));
    restaurant.on("DELETE", u"/api/v1/purchase-orders/:id"_s,
                  demoBistroRoute([inventory](const RecordedRequest &, const RouteParams &params) {
                      Json *order = demoPurchaseOrderById(*inventory, params.value(u"id"_s));
                      if (!order)
                          return demoPurchaseOrderMissing();
                      if (demoPurchaseOrderStatus(*order) != "draft")
                          return demoPurchaseOrderRefused("Only a draft can be deleted.");
                      Json kept = Json::array();
                      for (const Json &each : inventory->purchaseOrders)
                          if (&each != order)
                              kept.push_back(each);
                      inventory->purchaseOrders = std::move(kept);
                      return FakeResponse::empty(204);
                  }));

    // The status steps: from which status each goes, and to which.
    struct DemoPurchaseOrderStep {
        const char *path;
        std::vector<std::string> from;
        const char *to;
        const char *refusal;
    };
    const DemoPurchaseOrderStep steps[] = {
        {"submit", {"draft"}, "submitted", "Only a draft can be submitted."},
        {"confirm", {"submitted"}, "confirmed", "Only a submitted order can be confirmed."},
        {"cancel",
         {"draft", "submitted", "confirmed"},
         "cancelled",
         "This purchase order can no longer be cancelled."},
    };
    for (const DemoPurchaseOrderStep &step : steps) {
        restaurant.on(
            "POST", u"/api/v1/purchase-orders/:id/"_s + QString::fromLatin1(step.path),
            demoBistroWriteRoute([inventory, step](const Json &, const RouteParams &params) {
                Json *order = demoPurchaseOrderById(*inventory, params.value(u"id"_s));
                if (!order)
                    return demoPurchaseOrderMissing();
                const std::string status = demoPurchaseOrderStatus(*order);
                bool allowed = false;
                for (const std::string &from : step.from)
                    allowed = allowed || from == status;
                if (!allowed)
                    return demoPurchaseOrderRefused(step.refusal);
                if (std::string(step.path) == "submit" && json::member(*order, "items").empty())
                    return demoPurchaseOrderRefused("Add at least one item before submitting.");
                (*order)["status"] = step.to;
                return FakeResponse::json(200, Json{{"data", *order}});
            }));
    }
    restaurant.on(
        "POST", u"/api/v1/purchase-orders/:id/receive"_s,
        demoPurchaseOrderOnce(inventory, [inventory](const Json &body, const RouteParams &params) {
            Json *order = demoPurchaseOrderById(*inventory, params.value(u"id"_s));
            if (!order)
                return demoPurchaseOrderMissing();
            const std::string status = demoPurchaseOrderStatus(*order);
            if (status != "confirmed" && status != "partial")
                return demoPurchaseOrderRefused("Only a confirmed order can be received.");
            const Json &items = json::member(body, "items");
            if (!items.is_array() || items.empty())
                return demoInventoryInvalid("items", "At least one line is required.");
            Json changed = *order;
            std::vector<std::pair<Json, double>> booked;
            for (const Json &item : items) {
                const std::string lineId =
                    demoInventoryId(json::member(item, "purchase_order_item_id"));
                Json *line = nullptr;
                for (Json &each : changed["items"])
                    if (demoInventoryId(json::member(each, "id")) == lineId)
                        line = &each;
                if (!line)
                    return demoInventoryInvalid("items", "A line is not on this order.");
                const double total = demoInventoryRead(json::member(item, "quantity_received"));
                const double before = demoInventoryRead(json::member(*line, "quantity_received"));
                const double ordered = demoInventoryRead(json::member(*line, "quantity_ordered"));
                if (std::isnan(total) || total < before)
                    return demoInventoryInvalid("items", "A received total cannot go down.");
                if (total > ordered)
                    return demoInventoryInvalid("items",
                                                "A line cannot receive more than ordered.");
                (*line)["quantity_received"] = demoInventoryNumber(total);
                booked.emplace_back(*line, total - before);
            }
            bool all = true;
            bool any = false;
            for (const Json &line : changed["items"]) {
                const double received = demoInventoryRead(json::member(line, "quantity_received"));
                all = all && received >= demoInventoryRead(json::member(line, "quantity_ordered"));
                any = any || received > 0;
            }
            changed["status"] = all ? "received" : any ? "partial" : status;
            *order = std::move(changed);
            const std::string poNumber = json::member(*order, "po_number").get<std::string>();
            for (const auto &[line, received] : booked)
                demoPurchaseOrderBook(*inventory, line, received, poNumber);
            return FakeResponse::json(200, Json{{"data", *order}});
        }));
    restaurant.on("POST", u"/api/v1/purchase-orders/:id/items"_s,
                  demoBistroWriteRoute([inventory](const Json &body, const RouteParams &params) {
                      Json *order = demoPurchaseOrderById(*inventory, params.value(u"id"_s));
                      if (!order)
                          return demoPurchaseOrderMissing();
                      if (demoPurchaseOrderStatus(*order) != "draft")
                          return demoPurchaseOrderRefused("Only a draft takes new items.");
                      std::variant<Json, FakeResponse> line =
                          demoPurchaseOrderLine(*inventory, body);
                      if (std::holds_alternative<FakeResponse>(line))
                          return std::get<FakeResponse>(std::move(line));
                      (*order)["items"].push_back(std::get<Json>(line));
                      demoPurchaseOrderTotals(*order);
                      return FakeResponse::json(201, Json{{"data", std::get<Json>(line)}});
                  }));
    restaurant.on(
        "PUT", u"/api/v1/purchase-orders/:id/items/:item"_s,
        demoBistroWriteRoute([inventory](const Json &body, const RouteParams &params) {
            Json *order = demoPurchaseOrderById(*inventory, params.value(u"id"_s));
            if (!order)
                return demoPurchaseOrderMissing();
            if (demoPurchaseOrderStatus(*order) != "draft")
                return demoPurchaseOrderRefused("Only a draft's items can be changed.");
            for (Json &line : (*order)["items"]) {
                if (demoInventoryId(json::member(line, "id")) !=
                    params.value(u"item"_s).toStdString())
                    continue;
                Json merged = line;
                for (const char *key : {"ingredient_id", "quantity_ordered", "unit_price", "unit"})
                    if (body.contains(key))
                        merged[key] = body.at(key);
                std::variant<Json, FakeResponse> checked =
                    demoPurchaseOrderLine(*inventory, merged);
                if (std::holds_alternative<FakeResponse>(checked))
                    return std::get<FakeResponse>(std::move(checked));
                Json made = std::get<Json>(std::move(checked));
                --inventory->nextItem;
                made["id"] = line.at("id");
                line = made;
                demoPurchaseOrderTotals(*order);
                return FakeResponse::json(200, Json{{"data", line}});
            }
            return FakeResponse::json(404, Json{{"message", "Item not found."}});
        }));
    restaurant.on("DELETE", u"/api/v1/purchase-orders/:id/items/:item"_s,
                  demoBistroRoute([inventory](const RecordedRequest &, const RouteParams &params) {
                      Json *order = demoPurchaseOrderById(*inventory, params.value(u"id"_s));
                      if (!order)
                          return demoPurchaseOrderMissing();
                      if (demoPurchaseOrderStatus(*order) != "draft")
                          return demoPurchaseOrderRefused("Only a draft's items can be removed.");
                      Json kept = Json::array();
                      for (const Json &line : (*order)["items"])
                          if (demoInventoryId(json::member(line, "id")) !=
                              params.value(u"item"_s).toStdString())
                              kept.push_back(line);
                      if (kept.size() == (*order)["items"].size())
                          return FakeResponse::json(404, Json{{"message", "Item not found."}});
                      (*order)["items"] = std::move(kept);
                      demoPurchaseOrderTotals(*order);
                      return FakeResponse::empty(204);
                  }));
}

} // namespace

void registerDemoRestaurantInventoryRoutes(FakeBackend &restaurant)
{
    const auto inventory = std::make_shared<DemoBistroInventory>();
    seedDemoInventory(*inventory);

    restaurant.on("GET", u"/api/v1/inventory"_s,
                  demoBistroRoute([inventory](const RecordedRequest &request, const RouteParams &) {
                      int lastPage = 1;
                      Json page = demoInventorySlice(inventory->stock, request, 50, lastPage);
                      return FakeResponse::json(200, Json{{"data", std::move(page)},
                                                          {"meta", {{"last_page", lastPage}}}});
                  }));
    restaurant.on(
        "POST", u"/api/v1/inventory/adjust"_s,
        demoInventoryOnce(inventory, [inventory](const Json &body) {
            const std::string id = demoInventoryId(json::member(body, "ingredient_id"));
            const Json *ingredient = demoInventoryIngredient(*inventory, id);
            if (!ingredient)
                return demoInventoryInvalid("ingredient_id", "The ingredient does not exist.");
            const double delta = demoInventoryRead(json::member(body, "delta"));
            if (std::isnan(delta) || delta == 0)
                return demoInventoryInvalid("delta", "The delta must be a number other than 0.");
            Json &row = demoInventoryRow(*inventory, id, demoInventoryLocation(body), *ingredient);
            demoSetRowQuantity(row, demoRowQuantity(row) + delta);
            const Json &reason = json::member(body, "reason");
            demoInventoryMoved(*inventory, id, "adjustment", delta,
                               reason.is_string() ? reason.get<std::string>() : std::string());
            return FakeResponse::json(200, Json{{"data", row}});
        }));
    restaurant.on(
        "POST", u"/api/v1/inventory/count"_s,
        demoInventoryOnce(inventory, [inventory](const Json &body) {
            const Json &counts = json::member(body, "counts");
            if (!counts.is_array() || counts.empty())
                return demoInventoryInvalid("counts", "At least one count is required.");
            const std::string location = demoInventoryLocation(body);
            Json counted = Json::array();
            for (const Json &line : counts) {
                const std::string id = demoInventoryId(json::member(line, "ingredient_id"));
                const Json *ingredient = demoInventoryIngredient(*inventory, id);
                const double quantity = demoInventoryRead(json::member(line, "counted_qty"));
                if (!ingredient)
                    return demoInventoryInvalid("counts", "An ingredient does not exist.");
                if (std::isnan(quantity) || quantity < 0)
                    return demoInventoryInvalid("counts", "A count must be 0 or more.");
                Json &row = demoInventoryRow(*inventory, id, location, *ingredient);
                const double expected = demoRowQuantity(row);
                demoSetRowQuantity(row, quantity);
                demoInventoryMoved(*inventory, id, "count", quantity - expected,
                                   "Count at " + location);
                const double cost = demoInventoryRead(json::member(*ingredient, "cost_per_unit"));
                Json item{{"ingredient_name", json::member(*ingredient, "name")},
                          {"variance", demoInventoryNumber(quantity - expected)},
                          {"unit", json::member(*ingredient, "storage_unit")},
                          {"expected_quantity", demoInventoryNumber(expected)},
                          {"actual_quantity", demoInventoryNumber(quantity)},
                          {"variance_cost",
                           demoInventoryNumber(std::round((quantity - expected) *
                                                          (std::isnan(cost) ? 0 : cost) * 100) /
                                               100)},
                          {"counted_on", demoToday().toString(Qt::ISODate).toStdString()}};
                counted.push_back(item);
                inventory->variance.push_back(std::move(item));
            }
            return FakeResponse::json(200, Json{{"data", {{"counted", counted}}}});
        }));
    restaurant.on("GET", u"/api/v1/inventory/history"_s,
                  demoBistroRoute([inventory](const RecordedRequest &request, const RouteParams &) {
                      const std::string id = request.queryValue(u"ingredient_id"_s).toStdString();
                      Json records = Json::array();
                      // The newest first.
                      for (auto at = inventory->history.crbegin(); at != inventory->history.crend();
                           ++at)
                          if (at->ingredientId == id)
                              records.push_back(at->record);
                      return FakeResponse::json(200, Json{{"data", std::move(records)}});
                  }));
    restaurant.on(
        "GET", u"/api/v1/inventory/variance"_s,
        demoBistroRoute([inventory](const RecordedRequest &request, const RouteParams &) {
            const QDate from = QDate::fromString(request.queryValue(u"from"_s), Qt::ISODate);
            const QDate to = QDate::fromString(request.queryValue(u"to"_s), Qt::ISODate);
            if (!from.isValid() || !to.isValid() || from > to)
                return demoInventoryInvalid("from", "A valid period is required.");
            Json items = Json::array();
            for (const Json &item : inventory->variance) {
                const QDate on = QDate::fromString(
                    QString::fromStdString(item.value("counted_on", std::string())), Qt::ISODate);
                if (on >= from && on <= to)
                    items.push_back(item);
            }
            return FakeResponse::json(200, Json{{"data", {{"items", std::move(items)}}}});
        }));

    restaurant.on("GET", u"/api/v1/waste"_s,
                  demoBistroRoute([inventory](const RecordedRequest &request, const RouteParams &) {
                      int lastPage = 1;
                      Json page = demoInventorySlice(inventory->waste, request, 10, lastPage);
                      return FakeResponse::json(
                          200,
                          Json{{"data", {{"data", std::move(page)}, {"last_page", lastPage}}}});
                  }));
    restaurant.on(
        "POST", u"/api/v1/waste"_s, demoInventoryOnce(inventory, [inventory](const Json &body) {
            const std::string id = demoInventoryId(json::member(body, "ingredient_id"));
            const Json *ingredient = demoInventoryIngredient(*inventory, id);
            if (!ingredient)
                return demoInventoryInvalid("ingredient_id", "The ingredient does not exist.");
            const double quantity = demoInventoryRead(json::member(body, "quantity"));
            if (std::isnan(quantity) || quantity < 0.01)
                return demoInventoryInvalid("quantity", "The quantity must be at least 0.01.");
            const Json &reason = json::member(body, "reason");
            bool known = false;
            for (const char *allowed : kDemoWasteReasons)
                known = known || (reason.is_string() && reason.get<std::string>() == allowed);
            if (!known)
                return demoInventoryInvalid("reason", "The selected reason is invalid.");
            const std::string location = demoInventoryLocation(body);
            Json &row = demoInventoryRow(*inventory, id, location, *ingredient);
            demoSetRowQuantity(row, demoRowQuantity(row) - quantity);
            demoInventoryMoved(*inventory, id, "waste", -quantity, reason.get<std::string>());
            Json entry{{"id", "w-" + std::to_string(inventory->waste.size() + 1)},
                       {"ingredient_id", json::member(*ingredient, "id")},
                       {"ingredient_name", json::member(*ingredient, "name")},
                       {"quantity", demoInventoryNumber(quantity)},
                       {"unit", json::member(*ingredient, "storage_unit")},
                       {"reason", reason},
                       {"location", location},
                       {"created_at", demoNowIso()}};
            inventory->waste.insert(inventory->waste.begin(), entry);
            return FakeResponse::json(201, Json{{"data", entry}});
        }));

    registerDemoPurchaseOrderRoutes(restaurant, inventory);
    registerDemoInventoryEntityRoutes(restaurant, inventory);
}

} // namespace kelvra::test
