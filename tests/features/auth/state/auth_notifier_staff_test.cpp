// The person at the till through the real holder: retail PIN sign-in online and offline, the
// staff switch, the personal session on a shared terminal, and the store switch.

#include "features/auth/state/auth_provider.h"

#include "features/auth/state/session_answers.h"
#include "features/notifications/state/notification_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "services/notification_poller.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace kelvra::test::answers;

namespace {

class AuthNotifierStaffTest : public SessionHolderFixture {
protected:
    AuthNotifierStaffTest()
    {
        store->setAsync(true);
        till->setClock(clock);
        // The retail backend of these tests can be stopped, as when the till loses its link.
        const QString tillUrl = QStringLiteral("http://127.0.0.1:%1").arg(till->port());
        container.overrideProvider(envConfigProvider, [this, tillUrl](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = tillUrl;
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            config.authBaseUrl = auth.baseUrl().toString();
            return config;
        });
        till->onJson("GET", QStringLiteral("/api/v1/notifications/unread-count"),
                     Json{{"data", {{"unread", 0}}}});
        till->on("POST", kPosLogin, [](const RecordedRequest &request, const RouteParams &) {
            if (request.json()["pin"] == "1111")
                return FakeResponse::json(200, staffAnswer("st_1", "Hassan", {"sell", "refund"}));
            if (request.json()["pin"] == "2222")
                return FakeResponse::json(200, staffAnswer("st_2", "Mariyam", {"sell"}));
            return FakeResponse::json(401, Json{{"message", "Invalid PIN"}});
        });
    }

    // "Male Mart" selected on the retail backend, nobody at the till yet.
    static AuthState maleMartSelected()
    {
        return signedInAccount().copyWith({
            .status = AuthStatus::storeSelected,
            .selectedStore = StoreModel({.id = "4",
                                         .name = "Male Mart",
                                         .slug = "male-mart",
                                         .storefrontUrl = "https://male-mart.kelvra.shop"}),
            .selectedStoreBackend = StoreBackend::retail,
        });
    }

    std::unique_ptr<FakeBackend> till = std::make_unique<FakeBackend>();
};

} // namespace

TEST_F(AuthNotifierStaffTest, OfflinePinSignInUsesTheCachedAbilitiesAndKeepsTheStore)
{
    start(maleMartSelected());
    ASSERT_TRUE(await(holder->pinLogin(QStringLiteral("1111"))));
    EXPECT_EQ(state().retailSessionMode(), RetailSessionMode::shared);

    // The member at work leaves the till; the link goes down.
    holder->update([](AuthState::Fields &f) {
        f.status = AuthStatus::storeSelected;
        f.staff.reset();
        f.permissions.clear();
    });
    till.reset();

    EXPECT_TRUE(await(holder->pinLogin(QStringLiteral("1111"))));
    EXPECT_EQ(state().status(), AuthStatus::staffLoggedIn);
    ASSERT_TRUE(state().staff());
    EXPECT_EQ(state().staff()->id(), QStringLiteral("st_1"));
    EXPECT_EQ(state().permissions(), (QStringList{"sell", "refund"}));
    ASSERT_TRUE(state().selectedStore());
    EXPECT_EQ(state().selectedStore()->id(), QStringLiteral("4"));
    EXPECT_EQ(state().selectedStore()->name(), QStringLiteral("Male Mart"));
    EXPECT_FALSE(state().errorMessage());
}

TEST_F(AuthNotifierStaffTest, AWrongPinKeepsTheMemberAtWorkOrTheSelectedStore)
{
    const struct {
        const char *label;
        std::optional<QString> firstPin; // who is at work before the wrong PIN
        AuthStatus after;
    } cases[] = {
        {"staff switch", QStringLiteral("1111"), AuthStatus::staffLoggedIn},
        {"nobody at the till", std::nullopt, AuthStatus::storeSelected},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        start(maleMartSelected());
        if (c.firstPin) {
            ASSERT_TRUE(await(holder->pinLogin(*c.firstPin)));
        }
        const AuthState before = state();

        EXPECT_FALSE(await(holder->pinLogin(QStringLiteral("9999"))));

        EXPECT_EQ(state().status(), c.after);
        EXPECT_EQ(state().errorMessage(), QStringLiteral("Invalid PIN"));
        EXPECT_EQ(state().staff(), before.staff());
        EXPECT_EQ(state().permissions(), before.permissions());
    }
}

