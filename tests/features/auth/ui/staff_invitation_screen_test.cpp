// The staff invitation page offscreen against the demo's loopback restaurant backend and
// authentication service: the link's token check, the preview shown as typed, creating the
// invited account, the code, accepting without the terminal's restaurant session, and the
// temporary session signed out on every way off the page.

#include "features/auth/state/auth_provider.h"
#include "features/auth/state/staff_invitation_controller.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/sign_in_screens.h"
#include "features/auth/ui/staff_invitation_screen.h"
#include "features/auth/ui/version_override.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/log_capture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kPreviewPath = u"/api/v1/staff-invitations/preview"_s;
const QString kAcceptPath = u"/api/v1/staff-invitations/accept"_s;
const QString kInvitationLoginPath = u"/api/auth/login"_s;
const QString kInvitationLogoutPath = u"/api/auth/logout"_s;
const QString kInvitedEmail = u"hassan@kelvra.test"_s;

QString demoInvitationToken()
{
    return demo::staffInvitationToken(demo::bistroStaffId(demo::kInvitedStaffNumber));
}

class StaffInvitationScreenTest : public BackendSessionFixture {
protected:
    StaffInvitationScreenTest()
    {
        applyTheme(*qApp, AppTheme::light());
        overrideVersion(container, true);
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::ofThisBuild(); });
        auth.setClock(clock);
        registerDemoRoutes(retail, restaurant, auth);
        // The terminal holds a restaurant session the invitation must not carry.
        store->set(QString(StorageKeys::authTokenRestaurant), u"terminal-restaurant-token"_s);
        store->set(QString(StorageKeys::selectedRestaurantId),
                   QString::fromLatin1(demo::kBistroId));
        container.read(authProvider);
        EXPECT_TRUE(waitUntil([&] {
            return container.read(authProvider).status() != AuthStatus::initial &&
                   container.read(authProvider).status() != AuthStatus::loading;
        }));
    }
    ~StaffInvitationScreenTest() override
    {
        view.reset();
        QCoreApplication::processEvents();
    }

    StaffInvitationScreen *open(const QString &token)
    {
        router = container.read(routerProvider);
        router->go(u"/staff-invitation?token="_s +
                   QString::fromLatin1(QUrl::toPercentEncoding(token)));
        ScreenRegistry registry;
        addSignInScreens(registry, container);
        addStaffInvitationScreen(registry, container);
        view = std::make_unique<RouterView>(*router, std::move(registry));
        view->resize(600, 1000);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(waitUntil([&] { return page() != nullptr; }))
            << router->location().toStdString();
        StaffInvitationScreen *screen = page();
        if (screen)
            EXPECT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
        return screen;
    }
    StaffInvitationScreen *page() const
    {
        return view ? qobject_cast<StaffInvitationScreen *>(view->currentPage()) : nullptr;
    }
    void click(StaffInvitationScreen *screen, QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    }
    static void type(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // The preview route answering for `email` under the demo link's token.
    void previewFor(const QString &email, const char *restaurantName = "Kelvra Demo Bistro")
    {
        restaurant.onJson("POST", kPreviewPath,
                          Json{{"success", true},
                               {"data",
                                {{"restaurant_name", restaurantName},
                                 {"role", "server"},
                                 {"email", email.toStdString()},
                                 {"first_name", "Aisha"}}}});
    }

    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};

TEST_F(StaffInvitationScreenTest, ALinkWhoseTokenIsNotSixtyFourCharactersLongSendsNothing)
{
    for (const QString &token : {QString(), QString(63, u'a'), QString(65, u'a')}) {
        StaffInvitationScreen *screen = open(token);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->errorLabel()->text(),
                  u"This invitation link is invalid. Ask your manager for a new invitation."_s)
            << token.size();
        ASSERT_TRUE(screen->tryAgainButton()->isVisibleTo(screen));
        click(screen, screen->tryAgainButton());
        EXPECT_EQ(screen->errorLabel()->text(),
                  u"This invitation link is invalid. Ask your manager for a new invitation."_s);
        EXPECT_FALSE(screen->joinLabel()->isVisibleTo(screen));
        view.reset();
    }
    EXPECT_EQ(restaurant.count("POST", kPreviewPath), 0);

    // The right length reaches the backend, which refuses one it does not know.
    StaffInvitationScreen *screen = open(QString(64, u'a'));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(restaurant.count("POST", kPreviewPath), 1);
    EXPECT_EQ(screen->errorLabel()->text(), u"This invitation is not valid any more."_s);
    EXPECT_TRUE(screen->tryAgainButton()->isVisibleTo(screen));
    saveSnapshot(view.get(), u"staff_invitation_invalid"_s);
}

