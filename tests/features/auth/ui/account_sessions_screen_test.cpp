// The account sessions page offscreen against the demo's loopback authentication service: the
// person's own sign-in beside the terminal's, the list without the verification session, the
// revocations with their question and the terminal check, and the end of the verification
// session when the page goes, also when its sign-in answers only after that.

#include "features/auth/state/account_sessions_controller.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/account_sessions_screen.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/sign_in_screens.h"
#include "features/auth/ui/version_override.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/log_capture.h"
#include "support/scoped_time_zone.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/phone/phone_number_field.h"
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

const QString kLoginPath = u"/api/auth/login"_s;
const QString kMfaVerifyPath = u"/api/auth/mfa/login/verify"_s;
const QString kSessionsPath = u"/api/auth/sessions"_s;
const QString kLogoutPath = u"/api/auth/logout"_s;

QByteArray bearerOf(const RecordedRequest &request)
{
    return request.header("authorization");
}

class AccountSessionsScreenTest : public BackendSessionFixture {
protected:
    AccountSessionsScreenTest()
    {
        applyTheme(*qApp, AppTheme::light());
        overrideVersion(container, true);
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::ofThisBuild(); });
        auth.setClock(clock);
        registerDemoRoutes(retail, restaurant, auth);
        // On before the connections are made: what the log keeps is under test.
        logEnabled = true;
        container.read(authProvider);
        EXPECT_TRUE(waitUntil(
            [&] { return container.read(authProvider).status() == AuthStatus::unauthenticated; }));
    }
    ~AccountSessionsScreenTest() override
    {
        view.reset();
        QCoreApplication::processEvents();
    }

    // The terminal's own sign-in, under the shared owner's account.
    void signInTerminal()
    {
        ASSERT_TRUE(await(container.notifier(authProvider)
                              ->platformLogin(QString::fromLatin1(demo::kEmail),
                                              QString::fromLatin1(demo::kPassword))));
        ASSERT_TRUE(waitUntil([&] { return container.notifier(authProvider)->tasks().isIdle(); }));
        auth.clearRequests();
    }
    // The secure store's writes and deletions since the last clearCalls().
    QStringList storeChanges() const
    {
        QStringList changes;
        for (const QString &call : store->callLogWithoutSessionReads()) {
            if (!call.startsWith(u"read "_s))
                changes << call;
        }
        return changes;
    }
    QMap<QString, QString> storedValues() const
    {
        QMap<QString, QString> values;
        for (const QString &key : store->keys())
            values.insert(key, store->value(key).value_or(QString()));
        return values;
    }
    AccountSessionsScreen *open()
    {
        router = container.read(routerProvider);
        router->go(u"/account/sessions"_s);
        ScreenRegistry registry;
        addSignInScreens(registry, container);
        addAccountSessionsScreen(registry, container);
        view = std::make_unique<RouterView>(*router, std::move(registry));
        view->resize(760, 960);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(waitUntil([&] { return page() != nullptr; }))
            << router->location().toStdString();
        return page();
    }
    AccountSessionsScreen *page() const
    {
        return qobject_cast<AccountSessionsScreen *>(view->currentPage());
    }
    void typeCredentials(AccountSessionsScreen *screen, const QString &email,
                         const QString &password)
    {
        screen->emailField()->clear();
        QTest::keyClicks(screen->emailField(), email);
        screen->passwordField()->clear();
        QTest::keyClicks(screen->passwordField(), password);
    }
    void verify(AccountSessionsScreen *screen)
    {
        QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    }
    // The page, verified with the demo account's own sign-in.
    AccountSessionsScreen *openVerified()
    {
        AccountSessionsScreen *screen = open();
        if (!screen)
            return nullptr;
        typeCredentials(screen, QString::fromLatin1(demo::kEmail),
                        QString::fromLatin1(demo::kPassword));
        verify(screen);
        EXPECT_TRUE(screen->controller().isVerified())
            << screen->errorLabel()->text().toStdString();
        return screen;
    }
    ConfirmDialog *question()
    {
        ConfirmDialog *found = nullptr;
        waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<ConfirmDialog *>(top);
                    dialog && dialog->isVisible())
                    found = dialog;
                for (ConfirmDialog *child : top->findChildren<ConfirmDialog *>()) {
                    if (child->isVisible())
                        found = child;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    QByteArray verificationBearer() const
    {
        const QList<RecordedRequest> listed = auth.requests("GET", kSessionsPath);
        return listed.isEmpty() ? QByteArray() : bearerOf(listed.last());
    }

    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};

