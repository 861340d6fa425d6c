#pragma once
// Canned backend answers and sessions shared by the session holder's flow tests.

#include "data/models/platform_models.h"
#include "data/models/unified_store.h"
#include "foundation/utils/json.h"
#include "session/auth_state.h"

#include <QtCore/QString>

namespace kelvra::test::answers {

inline const QString kLogin = QStringLiteral("/api/auth/login");
inline const QString kMfaVerify = QStringLiteral("/api/auth/mfa/login/verify");
inline const QString kMfaSms = QStringLiteral("/api/auth/mfa/login/sms/request");
inline const QString kExchange = QStringLiteral("/api/v1/auth/sso/exchange");
inline const QString kPlatformUser = QStringLiteral("/api/v1/platform/user");
inline const QString kBootstrap = QStringLiteral("/api/v1/platform/bootstrap");
inline const QString kCurrentStaff = QStringLiteral("/api/v1/auth/staff/current");
inline const QString kRestaurantProfile = QStringLiteral("/api/v1/restaurant");
inline const QString kRestaurantPin = QStringLiteral("/api/v1/auth/pin/login");
inline const QString kPosLogin = QStringLiteral("/api/v1/auth/pos/login");

inline Json retailStore(const char *id, const char *name, const char *slug)
{
    return Json{{"id", id}, {"name", name}, {"slug", slug}, {"pivot", {{"role", "owner"}}}};
}

inline Json platformUser()
{
    return Json{{"id", 31},
                {"name", "Aisha Naseem"},
                {"email", "aisha@shop.mv"},
                {"stores", Json::array({retailStore("4", "Male Mart", "male-mart"),
                                        retailStore("9", "Hulhu Shop", "hulhu")})}};
}

inline Json restaurantJson(const char *id, const char *name)
{
    return Json{{"id", id}, {"name", name}, {"slug", "reef-grill"}, {"currency", "USD"}};
}

inline Json userJson(const char *id, const char *name)
{
    return Json{{"id", id}, {"name", name}, {"email", nullptr}};
}

// A store-scoped retail exchange for `slug`.
inline Json scopedExchange(const char *storeId, const char *slug, Json abilities)
{
    return Json{{"data",
                 {{"token", std::string("token-") + storeId},
                  {"user", userJson("u1", "Aisha Naseem")},
                  {"store", {{"id", storeId}, {"name", "Male Mart"}, {"slug", slug}}},
                  {"abilities", std::move(abilities)}}}};
}

inline Json staffAnswer(const char *id, const char *name, Json abilities)
{
    return Json{{"data",
                 {{"token", std::string("staff-token-") + id},
                  {"user", userJson(id, name)},
                  {"store", {{"id", "4"}, {"name", "Male Mart"}, {"slug", "male-mart"}}},
                  {"abilities", std::move(abilities)}}}};
}

inline Json restaurantStaff(const char *id = "st-9")
{
    return Json{{"id", id},
                {"first_name", "Ali"},
                {"last_name", "Moosa"},
                {"email", "ali@grill.mv"},
                {"role", "manager"}};
}

inline PlatformStore platformStore(const char *id, const char *name, const char *slug)
{
    return PlatformStore::fromJson(retailStore(id, name, slug));
}

inline UnifiedStore restaurantEntry(const char *id, const char *name)
{
    return UnifiedStore::fromRestaurantJson(restaurantJson(id, name));
}

// An account signed in with two retail stores and one restaurant, no store selected.
inline AuthState signedInAccount()
{
    const PlatformStore male = platformStore("4", "Male Mart", "male-mart");
    const PlatformStore hulhu = platformStore("9", "Hulhu Shop", "hulhu");
    const UnifiedStore grill = restaurantEntry("12", "Reef Grill");
    return AuthState({
        .status = AuthStatus::authenticated,
        .platformUser = PlatformUser::fromJson(platformUser()),
        .platformStores = {male, hulhu},
        .restaurantStores = {grill},
        .unifiedStores = {UnifiedStore::fromPlatformStore(male),
                          UnifiedStore::fromPlatformStore(hulhu), grill},
    });
}

} // namespace kelvra::test::answers
