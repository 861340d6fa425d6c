// The onboarding holder over the loopback backends: where a new account goes next, the error
// sentences, option loads that a change of kind overtakes, slug checks answered out of order or
// for a subdomain since typed over, the create's request key across retries, and what a new
// account inherits of the last one.

#include "features/auth/state/onboarding_provider.h"

#include "features/auth/state/auth_provider.h"
#include "features/auth/state/session_answers.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace kelvra;
using namespace kelvra::test;
using namespace kelvra::test::answers;

namespace {

const QString kRegister = QStringLiteral("/api/auth/register");
const QString kCheckSlug = QStringLiteral("/api/v1/platform/check-slug");
const QString kCurrencies = QStringLiteral("/api/v1/platform/currencies");
const QString kTimezones = QStringLiteral("/api/v1/platform/timezones");
const QString kConfig = QStringLiteral("/api/v1/platform/config");
const QString kStores = QStringLiteral("/api/v1/platform/stores");
const QString kRestaurants = QStringLiteral("/api/v1/restaurants");

class OnboardingNotifierTest : public SessionHolderFixture {
protected:
    OnboardingNotifierTest() { start(AuthState({.status = AuthStatus::unauthenticated})); }

    std::shared_ptr<OnboardingNotifier> onboarding()
    {
        return container.notifier(onboardingProvider);
    }
    OnboardingState onboardingState() { return container.read(onboardingProvider); }
    // The start-up check has ended.
    void settle()
    {
        onboarding();
        ASSERT_TRUE(waitUntil([&] { return !onboardingState().isLoading(); }));
    }

    // Registers "Aisha Naseem" on the fake authentication service and signs the new account in
    // as the demo backend would.
    bool registerAisha()
    {
        const bool registered = await(
            onboarding()->registerAccount(u"aisha@new.mv"_s, u"Aisha"_s, u"Naseem"_s,
                                          u"Secret123"_s, u"Secret123"_s, u"+960"_s, u"7771234"_s));
        // The account's restaurant sign-in the session starts after a registration.
        EXPECT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
        return registered;
    }
};

Json newUser(Json email, bool emailVerified, Json phone)
{
    return Json{{"data",
                 {{"id", 77},
                  {"name", "Aisha Naseem"},
                  {"email", std::move(email)},
                  {"phone", std::move(phone)},
                  {"email_verified", emailVerified},
                  {"stores", Json::array()}}}};
}

} // namespace

TEST_F(OnboardingNotifierTest, ANewAccountGoesOnByWhatIsLeftToVerify)
{
    struct Case {
        const char *name;
        Json user;
        OnboardingStep step;
    };
    const Case cases[] = {
        {"unverified e-mail", newUser("aisha@new.mv", false, "+9607771234"),
         OnboardingStep::verifyEmail},
        {"verified e-mail and a phone", newUser("aisha@new.mv", true, "+9607771234"),
         OnboardingStep::verifyPhone},
        {"no e-mail, a phone", newUser(nullptr, false, "+9607771234"), OnboardingStep::verifyPhone},
        {"verified e-mail, no phone", newUser("aisha@new.mv", true, nullptr),
         OnboardingStep::createStore},
    };
    auth.onJson("POST", kRegister, Json{{"success", true}}, 201);
    auth.onJson("POST", kLogin, Json{{"access_token", "acc-77"}});
    retail.onJson("POST", kExchange, Json{{"data", {{"token", "rt-77"}}}});
    restaurant.onJson("POST", kExchange, Json{{"message", "No restaurant access."}}, 403);
    settle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("GET", kPlatformUser, c.user);
        ASSERT_TRUE(registerAisha());
        const OnboardingState after = onboardingState();
        EXPECT_EQ(after.currentStep(), c.step);
        EXPECT_EQ(container.read(onboardingStepProvider), c.step);
        EXPECT_FALSE(after.isLoading());
        ASSERT_TRUE(after.user());
        EXPECT_EQ(after.user()->id(), u"77"_s);
        EXPECT_EQ(state().status(), AuthStatus::authenticated) << "the session is open";
    }
    const Json sent = auth.requests("POST", kRegister).first().json();
    EXPECT_EQ(fieldOf(sent, "phone_number"), "7771234");
    EXPECT_EQ(fieldOf(sent, "phone_country_code"), "+960");
    EXPECT_EQ(fieldOf(sent, "first_name"), "Aisha");
}

