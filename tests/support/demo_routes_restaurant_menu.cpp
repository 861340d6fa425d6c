// Demo routes of the bistro's menu: two menus, four categories, 24 items served twelve to a
// page, and three modifier groups with their options. Writes change what later reads serve,
// for this backend's life. The menus are served with their categories and the categories'
// items, as order entry reads them; the item list, the categories and the groups are served
// on their own. A stock adjustment whose request id was seen before answers as the first one
// did and changes nothing.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kelvra::test {

namespace {

constexpr int kDemoMenuItemsPerPage = 12;

FakeResponse demoMenuOk(Json data, int status = 200)
{
    return FakeResponse::json(status, Json{{"data", std::move(data)}});
}

FakeResponse demoMenuInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

FakeResponse demoMenuNotFound(const char *what)
{
    return FakeResponse::json(404, Json{{"message", std::string(what) + " not found."}});
}

bool demoMenuIsTextList(const Json &value)
{
    return value.is_array() && std::all_of(value.begin(), value.end(),
                                           [](const Json &entry) { return entry.is_string(); });
}

bool demoMenuNameMissing(const Json &body, bool required)
{
    if (!body.contains("name"))
        return required;
    return !json::member(body, "name").is_string() ||
           json::toQString(json::member(body, "name")).trimmed().isEmpty();
}

// Everything the menu area holds, flat: menus name no categories and categories no items;
// the reads put them together.
struct DemoBistroMenu {
    Json menus = Json::array();
    Json categories = Json::array();
    Json items = Json::array();
    Json groups = Json::array();
    int nextId = 100;
    // Stock adjustments by request id: the answer the first one got.
    QHash<QString, FakeResponse> stockAnswers;

    std::string newId(const char *prefix) { return prefix + std::to_string(++nextId); }
};

Json *demoMenuFind(Json &list, const QString &id)
{
    for (Json &entry : list) {
        if (json::toQString(entry["id"]) == id)
            return &entry;
    }
    return nullptr;
}

void demoMenuErase(Json &list, const QString &id)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (json::toQString((*it)["id"]) == id) {
            list.erase(it);
            return;
        }
    }
}

bool demoMenuItemIsIn(const Json &item, const std::string &categoryId)
{
    const Json &ids = json::member(item, "category_ids");
    return json::member(item, "category_id") == Json(categoryId) ||
           (ids.is_array() && std::find(ids.begin(), ids.end(), Json(categoryId)) != ids.end());
}

// What follows from an item's own fields: its first category and that category's menu, the
// sold-out flag beside availability, and the first picture.
void demoMenuSettleItem(const DemoBistroMenu &menu, Json &item)
{
    const Json &ids = item["category_ids"];
    item["category_id"] = ids.is_array() && !ids.empty() ? ids.at(0) : Json("");
    item["menu_id"] = nullptr;
    for (const Json &category : menu.categories) {
        if (json::member(category, "id") == item["category_id"])
            item["menu_id"] = json::member(category, "menu_id");
    }
    item["is_sold_out"] = item["is_available"] == Json(false);
    const Json &urls = item["image_urls"];
    item["image_url"] = urls.is_array() && !urls.empty() ? urls.at(0) : Json(nullptr);
}

Json demoMenuCategoryWithItems(const DemoBistroMenu &menu, Json category)
{
    Json items = Json::array();
    for (const Json &item : menu.items) {
        if (demoMenuItemIsIn(item, category["id"].get<std::string>()))
            items.push_back(item);
    }
    category["item_count"] = items.size();
    category["items"] = std::move(items);
    return category;
}

Json demoMenuWithCategories(const DemoBistroMenu &menu, Json served)
{
    Json categories = Json::array();
    std::size_t itemCount = 0;
    for (const Json &category : menu.categories) {
        if (json::member(category, "menu_id") == served["id"]) {
            categories.push_back(demoMenuCategoryWithItems(menu, category));
            itemCount += categories.back()["item_count"].get<std::size_t>();
        }
    }
    served["item_count"] = itemCount;
    served["categories"] = std::move(categories);
    return served;
}

// ---- the bistro as a demo run starts -------------------------------------------------------

Json demoBistroMenus()
{
    return Json::array({
        Json{{"id", "menu-1"},
             {"name", "All Day"},
             {"store_id", demo::kBistroId},
             {"description", "Lunch and dinner, every day"},
             {"type", "all_day"},
             {"is_active", true},
             {"is_published", true},
             {"is_default", true},
             {"available_start_time", nullptr},
             {"available_end_time", nullptr},
             {"available_days", Json::array()},
             {"sort_order", 1}},
        Json{{"id", "menu-2"},
             {"name", "Bar"},
             {"store_id", demo::kBistroId},
             {"description", "Drinks from the bar"},
             {"type", "drinks"},
             {"is_active", true},
             {"is_published", true},
             {"is_default", false},
             {"available_start_time", "11:00"},
             {"available_end_time", "23:00"},
             {"available_days", Json::array({"monday", "tuesday", "wednesday", "thursday", "friday",
                                             "saturday", "sunday"})},
             {"sort_order", 2}},
    });
}

