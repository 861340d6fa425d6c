// The demo road of the standalone fake backend, walked at the repository level: the answers
// the demo routes give must be ones the application's readers accept, from the account
// sign-in to a staff member signed in by PIN on both backends.

#include "data/api/api_client.h"
#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/api/endpoints/notification_api.h"
#include "data/api/endpoints/pos_api.h"
#include "data/api/request_failure.h"
#include "data/models/inventory_level_model.h"
#include "data/models/kelvra_auth_models.h"
#include "data/models/location_model.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/notification_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kDemoEmail = QString::fromLatin1(demo::kEmail);
const QString kDemoPassword = QString::fromLatin1(demo::kPassword);

// The sentence a refused request shows.
QString refusalOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        return userMessage(request.error());
    } catch (...) {
        return userMessage(std::current_exception());
    }
}

class DemoRoadTest : public BackendSessionFixture {
protected:
    DemoRoadTest() { registerDemoRoutes(retail, restaurant, auth); }

    PlatformRepository &platform() { return *container.read(platformRepositoryProvider); }
    RestaurantPlatformRepository &restaurants()
    {
        return *container.read(restaurantPlatformRepositoryProvider);
    }
    AuthRepository &retailSession() { return *container.read(authRepositoryProvider); }
    RestaurantStaffSessionRepository &restaurantStaff()
    {
        return *container.read(restaurantStaffSessionRepositoryProvider);
    }
    QString stored(const QString &key) const { return store->value(key).value_or(QString()); }

    // The account signed in, with its restaurants loaded beside its retail stores.
    std::pair<PlatformLoginResponse, RestaurantExchangeResult> signIn()
    {
        PlatformLoginResponse login = await(platform().login(kDemoEmail, kDemoPassword));
        std::optional<RestaurantExchangeResult> exchanged =
            await(restaurants().exchangeAndLoad(stored(StorageKeys::kelvraAccessToken)));
        if (!exchanged) {
            ADD_FAILURE() << "the restaurant exchange gave nothing";
            return {login, RestaurantExchangeResult{}};
        }
        return {login, *exchanged};
    }
};

TEST_F(DemoRoadTest, AccountSignInListsTwoRetailStoresAndOneRestaurant)
{
    const auto [login, exchanged] = signIn();

    EXPECT_EQ(login.user().email(), kDemoEmail);
    ASSERT_EQ(login.stores().size(), 2);
    EXPECT_EQ(login.stores().at(0).slug(), QLatin1String(demo::kMartSlug));
    EXPECT_EQ(login.stores().at(1).slug(), QLatin1String(demo::kOutletSlug));
    EXPECT_TRUE(login.stores().at(0).isOwner());
    EXPECT_FALSE(login.profileIncomplete().has_value());

    ASSERT_EQ(exchanged.restaurants.size(), 1);
    const UnifiedStore &bistro = exchanged.restaurants.front();
    EXPECT_EQ(bistro.id(), QLatin1String(demo::kBistroId));
    EXPECT_EQ(bistro.backend(), StoreBackend::restaurant);
    EXPECT_TRUE(bistro.isOwner());
    EXPECT_FALSE(exchanged.profileIncomplete.has_value());

    // The account's session is one the session guard accepts.
    auto kelvraAuth = container.read(kelvraAuthApiProvider);
    await(kelvraAuth->checkSession(stored(StorageKeys::kelvraAccessToken)));
    EXPECT_EQ(await(kelvraAuth->sessions(stored(StorageKeys::kelvraAccessToken))).size(), 2);
}

TEST_F(DemoRoadTest, WrongPasswordIsRefusedWithTheServersSentence)
{
    const std::exception_ptr failure =
        failureOf(platform().login(kDemoEmail, QStringLiteral("not-the-password")));
    EXPECT_EQ(refusalOf(failure), QStringLiteral("These credentials do not match our records."));
    EXPECT_TRUE(stored(StorageKeys::authToken).isEmpty());
}

TEST_F(DemoRoadTest, SecondFactorAccountSignsInWithTheDemoCode)
{
    std::optional<KelvraAuthMfaChallenge> challenge;
    try {
        await(platform().login(QString::fromLatin1(demo::kMfaEmail), kDemoPassword));
    } catch (const KelvraAuthMfaRequiredException &required) {
        challenge = required.challenge();
    }
    ASSERT_TRUE(challenge.has_value()) << "no second factor was asked for";
    EXPECT_EQ(challenge->method, KelvraAuthMfaMethod::email);

    const std::exception_ptr wrong =
        failureOf(platform().verifyMfaAndLogin(QStringLiteral("000000"), challenge->token, false));
    EXPECT_EQ(refusalOf(wrong), QStringLiteral("The code is not correct."));

    const PlatformLoginResponse login = await(
        platform().verifyMfaAndLogin(QString::fromLatin1(demo::kMfaCode), challenge->token, false));
    EXPECT_EQ(login.user().email(), QString::fromLatin1(demo::kMfaEmail));
    EXPECT_EQ(login.stores().size(), 2);
}

