// The sign-in redirect as one table: session (status, backend, role, store type, account
// flags) and location against the answer. Every answer is checked to be a place where the
// same session stays, so the router never bounces between two of them.

#include "features/navigation/state/sign_in_redirect.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

enum class Backend { none, retail, restaurant };
enum class Store { none, retail, restaurant }; // the selected store's type, none: no store

enum Flag : unsigned {
    emailPending = 1 << 0, // the account has an unverified e-mail address
    phonePending = 1 << 1, // ... an unverified phone number
    emailEmpty = 1 << 2,   // ... an empty, unverified e-mail address
    emailDismissed = 1 << 3,
    phoneDismissed = 1 << 4,
    emailMissing = 1 << 5, // the retail profile reports the e-mail as missing
    platformStores = 1 << 6,
    errorText = 1 << 7,
    salesReports = 1 << 8, // the staff member may read the sales reports
};

struct Case {
    AuthStatus status;
    Backend backend;
    bool admin;
    Store store;
    unsigned flags;
    const char *location;
    const char *target; // nullptr: stays
};

AuthState sessionOf(const Case &c)
{
    AuthState::Fields f;
    f.status = c.status;
    if (c.store != Store::none) {
        const StoreType type =
            c.store == Store::restaurant ? StoreType::restaurant : StoreType::retail;
        f.selectedStore = StoreModel({.id = "7", .name = "Reef", .storeType = type});
    }
    if (c.backend != Backend::none) {
        f.selectedStoreBackend =
            c.backend == Backend::restaurant ? StoreBackend::restaurant : StoreBackend::retail;
    }
    f.staff = StaffModel({.id = "31", .name = "Mira", .role = c.admin ? "owner" : "cashier"});
    if (c.flags & salesReports)
        f.permissions = {u"reports:sales:read"_s};
    // A verified account unless a flag says otherwise.
    std::optional<QString> email = u"mira@reef.mv"_s;
    if (c.flags & emailEmpty)
        email = QString();
    f.platformUser = PlatformUser({.id = "u1",
                                   .name = "Mira",
                                   .email = email,
                                   .phone = "+9607771234",
                                   .emailVerified = !(c.flags & (emailPending | emailEmpty)),
                                   .phoneVerified = !(c.flags & phonePending)});
    f.emailVerificationDismissed = c.flags & emailDismissed;
    f.phoneVerificationDismissed = c.flags & phoneDismissed;
    if (c.flags & emailMissing)
        f.profileIncomplete = FlagMap{{u"name"_s, false}, {u"email"_s, true}};
    if (c.flags & platformStores)
        f.platformStores = {PlatformStore({.id = "p1", .name = "Reef"})};
    if (c.flags & errorText)
        f.errorMessage = u"Invalid credentials"_s;
    return AuthState(std::move(f));
}

// What the router hands over for a location: the matched path carries no query.
RouterState at(const QString &location)
{
    RouterState state;
    state.location = location;
    state.path = location.section(u'?', 0, 0);
    state.matchedLocation = state.path;
    return state;
}

QString describe(const Case &c, const AuthState &session)
{
    return u"%1 at %2 (flags %3, admin %4)"_s.arg(enumText(c.status), QString::fromUtf8(c.location))
        .arg(c.flags)
        .arg(session.isAdmin());
}

} // namespace