Json demoBistroCategories()
{
    const auto category = [](const char *id, const char *name, const char *menuId, int position,
                             const char *description) {
        return Json{{"id", id},
                    {"name", name},
                    {"menu_id", menuId},
                    {"description", description},
                    {"position", position},
                    {"is_active", true}};
    };
    return Json::array({category("cat-1", "Starters", "menu-1", 1, "Small plates to share"),
                        category("cat-2", "Mains", "menu-1", 2, "From the grill and the pan"),
                        category("cat-3", "Desserts", "menu-1", 3, "Made in house"),
                        category("cat-4", "Drinks", "menu-2", 1, "Cold and hot")});
}

Json demoBistroItems()
{
    struct Dish {
        const char *name;
        const char *categoryId;
        double price;
        const char *course;
        const char *station;
        const char *description;
        int prepMinutes;
        QList<const char *> groups = {};
        int stock = -1; // counted items only
        const char *allergen = nullptr;
        const char *dietaryTag = nullptr;
    };
    // Mains offer sides, the steak and the burger a doneness, coffee a milk; the lobster is
    // counted and sold out tonight.
    const Dish dishes[] = {
        {"Tuna Tartare", "cat-1", 145, "appetizer", "ks-2", "Yellowfin, lime and chilli", 8},
        {"Garlic Prawns",
         "cat-1",
         165,
         "appetizer",
         "ks-1",
         "Butter, garlic and parsley",
         10,
         {},
         -1,
         "shellfish"},
        {"Bruschetta",
         "cat-1",
         95,
         "appetizer",
         "ks-2",
         "Tomato and basil on sourdough",
         6,
         {},
         -1,
         "gluten",
         "vegetarian"},
        {"Crab Cakes",
         "cat-1",
         155,
         "appetizer",
         "ks-1",
         "With lemon aioli",
         12,
         {},
         8,
         "shellfish"},
        {"Lentil Soup",
         "cat-1",
         85,
         "soup",
         "ks-1",
         "Red lentils and cumin",
         5,
         {},
         -1,
         nullptr,
         "vegan"},
        {"Caesar Salad", "cat-1", 120, "salad", "ks-2", "Romaine, parmesan and croutons", 7},
        {"Reef Fish Curry",
         "cat-2",
         240,
         "main",
         "ks-1",
         "Mild coconut curry with rice",
         18,
         {"mg-2"}},
        {"Grilled Ribeye",
         "cat-2",
         420,
         "main",
         "ks-1",
         "300 g, pepper sauce",
         22,
         {"mg-1", "mg-2"}},
        {"Chicken Burger",
         "cat-2",
         195,
         "main",
         "ks-1",
         "Brioche bun, slaw",
         15,
         {"mg-1", "mg-2"},
         -1,
         "gluten"},
        {"Mushroom Risotto",
         "cat-2",
         210,
         "main",
         "ks-1",
         "Arborio and porcini",
         20,
         {"mg-2"},
         -1,
         nullptr,
         "vegetarian"},
        {"Lobster Linguine",
         "cat-2",
         480,
         "main",
         "ks-1",
         "Tomato, chilli and herbs",
         20,
         {"mg-2"},
         0,
         "shellfish"},
        {"Fish and Chips",
         "cat-2",
         225,
         "main",
         "ks-1",
         "Beer batter, tartare sauce",
         16,
         {"mg-2"},
         -1,
         "gluten"},
        {"Chocolate Fondant",
         "cat-3",
         115,
         "dessert",
         "ks-2",
         "Warm centre, vanilla ice cream",
         14,
         {},
         8},
        {"Coconut Panna Cotta", "cat-3", 95, "dessert", "ks-4", "Passion fruit", 4},
        {"Lemon Tart", "cat-3", 90, "dessert", "ks-4", "Italian meringue", 4},
        {"Ice Cream Trio", "cat-3", 75, "dessert", "ks-4", "Vanilla, mango, chocolate", 3},
        {"Tiramisu", "cat-3", 105, "dessert", "ks-4", "Espresso and mascarpone", 4},
        {"Fruit Platter",
         "cat-3",
         85,
         "dessert",
         "ks-2",
         "Fruit of the season",
         5,
         {},
         -1,
         nullptr,
         "vegan"},
        {"Fresh Lime Soda", "cat-4", 45, "beverage", "ks-3", "Sweet or salted", 2},
        {"Iced Latte", "cat-4", 55, "beverage", "ks-3", "Double shot", 3, {"mg-3"}},
        {"Cappuccino", "cat-4", 50, "beverage", "ks-3", "Double shot", 3, {"mg-3"}},
        {"Mango Smoothie", "cat-4", 65, "beverage", "ks-3", "Mango and yoghurt", 4},
        {"Sparkling Water", "cat-4", 35, "beverage", "ks-3", "500 ml", 1},
        {"Diet Cola", "cat-4", 30, "beverage", "ks-3", "Can", 1},
    };
    Json items = Json::array();
    int number = 0;
    for (const Dish &dish : dishes) {
        ++number;
        const bool isDrink = std::string(dish.categoryId) == "cat-4";
        const bool counted = dish.stock >= 0;
        Json groups = Json::array();
        for (const char *group : dish.groups)
            groups.push_back(group);
        char sku[16];
        std::snprintf(sku, sizeof sku, "BIS-%03d", number);
        items.push_back(Json{
            {"id", "mi-" + std::to_string(number)},
            {"name", dish.name},
            {"short_name", nullptr},
            {"description", dish.description},
            {"category_id", dish.categoryId},
            {"category_ids", Json::array({dish.categoryId})},
            {"menu_id", nullptr},
            {"base_price", dish.price},
            {"cost_price", dish.price * 0.35},
            {"tax_category", isDrink ? "beverage" : "standard"},
            {"sku", sku},
            {"barcode", nullptr},
            {"course_type", dish.course},
            {"primary_station_id", dish.station},
            // Routed to a preparation station (the Bar for drinks), so made there.
            {"requires_kitchen", dish.station != nullptr},
            {"track_stock", counted},
            {"allow_oversell", false},
            {"stock_quantity", counted ? dish.stock : 0},
            {"is_active", true},
            {"is_available", dish.stock != 0},
            {"is_sold_out", false},
            {"prep_time_minutes", dish.prepMinutes},
            {"max_per_order", nullptr},
            {"max_per_day", nullptr},
            {"calories", nullptr},
            {"allergens", dish.allergen ? Json::array({dish.allergen}) : Json::array()},
            {"dietary_tags", dish.dietaryTag ? Json::array({dish.dietaryTag}) : Json::array()},
            {"tags", Json::array()},
            {"image_urls", Json::array()},
            {"image_url", nullptr},
            {"modifier_group_ids", std::move(groups)},
            {"sort_order", (number - 1) % 6 + 1},
        });
    }
    return items;
}

