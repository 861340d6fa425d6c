// The transfer monitor's calls and repository against a loopback backend: the bodies and
// queries as the server takes them, identifiers as encoded segments (none sent for an absent
// one), the answers unwrapped into records, and the demo backend's Kelvra Demo Mart.

#include "data/api/endpoints/transfer_monitor_api.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class TransferMonitorApiTest : public BackendSessionFixture {
protected:
    std::shared_ptr<TransferMonitorApi> api = std::make_shared<TransferMonitorApi>(retailClient());
    TransferMonitorRepository repository{api};
};

Json transferMonitorSettingsAnswer(Json settings)
{
    return Json{{"data", {{"settings", std::move(settings)}}}};
}

} // namespace

TEST_F(TransferMonitorApiTest, SettingsRoundTripWithTheSixKeysInOrder)
{
    retail.onJson("GET", u"/api/v1/transfer-monitor/settings"_s,
                  transferMonitorSettingsAnswer(Json{{"enabled", true}, {"amount_tolerance", 2}}));
    const TransferMonitorSettingsRead read = await(repository.getSettings());
    EXPECT_TRUE(read.settings.enabled());
    EXPECT_EQ(read.ingestUrl, QString()) << "no ingest_url is an empty address";

    retail.onJson("PUT", u"/api/v1/transfer-monitor/settings"_s,
                  transferMonitorSettingsAnswer(Json{{"enabled", false}}));
    const TransferMonitorSettings kept = await(repository.updateSettings(read.settings));
    EXPECT_FALSE(kept.enabled());
    EXPECT_EQ(retail.lastRequest().body,
              R"({"enabled":true,"mode":"record","auto_approve_limit":null,)"
              R"("match_window_hours":48,"amount_tolerance":2.0,"pos_dialog":true})");
}

TEST_F(TransferMonitorApiTest, QueriesAndBodiesAreTheOnesTheServerReads)
{
    retail.onJson("GET", u"/api/v1/transfer-monitor/transfers"_s, Json::object());
    EXPECT_TRUE(await(repository.listTransfers(std::nullopt)).isEmpty());
    EXPECT_TRUE(retail.lastRequest().rawQuery.isEmpty());
    await(repository.listTransfers(u"pending"_s));
    EXPECT_EQ(retail.lastRequest().rawQuery, "status=pending");

    retail.onJson("GET", u"/api/v1/transfer-monitor/checkout-candidates"_s,
                  Json{{"data", Json::array({Json{{"id", "t1"}, {"amount", 12.5}}})}});
    const QList<IncomingTransferModel> found =
        await(repository.checkoutCandidates(Money::fromCents(1250, u"MVR"_s)));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front().amountCents, 1250);
    EXPECT_EQ(retail.lastRequest().rawQuery, "amount=12.50&currency=MVR");
    // Checkout candidates must be a list.
    retail.onJson("GET", u"/api/v1/transfer-monitor/checkout-candidates"_s,
                  Json{{"data", nullptr}});
    EXPECT_ANY_THROW(await(repository.checkoutCandidates(Money::fromCents(1250, u"MVR"_s))));

    struct Case {
        const char *name;
        bool recordPayment;
        const char *body;
    };
    const Case cases[] = {
        {"recording the payment", true, R"({"order_id":"o-1"})"},
        {"linking only", false, R"({"order_id":"o-1","record_payment":false})"},
    };
    retail.onJson("POST", u"/api/v1/transfer-monitor/transfers/:id/match"_s,
                  Json{{"data", {{"id", "a/b"}, {"status", "matched"}}}});
    for (const Case &c : cases) {
        const IncomingTransferModel matched =
            await(repository.match(u"a/b"_s, u"o-1"_s, c.recordPayment, u"key-1"_s));
        EXPECT_EQ(matched.status, u"matched"_s) << c.name;
        const RecordedRequest sent = retail.lastRequest();
        EXPECT_EQ(sent.body, c.body) << c.name;
        EXPECT_EQ(sent.rawPath, "/api/v1/transfer-monitor/transfers/a%2Fb/match") << c.name;
        EXPECT_EQ(sent.header("Idempotency-Key"), "key-1") << c.name;
    }

    retail.onJson(
        "POST", u"/api/v1/transfer-monitor/devices"_s,
        Json{{"data", {{"device", {{"id", "d9"}, {"name", "Owner's phone"}}}, {"token", "tok"}}}});
    const TransferDevicePairing pairing =
        await(repository.pairDevice(u"Owner's phone"_s, std::nullopt, u"pair-1"_s));
    EXPECT_EQ(pairing.device.id, u"d9"_s);
    EXPECT_EQ(pairing.token, u"tok"_s);
    EXPECT_EQ(pairing.ingestUrl, QString());
    EXPECT_EQ(retail.lastRequest().body, R"({"name":"Owner's phone"})");
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "pair-1");
}

