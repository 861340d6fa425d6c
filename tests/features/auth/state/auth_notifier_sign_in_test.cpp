// Account sign-in through the real holder: the second factor, and the store list that joins
// both backends.

#include "features/auth/state/auth_provider.h"

#include "data/models/kelvra_auth_models.h"
#include "features/auth/state/session_answers.h"
#include "support/async_test.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace kelvra::test::answers;

namespace {

class AuthNotifierSignInTest : public SessionHolderFixture {
protected:
    AuthNotifierSignInTest()
    {
        store->setAsync(true);
        retail.onJson("POST", kExchange, Json{{"data", {{"token", "rt-account"}}}});
        retail.onJson("GET", kPlatformUser, Json{{"data", platformUser()}});
        restaurant.onJson("POST", kExchange, Json{{"data", {{"token", "rest-account"}}}});
        restaurant.onJson(
            "GET", kBootstrap,
            Json{{"data", {{"restaurants", Json::array({restaurantJson("12", "Reef Grill")})}}},
                 {"profile_incomplete", {{"phone", true}}}});
    }

    static QStringList entries(const QList<UnifiedStore> &stores)
    {
        QStringList out;
        for (const UnifiedStore &s : stores)
            out << s.id() + QLatin1Char('/') + storeBackendName(s.backend());
        return out;
    }
};

} // namespace

TEST_F(AuthNotifierSignInTest, SignInJoinsRetailStoresThenRestaurants)
{
    start(AuthState({.status = AuthStatus::error,
                     .errorMessage = QStringLiteral("Wrong password"),
                     .profileCompletionDismissed = true}));
    auth.onJson("POST", kLogin, Json{{"access_token", "acc-1"}});

    auto signIn = holder->platformLogin(QStringLiteral("aisha@shop.mv"), QStringLiteral("pw"));
    EXPECT_EQ(state().status(), AuthStatus::loading);
    EXPECT_FALSE(state().errorMessage()); // cleared at once
    EXPECT_TRUE(await(std::move(signIn)));

    EXPECT_EQ(state().status(), AuthStatus::authenticated);
    EXPECT_EQ(entries(state().unifiedStores()),
              (QStringList{"4/retail", "9/retail", "12/restaurant"}));
    EXPECT_EQ(entries(state().restaurantStores()), QStringList{"12/restaurant"});
    EXPECT_EQ(state().platformStores().size(), 2);
    ASSERT_TRUE(state().platformUser());
    EXPECT_EQ(state().platformUser()->name(), QStringLiteral("Aisha Naseem"));
    // The retail exchange reported no flags, so the restaurant backend's are taken.
    EXPECT_EQ(state().profileIncomplete(), (FlagMap{{QStringLiteral("phone"), true}}));
    EXPECT_FALSE(state().profileCompletionDismissed());
    EXPECT_FALSE(state().errorMessage());
}

TEST_F(AuthNotifierSignInTest, SecondFactorKeepsItsChallengeUntilTheRightCode)
{
    start(AuthState({.status = AuthStatus::unauthenticated}));
    auth.onJson("POST", kLogin,
                Json{{"requires_mfa", true},
                     {"mfa_token", "mfa-1"},
                     {"mfa_method", "sms"},
                     {"mfa_target_hint", "+960 7***21"}});
    auth.onSequence("POST", kMfaVerify,
                    {FakeResponse::json(422, Json{{"message", "The code is not valid."}}),
                     FakeResponse::json(200, Json{{"access_token", "acc-1"}})});

    EXPECT_FALSE(await(holder->platformLogin(QStringLiteral("aisha"), QStringLiteral("pw"))));
    EXPECT_EQ(state().status(), AuthStatus::mfaRequired);
    ASSERT_TRUE(state().mfaChallenge());
    EXPECT_EQ(state().mfaChallenge()->token, QStringLiteral("mfa-1"));
    EXPECT_FALSE(state().errorMessage());
    EXPECT_EQ(retail.count("POST", kExchange), 0); // nothing on the retail side yet

    const auto challenge = state().mfaChallenge();
    EXPECT_FALSE(await(holder->verifyMfaAndLogin(QStringLiteral("000000"), false)));
    EXPECT_EQ(state().status(), AuthStatus::mfaRequired);
    EXPECT_EQ(state().mfaChallenge(), challenge);
    EXPECT_EQ(state().errorMessage(), QStringLiteral("The code is not valid."));

    EXPECT_TRUE(await(holder->verifyMfaAndLogin(QStringLiteral("123456"), true)));
    EXPECT_EQ(state().status(), AuthStatus::authenticated);
    EXPECT_FALSE(state().mfaChallenge());
    EXPECT_FALSE(state().errorMessage());
    EXPECT_EQ(state().unifiedStores().size(), 3);
    const Json sent = auth.lastRequest().json();
    EXPECT_EQ(fieldOf(sent, "mfa_token"), "mfa-1");
    EXPECT_EQ(fieldOf(sent, "code"), "123456");
}

TEST_F(AuthNotifierSignInTest, WithoutAChallengeNothingIsSent)
{
    start(AuthState({.status = AuthStatus::unauthenticated}));
    const AuthState before = state();
    EXPECT_FALSE(await(holder->requestMfaSmsCode()));
    EXPECT_EQ(state(), before);

    EXPECT_FALSE(await(holder->verifyMfaAndLogin(QStringLiteral("123456"), false)));
    EXPECT_EQ(state().status(), AuthStatus::error);
    EXPECT_EQ(state().errorMessage(),
              QStringLiteral("No MFA challenge in progress. Please sign in again."));
    EXPECT_TRUE(auth.requests().isEmpty());
}

TEST_F(AuthNotifierSignInTest, AFailedResendSetsOnlyTheErrorText)
{
    auto challenge = std::make_shared<const KelvraAuthMfaChallenge>(KelvraAuthMfaChallenge{
        QStringLiteral("mfa-1"), KelvraAuthMfaMethod::sms, std::nullopt, QStringLiteral("aisha")});
    start(AuthState({.status = AuthStatus::mfaRequired, .mfaChallenge = challenge}));
    auth.onJson("POST", kMfaSms, Json{{"message", "Too many codes requested."}}, 429);

    EXPECT_FALSE(await(holder->requestMfaSmsCode()));
    EXPECT_EQ(state().status(), AuthStatus::mfaRequired);
    EXPECT_EQ(state().mfaChallenge(), challenge);
    EXPECT_EQ(state().errorMessage(), QStringLiteral("Too many codes requested."));

    holder->cancelMfa();
    EXPECT_EQ(state().status(), AuthStatus::unauthenticated);
    EXPECT_FALSE(state().mfaChallenge());
    EXPECT_FALSE(state().errorMessage());
}

TEST_F(AuthNotifierSignInTest, RegisteredAccountIsSignedInBeforeItsRestaurantsArrive)
{
    start(AuthState({.status = AuthStatus::unauthenticated}));
    store->set(QStringLiteral("kelvra_access_token"), QStringLiteral("acc-1"));
    const Json user = platformUser();
    const PlatformLoginResponse registered = PlatformLoginResponse::fromJson(
        Json{{"token", "rt-1"}, {"user", user}, {"stores", fieldOf(user, "stores")}});

    holder->hydrateAfterRegister(registered);
    EXPECT_EQ(state().status(), AuthStatus::authenticated);
    EXPECT_EQ(entries(state().unifiedStores()), (QStringList{"4/retail", "9/retail"}));

    ASSERT_TRUE(waitUntil([&] { return state().unifiedStores().size() == 3; }));
    EXPECT_EQ(entries(state().restaurantStores()), QStringList{"12/restaurant"});
}
