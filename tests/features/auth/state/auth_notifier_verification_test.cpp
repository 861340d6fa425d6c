// Verification, e-mail change and password recovery through the real holder: what each sends
// with the account token, what it changes on success, and that a failure changes only the text.

#include "features/auth/state/auth_provider.h"

#include "features/auth/state/session_answers.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/failure_of.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace kelvra::test::answers;

namespace {

class AuthNotifierVerificationTest : public SessionHolderFixture {
protected:
    AuthNotifierVerificationTest()
    {
        store->setAsync(true);
        store->set(StorageKeys::kelvraAccessToken, QStringLiteral("acc-1"));
        store->set(StorageKeys::profileIncomplete, QStringLiteral(R"({"email":true})"));
    }

    static AuthState storeSelected()
    {
        return signedInAccount().copyWith({
            .status = AuthStatus::storeSelected,
            .user = UserModel({.id = "u1", .name = "Aisha", .email = "old@shop.mv"}),
            .selectedStore = StoreModel({.id = "4", .name = "Male Mart"}),
            .profileIncomplete = FlagMap{{QStringLiteral("email"), true}},
            .profileCompletionDismissed = true,
        });
    }
};

struct Operation {
    const char *name;
    const char *path;
    std::function<QCoro::Task<bool>(AuthNotifier &)> call;
    Json answer;
    bool result;
    const char *sent; // the body as it goes out
    std::function<AuthState(const AuthState &)> change;
};

} // namespace

TEST_F(AuthNotifierVerificationTest, EachOperationSendsItsRequestAndChangesOnlyItsFlags)
{
    const Operation operations[] = {
        {"request e-mail verification", "/api/auth/email/verify/request",
         [](AuthNotifier &n) { return n.requestEmailVerification(); },
         Json{{"already_verified", true}}, true, "{}", [](const AuthState &s) { return s; }},
        {"confirm e-mail verification", "/api/auth/email/verify/confirm",
         [](AuthNotifier &n) { return n.confirmEmailVerification(QStringLiteral(" 123456 ")); },
         Json::object(), true, R"({"code":"123456"})",
         [](const AuthState &s) {
             return s.copyWith({.platformUser = s.platformUser()->copyWith({.emailVerified = true}),
                                .emailVerificationDismissed = true});
         }},
        {"request phone verification", "/api/auth/phone/verify/request",
         [](AuthNotifier &n) { return n.requestPhoneVerification(); }, Json::object(), true, "{}",
         [](const AuthState &s) { return s; }},
        {"confirm phone verification", "/api/auth/phone/verify/confirm",
         [](AuthNotifier &n) { return n.confirmPhoneVerification(QStringLiteral("654321\n")); },
         Json::object(), true, R"({"code":"654321"})",
         [](const AuthState &s) {
             return s.copyWith({.platformUser = s.platformUser()->copyWith({.phoneVerified = true}),
                                .phoneVerificationDismissed = true});
         }},
        {"change e-mail", "/api/auth/email/change",
         [](AuthNotifier &n) { return n.updateKelvraAuthEmail(QStringLiteral(" new@shop.mv")); },
         Json::object(), true, R"({"email":" new@shop.mv"})", [](const AuthState &s) { return s; }},
        {"confirm e-mail change", "/api/auth/email/change/confirm",
         [](AuthNotifier &n) {
             return n.confirmEmailChange(QStringLiteral(" 777 "), QStringLiteral("new@shop.mv"));
         },
         Json::object(), true, R"({"email":"new@shop.mv","code":"777"})",
         [](const AuthState &s) {
             return s.copyWith({
                 .user = s.user()->copyWith({.email = QStringLiteral("new@shop.mv")}),
                 .platformUser =
                     s.platformUser()->copyWith({.email = QStringLiteral("new@shop.mv")}),
                 .profileIncomplete = std::nullopt,
                 .profileCompletionDismissed = false,
             });
         }},
    };

    for (const Operation &op : operations) {
        SCOPED_TRACE(op.name);
        start(storeSelected().copyWith({.errorMessage = QStringLiteral("earlier failure")}));
        const AuthState before = state();
        auth.clearRequests();

        // A failure changes nothing but the text.
        auth.onJson("POST", op.path, Json{{"message", "The code has expired."}}, 422);
        EXPECT_FALSE(await(op.call(*holder)));
        EXPECT_EQ(state(),
                  before.copyWith({.errorMessage = QStringLiteral("The code has expired.")}));

        auth.onJson("POST", op.path, op.answer);
        EXPECT_EQ(await(op.call(*holder)), op.result);
        EXPECT_EQ(state(), op.change(before).copyWith({.errorMessage = std::nullopt}));

        const RecordedRequest sent = auth.lastRequest();
        EXPECT_EQ(sent.path, QString::fromLatin1(op.path));
        EXPECT_EQ(sent.header("authorization"), QByteArray("Bearer acc-1"));
        EXPECT_EQ(sent.json().is_null() ? std::string("{}") : sent.json().dump(), op.sent);
    }
    EXPECT_FALSE(store->contains(StorageKeys::profileIncomplete));
}

TEST_F(AuthNotifierVerificationTest, PasswordRecoveryFallsBackToItsOwnSentences)
{
    start(AuthState({.status = AuthStatus::unauthenticated}));
    auth.onJson("POST", "/api/auth/password/forgot", Json::object());
    auth.onJson("POST", "/api/auth/password/reset", Json::object());
    auth.onJson("POST", "/api/auth/password/verify-otp", Json::object());

    EXPECT_EQ(await(holder->requestPasswordReset(QStringLiteral("+9607771234"))),
              QStringLiteral("If an account exists, a password reset code has been sent."));
    EXPECT_EQ(
        await(holder->submitPasswordReset("n3w-Pass", "n3w-Pass", "reset-1")),
        QStringLiteral("Password reset successfully. Please sign in with your new password."));
    EXPECT_EQ(userMessage(failureOf(holder->verifyPasswordResetOtp("aisha@shop.mv", "1234"))),
              QStringLiteral("Server did not return a reset token. Please try again."));

    auth.onJson("POST", "/api/auth/password/verify-otp", Json{{"reset_token", "reset-1"}});
    EXPECT_EQ(await(holder->verifyPasswordResetOtp("aisha@shop.mv", "1234")),
              QStringLiteral("reset-1"));
    EXPECT_EQ(auth.lastRequest().json().dump(), R"({"identifier":"aisha@shop.mv","otp":"1234"})");

    // A refusal reaches the screen as a plain failure with the server's sentence.
    auth.onJson("POST", "/api/auth/password/forgot", Json{{"message", "Slow down."}}, 429);
    EXPECT_EQ(userMessage(failureOf(holder->requestPasswordReset("aisha@shop.mv"))),
              QStringLiteral("Slow down."));
    EXPECT_EQ(state().status(), AuthStatus::unauthenticated);
}
