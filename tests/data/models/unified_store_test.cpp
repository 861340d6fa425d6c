// Store list entries across both backends: built from a restaurant answer and from a platform
// store, and identified by identifier and backend together.

#include "data/local/qt_printers.h"
#include "data/models/platform_models.h"
#include "data/models/unified_store.h"
#include "support/record_printers.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

UnifiedStore fromRestaurant(const char *text)
{
    return UnifiedStore::fromRestaurantJson(Json::parse(text));
}

} // namespace

TEST(UnifiedStoreTest, RestaurantAnswerRoles)
{
    struct Case {
        const char *pivot;
        std::optional<QString> role;
        bool owner;
        bool admin;
    };
    const Case cases[] = {
        {R"({"role": "owner"})", "owner", true, true},
        {R"({"role": "admin"})", "admin", false, true},
        {R"({"role": "general_manager"})", "general_manager", false, true},
        {R"({"role": "Owner"})", "Owner", false, false},
        {R"({"role": "Owner", "is_admin": true})", "Owner", false, true},
        {R"({"role": "waiter", "is_admin": "true"})", "waiter", false, false},
        {R"({"is_admin": true})", std::nullopt, false, true},
        {R"("owner")", std::nullopt, false, false},
        {"null", std::nullopt, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pivot);
        const UnifiedStore store = fromRestaurant(
            (std::string(R"({"id": 3, "name": "Sea", "pivot": )") + c.pivot + "}").c_str());
        EXPECT_EQ(store.role(), c.role);
        EXPECT_EQ(store.isOwner(), c.owner);
        EXPECT_EQ(store.isAdmin(), c.admin);
    }
}

TEST(UnifiedStoreTest, RestaurantAnswerFields)
{
    const UnifiedStore store = fromRestaurant(
        R"({"id": 12, "name": "Sea Grill", "slug": "sea", "type": "fine_dining",
            "logo_url": "l.png", "website": "https://sea.mv", "currency": "MVR",
            "currency_symbol": "Rf", "timezone": "Indian/Maldives", "country": "MV"})");
    EXPECT_EQ(store.id(), "12");
    EXPECT_EQ(store.slug(), "sea");
    EXPECT_EQ(store.backend(), StoreBackend::restaurant);
    EXPECT_EQ(store.type(), "fine_dining");
    EXPECT_EQ(store.industry(), "restaurant");
    EXPECT_EQ(store.logoUrl(), "l.png");
    EXPECT_EQ(store.domain(), "https://sea.mv");
    EXPECT_EQ(store.storefrontUrl(), "https://sea.mv");
    EXPECT_EQ(store.currencySymbol(), "Rf");
    EXPECT_EQ(store.timezone(), "Indian/Maldives");
    EXPECT_EQ(store.country(), "MV");
    EXPECT_EQ(store.role(), std::nullopt);

    const UnifiedStore bare = fromRestaurant("{}");
    EXPECT_EQ(bare.id(), "");
    EXPECT_EQ(bare.name(), "");
    EXPECT_EQ(bare.domain(), std::nullopt);
    EXPECT_THROW(fromRestaurant(R"({"id": 1, "currency": 462})"), RecordFormatException);
    EXPECT_THROW(fromRestaurant(R"({"id": 1, "pivot": {"role": 1}})"), RecordFormatException);
}

TEST(UnifiedStoreTest, FromPlatformStoreCopiesTheStoreAndItsPivot)
{
    const PlatformStore platform({
        .id = "5",
        .name = "Reef Mart",
        .slug = "reef",
        .domain = "reef.mv",
        .storefrontUrl = "https://reef.kelvra.mv",
        .industry = "grocery",
        .storeType = "grocery",
        .currency = "MVR",
        .currencySymbol = "Rf",
        .timezone = "Indian/Maldives",
        .country = "MV",
        .logoUrl = "r.png",
        .pivot = PlatformStoreRole({.role = "admin"}),
    });
    const UnifiedStore store = UnifiedStore::fromPlatformStore(platform);
    const UnifiedStore::Fields expected{
        .id = "5",
        .name = "Reef Mart",
        .slug = "reef",
        .backend = StoreBackend::retail,
        .type = "grocery",
        .industry = "grocery",
        .logoUrl = "r.png",
        .domain = "reef.mv",
        .storefrontUrl = "https://reef.kelvra.mv",
        .currency = "MVR",
        .currencySymbol = "Rf",
        .timezone = "Indian/Maldives",
        .country = "MV",
        .role = "admin",
        .isOwner = false,
        .isAdmin = true,
    };
    EXPECT_TRUE(store.fields() == expected) << store.toString().toStdString();

    const UnifiedStore unpivoted =
        UnifiedStore::fromPlatformStore(platform.copyWith({.pivot = std::nullopt}));
    EXPECT_EQ(unpivoted.role(), std::nullopt);
    EXPECT_FALSE(unpivoted.isAdmin());
}

TEST(UnifiedStoreTest, IdentityIsIdentifierAndBackend)
{
    const UnifiedStore retail({.id = "7", .name = "Reef", .backend = StoreBackend::retail});
    const UnifiedStore restaurant = retail.copyWith({.backend = StoreBackend::restaurant});
    const UnifiedStore renamed = retail.copyWith({.name = "Reef Mart", .isAdmin = true});

    EXPECT_NE(retail, restaurant);
    EXPECT_EQ(retail, renamed);
    EXPECT_EQ(qHash(retail), qHash(renamed));
    const QSet<UnifiedStore> set{retail, restaurant, renamed};
    EXPECT_EQ(set.size(), 2);
    EXPECT_EQ(restaurant.toString(), "UnifiedStore(id: 7, name: Reef, backend: restaurant)");
}
