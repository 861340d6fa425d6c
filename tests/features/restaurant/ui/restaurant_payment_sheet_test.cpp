// Taking payment at the order screen offscreen against the demo bistro on loopback: which
// balances open the sheet, the cent the amount may exceed the balance by, a partial payment
// that leaves the screen on the new balance (its check showing what was paid and what is due)
// with the change of that payment, a payment whose
// table release failed retried as the release alone, a recording whose answer was lost sent again
// with the same body, a full payment that offers the receipt and closes the screen while neither
// the customer display nor the printer answers, an offline cash draft settled on the device,
// the bank-transfer wait, and a change of restaurant while the sheet is open.

#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/orders/ui/restaurant_payment_sheet.h"

#include "features/restaurant/payments/ui/cash_drawer_screen.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "features/restaurant/ui/order_payment_fixture.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "features/transfers/ui/transfer_await_dialog.h"
#include "foundation/router/router_page.h"
#include "support/json_fields.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/screen_registry.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// T4's guests have eaten: nothing of ro-1003 waits to be sent.
const QString kPaymentSheetOrder = u"ro-1003"_s;

class RestaurantPaymentSheetTest : public OrderPaymentFixture {
protected:
    double due() { return centsToDouble(orderPaymentAmountDue(*current().order)); }
    // Types into the field as a cashier would.
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    static QString money(double value) { return QString::number(value, 'f', 3); }
};

TEST_F(RestaurantPaymentSheetTest, OnlyABalanceOfACentWithAKnownCurrencyOpensTheSheet)
{
    struct Case {
        const char *name;
        Json changes;
        const char *refusal;
    } cases[] = {
        // The order holds whole cents: under half a cent left reads as none.
        {"under half a cent", Json{{"total", 10.0}, {"amount_paid", 9.996}, {"amount_due", 0.004}},
         "This order has no remaining balance"},
        {"a bad currency", Json{{"currency", "mv"}},
         "Restaurant currency is unavailable. Refresh restaurant settings before taking payment."},
        // Half a cent and more round to a cent owed.
        {"half a cent", Json{{"amount_due", 0.005}}, nullptr},
        {"more than half a cent", Json{{"amount_due", 0.006}}, nullptr},
    };
    Json laid = Json::object();
    restaurant.onFilter(
        "GET", u"/api/v1/orders/"_s + kPaymentSheetOrder,
        [&laid](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            for (const auto &[key, value] : laid.items())
                answer.body["data"][key] = value;
            return answer;
        });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        laid = c.changes;
        ASSERT_TRUE(open(kPaymentSheetOrder));
        QPushButton *payButton = screen->findChild<QPushButton *>(u"orderPay"_s);
        ASSERT_TRUE(payButton);
        QTest::mouseClick(payButton, Qt::LeftButton);
        if (c.refusal) {
            ASSERT_TRUE(waitUntil([&] { return snackOver(screen.get()) != nullptr; }));
            EXPECT_EQ(snackOver(screen.get())->text(), QString::fromLatin1(c.refusal));
            EXPECT_EQ(snackOver(screen.get())->tone(), SnackBarTone::error);
            EXPECT_FALSE(shownTopLevel<RestaurantPaymentSheet>());
        } else {
            RestaurantPaymentSheet *sheet = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (sheet = shownTopLevel<RestaurantPaymentSheet>()) != nullptr; }));
            EXPECT_EQ(sheet->balanceLabel()->text(), u"Balance MVR 0.01"_s);
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
            EXPECT_TRUE(waitUntil([] { return !shownTopLevel<RestaurantPaymentSheet>(); }));
        }
        screen.reset();
        router->pop();
    }
}