TEST_F(AccountSessionsScreenTest, TheOwnAccountListsOtherSessionsSignsThemOutAndEndsOnLeaving)
{
    const LogCapture log("kelvra.HTTP");
    signInTerminal();
    const QMap<QString, QString> terminalTokens = storedValues();
    store->clearCalls();
    AccountSessionsScreen *screen = open();
    ASSERT_NE(screen, nullptr);

    const struct {
        QString email;
        QString problem;
    } refused[] = {
        {u"   "_s, u"Please enter your email"_s},
        {u"demo.kelvra.test"_s, u"Please enter a valid email"_s},
    };
    for (const auto &c : refused) {
        typeCredentials(screen, c.email, QString::fromLatin1(demo::kPassword));
        verify(screen);
        EXPECT_EQ(screen->emailError()->text(), c.problem) << c.email.toStdString();
        EXPECT_TRUE(screen->emailError()->isVisibleTo(screen));
    }
    typeCredentials(screen, QString::fromLatin1(demo::kEmail), QString());
    verify(screen);
    EXPECT_EQ(screen->passwordError()->text(), u"Enter your password."_s);
    EXPECT_EQ(auth.count("POST", kLoginPath), 0) << "the form stops before any request";

    typeCredentials(screen, u"  "_s + QString::fromLatin1(demo::kEmail) + u" "_s,
                    QString::fromLatin1(demo::kPassword));
    verify(screen);
    ASSERT_TRUE(screen->controller().isVerified()) << screen->errorLabel()->text().toStdString();
    const RecordedRequest login = auth.requests("POST", kLoginPath).last();
    EXPECT_EQ(fieldOf(login.json(), "device_name"), "Kelvra POS - Account verification");
    EXPECT_EQ(fieldOf(login.json(), "identifier"), demo::kEmail);
    EXPECT_EQ(screen->passwordField()->text(), QString());
    EXPECT_EQ(screen->accountLabel()->text(), u"Account: "_s + QString::fromLatin1(demo::kEmail));

    // The verification session itself is not listed.
    ASSERT_EQ(screen->sessionCards().size(), 1);
    const QStringList card = shownTexts(screen->sessionCards().first());
    EXPECT_TRUE(card.contains(u"Back-office phone"_s)) << card.join(u" | "_s).toStdString();
    EXPECT_TRUE(card.contains(u"IP: 10.0.0.23"_s));
    EXPECT_FALSE(shownTexts(screen).contains(u"Kelvra POS - windows"_s));
    EXPECT_FALSE(screen->emptyLabel()->isVisibleTo(screen));
    EXPECT_TRUE(screen->revokeAllButton()->isEnabled());
    const QByteArray bearer = verificationBearer();
    ASSERT_FALSE(bearer.isEmpty());
    saveSnapshot(view.get(), u"account_sessions"_s);

    // Cancelling the question sends nothing.
    QTest::mouseClick(screen->revokeAllButton(), Qt::LeftButton);
    ConfirmDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    const QStringList asked = shownTexts(ask);
    EXPECT_TRUE(asked.contains(u"Sign out all listed sessions?"_s))
        << asked.join(u" | "_s).toStdString();
    EXPECT_TRUE(asked.contains(AccountSessionsController::revokeQuestion(std::nullopt).text));
    EXPECT_EQ(ask->confirmButton()->text(), u"Sign out"_s);
    saveOverHost(view.get(), ask, u"account_sessions_question"_s);
    ask->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    EXPECT_EQ(auth.count("DELETE", kSessionsPath), 0);

    const int checksBefore = auth.count("GET", u"/api/auth/me"_s);
    QTest::mouseClick(screen->revokeAllButton(), Qt::LeftButton);
    ask = question();
    ASSERT_NE(ask, nullptr);
    ask->confirmButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return screen->tasks().isIdle() && !screen->controller().isBusy(); }));
    ASSERT_EQ(auth.count("DELETE", kSessionsPath), 1);
    EXPECT_EQ(bearerOf(auth.requests("DELETE", kSessionsPath).first()), bearer);
    EXPECT_TRUE(waitUntil([&] { return auth.count("GET", u"/api/auth/me"_s) > checksBefore; }))
        << "the terminal's own session is checked after a revocation";
    EXPECT_EQ(screen->informationLabel()->text(),
              u"Revoked. Connected POS sessions will be signed out; offline devices must "
              "reconnect."_s);
    EXPECT_TRUE(screen->sessionCards().isEmpty());
    EXPECT_TRUE(screen->emptyLabel()->isVisibleTo(screen));
    EXPECT_FALSE(screen->revokeAllButton()->isEnabled());
    saveSnapshot(view.get(), u"account_sessions_none_left"_s);

    EXPECT_EQ(auth.count("POST", kLogoutPath), 0);
    view.reset();
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kLogoutPath) == 1; }));
    EXPECT_EQ(bearerOf(auth.requests("POST", kLogoutPath).first()), bearer);
    EXPECT_EQ(storedValues(), terminalTokens) << "the terminal's sign-in is untouched";
    EXPECT_EQ(storeChanges(), QStringList());
    EXPECT_EQ(container.read(authProvider).status(), AuthStatus::authenticated);
    const QString token = QString::fromUtf8(bearer.mid(7));
    for (const QString &secret : {token, QString::fromLatin1(demo::kPassword)})
        EXPECT_FALSE(log.all().contains(secret)) << secret.toStdString();
}

