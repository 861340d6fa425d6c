#include "foundation/constants/storage_keys.h"
#include "storage/secure_storage_migration.h"
#include "storage/secure_storage_service.h"
#include "support/async_test.h"
#include "support/in_memory_secure_store.h"

#include <gtest/gtest.h>

using namespace kelvra;
using kelvra::test::await;
using kelvra::test::InMemorySecureStore;

namespace {

const QString kRetail = StorageKeys::authTokenRetail;
const QString kLegacy = StorageKeys::authToken;

} // namespace

TEST(SecureStorageMigration, CopiesTheLegacyTokenOnlyWhenTheRetailOneIsMissing)
{
    struct Case {
        const char *name;
        std::optional<QString> retail;
        std::optional<QString> legacy;
        std::optional<QString> expectedRetail;
    };
    const Case cases[] = {
        {"retail absent, legacy token", std::nullopt, "tok", "tok"},
        {"retail empty, legacy token", "", "tok", "tok"},
        {"both tokens", "mine", "other", "mine"},
        {"both absent", std::nullopt, std::nullopt, std::nullopt},
        {"legacy empty", std::nullopt, "", std::nullopt},
        {"retail empty, legacy empty", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<InMemorySecureStore>();
        if (c.retail)
            store->set(kRetail, *c.retail);
        if (c.legacy)
            store->set(kLegacy, *c.legacy);
        SecureStorageService service{store};

        await(SecureStorageMigration(service).run());
        EXPECT_EQ(store->value(kRetail), c.expectedRetail);
        EXPECT_EQ(store->value(kLegacy), c.legacy);
        const bool wrote = store->callLog().contains("write " + kRetail);
        EXPECT_EQ(wrote, c.expectedRetail != c.retail);

        // Once done, a second start changes nothing.
        store->clearCalls();
        await(SecureStorageMigration(service).run());
        EXPECT_FALSE(store->callLog().contains("write " + kRetail));
    }
}

TEST(SecureStorageMigration, FailingStoreNeverStopsStartUp)
{
    auto store = std::make_shared<InMemorySecureStore>();
    store->set(kLegacy, "tok");
    SecureStorageService service{store};

    store->failAll();
    EXPECT_NO_THROW(await(SecureStorageMigration(service).run()));
    EXPECT_FALSE(store->contains(kRetail));

    store->failWrites();
    EXPECT_NO_THROW(await(SecureStorageMigration(service).run()));
    EXPECT_FALSE(store->contains(kRetail));
    EXPECT_TRUE(store->callLog().contains("write " + kRetail + " (failed)"));
}
