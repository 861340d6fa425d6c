// A module that is no part of the clear-all registers its store-scoped cache and its forget
// step the way the application's owners do, and a real store change forgets it; the stages
// and orders the clear-all runs registered steps in.

#include "session/clear_all_caches_provider.h"

#include "data/local/cache_forget_steps.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/auth/state/session_answers.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The test module: names kept in memory by a store-scoped entry, and one entry on the device.
struct ProbeModuleCache {
    QStringList names;
};

const Provider<std::shared_ptr<ProbeModuleCache>>
    probeModuleCacheProvider([](Ref &) { return std::make_shared<ProbeModuleCache>(); },
                             ProviderOptions{QStringLiteral("probeModuleCacheProvider"), false,
                                             QStringList{QString::fromLatin1(kStoreScopedTag)}});

const QString kProbeModuleCacheKey = QStringLiteral("probe_module_names");

const StoreScopedForget
    kProbeModuleMemoryForget(ForgetStage::repositories, 60,
                             [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                 if (container->exists(probeModuleCacheProvider))
                                     container->read(probeModuleCacheProvider)->names.clear();
                                 co_return;
                             });
const StoreScopedForget kProbeModuleDeviceForget(ForgetStage::localCopies, 130,
                                                 forgetCacheEntry(kProbeModuleCacheKey));

class StoreScopedForgetTest : public SessionHolderFixture {
protected:
    StoreScopedForgetTest()
    {
        store->set(StorageKeys::platformToken, QStringLiteral("account-token"));
        retail.onJson("GET", QStringLiteral("/api/v1/notifications/unread-count"),
                      Json{{"data", {{"unread", 0}}}});
    }

    std::shared_ptr<AppDatabase> database() { return container.read(databaseProvider); }
    std::optional<QString> cached(const QString &key)
    {
        return await(database()->cacheDao().get(key));
    }

    // A staff member at work in "Hulhu Shop" (id 9), with its keys stored.
    void workInHulhu()
    {
        for (const auto &[key, value] :
             QList<std::pair<QString, QString>>{{StorageKeys::storeId, "9"},
                                                {StorageKeys::storeName, "Hulhu Shop"},
                                                {StorageKeys::storeSlug, "hulhu"},
                                                {StorageKeys::selectedStoreBackend, "retail"},
                                                {StorageKeys::authToken, "token-9"}})
            store->set(key, value);
        start(answers::signedInAccount().copyWith({
            .status = AuthStatus::staffLoggedIn,
            .selectedStore = StoreModel({.id = "9", .name = "Hulhu Shop", .slug = "hulhu"}),
            .staff = StaffModel({.id = "st_1", .name = "Hassan"}),
            .selectedStoreBackend = StoreBackend::retail,
        }));
    }

    bool select(const char *id, const char *name)
    {
        // No slug: the account's own token serves, so no exchange is asked for.
        const bool selected =
            await(holder->selectPlatformStore(answers::platformStore(id, name, "")));
        waitUntil([&] { return holder->tasks().isIdle(); });
        return selected;
    }
};

} // namespace

TEST_F(StoreScopedForgetTest, AStoreChangeForgetsWhatTheModuleRegisteredAndTheSameStoreKeepsIt)
{
    workInHulhu();
    const auto probe = container.read(probeModuleCacheProvider);
    probe->names = {QStringLiteral("Hassan")};
    await(database()->cacheDao().set(kProbeModuleCacheKey, QStringLiteral("[\"Hassan\"]")));

    ASSERT_TRUE(select("9", "Hulhu Shop"));
    EXPECT_EQ(container.read(probeModuleCacheProvider), probe) << "the store did not change";
    EXPECT_EQ(probe->names, QStringList{QStringLiteral("Hassan")});
    EXPECT_TRUE(cached(kProbeModuleCacheKey).has_value());

    ASSERT_TRUE(select("5", "Kiosk"));
    EXPECT_TRUE(probe->names.isEmpty()) << "the module's step emptied the entry it held";
    EXPECT_FALSE(cached(kProbeModuleCacheKey).has_value());
    const auto fresh = container.read(probeModuleCacheProvider);
    EXPECT_NE(fresh, probe) << "the tag discarded the entry";
    EXPECT_TRUE(fresh->names.isEmpty());
}

TEST_F(StoreScopedForgetTest, StagesRunInTurnAndStepsByOrderThenRegistration)
{
    workInHulhu();
    QStringList ran;
    const auto recording = [&ran](const char *name) -> ForgetStep {
        return [&ran, name](ProviderContainer *, LifeToken) -> QCoro::Task<> {
            ran << QString::fromLatin1(name);
            return []() -> QCoro::Task<> { co_return; }();
        };
    };
    {
        // Registered in a jumbled order on purpose.
        const StoreScopedForget holders(ForgetStage::holders, 0, recording("holders"));
        const StoreScopedForget lateCopy(ForgetStage::localCopies, 1000, recording("copy 1000"));
        const StoreScopedForget selection(ForgetStage::selection, -1, recording("selection"));
        const StoreScopedForget firstTie(ForgetStage::localCopies, 5, recording("copy 5 first"));
        const StoreScopedForget secondTie(ForgetStage::localCopies, 5, recording("copy 5 second"));
        const StoreScopedForget repository(ForgetStage::repositories, 1000,
                                           recording("repositories"));

        await(container.read(clearAllCachesProvider)());

        EXPECT_EQ(ran, (QStringList{"repositories", "copy 5 first", "copy 5 second", "copy 1000",
                                    "selection", "holders"}));
    }

    ran.clear();
    await(container.read(clearAllCachesProvider)());
    EXPECT_TRUE(ran.isEmpty()) << "a step goes with its registrar";
}
