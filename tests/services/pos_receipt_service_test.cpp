#include "services/pos_receipt_service.h"

#include "data/local/daos/sync_queue_dao.h"
#include "data/local/sync_queue_constants.h"
#include "foundation/errors/exceptions.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kPosReceiptTestPost = QStringLiteral("/api/v1/orders/:id/pos-receipts");
const QString kPosReceiptTestStatus = QStringLiteral("/api/v1/orders/:id/pos-receipts/:delivery");

Json posReceiptTestAccepted(const char *status = "queued")
{
    return Json{{"data", {{"status", status}, {"id", "D1"}, {"last_error", nullptr}}}};
}

QString posReceiptTestFailure(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class PosReceiptServiceTest : public RetailClientFixture {
protected:
    // A register context whose "still signed in" answer the test flips.
    std::shared_ptr<PosReceiptService> serviceFor(QString storeId, QString actor,
                                                  std::shared_ptr<bool> current = nullptr)
    {
        if (!current)
            current = std::make_shared<bool>(true);
        return std::make_shared<PosReceiptService>(
            database, client, PosReceiptContext{std::move(storeId), std::move(actor)},
            [current] { return *current; });
    }

    std::vector<SyncQueueData> rows(const QString &key)
    {
        return await(database->syncQueueDao().getByEntityLocalId(key));
    }
    Json payloadOf(const SyncQueueData &row) { return json::parse(row.payload()); }

    std::int64_t queueOfflineOrder(const QString &localId, Json payload)
    {
        return await(database->syncQueueDao().enqueue(
            sync_queue::entityOrder, localId, sync_queue::operationCreate,
            QString::fromUtf8(json::dump(payload)), sync_queue::priorityOrder));
    }

    std::shared_ptr<PosReceiptService> cashierA = serviceFor("3", "u1:9");
};

TEST_F(PosReceiptServiceTest, OnlineRequestPostsAtOnceAndCompletesTheRow)
{
    backend.onJson("POST", kPosReceiptTestPost, posReceiptTestAccepted());

    const PosReceiptResult result =
        await(cashierA->request("sms", false, true, "O1", "  +9607771234 ", "key-1"));

    EXPECT_EQ(result, PosReceiptResult("queued", QString("D1")));
    ASSERT_EQ(backend.count("POST", kPosReceiptTestPost), 1);
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.path, "/api/v1/orders/O1/pos-receipts");
    EXPECT_EQ(sent.json(),
              (Json{{"channel", "sms"}, {"recipient", "+9607771234"}, {"request_key", "key-1"}}));
    EXPECT_EQ(sent.header("Idempotency-Key"), "key-1");

    const auto saved = rows("key-1");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].entityType(), "pos_receipt");
    EXPECT_EQ(saved[0].operation(), "send");
    EXPECT_EQ(saved[0].status(), "completed");
    EXPECT_EQ(payloadOf(saved[0]), (Json{{"store_id", "3"},
                                         {"actor", "u1:9"},
                                         {"order_id", "O1"},
                                         {"local_order_id", nullptr},
                                         {"channel", "sms"},
                                         {"recipient", "+9607771234"},
                                         {"request_key", "key-1"},
                                         {"delivery_id", "D1"},
                                         {"delivery_status", "queued"}}));
}

TEST_F(PosReceiptServiceTest, RepeatedRequestChecksTheStatusInsteadOfPostingAgain)
{
    backend.onJson("POST", kPosReceiptTestPost, posReceiptTestAccepted());
    await(cashierA->request("mail", false, true, "O1", "a@b.mv", "key-1"));
    backend.onJson("GET", kPosReceiptTestStatus,
                   Json{{"data", {{"status", "failed"}, {"id", "D1"}, {"last_error", "bounced"}}}});

    const PosReceiptResult online =
        await(cashierA->request("mail", false, true, "O1", "a@b.mv", "key-1"));
    EXPECT_EQ(online, PosReceiptResult("failed", QString("D1"), QString("bounced")));
    EXPECT_EQ(backend.count("POST", kPosReceiptTestPost), 1);
    EXPECT_EQ(backend.lastRequest().path, "/api/v1/orders/O1/pos-receipts/D1");

    // Offline the saved answer is given without asking the server.
    backend.clearRequests();
    const PosReceiptResult offline =
        await(cashierA->request("mail", false, false, "O1", "a@b.mv", "key-1"));
    EXPECT_EQ(offline, online);
    EXPECT_TRUE(backend.requests().isEmpty());
    const auto saved = rows("key-1");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(payloadOf(saved[0])["delivery_status"], "failed");
    EXPECT_EQ(payloadOf(saved[0])["last_error"], "bounced");
    EXPECT_EQ(saved[0].status(), "completed");

    // A status check that fails leaves the accepted row completed: nothing to post again.
    backend.onJson("GET", kPosReceiptTestStatus, Json{{"message", "down"}}, 500);
    EXPECT_NE(failureOf(cashierA->request("mail", false, true, "O1", "a@b.mv", "key-1")), nullptr);
    EXPECT_EQ(rows("key-1")[0].status(), "completed");
    EXPECT_EQ(rows("key-1")[0].attempts(), 0);
}

