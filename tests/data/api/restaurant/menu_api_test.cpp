// The menu and modifier clients over the restaurant connection as the container builds it:
// item pages read one after another up to the answer's last page, the write bodies in their
// key order, the three item answer shapes, the confirmations of a bulk deletion and a stock
// adjustment, and ids that stay inside their one path segment.

#include "data/api/restaurant/menu_api.h"
#include "data/api/restaurant/menu_api_provider.h"
#include "data/api/restaurant/modifier_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

Json menuApiTestItem(const char *id, const char *name, Json description = nullptr)
{
    return Json{{"id", id}, {"name", name}, {"base_price", 5.5}, {"description", description}};
}

class MenuApiTest : public BackendSessionFixture {
protected:
    MenuApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"7"_s);
    }

    MenuApi &menus()
    {
        if (!m_menus)
            m_menus = container.read(menuApiProvider);
        return *m_menus;
    }
    ModifierApi &modifiers()
    {
        if (!m_modifiers)
            m_modifiers = container.read(modifierApiProvider);
        return *m_modifiers;
    }

    // Serves `pages[n - 1]` for "page=n" and records which pages were asked.
    void servePages(QList<FakeResponse> pages)
    {
        restaurant.on("GET", u"/api/v1/menu-items"_s,
                      [pages](const RecordedRequest &request, const RouteParams &) {
                          const int page = request.queryValue(u"page"_s).toInt();
                          if (page < 1 || page > pages.size())
                              return FakeResponse::json(404, Json{{"message", "No such page"}});
                          return pages.at(page - 1);
                      });
    }
    QStringList askedQueries() const
    {
        QStringList queries;
        for (const RecordedRequest &request : restaurant.requests("GET", u"/api/v1/menu-items"_s))
            queries << QString::fromUtf8(request.rawQuery);
        return queries;
    }
    Json lastBody() const { return restaurant.lastRequest().json(); }

private:
    std::shared_ptr<MenuApi> m_menus;
    std::shared_ptr<ModifierApi> m_modifiers;
};

QStringList menuApiTestIds(const QList<MenuItemModel> &items)
{
    QStringList ids;
    for (const MenuItemModel &item : items)
        ids << item.id();
    return ids;
}

FakeResponse menuApiTestPage(Json items, Json extra = Json::object())
{
    Json body{{"data", std::move(items)}};
    for (const auto &[key, value] : extra.items())
        body[key] = value;
    return FakeResponse::json(200, std::move(body));
}

template<class Error> QString menuApiTestMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error &error) {
        return error.message();
    } catch (...) {
        ADD_FAILURE() << "another kind of failure";
    }
    return {};
}

} // namespace

