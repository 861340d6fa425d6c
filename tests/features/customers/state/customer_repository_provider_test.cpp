// The customer repository's entry: store-scoped, and emptied by the clear-all.

#include "session/entries/customer_repository_provider.h"

// The records first: the table rows' own hash functions must not hide Qt's from them.
#include "features/auth/state/auth_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/customer_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/clear_all_caches_provider.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class CustomerRepositoryProviderTest : public SessionRestoreFixture {
protected:
    CustomerRepositoryProviderTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "R"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {}

    std::shared_ptr<TestAuthNotifier> session;
};

TEST_F(CustomerRepositoryProviderTest, TheClearAllForgetsTheCustomersOfTheStore)
{
    EXPECT_TRUE(
        customerRepositoryProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    const auto database = container.read(databaseProvider);
    const Json customer = CustomerModel::fromJson(Json{{"id", 7}, {"first_name", "Ann"}}).toJson();
    await(database->cacheDao().set(cache_keys::customers,
                                   QString::fromUtf8(json::dump(Json::array({customer})))));
    const auto repository = container.read(customerRepositoryProvider);
    EXPECT_EQ(await(repository->getCustomer("7")).firstName(), "Ann");

    await(container.read(clearAllCachesProvider)());

    EXPECT_FALSE(await(database->cacheDao().get(cache_keys::customers)).has_value());
    EXPECT_NE(container.read(customerRepositoryProvider), repository);
    EXPECT_ANY_THROW(await(repository->getCustomer("7"))) << "its memory is empty too";
}

} // namespace