Json demoBistroModifierGroups()
{
    const auto option = [](const char *id, const char *name, double price, int position,
                           bool available = true, bool isDefault = false) {
        return Json{{"id", id},
                    {"name", name},
                    {"price_adjustment", price},
                    {"position", position},
                    {"is_default", isDefault},
                    {"is_available", available},
                    {"is_active", true}};
    };
    return Json::array({
        Json{{"id", "mg-1"},
             {"name", "Doneness"},
             {"store_id", demo::kBistroId},
             {"description", "How the kitchen cooks it"},
             {"selection_type", "single"},
             {"is_required", true},
             {"min_selections", 1},
             {"max_selections", 1},
             {"sort_order", 1},
             {"options",
              Json::array({option("mo-1", "Rare", 0, 1), option("mo-2", "Medium rare", 0, 2),
                           option("mo-3", "Medium", 0, 3, true, true),
                           option("mo-4", "Well done", 0, 4)})}},
        Json{{"id", "mg-2"},
             {"name", "Sides"},
             {"store_id", demo::kBistroId},
             {"description", "Up to two sides"},
             {"selection_type", "multiple"},
             {"is_required", false},
             {"min_selections", 0},
             {"max_selections", 2},
             {"sort_order", 2},
             {"options",
              Json::array({option("mo-5", "Fries", 25, 1), option("mo-6", "Side salad", 30, 2),
                           option("mo-7", "Mashed potatoes", 30, 3),
                           option("mo-8", "Grilled vegetables", 35, 4)})}},
        Json{{"id", "mg-3"},
             {"name", "Milk"},
             {"store_id", demo::kBistroId},
             {"description", nullptr},
             {"selection_type", "single"},
             {"is_required", false},
             {"min_selections", 0},
             {"max_selections", 1},
             {"sort_order", 3},
             {"options", Json::array({option("mo-9", "Whole milk", 0, 1, true, true),
                                      option("mo-10", "Oat milk", 10, 2),
                                      option("mo-11", "Almond milk", 10, 3, false)})}},
    });
}