TEST_F(MenuApiTest, ItemsAreReadPageByPageUpToTheLastPage)
{
    const Json first = Json::array({menuApiTestItem("i1", "Soup"), menuApiTestItem("i2", "Salad")});
    const Json second = Json::array({menuApiTestItem("i3", "Steak")});
    const Json third = Json::array({menuApiTestItem("i4", "Tart")});
    struct Case {
        const char *name;
        Json lastPageMembers; // laid over every page's answer
        QStringList queries;
        QStringList ids;
    };
    const Case cases[] = {
        {"meta names two pages",
         {{"meta", {{"last_page", 2}}}},
         {"page=1", "page=2"},
         {"i1", "i2", "i3"}},
        {"no last page is one page", Json::object(), {"page=1"}, {"i1", "i2"}},
        {"decimals are dropped",
         {{"meta", {{"last_page", 2.7}}}},
         {"page=1", "page=2"},
         {"i1", "i2", "i3"}},
        {"the top-level number when meta has none",
         {{"meta", {{"last_page", nullptr}}}, {"last_page", 3}},
         {"page=1", "page=2", "page=3"},
         {"i1", "i2", "i3", "i4"}},
        {"meta wins over the top level",
         {{"meta", {{"last_page", 1}}}, {"last_page", 3}},
         {"page=1"},
         {"i1", "i2"}},
        {"zero still reads page one", {{"last_page", 0}}, {"page=1"}, {"i1", "i2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.clearRequests();
        servePages({menuApiTestPage(first, c.lastPageMembers),
                    menuApiTestPage(second, c.lastPageMembers),
                    menuApiTestPage(third, c.lastPageMembers)});
        EXPECT_EQ(menuApiTestIds(await(menus().getItems())), c.ids);
        EXPECT_EQ(askedQueries(), c.queries);
    }
}

TEST_F(MenuApiTest, AFailedOrMalformedPageFailsTheWholeRead)
{
    const Json items = Json::array({menuApiTestItem("i1", "Soup")});
    const Json twoPages{{"meta", {{"last_page", 2}}}};

    servePages({menuApiTestPage(items, twoPages),
                FakeResponse::json(500, Json{{"message", "Kitchen offline"}})});
    EXPECT_EQ(failureStatus(failureOf(menus().getItems())), 500);

    struct Case {
        const char *name;
        FakeResponse second;
    };
    const Case malformed[] = {
        {"a last page given as text", menuApiTestPage(items, {{"meta", {{"last_page", "2"}}}})},
        {"no data list", FakeResponse::json(200, Json{{"data", {{"id", "i2"}}}})},
        {"an item the reader refuses",
         menuApiTestPage(Json::array({Json{{"id", "i2"}}}), twoPages)},
        {"no body", FakeResponse::empty(200)},
    };
    for (const Case &c : malformed) {
        SCOPED_TRACE(c.name);
        servePages({menuApiTestPage(items, twoPages), c.second});
        const auto failure = failureOf(menus().getItems());
        EXPECT_THROW(std::rethrow_exception(failure), FormatException);
    }
}

TEST_F(MenuApiTest, ListReadsTakeTheDataListAndRefuseAnythingElse)
{
    struct Case {
        const char *name;
        QString path;
        Json entry;
        std::function<QCoro::Task<qsizetype>(MenuApi &)> count;
    };
    const auto counted = [](auto task) -> QCoro::Task<qsizetype> {
        const auto records = co_await std::move(task);
        co_return records.size();
    };
    const Case cases[] = {
        {"menus",
         u"/api/v1/menus"_s,
         {{"id", "m1"}, {"name", "Dinner"}, {"type", "dinner"}},
         [counted](MenuApi &api) { return counted(api.getMenus()); }},
        {"categories",
         u"/api/v1/menu-categories"_s,
         {{"id", "c1"}, {"name", "Mains"}},
         [counted](MenuApi &api) { return counted(api.getCategories()); }},
        {"modifier groups",
         u"/api/v1/modifier-groups"_s,
         {{"id", "g1"}, {"name", "Sides"}},
         [counted](MenuApi &api) { return counted(api.getModifierGroups()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onJson("GET", c.path, Json{{"data", Json::array({c.entry, c.entry})}});
        EXPECT_EQ(await(c.count(menus())), 2);

        for (const Json &answer : {Json{{"data", c.entry}}, Json{{"items", Json::array()}},
                                   Json{{"data", Json::array({Json{{"name", "no id"}}})}}}) {
            restaurant.onJson("GET", c.path, answer);
            EXPECT_THROW(std::rethrow_exception(failureOf(c.count(menus()))), FormatException)
                << answer.dump();
        }
    }
}

TEST_F(MenuApiTest, MenuBodiesLeaveOutOrClearTheDaysByOperation)
{
    const Json menu{{"id", "m1"}, {"name", "Brunch"}, {"type", "happy_hour"}};
    restaurant.onJson("POST", u"/api/v1/menus"_s, Json{{"data", menu}});
    restaurant.onJson("PUT", u"/api/v1/menus/m1"_s, Json{{"data", menu}});

    MenuWriteFields fields;
    fields.name = u"Brunch"_s;
    fields.type = MenuType::happyHour;
    fields.isPublished = true;
    fields.days = QStringList();
    auto created = menus().createMenu(fields);
    EXPECT_EQ(await(std::move(created)).id(), u"m1"_s);
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Brunch","type":"happy_hour","is_active":true,"is_published":true})");

    auto updated = menus().updateMenu(u"m1"_s, fields);
    await(std::move(updated));
    EXPECT_EQ(lastBody().dump(), R"({"name":"Brunch","type":"happy_hour","is_active":true,)"
                                 R"("is_published":true,"available_days":[]})");

    fields.isActive = false;
    fields.description = u"Weekends"_s;
    fields.startTime = u"10:00"_s;
    fields.endTime = u"14:00"_s;
    fields.days = QStringList{u"saturday"_s, u"sunday"_s};
    auto full = menus().createMenu(fields);
    await(std::move(full));
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Brunch","type":"happy_hour","is_active":false,"is_published":true,)"
              R"("description":"Weekends","available_start_time":"10:00",)"
              R"("available_end_time":"14:00","available_days":["saturday","sunday"]})");
}

TEST_F(MenuApiTest, CategoryBodiesAndTheirAnswers)
{
    const Json category{{"id", "c1"}, {"name", "Mains"}, {"position", 3}};
    restaurant.onJson("POST", u"/api/v1/menu-categories"_s, Json{{"data", category}});
    restaurant.onJson("PUT", u"/api/v1/menu-categories/c1"_s, Json{{"data", category}});

    EXPECT_EQ(await(menus().createCategory(u"Mains"_s, u"m1"_s, 3, std::nullopt)).sortOrder(), 3);
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Mains","menu_id":"m1","position":3,"is_active":true})");
    await(menus().updateCategory(u"c1"_s, u"Mains"_s, 4, false, u"Hot"_s, u"m2"_s));
    EXPECT_EQ(
        lastBody().dump(),
        R"({"name":"Mains","position":4,"is_active":false,"description":"Hot","menu_id":"m2"})");

    // A write's answer must carry the record in "data".
    restaurant.onJson("POST", u"/api/v1/menu-categories"_s, Json{{"data", Json::array()}});
    EXPECT_THROW(std::rethrow_exception(
                     failureOf(menus().createCategory(u"Mains"_s, u"m1"_s, 3, std::nullopt))),
                 FormatException);
}

TEST_F(MenuApiTest, ItemBodiesSendListsOnCreateOnlyWhenGivenAndAlwaysOnUpdate)
{
    const Json item = menuApiTestItem("i1", "Burger");
    restaurant.onJson("POST", u"/api/v1/menu-items"_s, Json{{"data", item}});
    restaurant.onJson("PUT", u"/api/v1/menu-items/i1"_s, Json{{"data", item}});

    MenuItemWriteFields plain;
    plain.name = u"Burger"_s;
    plain.price = Money::fromCents(1250);
    auto created = menus().createItem(plain);
    EXPECT_EQ(await(std::move(created)).name(), u"Burger"_s);
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Burger","base_price":12.5,"tax_category":"standard","is_active":true,)"
              R"("is_available":true,"requires_kitchen":true,"track_stock":false,)"
              R"("allow_oversell":false})");

    auto updated = menus().updateItem(u"i1"_s, plain);
    await(std::move(updated));
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Burger","base_price":12.5,"tax_category":"standard",)"
              R"("requires_kitchen":true,"track_stock":false,"allow_oversell":false,)"
              R"("category_ids":[],"is_active":true,"is_available":true,"allergens":[],)"
              R"("dietary_tags":[],"tags":[],"image_urls":[]})");

    MenuItemWriteFields full = plain;
    full.price = Money::fromCents(1200);
    full.shortName = u"Brgr"_s;
    full.description = u"Beef"_s;
    full.costPrice = Money::fromCents(425);
    full.sku = u"B-1"_s;
    full.barcode = u"8901"_s;
    full.categoryIds = QStringList{u"c1"_s};
    full.prepTimeMinutes = 12;
    full.maxPerOrder = 4;
    full.maxPerDay = 40;
    full.calories = 780;
    full.allergens = QStringList{u"gluten"_s};
    full.dietaryTags = QStringList{u"halal"_s};
    full.tags = QStringList{u"grill"_s};
    full.imageUrls = QStringList{u"https://img.test/b.png"_s};
    auto createdFull = menus().createItem(full);
    await(std::move(createdFull));
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Burger","base_price":12.0,"tax_category":"standard","is_active":true,)"
              R"("is_available":true,"requires_kitchen":true,"track_stock":false,)"
              R"("allow_oversell":false,"short_name":"Brgr","description":"Beef",)"
              R"("cost_price":4.25,"sku":"B-1","barcode":"8901","category_ids":["c1"],)"
              R"("prep_time_minutes":12,"max_per_order":4,"max_per_day":40,"calories":780,)"
              R"("allergens":["gluten"],"dietary_tags":["halal"],"tags":["grill"],)"
              R"("image_urls":["https://img.test/b.png"]})");

    auto updatedFull = menus().updateItem(u"i1"_s, full);
    await(std::move(updatedFull));
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Burger","base_price":12.0,"tax_category":"standard",)"
              R"("requires_kitchen":true,"track_stock":false,"allow_oversell":false,)"
              R"("category_ids":["c1"],"is_active":true,"is_available":true,)"
              R"("allergens":["gluten"],"dietary_tags":["halal"],"tags":["grill"],)"
              R"("image_urls":["https://img.test/b.png"],"short_name":"Brgr",)"
              R"("description":"Beef","cost_price":4.25,"sku":"B-1","barcode":"8901",)"
              R"("prep_time_minutes":12,"max_per_order":4,"max_per_day":40,"calories":780})");
}

