// The refund screen offscreen against the loopback backend: a partial refund previewed and
// confirmed at the server's amount, a weighed line held to its whole units, a timed-out or
// rate-limited refund locked on its retry with the same key and body (across a closing of the
// screen too), a refused one freeing the form under a new key, a priced refund beyond what is
// left refused before it is sent, lines bounded by what the demo server already refunded, and
// the screens that show no form.

#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/order_repository.h"
#include "features/auth/state/auth_provider.h"
#include "features/orders/ui/order_sheet_shell.h"
#include "features/orders/ui/refund_screen.h"
#include "foundation/theme/app_theme.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/manual_animation_driver.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kRefundScreenOrder = QStringLiteral("/api/v1/orders/:id");
const QString kRefundScreenPreview = QStringLiteral("/api/v1/orders/:id/refund/preview");
const QString kRefundScreenRefund = QStringLiteral("/api/v1/orders/:id/refund");
const QString kRefundScreenReturns = QStringLiteral("/api/v1/returns");

Json refundScreenOrderJson()
{
    return {{"id", "O1"},
            {"order_number", 1042},
            {"customer_name", "Mariyam Shifa"},
            {"financial_status", "paid"},
            {"is_paid", true},
            {"currency", "MVR"},
            {"total_price", 210},
            {"created_at", "2024-03-05T09:07:00Z"},
            {"line_items", Json::array({{{"id", "L1"},
                                         {"title", "Green tea"},
                                         {"variant_title", "100 bags"},
                                         {"price", 10},
                                         {"quantity", 3}},
                                        {{"id", "L2"},
                                         {"title", "Reef fish"},
                                         {"price", 120},
                                         {"quantity", 1.5},
                                         {"sold_by_weight", true}}})},
            {"transactions",
             Json::array({{{"kind", "sale"}, {"status", "success"}, {"amount", 210}}})}};
}

class RefundScreenTest : public BackendSessionFixture {
protected:
    RefundScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        signIn({"orders:write", "orders:refund"});
        retail.onJson("GET", kRefundScreenOrder, {{"data", refundScreenOrderJson()}});
        retail.onJson("GET", kRefundScreenReturns, {{"data", Json::array()}});
        // The server prices a line a little under its list price, so the screen must send the
        // previewed amount.
        retail.on(
            "POST", kRefundScreenPreview, [](const RecordedRequest &request, const RouteParams &) {
                const Json body = request.json(); // kept: member() refers into it
                const Json &lines = json::member(body, "line_items");
                double amount = 210;
                if (lines.is_array() && !lines.empty())
                    amount = 9.5 * DoubleConverter::fromJson(json::member(lines[0], "quantity"));
                return FakeResponse::json(
                    200, {{"data", {{"amount", QString::number(amount, 'f', 2).toStdString()}}}});
            });
        // A server that honours the key: a repeated one answers the first result.
        retail.on("POST", kRefundScreenRefund,
                  [this](const RecordedRequest &request, const RouteParams &) {
                      const QByteArray key = request.header("Idempotency-Key");
                      if (!recorded.contains(key))
                          recorded.insert(key, request.body);
                      FakeResponse answer =
                          FakeResponse::json(200, {{"data", {{"order", refundScreenOrderJson()}}}});
                      return slowFirstRefund && ++refundCalls == 1 ? answer.withDelay(120s)
                                                                   : answer;
                  });
        window.resize(1100, 820);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~RefundScreenTest() override
    {
        if (sheet)
            sheet->reject();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions) { auth->set(retailStaffSession(std::move(permissions))); }

