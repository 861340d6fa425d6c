// A bill's page and its payment sheet offscreen against the demo bills on loopback: the buttons
// each status and right offers, approval with empty notes posting {}, a blank reason refused by
// its prompt, a success reading the bill and the list again before its message, a failed step
// keeping the bill, deleting a draft, the void notice and a reversed payment, and the sheet's
// amount checks, the day picked going with the payment, its one key across a failed and a
// repeated "Record", a fresh key for a payment edited after a refusal, and its refusal to close
// while it sends.

#include "features/expenses/ui/expense_detail_screen.h"

#include "data/repositories/expenses_repository.h"
#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_day_picker.h"
#include "features/expenses/ui/expenses_screen.h"
#include "features/expenses/ui/record_payment_sheet.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "session/entries/expenses_repository_provider.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kExpenseDetailListRoute = u"/api/v1/expenses"_s;
const QString kExpenseDetailRoute = u"/api/v1/expenses/:id"_s;
const QString kExpenseDetailPayments = u"/api/v1/expenses/:id/payments"_s;

template<typename T> T *expenseShown()
{
    T *found = nullptr;
    waitUntil(
        [&] {
            found = shownTopLevel<T>();
            return found != nullptr;
        },
        3s);
    return found;
}

class ExpenseDetailScreenTest : public SessionRestoreFixture {
protected:
    ExpenseDetailScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token"_s, u"staff-token"_s);
        signIn({}, "owner");
        container.overrideProvider(builtScreensProvider, [](Ref &) {
            return BuiltScreens(QSet<QString>{u"ExpensesScreen"_s, u"ExpenseDetailScreen"_s});
        });
        registerDemoExpenseRoutes(retail);
        router = makeAppRouter({}, {}, u"/backoffice/expenses"_s);
    }
    ~ExpenseDetailScreenTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
        screen.reset();
        list.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions, const char *role = "cashier")
    {
        StaffModel staff({.id = "4", .name = "Aisha", .role = role});
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = "MVR"}),
                             .staff = staff,
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = std::move(permissions)}));
    }

    ExpenseModel firstIn(ExpenseStatus status)
    {
        auto repository = container.read(expensesRepositoryProvider);
        const auto page = await(repository->listExpenses(1, {.status = status}));
        EXPECT_FALSE(page.data().isEmpty()) << enumText(status).toStdString();
        retail.clearRequests();
        return page.data().value(0);
    }

    void open(const QString &id)
    {
        screen.reset();
        drainEvents();
        screen = std::make_unique<ExpenseDetailScreen>(container, *router, id);
        screen->resize(900, 900);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return screen->showsContent() || !screen->errorLabel()->text().isEmpty();
        }));
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return !container.read(expenseDetailProvider(screen->expenseId())).isLoading() &&
                   (!container.exists(expensesListProvider) ||
                    !container.read(expensesListProvider).isLoading);
        }));
        drainEvents();
    }
    ExpenseTextPrompt *prompt() { return expenseShown<ExpenseTextPrompt>(); }
    RecordPaymentSheet *sheet() { return expenseShown<RecordPaymentSheet>(); }
    QStringList cardTexts(const QString &name) { return shownTexts(screen->card(name)); }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<ExpensesScreen> list;
    std::unique_ptr<ExpenseDetailScreen> screen;
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(ExpenseDetailScreenTest, EachStatusOffersTheButtonsItsRightsAllow)
{
    struct Case {
        ExpenseStatus status;
        QStringList permissions;
        const char *role;
        QStringList buttons;
    };
    const QStringList all{u"expenses:write"_s, u"expenses:approve"_s, u"expenses:pay"_s,
                          u"expenses:void"_s};
    const Case cases[] = {
        {ExpenseStatus::draft,
         all,
         "cashier",
         {u"Submit for approval"_s, u"Void"_s, u"Delete draft"_s}},
        {ExpenseStatus::pendingApproval, all, "cashier", {u"Approve"_s, u"Reject"_s, u"Void"_s}},
        {ExpenseStatus::approved, all, "cashier", {u"Record payment"_s, u"Void"_s}},
        {ExpenseStatus::partiallyPaid, {}, "owner", {u"Record payment"_s, u"Void"_s}},
        {ExpenseStatus::paid, all, "cashier", {u"Void"_s}},
        {ExpenseStatus::voided, all, "owner", {}},
        {ExpenseStatus::pendingApproval,
         {u"expenses:approve"_s},
         "cashier",
         {u"Approve"_s, u"Reject"_s}},
        {ExpenseStatus::approved, {u"expenses:approve"_s}, "cashier", {}},
    };
    for (const Case &c : cases) {
        signIn(c.permissions, c.role);
        open(firstIn(c.status).id());
        EXPECT_EQ(screen->actionTexts(), c.buttons) << enumText(c.status).toStdString();
        EXPECT_EQ(screen->paymentsRecordButton() != nullptr,
                  c.buttons.contains(u"Record payment"_s))
            << enumText(c.status).toStdString();
    }
}