TEST_F(RestaurantPaymentSheetTest, TheAmountMayExceedTheBalanceByACentAndNoMore)
{
    ASSERT_TRUE(open(kPaymentSheetOrder));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    const double balance = due();
    EXPECT_EQ(sheet->titleLabel()->text(), u"Take Payment"_s);
    EXPECT_EQ(sheet->balanceLabel()->text(), u"Balance MVR "_s + QString::number(balance, 'f', 2));
    EXPECT_EQ(sheet->amountField()->text(), QString::number(balance, 'f', 2));
    EXPECT_TRUE(sheet->tenderChip(PaymentTender::cash)->isChecked());
    EXPECT_FALSE(sheet->drawerButton()) << "no cash drawer page in this build";
    EXPECT_FALSE(sheet->verifyButton()) << "no transfer wait in this build";
    QStringList chips;
    for (QPushButton *chip : sheet->tipChips())
        chips << chip->text();
    EXPECT_EQ(chips, (QStringList{u"No tip"_s, u"15%"_s, u"18%"_s, u"20%"_s, u"25%"_s}));
    QTest::mouseClick(sheet->breakdownToggle(), Qt::LeftButton);
    EXPECT_TRUE(sheet->breakdownRows()->isVisible());
    QTest::mouseClick(sheet->tipChips().at(1), Qt::LeftButton);
    EXPECT_EQ(sheet->tipField()->text(), QString::number(balance * 0.15, 'f', 2));
    QTest::mouseClick(sheet->tipChips().at(0), Qt::LeftButton);
    EXPECT_TRUE(sheet->tipField()->text().isEmpty());
    QCoreApplication::processEvents();
    saveSnapshot(sheet->panel(), u"restaurant_payment_sheet"_s);

    // Read to the cent, 0.011 over would be a cent over and taken: two cents are not.
    type(sheet->amountField(), money(balance + 0.02));
    type(sheet->cashReceivedField(), u"5000"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackOver(sheet) != nullptr; }));
    EXPECT_EQ(snackOver(sheet)->text(), u"Amount exceeds the remaining balance"_s);
    EXPECT_TRUE(snackOver(sheet)->isTimed());
    EXPECT_TRUE(payments(kPaymentSheetOrder).isEmpty());
    saveSnapshot(sheet, u"restaurant_payment_sheet_exceeds"_s);

    // A cent over is taken here and sent; the bistro itself allows half a cent and says so.
    type(sheet->amountField(), money(balance + 0.01));
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return payments(kPaymentSheetOrder).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return sheet->errorLabel()->isVisible(); }));
    EXPECT_NEAR(payments(kPaymentSheetOrder).at(0).json()["amount"].get<double>(), balance + 0.01,
                1e-9);
    EXPECT_EQ(sheet->errorLabel()->text(), u"The amount is more than the balance due."_s);
    EXPECT_TRUE(shownTopLevel<RestaurantPaymentSheet>()) << "the sheet stays open";
}

TEST_F(RestaurantPaymentSheetTest, APartialPaymentKeepsTheScreenOnTheNewBalance)
{
    ASSERT_TRUE(open(kPaymentSheetOrder));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    const double balance = due();
    ASSERT_TRUE(waitUntil([&] { return display->modes.contains(u"payment"_s); }));
    type(sheet->amountField(), u"100"_s);
    type(sheet->cashReceivedField(), u"120"_s);
    EXPECT_EQ(sheet->changeLabel()->text(), u"Change MVR 20.00"_s);
    EXPECT_EQ(sheet->collectLabel()->text(), u"Collect MVR 100.00 including additional tip."_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return snackOver(screen.get()) != nullptr; }));
    EXPECT_EQ(snackOver(screen.get())->text(), u"Payment recorded"_s);
    EXPECT_FALSE(shownTopLevel<RestaurantPaymentSheet>());
    ASSERT_EQ(payments(kPaymentSheetOrder).size(), 1);
    const Json body = payments(kPaymentSheetOrder).at(0).json();
    EXPECT_EQ(fieldOf(body, "amount"), 100.0);
    EXPECT_EQ(fieldOf(body, "method"), "cash");
    EXPECT_EQ(fieldOf(body, "cash_tendered"), 120.0);
    EXPECT_EQ(fieldOf(body, "currency"), "MVR");
    EXPECT_FALSE(body.contains("tip_amount") && !fieldOf(body, "tip_amount").is_null())
        << body.dump();
    const std::string firstId = fieldOf(body, "request_id").get<std::string>();

    QCoreApplication::processEvents();
    EXPECT_FALSE(shownTopLevel<RestaurantReceiptCompletionDialog>());
    EXPECT_EQ(router->stack().size(), 2u) << "the screen stays";
    ASSERT_TRUE(current().order);
    EXPECT_NEAR(current().order->amountDue().toReal(), balance - 100, 0.005);
    ASSERT_TRUE(waitUntil([&] { return display->modes.size() >= 2; }));
    EXPECT_EQ(display->modes.last(), u"cart"_s) << "money is still due";
    // The check says what was paid and what is still due.
    const auto totalsShow = [&](const QString &label, const QString &amount) {
        return screen->orderPane()->totals().contains(QPair<QString, QString>{label, amount});
    };
    EXPECT_TRUE(waitUntil([&] {
        return totalsShow(u"Paid"_s, u"MVR 100.00"_s) &&
               totalsShow(u"Balance due"_s, u"MVR "_s + QString::number(balance - 100, 'f', 2));
    }));

    // A later opening starts afresh.
    sheet = pay();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->amountField()->text(), QString::number(balance - 100, 'f', 2));
    EXPECT_NE(sheet->form().requestId().toStdString(), firstId);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
}

