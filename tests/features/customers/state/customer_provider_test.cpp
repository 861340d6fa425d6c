// The customer picker's state over the real customer repository on loopback: the search 300 ms
// after the last change of the query (fake clock), the recent list, the creation with its
// failure texts, and a store switch that forgets the query and the recent customers.

#include "features/customers/state/customer_provider.h"

#include "features/auth/state/auth_provider.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/clear_all_caches_provider.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kCustomerLookupSearchRoute = QStringLiteral("/api/v1/customers/search");
const QString kCustomerLookupCreateRoute = QStringLiteral("/api/v1/customers");

Json customerLookupJson(int id, const char *first, const char *last = "Test")
{
    return Json{{"id", id}, {"first_name", first}, {"last_name", last}};
}

CustomerSearchResult customerLookupHit(int id, const char *first = "Ann",
                                       const char *tier = nullptr)
{
    return CustomerSearchResult{CustomerModel::fromJson(customerLookupJson(id, first)),
                                tier ? std::optional<QString>(QString::fromLatin1(tier))
                                     : std::nullopt};
}

class CustomerLookupTest : public SessionRestoreFixture {
protected:
    CustomerLookupTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "Mart"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        retail.onJson(
            "GET", kCustomerLookupSearchRoute,
            Json{{"data",
                  {{"customers", Json::array({customerLookupJson(7, "Aminath", "Abdulla")})}}}});
    }

    void type(const char *text)
    {
        container.notifier(customerSearchQueryProvider)->set(QString::fromUtf8(text));
    }
    AsyncValue<QList<CustomerSearchResult>> searchValue()
    {
        return container.read(customerSearchProvider);
    }
    int searches() { return retail.count("GET", kCustomerLookupSearchRoute); }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<ConnectivityService> connectivity;
};

using CustomerSearchProviderTest = CustomerLookupTest;
using CustomerCreationNotifierTest = CustomerLookupTest;

} // namespace

TEST_F(CustomerSearchProviderTest, TypingQuicklySendsOneSearchAfterTheLastKey)
{
    Subscription watching =
        container.listen(customerSearchProvider, [](const auto *, const auto &) {});

    type("a");
    ASSERT_TRUE(searchValue().hasValue()) << "one character: the empty list at once";
    EXPECT_TRUE(searchValue().value().isEmpty());

    type("ab");
    clock.advance(200ms);
    type("abc");
    clock.advance(299ms);
    drainEvents();
    EXPECT_EQ(searches(), 0);
    EXPECT_TRUE(searchValue().isLoading());

    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !searchValue().isLoading(); }));
    ASSERT_EQ(searches(), 1);
    EXPECT_EQ(retail.lastRequest().rawQuery, "q=abc&limit=20");
    ASSERT_TRUE(searchValue().hasValue());
    ASSERT_EQ(searchValue().value().size(), 1);
    EXPECT_EQ(searchValue().value().first().customer.id(), "7");

    // The runs overtaken by "abc" never reach the server, even once their wait is over.
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(searches(), 1);
}

TEST_F(CustomerSearchProviderTest, TheQueryIsSentAsTyped)
{
    Subscription watching =
        container.listen(customerSearchProvider, [](const auto *, const auto &) {});
    struct Case {
        const char *typed;
        const char *rawQuery; // null: nothing is sent
    };
    const Case cases[] = {
        {" ", nullptr},
        {"x", nullptr},
        {" a", "q=%20a&limit=20"},
        {"+960 7", "q=%2B960%207&limit=20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const int before = searches();
        type(c.typed);
        clock.advance(300ms);
        ASSERT_TRUE(waitUntil([&] { return !searchValue().isLoading(); }));
        if (!c.rawQuery) {
            EXPECT_EQ(searches(), before);
            continue;
        }
        ASSERT_EQ(searches(), before + 1);
        EXPECT_EQ(retail.lastRequest().rawQuery, c.rawQuery);
    }
}

TEST_F(CustomerSearchProviderTest, AFailedSearchWithNothingOnTheDeviceIsTheValuesFailure)
{
    Subscription watching =
        container.listen(customerSearchProvider, [](const auto *, const auto &) {});
    retail.onJson("GET", kCustomerLookupSearchRoute, Json{{"message", "Search is down"}}, 500);

    type("zz");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !searchValue().isLoading(); }));
    ASSERT_TRUE(searchValue().hasError());
    EXPECT_TRUE(describe(searchValue().error()).contains("Failed to search customers: "))
        << describe(searchValue().error()).toStdString();
}