TEST_F(ExpenseDetailScreenTest, ApprovingWithEmptyNotesPostsNothingAndReadsTheBillAndListAgain)
{
    signIn({u"expenses:approve"_s});
    const ExpenseModel pending = firstIn(ExpenseStatus::pendingApproval);
    list = std::make_unique<ExpensesScreen>(container, *router);
    open(pending.id());
    saveSnapshot(screen.get(), u"expense_detail_pending"_s);
    const int listReads = retail.count("GET", kExpenseDetailListRoute);
    const int billReads = retail.count("GET", kExpenseDetailRoute);
    screen->action(u"Approve"_s)->click();
    ExpenseTextPrompt *notes = prompt();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->field()->placeholderText(), u"Optional approval notes"_s);
    notes->field()->setPlainText(u"   "_s);
    notes->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"Expense approved"_s;
    }));
    const RecordedRequest approval =
        retail.requests("POST", u"/api/v1/expenses/:id/approve"_s).value(0);
    EXPECT_EQ(approval.body, "{}");
    settle();
    EXPECT_EQ(retail.count("GET", kExpenseDetailRoute), billReads + 1) << "the bill read again";
    EXPECT_EQ(retail.count("GET", kExpenseDetailListRoute), listReads + 1) << "the list read again";
    EXPECT_TRUE(screen->shownBill()->hasStatus(ExpenseStatus::approved));
    EXPECT_EQ(screen->actionTexts(), QStringList{}) << "an approver may not pay";
}

TEST_F(ExpenseDetailScreenTest, ABlankReasonIsRefusedByThePromptAndAReasonRejects)
{
    const ExpenseModel pending = firstIn(ExpenseStatus::pendingApproval);
    open(pending.id());
    screen->action(u"Reject"_s)->click();
    ExpenseTextPrompt *reason = prompt();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->field()->placeholderText(), u"Reason for rejection"_s);
    reason->field()->setPlainText(u"  \n "_s);
    reason->confirmButton()->click();
    drainEvents();
    EXPECT_TRUE(reason->isVisible()) << "a blank reason does nothing";
    EXPECT_EQ(retail.count("POST", u"/api/v1/expenses/:id/reject"_s), 0);
    reason->field()->setPlainText(u" Wrong vendor "_s);
    reason->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"Expense rejected"_s;
    }));
    EXPECT_EQ(retail.requests("POST", u"/api/v1/expenses/:id/reject"_s).value(0).body,
              R"({"reason":"Wrong vendor"})");
    settle();
    EXPECT_TRUE(screen->shownBill()->hasStatus(ExpenseStatus::draft))
        << "a rejection goes back to draft";
}

TEST_F(ExpenseDetailScreenTest, AFailedStepKeepsTheBillAndSaysWhy)
{
    const ExpenseModel draft = firstIn(ExpenseStatus::draft);
    retail.onJson("POST", u"/api/v1/expenses/:id/submit"_s, Json{{"message", "Locked period"}},
                  422);
    open(draft.id());
    screen->action(u"Submit for approval"_s)->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()).startsWith(u"Failed: "_s);
    }));
    EXPECT_EQ(shownSnack(screen.get()), u"Failed: Locked period"_s);
    EXPECT_TRUE(screen->shownBill()->hasStatus(ExpenseStatus::draft));
    EXPECT_TRUE(screen->showsContent());
}

TEST_F(ExpenseDetailScreenTest, DeletingADraftClosesThePageAndAFailedDeleteStays)
{
    const ExpenseModel draft = firstIn(ExpenseStatus::draft);
    router->push(u"/expenses/"_s + draft.id());
    ASSERT_EQ(router->location(), u"/expenses/"_s + draft.id());
    open(draft.id());

    retail.onFilter("DELETE", kExpenseDetailRoute,
                    [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &) {
                        return FakeResponse::json(500, Json{{"message", "Try later"}});
                    });
    screen->action(u"Delete draft"_s)->click();
    ConfirmDialog *question = expenseShown<ConfirmDialog>();
    ASSERT_TRUE(question);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()).startsWith(u"Delete failed: "_s);
    }));
    EXPECT_EQ(router->location(), u"/expenses/"_s + draft.id()) << "the page stays";

    retail.clearRoutes();
    registerDemoExpenseRoutes(retail);
    screen->action(u"Delete draft"_s)->click();
    question = expenseShown<ConfirmDialog>();
    ASSERT_TRUE(question);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(screen.get()) == u"Expense deleted"_s;
    }));
    EXPECT_EQ(router->location(), u"/backoffice/expenses"_s) << "back where it was opened";
    EXPECT_EQ(retail.lastRequest().method, "DELETE");
}