TEST_F(MenuApiTest, AnItemAnswerIsTakenFromAnyOfItsThreeShapes)
{
    const Json item = menuApiTestItem("i1", "Burger");
    const MenuItemModel expected = MenuItemModel::fromJson(item);
    for (const Json &body : {Json{{"data", item}}, item, Json{{"data", {{"data", item}}}},
                             Json{{"data", nullptr},
                                  {"id", "i1"},
                                  {"name", "Burger"},
                                  {"base_price", 5.5},
                                  {"description", nullptr}}}) {
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(MenuApi::unwrapItem(body), expected);
        restaurant.onJson("PUT", u"/api/v1/menu-items/i1/86"_s, body);
        EXPECT_EQ(await(menus().mark86(u"i1"_s)), expected);
    }

    try {
        MenuApi::unwrapItem(nullptr);
        ADD_FAILURE() << "a null body was read";
    } catch (const MenuStateError &error) {
        EXPECT_EQ(error.message(), u"Empty response body while unwrapping menu item"_s);
    }
    restaurant.on("PUT", u"/api/v1/menu-items/i1/available"_s, FakeResponse::empty(200));
    EXPECT_EQ(menuApiTestMessage<MenuStateError>(failureOf(menus().markAvailable(u"i1"_s))),
              u"Empty response body while unwrapping menu item"_s);

    // An answer that holds no item object, or an item the reader refuses.
    for (const Json &body :
         {Json::array({item}), Json{{"data", "i1"}}, Json{{"data", {{"name", "Burger"}}}}}) {
        SCOPED_TRACE(body.dump());
        restaurant.onJson("POST", u"/api/v1/menu-items/i1/duplicate"_s, body);
        EXPECT_THROW(std::rethrow_exception(failureOf(menus().duplicateItem(u"i1"_s))),
                     FormatException);
    }
}