// A new item before the fields of its create are taken.
Json demoMenuBlankItem(std::string id)
{
    Json item = Json::object();
    item["id"] = std::move(id);
    for (const char *text :
         {"name", "short_name", "description", "category_id", "menu_id", "cost_price", "sku",
          "barcode", "course_type", "primary_station_id", "max_per_order", "max_per_day",
          "calories", "image_url", "prep_time_minutes"})
        item[text] = nullptr;
    item["base_price"] = 0;
    item["tax_category"] = "standard";
    item["requires_kitchen"] = true;
    item["track_stock"] = false;
    item["allow_oversell"] = false;
    item["stock_quantity"] = 0;
    item["is_active"] = true;
    item["is_available"] = true;
    for (const char *list :
         {"category_ids", "allergens", "dietary_tags", "tags", "image_urls", "modifier_group_ids"})
        item[list] = Json::array();
    return item;
}

std::shared_ptr<DemoBistroMenu> demoBistroMenuAtStart()
{
    auto menu = std::make_shared<DemoBistroMenu>();
    menu->menus = demoBistroMenus();
    menu->categories = demoBistroCategories();
    menu->items = demoBistroItems();
    menu->groups = demoBistroModifierGroups();
    for (Json &item : menu->items)
        demoMenuSettleItem(*menu, item);
    return menu;
}

// ---- writes ----------------------------------------------------------------------------------

// The keys a menu, category, item, group or option write may change.
const char *const kDemoMenuKeys[] = {"name",
                                     "type",
                                     "is_active",
                                     "is_published",
                                     "description",
                                     "available_start_time",
                                     "available_end_time",
                                     "available_days"};
const char *const kDemoCategoryKeys[] = {"name", "menu_id", "position", "is_active", "description"};
const char *const kDemoItemKeys[] = {"name",
                                     "short_name",
                                     "description",
                                     "base_price",
                                     "cost_price",
                                     "tax_category",
                                     "sku",
                                     "barcode",
                                     "category_ids",
                                     "prep_time_minutes",
                                     "max_per_order",
                                     "max_per_day",
                                     "calories",
                                     "allergens",
                                     "dietary_tags",
                                     "tags",
                                     "image_urls",
                                     "is_active",
                                     "is_available",
                                     "requires_kitchen",
                                     "track_stock",
                                     "allow_oversell",
                                     "modifier_group_ids",
                                     "primary_station_id"};
const char *const kDemoGroupKeys[] = {
    "name",           "description",    "selection_type",  "is_required",
    "min_selections", "max_selections", "free_selections", "sort_order"};
const char *const kDemoOptionKeys[] = {"name",       "price_adjustment", "position",
                                       "is_default", "is_available",     "is_active"};

template<std::size_t N>
void demoMenuTake(Json &record, const Json &changes, const char *const (&keys)[N])
{
    for (const char *key : keys) {
        if (changes.contains(key))
            record[key] =
                key == std::string("name")
                    ? Json(json::toQString(json::member(changes, key)).trimmed().toStdString())
                    : json::member(changes, key);
    }
}

std::optional<FakeResponse> demoMenuRefusal(const Json &body, bool create)
{
    if (demoMenuNameMissing(body, create))
        return demoMenuInvalid("name", "The name field is required.");
    if (create && !json::member(body, "type").is_string())
        return demoMenuInvalid("type", "The type field is required.");
    if (body.contains("available_days") &&
        !demoMenuIsTextList(json::member(body, "available_days")))
        return demoMenuInvalid("available_days", "The available days must be a list of days.");
    return std::nullopt;
}

std::optional<FakeResponse> demoMenuItemRefusal(const DemoBistroMenu &menu, const Json &body,
                                                bool create)
{
    if (demoMenuNameMissing(body, create))
        return demoMenuInvalid("name", "The name field is required.");
    const Json &price = json::member(body, "base_price");
    if ((create || body.contains("base_price")) && (!price.is_number() || price.get<double>() < 0))
        return demoMenuInvalid("base_price", "The base price must be a number of 0 or more.");
    for (const char *list : {"category_ids", "allergens", "dietary_tags", "tags", "image_urls",
                             "modifier_group_ids"}) {
        if (body.contains(list) && !demoMenuIsTextList(json::member(body, list)))
            return demoMenuInvalid(list, "The field must be a list of texts.");
    }
    for (const Json &id : json::member(body, "category_ids")) {
        const bool known =
            std::any_of(menu.categories.begin(), menu.categories.end(),
                        [&id](const Json &category) { return json::member(category, "id") == id; });
        if (!known)
            return demoMenuInvalid("category_ids", "The selected category is invalid.");
    }
    return std::nullopt;
}