TEST_F(OnboardingNotifierTest, ErrorSentences)
{
    const std::pair<std::exception_ptr, QString> cases[] = {
        {std::make_exception_ptr(std::runtime_error("Failed to create store")),
         u"Failed to create store"_s},
        {std::make_exception_ptr(FormatException(u"HTTP 409 Conflict"_s)),
         u"This email is already registered"_s},
        {std::make_exception_ptr(
             std::logic_error("Bad state: Sign in again before creating a restaurant.")),
         u"Bad state: Sign in again before creating a restaurant."_s},
        {std::make_exception_ptr(FormatException(u"The answer is cut off."_s)),
         u"Something went wrong. Please try again."_s},
    };
    for (const auto &[error, sentence] : cases)
        EXPECT_EQ(OnboardingNotifier::getErrorMessage(error), sentence);
}

TEST_F(OnboardingNotifierTest, AChangeOfKindDropsTheOptionLoadUnderWay)
{
    registerDemoRoutes(retail, restaurant, auth);
    settle();
    ASSERT_TRUE(registerAisha());
    retail.on("GET", kCurrencies,
              FakeResponse::json(200, Json{{"data", {{"USD", {{"name", "US Dollar"}}}}}})
                  .withDelay(std::chrono::milliseconds(300)));

    auto load = onboarding()->loadConfigOptions();
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kCurrencies) == 1; }));
    EXPECT_TRUE(onboardingState().isLoading());
    onboarding()->updateStoreForm({.storeType = u"restaurant"_s});
    EXPECT_FALSE(onboardingState().isLoading());
    clock.advance(std::chrono::milliseconds(300));
    await(std::move(load));
    EXPECT_TRUE(onboardingState().currencies().isEmpty()) << "the retail answer is dropped";
    EXPECT_FALSE(onboardingState().isLoading());

    await(onboarding()->loadConfigOptions());
    EXPECT_EQ(restaurant.count("GET", kConfig), 1);
    ASSERT_FALSE(onboardingState().currencies().isEmpty());
    await(onboarding()->loadConfigOptions());
    EXPECT_EQ(restaurant.count("GET", kConfig), 1) << "options already held are not asked again";
}

TEST_F(OnboardingNotifierTest, AnOlderSlugAnswerArrivingLastChangesNothing)
{
    registerDemoRoutes(retail, restaurant, auth);
    settle();
    ASSERT_TRUE(registerAisha());
    retail.on("GET", kCheckSlug, [](const RecordedRequest &request, const RouteParams &) {
        const QString slug = request.queryValue(u"slug"_s);
        const bool slow = slug == u"reef"_s;
        return FakeResponse::json(200, Json{{"data", {{"available", slow}}}})
            .withDelay(std::chrono::milliseconds(slow ? 400 : 0));
    });

    auto older = onboarding()->checkSlugAvailability(u"reef"_s);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kCheckSlug) == 1; }));
    EXPECT_FALSE(await(onboarding()->checkSlugAvailability(u"reef-mart"_s)));
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_FALSE(await(std::move(older)));

    const OnboardingState after = onboardingState();
    EXPECT_EQ(after.storeSlug(), u"reef-mart"_s);
    ASSERT_TRUE(after.slugCheckResult());
    EXPECT_FALSE(after.slugCheckResult()->available()) << "the mark is the newer answer's";
}

TEST_F(OnboardingNotifierTest, AnAnswerForASubdomainTheFormNoLongerHoldsChangesNothing)
{
    registerDemoRoutes(retail, restaurant, auth);
    settle();
    ASSERT_TRUE(registerAisha());
    retail.on("GET", kCheckSlug, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::json(200, Json{{"data", {{"available", true}}}})
            .withDelay(std::chrono::milliseconds(400));
    });
    onboarding()->updateStoreForm({.slug = u"reef"_s});
    auto asked = onboarding()->checkSlugAvailability(u"reef"_s);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kCheckSlug) == 1; }));
    // Typed on before the next check is asked.
    onboarding()->updateStoreForm({.slug = u"reef-m"_s});
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_FALSE(await(std::move(asked)));

    const OnboardingState after = onboardingState();
    EXPECT_EQ(after.storeSlug(), u"reef-m"_s);
    EXPECT_FALSE(after.slugCheckResult()) << "no mark for a subdomain no longer typed";
}