TEST_F(MenuApiTest, BulkDeletionNamesItsRestaurantAndMustBeConfirmedInFull)
{
    struct Case {
        const char *name;
        Json answer;
        bool confirmed;
    };
    const Case cases[] = {
        {"every id deleted", {{"data", {{"deleted_count", 3}}}}, true},
        {"as a real number", {{"data", {{"deleted_count", 3.0}}}}, true},
        {"one short", {{"data", {{"deleted_count", 2}}}}, false},
        {"the count as text", {{"data", {{"deleted_count", "3"}}}}, false},
        {"no data", {{"deleted_count", 3}}, false},
        {"no body", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.on("POST", u"/api/v1/menu-items/bulk-delete"_s,
                      c.answer.is_null() ? FakeResponse::empty(200)
                                         : FakeResponse::json(200, c.answer));
        auto deletion = menus().deleteItems(u"21"_s, {u"a"_s, u"b"_s, u"c"_s});
        if (c.confirmed) {
            EXPECT_NO_THROW(await(std::move(deletion)));
        } else {
            EXPECT_EQ(menuApiTestMessage<FormatException>(failureOf(std::move(deletion))),
                      u"Bulk deletion was not confirmed."_s);
        }
        const RecordedRequest request = restaurant.lastRequest();
        EXPECT_EQ(request.path, u"/api/v1/menu-items/bulk-delete"_s);
        EXPECT_EQ(request.json().dump(), R"({"item_ids":["a","b","c"]})");
        // The caller's restaurant, not the one the session selected.
        EXPECT_EQ(request.header("X-Restaurant-Id"), "21");
        EXPECT_EQ(request.header("Authorization"), "Bearer account-t");
    }
}

TEST_F(MenuApiTest, AStockAdjustmentMustComeBackForTheSameItemWithAWholeQuantity)
{
    struct Case {
        const char *name;
        Json data;
        bool confirmed;
    };
    const Case cases[] = {
        {"same item, whole quantity", {{"id", "i1"}, {"stock_quantity", 12}}, true},
        {"quantity as text", {{"id", "i1"}, {"stock_quantity", "12"}}, false},
        {"a fractional quantity", {{"id", "i1"}, {"stock_quantity", 12.5}}, false},
        {"another item", {{"id", "i2"}, {"stock_quantity", 12}}, false},
        {"no quantity", {{"id", "i1"}}, false},
        {"data not an object", "i1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.onJson("POST", u"/api/v1/menu-items/i1/stock-adjustments"_s,
                          Json{{"data", c.data}});
        auto adjustment = menus().adjustStock(u"i1"_s, -3, u"Spoilage"_s, u"req-1"_s);
        if (c.confirmed) {
            EXPECT_NO_THROW(await(std::move(adjustment)));
        } else {
            EXPECT_EQ(menuApiTestMessage<FormatException>(failureOf(std::move(adjustment))),
                      u"Stock adjustment was not confirmed."_s);
        }
        EXPECT_EQ(lastBody().dump(), R"({"quantity":-3,"reason":"Spoilage","request_id":"req-1"})");
    }
}

TEST_F(MenuApiTest, ModifierBodiesPutTheCallersEntriesOverTheDefaults)
{
    restaurant.onJson("*", u"/api/v1/modifier-groups/*"_s, Json{{"data", {{"id", "g1"}}}});
    restaurant.onJson("POST", u"/api/v1/modifier-groups"_s, Json{{"data", {{"id", "g1"}}}});

    EXPECT_EQ(await(modifiers().createGroup(Json{{"is_required", true}}, u"Sides"_s)),
              (Json{{"data", {{"id", "g1"}}}}));
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Sides","selection_type":"single","is_required":true})");
    await(modifiers().createGroup(
        Json{{"selection_type", "multiple"}, {"name", "Extras"}, {"max_selections", 3}},
        u"Sides"_s));
    EXPECT_EQ(lastBody().dump(),
              R"({"name":"Extras","selection_type":"multiple","max_selections":3})");

    await(modifiers().addOption(u"g1"_s, Json{{"sku", "F-1"}}, u"Fries"_s));
    EXPECT_EQ(restaurant.lastRequest().path, u"/api/v1/modifier-groups/g1/options"_s);
    EXPECT_EQ(lastBody().dump(), R"({"name":"Fries","price_adjustment":0,"sku":"F-1"})");
    await(modifiers().addOption(u"g1"_s, Json{{"price_adjustment", 1.5}}, u"Fries"_s));
    EXPECT_EQ(lastBody().dump(), R"({"name":"Fries","price_adjustment":1.5})");

    const Json changes{{"max_selections", 2}, {"name", "Sides"}};
    await(modifiers().updateGroup(u"g1"_s, changes));
    EXPECT_EQ(restaurant.lastRequest().method, "PUT");
    EXPECT_EQ(lastBody().dump(), changes.dump());
    await(modifiers().updateOption(u"g1"_s, u"o1"_s, changes));
    EXPECT_EQ(restaurant.lastRequest().path, u"/api/v1/modifier-groups/g1/options/o1"_s);
    EXPECT_EQ(lastBody().dump(), changes.dump());

    // No body is an empty object; a deletion does not read its answer.
    restaurant.on("PUT", u"/api/v1/modifier-groups/g1"_s, FakeResponse::empty(200));
    EXPECT_EQ(await(modifiers().updateGroup(u"g1"_s, changes)), Json::object());
    restaurant.on("DELETE", u"/api/v1/modifier-groups/*"_s,
                  FakeResponse::raw(200, "deleted", "text/plain"));
    EXPECT_EQ(await(modifiers().deleteGroup(u"g1"_s)), Json::object());
    EXPECT_EQ(await(modifiers().deleteOption(u"g1"_s, u"o1"_s)), Json::object());
    EXPECT_EQ(restaurant.lastRequest().path, u"/api/v1/modifier-groups/g1/options/o1"_s);
}