TEST_F(StaffInvitationScreenTest, TheInvitedMemberCreatesTheAccountVerifiesTheAddressAndAccepts)
{
    const LogCapture log("kelvra.HTTP");
    StaffInvitationScreen *screen = open(demoInvitationToken());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->joinLabel()->text(), u"Join Kelvra Demo Bistro"_s);
    EXPECT_EQ(screen->roleLabel()->text(), u"Role: cook\nInvited email: "_s + kInvitedEmail);
    EXPECT_EQ(screen->emailField()->text(), kInvitedEmail);
    EXPECT_TRUE(screen->emailField()->isReadOnly());
    EXPECT_EQ(screen->signInButton()->label(), u"Sign in to review"_s);
    EXPECT_FALSE(screen->firstNameField()->isVisibleTo(screen));
    saveSnapshot(view.get(), u"staff_invitation"_s);

    QTest::mouseClick(screen->createSegment(), Qt::LeftButton);
    EXPECT_TRUE(screen->firstNameField()->isVisibleTo(screen));
    EXPECT_EQ(screen->firstNameField()->text(), QString()) << "the preview names no first name";
    EXPECT_EQ(screen->signInButton()->label(), u"Create my account"_s);
    type(screen->confirmationField(), u"x"_s);
    click(screen, screen->signInButton());
    EXPECT_EQ(screen->firstNameError()->text(), u"Enter your first name"_s);
    EXPECT_EQ(screen->passwordError()->text(), u"Enter your password"_s);
    EXPECT_EQ(screen->confirmationError()->text(), u"Passwords do not match"_s);
    EXPECT_EQ(auth.count("POST", u"/api/auth/register"_s), 0);

    type(screen->firstNameField(), u" Hassan "_s);
    type(screen->lastNameField(), u"Nizam"_s);
    const QString password = u"Kitchen#2024 "_s;
    type(screen->passwordField(), password);
    type(screen->confirmationField(), password);
    click(screen, screen->signInButton());
    ASSERT_EQ(auth.count("POST", u"/api/auth/register"_s), 1)
        << screen->errorLabel()->text().toStdString();
    const Json registered = auth.requests("POST", u"/api/auth/register"_s).first().json();
    EXPECT_EQ(fieldOf(registered, "email"), kInvitedEmail.toStdString());
    EXPECT_EQ(fieldOf(registered, "first_name"), "Hassan");
    EXPECT_EQ(fieldOf(registered, "password"), password.toStdString()) << "as typed";
    const RecordedRequest login = auth.requests("POST", kInvitationLoginPath).last();
    EXPECT_EQ(fieldOf(login.json(), "identifier"), kInvitedEmail.toStdString());
    EXPECT_EQ(fieldOf(login.json(), "device_name"), "Kelvra POS - windows");

    ASSERT_EQ(screen->controller().stage(), StaffInvitationController::Stage::verification)
        << screen->errorLabel()->text().toStdString();
    EXPECT_EQ(screen->verificationLine()->text(), u"Verify your invited email before accepting."_s);
    EXPECT_EQ(screen->informationLabel()->text(),
              u"A verification code was sent to your email. Use the latest code."_s);
    EXPECT_TRUE(screen->resendButton()->isVisibleTo(screen));
    EXPECT_EQ(screen->passwordField()->text(), QString());
    saveSnapshot(view.get(), u"staff_invitation_code"_s);

    click(screen, screen->verifyButton());
    EXPECT_EQ(screen->errorLabel()->text(), u"Enter your verification code."_s);
    type(screen->codeField(), u"000000"_s);
    click(screen, screen->verifyButton());
    EXPECT_FALSE(screen->errorLabel()->text().isEmpty());
    EXPECT_EQ(screen->controller().stage(), StaffInvitationController::Stage::verification);
    type(screen->codeField(), u" "_s + QString::fromLatin1(demo::kVerificationCode));
    click(screen, screen->verifyButton());
    ASSERT_EQ(screen->controller().stage(), StaffInvitationController::Stage::readyToAccept)
        << screen->errorLabel()->text().toStdString();
    EXPECT_TRUE(screen->acceptButton()->isVisibleTo(screen));

    EXPECT_EQ(auth.count("POST", kInvitationLogoutPath), 0);
    click(screen, screen->acceptButton());
    ASSERT_TRUE(screen->controller().isAccepted()) << screen->errorLabel()->text().toStdString();
    EXPECT_EQ(screen->acceptedLine()->text(),
              u"You can now sign in to Kelvra Demo Bistro with your KelVra account. Your access "
              "follows your assigned role."_s);
    const RecordedRequest accepted = restaurant.requests("POST", kAcceptPath).first();
    EXPECT_EQ(fieldOf(accepted.json(), "token"), demoInvitationToken().toStdString());
    const QString temporary = json::textOf(fieldOf(accepted.json(), "access_token"));
    ASSERT_FALSE(temporary.isEmpty());
    for (const RecordedRequest &sent :
         restaurant.requests("POST", kPreviewPath) + restaurant.requests("POST", kAcceptPath)) {
        EXPECT_TRUE(sent.header("authorization").isEmpty()) << sent.path.toStdString();
        EXPECT_TRUE(sent.header("x-restaurant-id").isEmpty()) << sent.path.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kInvitationLogoutPath) == 1; }));
    EXPECT_EQ(auth.requests("POST", kInvitationLogoutPath).first().header("authorization"),
              "Bearer " + temporary.toUtf8());
    EXPECT_FALSE(store->value(QString(StorageKeys::kelvraAccessToken)).has_value())
        << "the temporary session never becomes the terminal's";
    saveSnapshot(view.get(), u"staff_invitation_accepted"_s);

    click(screen, screen->continueButton());
    EXPECT_EQ(router->location(), u"/login"_s);
    for (const QString &secret : {temporary, password.trimmed(), demoInvitationToken()})
        EXPECT_FALSE(log.all().contains(secret)) << secret.toStdString();

    // The link is used up.
    StaffInvitationScreen *again = open(demoInvitationToken());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->errorLabel()->text(), u"This invitation is not valid any more."_s);
}

