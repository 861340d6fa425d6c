// What the bill screens show and offer, worked out from the bill: the tile's pills for each
// kind of bill, the filter pills and their combinations, the date range label, the buttons a
// bill offers for each status and permission, and the payment form's refusals and key.

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expense_workflow.h"

#include "support/demo_clock.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <variant>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

ExpenseModel expenseTextsBill(Json fields)
{
    Json bill = {{"id", "exp-1"}, {"expense_number", "EXP-1"}, {"expense_date", "2026-12-01"}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        bill[it.key()] = it.value();
    return ExpenseModel::fromJson(bill);
}

QStringList pillTexts(const ExpenseModel &bill, const QDateTime &now)
{
    QStringList texts;
    for (const ExpensePill &pill : expenseTilePills(bill, now))
        texts << pill.text;
    return texts;
}

} // namespace

TEST(ExpenseScreenTextsTest, TilePillsFollowTheBillsStatusBalanceAndDueDay)
{
    // The demo's first day, 15 December 2026, whatever the machine's.
    const FakeClock clock;
    const QDate today = clock.now().date();
    struct Case {
        const char *what;
        Json fields;
        QStringList pills;
        QString subtitle;
    };
    const Case cases[] = {
        {"void with a balance and past due: no payment, no balance, not overdue",
         {{"status", "void"}, {"balance_due", 40}, {"due_date", "2026-11-01"}},
         {u"Void"_s, u"Dec 1, 2026"_s},
         u"No vendor"_s},
        {"a draft with a balance: no payment pill, a balance pill",
         {{"status", "draft"}, {"balance_due", 12.5}, {"reference", "INV-7"}},
         {u"Draft"_s, u"Dec 1, 2026"_s, u"Bal $12.50"_s},
         u"INV-7"_s},
        {"approved, unpaid, past due, in euros with a category",
         {{"status", "approved"},
          {"balance_due", 80},
          {"currency_code", "eur"},
          {"due_date", "2026-12-10"},
          {"category", {{"name", "Rent"}}},
          {"vendor", {{"name", "Reef Supplies"}}}},
         {u"Approved"_s, u"Unpaid"_s, u"Dec 1, 2026"_s, u"Rent"_s, u"Overdue Dec 10"_s,
          QString::fromUtf8("Bal \u20ac80.00")},
         u"Reef Supplies"_s},
        {"the same once paid: not overdue, no balance",
         {{"status", "paid"}, {"payment_status", "paid"}, {"due_date", "2026-12-10"}},
         {u"Paid"_s, u"Paid"_s, u"Dec 1, 2026"_s},
         u"No vendor"_s},
        {"due today is not overdue yet",
         {{"status", "approved"}, {"due_date", today.toString(Qt::ISODate).toStdString()}},
         {u"Approved"_s, u"Unpaid"_s, u"Dec 1, 2026"_s},
         u"No vendor"_s},
        {"an unknown status shows as sent",
         {{"status", "voided"}, {"payment_status", "partial"}},
         {u"voided"_s, u"Partial"_s, u"Dec 1, 2026"_s},
         u"No vendor"_s},
    };
    for (const Case &c : cases) {
        const ExpenseModel bill = expenseTextsBill(c.fields);
        EXPECT_EQ(pillTexts(bill, clock.now()), c.pills) << c.what;
        EXPECT_EQ(expenseTileSubtitle(bill), c.subtitle) << c.what;
    }
    EXPECT_EQ(expenseMoneyText(123450, expenseTextsBill({})), u"$1,234.50"_s)
        << "no currency code is dollars";
}

TEST(ExpenseScreenTextsTest, FilterPillsCombineStatusAndPaymentAsTheyShould)
{
    const auto pill = [](const QString &label) {
        for (const ExpenseFilterPill &candidate : expenseFilterPills()) {
            if (candidate.label == label)
                return candidate;
        }
        ADD_FAILURE() << label.toStdString();
        return expenseFilterPills().first();
    };
    const auto selected = [](const ExpensesFilter &filter) {
        QStringList labels;
        for (const ExpenseFilterPill &candidate : expenseFilterPills()) {
            if (candidate.selected(filter))
                labels << candidate.label;
        }
        return labels;
    };
    ExpensesFilter filter;
    EXPECT_EQ(selected(filter), QStringList{u"All"_s});
    filter = pill(u"Unpaid"_s).apply(filter);
    filter = pill(u"Approved"_s).apply(filter);
    EXPECT_EQ(filter.status, ExpenseStatus::approved);
    EXPECT_EQ(filter.paymentStatus, ExpensePaymentStatus::unpaid);
    EXPECT_EQ(selected(filter), (QStringList{u"Approved"_s, u"Unpaid"_s}));
    filter = pill(u"Partial"_s).apply(filter);
    EXPECT_FALSE(filter.status) << "a payment pill unsets the status";
    EXPECT_EQ(filter.paymentStatus, ExpensePaymentStatus::partial);
    filter = pill(u"Paid"_s).apply(filter);
    EXPECT_EQ(filter.status, ExpenseStatus::paid) << "paid is the bill's status";
    EXPECT_EQ(pill(u"Void"_s).apply({}).status, ExpenseStatus::voided);
    EXPECT_EQ(pill(u"All"_s).apply(filter), ExpensesFilter{});

    EXPECT_EQ(expenseDateRangeLabel(filter), u"Date range"_s);
    filter = expenseFilterWithRange(filter, QDate(2026, 1, 5), QDate(2026, 2, 3));
    EXPECT_EQ(expenseDateRangeLabel(filter), QString::fromUtf8("Jan 5 \u2013 Feb 3"));
    EXPECT_EQ(expenseFilterWithRange(filter, QDate(2026, 1, 5), QDate(2026, 2, 3)), filter)
        << "the same range again is the same filter";
    filter = expenseFilterWithRange(filter, std::nullopt, std::nullopt);
    EXPECT_FALSE(filter.from || filter.to);

    EXPECT_EQ(expenseFilterWithSearch({}, u"  EXP 1 "_s).search, u"EXP 1"_s);
    EXPECT_FALSE(expenseFilterWithSearch({.search = u"x"_s}, u"   "_s).search);
}