    RefundScreen *open(const QString &orderId = QStringLiteral("O1"))
    {
        result.emplace(showRefundSheet(&window, container, orderId));
        sheet = window.findChild<BottomSheet *>(QStringLiteral("refundBottomSheet"));
        animations.step(1s);
        animations.step(1s);
        return sheet ? sheet->findChild<RefundScreen *>() : nullptr;
    }
    QDialog *dialog(RefundScreen *screen, const char *name)
    {
        QDialog *found = nullptr;
        waitUntil([&] {
            found = screen->findChild<QDialog *>(QString::fromLatin1(name));
            return found && found->isVisible();
        });
        return found;
    }
    // On the mark: a radio button takes only clicks on its mark and text.
    static void choose(QRadioButton *choice)
    {
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
    }
    void click(QDialog *shown, const char *button)
    {
        ASSERT_NE(shown, nullptr);
        auto *pressed = shown->findChild<QPushButton *>(QString::fromLatin1(button));
        ASSERT_NE(pressed, nullptr);
        QTest::mouseClick(pressed, Qt::LeftButton);
    }
    QString snackText()
    {
        const QString onWindow = shownSnack(&window);
        return onWindow.isEmpty() ? shownSnack(sheet) : onWindow;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    ManualAnimationDriver animations;
    QWidget window;
    QPointer<BottomSheet> sheet;
    std::optional<QCoro::Task<std::optional<bool>>> result;
    QHash<QByteArray, QByteArray> recorded; // Idempotency-Key -> the first body
    bool slowFirstRefund = false;
    int refundCalls = 0;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(RefundScreenTest, APartialRefundPreviewsTheChosenUnitsAndRefundsThePreviewedAmount)
{
    // Both themes drawn from a fresh opening; the light one goes on.
    for (const AppTheme *theme : {&AppTheme::dark(), &AppTheme::light()}) {
        if (sheet)
            sheet->reject();
        drainEvents();
        applyTheme(*qApp, *theme);
        RefundScreen *shown = open();
        ASSERT_TRUE(waitUntil([&] { return shown->view() == RefundScreen::View::form; }));
        choose(shown->partialChoice());
        QTest::mouseClick(shown->plusButton(QStringLiteral("L1")), Qt::LeftButton);
        QTest::mouseClick(shown->reasonChip(QStringLiteral("Other")), Qt::LeftButton);
        drainEvents();
        EXPECT_FALSE(
            saveSnapshot(sheet, QStringLiteral("refund_screen_") + theme->name()).isEmpty());
    }
    sheet->reject();
    drainEvents();
    RefundScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    EXPECT_EQ(screen->shell()->title(), "Refund #1042");
    const QStringList texts = shownTexts(screen);
    for (const char *text : {"5/3/2024 9:07", "Mariyam Shifa", "MVR 210.00", "PAID"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(screen->amountLabel()->text(), "MVR 210.00");

    choose(screen->partialChoice());
    EXPECT_EQ(screen->amountLabel()->text(), "MVR 0.00");
    EXPECT_FALSE(screen->minusButton(QStringLiteral("L1"))->isEnabled());
    QTest::mouseClick(screen->plusButton(QStringLiteral("L1")), Qt::LeftButton);
    QTest::mouseClick(screen->plusButton(QStringLiteral("L1")), Qt::LeftButton);
    // The weighed 1.5 kg line offers one whole unit, never two.
    QTest::mouseClick(screen->plusButton(QStringLiteral("L2")), Qt::LeftButton);
    EXPECT_FALSE(screen->plusButton(QStringLiteral("L2"))->isEnabled());
    EXPECT_TRUE(shownTexts(screen).contains(QStringLiteral("MVR 120.00 \u00d7 1.5")));
    QTest::mouseClick(screen->minusButton(QStringLiteral("L2")), Qt::LeftButton);
    QTest::mouseClick(screen->reasonChip(QStringLiteral("Wrong item")), Qt::LeftButton);
    EXPECT_EQ(screen->amountLabel()->text(), "MVR 20.00");

    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    QDialog *confirmation = dialog(screen, "refundConfirmDialog");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(retail.lastRequest().json(),
              Json::parse(R"({"line_items":[{"line_item_id":"L1","quantity":2}]})"));
    const QStringList asked = shownTexts(confirmation);
    EXPECT_TRUE(asked.contains(QStringLiteral("MVR 19.00"))) << "the server's amount";
    EXPECT_TRUE(asked.contains(QStringLiteral("Wrong item")));
    EXPECT_TRUE(asked.contains(QStringLiteral("Yes")));
    EXPECT_FALSE(screen->processButton()->isEnabled());
    saveSnapshot(confirmation, QStringLiteral("refund_screen_confirm"));
    click(confirmation, "refundConfirmButton");

    QDialog *done = dialog(screen, "refundDoneDialog");
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(shownTexts(done).contains(QStringLiteral("Refund Processed")));
    const RecordedRequest refund = retail.requests("POST", kRefundScreenRefund).first();
    EXPECT_EQ(
        refund.json(),
        Json::parse(R"({"amount":19.0,"reason":"Wrong item","line_items":)"
                    R"([{"line_item_id":"L1","quantity":2,"restock":true}],"restock":true})"));
    EXPECT_FALSE(refund.header("Idempotency-Key").isEmpty());
    click(done, "refundDoneButton");
    EXPECT_EQ(await(std::move(*result)), std::optional<bool>(true));
}

TEST_F(RefundScreenTest, ATimedOutRefundLocksOnRetryAndSendsTheSameRequestOnce)
{
    slowFirstRefund = true;
    RefundScreen *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    QTest::mouseClick(screen->reasonChip(QStringLiteral("Other")), Qt::LeftButton);
    QTest::keyClicks(screen->customReasonField(), QStringLiteral("Damaged box"));
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    click(dialog(screen, "refundConfirmDialog"), "refundConfirmButton");
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kRefundScreenRefund) == 1; }));
    // A second press while it runs starts nothing.
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    clock.advance(60s);
    ASSERT_TRUE(waitUntil([&] { return screen->processButton()->text() == "Retry refund"; }));
    EXPECT_TRUE(screen->isLocked());
    EXPECT_FALSE(screen->partialChoice()->isEnabled());
    EXPECT_FALSE(screen->restockSwitch()->isEnabled());
    EXPECT_FALSE(screen->reasonChip(QStringLiteral("Wrong item"))->isEnabled());
    EXPECT_TRUE(screen->processButton()->isEnabled());
    saveSnapshot(sheet, QStringLiteral("refund_screen_retry"));

