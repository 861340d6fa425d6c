// The bill, vendor, category and schedule records read the backend's loose JSON: flags and
// numbers from texts, unknown statuses kept as sent (never a draft), lines and payments
// filtered, the one strict member, and when a bill is overdue.

#include "data/models/expense_model.h"

#include "data/models/record_format_exception.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(ExpenseModelTest, ActiveFlagReadsTextsNumbersAndMissingValues)
{
    struct Case {
        Json value;
        bool active;
    };
    const Case cases[] = {
        {"no", false}, {"0", false},   {"false", false}, {"", false},           {0, false},
        {0.0, false},  {false, false}, {"YES", true},    {"yes", true},         {"True", true},
        {"1", true},   {2, true},      {true, true},     {Json::array(), true}, {" yes", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VendorModel::fromJson({{"is_active", c.value}}).isActive(), c.active)
            << c.value.dump();
        EXPECT_EQ(ExpenseCategoryModel::fromJson({{"is_active", c.value}}).isActive(), c.active)
            << c.value.dump();
    }
    EXPECT_TRUE(VendorModel::fromJson(Json::object()).isActive()) << "missing";
    EXPECT_TRUE(RecurringExpenseModel::fromJson({{"is_active", nullptr}}).isActive()) << "null";
}

TEST(ExpenseModelTest, SortOrderMustBeANumberWhenPresent)
{
    EXPECT_THROW(ExpenseCategoryModel::fromJson({{"name", "Rent"}, {"sort_order", "1"}}),
                 RecordFormatException);
    EXPECT_THROW(ExpenseModel::fromJson({{"items", {{{"id", "l1"}, {"sort_order", "first"}}}}}),
                 RecordFormatException)
        << "one bad line fails the bill";
    EXPECT_NO_THROW(ExpenseCategoryModel::fromJson({{"sort_order", nullptr}}));
    EXPECT_NO_THROW(ExpenseCategoryModel::fromJson({{"sort_order", 2.5}}));
    EXPECT_NO_THROW(ExpenseItemModel::fromJson(Json::object()));
}

TEST(ExpenseModelTest, StatusesReadExactlyAndUnknownOnesStayAsSent)
{
    struct Case {
        Json status;
        std::optional<ExpenseStatus> read;
        QString label;
    };
    const Case cases[] = {
        {"pending_approval", ExpenseStatus::pendingApproval, u"Pending approval"_s},
        {"void", ExpenseStatus::voided, u"Void"_s},
        {"partially_paid", ExpenseStatus::partiallyPaid, u"Partially paid"_s},
        {nullptr, ExpenseStatus::draft, u"Draft"_s},
        {"voided", std::nullopt, u"voided"_s},
        {"PAID", std::nullopt, u"PAID"_s},
    };
    for (const Case &c : cases) {
        const ExpenseModel expense = ExpenseModel::fromJson({{"status", c.status}});
        EXPECT_EQ(expense.status(), c.read) << c.status.dump();
        EXPECT_EQ(expense.statusLabel(), c.label) << c.status.dump();
        EXPECT_EQ(expense.hasStatus(ExpenseStatus::draft), c.status.is_null()) << c.status.dump();
    }
    EXPECT_EQ(ExpenseModel::fromJson({{"payment_status", "Paid"}}).paymentStatus(),
              ExpensePaymentStatus::unpaid);
    EXPECT_EQ(ExpenseModel::fromJson({{"payment_status", "partial"}}).paymentStatus(),
              ExpensePaymentStatus::partial);
    EXPECT_EQ(enumText(ExpenseStatus::voided), u"ExpenseStatus.voided"_s);
    EXPECT_EQ(apiText(ExpensePaymentMethod::bankTransfer), u"bank_transfer"_s);
    EXPECT_EQ(label(ExpenseCategoryType::cogs), u"COGS"_s);
}

TEST(ExpenseModelTest, PaymentMethodIsAbsentOnlyOnABill)
{
    EXPECT_FALSE(ExpenseModel::fromJson(Json::object()).paymentMethod());
    EXPECT_FALSE(ExpenseModel::fromJson({{"payment_method", nullptr}}).paymentMethod());
    EXPECT_EQ(ExpenseModel::fromJson({{"payment_method", "wire"}}).paymentMethod(),
              ExpensePaymentMethod::other);
    EXPECT_EQ(ExpenseModel::fromJson({{"payment_method", "cheque"}}).paymentMethod(),
              ExpensePaymentMethod::cheque);
    for (const Json &method : {Json(nullptr), Json("wire")})
        EXPECT_EQ(ExpensePaymentModel::fromJson({{"payment_method", method}}).paymentMethod(),
                  ExpensePaymentMethod::other);
    EXPECT_EQ(ExpensePaymentModel::fromJson(Json::object()).paymentMethod(),
              ExpensePaymentMethod::other);
}

