#include "data/repositories/customer_repository.h"

#include "foundation/errors/exceptions.h"
#include "support/customer_repository_fixture.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kCustomersRoute = QStringLiteral("/api/v1/customers");
const QString kCustomerSearchRoute = QStringLiteral("/api/v1/customers/search");
const QString kCustomerRoute = QStringLiteral("/api/v1/customers/:id");

using CustomerRepositoryTest = CustomerRepositoryFixture;

QStringList customerIdRange(int from, int to)
{
    QStringList ids;
    for (int i = from; i <= to; ++i)
        ids << QString::number(i);
    return ids;
}

NewCustomer sampleNewCustomer(std::optional<QString> address = std::nullopt)
{
    NewCustomer customer;
    customer.firstName = QStringLiteral("Mariyam");
    customer.lastName = QStringLiteral("Ali");
    customer.phone = QStringLiteral("+9607771234");
    customer.address = address;
    customer.customFields = Json{{"member_no", "A-7"}};
    return customer;
}

} // namespace

TEST_F(CustomerRepositoryTest, WithTheServerDownPageOneComesFromTheCacheAndLaterPagesFail)
{
    cacheCustomers(40);
    backend.onJson("GET", kCustomersRoute, Json{{"message", "Down for maintenance"}}, 503);

    const CustomerListResult first = await(repository->getCustomers(1, 25));
    EXPECT_EQ(idsOf(first.customers), customerIdRange(1, 25));
    EXPECT_EQ(first.total, 40);
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(first.lastPage, 1);
    EXPECT_EQ(failureText(repository->getCustomers(2, 25)),
              "Failed to fetch customers: Down for maintenance");

    // A misshapen answer counts as a failed request.
    backend.onJson("GET", kCustomersRoute,
                   Json{{"data", Json::array()}, {"meta", {{"total", "40"}}}});
    EXPECT_EQ(await(repository->getCustomers(1, 25)).total, 40);

    online = false;
    const CustomerListResult second = await(repository->getCustomers(2, 25));
    EXPECT_EQ(idsOf(second.customers), customerIdRange(26, 40));
    EXPECT_EQ(second.total, 40);
    EXPECT_EQ(second.page, 2);
    EXPECT_EQ(second.lastPage, 2);
    EXPECT_EQ(backend.count("GET", kCustomersRoute), 3) << "offline asks nothing";
}

TEST_F(CustomerRepositoryTest, OfflineWithNothingCachedIsAnEmptyFirstPage)
{
    online = false;
    const CustomerListResult page = await(repository->getCustomers(1, 25));
    EXPECT_TRUE(page.customers.isEmpty());
    EXPECT_EQ(page.total, 0);
    EXPECT_EQ(page.lastPage, 1);

    putCache(Json::array({customerJson(1, "A"), Json{{"id", 2}, {"accepts_marketing", 1}}}));
    EXPECT_TRUE(await(repository->getCustomers(1, 25)).customers.isEmpty())
        << "one unreadable customer empties the entry";
}

TEST_F(CustomerRepositoryTest, OnlyPageOneIsMergedIntoTheCacheKeepingOlderCustomers)
{
    putCache(Json::array({customerJson(7, "Old"), customerJson(2, "Stale")}));
    backend.on("GET", kCustomersRoute, [](const RecordedRequest &request, const RouteParams &) {
        const int page = request.queryValue(QStringLiteral("page")).toInt();
        return FakeResponse::json(
            200, Json{{"data", {customerJson(page * 2 - 1, "New"), customerJson(page * 2, "New")}},
                      {"meta", {{"total", 4}, {"last_page", 2}}}});
    });

    const CustomerListResult second = await(repository->getCustomers(2, 2));
    EXPECT_EQ(idsOf(second.customers), QStringList({"3", "4"}));
    EXPECT_EQ(second.lastPage, 2);
    EXPECT_EQ(cachedIds(), QStringList({"7", "2"}));

    await(repository->getCustomers(1, 2));
    EXPECT_EQ(cachedIds(), QStringList({"7", "2", "1"}));
    EXPECT_EQ(cachedJson()[1]["first_name"], "New") << "an existing id keeps its place";
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.queryValue("page"), "1");
    EXPECT_EQ(sent.queryValue("per_page"), "2");
}

