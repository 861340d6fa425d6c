#include "session/selected_location_notifier.h"

#include "data/local/cache_keys.h"
#include "foundation/constants/storage_keys.h"
#include "storage/secure_storage_service.h"
#include "support/in_memory_secure_store.h"
#include "support/location_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kLocations = QStringLiteral("/api/v1/inventory/locations");
const QString kKey = StorageKeys::selectedLocationId;

class SelectedLocationNotifierTest : public LocationFixture {
protected:
    SelectedLocationNotifierTest()
    {
        notifier = std::make_shared<SelectedLocationNotifier>(repository, storage,
                                                              [this] { ++listReloads; });
    }

    std::optional<QString> selectedId() const
    {
        return notifier->state() ? std::optional(notifier->state()->id()) : std::nullopt;
    }

    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<SecureStorageService> storage = std::make_shared<SecureStorageService>(store);
    std::shared_ptr<SelectedLocationNotifier> notifier;
    int listReloads = 0;
};

} // namespace

TEST_F(SelectedLocationNotifierTest, RestoresTheStoredLocationOrReplacesAStaleIdByTheFirst)
{
    backend.onJson(
        "GET", kLocations,
        Json{{"data",
              {location("a", "Main"), location("b", "Depot"), location("gone", "Closed", false)}}});
    struct Case {
        const char *name;
        std::optional<QString> stored;
        QString selected;
    };
    const Case cases[] = {
        {"stored and present", "b", "b"},
        {"stored but inactive now", "gone", "a"},
        {"stored but unknown", "zzz", "a"},
        {"nothing stored", std::nullopt, "a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->erase(kKey);
        if (c.stored)
            store->set(kKey, *c.stored);
        await(notifier->loadSavedLocation());
        EXPECT_EQ(selectedId(), c.selected);
        EXPECT_EQ(store->value(kKey), c.selected);
    }
    EXPECT_EQ(backend.count("GET", kLocations), 4) << "always a forced refresh";
    EXPECT_EQ(listReloads, 4);
}

TEST_F(SelectedLocationNotifierTest, OfflineWithNothingCachedClearsTheSelection)
{
    await(notifier->selectLocation(LocationModel::fromJson(location("a", "Main"))));
    goOffline();
    await(notifier->loadSavedLocation());
    EXPECT_FALSE(notifier->state());
    EXPECT_FALSE(store->contains(kKey));
}

TEST_F(SelectedLocationNotifierTest, OfflineRestoresFromTheCachedList)
{
    putCache(cache_keys::locations, Json::array({location("a", "Main"), location("b", "Depot")}));
    store->set(kKey, QStringLiteral("b"));
    goOffline();
    await(notifier->loadSavedLocation());
    EXPECT_EQ(selectedId(), "b");
}

TEST_F(SelectedLocationNotifierTest, AFailedOrMisshapenAnswerKeepsTheSelection)
{
    for (const Json &answer : {Json{{"message", "Down"}}, Json{{"data", nullptr}}}) {
        SCOPED_TRACE(answer.dump());
        await(notifier->selectLocation(LocationModel::fromJson(location("a", "Main"))));
        backend.onJson("GET", kLocations, answer, answer.contains("message") ? 500 : 200);
        await(notifier->loadSavedLocation());
        EXPECT_EQ(selectedId(), "a");
        EXPECT_EQ(store->value(kKey), "a");
    }
}

TEST_F(SelectedLocationNotifierTest, SelectAndClearChangeTheStateBeforeStoring)
{
    store->failWrites();
    EXPECT_ANY_THROW(await(notifier->selectLocation(LocationModel::fromJson(location("a", "A")))));
    EXPECT_EQ(selectedId(), "a");
    store->recover();
    await(notifier->selectLocation(LocationModel::fromJson(location("b", "B"))));
    EXPECT_EQ(store->value(kKey), "b");
    await(notifier->clearLocation());
    EXPECT_FALSE(notifier->state());
    EXPECT_FALSE(store->contains(kKey));
}