    const int previews = retail.count("POST", kRefundScreenPreview);
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    QDialog *done = dialog(screen, "refundDoneDialog");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(retail.count("POST", kRefundScreenPreview), previews) << "no new preview";
    const QList<RecordedRequest> refunds = retail.requests("POST", kRefundScreenRefund);
    ASSERT_EQ(refunds.size(), 2);
    EXPECT_EQ(refunds[1].header("Idempotency-Key"), refunds[0].header("Idempotency-Key"));
    EXPECT_EQ(refunds[1].body, refunds[0].body);
    EXPECT_EQ(refunds[0].json(),
              Json::parse(R"({"amount":210.0,"reason":"Damaged box","restock":true})"));
    EXPECT_EQ(recorded.size(), 1) << "the server records one refund";
    click(done, "refundDoneButton");
    EXPECT_EQ(await(std::move(*result)), std::optional<bool>(true));
}

TEST_F(RefundScreenTest, ADefiniteRefusalFreesTheFormAndNothingIsPromptedWithoutAnAmount)
{
    retail.onJson("POST", kRefundScreenRefund, {{"message", "Refund exceeds the amount paid."}},
                  422);
    RefundScreen *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    choose(screen->partialChoice());
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    EXPECT_EQ(snackText(), "Please select items or enter an amount to refund");
    EXPECT_EQ(retail.count("POST", kRefundScreenPreview), 0);

    choose(screen->fullChoice());
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    click(dialog(screen, "refundConfirmDialog"), "refundConfirmButton");
    ASSERT_TRUE(waitUntil(
        [&] { return !screen->isProcessing() && retail.count("POST", kRefundScreenRefund) == 1; }));
    EXPECT_FALSE(screen->isLocked());
    EXPECT_EQ(screen->processButton()->text(), "Process refund");
    EXPECT_TRUE(snackText().contains(QStringLiteral("Refund exceeds the amount paid.")));
    EXPECT_TRUE(screen->partialChoice()->isEnabled());

    // Nothing was made, so the next refund is a new write under a new key: a server that
    // knows the old key would answer its refusal again.
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    click(dialog(screen, "refundConfirmDialog"), "refundConfirmButton");
    ASSERT_TRUE(waitUntil(
        [&] { return !screen->isProcessing() && retail.count("POST", kRefundScreenRefund) == 2; }));
    const QList<RecordedRequest> refunds = retail.requests("POST", kRefundScreenRefund);
    EXPECT_FALSE(refunds[1].header("Idempotency-Key").isEmpty());
    EXPECT_NE(refunds[1].header("Idempotency-Key"), refunds[0].header("Idempotency-Key"));
}