TEST_F(TransferMonitorApiTest, AnAbsentOrEmptyIdentifierSendsNothing)
{
    retail.onJson("*", u"/api/v1/transfer-monitor/*"_s, Json{{"data", Json::object()}});
    const IncomingTransferModel absent = IncomingTransferModel::fromJson(Json::object());
    for (const QString &id : {absent.id, QString(), u"null"_s}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(await(repository.ignore(id)), InvalidPathArgument);
        EXPECT_THROW(await(repository.acknowledge(id)), InvalidPathArgument);
        EXPECT_THROW(await(repository.candidates(id)), InvalidPathArgument);
        EXPECT_THROW(await(repository.revokeDevice(id)), InvalidPathArgument);
        EXPECT_THROW(await(repository.match(id, u"o-1"_s, true, u"k"_s)), InvalidPathArgument);
        EXPECT_THROW(await(repository.match(u"t-1"_s, id, true, u"k"_s)), InvalidPathArgument);
    }
    EXPECT_TRUE(retail.requests().isEmpty());
}

TEST_F(TransferMonitorApiTest, ListsReadAsRecordsAndRevokedPhonesAreLeftOut)
{
    retail.onJson(
        "GET", u"/api/v1/transfer-monitor/devices"_s,
        Json{
            {"data",
             Json::array({Json{{"id", "d1"}, {"name", "A"}},
                          Json{{"id", "d2"}, {"name", "B"}, {"revoked_at", "2026-12-01T10:00:00Z"}},
                          Json{{"id", "d3"}, {"name", "C"}}})}});
    const QList<TransferIngestDeviceModel> devices = await(repository.listDevices());
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].id, u"d1"_s);
    EXPECT_EQ(devices[1].id, u"d3"_s);

    retail.onJson("GET", u"/api/v1/transfer-monitor/transfers/t1/candidates"_s, Json::object());
    EXPECT_TRUE(await(repository.candidates(u"t1"_s)).isEmpty());
    retail.onJson("GET", u"/api/v1/transfer-monitor/transfers"_s,
                  Json{{"data", Json::array({Json{{"id", "t1"}}, 5})}});
    EXPECT_ANY_THROW(await(repository.listTransfers(std::nullopt)));
    retail.on("GET", u"/api/v1/transfer-monitor/settings"_s, FakeResponse::empty(200));
    EXPECT_ANY_THROW(await(repository.getSettings()));
}

TEST_F(TransferMonitorApiTest, AMatchWhoseAnswerCannotBeReadIsAnUncertainOutcome)
{
    retail.onJson("POST", u"/api/v1/transfer-monitor/transfers/:id/match"_s,
                  Json{{"data", "matched"}});
    try {
        await(repository.match(u"t1"_s, u"o1"_s, false, u"k"_s));
        FAIL() << "an unreadable answer is no match";
    } catch (...) {
        EXPECT_TRUE(isUncertainOutcome(std::current_exception()));
    }
}

TEST_F(TransferMonitorApiTest, TheDemoMartMatchesOncePerKey)
{
    registerDemoRetailRoutes(retail);
    registerDemoTransferMonitorRoutes(retail, restaurant);
    store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);

    const TransferMonitorSettingsRead read = await(repository.getSettings());
    EXPECT_TRUE(read.settings.enabled());
    EXPECT_EQ(read.settings.mode(), u"record"_s);
    EXPECT_EQ(read.settings.amountToleranceCents(), 200);
    EXPECT_FALSE(read.ingestUrl.isEmpty());
    EXPECT_EQ(await(repository.listDevices()).size(), 1);

    const QList<IncomingTransferModel> all = await(repository.listTransfers(std::nullopt));
    EXPECT_EQ(all.size(), 14);
    const auto unreadable = std::count_if(all.begin(), all.end(),
                                          [](const auto &t) { return !t.amountCents.has_value(); });
    EXPECT_EQ(unreadable, 1);
    const QList<IncomingTransferModel> pending = await(repository.listTransfers(u"pending"_s));
    ASSERT_FALSE(pending.isEmpty());
    const IncomingTransferModel first = pending.front();
    const QList<TransferCandidateOrder> orders = await(repository.candidates(first.id));
    ASSERT_FALSE(orders.isEmpty());

    const IncomingTransferModel matched =
        await(repository.match(first.id, orders.front().id, true, u"match-key"_s));
    EXPECT_EQ(matched.status, u"matched"_s);
    EXPECT_EQ(matched.orderNumber, orders.front().orderNumber);
    // The same key again answers the first result; a new key is refused, the transfer settled.
    EXPECT_EQ(await(repository.match(first.id, orders.front().id, true, u"match-key"_s)), matched);
    EXPECT_ANY_THROW(await(repository.match(first.id, orders.front().id, true, u"other"_s)));
    EXPECT_EQ(await(repository.listTransfers(u"pending"_s)).size(), pending.size() - 1);
}

