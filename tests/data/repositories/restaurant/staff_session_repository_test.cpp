#include "data/api/request_failure.h"
#include "data/api/restaurant/staff_api.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/in_memory_secure_store.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString sessionKey = StorageKeys::restaurantStaffSession;
const QString accountTokenKey = StorageKeys::authTokenRestaurant;

Json staffJson(const char *id = "st_1")
{
    return Json{{"id", id},
                {"first_name", "Aisha"},
                {"last_name", "Naseem"},
                {"role", "cashier"},
                {"has_pos_pin", true}};
}

QString sessionText(const char *restaurantId, Json token, Json staff)
{
    return QString::fromUtf8(json::dump(
        Json{{"restaurant_id", restaurantId}, {"token", std::move(token)}, {"staff", staff}}));
}

// The repository as the container builds it, over a loopback backend and an in-memory store.
class StaffSessionRepositoryTest : public ::testing::Test {
protected:
    StaffSessionRepositoryTest()
    {
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.restaurantApiBaseUrl = backend.baseUrl().toString();
            return config;
        });
        container.overrideProvider(secureStorageProvider, [this](Ref &) {
            return std::make_shared<SecureStorageService>(store);
        });
        store->setAsync(true);
    }

    RestaurantStaffSessionRepository &repository()
    {
        return *container.read(restaurantStaffSessionRepositoryProvider);
    }

    void storeSession(const char *restaurantId, Json token = "staff-token-1",
                      Json staff = staffJson())
    {
        store->set(sessionKey, sessionText(restaurantId, std::move(token), std::move(staff)));
    }

    FakeBackend backend;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    ProviderContainer container;
};

template<typename T> QString formatFailureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const FormatException &e) {
        return e.message();
    }
    return QStringLiteral("no format failure");
}

// A failed request whose mapped error is an `E`.
template<typename E> void expectHttpError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        EXPECT_THROW(std::rethrow_exception(failure.error()), E);
    } catch (...) {
        ADD_FAILURE() << describe(std::current_exception()).toStdString();
    }
}

// The session answers only for its own restaurant; elsewhere the account token is used.
TEST_F(StaffSessionRepositoryTest, SessionCountsOnlyForItsOwnRestaurant)
{
    storeSession("r1");
    store->set(accountTokenKey, QStringLiteral("account-token"));

    const std::optional<RestaurantStaffModel> member = await(repository().restored("r1"));
    ASSERT_TRUE(member.has_value());
    EXPECT_EQ(*member, RestaurantStaffModel::fromJson(staffJson()));
    EXPECT_EQ(member->fullName(), QStringLiteral("Aisha Naseem"));
    EXPECT_EQ(await(repository().authorizationToken("r1")), QStringLiteral("staff-token-1"));

    EXPECT_EQ(await(repository().restored("r2")), std::nullopt);
    EXPECT_EQ(await(repository().authorizationToken("r2")), QStringLiteral("account-token"));
    // Ids are compared as exact texts.
    EXPECT_EQ(await(repository().restored("R1")), std::nullopt);

    // Reading never removes or rewrites what is stored.
    EXPECT_EQ(store->value(sessionKey), sessionText("r1", "staff-token-1", staffJson()));
}

TEST_F(StaffSessionRepositoryTest, WithoutASessionTheAccountTokenOrNothing)
{
    EXPECT_EQ(await(repository().restored("r1")), std::nullopt);
    EXPECT_EQ(await(repository().authorizationToken("r1")), std::nullopt);

    store->set(accountTokenKey, QStringLiteral("account-token"));
    EXPECT_EQ(await(repository().authorizationToken("r1")), QStringLiteral("account-token"));
}

