// The refund controller over loopback against a fake server that honours the Idempotency-Key:
// a partial refund priced, confirmed at the server's amount and sent; an answer dropped after
// the server booked the refund, retried under the same key and body and booked once; a
// refusal that ends the key; a declined confirmation that sends nothing; no right, no load.

#include "features/orders/state/refund_controller.h"
#include "support/backend_session_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kRefundControllerOrder = u"/api/v1/orders/:id"_s;
const QString kRefundControllerPreview = u"/api/v1/orders/:id/refund/preview"_s;
const QString kRefundControllerRefund = u"/api/v1/orders/:id/refund"_s;

Json refundControllerOrderJson()
{
    return {{"id", "O1"},
            {"order_number", 1042},
            {"financial_status", "paid"},
            {"is_paid", true},
            {"total_price", 210},
            {"line_items",
             Json::array({{{"id", "L1"}, {"title", "Tea"}, {"price", 10}, {"quantity", 3}}})},
            {"transactions",
             Json::array({{{"kind", "sale"}, {"status", "success"}, {"amount", 210}}})}};
}

class RefundControllerTest : public BackendSessionFixture {
protected:
    RefundControllerTest()
    {
        overrideAuth(container, retailStaffSession({"orders:refund"}));
        store->set(u"auth_token"_s, u"staff-token"_s);
        retail.onJson("GET", kRefundControllerOrder, {{"data", refundControllerOrderJson()}});
        retail.onJson("GET", u"/api/v1/returns"_s, {{"data", Json::array()}});
        // The server prices a unit of tea at 9.50.
        retail.on("POST", kRefundControllerPreview,
                  [](const RecordedRequest &request, const RouteParams &) {
                      const Json body = request.json();
                      const bool byLines = body.contains("line_items");
                      return FakeResponse::json(
                          200, {{"data", {{"amount", byLines ? "9.50" : "210.00"}}}});
                  });
        // A repeated key answers the first result and books nothing new.
        retail.on("POST", kRefundControllerRefund,
                  [this](const RecordedRequest &request, const RouteParams &) {
                      const QByteArray key = request.header("Idempotency-Key");
                      if (refused)
                          return FakeResponse::json(422, {{"message", "Refund refused."}});
                      if (!booked.contains(key))
                          booked.insert(key, request.body);
                      const FakeResponse answer = FakeResponse::json(
                          200, {{"data", {{"order", refundControllerOrderJson()}}}});
                      // Booked, then the link drops: on every attempt, the transport's own too.
                      return dropping ? answer.withEnding(FakeResponse::Ending::close) : answer;
                  });
    }

    std::unique_ptr<RefundController> loaded()
    {
        int next = 0;
        auto controller = std::make_unique<RefundController>(
            container, u"O1"_s, [next]() mutable { return u"key-%1"_s.arg(++next); });
        controller->askConfirmation = [this](RefundController::Confirmation asked) {
            confirmations.append(asked);
            return answer(confirm);
        };
        controller->onNotice = [this](const QString &text, RefundController::Tone) {
            notices.append(text);
        };
        await(controller->load());
        return controller;
    }
    static QCoro::Task<bool> answer(bool yes) { co_return yes; }

    QList<RefundController::Confirmation> confirmations;
    QStringList notices;
    QHash<QByteArray, QByteArray> booked; // Idempotency-Key -> the first body
    bool confirm = true;
    bool dropping = false;
    bool refused = false;
};

} // namespace

TEST_F(RefundControllerTest, APartialRefundIsPricedConfirmedAndSentAtTheServersAmount)
{
    const auto controller = loaded();
    ASSERT_EQ(controller->view(), RefundController::View::form);
    controller->setFullRefund(false);
    controller->increase(u"L1"_s);
    controller->toggleReason(u"Wrong item"_s);
    EXPECT_EQ(controller->amount(), Money::fromCents(1000)) << "the form's own figure";

    const std::optional<RefundResult> result = await(controller->process());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->amount, Money::fromCents(950));
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_EQ(confirmations[0].amount, Money::fromCents(950)) << "the server's price is asked";
    EXPECT_EQ(confirmations[0].reason, u"Wrong item"_s);
    const QList<RecordedRequest> refunds = retail.requests("POST", kRefundControllerRefund);
    ASSERT_EQ(refunds.size(), 1);
    EXPECT_EQ(QString::fromUtf8(refunds[0].body),
              uR"({"amount":9.5,"reason":"Wrong item","line_items":[{"line_item_id":"L1",)"
              uR"("quantity":1,"restock":true}],"restock":true})"_s);
    EXPECT_EQ(refunds[0].header("Idempotency-Key"), "key-1");
    EXPECT_TRUE(controller->isProcessing()) << "nothing more goes from a refunded form";
    EXPECT_EQ(await(controller->process()), std::nullopt);
    EXPECT_EQ(retail.count("POST", kRefundControllerRefund), 1);
}