TEST_F(RefundScreenTest, TooManyRequestsIsNoRefusalTheSameRefundGoesAgain)
{
    retail.on("POST", kRefundScreenRefund,
              [this](const RecordedRequest &request, const RouteParams &) {
                  if (++refundCalls == 1)
                      return FakeResponse::json(429, {{"message", "Too many requests."}});
                  recorded.insert(request.header("Idempotency-Key"), request.body);
                  return FakeResponse::json(200, {{"data", {{"order", refundScreenOrderJson()}}}});
              });
    RefundScreen *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    click(dialog(screen, "refundConfirmDialog"), "refundConfirmButton");
    ASSERT_TRUE(waitUntil([&] { return screen->processButton()->text() == "Retry refund"; }));
    EXPECT_TRUE(screen->isLocked()) << "a 429 says not now, not no";
    EXPECT_FALSE(screen->partialChoice()->isEnabled());

    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    QDialog *done = dialog(screen, "refundDoneDialog");
    ASSERT_NE(done, nullptr);
    const QList<RecordedRequest> refunds = retail.requests("POST", kRefundScreenRefund);
    ASSERT_EQ(refunds.size(), 2);
    EXPECT_EQ(refunds[1].header("Idempotency-Key"), refunds[0].header("Idempotency-Key"));
    EXPECT_EQ(refunds[1].body, refunds[0].body);
    click(done, "refundDoneButton");
    EXPECT_EQ(await(std::move(*result)), std::optional<bool>(true));
}

TEST_F(RefundScreenTest, ARefundLeftUncertainOutlivesTheScreenAndIsRetriedUnderItsKey)
{
    slowFirstRefund = true;
    RefundScreen *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    choose(screen->partialChoice());
    QTest::mouseClick(screen->plusButton(QStringLiteral("L1")), Qt::LeftButton);
    QTest::mouseClick(screen->reasonChip(QStringLiteral("Wrong item")), Qt::LeftButton);
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    click(dialog(screen, "refundConfirmDialog"), "refundConfirmButton");
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kRefundScreenRefund) == 1; }));

    // Closed while the refund is out: it is held from before its first attempt.
    QTest::mouseClick(screen->shell()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(await(std::move(*result)), std::nullopt);
    drainEvents();
    screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    EXPECT_TRUE(screen->isLocked());
    EXPECT_EQ(screen->processButton()->text(), "Retry refund");

    // The first attempt times out with no screen waiting for it; closed again and reopened,
    // the same refund is still the one offered.
    clock.advance(60s);
    drainEvents();
    QTest::mouseClick(screen->shell()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(await(std::move(*result)), std::nullopt);
    drainEvents();
    screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    EXPECT_TRUE(screen->isLocked());
    EXPECT_FALSE(screen->form().isFullRefund()) << "the held refund's own choices";
    EXPECT_EQ(screen->form().count(QStringLiteral("L1")), 1);
    EXPECT_EQ(screen->amountLabel()->text(), "MVR 9.50");

    const int previews = retail.count("POST", kRefundScreenPreview);
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    QDialog *done = dialog(screen, "refundDoneDialog");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(retail.count("POST", kRefundScreenPreview), previews) << "no new preview";
    const QList<RecordedRequest> refunds = retail.requests("POST", kRefundScreenRefund);
    ASSERT_EQ(refunds.size(), 2);
    EXPECT_EQ(refunds[1].header("Idempotency-Key"), refunds[0].header("Idempotency-Key"));
    EXPECT_EQ(refunds[1].body, refunds[0].body);
    EXPECT_EQ(recorded.size(), 1) << "the server records one refund";
    click(done, "refundDoneButton");
    EXPECT_EQ(await(std::move(*result)), std::optional<bool>(true));

    // Answered for certain: the next opening starts a refund of its own.
    screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    EXPECT_FALSE(screen->isLocked());
}

TEST_F(RefundScreenTest, APricedRefundBeyondWhatIsLeftIsRefusedBeforeItIsSent)
{
    retail.onJson("POST", kRefundScreenPreview, {{"data", {{"amount", "210.01"}}}});
    RefundScreen *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->isProcessing(); }));
    drainEvents();
    EXPECT_EQ(snackText(),
              "A refund of MVR 210.01 is more than the MVR 210.00 this order still has to refund.");
    EXPECT_EQ(screen->findChild<QDialog *>(QStringLiteral("refundConfirmDialog")), nullptr)
        << "nothing to confirm";
    EXPECT_EQ(retail.count("POST", kRefundScreenRefund), 0);
    EXPECT_TRUE(screen->processButton()->isEnabled());
}