TEST_F(StaffSessionRepositoryTest, MalformedSessionsFailWithTheirSentence)
{
    const QString session = RestaurantStaffSessionRepository::invalidSessionMessage();
    const QString identity = RestaurantStaffSessionRepository::invalidIdentityMessage();
    struct Case {
        const char *name;
        QString stored;
        QString forOwnRestaurant; // empty: the read succeeds
        QString forOtherRestaurant;
    };
    const Case cases[] = {
        {"a JSON array", QStringLiteral(R"([{"restaurant_id":"r1"}])"), session, session},
        {"a JSON text", QStringLiteral(R"("r1")"), session, session},
        {"empty token", sessionText("r1", "", staffJson()), identity, {}},
        {"token not text", sessionText("r1", 77, staffJson()), identity, {}},
        {"token missing",
         QString::fromUtf8(json::dump(Json{{"restaurant_id", "r1"}, {"staff", staffJson()}})),
         identity,
         {}},
        {"numeric staff id", sessionText("r1", "t", Json{{"id", 5}}), identity, {}},
        {"staff not an object", sessionText("r1", "t", "st_1"), identity, {}},
    };
    store->set(accountTokenKey, QStringLiteral("account-token"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->set(sessionKey, c.stored);
        EXPECT_EQ(formatFailureOf(repository().restored("r1")), c.forOwnRestaurant);
        EXPECT_EQ(formatFailureOf(repository().authorizationToken("r1")), c.forOwnRestaurant);
        if (c.forOtherRestaurant.isEmpty()) {
            // The restaurant is checked first: another restaurant's broken session is no
            // session at all there.
            EXPECT_EQ(await(repository().restored("r2")), std::nullopt);
            EXPECT_EQ(await(repository().authorizationToken("r2")),
                      QStringLiteral("account-token"));
        } else {
            EXPECT_EQ(formatFailureOf(repository().restored("r2")), c.forOtherRestaurant);
            EXPECT_EQ(formatFailureOf(repository().authorizationToken("r2")), c.forOtherRestaurant);
        }
        EXPECT_EQ(store->value(sessionKey), c.stored);
    }
}

TEST_F(StaffSessionRepositoryTest, UnreadableStoreAndRefusedMemberPassOn)
{
    // Text that is not JSON: a format failure that does not quote the stored secret.
    store->set(sessionKey, QStringLiteral("tok-secret-123"));
    const QString notJson = formatFailureOf(repository().authorizationToken("r1"));
    EXPECT_NE(notJson, QStringLiteral("no format failure"));
    EXPECT_FALSE(notJson.contains(QStringLiteral("tok"))) << notJson.toStdString();

    // A member the record reader refuses fails restored() with the reader's failure, while
    // the token itself is still usable.
    storeSession("r1", "staff-token-1", Json{{"id", "st_1"}, {"role", "sommelier"}});
    EXPECT_THROW(await(repository().restored("r1")), std::invalid_argument);
    EXPECT_EQ(await(repository().authorizationToken("r1")), QStringLiteral("staff-token-1"));

    // A store that cannot be read is not taken for "no session".
    store->set(accountTokenKey, QStringLiteral("account-token"));
    store->failAll();
    EXPECT_THROW(await(repository().restored("r1")), CacheException);
    EXPECT_THROW(await(repository().authorizationToken("r2")), CacheException);
}

TEST_F(StaffSessionRepositoryTest, SwitchStaffSendsThePinOnceAndStoresTheSession)
{
    storeSession("r-old", "old-token");
    Json answeredStaff = staffJson("st_2");
    answeredStaff["pin_code"] = "4821"; // a server may echo it; it must not be kept
    backend.onJson("POST", "/api/v1/auth/pin/login",
                   Json{{"data", {{"token", "new-token"}, {"staff", answeredStaff}}}});

    const RestaurantStaffModel member =
        await(repository().switchStaff(QStringLiteral("r1"), QStringLiteral("4821")));
    EXPECT_EQ(member.id(), QStringLiteral("st_2"));
    EXPECT_EQ(member.role(), RestaurantStaffRole::cashier);

    ASSERT_EQ(backend.requests().size(), 1);
    const RecordedRequest request = backend.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, QStringLiteral("/api/v1/auth/pin/login"));
    EXPECT_EQ(request.json(), (Json{{"pin", "4821"}}));

    // One write, replacing the other restaurant's session, and no PIN anywhere in it. (The
    // connection's own step reads the session keys; only changes count here.)
    QStringList changes;
    for (const QString &call : store->callLog())
        if (!call.startsWith(QStringLiteral("read ")))
            changes << call;
    EXPECT_EQ(changes, QStringList{QStringLiteral("write ") + sessionKey});
    const Json stored = json::parse(*store->value(sessionKey));
    EXPECT_EQ(stored,
              (Json{{"restaurant_id", "r1"},
                    {"token", "new-token"},
                    {"staff", member.copyWith([](auto &f) { f.pinCode.reset(); }).toJson()}}));
    EXPECT_FALSE(fieldOf(stored, "staff").contains("pin_code"));
    EXPECT_FALSE(store->value(sessionKey)->contains(QStringLiteral("4821")));

    // A read queued after the switch sees the new session.
    EXPECT_EQ(await(repository().restored("r1"))->id(), QStringLiteral("st_2"));
    EXPECT_EQ(await(repository().authorizationToken("r1")), QStringLiteral("new-token"));
    EXPECT_EQ(await(repository().restored("r-old")), std::nullopt);
}