TEST_F(DemoRoadTest, RetailManagerSignsInByPinAtTheSelectedStore)
{
    signIn();
    const std::optional<LoginDataResponse> scoped = await(retailSession().exchangeStoreToken(
        QString::fromLatin1(demo::kMartSlug), QString::fromLatin1(demo::kMartId)));
    ASSERT_TRUE(scoped.has_value());
    EXPECT_TRUE(scoped->abilities().contains(QStringLiteral("settings:write")));

    const std::exception_ptr wrong = failureOf(retailSession().posLogin(QStringLiteral("9999")));
    EXPECT_EQ(refusalOf(wrong), QStringLiteral("The PIN is not correct."));

    const PosLoginResponse manager =
        await(retailSession().posLogin(QString::fromLatin1(demo::kRetailManagerPin)));
    EXPECT_EQ(manager.user().role(), QStringLiteral("manager"));
    EXPECT_EQ(manager.store().id(), QLatin1String(demo::kMartId));
    EXPECT_TRUE(manager.abilities().contains(QStringLiteral("orders:refund")));
    EXPECT_EQ(stored(StorageKeys::staffId), manager.user().id());

    // What the signed-in home reads next, under the staff member's token.
    EXPECT_EQ(await(retailSession().getCurrentStaff()).role(), QStringLiteral("manager"));
    const CurrentUserResponse current = await(retailSession().getCurrentUser());
    EXPECT_EQ(current.store().id(), QLatin1String(demo::kMartId));

    const HttpResponse session = await(retailClient()->get(QStringLiteral("/api/v1/auth/session")));
    EXPECT_EQ(session.body, (Json{{"active", true}}));

    NotificationRepository notifications(std::make_shared<NotificationApi>(retailClient()),
                                         [] { return true; });
    EXPECT_EQ(await(notifications.unreadCount()), 3);
    EXPECT_EQ(await(notifications.fetch()).size(), 3);

    auto pos = container.read(posApiProvider);
    const Json locations = await(pos->getLocations());
    ASSERT_EQ(json::member(locations, "data").size(), 2u);
    const LocationModel first = LocationModel::fromJson(json::member(locations, "data").at(0));
    const Json stock = await(pos->getInventoryByLocation(first.id(), 100));
    ASSERT_FALSE(json::member(stock, "data").empty());
    for (const Json &element : json::member(stock, "data"))
        EXPECT_EQ(InventoryLevel::fromJson(element).locationId(), first.id());
}

TEST_F(DemoRoadTest, RestaurantOwnerThenStaffMemberSignIn)
{
    signIn();
    const QString bistro = QString::fromLatin1(demo::kBistroId);
    ASSERT_TRUE(await(restaurants().exchangeForRestaurant(bistro)).has_value());

    const RestaurantStaffModel owner = await(restaurantStaff().current());
    EXPECT_EQ(owner.role(), RestaurantStaffRole::owner);

    // The profile the selection refreshes currency and time zone from.
    const HttpResponse profile =
        await(restaurantClient()->get(QStringLiteral("/api/v1/restaurant")));
    const Json &data = json::member(profile.body, "data");
    EXPECT_EQ(json::toQString(json::member(data, "id")), bistro);
    EXPECT_EQ(json::toQString(json::member(data, "currency")), QStringLiteral("MVR"));
    EXPECT_FALSE(json::toQString(json::member(data, "timezone")).isEmpty());

    const std::exception_ptr wrong =
        failureOf(restaurantStaff().switchStaff(bistro, QStringLiteral("9999")));
    EXPECT_EQ(refusalOf(wrong), QStringLiteral("The PIN is not correct."));

    const RestaurantStaffModel manager = await(
        restaurantStaff().switchStaff(bistro, QString::fromLatin1(demo::kRestaurantManagerPin)));
    EXPECT_EQ(manager.role(), RestaurantStaffRole::manager);
    // Later calls carry the staff session, so the backend answers for the new member.
    EXPECT_EQ(await(restaurantStaff().current()).id(), manager.id());
}

} // namespace