TEST(ExpenseModelTest, NumbersTextsAndListsReadLeniently)
{
    const ExpenseModel expense = ExpenseModel::fromJson({
        {"id", 42},
        {"total", "120.5"},
        {"balance_due", "not a number"},
        {"vendor", "Island Power"},
        {"category", {{"name", "Utilities"}}},
        {"items",
         {{{"quantity", "many"}, {"unit_amount", " 12.50 "}},
          7,
          {{"quantity", 0}},
          {{"description", "Third"}}}},
        {"payments", Json::array({Json{{"amount", 80}}})},
    });
    EXPECT_EQ(expense.id(), u"42"_s);
    EXPECT_EQ(expense.totalCents(), 12050);
    EXPECT_EQ(expense.balanceDueCents(), 0);
    EXPECT_FALSE(expense.vendorName()) << "a name only from an object";
    EXPECT_EQ(expense.categoryName(), u"Utilities"_s);
    ASSERT_EQ(expense.items().size(), 3) << "the number is skipped, the order kept";
    EXPECT_EQ(expense.items()[0].quantityMilli(), 1000);
    EXPECT_EQ(expense.items()[0].unitAmountCents(), 1250);
    EXPECT_EQ(expense.items()[1].quantityMilli(), 0);
    EXPECT_EQ(expense.items()[2].quantityMilli(), 1000) << "missing reads one";
    EXPECT_EQ(expense.items()[2].description(), u"Third"_s);
    EXPECT_EQ(expense.payments().at(0).amountCents(), 8000);
    EXPECT_TRUE(ExpenseModel::fromJson({{"items", {{"id", "l1"}}}}).items().isEmpty())
        << "an object instead of a list";
    EXPECT_EQ(ExpenseModel::fromJson(Json::object()).id(), QString());

    EXPECT_EQ(RecurringExpenseModel::fromJson(Json::object()).currencyCode(), u"USD"_s);
    EXPECT_EQ(RecurringExpenseModel::fromJson({{"currency_code", ""}}).currencyCode(), QString());
    EXPECT_EQ(RecurringExpenseModel::fromJson({{"frequency", "fortnightly"}}).frequency(),
              RecurringExpenseFrequency::monthly);

    EXPECT_EQ(VendorModel::fromJson({{"name", "Atoll"}, {"display_name", ""}}).displayLabel(),
              u"Atoll"_s);
    EXPECT_EQ(VendorModel::fromJson({{"name", "Atoll"}, {"display_name", "  "}}).displayLabel(),
              u"  "_s);
}

TEST(ExpenseModelTest, ADueDayIsOverdueOnlyOnceThatDayHasPassed)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(0, 1));
    struct Case {
        const char *what;
        Json bill;
        bool overdue;
    };
    const Case cases[] = {
        {"due today, first minute", {{"due_date", "2024-03-05"}}, false},
        {"due yesterday", {{"due_date", "2024-03-04"}}, true},
        {"due tomorrow", {{"due_date", "2024-03-06"}}, false},
        {"due a moment ago", {{"due_date", "2024-03-05T00:00:30"}}, true},
        {"due in a moment", {{"due_date", "2024-03-05 00:05:00"}}, false},
        {"paid", {{"due_date", "2024-03-01"}, {"payment_status", "paid"}}, false},
        {"void", {{"due_date", "2024-03-01"}, {"status", "void"}}, false},
        {"no due date", Json::object(), false},
        {"unreadable due date", {{"due_date", "soon"}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpenseModel::fromJson(c.bill).isOverdue(now), c.overdue) << c.what;
}

TEST(ExpenseModelTest, DatesWithAZoneReadAsUtcAndOthersAsLocal)
{
    const ExpenseModel expense = ExpenseModel::fromJson(
        {{"expense_date", "2024-03-05T10:00:00Z"}, {"approved_at", "2024-03-05T10:00:00+05:00"}});
    ASSERT_TRUE(expense.expenseDate());
    EXPECT_EQ(expense.expenseDate()->moment.timeSpec(), Qt::UTC);
    EXPECT_EQ(expense.approvedAt()->moment, QDateTime(QDate(2024, 3, 5), QTime(5, 0), Qt::UTC));
    const ExpenseModel day = ExpenseModel::fromJson({{"expense_date", "2024-03-05"}});
    EXPECT_TRUE(day.expenseDate()->dayOnly);
    EXPECT_EQ(day.expenseDate()->moment, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(ExpenseModel::fromJson({{"expense_date", ""}}).expenseDate());
}