TEST_F(AccountSessionsScreenTest, OneSessionIsSignedOutByItsIdAndLeavingUnverifiedSendsNothing)
{
    signInTerminal();
    AccountSessionsScreen *screen = openVerified();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->sessionCards().size(), 1);
    auto *signOut =
        screen->sessionCards().first()->findChild<QPushButton *>(u"revokeSessionButton"_s);
    ASSERT_NE(signOut, nullptr);
    QTest::mouseClick(signOut, Qt::LeftButton);
    ConfirmDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    const QStringList asked = shownTexts(ask);
    EXPECT_TRUE(asked.contains(u"Sign out this session?"_s));
    EXPECT_TRUE(asked.contains(u"Back-office phone will be signed out. This can also sign out this "
                               "POS terminal. Offline devices are signed out when they reconnect. "
                               "Unsynced sales are preserved."_s))
        << asked.join(u" | "_s).toStdString();
    ask->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return auth.count("DELETE", u"/api/auth/sessions/:id"_s) == 1; }));
    EXPECT_EQ(auth.requests("DELETE", u"/api/auth/sessions/:id"_s).first().path,
              u"/api/auth/sessions/s-1001-phone"_s);
    ASSERT_TRUE(waitUntil(
        [&] { return screen->sessionCards().isEmpty() && !screen->controller().isBusy(); }));

    // A second visit that never verifies ends nothing.
    view.reset();
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kLogoutPath) == 1; }));
    auth.clearRequests();
    AccountSessionsScreen *again = open();
    ASSERT_NE(again, nullptr);
    view.reset();
    QTest::qWait(50);
    EXPECT_EQ(auth.count("POST", kLogoutPath), 0);
}

TEST_F(AccountSessionsScreenTest, ASecondFactorAsksForTheCodeAndOffersResendOnlyForMailOrSms)
{
    signInTerminal();
    AccountSessionsScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    typeCredentials(screen, QString::fromLatin1(demo::kMfaEmail),
                    QString::fromLatin1(demo::kPassword));
    verify(screen);
    ASSERT_TRUE(screen->controller().challenge().has_value());
    EXPECT_TRUE(screen->codeField()->isVisibleTo(screen));
    EXPECT_FALSE(screen->passwordField()->isVisibleTo(screen));
    EXPECT_EQ(screen->passwordField()->text(), QString());
    EXPECT_TRUE(screen->resendButton()->isVisibleTo(screen));
    saveSnapshot(view.get(), u"account_sessions_code"_s);

    QTest::mouseClick(screen->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    EXPECT_EQ(auth.count("POST", u"/api/auth/mfa/login/email/request"_s), 1);
    EXPECT_EQ(screen->informationLabel()->text(), u"Verification code requested."_s);

    verify(screen);
    EXPECT_EQ(screen->codeError()->text(), u"Enter your verification code."_s);
    QTest::keyClicks(screen->codeField(), u"000000"_s);
    verify(screen);
    EXPECT_EQ(screen->errorLabel()->text(), u"The code is not correct."_s);
    EXPECT_TRUE(screen->controller().challenge().has_value()) << "a wrong code keeps the challenge";

    QTest::mouseClick(screen->differentAccountButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->controller().challenge().has_value());
    EXPECT_EQ(screen->emailField()->text(), QString::fromLatin1(demo::kMfaEmail));
    EXPECT_EQ(screen->passwordField()->text(), QString());
    EXPECT_EQ(screen->codeField()->text(), QString());

    QTest::keyClicks(screen->passwordField(), QString::fromLatin1(demo::kPassword));
    verify(screen);
    ASSERT_TRUE(screen->controller().challenge().has_value());
    QTest::keyClicks(screen->codeField(), u" "_s + QString::fromLatin1(demo::kMfaCode));
    verify(screen);
    ASSERT_TRUE(screen->controller().isVerified()) << screen->errorLabel()->text().toStdString();
    const RecordedRequest second = auth.requests("POST", kMfaVerifyPath).last();
    EXPECT_EQ(fieldOf(second.json(), "code"), demo::kMfaCode);
    EXPECT_EQ(fieldOf(second.json(), "device_name"), "Kelvra POS - Account verification");

    // By an authenticator app: nothing to resend.
    auth.on("POST", kLoginPath, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::json(
            200,
            Json{{"requires_mfa", true}, {"mfa_token", "app-challenge"}, {"mfa_method", "totp"}});
    });
    view.reset();
    AccountSessionsScreen *app = open();
    ASSERT_NE(app, nullptr);
    typeCredentials(app, QString::fromLatin1(demo::kMfaEmail),
                    QString::fromLatin1(demo::kPassword));
    verify(app);
    ASSERT_TRUE(app->controller().challenge().has_value());
    EXPECT_TRUE(app->codeField()->isVisibleTo(app));
    EXPECT_FALSE(app->resendButton()->isVisibleTo(app));
}

