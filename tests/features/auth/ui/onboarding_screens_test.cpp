// The onboarding pages offscreen, driven by the real session and onboarding holders against the
// demo's loopback backends on a fake clock: registration, the code, the subdomain check, the
// store's regional settings and creation, and the way from the welcome page to the new store.

#include "features/auth/state/auth_provider.h"
#include "features/auth/state/onboarding_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/create_store_screen.h"
#include "features/auth/ui/onboarding_screens.h"
#include "features/auth/ui/register_screen.h"
#include "features/auth/ui/setup_complete_screen.h"
#include "features/auth/ui/sign_in_screens.h"
#include "features/auth/ui/store_card.h"
#include "features/auth/ui/store_details_screen.h"
#include "features/auth/ui/store_select_screen.h"
#include "features/auth/ui/verify_code_screen.h"
#include "features/auth/ui/version_override.h"
#include "features/auth/ui/welcome_screen.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/widget_snapshot.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/phone/phone_number_field.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/verification_code_field.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kRegisterPath = u"/api/auth/register"_s;
const QString kConfirmPath = u"/api/auth/email/verify/confirm"_s;
const QString kCheckSlugPath = u"/api/v1/platform/check-slug"_s;
const QString kSlugCheckPath = u"/api/v1/platform/slug-check"_s;
const QString kRestaurantsPath = u"/api/v1/restaurants"_s;

class OnboardingScreensTest : public BackendSessionFixture {
protected:
    OnboardingScreensTest()
    {
        applyTheme(*qApp, AppTheme::light());
        overrideVersion(container, true);
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::ofThisBuild(); });
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = retail.baseUrl().toString();
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            config.authBaseUrl = auth.baseUrl().toString();
            config.storefrontDomain = u"kelvrapos.store"_s;
            return config;
        });
        registerDemoRoutes(retail, restaurant, auth);
        // The session's restore of an empty device ends signed out.
        container.read(authProvider);
        EXPECT_TRUE(waitUntil(
            [&] { return container.read(authProvider).status() == AuthStatus::unauthenticated; }));
    }
    ~OnboardingScreensTest() override
    {
        view.reset();
        QCoreApplication::processEvents();
    }

    void open(const QString &location)
    {
        router = container.read(routerProvider);
        router->go(location);
        ScreenRegistry registry;
        addSignInScreens(registry, container);
        addOnboardingScreens(registry, container);
        view = std::make_unique<RouterView>(*router, std::move(registry));
        view->resize(560, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    template<typename Screen> Screen *page() const
    {
        return qobject_cast<Screen *>(view->currentPage());
    }
    template<typename Screen> Screen *waitFor()
    {
        EXPECT_TRUE(waitUntil([&] { return page<Screen>() != nullptr; }))
            << "at " << router->location().toStdString();
        // A click is placed by position in the window: let the new page's layout settle first.
        drainEvents();
        return page<Screen>();
    }
    SnackBar *snack(const QString &text) const
    {
        for (SnackBar *bar : view->window()->findChildren<SnackBar *>()) {
            if (bar->isVisible() && bar->text() == text)
                return bar;
        }
        return nullptr;
    }
    // A new account through the holder, as the registration page makes it.
    void registerAccount(const QString &email = u"aisha@new.mv"_s)
    {
        ASSERT_TRUE(await(container.notifier(onboardingProvider)
                              ->registerAccount(email, u"Aisha"_s, u"Naseem"_s, u"Secret123"_s,
                                                u"Secret123"_s, u"+960"_s, u"7771234"_s)));
        ASSERT_TRUE(waitUntil([&] { return container.notifier(authProvider)->tasks().isIdle(); }));
    }
    void fillRegistration(RegisterScreen *screen, const QString &email)
    {
        QTest::keyClicks(screen->firstNameField(), u"  Aisha "_s);
        QTest::keyClicks(screen->lastNameField(), u" Naseem"_s);
        QTest::keyClicks(screen->emailField(), email);
        QTest::keyClicks(screen->phoneField()->numberField(), u"7771234"_s);
        QTest::keyClicks(screen->passwordField(), u"Secret123"_s);
        QTest::keyClicks(screen->confirmPasswordField(), u"Secret123"_s);
    }

    std::shared_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};

} // namespace

