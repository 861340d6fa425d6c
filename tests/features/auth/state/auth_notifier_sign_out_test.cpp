// Sign-out, lock, expiry and the readable error texts of the session holder.

#include "features/auth/state/auth_provider.h"

#include "data/api/request_failure.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/database_probe.h"
#include "data/repositories/auth_repository.h"
#include "data/repositories/platform_repository.h"
#include "data/repositories/product_repository.h"
#include "data/repositories/restaurant_platform_repository.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "session/clear_all_caches_provider.h"
#include "session/entries/product_repository_provider.h"
#include "support/failure_of.h"
#include "support/log_capture.h"
#include "support/record_printers.h"
#include "support/session_restore_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The real collaborators from a given session, without the restore.
class SessionUnderTest : public AuthNotifier {
public:
    SessionUnderTest(ProviderContainer &container, AuthState initial)
        : AuthNotifier(
              container.read(authRepositoryProvider), container.read(platformRepositoryProvider),
              container.read(restaurantPlatformRepositoryProvider), container, std::move(initial))
    {}
};

AuthState retailStaffSession(AuthStatus status = AuthStatus::staffLoggedIn)
{
    return AuthState({.status = status,
                      .user = UserModel({.id = "u1", .name = "Mina"}),
                      .selectedStore = StoreModel({.id = "s1", .name = "Reef Mart"}),
                      .staff = StaffModel({.id = "st1", .name = "Ali", .pinEnabled = true}),
                      .selectedStoreBackend = StoreBackend::retail,
                      .permissions = {"orders:refund"},
                      .errorMessage = "earlier",
                      .profileCompletionDismissed = true});
}

const QString kEnded =
    QStringLiteral("Your session has ended. Please sign in again. Unsynced sales are preserved.");
const QString kEndedWithoutCleanup = QStringLiteral(
    "Your session has ended, but local cleanup failed. Restart the app and sign in again.");

class SessionActionsTest : public SessionRestoreFixture {
protected:
    // The holder (re)built at `initial`; `seen` then collects its states.
    std::shared_ptr<AuthNotifier> startAt(AuthState initial)
    {
        subscription.close();
        next = std::move(initial);
        if (overridden) {
            container.invalidate(authProvider);
        } else {
            container.overrideProvider(authProvider, [this](Ref &ref) {
                return std::make_shared<SessionUnderTest>(ref.container(), next);
            });
            overridden = true;
        }
        auto holder = container.notifier(authProvider);
        seen.clear();
        subscription = container.listen(
            authProvider, [this](const AuthState *, const AuthState &state) { seen << state; });
        return holder;
    }

    void seedSignedInDevice()
    {
        for (const QString &key : StorageKeys::signOutKeys())
            store->set(key, "v");
        seed({{"staff_cache_attempts", "2"},
              {"selected_location_id", "loc1"},
              {"store_currency", "MVR"},
              {"store_type", "retail"},
              {"skipped_version", "2.0.0"}});
    }

    std::shared_ptr<AppDatabase> database() { return container.read(databaseProvider); }
    std::optional<QString> cached(const QString &key)
    {
        return await(database()->cacheDao().get(key));
    }

    AuthState next;
    bool overridden = false;
    QList<AuthState> seen;
    Subscription subscription;
};

