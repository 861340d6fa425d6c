// The bill, vendor, category and schedule calls over loopback: queries in the backend's order
// and page sizes, dates as the day as given, empty notes and reasons as {}, a payment's exact
// body and key, page and record answers of the wrong shape refused, ids as one path segment,
// and the vendor names the product editor suggests from each answer shape the server uses.

#include "data/repositories/expenses_repository.h"

#include "data/api/endpoints/expenses_api.h"
#include "data/models/record_format_exception.h"
#include "foundation/constants/invalid_path_argument.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kVendorNamesRoute = QStringLiteral("/api/v1/vendors/names");
const Json kEmptyPage = Json{{"data", Json::array()}};
const Json kBill = Json{{"data", {{"id", "exp-1"}, {"status", "approved"}, {"balance_due", 80}}}};

template<class E> bool expenseFailsWith(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const E &) {
        return true;
    } catch (...) {
    }
    return false;
}

class ExpensesRepositoryTest : public RetailClientFixture {
protected:
    ExpensesRepository repository{std::make_shared<ExpensesApi>(client)};
};

} // namespace

TEST_F(ExpensesRepositoryTest, VendorNamesFromEveryAnswerShape)
{
    struct Case {
        const char *what;
        Json answer;
        QStringList names;
    };
    const Case cases[] = {
        {"data.names", Json{{"data", {{"names", {" A ", "A", "", "B"}}}}}, {"A", "B"}},
        {"top-level names", Json{{"names", {"Reef Wear", " Reef Wear"}}}, {"Reef Wear"}},
        {"data as the list", Json{{"data", {"Zed", "Alpha"}}}, {"Zed", "Alpha"}},
        {"numbers as text", Json{{"data", {{"names", {7, "7"}}}}}, {"7"}},
        {"no list", Json{{"data", {{"vendors", Json::array()}}}}, {}},
        {"padded, lower case and a number",
         Json{{"data", {{"names", {" Reef ", "Reef", "", "reef", 12}}}}},
         {"Reef", "reef", "12"}},
        {"top-level names over a list in data",
         Json{{"names", {"Top"}}, {"data", {"Data"}}},
         {"Top"}},
    };
    for (const Case &c : cases) {
        backend.onJson("GET", kVendorNamesRoute, c.answer);
        EXPECT_EQ(await(repository.listVendorNames()), c.names) << c.what;
    }
    EXPECT_EQ(backend.lastRequest().method, "GET");
}

TEST_F(ExpensesRepositoryTest, AFailedRequestReachesTheCaller)
{
    backend.onJson("GET", kVendorNamesRoute, Json{{"message", "Down"}}, 500);
    EXPECT_TRUE(failureOf(repository.listVendorNames()));
}

TEST_F(ExpensesRepositoryTest, ListQueriesGoInTheBackendsOrderWithTheirPageSizes)
{
    backend.onJson("GET", u"/api/v1/expenses"_s, kEmptyPage);
    backend.onJson("GET", u"/api/v1/vendors"_s, kEmptyPage);
    backend.onJson("GET", u"/api/v1/expense-categories"_s, kEmptyPage);
    backend.onJson("GET", u"/api/v1/recurring-expenses"_s, kEmptyPage);
    const QDateTime lateEvening(QDate(2024, 3, 5), QTime(23, 30));
    struct Case {
        const char *what;
        int page;
        ExpenseListQuery query;
        QByteArray sent;
    };
    const Case cases[] = {
        {"no filter", 1, {}, "per_page=25&page=1"},
        {"empty search", 2, {.search = u""_s}, "per_page=25&page=2"},
        {"every filter, a late evening as its day",
         1,
         {ExpenseStatus::approved, ExpensePaymentStatus::unpaid, lateEvening,
          lateEvening.addDays(2), u"EXP 1"_s},
         "status=approved&payment_status=unpaid&from=2024-03-05&to=2024-03-07&search=EXP%201&"
         "per_page=25&page=1"},
        {"search of spaces", 1, {.search = u"  "_s}, "search=%20%20&per_page=25&page=1"},
        {"void status", 1, {.status = ExpenseStatus::voided}, "status=void&per_page=25&page=1"},
    };
    for (const Case &c : cases) {
        await(repository.listExpenses(c.page, c.query));
        EXPECT_EQ(backend.lastRequest().rawQuery, c.sent) << c.what;
    }
    await(repository.listVendors(true, u"reef"_s));
    EXPECT_EQ(backend.lastRequest().rawQuery, "search=reef&active_only=1&per_page=200&page=1");
    await(repository.listVendors(false, u""_s));
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=200&page=1");
    await(repository.listCategories(ExpenseCategoryType::cogs));
    EXPECT_EQ(backend.lastRequest().rawQuery, "type=cogs&per_page=200&page=1");
    await(repository.listRecurring(std::nullopt));
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=200&page=1");
    await(repository.listRecurring(true));
    EXPECT_EQ(backend.lastRequest().rawQuery, "active_only=1&per_page=200&page=1");
}