TEST_F(OnboardingScreensTest, CreateAccountSendsTheTrimmedAccountAndOpensTheCode)
{
    open(u"/register"_s);
    RegisterScreen *screen = waitFor<RegisterScreen>();
    ASSERT_NE(screen, nullptr);
    fillRegistration(screen, u" aisha@new.mv "_s);

    // Without the terms nothing is sent.
    QTest::mouseClick(screen->createAccountButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snack(u"Please accept the Terms of Service"_s); }));
    EXPECT_EQ(snack(u"Please accept the Terms of Service"_s)->property("tone").toString(),
              u"error"_s);
    EXPECT_EQ(auth.count("POST", kRegisterPath), 0);
    saveSnapshot(view.get(), u"register_terms_missing"_s);

    // The words toggle the box like the box itself.
    QTest::mouseClick(screen->termsText(), Qt::LeftButton);
    EXPECT_TRUE(screen->termsBox()->isChecked());
    QTest::mouseClick(screen->createAccountButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<VerifyEmailScreen>() != nullptr; }));
    EXPECT_EQ(router->location(), u"/verify-email"_s);
    const Json sent = auth.requests("POST", kRegisterPath).first().json();
    EXPECT_EQ(fieldOf(sent, "email"), "aisha@new.mv");
    EXPECT_EQ(fieldOf(sent, "first_name"), "Aisha");
    EXPECT_EQ(fieldOf(sent, "last_name"), "Naseem");
    EXPECT_EQ(fieldOf(sent, "phone_number"), "7771234");
    EXPECT_EQ(fieldOf(sent, "phone_country_code"), "+960");
    EXPECT_EQ(fieldOf(sent, "password"), "Secret123");
    EXPECT_EQ(container.read(authProvider).status(), AuthStatus::authenticated);
}

TEST_F(OnboardingScreensTest, RegistrationFieldChecksAndATakenAddress)
{
    open(u"/register"_s);
    RegisterScreen *screen = waitFor<RegisterScreen>();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char *field;
        const char *typed;
        const char *message;
    };
    const Case cases[] = {
        {"firstName", "A", "First name must be at least 2 characters"},
        {"email", "aisha@new", "Please enter a valid email address"},
        {"password", "secret12", "Password must contain an uppercase letter"},
        {"password", "Secretab", "Password must contain a number"},
        {"password", "Secr3t1", "Password must be at least 8 characters"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const QString field = QString::fromLatin1(c.field);
        QLineEdit *edit = field == u"firstName" ? screen->firstNameField()
                          : field == u"email"   ? screen->emailField()
                                                : screen->passwordField();
        edit->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(screen->createAccountButton(), Qt::LeftButton);
        EXPECT_EQ(screen->errorLabel(field)->text(), QString::fromLatin1(c.message));
        EXPECT_TRUE(screen->errorLabel(field)->isVisible());
    }
    EXPECT_EQ(auth.count("POST", kRegisterPath), 0);

    // Another country drops the number typed for the one before until it is edited again.
    fillRegistration(screen, u"aisha@new.mv"_s);
    screen->firstNameField()->setText(u"Aisha"_s);
    screen->emailField()->setText(u"aisha@new.mv"_s);
    screen->passwordField()->setText(u"Secret123"_s);
    screen->confirmPasswordField()->setText(u"Secret123"_s);
    screen->termsBox()->setChecked(true);
    ASSERT_TRUE(screen->capturedPhone().has_value());
    QTest::mouseClick(screen->phoneField()->countryButton(), Qt::LeftButton);
    auto *sheet = screen->findChild<CountryChooserSheet *>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->choose(u"IN"_s));
    screen->phoneField()->numberField()->setText(u"9876543210"_s);
    EXPECT_FALSE(screen->capturedPhone().has_value());
    QTest::mouseClick(screen->createAccountButton(), Qt::LeftButton);
    EXPECT_EQ(screen->errorLabel(u"phone"_s)->text(), u"Please enter your phone number"_s);
    EXPECT_EQ(auth.count("POST", kRegisterPath), 0);

    // The demo's own address is taken: the server's sentence shows once.
    for (QLineEdit *field : {screen->firstNameField(), screen->lastNameField(),
                             screen->emailField(), screen->phoneField()->numberField(),
                             screen->passwordField(), screen->confirmPasswordField()})
        field->clear();
    screen->phoneField()->setCountry(defaultPhoneCountry());
    fillRegistration(screen, QString::fromLatin1(demo::kEmail));
    QTest::mouseClick(screen->createAccountButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snack(u"The email has already been taken."_s); }));
    EXPECT_TRUE(waitUntil([&] { return !container.read(onboardingProvider).errorMessage(); }));
    EXPECT_EQ(router->location(), u"/register"_s);
    saveSnapshot(view.get(), u"register_email_taken"_s);
}