TEST_F(RestaurantPaymentSheetTest, APartPaymentsChangeIsOfThatPaymentAndTheCashFollowsTheAmount)
{
    ASSERT_TRUE(open(kPaymentSheetOrder));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    const qint64 balance = orderPaymentAmountDue(*current().order);
    const QString full = QString::number(due(), 'f', 2);
    EXPECT_EQ(sheet->cashReceivedField()->text(), full);
    type(sheet->amountField(), u"900"_s);
    EXPECT_EQ(sheet->cashReceivedField()->text(), u"900"_s) << "until the cash is typed";
    EXPECT_EQ(sheet->changeLabel()->text(), u"Change MVR 0.00"_s);
    type(sheet->cashReceivedField(), u"1000"_s);
    EXPECT_EQ(sheet->changeLabel()->text(), u"Change MVR 100.00"_s);
    type(sheet->amountField(), u"950"_s);
    EXPECT_EQ(sheet->cashReceivedField()->text(), u"1000"_s) << "typed cash stays";
    EXPECT_EQ(sheet->changeLabel()->text(), u"Change MVR 50.00"_s);
    type(sheet->amountField(), u"900"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackOver(screen.get()) != nullptr; }));
    ASSERT_EQ(payments(kPaymentSheetOrder).size(), 1);
    const Json body = payments(kPaymentSheetOrder).at(0).json();
    EXPECT_EQ(fieldOf(body, "amount"), 900.0);
    EXPECT_EQ(fieldOf(body, "cash_tendered"), 1000.0);
    ASSERT_TRUE(current().order);
    EXPECT_EQ(orderPaymentAmountDue(*current().order), balance - 90000);
}

TEST_F(RestaurantPaymentSheetTest, AFailedTableReleaseIsRetriedWithoutPayingAgain)
{
    // A backend that leaves a paid order open until it is closed, and whose first close fails.
    restaurant.onFilter(
        "POST", u"/api/v1/orders/:id/payment"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (answer.body.contains("order"))
                answer.body["order"]["status"] = "served";
            return answer;
        });
    int closes = 0;
    restaurant.onFilter(
        "POST", u"/api/v1/orders/:id/close"_s,
        [&closes](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++closes == 1)
                return FakeResponse::json(409, Json{{"message", "Table locked"}});
            return next();
        });
    ASSERT_TRUE(open(kPaymentSheetOrder));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    type(sheet->cashReceivedField(), u"5000"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->errorLabel()->isVisible(); }));
    EXPECT_EQ(sheet->errorLabel()->text(),
              u"Payment recorded, but table release failed. Do not pay again. Table locked"_s);
    EXPECT_EQ(sheet->recordButton()->text(), u"Release settled table"_s);
    EXPECT_TRUE(sheet->recordButton()->isEnabled());
    EXPECT_FALSE(sheet->lockedNoteLabel()->isVisible());
    ASSERT_EQ(payments(kPaymentSheetOrder).size(), 1);

    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    RestaurantReceiptCompletionDialog *receipt = receiptDialog();
    ASSERT_TRUE(receipt) << "released: the order is settled";
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(payments(kPaymentSheetOrder).size(), 1) << "the payment is posted once";
    EXPECT_FALSE(current().order);
    EXPECT_EQ(snackOver(screen.get())->text(), u"Payment recorded"_s);
    QTest::mouseClick(receipt->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return router->stack().size() == 1u; }));
}