TEST_F(CustomerRepositoryTest, OfflineCreationQueuesOneRowWithItsPayloadInOrder)
{
    online = false;
    const CustomerModel plain =
        await(repository->createCustomer(sampleNewCustomer(QStringLiteral("  "))));
    EXPECT_TRUE(plain.isOffline());
    EXPECT_EQ(plain.id().size(), 8 + 36);
    EXPECT_FALSE(plain.defaultAddress());
    EXPECT_EQ(plain.createdAt(), clock.now());

    const CustomerModel withAddress =
        await(repository->createCustomer(sampleNewCustomer(QStringLiteral(" Lot 4, Male "))));
    ASSERT_TRUE(withAddress.defaultAddress());
    EXPECT_EQ(withAddress.defaultAddress()->address1(), "Lot 4, Male");
    EXPECT_TRUE(withAddress.defaultAddress()->isDefault());
    EXPECT_EQ(withAddress.defaultAddress()->firstName(), "Mariyam");

    const std::vector<SyncQueueData> rows = queued();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].entityLocalId(), plain.id());
    EXPECT_EQ(rows[0].operation(), "create");
    EXPECT_EQ(rows[0].priority(), 50);
    const Json first = json::parse(rows[0].payload());
    EXPECT_EQ(keysOf(first),
              (std::vector<std::string>{"email", "first_name", "last_name", "phone",
                                        "accepts_marketing", "note", "custom_fields", "local_id"}));
    EXPECT_TRUE(fieldOf(first, "email").is_null());
    EXPECT_EQ(fieldOf(first, "custom_fields"), (Json{{"member_no", "A-7"}}));
    EXPECT_EQ(fieldOf(first, "local_id"), plain.id().toStdString());
    const Json second = json::parse(rows[1].payload());
    EXPECT_EQ(keysOf(second)[7], "addresses");
    EXPECT_EQ(fieldOf(second, "addresses"), (Json{{"address1", "Lot 4, Male"},
                                                  {"first_name", "Mariyam"},
                                                  {"last_name", "Ali"},
                                                  {"phone", "+9607771234"},
                                                  {"is_default", true}}));

    EXPECT_EQ(cachedIds(), QStringList({plain.id(), withAddress.id()}));
    EXPECT_EQ(CustomerModel::fromJson(cachedJson()[1]), withAddress);
    EXPECT_EQ(await(repository->getCustomer(withAddress.id())), withAddress);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(CustomerRepositoryTest, ACreationThatTimesOutIsQueuedUnderTheKeyItWasSentWith)
{
    backend.on("POST", kCustomersRoute,
               FakeResponse::json(201, Json{{"data", customerJson(5, "Late")}}).withDelay(10min));
    NewCustomer customer = sampleNewCustomer(QStringLiteral("Lot 4"));
    customer.tags = QStringList{};
    auto creating = repository->createCustomer(customer);
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", kCustomersRoute) == 1; }));
    drainEvents();
    clock.advance(60s);
    const CustomerModel created = await(std::move(creating));

    const RecordedRequest post = backend.lastRequest();
    const QString key = QString::fromUtf8(post.header("Idempotency-Key"));
    EXPECT_TRUE(key.startsWith("offline_"));
    EXPECT_EQ(created.id(), key);
    const std::vector<SyncQueueData> rows = queued();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].entityLocalId(), key);
    EXPECT_FALSE(json::parse(rows[0].payload()).contains("tags"));

    // The dialog's second tap with the same request id finds it made: nothing is sent again.
    NewCustomer again = customer;
    again.requestId = key;
    EXPECT_EQ(await(repository->createCustomer(again)), created);
    EXPECT_EQ(backend.count("POST", kCustomersRoute), 1);
    EXPECT_EQ(queued().size(), 1u);
}