TEST_F(StaffInvitationScreenTest, ASecondFactorLeadsToTheCodeAndSignInAgainReturnsToTheForm)
{
    const struct {
        const char *method;
        QString line;
        bool resend;
    } cases[] = {
        {"totp", u"Complete two-step verification using your authenticator or recovery code."_s,
         false},
        {"email", u"Complete two-step verification using your verification code."_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        auth.onJson(
            "POST", kInvitationLoginPath,
            Json{{"requires_mfa", true}, {"mfa_token", "demo-mfa.1002"}, {"mfa_method", c.method}});
        StaffInvitationScreen *screen = open(demoInvitationToken());
        ASSERT_NE(screen, nullptr);
        type(screen->passwordField(), QString::fromLatin1(demo::kPassword));
        click(screen, screen->signInButton());
        ASSERT_EQ(screen->controller().stage(), StaffInvitationController::Stage::verification);
        EXPECT_EQ(screen->verificationLine()->text(), c.line);
        EXPECT_EQ(screen->resendButton()->isVisibleTo(screen), c.resend);
        EXPECT_EQ(screen->passwordField()->text(), QString());
        if (c.resend) {
            click(screen, screen->resendButton());
            EXPECT_EQ(auth.count("POST", u"/api/auth/mfa/login/email/request"_s), 1);
            EXPECT_EQ(screen->informationLabel()->text(),
                      u"Code requested. Check your messages."_s);
        }
        click(screen, screen->signInAgainButton());
        EXPECT_EQ(screen->controller().stage(), StaffInvitationController::Stage::credentials);
        EXPECT_EQ(screen->emailField()->text(), kInvitedEmail);
        EXPECT_EQ(screen->passwordField()->text(), QString());
        view.reset();
    }
    QTest::qWait(20);
    EXPECT_EQ(auth.count("POST", kInvitationLogoutPath), 0) << "a challenge is no session";
}

TEST_F(StaffInvitationScreenTest, AVerifiedAccountGoesStraightToAcceptAndLeavingSignsItOut)
{
    previewFor(QString::fromLatin1(demo::kEmail));
    StaffInvitationScreen *screen = open(demoInvitationToken());
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(screen->createSegment(), Qt::LeftButton);
    EXPECT_EQ(screen->firstNameField()->text(), u"Aisha"_s) << "prefilled from the preview";
    QTest::mouseClick(screen->signInSegment(), Qt::LeftButton);
    type(screen->passwordField(), QString::fromLatin1(demo::kPassword));
    click(screen, screen->signInButton());
    ASSERT_EQ(screen->controller().stage(), StaffInvitationController::Stage::readyToAccept)
        << screen->errorLabel()->text().toStdString();
    EXPECT_FALSE(screen->informationLabel()->isVisibleTo(screen));

    // A refused acceptance keeps the session for another try.
    restaurant.onJson("POST", kAcceptPath, Json{{"message", "The invitation has expired."}}, 410);
    click(screen, screen->acceptButton());
    EXPECT_EQ(screen->errorLabel()->text(), u"The invitation has expired."_s);
    EXPECT_TRUE(screen->controller().hasTemporarySession());
    EXPECT_EQ(auth.count("POST", kInvitationLogoutPath), 0);

    view.reset();
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kInvitationLogoutPath) == 1; }));
    EXPECT_TRUE(auth.requests("POST", kInvitationLogoutPath)
                    .first()
                    .header("authorization")
                    .startsWith("Bearer "));
}