TEST_F(ExpensesRepositoryTest, WorkflowBodiesLeaveOutEmptyNotesAndReasons)
{
    for (const char *step : {"approve", "reject", "void", "submit"})
        backend.onJson("POST", u"/api/v1/expenses/:id/"_s + QString::fromLatin1(step), kBill);
    struct Case {
        const char *what;
        std::function<QCoro::Task<ExpenseModel>()> call;
        const char *path;
        QByteArray body;
    };
    const Case cases[] = {
        {"approve, empty notes", [&] { return repository.approveExpense(u"exp-1"_s, u""_s); },
         "/api/v1/expenses/exp-1/approve", "{}"},
        {"approve, no notes", [&] { return repository.approveExpense(u"exp-1"_s); },
         "/api/v1/expenses/exp-1/approve", "{}"},
        {"approve with notes", [&] { return repository.approveExpense(u"exp-1"_s, u"ok"_s); },
         "/api/v1/expenses/exp-1/approve", R"({"notes":"ok"})"},
        {"reject, empty reason", [&] { return repository.rejectExpense(u"exp-1"_s, u""_s); },
         "/api/v1/expenses/exp-1/reject", "{}"},
        {"reject", [&] { return repository.rejectExpense(u"exp-1"_s, u"Wrong vendor"_s); },
         "/api/v1/expenses/exp-1/reject", R"({"reason":"Wrong vendor"})"},
        {"void, empty reason", [&] { return repository.voidExpense(u"exp-1"_s, u""_s); },
         "/api/v1/expenses/exp-1/void", "{}"},
        {"submit", [&] { return repository.submitExpense(u"exp-1"_s); },
         "/api/v1/expenses/exp-1/submit", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(await(c.call()).status(), ExpenseStatus::approved) << c.what;
        EXPECT_EQ(backend.lastRequest().path, QString::fromLatin1(c.path)) << c.what;
        EXPECT_EQ(backend.lastRequest().body, c.body) << c.what;
    }
}

TEST_F(ExpensesRepositoryTest, APaymentSendsItsExactBodyUnderTheSheetsKey)
{
    backend.onJson("POST", u"/api/v1/expenses/:id/payments"_s, kBill);
    const ExpenseModel after = await(
        repository.recordPayment(u"exp-1"_s,
                                 {Money::fromCents(8000, u"MVR"_s), ExpensePaymentMethod::cash,
                                  QDate(2024, 3, 5), u""_s, std::nullopt},
                                 u"key-1"_s));
    EXPECT_EQ(after.balanceDueCents(), 8000) << "the bill after the payment";
    EXPECT_EQ(backend.lastRequest().body,
              R"({"amount":80.0,"payment_method":"cash","paid_on":"2024-03-05"})");
    EXPECT_EQ(backend.lastRequest().header("idempotency-key"), "key-1");

    await(repository.recordPayment(u"exp-1"_s,
                                   {Money::fromCents(1250), ExpensePaymentMethod::bankTransfer,
                                    QDate(2024, 3, 6), u"TX 9"_s, u"late"_s},
                                   u"key-2"_s));
    EXPECT_EQ(
        backend.lastRequest().body,
        R"({"amount":12.5,"payment_method":"bank_transfer","paid_on":"2024-03-06","reference":"TX 9","notes":"late"})");
}

TEST_F(ExpensesRepositoryTest, AnswersOfTheWrongShapeFailTheCall)
{
    backend.onJson("GET", u"/api/v1/expenses"_s, Json{{"data", {{"id", "x"}}}});
    EXPECT_TRUE(expenseFailsWith<RecordFormatException>(failureOf(repository.listExpenses(1))))
        << "page data is no list";
    backend.onJson("GET", u"/api/v1/expenses"_s, Json{{"data", Json::array()}, {"meta", 3}});
    EXPECT_TRUE(expenseFailsWith<RecordFormatException>(failureOf(repository.listExpenses(1))))
        << "meta is no object";
    backend.onJson("GET", u"/api/v1/expenses/:id"_s, Json{{"data", Json::array()}});
    EXPECT_TRUE(expenseFailsWith<RecordFormatException>(failureOf(repository.getExpense(u"e"_s))))
        << "record data is no object";
    backend.onJson("GET", u"/api/v1/expense-categories"_s,
                   Json{{"data", {{{"id", "c"}, {"sort_order", "1"}}}}});
    EXPECT_TRUE(expenseFailsWith<RecordFormatException>(failureOf(repository.listCategories())))
        << "a category's sort order as text";
    backend.on("GET", u"/api/v1/expenses/:id"_s, FakeResponse::empty(200));
    EXPECT_TRUE(failureOf(repository.getExpense(u"e"_s))) << "no body";

    backend.onJson("GET", u"/api/v1/expenses"_s, Json{{"data", {{{"id", "a"}}, 5, {{"id", "b"}}}}});
    const PaginatedResult<ExpenseModel> page = await(repository.listExpenses(1));
    ASSERT_EQ(page.data().size(), 2) << "non-objects skipped";
    EXPECT_EQ(page.data()[1].id(), u"b"_s);
    EXPECT_FALSE(page.meta().hasMore()) << "no meta is one page";
}

TEST_F(ExpensesRepositoryTest, IdsAreOneEncodedSegmentAndAnEmptyIdSendsNothing)
{
    backend.onJson("GET", u"/api/v1/expenses/:id"_s, kBill);
    await(repository.getExpense(u"a/b?c"_s));
    EXPECT_EQ(backend.lastRequest().rawPath, "/api/v1/expenses/a%2Fb%3Fc");
    backend.clearRequests();
    EXPECT_TRUE(expenseFailsWith<InvalidPathArgument>(failureOf(repository.getExpense(QString()))));
    EXPECT_TRUE(
        expenseFailsWith<InvalidPathArgument>(failureOf(repository.deleteVendor(QString()))));
    EXPECT_TRUE(expenseFailsWith<InvalidPathArgument>(failureOf(repository.recordPayment(
        QString(), {Money::fromCents(100), ExpensePaymentMethod::cash, QDate(2024, 3, 5), {}, {}},
        u"k"_s))));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(ExpensesRepositoryTest, ADeleteAnsweredWithNoBodySucceeds)
{
    backend.on("DELETE", u"/api/v1/recurring-expenses/:id"_s, FakeResponse::empty(204));
    await(repository.deleteRecurring(u"rec-1"_s));
    EXPECT_EQ(backend.lastRequest().method, "DELETE");
}