// A refused or unusable sign-in writes nothing: the earlier session stays as it was.
TEST_F(StaffSessionRepositoryTest, FailedSwitchKeepsTheEarlierSession)
{
    const Json goodStaff = staffJson("st_2");
    struct Case {
        const char *name;
        int status;
        Json body;
        std::function<void(std::exception_ptr)> check;
    };
    const auto noSession = [](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::logic_error &e) {
            EXPECT_STREQ(e.what(), "Staff switching did not return a session.");
        } catch (...) {
            ADD_FAILURE() << describe(std::current_exception()).toStdString();
        }
    };
    const auto malformed = [](std::exception_ptr error) {
        EXPECT_THROW(std::rethrow_exception(error), FormatException);
    };
    const Case cases[] = {
        {"wrong PIN", 401, Json{{"message", "Invalid PIN"}},
         expectHttpError<UnauthorizedException>},
        {"rejected PIN", 422, Json{{"message", "The pin must be 4 digits."}},
         expectHttpError<ValidationException>},
        {"no token", 200, Json{{"data", {{"staff", goodStaff}}}}, noSession},
        {"empty token", 200, Json{{"data", {{"token", ""}, {"staff", goodStaff}}}}, noSession},
        {"token not text", 200, Json{{"data", {{"token", 12}, {"staff", goodStaff}}}}, noSession},
        {"no data", 200, Json{{"token", "t"}}, malformed},
        {"no staff", 200, Json{{"data", {{"token", "t"}}}}, malformed},
        {"staff refused by the reader", 200,
         Json{{"data", {{"token", "t"}, {"staff", {{"id", "st_2"}, {"has_pos_pin", 1}}}}}},
         malformed},
    };
    storeSession("r1", "old-token");
    const std::optional<QString> before = store->value(sessionKey);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.onJson("POST", "/api/v1/auth/pin/login", c.body, c.status);
        store->clearCalls();
        std::exception_ptr error;
        try {
            await(repository().switchStaff(QStringLiteral("r1"), QStringLiteral("0000")));
        } catch (...) {
            error = std::current_exception();
        }
        ASSERT_TRUE(error);
        c.check(error);
        for (const auto &call : store->calls()) // the connection's step only reads
            EXPECT_EQ(call.operation, InMemorySecureStore::Operation::Read);
        EXPECT_EQ(store->value(sessionKey), before);
    }
}

TEST_F(StaffSessionRepositoryTest, SwitchStaffPassesOnAStorageFailure)
{
    backend.onJson("POST", "/api/v1/auth/pin/login",
                   Json{{"data", {{"token", "new-token"}, {"staff", staffJson()}}}});
    store->failWrites();
    EXPECT_THROW(await(repository().switchStaff(QStringLiteral("r1"), QStringLiteral("1234"))),
                 CacheException);
}

TEST_F(StaffSessionRepositoryTest, CurrentAsksTheServerForTheTokensMember)
{
    backend.onJson("GET", "/api/v1/auth/staff/current",
                   Json{{"data", {{"id", 11}, {"role", "owner"}, {"email", "o@example.mv"}}}});
    const RestaurantStaffModel member = await(repository().current());
    EXPECT_EQ(member.id(), QStringLiteral("11"));
    EXPECT_EQ(member.role(), RestaurantStaffRole::owner);
    EXPECT_EQ(member.email(), QStringLiteral("o@example.mv"));
    EXPECT_EQ(backend.lastRequest().method, "GET");

    backend.onJson("GET", "/api/v1/auth/staff/current", Json{{"data", "nobody"}});
    EXPECT_THROW(await(repository().current()), FormatException);

    backend.onJson("GET", "/api/v1/auth/staff/current", Json{{"message", "Unauthenticated."}}, 401);
    EXPECT_THROW(await(repository().current()), RequestFailure);
}

} // namespace