TEST(ExpenseScreenTextsTest, QuantitiesAndPaymentLines)
{
    EXPECT_EQ(expenseQuantityText(2000), u"2"_s);
    EXPECT_EQ(expenseQuantityText(1500), u"1.50"_s);
    const ExpensePaymentModel reversed =
        ExpensePaymentModel::fromJson({{"amount", 20},
                                       {"payment_method", "cheque"},
                                       {"paid_on", "2026-12-02"},
                                       {"reference", "CHQ-9"},
                                       {"reversed_at", "2026-12-03T10:00:00Z"}});
    EXPECT_EQ(expensePaymentSubtitle(reversed),
              QString::fromUtf8("Cheque \u00b7 Dec 2, 2026 \u00b7 CHQ-9 \u00b7 reversed"));
    EXPECT_EQ(expensePaymentSubtitle(ExpensePaymentModel::fromJson({{"payment_method", "x"}})),
              u"Other"_s);
}

TEST(ExpenseWorkflowTest, EachStatusOffersItsButtonsToThoseAllowed)
{
    const ExpensePermissions all{true, true, true, true};
    const ExpensePermissions approver{false, true, false, false};
    using A = ExpenseOfferedActions;
    struct Case {
        const char *status;
        ExpensePermissions permissions;
        A offered;
    };
    const Case cases[] = {
        {"draft", all, A{.edit = true, .submit = true, .voidBill = true, .deleteDraft = true}},
        {"pending_approval", all,
         A{.edit = true, .approve = true, .reject = true, .voidBill = true}},
        {"approved", all, A{.recordPayment = true, .voidBill = true}},
        {"partially_paid", all, A{.recordPayment = true, .voidBill = true}},
        {"paid", all, A{.voidBill = true}},
        {"void", all, A{}},
        {"PAID", all, A{}},
        {"pending_approval", approver, A{.approve = true, .reject = true}},
        {"draft", approver, A{}},
        {"approved", approver, A{}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(expenseOfferedActions(expenseTextsBill({{"status", c.status}}), c.permissions),
                  c.offered)
            << c.status;
    }
}

TEST(ExpenseWorkflowTest, ThePaymentFormRefusesWhatTheSheetRefuses)
{
    const ExpensePaymentForm form(expenseTextsBill({{"status", "approved"}, {"balance_due", 80}}),
                                  demoToday());
    EXPECT_EQ(form.startingAmount(), u"80.00"_s);
    EXPECT_FALSE(form.idempotencyKey().isEmpty());
    EXPECT_NE(ExpensePaymentForm(form.bill(), demoToday()).idempotencyKey(), form.idempotencyKey())
        << "each opening has its own key";
    struct Case {
        QString amount;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {u"80.00"_s, std::nullopt},
        {u" 0.01 "_s, std::nullopt},
        {u"80.01"_s, u"Amount exceeds balance due (80.00)"_s},
        {u"0"_s, u"Enter a valid amount"_s},
        {u"0.00"_s, u"Enter a valid amount"_s},
        {u"   "_s, u"Enter a number."_s},
        {u"1,5"_s, u"Enter a number."_s},
        {u"1,000.00"_s, u"Enter a number."_s},
        {u"-5"_s, u"Enter 0 or more."_s},
        {u"12.995"_s, u"Use at most 2 decimals."_s},
    };
    for (const Case &c : cases) {
        const auto read = form.read({.amount = c.amount, .paidOn = demoToday()});
        if (c.refusal)
            EXPECT_EQ(std::get<QString>(read), *c.refusal) << c.amount.toStdString();
        else
            EXPECT_TRUE(std::holds_alternative<ExpensePaymentDraft>(read))
                << c.amount.toStdString();
    }
    const auto sent = std::get<ExpensePaymentDraft>(form.read({.amount = u"12.5"_s,
                                                               .method = ExpensePaymentMethod::card,
                                                               .paidOn = demoToday(),
                                                               .reference = u"  "_s,
                                                               .notes = u" late "_s}));
    EXPECT_EQ(sent.amount.cents(), 1250);
    EXPECT_EQ(sent.method, ExpensePaymentMethod::card);
    EXPECT_FALSE(sent.reference) << "a blank reference is none";
    EXPECT_EQ(sent.notes, u"late"_s);
}