TEST(SignInRedirectTest, AnswersByStatusLocationAndAccount)
{
    using S = AuthStatus;
    using B = Backend;
    using T = Store;
    const std::vector<Case> cases{
        // Nobody signed in: only the public screens; an error sends to the sign-in screen.
        {S::unauthenticated, B::none, false, T::none, 0, "/backoffice/orders", "/welcome"},
        {S::unauthenticated, B::none, false, T::none, errorText, "/backoffice/orders", "/login"},
        {S::unauthenticated, B::none, false, T::none, 0, "/register", nullptr},
        {S::unauthenticated, B::none, false, T::none, 0, "/pin-login", nullptr},
        {S::unauthenticated, B::none, false, T::none, 0, "/account/sessions", "/welcome"},
        {S::unauthenticated, B::none, false, T::none, 0, "/staff-invitation?token=ab", nullptr},
        {S::error, B::none, false, T::none, errorText, "/", "/login"},
        {S::error, B::none, false, T::none, 0, "/", "/welcome"},
        {S::error, B::none, false, T::none, errorText, "/forgot-password", nullptr},
        // Not settled yet: everything stays, back-office screens included.
        {S::initial, B::none, false, T::none, 0, "/backoffice/dashboard", nullptr},
        {S::loading, B::retail, true, T::retail, 0, "/backoffice/orders", nullptr},
        {S::initial, B::none, false, T::none, 0, "/welcome", nullptr},
        // Second factor pending.
        {S::mfaRequired, B::none, false, T::none, 0, "/login", nullptr},
        {S::mfaRequired, B::none, false, T::none, 0, "/mfa-verify", nullptr},
        {S::mfaRequired, B::none, false, T::none, 0, "/welcome", "/mfa-verify"},
        // An account without a store yet.
        {S::authenticated, B::none, false, T::none, platformStores, "/", "/store-select"},
        {S::authenticated, B::none, false, T::none, 0, "/", "/create-store"},
        {S::authenticated, B::none, false, T::none, platformStores, "/login", "/store-select"},
        {S::authenticated, B::none, false, T::none, 0, "/store-details", nullptr},
        {S::authenticated, B::none, false, T::none, 0, "/verify-email-otp", nullptr},
        {S::authenticated, B::none, false, T::none, 0, "/account/sessions", nullptr},
        // E-mail verification needs a selected store: none yet, so store selection holds.
        {S::authenticated, B::none, false, T::none, emailPending, "/store-select", nullptr},
        // A store chosen, no staff member yet.
        {S::storeSelected, B::retail, false, T::retail, 0, "/store-select", "/pin-login"},
        {S::storeSelected, B::retail, false, T::retail, 0, "/", "/pin-login"},
        {S::storeSelected, B::retail, false, T::retail, 0, "/pin-login", nullptr},
        {S::storeSelected, B::retail, false, T::retail, 0, "/complete-profile", nullptr},
        {S::storeSelected, B::retail, false, T::retail, 0, "/account/sessions", nullptr},
        // Staff signed in on a public screen: the dashboard for a retail administrator,
        // else the home location of the store.
        {S::staffLoggedIn, B::retail, true, T::retail, 0, "/pin-login", "/backoffice/dashboard"},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/pin-login", "/"},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/login?identifier=mira", "/"},
        // The dashboard's figures need a report permission, which an administrator has.
        {S::staffLoggedIn, B::retail, false, T::retail, salesReports, "/pin-login",
         "/backoffice/dashboard"},
        {S::staffLoggedIn, B::retail, false, T::retail, salesReports, "/restaurant/kds",
         "/backoffice/dashboard"},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/backoffice/dashboard", "/"},
        {S::staffLoggedIn, B::retail, false, T::retail, salesReports, "/backoffice/dashboard",
         nullptr},
        {S::staffLoggedIn, B::restaurant, true, T::restaurant, 0, "/pin-login", "/restaurant"},
        {S::staffLoggedIn, B::restaurant, false, T::restaurant, 0, "/pin-login", "/restaurant"},
        {S::staffLoggedIn, B::none, false, T::restaurant, 0, "/login", "/restaurant"},
        {S::staffLoggedIn, B::none, true, T::restaurant, 0, "/login", "/backoffice/dashboard"},
        {S::staffLoggedIn, B::none, false, T::none, 0, "/welcome", "/"},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/verify-phone", nullptr},
        // Staff elsewhere: only restaurant locations are guarded, and only for retail.
        {S::staffLoggedIn, B::retail, true, T::retail, 0, "/restaurant/kds",
         "/backoffice/dashboard"},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/restaurant/kds", "/"},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/restaurant", "/"},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/restaurants", nullptr},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/backoffice/settings", nullptr},
        {S::staffLoggedIn, B::restaurant, false, T::restaurant, 0, "/", nullptr},
        {S::staffLoggedIn, B::restaurant, false, T::restaurant, 0, "/backoffice/dashboard",
         nullptr},
        {S::staffLoggedIn, B::restaurant, false, T::restaurant, 0, "/restaurant/kds", nullptr},
        {S::staffLoggedIn, B::none, false, T::restaurant, 0, "/restaurant/kds", nullptr},
        {S::staffLoggedIn, B::retail, false, T::retail, 0, "/account/sessions", nullptr},
        // E-mail verification comes before the status rules, for every signed-in status.
        {S::storeSelected, B::retail, false, T::retail, emailPending, "/pin-login",
         "/verify-email"},
        {S::storeSelected, B::retail, false, T::retail, emailPending, "/complete-profile",
         "/verify-email"},
        {S::staffLoggedIn, B::retail, true, T::retail, emailPending, "/", "/verify-email"},
        {S::staffLoggedIn, B::none, false, T::retail, emailPending, "/", "/verify-email"},
        {S::storeSelected, B::retail, false, T::retail, emailPending, "/verify-email", nullptr},
        {S::storeSelected, B::retail, false, T::retail, emailPending, "/staff-invitation", nullptr},
        {S::staffLoggedIn, B::retail, false, T::retail, emailPending, "/account/sessions", nullptr},
        {S::storeSelected, B::retail, false, T::retail, emailPending | emailDismissed, "/pin-login",
         nullptr},
        {S::staffLoggedIn, B::restaurant, false, T::restaurant, emailPending, "/restaurant",
         nullptr},
        {S::storeSelected, B::retail, false, T::retail, emailEmpty, "/pin-login", nullptr},
        {S::unauthenticated, B::retail, false, T::retail, emailPending, "/welcome", nullptr},
        // Phone verification the same way, after the e-mail.
        {S::storeSelected, B::retail, false, T::retail, phonePending, "/pin-login",
         "/verify-phone"},
        {S::storeSelected, B::retail, false, T::retail, phonePending | phoneDismissed, "/pin-login",
         nullptr},
        {S::storeSelected, B::retail, false, T::retail, phonePending | emailPending,
         "/verify-phone", "/verify-email"},
        // Profile completion before both verifications; never for restaurants.
        {S::storeSelected, B::retail, false, T::retail, emailMissing, "/pin-login",
         "/complete-profile"},
        {S::storeSelected, B::retail, false, T::retail, emailMissing, "/verify-email-otp", nullptr},
        {S::storeSelected, B::retail, false, T::retail, emailMissing | emailPending,
         "/verify-email", "/complete-profile"},
        {S::staffLoggedIn, B::retail, false, T::retail, emailMissing, "/account/sessions", nullptr},
        {S::storeSelected, B::restaurant, false, T::restaurant, emailMissing, "/pin-login",
         nullptr},
        {S::unauthenticated, B::retail, false, T::retail, emailMissing, "/login", nullptr},
        // The invitation stays whatever the state.
        {S::mfaRequired, B::none, false, T::none, 0, "/staff-invitation", nullptr},
        {S::storeSelected, B::retail, false, T::retail, emailMissing, "/staff-invitation", nullptr},
    };

    for (const Case &c : cases) {
        const AuthState session = sessionOf(c);
        SCOPED_TRACE(describe(c, session).toStdString());
        const std::optional<QString> answer = sessionRedirect(session, at(c.location));
        if (!c.target) {
            EXPECT_EQ(answer, std::nullopt);
            continue;
        }
        EXPECT_EQ(answer, QString::fromUtf8(c.target));
        if (answer) {
            EXPECT_EQ(sessionRedirect(session, at(*answer)), std::nullopt)
                << "the answer is redirected again";
        }
    }
}

TEST(SignInRedirectTest, HomeLocationFollowsTheBackendBeforeTheStoreType)
{
    const auto home = [](std::optional<StoreBackend> backend, std::optional<StoreType> type) {
        AuthState::Fields f;
        f.selectedStoreBackend = backend;
        if (type)
            f.selectedStore = StoreModel({.id = "7", .name = "Reef", .storeType = *type});
        return sessionHomeLocation(AuthState(std::move(f)));
    };
    EXPECT_EQ(home(StoreBackend::retail, StoreType::restaurant), "/");
    EXPECT_EQ(home(StoreBackend::restaurant, StoreType::retail), "/restaurant");
    EXPECT_EQ(home(std::nullopt, StoreType::restaurant), "/restaurant");
    EXPECT_EQ(home(std::nullopt, StoreType::grocery), "/");
    EXPECT_EQ(home(std::nullopt, std::nullopt), "/");
}