TEST_F(AccountSessionsScreenTest, ASignInThatAnswersAfterThePageWentIsSignedOutAtOnce)
{
    signInTerminal();
    const QMap<QString, QString> terminalTokens = storedValues();
    auth.onFilter("POST", kLoginPath,
                  [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                      return next().withDelay(std::chrono::seconds(5));
                  });
    AccountSessionsScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    typeCredentials(screen, QString::fromLatin1(demo::kEmail),
                    QString::fromLatin1(demo::kPassword));
    QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kLoginPath) == 1; }));
    EXPECT_TRUE(screen->controller().isBusy());
    view.reset();
    clock.advance(std::chrono::seconds(6));
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kLogoutPath) == 1; }))
        << "the late session is ended";
    const QByteArray bearer = bearerOf(auth.requests("POST", kLogoutPath).first());
    EXPECT_TRUE(bearer.startsWith("Bearer ")) << bearer.toStdString();
    EXPECT_EQ(auth.count("GET", kSessionsPath), 0);
    EXPECT_EQ(storedValues(), terminalTokens);

    // A second factor that is asked for only after the page went is dropped: nothing follows.
    auth.clearRequests();
    AccountSessionsScreen *again = open();
    ASSERT_NE(again, nullptr);
    typeCredentials(again, QString::fromLatin1(demo::kMfaEmail),
                    QString::fromLatin1(demo::kPassword));
    QTest::mouseClick(again->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kLoginPath) == 1; }));
    view.reset();
    clock.advance(std::chrono::seconds(6));
    ASSERT_TRUE(waitUntil([&] { return auth.pendingResponses() == 0; }));
    QTest::qWait(50);
    EXPECT_EQ(auth.requests().size(), 1) << "no code requested, no session ended";
}

TEST_F(AccountSessionsScreenTest, ARefusalOfTheVerificationSessionReturnsToTheFormAndEndsIt)
{
    signInTerminal();
    AccountSessionsScreen *screen = openVerified();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->controller().isVerified());
    const QByteArray bearer = verificationBearer();

    auth.onJson("GET", kSessionsPath, Json{{"message", "Unauthenticated."}}, 401);
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    EXPECT_FALSE(screen->controller().isVerified());
    EXPECT_FALSE(screen->controller().sessions().has_value());
    EXPECT_TRUE(screen->verifyButton()->isVisibleTo(screen));
    EXPECT_FALSE(screen->verifiedPart()->isVisibleTo(screen));
    EXPECT_FALSE(screen->errorLabel()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return auth.count("POST", kLogoutPath) == 1; }));
    EXPECT_EQ(bearerOf(auth.requests("POST", kLogoutPath).first()), bearer);
    view.reset();
    QTest::qWait(50);
    EXPECT_EQ(auth.count("POST", kLogoutPath), 1) << "ended once";
}

