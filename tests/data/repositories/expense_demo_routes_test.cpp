// The demo backend's bills driven through the real repository, so trying a development build
// by hand meets the answers the screens read: sixty bills in pages of 25 over every status,
// the workflow's steps and refusals, payments up to the balance and one payment per key.

#include "data/repositories/expenses_repository.h"

#include "data/api/endpoints/expenses_api.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ExpenseDemoRoutesTest : public RetailClientFixture {
protected:
    ExpenseDemoRoutesTest() { registerDemoExpenseRoutes(backend); }

    QList<ExpenseModel> all()
    {
        QList<ExpenseModel> bills;
        for (int page = 1;; ++page) {
            const PaginatedResult<ExpenseModel> result = await(repository.listExpenses(page));
            bills << result.data();
            if (!result.meta().hasMore())
                return bills;
        }
    }

    ExpenseModel firstIn(ExpenseStatus status)
    {
        const auto page = await(repository.listExpenses(1, {.status = status}));
        EXPECT_FALSE(page.data().isEmpty()) << enumText(status).toStdString();
        return page.data().value(0);
    }

    ExpensePaymentDraft cash(qint64 cents)
    {
        return {Money::fromCents(cents), ExpensePaymentMethod::cash, demoToday(), {}, {}};
    }

    ExpensesRepository repository{std::make_shared<ExpensesApi>(client)};
};

} // namespace

TEST_F(ExpenseDemoRoutesTest, SixtyBillsPageThroughEveryStatus)
{
    const PaginatedResult<ExpenseModel> first = await(repository.listExpenses(1));
    EXPECT_EQ(first.data().size(), 25);
    EXPECT_EQ(first.meta().lastPage(), 3);
    EXPECT_EQ(first.meta().total(), 60);
    const QList<ExpenseModel> bills = all();
    ASSERT_EQ(bills.size(), 60);
    QSet<int> statuses;
    bool reversed = false;
    bool euro = false;
    bool noCurrency = false;
    bool overdue = false;
    for (const ExpenseModel &bill : bills) {
        ASSERT_TRUE(bill.status()) << bill.statusText().toStdString();
        statuses.insert(static_cast<int>(*bill.status()));
        euro = euro || bill.currencyCode() == u"EUR"_s;
        noCurrency = noCurrency || !bill.currencyCode();
        overdue = overdue || bill.isOverdue(demoNow());
        if (bill.hasStatus(ExpenseStatus::partiallyPaid)) {
            const ExpenseModel detail = await(repository.getExpense(bill.id()));
            for (const ExpensePaymentModel &payment : detail.payments())
                reversed = reversed || payment.isReversed();
            EXPECT_EQ(detail.balanceDueCents(), 8000);
        }
        if (bill.hasStatus(ExpenseStatus::voided))
            EXPECT_EQ(bill.voidReason(), u"Duplicate bill"_s);
    }
    EXPECT_EQ(statuses.size(), 6) << "every status";
    EXPECT_TRUE(reversed && euro && noCurrency && overdue);

    const auto unpaidApproved = await(repository.listExpenses(
        1, {ExpenseStatus::approved, ExpensePaymentStatus::unpaid, {}, {}, {}}));
    for (const ExpenseModel &bill : unpaidApproved.data()) {
        EXPECT_TRUE(bill.hasStatus(ExpenseStatus::approved));
        EXPECT_EQ(bill.paymentStatus(), ExpensePaymentStatus::unpaid);
    }
    const auto found = await(repository.listExpenses(1, {.search = u"EXP-1060"_s}));
    ASSERT_EQ(found.data().size(), 1);
    EXPECT_EQ(found.data()[0].expenseNumber(), u"EXP-1060"_s);
}

TEST_F(ExpenseDemoRoutesTest, ApprovalThenTwoPaymentsPayTheBill)
{
    const ExpenseModel pending = firstIn(ExpenseStatus::pendingApproval);
    EXPECT_TRUE(failureOf(repository.submitExpense(pending.id()))) << "only drafts";
    const ExpenseModel approved = await(repository.approveExpense(pending.id()));
    EXPECT_TRUE(approved.hasStatus(ExpenseStatus::approved));
    const qint64 total = approved.totalCents();
    ASSERT_GT(total, 100);

    EXPECT_TRUE(failureOf(repository.recordPayment(approved.id(), cash(total + 1), u"k0"_s)))
        << "more than the balance";
    const ExpenseModel part = await(repository.recordPayment(approved.id(), cash(100), u"k1"_s));
    EXPECT_TRUE(part.hasStatus(ExpenseStatus::partiallyPaid));
    EXPECT_EQ(part.paymentStatus(), ExpensePaymentStatus::partial);
    EXPECT_EQ(part.paidAmountCents(), 100);
    EXPECT_EQ(part.balanceDueCents(), total - 100);
    const ExpenseModel paid =
        await(repository.recordPayment(approved.id(), cash(total - 100), u"k2"_s));
    EXPECT_TRUE(paid.hasStatus(ExpenseStatus::paid));
    EXPECT_EQ(paid.paymentStatus(), ExpensePaymentStatus::paid);
    EXPECT_EQ(paid.balanceDueCents(), 0);
    EXPECT_EQ(await(repository.listPayments(approved.id())).size(), 2);
    EXPECT_TRUE(failureOf(repository.recordPayment(approved.id(), cash(1), u"k3"_s)))
        << "a paid bill takes no payment";
}

TEST_F(ExpenseDemoRoutesTest, APaymentSentTwiceUnderOneKeyIsRecordedOnce)
{
    const ExpenseModel bill = firstIn(ExpenseStatus::approved);
    const ExpenseModel once = await(repository.recordPayment(bill.id(), cash(100), u"same"_s));
    const ExpenseModel again = await(repository.recordPayment(bill.id(), cash(100), u"same"_s));
    EXPECT_EQ(again.paidAmountCents(), once.paidAmountCents());
    EXPECT_EQ(await(repository.listPayments(bill.id())).size(), once.payments().size());
    EXPECT_EQ(once.payments().size(), bill.payments().size() + 1);
}

TEST_F(ExpenseDemoRoutesTest, RejectVoidAndDeleteMoveTheBillAsTheServerDoes)
{
    const ExpenseModel pending = firstIn(ExpenseStatus::pendingApproval);
    EXPECT_TRUE(await(repository.rejectExpense(pending.id(), u"Wrong vendor"_s))
                    .hasStatus(ExpenseStatus::draft))
        << "a rejection goes back to draft";
    EXPECT_TRUE(
        await(repository.submitExpense(pending.id())).hasStatus(ExpenseStatus::pendingApproval));

    const ExpenseModel paid = firstIn(ExpenseStatus::paid);
    const ExpenseModel voided = await(repository.voidExpense(paid.id(), u"Entered twice"_s));
    EXPECT_TRUE(voided.hasStatus(ExpenseStatus::voided));
    EXPECT_EQ(voided.voidReason(), u"Entered twice"_s);
    EXPECT_TRUE(failureOf(repository.voidExpense(paid.id())));

    EXPECT_TRUE(failureOf(repository.deleteExpense(paid.id()))) << "only drafts are deleted";
    const ExpenseModel draft = firstIn(ExpenseStatus::draft);
    await(repository.deleteExpense(draft.id()));
    EXPECT_TRUE(failureOf(repository.getExpense(draft.id())));
}