TEST_F(SessionActionsTest, SignOutWithEveryBackendDownStillSignsTheDeviceOut)
{
    takeDown(true, true, true);
    seedSignedInDevice();
    const QStringList cacheKeys = {
        "locations",      "inventory_loc1",         "receipt_settings",
        "held_orders",    "persisted_cart",         "open_carts_v1",
        "app_theme_mode", "thermal_printer_config", "restaurant_offline_sale_r1_o1"};
    for (const QString &key : cacheKeys)
        await(database()->cacheDao().set(key, "{}"));
    await(database()->syncQueueDao().enqueue("order", "local-1", "create", "{}"));

    auto holder = startAt(retailStaffSession());
    await(holder->logout());

    EXPECT_EQ(holder->state(), AuthState({.status = AuthStatus::unauthenticated}));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], retailStaffSession().copyWith({.status = AuthStatus::loading}));
    EXPECT_EQ(container.notifier(authProvider), holder) << "the holder itself is not discarded";

    for (const QString &key : StorageKeys::signOutKeys())
        EXPECT_FALSE(store->contains(key)) << key.toStdString();
    for (const char *key : {"staff_cache_attempts", "selected_location_id"})
        EXPECT_FALSE(store->contains(key)) << key;
    for (const char *key : {"store_currency", "store_type", "skipped_version"})
        EXPECT_TRUE(store->contains(key)) << key;

    for (const char *key : {"locations", "inventory_loc1", "receipt_settings", "held_orders",
                            "persisted_cart", "open_carts_v1", "app_theme_mode"})
        EXPECT_FALSE(cached(key).has_value()) << key;
    EXPECT_TRUE(cached("thermal_printer_config").has_value());
    EXPECT_TRUE(cached("restaurant_offline_sale_r1_o1").has_value());
    EXPECT_EQ(await(database()->syncQueueDao().getPendingItems()).size(), 1u)
        << "the outbox survives";
}

TEST_F(SessionActionsTest, SignOutWhoseCacheClearFailsEndsSignedOutWithTheReason)
{
    container.overrideProvider(clearAllCachesProvider, [](Ref &) -> ClearAllCaches {
        return []() -> QCoro::Task<> {
            throw CacheException(QStringLiteral("The local cache could not be emptied."));
            co_return;
        };
    });
    seedSignedInDevice();
    auto holder = startAt(retailStaffSession());
    LogCapture log("kelvra.Auth");

    await(holder->logout()); // does not raise

    EXPECT_EQ(holder->state(),
              AuthState({.status = AuthStatus::unauthenticated,
                         .errorMessage = "The local cache could not be emptied."}));
    EXPECT_FALSE(store->contains("auth_token"));
    EXPECT_TRUE(log.all().contains("[Auth] Cache clear after sign-out failed: "));
}

// A shared till signs out and in again all day: its store's catalogue is there before the
// refresh, which asks the server again and writes nothing for unchanged products. Another
// store signed in on the same till never sees any of it.
TEST_F(SessionActionsTest, TheCatalogueOutlivesASignOutForItsOwnStoreOnly)
{
    Json products = Json::array();
    for (int n = 1; n <= 150; ++n) {
        const std::string number = std::to_string(n);
        products.push_back(Json{{"id", "p" + number},
                                {"title", "Item " + number},
                                {"status", "active"},
                                {"variants", Json::array({Json{{"id", "v" + number},
                                                               {"title", "Default"},
                                                               {"price", 1.5},
                                                               {"barcode", "B" + number}}})}});
    }
    const QString listing = QStringLiteral("/api/v1/products");
    retail.onJson("GET", listing, Json{{"data", products}, {"meta", Json{{"last_page", 1}}}});
    const auto rowChanges = [this] {
        return await(database()->run([](SqliteConnection &c) {
            return std::get<std::int64_t>(c.queryValue(QStringLiteral("SELECT total_changes()")));
        }));
    };
    const AuthState otherStore({.status = AuthStatus::staffLoggedIn,
                                .user = UserModel({.id = "u1", .name = "Mina"}),
                                .selectedStore = StoreModel({.id = "s2", .name = "Hulhu Mart"}),
                                .staff = StaffModel({.id = "st1", .name = "Ali"}),
                                .selectedStoreBackend = StoreBackend::retail});
    const auto online = [this] {
        const auto connectivity = container.read(connectivityServiceProvider);
        return waitUntil([&] { return connectivity->isOnline(); });
    };
    seedSignedInDevice();
    auto holder = startAt(retailStaffSession());
    ASSERT_TRUE(online());
    await(container.read(productRepositoryProvider)->preloadProducts());
    ASSERT_EQ(await(container.read(productRepositoryProvider)->getCachedProductCount()), 150);

    await(holder->logout());
    holder = startAt(retailStaffSession());
    const auto repository = container.read(productRepositoryProvider);
    EXPECT_EQ(await(repository->getCachedProductCount()), 150) << "before the refresh";
    ASSERT_TRUE(online());
    const std::int64_t before = rowChanges();
    await(repository->preloadProducts());
    EXPECT_EQ(retail.count("GET", listing), 2);
    EXPECT_LT(rowChanges() - before, 10) << "an unchanged catalogue is not written again";

    await(holder->logout());
    holder = startAt(otherStore);
    EXPECT_EQ(await(container.read(productRepositoryProvider)->getCachedProductCount()), 0);
    EXPECT_EQ(rowCount(*database(), "catalogue_products"), "0");
}