TEST_F(OnboardingScreensTest, TheCodeWaitsThirtySecondsForAResendAndConfirmsSixDigits)
{
    registerAccount();
    open(u"/verify-email"_s);
    VerifyEmailScreen *screen = waitFor<VerifyEmailScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->addressLabel()->text(), u"aisha@new.mv"_s);
    for (int left = 30; left > 0; --left) {
        EXPECT_EQ(screen->resendButton()->text(), u"Resend in %1s"_s.arg(left));
        EXPECT_FALSE(screen->resendButton()->isEnabled());
        clock.advance(std::chrono::seconds(1));
    }
    EXPECT_EQ(screen->resendButton()->text(), u"Resend Code"_s);
    EXPECT_TRUE(screen->resendButton()->isEnabled());

    QTest::keyClicks(screen->codeField(), u"12a345678"_s);
    EXPECT_EQ(screen->codeField()->text(), u"123456"_s) << "digits only, six at most";
    screen->codeField()->setText(u"12345"_s);
    QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    EXPECT_EQ(screen->codeErrorLabel()->text(), u"Enter all 6 digits"_s);
    EXPECT_EQ(auth.count("POST", kConfirmPath), 0);
    saveSnapshot(view.get(), u"verify_email_short_code"_s);

    screen->codeField()->setText(u"123456"_s);
    QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<CreateStoreScreen>() != nullptr; }));
    EXPECT_EQ(router->location(), u"/create-store"_s);
    EXPECT_EQ(auth.requests("POST", kConfirmPath).first().json(), (Json{{"code", "123456"}}));
    EXPECT_EQ(container.read(onboardingProvider).currentStep(), OnboardingStep::createStore);
    EXPECT_TRUE(container.read(onboardingProvider).user()->emailVerified());
}

TEST_F(OnboardingScreensTest, TheSubdomainFollowsTheNameAndIsCheckedOnTheKindsBackend)
{
    registerAccount();
    open(u"/create-store"_s);
    CreateStoreScreen *screen = waitFor<CreateStoreScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->slugSuffix()->text(), u".kelvrapos.store"_s);
    // The options of the next page load first; the form waits for them.
    ASSERT_TRUE(waitUntil([&] { return screen->nameField()->isEnabled(); }));

    QTest::keyClicks(screen->nameField(), u"My Shop"_s);
    EXPECT_EQ(screen->slugField()->text(), u"my-shop"_s);
    EXPECT_TRUE(screen->checking());
    clock.advance(std::chrono::milliseconds(499));
    QCoreApplication::processEvents();
    EXPECT_EQ(retail.count("GET", kCheckSlugPath), 0) << "not before 500 ms";
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return !screen->checking(); }));
    ASSERT_EQ(retail.count("GET", kCheckSlugPath), 1);
    EXPECT_EQ(retail.requests("GET", kCheckSlugPath).first().queryValue(u"slug"_s), u"my-shop"_s);
    EXPECT_TRUE(screen->slugMark()->isVisible());
    EXPECT_TRUE(screen->slugMark()->property("available").toBool());

    // A taken subdomain: the server's message and three of its suggestions.
    screen->slugField()->clear();
    QTest::keyClicks(screen->slugField(), QString::fromLatin1(demo::kMartSlug));
    clock.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return !screen->checking(); }));
    ASSERT_EQ(screen->suggestionChips().size(), 3);
    EXPECT_TRUE(screen->suggestionChips()[2]->isVisible());
    EXPECT_EQ(screen->suggestionChips()[0]->text(), u"demo-mart-1"_s);
    QTest::mouseClick(screen->continueButton(), Qt::LeftButton);
    EXPECT_EQ(screen->slugErrorLabel()->text(), u"This subdomain is already taken."_s);
    EXPECT_EQ(screen->slugErrorLabel()->textFormat(), Qt::PlainText);

    // A restaurant is checked by the restaurant backend.
    QTest::mouseClick(screen->restaurantCard(), Qt::LeftButton);
    EXPECT_TRUE(screen->conceptSection()->isVisible());
    EXPECT_EQ(screen->conceptTiles().size(), 6) << "the restaurant backend's own catalogue";
    EXPECT_EQ(screen->conceptTiles()[0]->serviceLine(), u"Order at the counter"_s);
    clock.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kSlugCheckPath) == 1; }));
    EXPECT_EQ(restaurant.requests("GET", kSlugCheckPath).first().queryValue(u"slug"_s),
              QString::fromLatin1(demo::kMartSlug));
    EXPECT_EQ(retail.count("GET", kCheckSlugPath), 2);

    screen->slugField()->clear();
    QTest::keyClicks(screen->slugField(), u"-Shop-"_s);
    EXPECT_EQ(screen->slugField()->text(), u"-hop-"_s) << "capitals are dropped";
    screen->slugField()->setText(u"-shop-"_s);
    QTest::mouseClick(screen->continueButton(), Qt::LeftButton);
    EXPECT_EQ(screen->slugErrorLabel()->text(),
              u"Subdomain must start and end with a letter or number"_s);
    EXPECT_EQ(router->location(), u"/create-store"_s);
    saveSnapshot(view.get(), u"create_store_restaurant"_s);
}