TEST_F(AccountSessionsScreenTest, WhatTheServiceSaysOfADeviceIsShownAsTypedWithItsTimes)
{
    const ScopedTimeZone zone("UTC");
    signInTerminal();
    auth.onJson(
        "GET", kSessionsPath,
        Json{{"success", true},
             {"sessions", Json::array({Json{{"id", "s-this"},
                                            {"is_current", true},
                                            {"device_name", "Kelvra POS - Account verification"}},
                                       Json{{"id", "s-1"},
                                            {"is_current", false},
                                            {"device_name", "<b>Front till</b>"},
                                            {"ip_address", "<i>10.0.0.9</i>"},
                                            {"user_agent", "<a href='x'>Agent</a>"},
                                            {"created_at", "2024-03-05T14:07:09.250Z"},
                                            {"last_used_at", "2024-03-06T08:00:00Z"},
                                            {"expires_at", nullptr}},
                                       Json{{"id", "s-2"},
                                            {"is_current", false},
                                            {"device_name", "Kitchen tablet"}}})}});
    AccountSessionsScreen *screen = openVerified();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->sessionCards().size(), 2);

    const QStringList first = shownTexts(screen->sessionCards()[0]);
    for (const QString &line : {u"<b>Front till</b>"_s, u"IP: <i>10.0.0.9</i>"_s,
                                u"<a href='x'>Agent</a>"_s, u"Signed in: 2024-03-05 14:07:09"_s,
                                u"Last checked: 2024-03-06 08:00:00"_s, u"Expires: Not recorded"_s})
        EXPECT_TRUE(first.contains(line))
            << line.toStdString() << " in " << first.join(u" | "_s).toStdString();
    for (QLabel *label : screen->sessionCards()[0]->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();

    const QStringList second = shownTexts(screen->sessionCards()[1]);
    EXPECT_EQ(second.filter(u"Not recorded"_s).size(), 3);
    EXPECT_TRUE(second.filter(u"IP: "_s).isEmpty()) << "no address, no line";
}

TEST_F(AccountSessionsScreenTest, ThePhoneModeNeedsANumberAndSignsInWithTheWholeNumber)
{
    signInTerminal();
    AccountSessionsScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(screen->phoneSegment(), Qt::LeftButton);
    EXPECT_EQ(screen->controller().mode(), AccountSessionsController::IdentifierMode::phone);
    EXPECT_EQ(AccountSessionsController::modeText(screen->controller().mode()),
              u"_IdentifierMode.phone"_s);
    EXPECT_FALSE(screen->emailField()->isVisibleTo(screen));
    QTest::keyClicks(screen->passwordField(), QString::fromLatin1(demo::kPassword));
    verify(screen);
    EXPECT_EQ(screen->errorLabel()->text(), u"Please enter your phone number"_s);
    EXPECT_EQ(auth.count("POST", kLoginPath), 0);
    QTest::keyClicks(screen->phoneField()->numberField(), u"70"_s);
    EXPECT_EQ(screen->phoneError()->text(), u"Invalid Mobile Number"_s) << "checked as typed";
    verify(screen);
    EXPECT_EQ(auth.count("POST", kLoginPath), 0) << "too short for the country";
    screen->phoneField()->numberField()->clear();

    // Switching modes drops the number typed and the error.
    const QString number = QString::fromLatin1(demo::kPhoneOnlyNumber).mid(4);
    QTest::keyClicks(screen->phoneField()->numberField(), number);
    ASSERT_TRUE(screen->controller().phone().has_value());
    QTest::mouseClick(screen->emailSegment(), Qt::LeftButton);
    EXPECT_FALSE(screen->controller().phone().has_value());
    EXPECT_FALSE(screen->errorLabel()->isVisibleTo(screen));
    QTest::mouseClick(screen->phoneSegment(), Qt::LeftButton);
    EXPECT_EQ(screen->phoneField()->numberField()->text(), QString());

    // The demo's phone-only account: "+960" and its national number.
    QTest::keyClicks(screen->phoneField()->numberField(), u" "_s + number);
    verify(screen);
    ASSERT_EQ(auth.count("POST", kLoginPath), 1);
    EXPECT_EQ(fieldOf(auth.requests("POST", kLoginPath).first().json(), "identifier"),
              demo::kPhoneOnlyNumber);
    EXPECT_TRUE(screen->controller().isVerified()) << screen->errorLabel()->text().toStdString();
    EXPECT_EQ(screen->accountLabel()->text(),
              u"Account: "_s + QString::fromLatin1(demo::kPhoneOnlyNumber));
}

} // namespace