TEST_F(CustomerRepositoryTest, ACreationWithFieldsOnlyTheServerKeepsIsNeverQueuedWithoutThem)
{
    backend.on("POST", kCustomersRoute,
               FakeResponse::json(201, Json{{"data", customerJson(5, "Late")}}).withDelay(10min));
    struct Case {
        const char *name;
        bool online;
        std::function<void(NewCustomer &)> set;
    };
    const Case cases[] = {
        {"tags offline", false, [](NewCustomer &c) { c.tags = QStringList{"vip"}; }},
        {"exemption offline", false, [](NewCustomer &c) { c.taxExempt = true; }},
        {"limit offline", false, [](NewCustomer &c) { c.creditLimit = 0.0; }},
        {"tags, answer lost", true, [](NewCustomer &c) { c.tags = QStringList{"vip"}; }},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        online = row.online;
        NewCustomer customer = sampleNewCustomer(QStringLiteral("Lot 4"));
        row.set(customer);
        auto creating = repository->createCustomer(customer);
        if (row.online) {
            ASSERT_TRUE(waitUntil([&] { return backend.count("POST", kCustomersRoute) == 1; }));
            drainEvents();
            clock.advance(60s);
        }
        const auto failure = failureOf(std::move(creating));
        EXPECT_EQ(failureTextForm(failure),
                  QStringLiteral("Exception: Connect to save tags, tax exemption or a credit "
                                 "limit."));
        // Refused on the device, nothing was sent; a lost answer may have made it.
        EXPECT_EQ(CustomerRepository::keepsRequestId(failure), row.online);
        EXPECT_TRUE(queued().empty());
        EXPECT_TRUE(cachedJson().is_null());
    }
}

TEST_F(CustomerRepositoryTest, OnlineCreationSendsTheDialogsRequestIdAndKeepsTheAnswerInMemory)
{
    backend.onJson("POST", kCustomersRoute, Json{{"data", customerJson(77, "Mariyam", "Ali")}},
                   201);
    NewCustomer customer = sampleNewCustomer(QStringLiteral(" Lot 4 "));
    customer.requestId = CustomerRepository::newCustomerRequestId();
    customer.taxExempt = true;
    customer.elevatedToken = QStringLiteral("step-up");
    const CustomerModel created = await(repository->createCustomer(customer));
    EXPECT_EQ(created.id(), "77");

    const RecordedRequest post = backend.lastRequest();
    EXPECT_EQ(QString::fromUtf8(post.header("Idempotency-Key")), *customer.requestId);
    EXPECT_EQ(post.header("Authorization"), "Bearer step-up");
    const Json body = post.json();
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"first_name", "last_name", "phone", "accepts_marketing",
                                        "address", "custom_fields", "tax_exempt"}));
    EXPECT_EQ(fieldOf(fieldOf(body, "address"), "address1"), "Lot 4");
    EXPECT_TRUE(cachedJson().is_null()) << "an online creation stays out of the cache";
    online = false;
    EXPECT_EQ(await(repository->getCustomer("77")), created);
}