TEST_F(RefundScreenTest, TheDemoServerHoldsOneRefundAndTheReopenedScreenOffersWhatIsLeft)
{
    registerDemoReturnRoutes(retail);
    registerDemoOrderRoutes(retail);
    const QString order = QStringLiteral("ord-955"); // rice 80.00 and coconut oil 45.00
    const QString oil = QStringLiteral("ord-955-l2");
    const QString rice = QStringLiteral("ord-955-l1");
    RefundScreen *screen = open(order);
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    choose(screen->partialChoice());
    QTest::mouseClick(screen->plusButton(oil), Qt::LeftButton);
    EXPECT_FALSE(screen->plusButton(oil)->isEnabled());
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    click(dialog(screen, "refundConfirmDialog"), "refundConfirmButton");
    QDialog *done = dialog(screen, "refundDoneDialog");
    ASSERT_NE(done, nullptr);
    click(done, "refundDoneButton");
    EXPECT_EQ(await(std::move(*result)), std::optional<bool>(true));
    drainEvents();

    screen = open(order);
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    EXPECT_EQ(screen->amountLabel()->text(), "MVR 85.60") << "full: what is left";
    choose(screen->partialChoice());
    EXPECT_EQ(screen->plusButton(oil), nullptr) << "the refunded unit is not offered again";
    ASSERT_NE(screen->lineRow(oil), nullptr);
    const QStringList oilTexts = shownTexts(screen->lineRow(oil));
    EXPECT_TRUE(oilTexts.contains(QStringLiteral("Refunded 1 · MVR 48.15")))
        << oilTexts.join(u'|').toStdString();
    EXPECT_TRUE(oilTexts.contains(QStringLiteral("Nothing left to refund")));
    ASSERT_NE(screen->plusButton(rice), nullptr);
    EXPECT_TRUE(screen->plusButton(rice)->isEnabled());
    saveSnapshot(sheet, QStringLiteral("refund_screen_after_refund"));

    // The server itself refuses what the screen no longer offers.
    const auto repository = container.read(orderRepositoryProvider);
    const std::exception_ptr again =
        failureOf(repository->refundOrder({.orderId = order,
                                           .lines = QList<RefundLineItem>{{oil, 1, true}},
                                           .amount = Money::fromCents(4500),
                                           .idempotencyKey = newIdempotencyKey()}));
    EXPECT_EQ(userMessage(again), "Only 0 of Coconut oil 500 ml can still be refunded.");
    EXPECT_EQ(failureStatus(again), 422);
    EXPECT_EQ(
        userMessage(failureOf(repository->refundOrder({.orderId = order,
                                                       .amount = Money::fromCents(12500),
                                                       .idempotencyKey = newIdempotencyKey()}))),
        "Refund exceeds the amount paid.");
    const std::optional<OrderModel> stored = await(repository->getOrder(order));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->financialStatus(), "partially_refunded");
    int refunds = 0;
    for (const TransactionModel &transaction : stored->transactions())
        refunds += transaction.kind() == QStringLiteral("refund") ? 1 : 0;
    EXPECT_EQ(refunds, 1) << "the server holds one refund";
}