TEST_F(PosReceiptServiceTest, UnsyncedOfflineSaleWaitsInTheOutbox)
{
    queueOfflineOrder("L1", Json{{"store_id", "3"}, {"actor", "u1:9"}, {"total", 10}});

    const PosReceiptResult result =
        await(cashierA->request("sms", true, true, "L1", "+9607771234", "key-2"));

    EXPECT_EQ(result, PosReceiptResult("local_queued"));
    EXPECT_TRUE(backend.requests().isEmpty());
    const auto saved = rows("key-2");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].status(), "pending");
    const Json payload = payloadOf(saved[0]);
    EXPECT_TRUE(fieldOf(payload, "order_id").is_null());
    EXPECT_EQ(fieldOf(payload, "local_order_id"), "L1");

    // Handed to the replay's submit while still waiting for its order.
    EXPECT_EQ(posReceiptTestFailure(failureOf(cashierA->submit(saved[0]))),
              "Bad state: Receipt is waiting for the offline order to synchronize.");
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(PosReceiptServiceTest, SynchronisedOfflineSaleIsSubmittedUnderItsServerId)
{
    queueOfflineOrder("L1", Json{{"store_id", "3"}, {"actor", "u1:9"}, {"server_order_id", "S9"}});
    backend.onJson("POST", kPosReceiptTestPost, posReceiptTestAccepted("sent"));

    const PosReceiptResult result =
        await(cashierA->request("mail", true, true, "L1", "a@b.mv", "key-3"));

    EXPECT_EQ(result.status(), "sent");
    EXPECT_EQ(backend.lastRequest().path, "/api/v1/orders/S9/pos-receipts");
    const Json payload = payloadOf(rows("key-3")[0]);
    EXPECT_EQ(fieldOf(payload, "order_id"), "S9");
    EXPECT_EQ(fieldOf(payload, "local_order_id"), "L1");
}

TEST_F(PosReceiptServiceTest, RequestKeyIsBoundToItsDestination)
{
    await(cashierA->request("sms", false, false, "O1", "+9607771234", "key-4"));
    // Same destination: the same row.
    await(cashierA->request("sms", false, false, "O1", " +9607771234", "key-4"));
    ASSERT_EQ(rows("key-4").size(), 1u);

    struct Case {
        const char *channel;
        const char *order;
        const char *recipient;
    };
    for (const Case &c : {Case{"sms", "O1", "+9607770000"}, Case{"mail", "O1", "a@b.mv"},
                          Case{"sms", "O2", "+9607771234"}}) {
        SCOPED_TRACE(std::string(c.channel) + " " + c.order + " " + c.recipient);
        EXPECT_EQ(posReceiptTestFailure(failureOf(
                      cashierA->request(c.channel, false, false, c.order, c.recipient, "key-4"))),
                  "Bad state: This request already belongs to a different receipt destination.");
    }
    EXPECT_EQ(rows("key-4").size(), 1u);
}

TEST_F(PosReceiptServiceTest, RowsBelongToTheContextThatWroteThem)
{
    await(cashierA->request("sms", false, false, "O1", "+9607771234", "key-5"));
    const SyncQueueData row = rows("key-5")[0];
    const Json payload = payloadOf(row);
    auto cashierB = serviceFor("3", "u1:10");
    auto otherStore = serviceFor("4", "u1:9");

    EXPECT_TRUE(cashierA->owns(payload));
    EXPECT_FALSE(cashierB->owns(payload));
    EXPECT_FALSE(otherStore->owns(payload));
    EXPECT_FALSE(cashierA->owns(Json::array()));

    const QString foreign = "Bad state: This receipt belongs to another register context.";
    EXPECT_EQ(posReceiptTestFailure(failureOf(cashierB->savedRequest("key-5"))), foreign);
    EXPECT_EQ(posReceiptTestFailure(failureOf(cashierB->submit(row))), foreign);
    EXPECT_EQ(posReceiptTestFailure(
                  failureOf(cashierB->request("sms", false, false, "O1", "+9607771234", "key-5"))),
              "Bad state: This request already belongs to a different receipt destination.");
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(await(cashierA->savedRequest("key-5")), std::optional<Json>(payload));
    EXPECT_EQ(await(cashierA->savedRequest("nothing")), std::nullopt);

    // A service whose session moved on (another sign-in, or the restaurant backend) stops.
    auto current = std::make_shared<bool>(true);
    auto stale = serviceFor("3", "u1:9", current);
    *current = false;
    EXPECT_FALSE(stale->owns(payload));
    EXPECT_EQ(posReceiptTestFailure(
                  failureOf(stale->request("sms", false, false, "O1", "+9607771234", "key-6"))),
              "Bad state: The register account or store has changed.");
    EXPECT_EQ(posReceiptTestFailure(failureOf(stale->checkStatus("O1", "D1"))),
              "Bad state: The register context has changed.");
    EXPECT_TRUE(rows("key-6").empty());
}

