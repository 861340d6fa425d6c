#include "features/navigation/state/sign_in_redirect.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QStringView>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using Locations = std::initializer_list<QStringView>;

constexpr Locations onboardingLocations{
    u"/welcome",      u"/register",      u"/verify-email",   u"/verify-phone",
    u"/create-store", u"/store-details", u"/setup-complete",
};

constexpr Locations signInLocations{
    u"/login",          u"/forgot-password",  u"/verify-password-reset-otp",
    u"/reset-password", u"/store-select",     u"/pin-login",
    u"/mfa-verify",     u"/complete-profile", u"/verify-email-otp",
};

constexpr Locations verificationLocations{
    u"/complete-profile",
    u"/verify-email",
    u"/verify-phone",
    u"/verify-email-otp",
};

bool isOneOf(const QString &location, Locations set)
{
    for (const QStringView candidate : set) {
        if (location == candidate)
            return true;
    }
    return false;
}

bool isPublic(const QString &location)
{
    return isOneOf(location, onboardingLocations) || isOneOf(location, signInLocations);
}

bool isSignedIn(AuthStatus status)
{
    return status == AuthStatus::authenticated || status == AuthStatus::storeSelected ||
           status == AuthStatus::staffLoggedIn;
}

bool isRestaurantBackend(const AuthState &state)
{
    return state.selectedStoreBackend() == StoreBackend::restaurant;
}

// A check both verifications share: a signed-in account on a retail (or unknown) store.
bool verificationApplies(const AuthState &state)
{
    return state.selectedStore() && !isRestaurantBackend(state) && state.platformUser() &&
           isSignedIn(state.status());
}

bool needsEmailVerification(const AuthState &state)
{
    if (!verificationApplies(state) || state.emailVerificationDismissed())
        return false;
    const PlatformUser &user = *state.platformUser();
    return hasText(user.email()) && !user.emailVerified();
}

bool needsPhoneVerification(const AuthState &state)
{
    if (!verificationApplies(state) || state.phoneVerificationDismissed())
        return false;
    const PlatformUser &user = *state.platformUser();
    return hasText(user.phone()) && !user.phoneVerified();
}

std::optional<QString> stayOr(bool stay, const QString &target)
{
    if (stay)
        return std::nullopt;
    return target;
}

std::optional<QString> byStatus(const AuthState &state, const QString &location)
{
    switch (state.status()) {
    case AuthStatus::initial:
    case AuthStatus::loading:
        // The session check has not settled yet: start-up keeps its first screen.
        return std::nullopt;
    case AuthStatus::authenticated:
        return stayOr(isOneOf(location, {u"/store-select", u"/create-store", u"/store-details",
                                         u"/setup-complete"}) ||
                          isOneOf(location, verificationLocations),
                      state.hasPlatformStores() ? u"/store-select"_s : u"/create-store"_s);
    case AuthStatus::storeSelected:
        return stayOr(location == u"/pin-login" || isOneOf(location, verificationLocations),
                      u"/pin-login"_s);
    case AuthStatus::staffLoggedIn:
        if (isOneOf(location, verificationLocations))
            return std::nullopt;
        // A retail staff member who may read no report has no dashboard (after a staff switch,
        // say): the register instead.
        if (location == u"/backoffice/dashboard" && !state.canViewAnyReport() &&
            sessionHomeLocation(state) == u"/")
            return u"/"_s;
        if (!isPublic(location))
            return backendShellRedirect(state, location);
        // Typically just after the PIN sign-in: nothing asked for earlier is remembered. The
        // dashboard shows sales and customer figures: only for those who may read a report.
        if (state.canViewAnyReport() && !isRestaurantBackend(state))
            return u"/backoffice/dashboard"_s;
        return sessionHomeLocation(state);
    case AuthStatus::unauthenticated:
    case AuthStatus::error:
        return stayOr(isPublic(location), state.errorMessage() ? u"/login"_s : u"/welcome"_s);
    case AuthStatus::mfaRequired:
        return stayOr(location == u"/mfa-verify" || location == u"/login", u"/mfa-verify"_s);
    }
    return std::nullopt;
}

} // namespace

QString sessionHomeLocation(const AuthState &state)
{
    bool restaurant = false;
    if (const auto backend = state.selectedStoreBackend())
        restaurant = *backend == StoreBackend::restaurant;
    else if (const auto &store = state.selectedStore())
        restaurant = store->storeType() == StoreType::restaurant;
    return restaurant ? u"/restaurant"_s : u"/"_s;
}

std::optional<QString> backendShellRedirect(const AuthState &state, const QString &location)
{
    if (location != u"/restaurant" && !location.startsWith(u"/restaurant/"))
        return std::nullopt;
    if (sessionHomeLocation(state) == u"/restaurant")
        return std::nullopt;
    return state.canViewAnyReport() ? u"/backoffice/dashboard"_s : u"/"_s;
}

std::optional<QString> sessionRedirect(const AuthState &state, const RouterState &routerState)
{
    const QString &location =
        routerState.matchedLocation.isEmpty() ? routerState.path : routerState.matchedLocation;
    const AuthStatus status = state.status();

    if (location == u"/staff-invitation")
        return std::nullopt;
    if (location == u"/account/sessions" && isSignedIn(status))
        return std::nullopt;
    if (state.needsEmail() && isSignedIn(status)) {
        return stayOr(location == u"/complete-profile" || location == u"/verify-email-otp",
                      u"/complete-profile"_s);
    }
    if (needsEmailVerification(state))
        return stayOr(location == u"/verify-email", u"/verify-email"_s);
    if (needsPhoneVerification(state))
        return stayOr(location == u"/verify-phone", u"/verify-phone"_s);
    return byStatus(state, location);
}

} // namespace kelvra