TEST_F(MenuApiTest, AnIdIsOneEncodedSegmentAndAnEmptyOneIsNeverSent)
{
    const Json item = menuApiTestItem("a/b", "Burger");
    restaurant.onJson("*", u"/api/v1/*"_s, Json{{"data", item}});

    await(menus().mark86(u"a/b"_s));
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/menu-items/a%2Fb/86");
    await(menus().deleteMenu(u"a/b"_s));
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/menus/a%2Fb");
    await(modifiers().deleteOption(u"a/b"_s, u"o?1"_s));
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/modifier-groups/a%2Fb/options/o%3F1");
    restaurant.onJson("POST", u"/api/v1/*"_s,
                      Json{{"data", {{"id", "a/b"}, {"stock_quantity", 4}}}});
    await(menus().adjustStock(u"a/b"_s, 1, u"Count"_s, u"req-2"_s));
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/menu-items/a%2Fb/stock-adjustments");

    restaurant.clearRequests();
    EXPECT_THROW(std::rethrow_exception(failureOf(menus().deleteItem(QString()))),
                 InvalidPathArgument);
    EXPECT_THROW(std::rethrow_exception(failureOf(modifiers().updateGroup(u".."_s, Json()))),
                 InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(MenuApiTest, SearchMatchesNameOrDescriptionWithoutTrimmingTheQuery)
{
    servePages({menuApiTestPage(Json::array({menuApiTestItem("i1", "Diet cola"),
                                             menuApiTestItem("i2", "Burger")}),
                                {{"last_page", 2}}),
                menuApiTestPage(Json::array({menuApiTestItem("i3", "Float", "Ice cream in COLA"),
                                             menuApiTestItem("i4", "Colada")}))});

    auto search = menus().searchMenuItems(u"Cola"_s);
    EXPECT_EQ(menuApiTestIds(await(std::move(search))), (QStringList{u"i1"_s, u"i3"_s, u"i4"_s}));
    EXPECT_EQ(askedQueries(), (QStringList{u"page=1"_s, u"page=2"_s}));
    auto spaced = menus().searchMenuItems(u"cola "_s);
    EXPECT_TRUE(await(std::move(spaced)).isEmpty());
}