TEST_F(OnboardingScreensTest, ARestaurantIsMadeOnceThoughItsFirstAnswerTimedOut)
{
    registerAccount();
    int attempts = 0;
    restaurant.onFilter(
        "POST", kRestaurantsPath,
        [&attempts](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            return ++attempts == 1 ? answer.withDelay(std::chrono::seconds(61)) : answer;
        });
    container.notifier(onboardingProvider)
        ->updateStoreForm(
            {.name = u"Reef Grill"_s, .slug = u"reef-grill"_s, .storeType = u"restaurant"_s});
    open(u"/store-details"_s);
    StoreDetailsScreen *screen = waitFor<StoreDetailsScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->selectedTimezone().has_value(); }));
    EXPECT_EQ(screen->selectedCurrency(), u"MVR"_s);
    EXPECT_EQ(screen->selectedTimezone(), u"Indian/Maldives"_s);
    EXPECT_EQ(screen->selectedCountry(), u"MV"_s);
    EXPECT_EQ(screen->summaryValue(u"Store URL"_s)->text(), u"reef-grill.kelvrapos.store"_s);
    EXPECT_EQ(screen->summaryValue(u"Business Type"_s)->text(), u"Restaurant"_s);
    saveSnapshot(view.get(), u"store_details_restaurant"_s);

    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", kRestaurantsPath) == 1; }));
    EXPECT_EQ(screen->createButton()->text(), u"Creating Store..."_s);
    EXPECT_FALSE(screen->createButton()->isEnabled());
    // The server may see the request before the client has moved on from its connect phase:
    // move the clock on until the create gives up.
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(std::chrono::seconds(60));
        return screen->createButton()->isEnabled();
    }));
    EXPECT_EQ(router->location(), u"/store-details"_s);

    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    SetupCompleteScreen *done = waitFor<SetupCompleteScreen>();
    ASSERT_NE(done, nullptr);
    const QList<RecordedRequest> posts = restaurant.requests("POST", kRestaurantsPath);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1].header("idempotency-key"), posts[0].header("idempotency-key"));
    EXPECT_FALSE(posts[0].header("idempotency-key").isEmpty());
    const Json body = posts[0].json();
    EXPECT_EQ(fieldOf(body, "type"), "casual_dining");
    EXPECT_EQ(fieldOf(body, "currency"), "MVR");
    EXPECT_EQ(fieldOf(body, "timezone"), "Indian/Maldives");
    EXPECT_EQ(fieldOf(body, "country"), "MV");
    EXPECT_EQ(done->readyLabel()->text(), u"Reef Grill is ready to go!"_s);
    int restaurants = 0;
    for (const UnifiedStore &store : container.read(authProvider).unifiedStores())
        restaurants += store.backend() == StoreBackend::restaurant ? 1 : 0;
    EXPECT_EQ(restaurants, 1) << "one restaurant made";
    saveSnapshot(view.get(), u"setup_complete_restaurant"_s);
}

TEST_F(OnboardingScreensTest, AnAccountWithoutAnEmailIsOfferedToAddOne)
{
    registerAccount();
    retail.onJson("GET", u"/api/v1/platform/user"_s,
                  Json{{"data", {{"id", "3001"}, {"name", "Aisha Naseem"}, {"email", nullptr}}}});
    container.notifier(onboardingProvider)->updateUserEmail(QString());
    container.notifier(onboardingProvider)
        ->updateStoreForm({.name = u"Reef Shop"_s, .slug = u"reef-shop"_s});
    open(u"/store-details"_s);
    StoreDetailsScreen *screen = waitFor<StoreDetailsScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->createButton()->isEnabled(); }));
    QTest::mouseClick(screen->createButton(), Qt::LeftButton);
    const QString text = OnboardingNotifier::emailRequiredMessage();
    ASSERT_TRUE(waitUntil([&] { return snack(text) != nullptr; }));
    SnackBar *bar = snack(text);
    EXPECT_EQ(bar->property("tone").toString(), u"error"_s);
    auto *action = bar->findChild<QPushButton *>();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), u"Add email"_s);
    EXPECT_EQ(retail.count("POST", u"/api/v1/platform/stores"_s), 0);
    saveSnapshot(view.get(), u"store_details_add_email"_s);
}

