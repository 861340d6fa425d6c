// The link of a checkout's captured transfer to its new order, against Kelvra Demo Mart's
// transfer monitor: sent at once without recording a payment, kept in the outbox under its one
// request id when the answer is lost and replayed with it, and failed for good when refused.

#include "data/api/endpoints/transfer_monitor_api.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "features/transfers/state/transfer_link_provider.h"
#include "foundation/constants/storage_keys.h"
#include "support/demo_routes.h"
#include "support/sync_engine_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kTransferLinkMatchPath = u"/api/v1/transfer-monitor/transfers/:id/match"_s;

class TransferLinkTest : public SyncEngineFixture {
protected:
    TransferLinkTest()
    {
        registerDemoTransferMonitorRoutes(retail, restaurant);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
    }

    QString lastKey()
    {
        const auto sent = retail.requests("POST", kTransferLinkMatchPath);
        return sent.isEmpty() ? QString()
                              : QString::fromUtf8(sent.back().header("idempotency-key"));
    }
    std::optional<IncomingTransferModel> transferOf(const QString &id)
    {
        TransferMonitorRepository repository(std::make_shared<TransferMonitorApi>(retailClient()));
        for (const IncomingTransferModel &transfer :
             await(repository.listTransfers(std::nullopt))) {
            if (transfer.id == id)
                return transfer;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(TransferLinkTest, ALostAnswerIsReplayedUnderTheSameKeyAndLinksOnce)
{
    // The server links the transfer, but every answer is lost on the way back (the transport's
    // own resend on a fresh connection included).
    bool dropping = true;
    retail.onFilter(
        "POST", kTransferLinkMatchPath,
        [&dropping](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answered = next();
            if (dropping)
                return answered.withEnding(FakeResponse::Ending::close);
            return answered;
        });

    await(linkTransferToOrder(container, u"ord-555"_s, u"tr-1"_s));
    const auto sent = retail.requests("POST", kTransferLinkMatchPath);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.front().path, u"/api/v1/transfer-monitor/transfers/tr-1/match"_s);
    EXPECT_EQ(sent.front().body, R"({"order_id":"ord-555","record_payment":false})");
    const QByteArray key = sent.front().header("idempotency-key");
    ASSERT_FALSE(key.isEmpty());
    for (const RecordedRequest &again : sent)
        EXPECT_EQ(again.header("idempotency-key"), key);
    auto kept = await(outbox().getByEntityLocalId(QString::fromUtf8(key)));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().entityType(), sync_queue::entityTransferMatch);
    EXPECT_EQ(kept.front().status(), sync_queue::statusPending);

    dropping = false;
    runOnce();
    const auto replayed = retail.requests("POST", kTransferLinkMatchPath);
    ASSERT_EQ(replayed.size(), sent.size() + 1);
    EXPECT_EQ(replayed.back().header("idempotency-key"), key);
    EXPECT_EQ(replayed.back().body, sent.front().body);
    EXPECT_EQ(await(outbox().getById(kept.front().id()))->status(), sync_queue::statusCompleted);

    const std::optional<IncomingTransferModel> transfer = transferOf(u"tr-1"_s);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->status, u"matched"_s);
    EXPECT_EQ(transfer->orderId, u"ord-555"_s);
    // Completed: the next run sends nothing more.
    retail.clearRequests();
    runOnce();
    EXPECT_EQ(retail.count("POST", kTransferLinkMatchPath), 0);
}

TEST_F(TransferLinkTest, AnAnsweredLinkEndsAndARefusedOneCountsAnAttemptUnderItsKey)
{
    await(linkTransferToOrder(container, u"ord-556"_s, u"tr-2"_s));
    auto done = await(outbox().getByEntityLocalId(lastKey()));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done.front().status(), sync_queue::statusCompleted);

    // The same transfer again under a new key: the server refuses it for certain.
    await(linkTransferToOrder(container, u"ord-557"_s, u"tr-2"_s));
    auto refused = await(outbox().getByEntityLocalId(lastKey()));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front().attempts(), 1);
    EXPECT_EQ(refused.front().lastError(), u"This transfer is already settled."_s);
    const QString key = lastKey();
    retail.clearRequests();
    runOnce();
    // The outbox tries a refused row again, as it does every row, never under a new key; the
    // answered link is not sent again.
    const auto replays = retail.requests("POST", kTransferLinkMatchPath);
    ASSERT_FALSE(replays.isEmpty());
    for (const RecordedRequest &request : replays) {
        EXPECT_EQ(request.header("idempotency-key"), key.toUtf8());
        EXPECT_EQ(request.body, R"({"order_id":"ord-557","record_payment":false})");
    }
    EXPECT_EQ(await(outbox().getById(refused.front().id()))->attempts(), 1 + replays.size());
}