FakeResponse demoMenuAdjustStock(DemoBistroMenu &menu, const QString &itemId, const Json &body)
{
    Json *item = demoMenuFind(menu.items, itemId);
    if (!item)
        return demoMenuNotFound("Menu item");
    const Json &quantity = json::member(body, "quantity");
    if (!quantity.is_number_integer() || quantity.get<std::int64_t>() == 0)
        return demoMenuInvalid("quantity", "The quantity must be a whole number other than 0.");
    if (json::toQString(json::member(body, "reason")).trimmed().isEmpty())
        return demoMenuInvalid("reason", "The reason field is required.");
    const std::int64_t stock =
        (*item)["stock_quantity"].get<std::int64_t>() + quantity.get<std::int64_t>();
    if (stock < 0 && (*item)["allow_oversell"] != Json(true))
        return demoMenuInvalid("quantity", "The stock cannot go below 0.");
    (*item)["stock_quantity"] = stock;
    return demoMenuOk(
        Json{{"id", (*item)["id"]},
             {"stock_quantity", stock},
             {"adjustment", {{"quantity", quantity}, {"reason", json::member(body, "reason")}}}});
}

} // namespace

void registerDemoRestaurantMenuRoutes(FakeBackend &restaurant)
{
    const std::shared_ptr<DemoBistroMenu> menu = demoBistroMenuAtStart();
    const auto forBistro = demoBistroRoute;
    const auto withBody = demoBistroWriteRoute;

    // ---- menus ----
    restaurant.on("GET", QStringLiteral("/api/v1/menus"),
                  forBistro([menu](const RecordedRequest &, const RouteParams &) {
                      Json menus = Json::array();
                      for (const Json &served : menu->menus)
                          menus.push_back(demoMenuWithCategories(*menu, served));
                      return demoMenuOk(std::move(menus));
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/menus"),
                  withBody([menu](const Json &body, const RouteParams &) {
                      if (std::optional<FakeResponse> refusal = demoMenuRefusal(body, true))
                          return std::move(*refusal);
                      Json created{{"id", menu->newId("menu-")},
                                   {"store_id", demo::kBistroId},
                                   {"description", nullptr},
                                   {"is_default", false},
                                   {"available_days", Json::array()},
                                   {"sort_order", static_cast<int>(menu->menus.size()) + 1}};
                      demoMenuTake(created, body, kDemoMenuKeys);
                      menu->menus.push_back(created);
                      return demoMenuOk(demoMenuWithCategories(*menu, created), 201);
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/menus/:id"),
                  withBody([menu](const Json &body, const RouteParams &params) {
                      Json *served = demoMenuFind(menu->menus, params.value("id"));
                      if (!served)
                          return demoMenuNotFound("Menu");
                      if (std::optional<FakeResponse> refusal = demoMenuRefusal(body, false))
                          return std::move(*refusal);
                      demoMenuTake(*served, body, kDemoMenuKeys);
                      return demoMenuOk(demoMenuWithCategories(*menu, *served));
                  }));
    // The copy gets copies of the categories, holding the same items.
    restaurant.on(
        "POST", QStringLiteral("/api/v1/menus/:id/duplicate"),
        withBody([menu](const Json &, const RouteParams &params) {
            const Json *source = demoMenuFind(menu->menus, params.value("id"));
            if (!source)
                return demoMenuNotFound("Menu");
            Json copy = *source;
            copy["id"] = menu->newId("menu-");
            copy["name"] = json::member((*source), "name").get<std::string>() + " (Copy)";
            copy["is_default"] = false;
            copy["is_published"] = false;
            const Json categories = menu->categories;
            for (const Json &category : categories) {
                if (json::member(category, "menu_id") != json::member((*source), "id"))
                    continue;
                Json copied = category;
                copied["id"] = menu->newId("cat-");
                copied["menu_id"] = copy["id"];
                menu->categories.push_back(copied);
                for (Json &item : menu->items) {
                    if (demoMenuItemIsIn(item, json::member(category, "id").get<std::string>()))
                        item["category_ids"].push_back(copied["id"]);
                }
            }
            menu->menus.push_back(copy);
            return demoMenuOk(demoMenuWithCategories(*menu, copy), 201);
        }));
    restaurant.on("DELETE", QStringLiteral("/api/v1/menus/:id"),
                  forBistro([menu](const RecordedRequest &, const RouteParams &params) {
                      const QString id = params.value("id");
                      if (!demoMenuFind(menu->menus, id))
                          return demoMenuNotFound("Menu");
                      const bool hasCategories = std::any_of(
                          menu->categories.begin(), menu->categories.end(),
                          [&id](const Json &category) {
                              return json::toQString(json::member(category, "menu_id")) == id;
                          });
                      if (hasCategories)
                          return FakeResponse::json(
                              422, Json{{"message", "This menu still has categories."}});
                      demoMenuErase(menu->menus, id);
                      return FakeResponse::json(200, Json{{"message", "Menu deleted."}});
                  }));

    // ---- categories ----
    restaurant.on("GET", QStringLiteral("/api/v1/menu-categories"),
                  forBistro([menu](const RecordedRequest &, const RouteParams &) {
                      Json categories = Json::array();
                      for (const Json &category : menu->categories) {
                          Json counted = demoMenuCategoryWithItems(*menu, category);
                          counted.erase("items");
                          categories.push_back(std::move(counted));
                      }
                      return demoMenuOk(std::move(categories));
                  }));
    const auto categoryRefusal = [menu](const Json &body,
                                        bool create) -> std::optional<FakeResponse> {
        if (demoMenuNameMissing(body, create))
            return demoMenuInvalid("name", "The name field is required.");
        if ((create || body.contains("menu_id")) &&
            !demoMenuFind(menu->menus, json::toQString(json::member(body, "menu_id"))))
            return demoMenuInvalid("menu_id", "The selected menu is invalid.");
        if (body.contains("position") && !json::member(body, "position").is_number_integer())
            return demoMenuInvalid("position", "The position must be a whole number.");
        return std::nullopt;
    };
    restaurant.on("POST", QStringLiteral("/api/v1/menu-categories"),
                  withBody([menu, categoryRefusal](const Json &body, const RouteParams &) {
                      if (std::optional<FakeResponse> refusal = categoryRefusal(body, true))
                          return std::move(*refusal);
                      Json created{{"id", menu->newId("cat-")}, {"description", nullptr}};
                      demoMenuTake(created, body, kDemoCategoryKeys);
                      menu->categories.push_back(created);
                      return demoMenuOk(demoMenuCategoryWithItems(*menu, created), 201);
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/menu-categories/:id"),
                  withBody([menu, categoryRefusal](const Json &body, const RouteParams &params) {
                      Json *category = demoMenuFind(menu->categories, params.value("id"));
                      if (!category)
                          return demoMenuNotFound("Category");
                      if (std::optional<FakeResponse> refusal = categoryRefusal(body, false))
                          return std::move(*refusal);
                      demoMenuTake(*category, body, kDemoCategoryKeys);
                      const Json changed = *category;
                      for (Json &item : menu->items)
                          demoMenuSettleItem(*menu, item);
                      return demoMenuOk(demoMenuCategoryWithItems(*menu, changed));
                  }));
    restaurant.on(
        "DELETE", QStringLiteral("/api/v1/menu-categories/:id"),
        forBistro([menu](const RecordedRequest &, const RouteParams &params) {
            const QString id = params.value("id");
            if (!demoMenuFind(menu->categories, id))
                return demoMenuNotFound("Category");
            const bool hasItems =
                std::any_of(menu->items.begin(), menu->items.end(), [&id](const Json &item) {
                    return demoMenuItemIsIn(item, id.toStdString());
                });
            if (hasItems)
                return FakeResponse::json(422, Json{{"message", "This category still has items."}});
            demoMenuErase(menu->categories, id);
            return FakeResponse::json(200, Json{{"message", "Category deleted."}});
        }));

    // ---- items ----
    restaurant.on("GET", QStringLiteral("/api/v1/menu-items"),
                  forBistro([menu](const RecordedRequest &request, const RouteParams &) {
                      const int total = static_cast<int>(menu->items.size());
                      const int lastPage =
                          std::max(1, (total + kDemoMenuItemsPerPage - 1) / kDemoMenuItemsPerPage);
                      // Past the last page a page is empty, as a paging backend answers.
                      const int page = std::clamp(
                          request.queryValue(QStringLiteral("page")).toInt(), 1, lastPage + 1);
                      Json items = Json::array();
                      for (int i = (page - 1) * kDemoMenuItemsPerPage;
                           i < std::min(total, page * kDemoMenuItemsPerPage); ++i)
                          items.push_back(menu->items.at(i));
                      return FakeResponse::json(200, Json{{"data", std::move(items)},
                                                          {"meta",
                                                           {{"current_page", page},
                                                            {"last_page", lastPage},
                                                            {"per_page", kDemoMenuItemsPerPage},
                                                            {"total", total}}}});
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/menu-items"),
                  withBody([menu](const Json &body, const RouteParams &) {
                      if (std::optional<FakeResponse> refusal =
                              demoMenuItemRefusal(*menu, body, true))
                          return std::move(*refusal);
                      Json created = demoMenuBlankItem(menu->newId("mi-"));
                      created["sort_order"] = static_cast<int>(menu->items.size()) + 1;
                      demoMenuTake(created, body, kDemoItemKeys);
                      demoMenuSettleItem(*menu, created);
                      menu->items.push_back(created);
                      return demoMenuOk(created, 201);
                  }));
    // Changes only the keys sent: the modifier screens send the group list alone.
    restaurant.on("PUT", QStringLiteral("/api/v1/menu-items/:id"),
                  withBody([menu](const Json &body, const RouteParams &params) {
                      Json *item = demoMenuFind(menu->items, params.value("id"));
                      if (!item)
                          return demoMenuNotFound("Menu item");
                      if (std::optional<FakeResponse> refusal =
                              demoMenuItemRefusal(*menu, body, false))
                          return std::move(*refusal);
                      demoMenuTake(*item, body, kDemoItemKeys);
                      demoMenuSettleItem(*menu, *item);
                      return demoMenuOk(*item);
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/menu-items/:id/duplicate"),
                  withBody([menu](const Json &, const RouteParams &params) {
                      const Json *source = demoMenuFind(menu->items, params.value("id"));
                      if (!source)
                          return demoMenuNotFound("Menu item");
                      Json copy = *source;
                      copy["id"] = menu->newId("mi-");
                      copy["name"] = json::member((*source), "name").get<std::string>() + " (Copy)";
                      copy["sku"] = nullptr;
                      copy["barcode"] = nullptr;
                      copy["stock_quantity"] = 0;
                      menu->items.push_back(copy);
                      return demoMenuOk(copy, 201);
                  }));
    for (const auto &[suffix, available] :
         {std::pair{"/86", false}, std::pair{"/available", true}}) {
        restaurant.on(
            "PUT", QStringLiteral("/api/v1/menu-items/:id") + QLatin1String(suffix),
            withBody([menu, available = available](const Json &, const RouteParams &params) {
                Json *item = demoMenuFind(menu->items, params.value("id"));
                if (!item)
                    return demoMenuNotFound("Menu item");
                (*item)["is_available"] = available;
                demoMenuSettleItem(*menu, *item);
                return demoMenuOk(*item);
            }));
    }
    restaurant.on("DELETE", QStringLiteral("/api/v1/menu-items/:id"),
                  forBistro([menu](const RecordedRequest &, const RouteParams &params) {
                      if (!demoMenuFind(menu->items, params.value("id")))
                          return demoMenuNotFound("Menu item");
                      demoMenuErase(menu->items, params.value("id"));
                      return FakeResponse::json(200, Json{{"message", "Menu item deleted."}});
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/menu-items/bulk-delete"),
                  withBody([menu](const Json &body, const RouteParams &) {
                      const Json &ids = json::member(body, "item_ids");
                      if (!demoMenuIsTextList(ids) || ids.empty())
                          return demoMenuInvalid("item_ids", "Choose at least one item.");
                      int deleted = 0;
                      for (const Json &id : ids) {
                          if (demoMenuFind(menu->items, json::toQString(id))) {
                              demoMenuErase(menu->items, json::toQString(id));
                              ++deleted;
                          }
                      }
                      return demoMenuOk(Json{{"deleted_count", deleted}});
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/menu-items/:id/stock-adjustments"),
                  withBody([menu](const Json &body, const RouteParams &params) {
                      const QString requestId = json::toQString(json::member(body, "request_id"));
                      if (requestId.trimmed().isEmpty())
                          return demoMenuInvalid("request_id", "The request id field is required.");
                      if (const auto seen = menu->stockAnswers.constFind(requestId);
                          seen != menu->stockAnswers.constEnd())
                          return *seen;
                      const FakeResponse answer =
                          demoMenuAdjustStock(*menu, params.value("id"), body);
                      menu->stockAnswers.insert(requestId, answer);
                      return answer;
                  }));

    // ---- modifier groups and options ----
    restaurant.on("GET", QStringLiteral("/api/v1/modifier-groups"),
                  forBistro([menu](const RecordedRequest &, const RouteParams &) {
                      return demoMenuOk(menu->groups);
                  }));
    const auto groupRefusal = [](const Json &body, bool create) -> std::optional<FakeResponse> {
        if (demoMenuNameMissing(body, create))
            return demoMenuInvalid("name", "The name field is required.");
        const Json &type = json::member(body, "selection_type");
        if (body.contains("selection_type") && type != Json("single") && type != Json("multiple"))
            return demoMenuInvalid("selection_type",
                                   "The selection type must be single or multiple.");
        return std::nullopt;
    };
    restaurant.on("POST", QStringLiteral("/api/v1/modifier-groups"),
                  withBody([menu, groupRefusal](const Json &body, const RouteParams &) {
                      if (std::optional<FakeResponse> refusal = groupRefusal(body, true))
                          return std::move(*refusal);
                      Json created{{"id", menu->newId("mg-")},
                                   {"store_id", demo::kBistroId},
                                   {"description", nullptr},
                                   {"is_required", false},
                                   {"min_selections", 0},
                                   {"max_selections", 1},
                                   {"sort_order", static_cast<int>(menu->groups.size()) + 1}};
                      // Several choices without a maximum have no limit.
                      if (json::member(body, "selection_type") == Json("multiple") &&
                          !body.contains("max_selections"))
                          created["max_selections"] = nullptr;
                      demoMenuTake(created, body, kDemoGroupKeys);
                      created["options"] = Json::array();
                      menu->groups.push_back(created);
                      return demoMenuOk(created, 201);
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/modifier-groups/:id"),
                  withBody([menu, groupRefusal](const Json &body, const RouteParams &params) {
                      Json *group = demoMenuFind(menu->groups, params.value("id"));
                      if (!group)
                          return demoMenuNotFound("Modifier group");
                      if (std::optional<FakeResponse> refusal = groupRefusal(body, false))
                          return std::move(*refusal);
                      demoMenuTake(*group, body, kDemoGroupKeys);
                      return demoMenuOk(*group);
                  }));
    restaurant.on("DELETE", QStringLiteral("/api/v1/modifier-groups/:id"),
                  forBistro([menu](const RecordedRequest &, const RouteParams &params) {
                      const QString id = params.value("id");
                      if (!demoMenuFind(menu->groups, id))
                          return demoMenuNotFound("Modifier group");
                      demoMenuErase(menu->groups, id);
                      // Items stop offering the group.
                      for (Json &item : menu->items) {
                          Json kept = Json::array();
                          for (const Json &groupId : item["modifier_group_ids"]) {
                              if (json::toQString(groupId) != id)
                                  kept.push_back(groupId);
                          }
                          item["modifier_group_ids"] = std::move(kept);
                      }
                      return FakeResponse::json(200, Json{{"message", "Modifier group deleted."}});
                  }));
    const auto optionRefusal = [](const Json &body, bool create) -> std::optional<FakeResponse> {
        if (demoMenuNameMissing(body, create))
            return demoMenuInvalid("name", "The name field is required.");
        const Json &price = json::member(body, "price_adjustment");
        if (body.contains("price_adjustment") && (!price.is_number() || price.get<double>() < 0))
            return demoMenuInvalid("price_adjustment", "The price must be a number of 0 or more.");
        return std::nullopt;
    };
    restaurant.on("POST", QStringLiteral("/api/v1/modifier-groups/:id/options"),
                  withBody([menu, optionRefusal](const Json &body, const RouteParams &params) {
                      Json *group = demoMenuFind(menu->groups, params.value("id"));
                      if (!group)
                          return demoMenuNotFound("Modifier group");
                      if (std::optional<FakeResponse> refusal = optionRefusal(body, true))
                          return std::move(*refusal);
                      Json created{{"id", menu->newId("mo-")},
                                   {"price_adjustment", 0},
                                   {"position", static_cast<int>((*group)["options"].size()) + 1},
                                   {"is_default", false},
                                   {"is_available", true},
                                   {"is_active", true}};
                      demoMenuTake(created, body, kDemoOptionKeys);
                      (*group)["options"].push_back(created);
                      return demoMenuOk(created, 201);
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/modifier-groups/:id/options/:option"),
                  withBody([menu, optionRefusal](const Json &body, const RouteParams &params) {
                      Json *group = demoMenuFind(menu->groups, params.value("id"));
                      Json *option = group
                                         ? demoMenuFind((*group)["options"], params.value("option"))
                                         : nullptr;
                      if (!option)
                          return demoMenuNotFound("Modifier option");
                      if (std::optional<FakeResponse> refusal = optionRefusal(body, false))
                          return std::move(*refusal);
                      demoMenuTake(*option, body, kDemoOptionKeys);
                      return demoMenuOk(*option);
                  }));
    restaurant.on("DELETE", QStringLiteral("/api/v1/modifier-groups/:id/options/:option"),
                  forBistro([menu](const RecordedRequest &, const RouteParams &params) {
                      Json *group = demoMenuFind(menu->groups, params.value("id"));
                      if (!group || !demoMenuFind((*group)["options"], params.value("option")))
                          return demoMenuNotFound("Modifier option");
                      demoMenuErase((*group)["options"], params.value("option"));
                      return FakeResponse::json(200, Json{{"message", "Modifier option deleted."}});
                  }));
}

Json demoBistroMenuItemsAtStart()
{
    return demoBistroMenuAtStart()->items;
}

Json demoBistroModifierGroupsAtStart()
{
    return demoBistroModifierGroups();
}

} // namespace kelvra::test