TEST(CustomerSearchRecentCustomersNotifier, NewestFirstOnePerCustomerAtMostTen)
{
    RecentCustomersNotifier recent;
    recent.addRecent(customerLookupHit(1, "Ann", "Gold"));
    recent.addRecent(customerLookupHit(2, "Ann"));
    ASSERT_EQ(recent.state().size(), 2) << "same name, other customer: two entries";

    recent.addRecent(customerLookupHit(1, "Ann"));
    ASSERT_EQ(recent.state().size(), 2);
    EXPECT_EQ(recent.state().at(0).customer.id(), "1");
    EXPECT_FALSE(recent.state().at(0).loyaltyTierName) << "the entry as chosen this time";

    for (int id = 3; id <= 11; ++id)
        recent.addRecent(customerLookupHit(id));
    ASSERT_EQ(recent.state().size(), 10);
    EXPECT_EQ(recent.state().at(0).customer.id(), "11");
    EXPECT_EQ(recent.state().at(9).customer.id(), "1") << "the oldest, customer 2, went";
}

TEST_F(CustomerSearchProviderTest, AStoreSwitchForgetsTheQueryAndTheRecentCustomers)
{
    type("Ami");
    container.notifier(recentCustomersProvider)->addRecent(customerLookupHit(7, "Aminath"));

    await(container.read(clearAllCachesProvider)());

    EXPECT_EQ(container.read(customerSearchQueryProvider), QString());
    EXPECT_TRUE(container.read(recentCustomersProvider).isEmpty());
}

TEST_F(CustomerCreationNotifierTest, ADuplicateIsAnErrorAndKeepsTheCustomer)
{
    Subscription watching =
        container.listen(customerCreationProvider, [](const auto *, const auto &) {});
    const auto creation = container.notifier(customerCreationProvider);
    EXPECT_EQ(toString(creation->state().status), "CustomerCreationStatus.initial");

    retail.onJson("POST", kCustomerLookupCreateRoute,
                  Json{{"data", customerLookupJson(31, "Hawwa")}}, 201);
    const auto created =
        await(creation->createCustomer(std::nullopt, {}, std::nullopt, QStringLiteral("Hawwa"),
                                       std::nullopt, QStringLiteral("+9607771234")));
    ASSERT_TRUE(created);
    EXPECT_EQ(creation->state().status, CustomerCreationStatus::success);
    EXPECT_EQ(creation->state().customer->id(), "31");

    retail.onJson("POST", kCustomerLookupCreateRoute, Json{{"error", "duplicate"}}, 409);
    const auto refused =
        await(creation->createCustomer(std::nullopt, {}, std::nullopt, QStringLiteral("Hawwa"),
                                       std::nullopt, QStringLiteral("+9607771234")));
    EXPECT_FALSE(refused);
    EXPECT_EQ(creation->state().status, CustomerCreationStatus::error);
    EXPECT_EQ(creation->state().error, "Customer already exists");
    EXPECT_EQ(creation->state().customer->id(), "31") << "the earlier customer stays";
}

