#pragma once
// The retail backend's bills, their payments, vendors, expense categories and recurring
// schedules, one request per operation. Answers are the bodies as sent (a JSON object; none
// fails the call); failures are the client's own, untouched. Every id goes into its path as
// one encoded segment, and an empty id sends nothing.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class ExpensesApi {
public:
    static constexpr int kExpensePageSize = 25;
    static constexpr int kSettingsPageSize = 200;

    explicit ExpensesApi(std::shared_ptr<ApiClient> client);

    // Query texts ready for the wire (API texts and dates as "2024-03-05"); each is sent only
    // when given and not empty, in this order, then "per_page"=25 and "page".
    struct ExpenseQuery {
        std::optional<QString> status;
        std::optional<QString> paymentStatus;
        std::optional<QString> from;
        std::optional<QString> to;
        std::optional<QString> search;
    };
    QCoro::Task<Json> listExpenses(ExpenseQuery query, int page);
    QCoro::Task<Json> getExpense(QString id);
    // Under the editor's Idempotency-Key (none sends no header), so a create saved again after
    // a failure makes one bill.
    QCoro::Task<Json> createExpense(Json payload, QString idempotencyKey = {});
    QCoro::Task<Json> updateExpense(QString id, Json payload);
    QCoro::Task<> deleteExpense(QString id);
    QCoro::Task<Json> submitExpense(QString id);
    // {"notes": notes} when given and not empty, else {}.
    QCoro::Task<Json> approveExpense(QString id, std::optional<QString> notes);
    // {"reason": reason} when given and not empty, else {}.
    QCoro::Task<Json> rejectExpense(QString id, std::optional<QString> reason);
    QCoro::Task<Json> voidExpense(QString id, std::optional<QString> reason);
    // The body as the caller built it, with the Idempotency-Key of the sheet that sends it, so
    // a payment sent again after a failure is recorded once.
    QCoro::Task<Json> recordExpensePayment(QString id, Json body, QString idempotencyKey);
    QCoro::Task<Json> listExpensePayments(QString id);

    // "search" when not empty, "active_only"=1 when on, then "per_page"=200 and "page"=1.
    QCoro::Task<Json> listVendors(bool activeOnly, std::optional<QString> search);
    // The setting creates go under their sheet's key, like a new bill.
    // GET "/api/v1/vendors/names".
    QCoro::Task<Json> listVendorNames();
    QCoro::Task<Json> createVendor(Json body, QString idempotencyKey = {});
    QCoro::Task<Json> updateVendor(QString id, Json body);
    QCoro::Task<> deleteVendor(QString id);

    // "type" when given, then "per_page"=200 and "page"=1.
    QCoro::Task<Json> listCategories(std::optional<QString> type);
    QCoro::Task<Json> createCategory(Json body, QString idempotencyKey = {});
    QCoro::Task<Json> updateCategory(QString id, Json body);
    QCoro::Task<> deleteCategory(QString id);

    // "active_only"=1 when on, then "per_page"=200 and "page"=1.
    QCoro::Task<Json> listRecurring(bool activeOnly);
    QCoro::Task<Json> createRecurring(Json body, QString idempotencyKey = {});
    QCoro::Task<Json> updateRecurring(QString id, Json body);
    QCoro::Task<> deleteRecurring(QString id);

private:
    std::shared_ptr<ApiClient> m_client;
};

// Rebuilt with a new ExpensesApi whenever the retail client is replaced.
extern const Provider<std::shared_ptr<ExpensesApi>> expensesApiProvider;

} // namespace kelvra