TEST_F(AuthNotifierStaffTest, ASharedTerminalRefusesThePersonalSession)
{
    start(maleMartSelected());
    ASSERT_TRUE(await(holder->pinLogin(QStringLiteral("2222"))));

    EXPECT_FALSE(await(holder->continueAsAccountUser()));

    EXPECT_EQ(state().status(), AuthStatus::storeSelected);
    EXPECT_EQ(state().errorMessage(),
              QStringLiteral("Sign in with your account again to continue as yourself."));
    EXPECT_FALSE(state().staff());
    EXPECT_TRUE(state().permissions().isEmpty());
    EXPECT_FALSE(state().retailSessionMode());
    EXPECT_FALSE(store->contains(StorageKeys::retailSessionMode));
    EXPECT_EQ(till->count("POST", kExchange), 0);
}

TEST_F(AuthNotifierStaffTest, PersonalSessionWorksAsTheAccountUser)
{
    store->set(StorageKeys::kelvraAccessToken, QStringLiteral("acc-1"));
    till->onJson("POST", kExchange, scopedExchange("4", "male-mart", {"admin"}));
    start(maleMartSelected());

    EXPECT_TRUE(await(holder->continueAsAccountUser()));

    EXPECT_EQ(state().status(), AuthStatus::staffLoggedIn);
    ASSERT_TRUE(state().staff());
    EXPECT_EQ(state().staff()->name(), QStringLiteral("Aisha Naseem"));
    EXPECT_EQ(state().permissions(), QStringList{"admin"});
    EXPECT_EQ(state().retailSessionMode(), RetailSessionMode::personal);
    EXPECT_EQ(store->value(StorageKeys::retailSessionMode), QStringLiteral("personal"));

    // The session's clear-all replaced the notification entries; the new ones poll.
    const QString unread = QStringLiteral("/api/v1/notifications/unread-count");
    ASSERT_TRUE(waitUntil([&] { return till->count("GET", unread) == 1; }));
    const auto poller = container.read(notificationPollerProvider);
    ASSERT_TRUE(waitUntil([&] { return poller->tasks().isIdle(); }));
    clock.advance(NotificationPoller::kInterval);
    ASSERT_TRUE(waitUntil([&] { return till->count("GET", unread) == 2; }));
    EXPECT_EQ(till->requests("GET", unread).last().header("authorization"), "Bearer token-4");
    ASSERT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
}

TEST_F(AuthNotifierStaffTest, StoreSwitchKeepsTheStoreKeysAndLeavesTheAccountSignedIn)
{
    const struct {
        const char *label;
        bool restoredAtStart; // no store list and no platform user yet
    } cases[] = {{"signed in this run", false}, {"restored at start", true}};
    till->onJson("GET", kPlatformUser, Json{{"data", platformUser()}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        AuthState working = maleMartSelected();
        if (c.restoredAtStart)
            working = AuthState({.selectedStore = working.selectedStore(),
                                 .selectedStoreBackend = StoreBackend::retail});
        start(working.copyWith({.status = AuthStatus::storeSelected}));
        ASSERT_TRUE(await(holder->pinLogin(QStringLiteral("1111"))));
        holder->update(
            [](AuthState::Fields &f) { f.errorMessage = QStringLiteral("Printer not found."); });
        store->set(StorageKeys::selectedStoreBackend, QStringLiteral("retail"));

        await(holder->switchStore());

        EXPECT_EQ(state().status(), AuthStatus::authenticated);
        EXPECT_FALSE(state().selectedStore());
        EXPECT_FALSE(state().staff());
        EXPECT_FALSE(state().selectedStoreBackend());
        EXPECT_TRUE(state().permissions().isEmpty());
        EXPECT_EQ(state().errorMessage(), QStringLiteral("Printer not found."));
        EXPECT_EQ(state().platformStores().size(), 2);
        EXPECT_TRUE(state().platformUser());
        EXPECT_EQ(store->value(StorageKeys::storeId), QStringLiteral("4"));
        EXPECT_EQ(store->value(StorageKeys::storeSlug), QStringLiteral("male-mart"));
        EXPECT_FALSE(store->contains(StorageKeys::selectedStoreBackend));
        EXPECT_FALSE(store->contains(StorageKeys::staffId));
        EXPECT_EQ(store->value(StorageKeys::retailSessionMode), QStringLiteral("shared"));
    }
}