TEST_F(RestaurantPaymentSheetTest, ASplitOrderIsPrintedAndPaidCheckByCheck)
{
    ASSERT_TRUE(open(kPaymentSheetOrder));
    const qint64 balance = orderPaymentAmountDue(*current().order);
    const QString number = current().order->orderNumber();
    const auto split = await(container.notifier(currentOrderProvider)->splitOrder(2, u"evenly"_s));
    ASSERT_TRUE(split);
    ASSERT_EQ(split->size(), 2);
    const auto checkRows = [&] {
        QList<QWidget *> rows;
        for (QWidget *row : screen->findChildren<QWidget *>(u"orderSplitCheck"_s))
            if (row->isVisible())
                rows << row;
        return rows;
    };
    ASSERT_TRUE(waitUntil([&] { return checkRows().size() == 2; }));
    const auto rowOf = [&](int n) -> QWidget * {
        for (QWidget *row : checkRows())
            if (row->property("checkId").toString() ==
                kPaymentSheetOrder + u"-"_s + QString::number(n))
                return row;
        return nullptr;
    };
    qint64 shares = 0;
    for (int n : {1, 2}) {
        QWidget *row = rowOf(n);
        ASSERT_TRUE(row) << n;
        QStringList texts;
        for (QLabel *label : row->findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(u"Check #"_s + number + u"-"_s + QString::number(n)))
            << texts.join(u" | "_s).toStdString();
        const QString amount = row->findChild<QLabel *>(u"orderSplitCheckAmount"_s)->text();
        ASSERT_TRUE(amount.startsWith(u"MVR "_s)) << amount.toStdString();
        shares += *readPaymentAmount(amount.mid(4));
    }
    EXPECT_EQ(shares, balance) << "the checks share the balance to the cent";
    EXPECT_FALSE(screen->findChild<QPushButton *>(u"orderPay"_s)->isEnabled())
        << "a split order is paid check by check";

    QTest::mouseClick(rowOf(1)->findChild<QPushButton *>(u"orderSplitCheckPrint"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return papers->printed.size() == 1; }));
    EXPECT_EQ(papers->printed.at(0).document, RestaurantDocument::check);
    EXPECT_EQ(papers->printed.at(0).orderId, kPaymentSheetOrder + u"-1"_s);

    // The first check: the order stays, the row says it is paid.
    QTest::mouseClick(rowOf(1)->findChild<QPushButton *>(u"orderSplitCheckPay"_s), Qt::LeftButton);
    RestaurantPaymentSheet *sheet = waitForTopLevel<RestaurantPaymentSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleLabel()->text(), u"Take Payment · Check #"_s + number + u"-1"_s);
    const QString firstShare = sheet->amountField()->text();
    type(sheet->cashReceivedField(), u"2000"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<RestaurantPaymentSheet>(); }));
    ASSERT_EQ(payments(kPaymentSheetOrder + u"-1"_s).size(), 1);
    EXPECT_EQ(
        QString::number(
            fieldOf(payments(kPaymentSheetOrder + u"-1"_s).at(0).json(), "amount").get<double>(),
            'f', 2),
        firstShare);
    EXPECT_TRUE(payments(kPaymentSheetOrder).isEmpty()) << "nothing is paid on the order itself";
    ASSERT_TRUE(current().order) << "one check is still open";
    ASSERT_TRUE(waitUntil([&] {
        QWidget *row = rowOf(1);
        return row && row->findChild<QLabel *>(u"orderSplitCheckAmount"_s)->text() == u"Paid"_s;
    }));
    EXPECT_FALSE(rowOf(1)->findChild<QPushButton *>(u"orderSplitCheckPay"_s)->isEnabled());
    EXPECT_TRUE(rowOf(2)->findChild<QPushButton *>(u"orderSplitCheckPay"_s)->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownTopLevel<RestaurantReceiptCompletionDialog>());

    // The second check settles the order: the receipt, then the screen closes.
    QTest::mouseClick(rowOf(2)->findChild<QPushButton *>(u"orderSplitCheckPay"_s), Qt::LeftButton);
    sheet = waitForTopLevel<RestaurantPaymentSheet>();
    ASSERT_TRUE(sheet);
    type(sheet->cashReceivedField(), u"2000"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    RestaurantReceiptCompletionDialog *receipt = receiptDialog();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(payments(kPaymentSheetOrder + u"-2"_s).size(), 1);
    EXPECT_FALSE(current().order) << "settled by its last check";
    std::optional<TableModel> table;
    for (const TableModel &each : container.read(floorPlanProvider).tables)
        if (each.id() == screen->state().args().table.id())
            table = each;
    ASSERT_TRUE(table);
    EXPECT_EQ(table->status(), TableStatus::dirty) << "the table is released";
    QTest::mouseClick(receipt->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return router->stack().size() == 1u; }));
}

TEST_F(RestaurantPaymentSheetTest, AnOrderLeftOpenAfterItsLastCheckIsClosedToFreeTheTable)
{
    // A backend that settles the checks but leaves the order itself open until it is closed.
    restaurant.onFilter(
        "GET", u"/api/v1/orders/"_s + kPaymentSheetOrder,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (answer.body["data"].is_object() && answer.body["data"]["status"] == Json("paid"))
                answer.body["data"]["status"] = "served";
            return answer;
        });
    ASSERT_TRUE(open(kPaymentSheetOrder));
    ASSERT_TRUE(await(container.notifier(currentOrderProvider)->splitOrder(2, u"evenly"_s)));
    for (const char *suffix : {"-1", "-2"}) {
        SCOPED_TRACE(suffix);
        const QString checkId = kPaymentSheetOrder + QString::fromLatin1(suffix);
        QPushButton *payButton = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget *row : screen->findChildren<QWidget *>(u"orderSplitCheck"_s))
                if (row->isVisible() && row->property("checkId").toString() == checkId)
                    payButton = row->findChild<QPushButton *>(u"orderSplitCheckPay"_s);
            return payButton && payButton->isEnabled();
        }));
        QTest::mouseClick(payButton, Qt::LeftButton);
        RestaurantPaymentSheet *sheet = waitForTopLevel<RestaurantPaymentSheet>();
        ASSERT_TRUE(sheet);
        type(sheet->cashReceivedField(), u"2000"_s);
        QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<RestaurantPaymentSheet>(); }));
        // The screen's payment has ended once its snack bar shows.
        ASSERT_TRUE(waitUntil([&] { return snackOver(screen.get()) != nullptr; }));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(receiptDialog());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/close"_s), 1);
    EXPECT_FALSE(current().order);
}