TEST_F(ExpenseDetailScreenTest, AVoidBillShowsItsNoticeAndNoBalanceAndAReversedPaymentSaysSo)
{
    open(firstIn(ExpenseStatus::voided).id());
    ASSERT_TRUE(screen->card(u"voided"_s));
    EXPECT_TRUE(cardTexts(u"voided"_s).join(u'|').contains(u"Voided: "_s));
    EXPECT_FALSE(cardTexts(u"totals"_s).contains(u"Balance due"_s));
    saveSnapshot(screen.get(), u"expense_detail_void"_s);

    open(firstIn(ExpenseStatus::partiallyPaid).id());
    EXPECT_TRUE(cardTexts(u"totals"_s).contains(u"Balance due"_s));
    const QStringList payments = cardTexts(u"payments"_s);
    bool reversed = false;
    for (const QString &text : payments)
        reversed = reversed || text.endsWith(QString::fromUtf8(" \u00b7 reversed"));
    EXPECT_TRUE(reversed) << payments.join(u" | "_s).toStdString();
    EXPECT_FALSE(cardTexts(u"items"_s).contains(u"No line items"_s));
    saveSnapshot(screen.get(), u"expense_detail_partial"_s);
}

TEST_F(ExpenseDetailScreenTest, ThePaymentSheetChecksTheAmountAndOneKeyServesEveryTry)
{
    const ExpenseModel approved = firstIn(ExpenseStatus::approved);
    open(approved.id());
    screen->action(u"Record payment"_s)->click();
    RecordPaymentSheet *payment = sheet();
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->amountField()->text(),
              QString::number(approved.balanceDueCents() / 100) + u"."_s +
                  QString::number(approved.balanceDueCents() % 100).rightJustified(2, u'0'));
    EXPECT_TRUE(payment->balanceLabel()->text().startsWith(u"Balance due "_s));
    saveSnapshot(payment->panel(), u"record_payment"_s);

    const QString balance = payment->amountField()->text();
    struct Refusal {
        QString typed;
        QString message;
    };
    const Refusal refusals[] = {
        {u"1,5"_s, u"Enter a number."_s},
        {u"12.995"_s, u"Use at most 2 decimals."_s},
        {u"0"_s, u"Enter a valid amount"_s},
        {QString::number(double(approved.balanceDueCents() + 1) / 100, 'f', 2),
         u"Amount exceeds balance due ("_s + balance + u")"_s},
    };
    for (const Refusal &r : refusals) {
        payment->amountField()->setText(r.typed);
        payment->recordButton()->click();
        drainEvents();
        EXPECT_EQ(shownSnack(payment), r.message) << r.typed.toStdString();
    }
    EXPECT_EQ(retail.count("POST", kExpenseDetailPayments), 0) << "nothing refused is sent";

    // The first try fails without an answer the server kept; the second goes through.
    int tries = 0;
    retail.onFilter(
        "POST", kExpenseDetailPayments,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++tries == 1)
                return FakeResponse::json(503, Json{{"message", "Busy"}});
            return next();
        });
    payment->amountField()->setText(u"10.00"_s);
    payment->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(payment).startsWith(u"Failed: "_s);
    }));
    EXPECT_TRUE(payment->recordButton()->isEnabled());
    EXPECT_EQ(payment->amountField()->text(), u"10.00"_s) << "the entries stay";
    std::optional<int> result;
    QObject::connect(payment, &QDialog::finished, [&result](int code) { result = code; });
    payment->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return result.has_value();
    }));
    EXPECT_EQ(result, QDialog::Accepted);
    const QList<RecordedRequest> sent = retail.requests("POST", kExpenseDetailPayments);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(sent[1].body, QByteArray(R"({"amount":10.0,"payment_method":"cash","paid_on":")") +
                                demoToday().toString(Qt::ISODate).toUtf8() + "\"}");
    settle();
    EXPECT_EQ(screen->shownBill()->paidAmountCents(), approved.paidAmountCents() + 1000)
        << "the bill read again after the payment";
    auto repository = container.read(expensesRepositoryProvider);
    EXPECT_EQ(await(repository->listPayments(approved.id())).size(), approved.payments().size() + 1)
        << "one payment recorded";
}