TEST_F(SessionActionsTest, RetailLockHandsTheTillBackToThePinScreen)
{
    seedSignedInDevice();
    store->erase("retail_account_locked");
    store->erase("restaurant_staff_locked");
    const AuthState before = retailStaffSession();
    auto holder = startAt(before);

    await(holder->lock());

    const AuthState &after = holder->state();
    EXPECT_EQ(after.status(), AuthStatus::storeSelected);
    EXPECT_FALSE(after.staff().has_value());
    EXPECT_TRUE(after.permissions().isEmpty());
    EXPECT_EQ(after.user(), before.user());
    EXPECT_EQ(after.selectedStore(), before.selectedStore());
    EXPECT_EQ(after.selectedStoreBackend(), before.selectedStoreBackend());
    EXPECT_EQ(after.errorMessage(), before.errorMessage());
    EXPECT_TRUE(after.profileCompletionDismissed());
    EXPECT_EQ(store->value("retail_account_locked"), "true");
    for (const char *key : {"staff_id", "staff_name", "staff_abilities"})
        EXPECT_FALSE(store->contains(key)) << key;
    EXPECT_TRUE(store->contains("auth_token"));
    EXPECT_FALSE(store->contains("restaurant_staff_locked"));
}

TEST_F(SessionActionsTest, RestaurantLockSurvivesARestartWithoutItsStaffMember)
{
    seedRestaurant();
    seed({{"restaurant_staff_session", kRestaurantStaffSession}});
    auto holder = restoredHolder();
    ASSERT_EQ(holder->state().status(), AuthStatus::staffLoggedIn);

    await(holder->lock());
    EXPECT_EQ(holder->state().status(), AuthStatus::storeSelected);
    EXPECT_FALSE(holder->state().staff().has_value());
    EXPECT_EQ(store->value("restaurant_staff_locked"), "r1");
    EXPECT_TRUE(store->contains("restaurant_staff_session"));
    EXPECT_FALSE(store->contains("retail_account_locked"));

    container.invalidate(authProvider); // a new holder restores as after a restart
    const AuthState restarted = restoredState();
    EXPECT_EQ(restarted.status(), AuthStatus::storeSelected);
    EXPECT_FALSE(restarted.staff().has_value());
    EXPECT_EQ(restarted.selectedStoreBackend(), StoreBackend::restaurant);
}