TEST_F(RestaurantPaymentSheetTest, ARecordingWhoseAnswerWasLostIsSentAgainUnchanged)
{
    // The bistro records the first attempt but its answer never arrives.
    int attempts = 0;
    restaurant.onFilter(
        "POST", u"/api/v1/orders/:id/payment"_s,
        [&attempts](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (++attempts == 1)
                return FakeResponse::json(504, Json{{"message", "Gateway timeout"}});
            return answer;
        });
    ASSERT_TRUE(open(kPaymentSheetOrder));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    const double paidBefore = current().order->amountPaid().toReal();
    type(sheet->amountField(), u"100"_s);
    QTest::mouseClick(sheet->tipChips().at(2), Qt::LeftButton);
    type(sheet->cashReceivedField(), u"150"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->errorLabel()->isVisible(); }));
    EXPECT_FALSE(sheet->errorLabel()->text().isEmpty());
    EXPECT_TRUE(sheet->lockedNoteLabel()->isVisible());

    // What was sent can no longer change.
    EXPECT_TRUE(sheet->amountField()->isReadOnly());
    EXPECT_TRUE(sheet->tipField()->isReadOnly());
    EXPECT_TRUE(sheet->cashReceivedField()->isReadOnly());
    for (const PaymentTender tender : paymentTenders())
        EXPECT_FALSE(sheet->tenderChip(tender)->isEnabled());
    for (QPushButton *chip : sheet->tipChips())
        EXPECT_FALSE(chip->isEnabled());
    QTest::keyClicks(sheet->amountField(), u"5"_s);
    sheet->tipField()->setText(u"1"_s);
    EXPECT_EQ(sheet->amountField()->text(), u"100"_s);
    EXPECT_EQ(sheet->tipField()->text(), u"18.00"_s);
    EXPECT_TRUE(sheet->recordButton()->isEnabled());
    EXPECT_TRUE(sheet->cancelButton()->isEnabled());

    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackOver(screen.get()) != nullptr; }));
    EXPECT_EQ(snackOver(screen.get())->text(), u"Payment recorded"_s);
    const QList<RecordedRequest> sent = payments(kPaymentSheetOrder);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).json(), sent.at(1).json());
    EXPECT_EQ(sent.at(0).json()["tip_amount"], 18.0);
    ASSERT_TRUE(current().order);
    EXPECT_NEAR(current().order->amountPaid().toReal(), paidBefore + 100, 0.005) << "recorded once";
}

TEST_F(RestaurantPaymentSheetTest, AFullPaymentOffersTheReceiptThenClosesTheScreen)
{
    await(storeReceiptPrinter(container, restaurantTillPrinter(printer.port(), false), true));
    papers->profileAnswer = Json{{"destination", "thermal"}, {"copies", 1}};
    ASSERT_TRUE(open(kPaymentSheetOrder));
    const QString number = current().order->orderNumber();
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    // From here the display takes messages and never answers.
    display->gate.hold();
    type(sheet->cashReceivedField(), u"5000"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);

    RestaurantReceiptCompletionDialog *receipt = receiptDialog();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(snackOver(screen.get())->text(), u"Payment recorded"_s);
    EXPECT_FALSE(shownTopLevel<RestaurantPaymentSheet>());
    EXPECT_FALSE(current().order) << "settled and closed";
    EXPECT_EQ(receipt->titleLabel()->text(), u"Payment recorded"_s);
    EXPECT_EQ(receipt->messageLabel()->text(),
              u"Order "_s + number + u" is settled. How would you like the receipt?"_s);
    ASSERT_TRUE(waitUntil([&] { return receipt->printed() && !receipt->busy(); }));
    ASSERT_EQ(papers->printed.size(), 1);
    EXPECT_EQ(papers->printed.at(0).document, RestaurantDocument::receipt);
    EXPECT_EQ(papers->printed.at(0).orderId, kPaymentSheetOrder);
    EXPECT_FALSE(papers->printed.at(0).system);
    EXPECT_TRUE(receipt->printedLabel()->isVisible());
    EXPECT_EQ(receipt->printedLabel()->text(),
              u"Receipt submitted to printer. Check the physical output."_s);
    EXPECT_EQ(receipt->printButton()->text(), u"Print another copy"_s);
    EXPECT_EQ(receipt->doneButton()->text(), u"Done"_s);
    EXPECT_TRUE(receipt->emailButton()->isEnabled());
    saveOverHost(screen.get(), receipt, u"restaurant_receipt_dialog"_s);

    QTest::mouseClick(receipt->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return router->stack().size() == 1u; })) << "the screen closes";
    EXPECT_EQ(payments(kPaymentSheetOrder).size(), 1);

    // The display answers at last: the guest saw the payment and then its success.
    display->gate.release();
    ASSERT_TRUE(waitUntil([&] { return display->modes.contains(u"success"_s); }));
    EXPECT_EQ(display->modes.last(), u"success"_s);
    EXPECT_TRUE(display->modes.contains(u"payment"_s));
}

