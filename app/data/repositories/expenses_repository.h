#pragma once
// Bills, their payments, vendors, expense categories and recurring schedules, always from the
// backend (nothing is kept on the device). Turns enumerations and dates into the texts the
// backend expects and reads each answer's "data" into records. Request failures reach the
// caller unchanged; an answer of the wrong shape fails with RecordFormatException.

#include "data/models/expense_model.h"
#include "data/models/money.h"
#include "data/models/paginated_result.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ExpensesApi;

// What the expense list asks for; an empty search is not sent.
struct ExpenseListQuery {
    std::optional<ExpenseStatus> status;
    std::optional<ExpensePaymentStatus> paymentStatus;
    // Sent as their date part, as given (not moved to UTC).
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::optional<QString> search;
};

// One payment as the sheet sends it.
struct ExpensePaymentDraft {
    Money amount;
    ExpensePaymentMethod method = ExpensePaymentMethod::cash;
    QDate paidOn;
    std::optional<QString> reference;
    std::optional<QString> notes;
    bool operator==(const ExpensePaymentDraft &) const = default;
};

class ExpensesRepository {
public:
    explicit ExpensesRepository(std::shared_ptr<ExpensesApi> api);

    QCoro::Task<PaginatedResult<ExpenseModel>> listExpenses(int page, ExpenseListQuery query = {});
    QCoro::Task<ExpenseModel> getExpense(QString id);
    // Under the editor's key: the same for every try of one new bill.
    QCoro::Task<ExpenseModel> createExpense(Json payload, QString idempotencyKey = {});
    QCoro::Task<ExpenseModel> updateExpense(QString id, Json payload);
    QCoro::Task<> deleteExpense(QString id);
    QCoro::Task<ExpenseModel> submitExpense(QString id);
    QCoro::Task<ExpenseModel> approveExpense(QString id, std::optional<QString> notes = {});
    QCoro::Task<ExpenseModel> rejectExpense(QString id, std::optional<QString> reason = {});
    QCoro::Task<ExpenseModel> voidExpense(QString id, std::optional<QString> reason = {});
    // The bill after the payment. The key is the sheet's: the same for every try of one
    // payment, so the backend records it once.
    QCoro::Task<ExpenseModel> recordPayment(QString expenseId, ExpensePaymentDraft payment,
                                            QString idempotencyKey);
    QCoro::Task<QList<ExpensePaymentModel>> listPayments(QString expenseId);

    QCoro::Task<PaginatedResult<VendorModel>> listVendors(std::optional<bool> activeOnly = {},
                                                          std::optional<QString> search = {});
    // "data"."names" when "data" is an object, else the answer's "names", else "data" itself;
    // each name trimmed, empty ones and repeats dropped, first spelling kept in order. No list
    // found: empty.
    QCoro::Task<QStringList> listVendorNames();
    // Under the sheet's key: the same for every try of one opening.
    QCoro::Task<VendorModel> createVendor(Json body, QString idempotencyKey = {});
    QCoro::Task<VendorModel> updateVendor(QString id, Json body);
    QCoro::Task<> deleteVendor(QString id);

    QCoro::Task<PaginatedResult<ExpenseCategoryModel>>
    listCategories(std::optional<ExpenseCategoryType> type = {});
    // Under the sheet's key: the same for every try of one opening.
    QCoro::Task<ExpenseCategoryModel> createCategory(Json body, QString idempotencyKey = {});
    QCoro::Task<ExpenseCategoryModel> updateCategory(QString id, Json body);
    QCoro::Task<> deleteCategory(QString id);

    QCoro::Task<PaginatedResult<RecurringExpenseModel>>
    listRecurring(std::optional<bool> activeOnly = {});
    // Under the sheet's key: the same for every try of one opening.
    QCoro::Task<RecurringExpenseModel> createRecurring(Json body, QString idempotencyKey = {});
    QCoro::Task<RecurringExpenseModel> updateRecurring(QString id, Json body);
    QCoro::Task<> deleteRecurring(QString id);

private:
    std::shared_ptr<ExpensesApi> m_api;
};

// "2024-03-05": the date part as the date-time holds it.
QString expenseWireDate(const QDateTime &moment);

} // namespace kelvra