TEST_F(SessionActionsTest, LockThatCannotBeRecordedRaisesAndKeepsTheSession)
{
    struct Row {
        const char *name;
        AuthState session;
        bool failWrites;
    };
    const Row rows[] = {
        {"restaurant without a store",
         AuthState({.status = AuthStatus::staffLoggedIn,
                    .selectedStoreBackend = StoreBackend::restaurant}),
         false},
        {"storage refuses the write", retailStaffSession(), true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto holder = startAt(row.session);
        store->clearCalls();
        if (row.failWrites)
            store->failWrites();
        EXPECT_NE(failureOf(holder->lock()), nullptr);
        EXPECT_EQ(holder->state(), row.session);
        store->recover();
        if (!row.failWrites) {
            EXPECT_TRUE(store->callLogWithoutSessionReads().isEmpty());
        }
    }
}

TEST_F(SessionActionsTest, ExpiryActsOnlyOnASignedInSession)
{
    for (const AuthStatus status :
         {AuthStatus::initial, AuthStatus::unauthenticated, AuthStatus::mfaRequired,
          AuthStatus::loading, AuthStatus::error}) {
        SCOPED_TRACE(enumText(status).toStdString());
        const AuthState session = retailStaffSession(status);
        auto holder = startAt(session);
        store->clearCalls();
        await(holder->expireSession());
        EXPECT_EQ(holder->state(), session);
        EXPECT_TRUE(store->callLogWithoutSessionReads().isEmpty());
    }

    for (const AuthStatus status :
         {AuthStatus::authenticated, AuthStatus::storeSelected, AuthStatus::staffLoggedIn}) {
        SCOPED_TRACE(enumText(status).toStdString());
        seedSignedInDevice();
        auto holder = startAt(retailStaffSession(status));
        await(holder->expireSession());
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[0], AuthState({.status = AuthStatus::loading}));
        EXPECT_EQ(seen[1],
                  AuthState({.status = AuthStatus::unauthenticated, .errorMessage = kEnded}));
        for (const char *key :
             {"auth_token", "staff_cache", "staff_cache_attempts", "selected_location_id"})
            EXPECT_FALSE(store->contains(key)) << key;
        EXPECT_EQ(auth.count("POST", "/api/auth/logout"), 0) << "no server call";
    }
}

TEST_F(SessionActionsTest, ExpiryWhoseCleanupFailsSaysSoAndIsLogged)
{
    seedSignedInDevice();
    auto holder = startAt(retailStaffSession());
    LogCapture log("kelvra.Auth");
    store->failAll();

    await(holder->expireSession());

    EXPECT_EQ(holder->state(), AuthState({.status = AuthStatus::unauthenticated,
                                          .errorMessage = kEndedWithoutCleanup}));
    EXPECT_TRUE(log.all().contains("[Auth] Session cleanup failed: "));
}

TEST_F(SessionActionsTest, ExpiryOfADiscardedHolderWritesNothingAtTheEnd)
{
    seedSignedInDevice();
    auto holder = startAt(retailStaffSession());
    store->hold();
    auto expiring = holder->expireSession();
    EXPECT_EQ(holder->state().status(), AuthStatus::loading);
    container.invalidate(authProvider);
    store->release();
    await(std::move(expiring));
    EXPECT_EQ(holder->state(), AuthState({.status = AuthStatus::loading}));
}

// ---- readable error texts

std::exception_ptr requestFailure(FailureKind kind, std::optional<HttpResponse> response,
                                  std::exception_ptr error, std::optional<QString> message)
{
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/auth/user");
    return std::make_exception_ptr(
        RequestFailure(request, kind, std::move(response), std::move(error), std::move(message)));
}

HttpResponse answer(int status, Json body)
{
    HttpResponse response;
    response.statusCode = status;
    response.body = std::move(body);
    return response;
}

template<typename E> std::exception_ptr failure(E error)
{
    return std::make_exception_ptr(std::move(error));
}