TEST_F(RestaurantPaymentSheetTest, APrintThatNeverEndsDoesNotHoldTheWayOut)
{
    await(storeReceiptPrinter(container, restaurantTillPrinter(printer.port(), false), true));
    papers->profileAnswer = Json{{"destination", "thermal"}, {"copies", 1}};
    papers->gate.hold();
    ASSERT_TRUE(open(kPaymentSheetOrder));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    type(sheet->cashReceivedField(), u"5000"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    RestaurantReceiptCompletionDialog *receipt = receiptDialog();
    ASSERT_TRUE(receipt);
    ASSERT_TRUE(waitUntil([&] { return papers->printed.size() == 1; }));
    EXPECT_TRUE(receipt->busy());
    EXPECT_TRUE(receipt->progressBar()->isVisible());
    EXPECT_FALSE(receipt->printButton()->isEnabled());
    EXPECT_FALSE(receipt->shareButton()->isEnabled());
    EXPECT_TRUE(receipt->doneButton()->isEnabled());
    EXPECT_EQ(receipt->doneButton()->text(), u"No receipt / Done"_s);

    QTest::mouseClick(receipt->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return router->stack().size() == 1u; }));
    papers->gate.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(papers->printed.size(), 1);
}

TEST_F(RestaurantPaymentSheetTest, AnOfflineCashDraftIsSettledOnTheDeviceInCashOnly)
{
    // The bistro's own currency: a draft made on the device carries none.
    AuthState till = restaurantTillSession();
    session->set(AuthState(
        {.status = till.status(),
         .user = till.user(),
         .selectedStore =
             StoreModel({.id = bistroId(), .name = u"Kelvra Demo Bistro"_s, .currency = u"MVR"_s}),
         .staff = till.staff(),
         .selectedStoreBackend = till.selectedStoreBackend()}));
    const RestaurantOrderModel draft = sentDraftOf2770();
    await(database->restaurantOrderDao().saveOrder(draft, true));
    ASSERT_TRUE(openOn({localTable(u"t-1"_s), draft.id(), std::nullopt}));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->offlineNoteLabel()->isVisible());
    EXPECT_TRUE(sheet->tenderChip(PaymentTender::cash)->isEnabled());
    // Cash only, as its note says: no other tender is offered at all.
    for (const PaymentTender tender : {PaymentTender::creditCard, PaymentTender::debitCard,
                                       PaymentTender::bankTransfer, PaymentTender::other})
        EXPECT_FALSE(sheet->tenderChip(tender)) << paymentTenderKey(tender).toStdString();
    EXPECT_TRUE(sheet->amountField()->isReadOnly());
    EXPECT_EQ(sheet->amountField()->text(), u"27.70"_s);
    EXPECT_TRUE(sheet->cashNoteLabel()->text().startsWith(u"Uses the drawer captured"_s));
    type(sheet->cashReceivedField(), u"30"_s);
    EXPECT_EQ(sheet->changeLabel()->text(), u"Change MVR 2.30"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);

    RestaurantReceiptCompletionDialog *receipt = receiptDialog();
    ASSERT_TRUE(receipt);
    EXPECT_EQ(snackOver(screen.get())->text(), u"Cash saved locally. Pending synchronization."_s);
    EXPECT_EQ(statusOf(draft.id()), u"pending"_s);
    EXPECT_EQ(receipt->titleLabel()->text(), u"Cash recorded on this device"_s);
    EXPECT_EQ(receipt->messageLabel()->text(),
              u"Order "_s + draft.orderNumber() +
                  u" is paid locally and awaits synchronization. Do not take payment again."_s);
    ASSERT_TRUE(waitUntil([&] { return !receipt->busy(); }));
    EXPECT_FALSE(receipt->emailButton()->isEnabled());
    EXPECT_TRUE(receipt->printButton()->isEnabled());
    EXPECT_TRUE(receipt->shareButton()->isEnabled());
    EXPECT_TRUE(papers->printed.isEmpty()) << "no automatic printing is set up";
    saveOverHost(screen.get(), receipt, u"restaurant_receipt_dialog_offline"_s);
    QTest::mouseClick(receipt->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return router->stack().size() == 1u; }));
}