TEST_F(PosReceiptServiceTest, OfflineOrderOfAnotherContextIsRefused)
{
    queueOfflineOrder("L2", Json{{"store_id", "3"}, {"actor", "u1:10"}});
    EXPECT_EQ(posReceiptTestFailure(
                  failureOf(cashierA->request("sms", true, false, "L2", "+9607771234", "key-7"))),
              "Bad state: This offline order belongs to another register context.");
    EXPECT_TRUE(rows("key-7").empty());
}

TEST_F(PosReceiptServiceTest, RequestRefusesAnInvalidDestinationOrAMissingStore)
{
    try {
        await(cashierA->request("sms", false, true, "O1", "9607771234", "key-8"));
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "Invalid argument: Enter a valid receipt destination.");
    }
    EXPECT_EQ(posReceiptTestFailure(failureOf(
                  serviceFor("", "u1:9")->request("sms", false, true, "O1", "+9607771234", "k"))),
              "Bad state: The register account or store has changed.");
    EXPECT_TRUE(rows("key-8").empty());
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(PosReceiptServiceTest, BadOrFailedDeliveryAnswersLeaveThePayloadAlone)
{
    struct Case {
        const char *name;
        Json body;
        int status;
        const char *text; // empty: any HTTP failure
    };
    const std::vector<Case> cases = {
        {"unknown status", Json{{"data", {{"status", "delivered"}, {"id", "D1"}}}}, 200,
         "Invalid receipt delivery response."},
        {"numeric id", Json{{"data", {{"status", "sent"}, {"id", 7}}}}, 200,
         "Invalid receipt delivery response."},
        {"no data", Json{{"status", "sent"}, {"id", "D1"}}, 200,
         "Missing receipt delivery response."},
        {"server error", Json{{"message", "Try later"}}, 503, ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("bad-%1").arg(++n);
        backend.onJson("POST", kPosReceiptTestPost, c.body, c.status);

        const std::exception_ptr failure =
            failureOf(cashierA->request("sms", false, true, "O1", "+9607771234", key));

        if (*c.text)
            EXPECT_EQ(posReceiptTestFailure(failure), c.text);
        else
            EXPECT_NE(failure, nullptr);
        // Counted as one attempt for the replay; the payload keeps only what it had.
        const SyncQueueData row = rows(key)[0];
        EXPECT_EQ(row.status(), "pending");
        EXPECT_EQ(row.attempts(), 1);
        EXPECT_FALSE(row.lastError().value_or("").isEmpty());
        EXPECT_FALSE(payloadOf(row).contains("delivery_id"));
    }
}

TEST_F(PosReceiptServiceTest, DemoBackendAcceptsOnceAndReportsDelivery)
{
    registerDemoEreceiptRoutes(backend);
    const PosReceiptResult first =
        await(cashierA->request("mail", false, true, "ord-1001", "a@b.mv", "demo-key"));
    EXPECT_EQ(first.status(), "queued");
    ASSERT_TRUE(first.id().has_value());

    const PosReceiptResult again =
        await(cashierA->request("mail", false, true, "ord-1001", "a@b.mv", "demo-key"));
    EXPECT_EQ(again, PosReceiptResult("sent", first.id()));
    EXPECT_EQ(backend.count("POST", kPosReceiptTestPost), 1);
}

TEST(PosReceiptRecipient, FollowsTheChannelRule)
{
    struct Case {
        const char *channel;
        const char *recipient;
        bool valid;
    };
    const Case cases[] = {
        {"sms", "+96077712", true},
        {"sms", "+123456789012345", true},
        {"sms", " +9607771234 ", true},
        {"sms", "+9607771", false},
        {"sms", "+1234567890123456", false},
        {"sms", "+0607771234", false},
        {"sms", "9607771234", false},
        {"sms", "+960 7771234", false},
        {"mail", "a@b.mv", true},
        {"mail", "  a.b@shop.example.mv ", true},
        {"mail", "a@bmv", false},
        {"mail", "a b@c.mv", false},
        {"mail", "a@b@c.mv", false},
        {"mail", "a@.mv", false},
        {"fax", "+96077712", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PosReceiptService::validRecipient(c.channel, c.recipient), c.valid)
            << c.channel << " '" << c.recipient << "'";
}

} // namespace