TEST_F(CustomerRepositoryTest, RefusedCreationsGiveTheirOwnExceptions)
{
    enum class Kind { duplicate, permission, plain, keepsId };
    struct Case {
        const char *name;
        FakeResponse answer;
        Kind kind;
        const char *message;
    };
    const Case cases[] = {
        {"409 naming the existing customer",
         FakeResponse::json(409, Json{{"message", "A customer with this phone exists"},
                                      {"data", {{"existing_customer", customerJson(3, "X")}}}}),
         Kind::duplicate, "A customer with this phone exists"},
        {"422 with the duplicate code and no message",
         FakeResponse::json(422, Json{{"code", "duplicate"}}), Kind::duplicate,
         "Customer already exists"},
        {"duplicate field at the top, any status",
         FakeResponse::json(400, Json{{"duplicate_field", "email"}}), Kind::duplicate,
         "Customer already exists"},
        {"403 with an object", FakeResponse::json(403, Json{{"errors", Json::object()}}),
         Kind::permission, "You do not have permission to set these fields."},
        {"403 with a text body", FakeResponse::raw(403, "Forbidden", "text/plain"), Kind::plain,
         "Access forbidden."},
        {"422 refusing a field", FakeResponse::json(422, Json{{"message", "Bad phone"}}),
         Kind::plain, "Bad phone"},
        // The creation may have happened, or was only put off: its request id is kept.
        {"500 with a message", FakeResponse::json(500, Json{{"message", "Database is down"}}),
         Kind::keepsId, "Database is down"},
        {"429", FakeResponse::json(429, Json{{"message", "Slow down"}}), Kind::keepsId,
         "Slow down"},
        {"accepted but unreadable", FakeResponse::raw(201, "<html>portal</html>", "text/html"),
         Kind::keepsId, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("POST", kCustomersRoute, c.answer);
        const std::exception_ptr failure =
            failureOf(repository->createCustomer(sampleNewCustomer()));
        ASSERT_TRUE(failure);
        EXPECT_EQ(CustomerRepository::keepsRequestId(failure), c.kind == Kind::keepsId);
        try {
            std::rethrow_exception(failure);
        } catch (const DuplicateCustomerException &e) {
            EXPECT_EQ(c.kind, Kind::duplicate);
            EXPECT_EQ(e.message(), c.message);
        } catch (const CustomerPermissionException &e) {
            EXPECT_EQ(c.kind, Kind::permission);
            EXPECT_EQ(e.message(), c.message);
        } catch (const std::runtime_error &e) {
            EXPECT_NE(c.kind, Kind::duplicate);
            EXPECT_NE(c.kind, Kind::permission);
            if (c.message)
                EXPECT_EQ(QString::fromUtf8(e.what()), c.message);
        }
    }
    EXPECT_TRUE(queued().empty()) << "an answer, even a refusal, is never queued";
}

TEST_F(CustomerRepositoryTest, OfflineSearchMatchesNamesAndEmailsInAnyCaseAndPhonesExactly)
{
    putCache(Json::array({customerJson(1, "Mariyam", "Ali", "Mariyam@Shop.mv", "+960 777-1234"),
                          customerJson(2, "Ahmed", "Mariyamu", nullptr, "7771234"),
                          customerJson(3, "Zoe", "Q", "zoe@x.mv", nullptr)}));
    online = false;
    const auto search = [&](const char *query, int limit = 50) {
        return idsOf(await(repository->searchCustomers(limit, QString::fromUtf8(query))));
    };
    EXPECT_EQ(search("MARIYAM"), QStringList({"1", "2"}));
    EXPECT_EQ(search("SHOP.MV"), QStringList({"1"}));
    EXPECT_EQ(search("777-12"), QStringList({"1"}));
    EXPECT_EQ(search("7771234"), QStringList({"2"}));
    EXPECT_EQ(search("med mar"), QStringList({"2"})) << "first and last name joined by a blank";
    EXPECT_EQ(search("", 2), QStringList({"1", "2"}));
    EXPECT_TRUE(await(repository->searchCustomerResults("zoe")).front().loyaltyTierName ==
                std::nullopt);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(CustomerRepositoryTest, OnlineSearchFallsBackToTheCacheOnlyWhenTheServerFails)
{
    putCache(Json::array({customerJson(1, "Mariyam")}));
    Json hit = customerJson(9, "Mariyam", "Server");
    hit["loyalty_tier_name"] = "Gold";
    backend.onJson("GET", kCustomerSearchRoute, Json{{"data", {{"customers", {hit}}}}});
    const QList<CustomerSearchResult> results = await(repository->searchCustomerResults("mari"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].customer.id(), "9");
    EXPECT_EQ(results[0].loyaltyTierName, "Gold");
    EXPECT_EQ(backend.lastRequest().queryValue("q"), "mari");
    EXPECT_EQ(backend.lastRequest().queryValue("limit"), "20");

    backend.onJson("GET", kCustomerSearchRoute, Json{{"message", "Search is down"}}, 500);
    EXPECT_EQ(idsOf(await(repository->searchCustomers(25, "mari"))), QStringList{"1"});
    EXPECT_EQ(failureText(repository->searchCustomers(25, "nobody")),
              "Failed to search customers: Search is down");
    backend.onJson("GET", kCustomerSearchRoute,
                   Json{{"data", {{"customers", {"not a customer"}}}}});
    EXPECT_EQ(idsOf(await(repository->searchCustomers(25, "mari"))), QStringList{"1"});
}

TEST_F(CustomerRepositoryTest, GetCustomerLooksInMemoryThenTheCacheThenTheServer)
{
    backend.onJson("GET", kCustomerSearchRoute,
                   Json{{"data", {{"customers", {customerJson(4, "M")}}}}});
    await(repository->searchCustomers(25, "m"));
    backend.clearRequests();
    EXPECT_EQ(await(repository->getCustomer("4")).id(), "4");
    online = false;
    EXPECT_EQ(await(repository->getCustomer("4")).id(), "4");
    EXPECT_TRUE(backend.requests().isEmpty());

    EXPECT_EQ(failureText(repository->getCustomer("5")), "Customer not found in cache and offline");
    online = true;
    backend.onJson("GET", kCustomerRoute, Json{{"data", customerJson(5, "Five")}});
    EXPECT_EQ(await(repository->getCustomer("5")).firstName(), "Five");
    backend.onJson("GET", kCustomerRoute, Json{{"message", "No such customer"}}, 404);
    EXPECT_EQ(failureText(repository->getCustomer("6")),
              "Failed to fetch customer: No such customer");
}

TEST_F(CustomerRepositoryTest, AddressChangesGiveTheCustomerAsTheServerNowHoldsIt)
{
    Json held = customerJson(4, "M");
    held["addresses"] = Json::array({Json{{"id", 1}, {"address1", "Old"}, {"is_default", true}}});
    held["default_address"] = held["addresses"][0];
    backend.onJson("GET", kCustomerSearchRoute, Json{{"data", {{"customers", {held}}}}});
    await(repository->searchCustomers(25, "m"));

    backend.onJson("POST", "/api/v1/customers/4/addresses",
                   Json{{"data", {{"id", 2}, {"address1", "New"}, {"is_default", true}}}}, 201);
    // The server's record after the change: the old default is one no longer.
    Json withNew = customerJson(4, "M");
    withNew["addresses"] =
        Json::array({Json{{"id", 1}, {"address1", "Old"}, {"is_default", false}},
                     Json{{"id", 2}, {"address1", "New"}, {"is_default", true}}});
    withNew["default_address"] = Json{{"id", 2}, {"address1", "New"}, {"is_default", true}};
    backend.onJson("GET", kCustomerRoute, Json{{"data", withNew}});
    AddressWrite address;
    address.address1 = QStringLiteral("New");
    address.city = QStringLiteral("Male");
    address.country = QStringLiteral("Maldives");
    address.countryCode = QStringLiteral("MV");
    address.isDefault = true;
    const CustomerModel added =
        await(repository->addAddress("4", address, QStringLiteral("key-1")));
    EXPECT_EQ(added, CustomerModel::fromJson(withNew));
    EXPECT_EQ(await(repository->getCustomer("4")), added) << "remembered as the server holds it";
    const RecordedRequest post = backend.requests("POST", "/api/v1/customers/4/addresses").at(0);
    EXPECT_EQ(post.header("Idempotency-Key"), "key-1");
    EXPECT_EQ(keysOf(post.json()), (std::vector<std::string>{"address1", "city", "country",
                                                             "country_code", "is_default"}));

    // When the server cannot be read afterwards, the remembered copy takes the new address.
    backend.onJson("POST", "/api/v1/customers/4/addresses",
                   Json{{"data", {{"id", 3}, {"address1", "Third"}, {"is_default", true}}}}, 201);
    backend.onJson("GET", kCustomerRoute, Json{{"message", "Down"}}, 503);
    const CustomerModel merged =
        await(repository->addAddress("4", address, QStringLiteral("key-2")));
    ASSERT_EQ(merged.addresses().size(), 3);
    EXPECT_EQ(merged.addresses()[2].address1(), "Third");
    EXPECT_EQ(merged.defaultAddress()->id(), "3");

    backend.onJson("DELETE", "/api/v1/customers/4/addresses/1", Json{{"success", true}});
    Json after = customerJson(4, "M");
    after["addresses"] = Json::array({Json{{"id", 2}, {"address1", "New"}}});
    backend.onJson("GET", kCustomerRoute, Json{{"data", after}});
    const CustomerModel deleted = await(repository->deleteAddress("4", "1"));
    ASSERT_EQ(deleted.addresses().size(), 1);
    EXPECT_EQ(deleted.addresses()[0].id(), "2");
    EXPECT_EQ(await(repository->getCustomer("4")), deleted);

    backend.onJson("PUT", "/api/v1/customers/4/addresses/2", Json{{"message", "No"}}, 403);
    EXPECT_THROW(await(repository->updateAddress("4", "2", address)), CustomerPermissionException);
}

TEST_F(CustomerRepositoryTest, ConcurrentMergesLoseNoOfflineCreation)
{
    putCache(Json::array({customerJson(100, "Old")}));
    backend.on("GET", kCustomersRoute,
               FakeResponse::json(200, Json{{"data", {customerJson(1, "A"), customerJson(2, "B")}}})
                   .withDelay(1s));
    auto listing = repository->getCustomers(1, 25);
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", kCustomersRoute) == 1; }));
    online = false;
    auto first = repository->createCustomer(sampleNewCustomer());
    auto second = repository->createCustomer(sampleNewCustomer());
    clock.advance(1s);
    await(std::move(listing));
    const CustomerModel a = await(std::move(first));
    const CustomerModel b = await(std::move(second));
    QStringList ids = cachedIds();
    EXPECT_EQ(ids.size(), 5) << ids.join(' ').toStdString();
    for (const QString &id :
         {QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("2"), a.id(), b.id()})
        EXPECT_TRUE(ids.contains(id)) << id.toStdString();
}

TEST_F(CustomerRepositoryTest, ReplacingAnOfflineIdRenamesTheCustomerInMemoryAndInTheCache)
{
    online = false;
    const CustomerModel made =
        await(repository->createCustomer(sampleNewCustomer(QStringLiteral("Lot 4"))));
    await(repository->replaceOfflineId(made.id(), "901"));

    EXPECT_EQ(cachedIds(), QStringList{"901"});
    const CustomerModel renamed = await(repository->getCustomer("901"));
    EXPECT_EQ(renamed, made.copyWith({.id = QStringLiteral("901")}));
    EXPECT_EQ(failureText(repository->getCustomer(made.id())),
              "Customer not found in cache and offline");
    // A fresh repository over the same file reads the renamed entry.
    auto reopened = std::make_shared<CustomerRepository>(
        api, database, [] { return false; }, clock);
    EXPECT_EQ(await(reopened->getCustomer("901")).defaultAddress()->address1(), "Lot 4");
}

TEST_F(CustomerRepositoryTest, ClearingForgetsMemoryAndTheEntryAndDropsWorkStartedBefore)
{
    backend.on("GET", kCustomersRoute,
               FakeResponse::json(200, Json{{"data", {customerJson(1, "A")}}}).withDelay(1s));
    cacheCustomers(3);
    auto listing = repository->getCustomers(1, 25);
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", kCustomersRoute) == 1; }));
    await(repository->clearCache());
    clock.advance(1s);
    EXPECT_EQ(await(std::move(listing)).customers.size(), 1);
    EXPECT_TRUE(cachedJson().is_null()) << "the answer of before the clear stores nothing";
    online = false;
    EXPECT_EQ(failureText(repository->getCustomer("1")), "Customer not found in cache and offline");
}

TEST_F(CustomerRepositoryTest, TheEntryIsDecodedOnceAndKeptInStepWithTheRepositorysWrites)
{
    cacheCustomers(3);
    online = false;
    EXPECT_EQ(await(repository->getCustomers(1, 25)).total, 3);
    // Nobody else writes the entry: what the repository decoded serves every later read.
    putCache(Json::array());
    EXPECT_EQ(await(repository->getCustomers(1, 25)).total, 3);
    EXPECT_EQ(idsOf(await(repository->searchCustomers(25, "c"))), QStringList({"1", "2", "3"}));

    const CustomerModel made = await(repository->createCustomer(sampleNewCustomer()));
    EXPECT_EQ(await(repository->getCustomers(1, 25)).customers.last(), made);
    EXPECT_EQ(cachedIds(), QStringList({"1", "2", "3", made.id()}));
}