TEST_F(RestaurantPaymentSheetTest, TheTransferWaitConfirmsTheTransferAndTheAlertItMatched)
{
    struct Asked {
        QString currency;
        Money amount;
    };
    QList<Asked> asked;
    int automaticReads = 0;
    RestaurantPaymentSheet::Options options;
    RestaurantPaymentTransferWait wait;
    wait.automaticWanted = [&automaticReads]() -> QCoro::Task<bool> {
        ++automaticReads;
        co_return false;
    };
    wait.await =
        [&asked](QWidget *, QString currency,
                 Money amount) -> QCoro::Task<std::optional<RestaurantTransferAwaitAnswer>> {
        asked.append({currency, amount});
        co_return RestaurantTransferAwaitAnswer{u"tr-9"_s};
    };
    options.transferWait = wait;
    ASSERT_TRUE(open(kPaymentSheetOrder, options));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    type(sheet->amountField(), u"100"_s);

    // Monitoring is not in automatic mode: choosing the tender only selects it.
    QTest::mouseClick(sheet->tenderChip(PaymentTender::bankTransfer), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return automaticReads == 1 && !sheet->form().checkingTransfer(); }));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(sheet->cashSection()->isVisible());
    EXPECT_EQ(sheet->referenceLabel()->text(), u"Bank transfer reference (optional)"_s);
    EXPECT_EQ(sheet->confirmationBox()->text(), u"Bank transfer received and verified"_s);
    EXPECT_FALSE(sheet->recordButton()->isEnabled()) << "waits for the confirmation";

    QTest::mouseClick(sheet->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->confirmationBox()->isChecked(); }));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).currency, u"MVR"_s);
    EXPECT_EQ(asked.at(0).amount.cents(), 10000);
    EXPECT_EQ(sheet->confirmationBox()->text(), u"Bank alert selected for this payment"_s);
    EXPECT_FALSE(sheet->verifyButton()->isVisible());
    EXPECT_TRUE(sheet->recordButton()->isEnabled());

    // Another amount is another transfer.
    type(sheet->amountField(), u"90"_s);
    EXPECT_FALSE(sheet->confirmationBox()->isChecked());
    EXPECT_EQ(sheet->confirmationBox()->text(), u"Bank transfer received and verified"_s);
    QTest::mouseClick(sheet->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->confirmationBox()->isChecked(); }));
    sheet->referenceField()->setText(u"  FT2612 "_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return payments(kPaymentSheetOrder).size() == 1; }));
    const Json body = payments(kPaymentSheetOrder).at(0).json();
    EXPECT_EQ(fieldOf(body, "method"), "bank_transfer");
    EXPECT_EQ(fieldOf(body, "amount"), 90.0);
    EXPECT_EQ(fieldOf(body, "transfer_id"), "tr-9");
    EXPECT_EQ(fieldOf(body, "reference"), "FT2612");
    EXPECT_TRUE(!body.contains("cash_tendered") || fieldOf(body, "cash_tendered").is_null());
}

TEST_F(RestaurantPaymentSheetTest, ATransferWaitThatFailsSaysSoInsideTheSheet)
{
    RestaurantPaymentSheet::Options options;
    RestaurantPaymentTransferWait wait;
    wait.automaticWanted = []() -> QCoro::Task<bool> {
        throw std::runtime_error("offline");
        co_return true;
    };
    wait.await = [](QWidget *, QString,
                    Money) -> QCoro::Task<std::optional<RestaurantTransferAwaitAnswer>> {
        co_return std::nullopt;
    };
    options.transferWait = wait;
    ASSERT_TRUE(open(kPaymentSheetOrder, options));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->tenderChip(PaymentTender::bankTransfer), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->errorLabel()->isVisible(); }));
    EXPECT_EQ(sheet->errorLabel()->text(),
              u"Could not check transfer settings. Check your connection and try again."_s);
    EXPECT_TRUE(sheet->tenderChip(PaymentTender::cash)->isEnabled()) << "the check has ended";

    // Closed without a result: nothing changes.
    QTest::mouseClick(sheet->verifyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !sheet->form().checkingTransfer(); }));
    EXPECT_FALSE(sheet->confirmationBox()->isChecked());
}

TEST_F(RestaurantPaymentSheetTest, OnlyCancelClosesAnUnrecordedSheetAndARestaurantChangeRefuses)
{
    ASSERT_TRUE(open(kPaymentSheetOrder));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->isVisible());

    session->set(restaurantTillSession("bistro-two"));
    QCoreApplication::processEvents();
    type(sheet->cashReceivedField(), u"5000"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->errorLabel()->isVisible(); }));
    EXPECT_EQ(sheet->errorLabel()->text(),
              u"Restaurant or order changed. Close checkout and try again."_s);
    EXPECT_TRUE(payments(kPaymentSheetOrder).isEmpty());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return !shownTopLevel<RestaurantPaymentSheet>(); }));
    EXPECT_EQ(router->stack().size(), 2u);
}

} // namespace

