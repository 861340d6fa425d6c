#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "services/restaurant_barcode_lookup_service.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

struct MenuLookupFixture {
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(AppDatabase::defaultPath());
    RestaurantBarcodeLookupService service{database};

    void store(const QString &key, const QString &text)
    {
        test::await(database->cacheDao().set(key, text));
    }
    void catalogue(const Json &items)
    {
        store(cache_keys::restaurantMenuItems(QStringLiteral("R1")),
              QString::fromUtf8(json::dump(items)));
    }
    void menus(const Json &items)
    {
        const Json menu = {
            {"id", "M1"},
            {"name", "Lunch"},
            {"categories", Json::array({{{"id", "C1"}, {"name", "Mains"}, {"items", items}}})}};
        store(cache_keys::menus(QStringLiteral("R1")),
              QString::fromUtf8(json::dump(Json::array({menu}))));
    }
    RestaurantBarcodeLookupResult lookup(const QString &code)
    {
        return test::await(service.lookup(code, QStringLiteral("R1")));
    }
};

Json menuLookupItem(const char *id, const char *name, Json extra = Json::object())
{
    Json item = {{"id", id}, {"name", name}};
    item.update(extra);
    return item;
}

} // namespace

TEST(RestaurantBarcodeLookupService, FindsOneItemAcrossBothCopies)
{
    MenuLookupFixture f;
    f.catalogue(Json::array({menuLookupItem("I1", "Soup", {{"barcode", " 4001 "}})}));
    f.menus(Json::array({menuLookupItem("I1", "Soup", {{"sku", "4001"}}),
                         menuLookupItem("I2", "Tea", {{"sku", "T-1"}, {"is_sold_out", true}})}));

    const RestaurantBarcodeLookupResult soup = f.lookup(QStringLiteral(" 4001"));
    EXPECT_EQ(soup.status, RestaurantBarcodeLookupStatus::found);
    ASSERT_TRUE(soup.menuItem);
    EXPECT_EQ(soup.menuItem->name(), QStringLiteral("Soup"));
    EXPECT_FALSE(soup.message);

    const RestaurantBarcodeLookupResult tea = f.lookup(QStringLiteral("T-1"));
    EXPECT_EQ(tea.status, RestaurantBarcodeLookupStatus::unavailable);
    EXPECT_EQ(tea.message, QStringLiteral("Tea is currently unavailable."));
    // Exact, letter case included.
    EXPECT_EQ(f.lookup(QStringLiteral("t-1")).status, RestaurantBarcodeLookupStatus::notFound);
    EXPECT_EQ(toString(tea.status), QStringLiteral("RestaurantBarcodeLookupStatus.unavailable"));
}

TEST(RestaurantBarcodeLookupService, EveryOtherOutcomeCarriesItsSentence)
{
    {
        MenuLookupFixture f;
        EXPECT_EQ(f.lookup(QStringLiteral("   ")).message,
                  QStringLiteral("Enter a barcode to search the restaurant menu."));
        const RestaurantBarcodeLookupResult none = f.lookup(QStringLiteral("1"));
        EXPECT_EQ(none.status, RestaurantBarcodeLookupStatus::notFound);
        EXPECT_EQ(none.message, QStringLiteral("No restaurant menu item matches this barcode."));
    }
    {
        MenuLookupFixture f;
        f.catalogue(Json::array({menuLookupItem("I1", "Soup", {{"sku", "X"}}),
                                 menuLookupItem("I2", "Stew", {{"sku", "X"}})}));
        const RestaurantBarcodeLookupResult two = f.lookup(QStringLiteral("X"));
        EXPECT_EQ(two.status, RestaurantBarcodeLookupStatus::ambiguous);
        EXPECT_EQ(two.message,
                  QStringLiteral("More than one restaurant menu item uses this barcode."));
    }
    {
        // A corrupt catalogue hides nothing the menus still have.
        MenuLookupFixture f;
        f.store(cache_keys::restaurantMenuItems(QStringLiteral("R1")), QStringLiteral("[{"));
        f.menus(Json::array({menuLookupItem("I1", "Soup", {{"barcode", "9"}})}));
        EXPECT_EQ(f.lookup(QStringLiteral("9")).status, RestaurantBarcodeLookupStatus::found);
        const RestaurantBarcodeLookupResult missing = f.lookup(QStringLiteral("8"));
        EXPECT_EQ(missing.status, RestaurantBarcodeLookupStatus::error);
        EXPECT_TRUE(missing.message->startsWith(
            QStringLiteral("The saved restaurant menu could not be read: ")));
    }
    {
        // A record of the wrong kind fails its copy.
        MenuLookupFixture f;
        f.catalogue(Json::array({menuLookupItem("I1", "Soup", {{"sku", 42}})}));
        EXPECT_EQ(f.lookup(QStringLiteral("42")).status, RestaurantBarcodeLookupStatus::error);
    }
}