TEST_F(RefundScreenTest, TheRunningAmountOfChosenUnitsIsWhatTheDemoServerRefunds)
{
    registerDemoReturnRoutes(retail);
    registerDemoOrderRoutes(retail);
    const QString rice = QStringLiteral("ord-1000-l1"); // 80.00 under 7 % GST
    RefundScreen *screen = open(QStringLiteral("ord-1000"));
    ASSERT_TRUE(waitUntil([&] { return screen->view() == RefundScreen::View::form; }));
    choose(screen->partialChoice());
    ASSERT_NE(screen->plusButton(rice), nullptr);
    QTest::mouseClick(screen->plusButton(rice), Qt::LeftButton);
    EXPECT_EQ(screen->amountLabel()->text(), "MVR 85.60") << "the unit with its tax";
    QTest::mouseClick(screen->processButton(), Qt::LeftButton);
    QDialog *confirmation = dialog(screen, "refundConfirmDialog");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_TRUE(shownTexts(confirmation).contains(screen->amountLabel()->text()))
        << shownTexts(confirmation).join(u'|').toStdString();
    confirmation->reject();
}

TEST_F(RefundScreenTest, TheScreensWithoutAForm)
{
    EXPECT_TRUE(container.read(builtScreensProvider).contains(QStringLiteral("RefundScreen")));
    EXPECT_TRUE(
        container.read(builtScreensProvider).contains(QStringLiteral("PaymentProofsScreen")));

    struct Case {
        const char *name;
        QStringList permissions;
        Json answer;
        RefundScreen::View view;
        QStringList texts;
    };
    Json cancelled = refundScreenOrderJson();
    cancelled["is_cancelled"] = true;
    const Case cases[] = {
        {"no right",
         {"orders:write"},
         {{"data", refundScreenOrderJson()}},
         RefundScreen::View::notPermitted,
         {"You do not have permission to refund orders."}},
        {"cancelled",
         {"orders:refund"},
         {{"data", cancelled}},
         RefundScreen::View::notRefundable,
         {"Cannot refund", "Order has been cancelled", "Go back"}},
        {"no order",
         {"orders:refund"},
         Json::object(),
         RefundScreen::View::notFound,
         {"Order not found"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.clearRequests();
        signIn(c.permissions);
        retail.onJson("GET", kRefundScreenOrder, c.answer);
        RefundScreen *screen = open();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(waitUntil([&] { return screen->view() == c.view; }));
        drainEvents();
        const QStringList shown = shownTexts(screen);
        for (const QString &text : c.texts)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString();
        if (c.view == RefundScreen::View::notPermitted) {
            EXPECT_TRUE(retail.requests().isEmpty()) << "nothing is sent";
            saveSnapshot(sheet, QStringLiteral("refund_screen_not_permitted"));
        }
        if (c.view == RefundScreen::View::notRefundable) {
            auto *back = screen->findChild<QPushButton *>(QStringLiteral("refundGoBack"));
            ASSERT_NE(back, nullptr);
            QTest::mouseClick(back, Qt::LeftButton);
        } else {
            QTest::mouseClick(screen->shell()->closeButton(), Qt::LeftButton);
        }
        EXPECT_EQ(await(std::move(*result)), std::nullopt);
        drainEvents();
    }
}