TEST_F(OnboardingNotifierTest, TheCreateKeepsItsKeyAcrossRetriesUntilTheFormChangesOrItSucceeds)
{
    struct Case {
        const char *kind;
        FakeBackend *backend;
        QString path;
    };
    const Case cases[] = {
        {"retail", &retail, kStores},
        {"restaurant", &restaurant, kRestaurants},
    };
    registerDemoRoutes(retail, restaurant, auth);
    settle();
    ASSERT_TRUE(registerAisha());
    const QRegularExpression shape(
        u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-a[0-9a-f]{3}-[0-9a-f]{10}00$"_s);
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        FakeBackend &backend = *c.backend;
        // The first create is made by the server, but its answers come too late: a retry the
        // client makes on its own is late too. Late by minutes on the test's clock, which moves
        // on a minute a step: an answer due just past the client's limit could come in the same
        // step as the limit and win on a slow machine.
        bool late = true;
        backend.onFilter(
            "POST", c.path,
            [&late](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                FakeResponse answer = next();
                return late ? answer.withDelay(std::chrono::minutes(10)) : answer;
            });
        const QString slug = QString::fromLatin1(c.kind) + u"-shop"_s;
        onboarding()->updateStoreForm(
            {.name = u"Reef Shop"_s, .slug = slug, .storeType = QString::fromLatin1(c.kind)});
        auto creating = onboarding()->createStore();
        ASSERT_TRUE(waitUntil([&] { return backend.count("POST", c.path) == 1; }));
        // The server may see the request before the client has moved on from its connect
        // phase: move the clock on until the create gives up.
        ASSERT_TRUE(waitUntil([&] {
            clock.advance(std::chrono::seconds(60));
            return creating.isReady();
        }));
        EXPECT_FALSE(await(std::move(creating)));
        EXPECT_FALSE(onboardingState().errorMessage()->isEmpty());
        const QString first = QString::fromUtf8(backend.lastRequest().header("idempotency-key"));
        EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();

        // Same values again: still the same create.
        late = false;
        onboarding()->updateStoreForm({.slug = slug});
        EXPECT_TRUE(await(onboarding()->createStore()));
        EXPECT_EQ(QString::fromUtf8(backend.lastRequest().header("idempotency-key")), first);
        ++made;
        EXPECT_EQ(onboardingState().createdStore()->slug(), slug) << "one store, the first";
        EXPECT_EQ(onboardingState().currentStep(), OnboardingStep::setupComplete);
        EXPECT_TRUE(onboarding()->storeRequestKey().isEmpty()) << "a success ends the key";
    }
    EXPECT_EQ(made, 2);
    EXPECT_EQ(fieldOf(restaurant.lastRequest().json(), "type"), "casual_dining");

    // A changed form is another store, with a key of its own.
    onboarding()->updateStoreForm(
        {.name = u"Reef Shop"_s, .slug = u"reef-two"_s, .storeType = u"retail"_s});
    retail.onJson("POST", kStores, Json{{"message", "Server error"}}, 500);
    EXPECT_FALSE(await(onboarding()->createStore()));
    const QString key = QString::fromUtf8(retail.lastRequest().header("idempotency-key"));
    onboarding()->updateStoreForm({.slug = u"reef-three"_s});
    EXPECT_FALSE(await(onboarding()->createStore()));
    EXPECT_NE(QString::fromUtf8(retail.lastRequest().header("idempotency-key")), key);
}

TEST_F(OnboardingNotifierTest, TheKeysTimeDigitsComeFromTheClock)
{
    const QString key = OnboardingNotifier::generateIdempotencyKey(0x1234567890abcLL);
    EXPECT_TRUE(key.startsWith(u"12345678-90ab-4"_s)) << key.toStdString();
    EXPECT_NE(OnboardingNotifier::generateIdempotencyKey(0x1234567890abcLL), key);
}

TEST_F(OnboardingNotifierTest, ASignOutStartsOnboardingOver)
{
    registerDemoRoutes(retail, restaurant, auth);
    settle();
    ASSERT_TRUE(registerAisha());
    onboarding()->updateStoreForm({.name = u"Reef Shop"_s, .slug = u"reef-shop"_s});
    ASSERT_TRUE(onboardingState().user());

    await(holder->logout());
    EXPECT_EQ(onboardingState(), OnboardingState());
    EXPECT_TRUE(onboarding()->storeRequestKey().isEmpty());
}

TEST_F(OnboardingNotifierTest, AStoreIsMadeWithTheSessionsOwnAccount)
{
    registerDemoRoutes(retail, restaurant, auth);
    settle();
    ASSERT_TRUE(registerAisha());
    // Another account is signed in now; the holder still holds the first one's user.
    const Json other{{"id", "3999"}, {"name", "Mariyam Ali"}, {"email", "mariyam@new.mv"}};
    holder->update([&](AuthState::Fields &f) { f.platformUser = PlatformUser::fromJson(other); });
    retail.onJson("GET", kPlatformUser, Json{{"data", other}});
    ASSERT_EQ(onboardingState().user()->email(), u"aisha@new.mv"_s);

    onboarding()->updateStoreForm({.name = u"Reef Shop"_s, .slug = u"reef-shop"_s});
    await(onboarding()->createStore());
    ASSERT_EQ(retail.count("POST", kStores), 1);
    EXPECT_EQ(fieldOf(retail.lastRequest().json(), "email"), "mariyam@new.mv");
}
