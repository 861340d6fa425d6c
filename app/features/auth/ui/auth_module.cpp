// The sign-in road's screens, the staff sign-in, account recovery, the account's own sessions and
// the staff invitation. Registered with the router at start-up.

#include "features/auth/ui/account_sessions_screen.h"
#include "features/auth/ui/onboarding_screens.h"
#include "features/auth/ui/password_reset_screens.h"
#include "features/auth/ui/profile_email_screens.h"
#include "features/auth/ui/sign_in_screens.h"
#include "features/auth/ui/staff_invitation_screen.h"
#include "features/auth/ui/staff_sign_in_screens.h"
#include "ui_common/router/screen_module.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const ScreenModule kAuthScreenModule(
    u"auth"_s,
    {u"WelcomeScreen"_s, u"LoginScreen"_s, u"MfaVerifyScreen"_s, u"StoreSelectScreen"_s,
     u"PinLoginScreen"_s, u"RegisterScreen"_s, u"VerifyEmailScreen"_s, u"VerifyPhoneScreen"_s,
     u"CreateStoreScreen"_s, u"StoreDetailsScreen"_s, u"SetupCompleteScreen"_s,
     u"ForgotPasswordScreen"_s, u"VerifyPasswordResetOtpScreen"_s, u"ResetPasswordScreen"_s,
     u"CompleteProfileScreen"_s, u"VerifyEmailOtpScreen"_s, u"AccountSessionsScreen"_s,
     u"StaffInvitationScreen"_s},
    [](ScreenRegistry &registry, ProviderContainer &container) {
        addSignInScreens(registry, container);
        addStaffSignInScreens(registry, container);
        addOnboardingScreens(registry, container);
        addPasswordResetScreens(registry, container);
        addProfileEmailScreens(registry, container);
        addAccountSessionsScreen(registry, container);
        addStaffInvitationScreen(registry, container);
    });

} // namespace

} // namespace kelvra