TEST_F(OnboardingScreensTest, FromTheWelcomePageToTheNewStoreOnStoreSelection)
{
    open(u"/welcome"_s);
    WelcomeScreen *welcome = waitFor<WelcomeScreen>();
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(welcome->createAccountButton()->isVisibleTo(welcome));
    QTest::mouseClick(welcome->createAccountButton(), Qt::LeftButton);

    RegisterScreen *form = waitFor<RegisterScreen>();
    ASSERT_NE(form, nullptr);
    fillRegistration(form, u"owner@new.mv"_s);
    form->termsBox()->setChecked(true);
    QTest::mouseClick(form->createAccountButton(), Qt::LeftButton);

    VerifyEmailScreen *code = waitFor<VerifyEmailScreen>();
    ASSERT_NE(code, nullptr);
    QTest::keyClicks(code->codeField(), QString::fromLatin1(demo::kVerificationCode));
    QTest::mouseClick(code->verifyButton(), Qt::LeftButton);

    CreateStoreScreen *creating = waitFor<CreateStoreScreen>();
    ASSERT_NE(creating, nullptr);
    ASSERT_TRUE(waitUntil([&] { return creating->nameField()->isEnabled(); }));
    QTest::keyClicks(creating->nameField(), u"Demo Shop"_s);
    EXPECT_EQ(creating->slugField()->text(), u"demo-shop"_s);
    clock.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return !creating->checking(); }));
    // The page's own option load may still hold the button when the check has answered.
    ASSERT_TRUE(waitUntil([&] { return creating->continueButton()->isEnabled(); }));
    QTest::mouseClick(creating->continueButton(), Qt::LeftButton);

    StoreDetailsScreen *details = waitFor<StoreDetailsScreen>();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(waitUntil([&] { return details->createButton()->isEnabled(); }));
    ASSERT_TRUE(waitUntil([&] { return details->selectedCurrency().has_value(); }));
    QTest::mouseClick(details->createButton(), Qt::LeftButton);

    SetupCompleteScreen *done = waitFor<SetupCompleteScreen>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->readyLabel()->text(), u"Demo Shop is ready to go!"_s);
    QTest::mouseClick(done->signInButton(), Qt::LeftButton);

    StoreSelectScreen *stores = waitFor<StoreSelectScreen>();
    ASSERT_NE(stores, nullptr);
    ASSERT_TRUE(waitUntil([&] { return stores->cards().size() == 1; }));
    EXPECT_EQ(stores->cards()[0]->name(), u"Demo Shop"_s);
    EXPECT_EQ(fieldOf(retail.requests("POST", u"/api/v1/platform/stores"_s).first().json(), "slug"),
              "demo-shop");
    EXPECT_EQ(store->value(StorageKeys::onboardingCompleted), u"true"_s);
}

TEST_F(OnboardingScreensTest, ThePhonePageSendsAnotherCodeBySmsAndConfirmsTheNumber)
{
    registerAccount();
    open(u"/verify-phone"_s);
    VerifyPhoneScreen *screen = waitFor<VerifyPhoneScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->addressLabel()->text(), u"+9607771234"_s);
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(screen->resendButton()->isEnabled());
    QTest::mouseClick(screen->resendButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return snack(u"A new verification code has been sent via SMS."_s); }));
    EXPECT_EQ(auth.count("POST", u"/api/auth/phone/verify/request"_s), 1);
    EXPECT_EQ(screen->resendButton()->text(), u"Resend in 30s"_s) << "the wait starts again";

    QTest::keyClicks(screen->codeField(), u"654321"_s);
    QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snack(u"The verification code is not correct."_s); }));
    EXPECT_EQ(router->location(), u"/verify-phone"_s);
    EXPECT_EQ(screen->codeField()->text(), u"654321"_s) << "the code stays";

    screen->codeField()->setText(QString::fromLatin1(demo::kVerificationCode));
    QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page<CreateStoreScreen>() != nullptr; }));
    EXPECT_EQ(container.read(onboardingProvider).currentStep(), OnboardingStep::createStore);
    EXPECT_TRUE(container.read(authProvider).platformUser()->phoneVerified());
}
