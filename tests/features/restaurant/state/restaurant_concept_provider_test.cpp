#include "session/entries/restaurant_concept_provider.h"

#include "data/api/endpoints/restaurant_platform_api.h"
#include "data/api/http_providers.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/closed_port.h"
#include "support/fake_backend.h"
#include "support/in_memory_secure_store.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

using ConceptCatalog = AsyncValue<QList<RestaurantConcept>>;

// The catalogue entry as the container builds it, over the restaurant connection to `url`.
class RestaurantConceptCatalogTest : public ::testing::Test {
protected:
    void pointAt(const QUrl &url)
    {
        container.overrideProvider(envConfigProvider, [url](Ref &) {
            EnvConfig config;
            config.restaurantApiBaseUrl = url.toString();
            return config;
        });
        container.overrideProvider(secureStorageProvider, [this](Ref &) {
            return std::make_shared<SecureStorageService>(store);
        });
        container.overrideProvider(requestLogEnabledProvider, [](Ref &) { return false; });
    }

    // The entry's value once its load has ended, watched until then and no longer.
    ConceptCatalog settled()
    {
        ConceptCatalog value;
        {
            const Subscription watching =
                container.listen(restaurantConceptCatalogProvider,
                                 [](const ConceptCatalog *, const ConceptCatalog &) {});
            EXPECT_TRUE(waitUntil(
                [this] { return !container.read(restaurantConceptCatalogProvider).isLoading(); }));
            value = container.read(restaurantConceptCatalogProvider);
        }
        drainEvents();
        return value;
    }

    FakeBackend backend;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    ProviderContainer container;
};

QStringList restaurantConceptValues(const ConceptCatalog &catalog)
{
    QStringList values;
    for (const RestaurantConcept &concept_ : catalog.value())
        values << concept_.value();
    return values;
}

} // namespace

TEST_F(RestaurantConceptCatalogTest, OffersTheBackendsConceptsWhereverTheyStand)
{
    pointAt(backend.baseUrl());
    const QString path = RestaurantPlatformApi::configPath();
    backend.onJson("GET", path,
                   Json{{"data",
                         {{"restaurant_types",
                           {{"pop_up", {{"label", "Pop-up"}, {"service_model", "counter"}}},
                            {"broken", "not a map"},
                            {"fine_dining", {{"label", "Fine"}}}}}}}});
    const ConceptCatalog underData = settled();
    ASSERT_FALSE(underData.hasError());
    EXPECT_EQ(underData.value(),
              (QList<RestaurantConcept>{
                  RestaurantConcept(u"pop_up"_s, u"Pop-up"_s, QString(), u"counter"_s),
                  RestaurantConcept(u"fine_dining"_s, u"Fine"_s)}));
    EXPECT_EQ(backend.count("GET", path), 1);

    // Unwatched, the entry goes; the next watcher asks the backend again.
    EXPECT_FALSE(container.exists(restaurantConceptCatalogProvider));
    backend.onJson("GET", path,
                   Json{{"restaurant_types", Json::array({Json{{"value", "bar"}, {"label", "Bar"}},
                                                          Json{{"value", "x"}}})}});
    EXPECT_EQ(restaurantConceptValues(settled()), QStringList{u"bar"_s});
    EXPECT_EQ(backend.count("GET", path), 2);
}

TEST_F(RestaurantConceptCatalogTest, FallsBackToTheBuiltInConceptsAndNeverFails)
{
    pointAt(backend.baseUrl());
    const QString path = RestaurantPlatformApi::configPath();
    const std::function<void()> answers[] = {
        [&] {
            backend.onJson("GET", path, Json{{"message", "Down for maintenance."}}, 503);
        },
        [&] {
            backend.onJson("GET", path, Json{{"message", "Unauthenticated."}}, 401);
        },
        [&] {
            backend.onJson("GET", path, Json{{"data", {{"currencies", Json::array()}}}});
        },
        [&] {
            backend.onJson("GET", path, Json{{"restaurant_types", Json::array()}});
        },
        [&] {
            backend.onJson("GET", path, Json{{"restaurant_types", {{"a", 1}, {"b", "B"}}}});
        },
        [&] {
            backend.onJson("GET", path, Json{{"restaurant_types", "casual_dining"}});
        },
        [&] { backend.on("GET", path, FakeResponse::empty(200)); },
        [&] {
            backend.on("GET", path, FakeResponse::raw(200, "<html>portal</html>", "text/html"));
        },
    };
    for (std::size_t i = 0; i < std::size(answers); ++i) {
        answers[i]();
        const ConceptCatalog catalog = settled();
        ASSERT_FALSE(catalog.hasError()) << "answer " << i;
        ASSERT_EQ(catalog.value().size(), 11) << "answer " << i;
        EXPECT_EQ(catalog.value(), RestaurantConcept::builtIn()) << "answer " << i;
    }
    EXPECT_EQ(backend.count("GET", path), int(std::size(answers)));
    EXPECT_EQ(RestaurantConcept::labelFor(u"ghost_kitchen"_s), u"Ghost Kitchen"_s);
}

TEST_F(RestaurantConceptCatalogTest, AnUnreachableBackendGivesTheBuiltInConcepts)
{
    const ClosedPort closed;
    pointAt(closed.url());
    const ConceptCatalog catalog = settled();
    ASSERT_FALSE(catalog.hasError());
    EXPECT_EQ(catalog.value(), RestaurantConcept::builtIn());
}