TEST_F(ExpenseDetailScreenTest, APaymentEditedAfterARefusalIsANewWrite)
{
    open(firstIn(ExpenseStatus::approved).id());
    screen->action(u"Record payment"_s)->click();
    RecordPaymentSheet *payment = sheet();
    ASSERT_TRUE(payment);
    int tries = 0;
    retail.onFilter(
        "POST", kExpenseDetailPayments,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++tries == 1)
                return FakeResponse::json(422, Json{{"message", "Pay at most 5.00 today."}});
            return next();
        });
    payment->amountField()->setText(u"10.00"_s);
    payment->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return shownSnack(payment).startsWith(u"Failed: "_s);
    }));
    std::optional<int> result;
    QObject::connect(payment, &QDialog::finished, [&result](int code) { result = code; });
    payment->amountField()->setText(u"5.00"_s);
    payment->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return result.has_value();
    }));
    const QList<RecordedRequest> sent = retail.requests("POST", kExpenseDetailPayments);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[1].header("idempotency-key").isEmpty());
    EXPECT_NE(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"))
        << "the server holds nothing under the refused key";
}

TEST_F(ExpenseDetailScreenTest, ThePaymentIsRecordedOnTheDayPicked)
{
    const ExpenseModel approved = firstIn(ExpenseStatus::approved);
    open(approved.id());
    screen->paymentsRecordButton()->click();
    RecordPaymentSheet *payment = sheet();
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->paidOn(), demoToday());
    const QDate picked = demoToday().addDays(-3);
    const auto pick = [&](bool accept) {
        payment->paidOnField()->click();
        auto *picker = expenseShown<ExpenseDayPicker>();
        ASSERT_TRUE(picker);
        picker->calendar()->setSelectedDate(accept ? picked : demoToday().addDays(-9));
        if (accept)
            picker->accept();
        else
            picker->reject();
        drainEvents();
    };
    pick(true);
    EXPECT_EQ(payment->paidOn(), picked);
    EXPECT_EQ(payment->paidOnField()->text(), expenseDayText(picked));
    pick(false);
    EXPECT_EQ(payment->paidOn(), picked) << "a dismissed picker keeps the day";

    payment->amountField()->setText(u"10.00"_s);
    std::optional<int> result;
    QObject::connect(payment, &QDialog::finished, [&result](int code) { result = code; });
    payment->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return result.has_value();
    }));
    const QList<RecordedRequest> sent = retail.requests("POST", kExpenseDetailPayments);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json().value("paid_on", std::string()),
              picked.toString(Qt::ISODate).toStdString());
}

TEST_F(ExpenseDetailScreenTest, WhileThePaymentIsSentNothingClosesTheSheet)
{
    const ExpenseModel approved = firstIn(ExpenseStatus::approved);
    open(approved.id());
    retail.onFilter("POST", kExpenseDetailPayments,
                    [](const RecordedRequest &, const RouteParams &,
                       const FakeBackend::Next &next) { return next().withDelay(1s); });
    screen->paymentsRecordButton()->click();
    RecordPaymentSheet *payment = sheet();
    ASSERT_TRUE(payment);
    payment->recordButton()->click();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(payment->isSaving());
    EXPECT_FALSE(payment->cancelButton()->isEnabled());
    EXPECT_FALSE(payment->recordButton()->isEnabled());
    QTest::keyClick(payment, Qt::Key_Escape);
    payment->reject();
    EXPECT_FALSE(payment->close());
    EXPECT_TRUE(payment->isVisible());
    std::optional<int> result;
    QObject::connect(payment, &QDialog::finished, [&result](int code) { result = code; });
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return result.has_value();
    }));
    EXPECT_EQ(result, QDialog::Accepted) << "the first close is the recorded payment's";
}

TEST_F(ExpenseDetailScreenTest, AFailedLoadSaysWhyAndRefreshTriesAgain)
{
    const QString id = firstIn(ExpenseStatus::draft).id();
    retail.onJson("GET", kExpenseDetailRoute, Json{{"message", "Gone fishing"}}, 503);
    open(id);
    EXPECT_EQ(screen->errorLabel()->text(), u"Failed to load: Gone fishing"_s);
    retail.clearRoutes();
    registerDemoExpenseRoutes(retail);
    screen->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        drainEvents();
        return screen->showsContent();
    }));
}