// A long list is read straight from the answer's text; whatever the text holds, it gives the
// records (or the refusal) that parsing it and reading the tree gives.
TEST(TransferListTextTest, TheTextReaderAnswersAsTheTreeReader)
{
    const char *const answers[] = {
        R"({"data":[{"id":"t1","status":"pending","bank":"BML","source":"sms",)"
        R"("raw_text":"Funds \"Received\" \u00e9","amount":12.345,"currency":"MVR",)"
        R"("sender_name":"A. Ali","account_to":"7730","order_id":null,"order_number":1001,)"
        R"("auto_matched":true,"device_name":"Owner's phone",)"
        R"("received_at":"2026-12-15T09:30:00Z","matched_at":"2026-12-15T09:31:00.123456+05:00"}]})",
        // Times: lower-case zone, offsets, fractions, the general forms and unreadable ones.
        R"({"data":[{"id":"a","received_at":"2026-12-15T09:30:00z"},)"
        R"({"id":"b","received_at":"2026-12-15T09:30:00-03:30"},)"
        R"({"id":"c","received_at":"2026-12-15 09:30:00Z"},)"
        R"({"id":"d","received_at":"2026-12-15T09:30:00"},)"
        R"({"id":"e","received_at":" 2026-12-15T09:30:00Z "},)"
        R"({"id":"f","received_at":"2026-02-30T09:30:00Z"},)"
        R"({"id":"g","received_at":"2026-12-15T24:30:00Z"},)"
        R"({"id":"h","received_at":"2026-12-15T09:30:00.Z"},)"
        R"({"id":"i","received_at":"2026-12-15T09:30:00,5Z"},)"
        R"({"id":"j","received_at":"soon"},{"id":"k","received_at":20261215}]})",
        // Loose numbers and identifiers, strings where flags belong, repeated and unknown keys.
        R"({"meta":{"page":1,"x":[1,{"y":2}]},"data":[)"
        R"({"id":42,"amount":"12.345","auto_matched":"true","status":null},)"
        R"({"id":4.5,"amount":"abc","order_id":7,"status":3},)"
        R"({"id":"r","amount":1e20,"bank":"X","bank":"Y","extra":{"deep":[1,2]}},)"
        R"({"id":"s","amount":-5,"currency":"usd"},{}]})",
        // Refusals: a text that is not one, an element that is no object.
        R"({"data":[{"id":"t","bank":5}]})",
        R"({"data":[{"id":"t"},5]})",
        R"({"data":[{"id":"t","currency":["MVR"]}]})",
        // No list, or none where one belongs; text that is no JSON object.
        R"({"data":null})",
        R"({"message":"nothing"})",
        R"({"data":{"id":"t"}})",
        R"({"data":[],"data":[{"id":"second"}]})",
        R"([{"id":"t"}])",
        R"("just text")",
        "not json at all",
        R"({"data":[{"id":"t"}]} trailing)",
    };
    for (const char *text : answers) {
        for (const bool required : {false, true}) {
            SCOPED_TRACE(std::string(text) + (required ? " (required)" : ""));
            std::optional<QList<IncomingTransferModel>> fromTree;
            bool treeRefused = false;
            try {
                bool tooDeep = false;
                Json tree = json::parse(QByteArray(text), tooDeep);
                if (tree.is_discarded())
                    tree = std::string(text);
                fromTree = incomingTransfersOfAnswer(tree, required);
            } catch (...) {
                treeRefused = true;
            }
            std::optional<QList<IncomingTransferModel>> fromText;
            bool textRefused = false;
            try {
                fromText = incomingTransfersOfAnswerText(QByteArray(text), required);
            } catch (...) {
                textRefused = true;
            }
            EXPECT_EQ(textRefused, treeRefused);
            EXPECT_EQ(fromText, fromTree);
        }
    }
}

TEST_F(TransferMonitorApiTest, AListAnswerWithoutBodyFailsAndOneThatIsNoJsonHoldsNoTransfers)
{
    const QString path = u"/api/v1/transfer-monitor/transfers"_s;
    retail.on("GET", path, FakeResponse::empty(200));
    EXPECT_ANY_THROW(await(repository.listTransfers(std::nullopt)));
    retail.on("GET", path, FakeResponse::raw(200, "  ", "application/json"));
    EXPECT_ANY_THROW(await(repository.listTransfers(std::nullopt)));
    retail.on("GET", path, FakeResponse::raw(200, R"({"data":[{"id":"t1"}]})", "text/plain"));
    EXPECT_TRUE(await(repository.listTransfers(std::nullopt)).isEmpty())
        << "text that is not declared JSON is no list";
    retail.on(
        "GET", path,
        FakeResponse::raw(200, R"({"data":[{"id":"t1"}]})", "application/json; charset=utf-8"));
    ASSERT_EQ(await(repository.listTransfers(std::nullopt)).size(), 1);
    retail.on("GET", u"/api/v1/transfer-monitor/checkout-candidates"_s,
              FakeResponse::raw(200, "oops", "text/plain"));
    EXPECT_ANY_THROW(await(repository.checkoutCandidates(Money::fromCents(100, u"MVR"_s))))
        << "checkout candidates must be a list";
}