TEST_F(RefundControllerTest, ADroppedAnswerIsRetriedUnderTheSameKeyAndBookedOnce)
{
    dropping = true;
    const auto controller = loaded();
    const std::optional<RefundResult> dropped = await(controller->process());
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(dropped->success);
    EXPECT_TRUE(dropped->outcomeUncertain);
    EXPECT_TRUE(controller->isLocked());
    EXPECT_FALSE(controller->isEditable());
    EXPECT_EQ(controller->processLabel(), "Retry refund");
    ASSERT_TRUE(controller->pending());
    EXPECT_EQ(controller->pending()->idempotencyKey, "key-1");
    // Locked: the choices stay those of the held refund.
    controller->setFullRefund(false);
    EXPECT_TRUE(controller->form().isFullRefund());

    // A controller made afresh for the order offers the same refund.
    const auto reopened = loaded();
    ASSERT_TRUE(reopened->pending());
    EXPECT_EQ(reopened->pending()->idempotencyKey, "key-1");
    EXPECT_EQ(reopened->amount(), Money::fromCents(21000));

    dropping = false;
    const int previews = retail.count("POST", kRefundControllerPreview);
    const std::optional<RefundResult> retried = await(reopened->process());
    ASSERT_TRUE(retried);
    EXPECT_TRUE(retried->success);
    EXPECT_EQ(retail.count("POST", kRefundControllerPreview), previews) << "no new price";
    EXPECT_EQ(confirmations.size(), 1) << "the retry asks nothing";
    const QList<RecordedRequest> refunds = retail.requests("POST", kRefundControllerRefund);
    ASSERT_GE(refunds.size(), 2);
    for (const RecordedRequest &attempt : refunds) {
        EXPECT_EQ(attempt.header("Idempotency-Key"), "key-1");
        EXPECT_EQ(attempt.body, refunds[0].body);
    }
    EXPECT_EQ(booked.size(), 1) << "the server booked one refund";
    EXPECT_FALSE(reopened->isLocked());
    EXPECT_FALSE(loaded()->isLocked()) << "answered: nothing is held any more";
}

TEST_F(RefundControllerTest, ARefusalEndsTheKeyAndADeclinedConfirmationSendsNothing)
{
    const auto controller = loaded();
    confirm = false;
    EXPECT_EQ(await(controller->process()), std::nullopt);
    EXPECT_EQ(retail.count("POST", kRefundControllerRefund), 0);
    EXPECT_TRUE(controller->isEditable());

    confirm = true;
    refused = true;
    const std::optional<RefundResult> refusal = await(controller->process());
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->success);
    EXPECT_FALSE(refusal->outcomeUncertain);
    EXPECT_EQ(notices.last(), "Refund refused.");
    EXPECT_FALSE(controller->isLocked());
    EXPECT_TRUE(controller->isEditable());
    EXPECT_EQ(controller->idempotencyKey(), "key-2") << "nothing was made under key-1";

    refused = false;
    ASSERT_TRUE(await(controller->process())->success);
    const QList<RecordedRequest> refunds = retail.requests("POST", kRefundControllerRefund);
    ASSERT_EQ(refunds.size(), 2);
    EXPECT_EQ(refunds[0].header("Idempotency-Key"), "key-1");
    EXPECT_EQ(refunds[1].header("Idempotency-Key"), "key-2");
}

TEST_F(RefundControllerTest, ChecksBeforeAnythingIsSent)
{
    // Partial with no units: nothing to price.
    const auto controller = loaded();
    controller->setFullRefund(false);
    EXPECT_EQ(await(controller->process()), std::nullopt);
    EXPECT_EQ(notices.last(), "Please select items or enter an amount to refund");
    EXPECT_EQ(retail.count("POST", kRefundControllerPreview), 0);

    // Priced above what is left: refused on the device.
    controller->setFullRefund(true);
    retail.onJson("POST", kRefundControllerPreview, {{"data", {{"amount", "210.01"}}}});
    EXPECT_EQ(await(controller->process()), std::nullopt);
    EXPECT_EQ(notices.last(),
              "A refund of MVR 210.01 is more than the MVR 210.00 this order still has to refund.");
    EXPECT_TRUE(confirmations.isEmpty());
    EXPECT_FALSE(controller->isProcessing());
}

TEST_F(RefundControllerTest, WithoutTheRefundRightNothingIsRead)
{
    overrideAuth(container, retailStaffSession({"orders:write"}));
    const int reads = retail.count("GET", kRefundControllerOrder);
    RefundController barred(container, u"O1"_s);
    await(barred.load());
    EXPECT_EQ(barred.view(), RefundController::View::notPermitted);
    EXPECT_EQ(retail.count("GET", kRefundControllerOrder), reads);
}