TEST(AuthErrorMessage, EachKindOfFailureReadsAsOneLine)
{
    const QString somethingWrong = QStringLiteral("Something went wrong. Please try again.");
    const QString inMessage = QStringLiteral("Order 404 timed out"); // the message wins
    struct Row {
        const char *name;
        std::exception_ptr error;
        QString expected;
    };
    const Row rows[] = {
        // The request failure: its mapped error, its message, then the answer's body.
        {"request, mapped error",
         requestFailure(FailureKind::BadResponse, answer(401, Json{{"message", "body"}}),
                        failure(UnauthorizedException("Session expired")), "own message"),
         "Session expired"},
        {"request, plain AppException",
         requestFailure(FailureKind::Unknown, std::nullopt, failure(AppException("Refused 500")),
                        std::nullopt),
         "Refused 500"},
        {"request, own message",
         requestFailure(FailureKind::ConnectionTimeout, std::nullopt, nullptr, "Took too long"),
         "Took too long"},
        {"request, body message",
         requestFailure(FailureKind::BadResponse,
                        answer(422, Json{{"message", "Store closed"}, {"error", "x"}}), nullptr,
                        ""),
         "Store closed"},
        {"request, body error only",
         requestFailure(FailureKind::BadResponse, answer(400, Json{{"error", "Bad PIN"}}), nullptr,
                        std::nullopt),
         "Bad PIN"},
        {"request, body number",
         requestFailure(FailureKind::BadResponse, answer(400, Json{{"message", 42}}), nullptr,
                        std::nullopt),
         "42"},
        {"request, nothing readable",
         requestFailure(FailureKind::BadResponse, answer(502, Json("gateway")), nullptr,
                        std::nullopt),
         somethingWrong},
        {"request, underlying connection error",
         requestFailure(FailureKind::ConnectionError, std::nullopt,
                        failure(std::runtime_error("Connection refused")), std::nullopt),
         "Unable to connect to server. Please check your internet connection."},
        {"request, every kind without details",
         requestFailure(FailureKind::Cancelled, std::nullopt, nullptr, std::nullopt),
         somethingWrong},

        // Every application error: its message, whatever it contains.
        {"AppException", failure(AppException(inMessage)), inMessage},
        {"NetworkException", failure(NetworkException(inMessage)), inMessage},
        {"NoInternetException", failure(NoInternetException(inMessage)), inMessage},
        {"TimeoutException", failure(TimeoutException(inMessage)), inMessage},
        {"ServerException", failure(ServerException(inMessage)), inMessage},
        {"CacheException", failure(CacheException(inMessage)), inMessage},
        {"ApiException", failure(ApiException(inMessage)), inMessage},
        {"ValidationException", failure(ValidationException(inMessage)), inMessage},
        {"UnauthorizedException", failure(UnauthorizedException(inMessage)), inMessage},
        {"ForbiddenException", failure(ForbiddenException(inMessage)), inMessage},
        {"NotFoundException", failure(NotFoundException(inMessage)), inMessage},
        {"RateLimitException", failure(RateLimitException(inMessage)), inMessage},

        // Anything else by its text.
        {"plain exception", failure(std::runtime_error("Store is closed 401")),
         "Store is closed 401"},
        {"401", failure(std::logic_error("answer 401")), "Invalid email or password"},
        {"403", failure(std::logic_error("answer 403")), "Access denied"},
        {"404", failure(FormatException("record 404")), "User not found"},
        {"500", failure(std::logic_error("answer 500")), "Server error. Please try again later."},
        {"502", failure(std::logic_error("answer 502")), "Server error. Please try again later."},
        {"503", failure(std::logic_error("answer 503")), "Server error. Please try again later."},
        {"SocketException", failure(std::logic_error("SocketException: reset")),
         "Unable to connect to server. Please check your internet connection."},
        {"Connection", failure(std::logic_error("Connection closed early")),
         "Unable to connect to server. Please check your internet connection."},
        {"timeout", failure(std::logic_error("read timeout")),
         "Connection timed out. Please try again."},
        {"Timeout is not timeout", failure(std::logic_error("Timeout")), "Timeout"},
        {"format error", failure(FormatException("Unexpected character")), somethingWrong},
        {"inner Exception:", failure(std::logic_error("Wrapped Exception: x")), somethingWrong},
        {"state error", failure(std::logic_error("Bad state: No element")),
         "Bad state: No element"},
        {"not an exception", failure(42), "Unknown error"},
        {"no error", nullptr, ""},
    };
    for (const Row &row : rows)
        EXPECT_EQ(AuthNotifier::getErrorMessage(row.error), row.expected) << row.name;
}

} // namespace