TEST_F(StaffInvitationScreenTest, ASignInThatAnswersAfterThePageWentIsSignedOutAtOnce)
{
    previewFor(QString::fromLatin1(demo::kEmail));
    auth.onFilter("POST", kInvitationLoginPath,
                  [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                      return next().withDelay(std::chrono::seconds(5));
                  });
    StaffInvitationScreen *screen = open(demoInvitationToken());
    ASSERT_NE(screen, nullptr);
    type(screen->passwordField(), QString::fromLatin1(demo::kPassword));
    QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kInvitationLoginPath) == 1; }));
    view.reset();
    clock.advance(std::chrono::seconds(6));
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kInvitationLogoutPath) == 1; }));
    EXPECT_EQ(auth.count("POST", u"/api/auth/email/verify/request"_s), 0);
}

TEST_F(StaffInvitationScreenTest, ThePreviewIsShownAsTypedAndRefusedFieldsOneALine)
{
    previewFor(kInvitedEmail, "<b>Bistro</b><img src='x'>");
    StaffInvitationScreen *screen = open(demoInvitationToken());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->joinLabel()->text(), u"Join <b>Bistro</b><img src='x'>"_s);
    for (QLabel *label : {screen->joinLabel(), screen->roleLabel(), screen->acceptedLine(),
                          screen->errorLabel(), screen->informationLabel()})
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();

    auth.onJson("POST", u"/api/auth/register"_s,
                Json{{"message", "The given data was invalid."},
                     {"errors",
                      {{"email", {"The email has already been taken."}},
                       {"password", {"Too short.", "Too common."}}}}},
                422);
    QTest::mouseClick(screen->createSegment(), Qt::LeftButton);
    type(screen->lastNameField(), u"Nizam"_s);
    type(screen->passwordField(), u"short"_s);
    type(screen->confirmationField(), u"short"_s);
    click(screen, screen->signInButton());
    EXPECT_EQ(screen->errorLabel()->text(),
              u"The email has already been taken.\nToo short.\nToo common."_s);
    EXPECT_EQ(screen->lastNameField()->text(), u"Nizam"_s) << "the form keeps its entries";
    EXPECT_EQ(screen->controller().stage(), StaffInvitationController::Stage::credentials);
}

} // namespace