TEST_F(RestaurantPaymentSheetTest, TheRoutedOrderScreensSheetOpensTheCashDrawerPageOverItself)
{
    std::optional<TableModel> table;
    for (const TableModel &candidate : container.read(floorPlanProvider).tables)
        if (candidate.currentOrderId() == kPaymentSheetOrder)
            table = candidate;
    ASSERT_TRUE(table);
    const RestaurantOrderEntryArgs args{*table, kPaymentSheetOrder, std::nullopt};
    router->push(u"/restaurant/order/x"_s, args);
    ScreenRegistry registry;
    addRestaurantScreens(registry, container);
    RouterPage page;
    page.screen = u"TableOrderScreen"_s;
    page.state.extra = args;
    screen.reset(qobject_cast<TableOrderScreen *>(registry.registeredPages()(page, *router)));
    ASSERT_TRUE(screen);
    screen->resize(1280, 900);
    screen->show();
    ASSERT_TRUE(waitUntil([this] {
        return screen->state().order().has_value() && !screen->state().showsProgress() &&
               !container.read(restaurantMenuProvider).isLoading;
    }));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->drawerButton()) << "the drawer page is built";
    QTest::mouseClick(sheet->drawerButton(), Qt::LeftButton);
    CashDrawerScreen *drawer = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *found = window->findChild<CashDrawerScreen *>(); found && found->isVisible())
                drawer = found;
        }
        return drawer && container.read(cashDrawerProvider).loaded;
    }));
    EXPECT_TRUE(waitUntil([&] {
        return drawer->scopeHeader()->isVisible() &&
               (drawer->openView()->isVisible() || drawer->closedCard()->isVisible());
    })) << "the drawer's own page, loaded";
}

// The routed order screen's sheet waits on the bistro's own monitor (on, "auto", checked at
// checkout): choosing "Bank transfer" opens the wait by itself for the amount typed, the exact
// alert of the second check is taken with "Use this alert", and the payment names it.
TEST_F(RestaurantPaymentSheetTest, TheRoutedSheetWaitsForTheBistrosAlertAndRecordsIt)
{
    registerDemoTransferMonitorRoutes(retail, restaurant);
    std::optional<TableModel> table;
    for (const TableModel &candidate : container.read(floorPlanProvider).tables)
        if (candidate.currentOrderId() == kPaymentSheetOrder)
            table = candidate;
    ASSERT_TRUE(table);
    const RestaurantOrderEntryArgs args{*table, kPaymentSheetOrder, std::nullopt};
    router->push(u"/restaurant/order/x"_s, args);
    ScreenRegistry registry;
    addRestaurantScreens(registry, container);
    RouterPage page;
    page.screen = u"TableOrderScreen"_s;
    page.state.extra = args;
    screen.reset(qobject_cast<TableOrderScreen *>(registry.registeredPages()(page, *router)));
    ASSERT_TRUE(screen);
    screen->resize(1280, 900);
    screen->show();
    ASSERT_TRUE(waitUntil([this] {
        return screen->state().order().has_value() && !screen->state().showsProgress() &&
               !container.read(restaurantMenuProvider).isLoading;
    }));
    RestaurantPaymentSheet *sheet = pay();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->verifyButton()) << "the wait is built, so it is offered";
    type(sheet->amountField(), u"100"_s);

    QTest::mouseClick(sheet->tenderChip(PaymentTender::bankTransfer), Qt::LeftButton);
    auto *dialog = waitForTopLevel<TransferAwaitDialog>();
    ASSERT_TRUE(dialog) << "the bistro's monitor opens the wait by itself";
    const TransferAwaitController &wait = dialog->controller();
    EXPECT_TRUE(wait.isRestaurant());
    ASSERT_TRUE(waitUntil([&] { return wait.checksSent() == 1 && !wait.isChecking(); }));
    EXPECT_EQ(wait.state().phase, TransferAwaitPhase::waiting) << "nothing on the first check";
    const RecordedRequest asked = restaurant.lastRequest();
    EXPECT_EQ(asked.path, u"/api/v1/transfer-monitor/checkout-candidates"_s);
    EXPECT_EQ(asked.rawQuery, "amount=100.00&currency=MVR");

    clock.advance(std::chrono::milliseconds(2500));
    ASSERT_TRUE(waitUntil([&] { return wait.state().phase == TransferAwaitPhase::matched; }));
    ASSERT_EQ(wait.state().candidates.size(), 1);
    const QString alert = wait.state().candidates.front().id;
    ASSERT_TRUE(dialog->acceptButton());
    EXPECT_EQ(dialog->acceptButton()->text(), u"Use this alert"_s);
    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return sheet->confirmationBox()->isChecked(); }));
    EXPECT_EQ(sheet->confirmationBox()->text(), u"Bank alert selected for this payment"_s);
    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return payments(kPaymentSheetOrder).size() == 1; }));
    const Json body = payments(kPaymentSheetOrder).at(0).json();
    EXPECT_EQ(fieldOf(body, "method"), "bank_transfer");
    EXPECT_EQ(fieldOf(body, "amount"), 100.0);
    EXPECT_EQ(fieldOf(body, "transfer_id"), alert.toStdString());
}
