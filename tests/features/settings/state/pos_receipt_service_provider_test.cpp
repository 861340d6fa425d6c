#include "session/entries/pos_receipt_service_provider.h"

#include "data/api/http_providers.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class PosReceiptServiceProviderTest : public ::testing::Test {
protected:
    PosReceiptServiceProviderTest()
    {
        const QString path = dir.filePath("kelvra_pos.sqlite");
        container.overrideProvider(databaseProvider, [path](Ref &ref) {
            auto database = std::make_shared<AppDatabase>(path);
            ref.onDispose([database] { database->close(); });
            return database;
        });
    }

    static AuthState signedIn(const char *staffId, StoreBackend backend = StoreBackend::retail)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .user = UserModel({.id = "u1"}),
                          .selectedStore = StoreModel({.id = "3", .name = "Reef Mart"}),
                          .staff = StaffModel({.id = staffId, .name = "Aisha"}),
                          .selectedStoreBackend = backend});
    }

    QTemporaryDir dir;
    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> session = overrideAuth(container, signedIn("9"));
};

TEST_F(PosReceiptServiceProviderTest, ContextFollowsTheSessionAndAnOldServiceStops)
{
    const auto cashierA = container.read(posReceiptServiceProvider);
    EXPECT_EQ(cashierA->storeId(), "3");
    EXPECT_EQ(cashierA->actor(), "u1:9");
    const Json rowOfA{{"store_id", "3"}, {"actor", "u1:9"}};
    EXPECT_TRUE(cashierA->owns(rowOfA));

    // Staff member B signs in at the same store: a new service, and A's no longer acts.
    session->set(signedIn("10"));
    const auto cashierB = container.read(posReceiptServiceProvider);
    EXPECT_NE(cashierB, cashierA);
    EXPECT_EQ(cashierB->actor(), "u1:10");
    EXPECT_FALSE(cashierB->owns(rowOfA));
    EXPECT_FALSE(cashierA->owns(rowOfA));

    // A again: the row is theirs once more.
    session->set(signedIn("9"));
    EXPECT_TRUE(container.read(posReceiptServiceProvider)->owns(rowOfA));

    // The restaurant backend owns nothing, whatever the ids.
    session->set(signedIn("9", StoreBackend::restaurant));
    EXPECT_FALSE(container.read(posReceiptServiceProvider)->owns(rowOfA));
}

TEST(PosReceiptContext, UsesThePlatformUserWithoutAnAccountUserAndBlanksForNone)
{
    EXPECT_EQ(posReceiptContextOf(AuthState(AuthState::Fields{})), (PosReceiptContext{"", ":"}));
    const AuthState platformOnly(
        {.platformUser = PlatformUser({.id = "p5"}), .staff = StaffModel({.id = "2"})});
    EXPECT_EQ(posReceiptContextOf(platformOnly).actor, "p5:2");
}

} // namespace