TEST_F(CustomerCreationNotifierTest, FailureTextsAndTheRequestIdOfARetry)
{
    Subscription watching =
        container.listen(customerCreationProvider, [](const auto *, const auto &) {});
    const auto creation = container.notifier(customerCreationProvider);
    const auto create = [&] {
        return await(creation->createCustomer(
            QStringLiteral("Majeedhee Magu 3"), {{QStringLiteral("vip"), QStringLiteral("yes")}},
            QStringLiteral("hawwa@example.mv"), QStringLiteral("Hawwa"), QStringLiteral("Ali"),
            std::nullopt));
    };

    // A 2xx whose customer cannot be read fails outside the transport.
    retail.onJson("POST", kCustomerLookupCreateRoute, Json{{"data", "created"}}, 201);
    EXPECT_FALSE(create());
    ASSERT_TRUE(creation->state().error);
    EXPECT_TRUE(creation->state().error->startsWith("Failed to create customer: "))
        << creation->state().error->toStdString();

    retail.onJson("POST", kCustomerLookupCreateRoute, Json{{"message", "Try later"}}, 503);
    EXPECT_FALSE(create());
    EXPECT_EQ(creation->state().error, "Try later");
    // A wrong shape reads as its sentence, not as its text form cut after "Format".
    EXPECT_EQ(CustomerCreationNotifier::failureText(
                  std::make_exception_ptr(FormatException(QStringLiteral("Bad answer.")))),
              "Bad answer.");

    retail.onJson("POST", kCustomerLookupCreateRoute,
                  Json{{"data", customerLookupJson(32, "Hawwa", "Ali")}}, 201);
    EXPECT_TRUE(create());
    EXPECT_FALSE(creation->state().error);

    retail.onJson("POST", kCustomerLookupCreateRoute,
                  Json{{"data", customerLookupJson(33, "Ibrahim")}}, 201);
    EXPECT_TRUE(create());

    const QList<RecordedRequest> posts = retail.requests("POST", kCustomerLookupCreateRoute);
    ASSERT_EQ(posts.size(), 4);
    const QByteArray key = posts.at(0).header("Idempotency-Key");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(posts.at(1).header("Idempotency-Key"), key);
    EXPECT_EQ(posts.at(2).header("Idempotency-Key"), key) << "retries of one creation";
    EXPECT_NE(posts.at(3).header("Idempotency-Key"), key) << "the next customer";
    const Json body = posts.at(2).json();
    EXPECT_EQ(fieldOf(body, "accepts_marketing"), false);
    EXPECT_EQ(fieldOf(body, "custom_fields"), (Json{{"vip", "yes"}}));
    EXPECT_FALSE(body.contains("note"));
}

TEST_F(CustomerCreationNotifierTest, ARefusalEndsTheRequestIdAndAPutOffCreationKeepsIt)
{
    Subscription watching =
        container.listen(customerCreationProvider, [](const auto *, const auto &) {});
    const auto creation = container.notifier(customerCreationProvider);
    const auto create = [&] {
        return await(creation->createCustomer(std::nullopt, {}, std::nullopt,
                                              QStringLiteral("Hawwa"), std::nullopt,
                                              QStringLiteral("+9607771234")));
    };
    retail.onSequence("POST", kCustomerLookupCreateRoute,
                      {FakeResponse::json(409, Json{{"error", "duplicate"}}),
                       FakeResponse::json(422, Json{{"message", "The phone is invalid."}}),
                       FakeResponse::json(429, Json{{"message", "Slow down"}}),
                       FakeResponse::json(201, Json{{"data", customerLookupJson(34, "Hawwa")}})});
    EXPECT_FALSE(create());
    EXPECT_FALSE(create());
    EXPECT_FALSE(create());
    EXPECT_TRUE(create());
    const QList<RecordedRequest> posts = retail.requests("POST", kCustomerLookupCreateRoute);
    ASSERT_EQ(posts.size(), 4);
    EXPECT_NE(posts.at(1).header("Idempotency-Key"), posts.at(0).header("Idempotency-Key"))
        << "after a duplicate";
    EXPECT_NE(posts.at(2).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"))
        << "after a validation error";
    EXPECT_EQ(posts.at(3).header("Idempotency-Key"), posts.at(2).header("Idempotency-Key"))
        << "a 429 refused nothing: the same creation again";
}

TEST_F(CustomerCreationNotifierTest, OfflineTheCustomerIsMadeOnTheDevice)
{
    Subscription watching =
        container.listen(customerCreationProvider, [](const auto *, const auto &) {});
    connectivity->setForcedOffline(true);
    const auto creation = container.notifier(customerCreationProvider);
    const auto created = await(creation->createCustomer(
        std::nullopt, {}, std::nullopt, QStringLiteral("Hawwa"), std::nullopt, std::nullopt));
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->id().startsWith("offline_"));
    EXPECT_EQ(creation->state().status, CustomerCreationStatus::success);
    EXPECT_EQ(retail.count("POST", kCustomerLookupCreateRoute), 0);
}
