#pragma once
// The expense screens' entries: the paged, filtered bill list and its holder, the category,
// vendor and schedule lists, one bill and its payments by id, the picker lists, and the quick
// figures over the bills loaded. All are discarded when nothing watches them, and all are
// store-scoped: the clear-all and a store change drop them.
//
// Only the newest list operation counts: each refresh begins a new load, and a further page
// that arrives for an older one is dropped, so no page of an older filter is appended.

#include "data/models/expense_model.h"
#include "data/models/paginated_result.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;
class ExpensesRepository;

class ExpensesFilter {
public:
    std::optional<ExpenseStatus> status;
    std::optional<ExpensePaymentStatus> paymentStatus;
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    std::optional<QString> search;

    // A field given replaces (with a value or, through its clear flag, with none); a field
    // left out is kept.
    struct Changes {
        Changes() {}
        std::optional<ExpenseStatus> status;
        bool clearStatus = false;
        std::optional<ExpensePaymentStatus> paymentStatus;
        bool clearPaymentStatus = false;
        std::optional<QDateTime> from;
        bool clearFrom = false;
        std::optional<QDateTime> to;
        bool clearTo = false;
        std::optional<QString> search;
        bool clearSearch = false;
    };
    ExpensesFilter copyWith(const Changes &changes) const;

    bool operator==(const ExpensesFilter &) const = default;
};

struct ExpensesListState {
    ExpensesFilter filter;
    // The backend's order, pages appended (without copying the rows held).
    PagedRows<ExpenseModel> items;
    bool isLoading = false;
    bool isLoadingMore = false;
    bool hasMore = true;
    // The text form of the last failure.
    std::optional<QString> error;
    // The last page held.
    int page = 1;

    bool operator==(const ExpensesListState &) const = default;
};

class ExpensesListNotifier final : public Notifier<ExpensesListState> {
public:
    explicit ExpensesListNotifier(std::shared_ptr<ExpensesRepository> repository);
    ~ExpensesListNotifier() override;

    // Page 1 under the current filter; the rows held stay shown while it loads.
    QCoro::Task<> refresh();
    // The next page appended; nothing while any page loads or when no page is left. A failed
    // page is asked again by the next call; its error stays until a refresh.
    QCoro::Task<> loadMore();
    // A different filter is stored and page 1 is fetched (not waited for); an equal one
    // changes nothing.
    void setFilter(const ExpensesFilter &filter);

    void startFirstLoad();
    const TaskScope &tasks() const { return m_tasks; }

private:
    // A page's answer lands in the state current then: page 1 replaces the rows, a further
    // page is appended.
    void land(std::optional<PaginatedResult<ExpenseModel>> result, std::exception_ptr failure,
              int page);

    std::shared_ptr<ExpensesRepository> m_repository;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

struct ExpenseCategoriesListState {
    QList<ExpenseCategoryModel> items;
    bool isLoading = false;
    std::optional<QString> error;
    std::optional<ExpenseCategoryType> type;
    bool operator==(const ExpenseCategoriesListState &) const = default;
};

struct VendorsListState {
    QList<VendorModel> items;
    bool isLoading = false;
    std::optional<QString> error;
    std::optional<QString> search;
    bool activeOnly = false;
    bool operator==(const VendorsListState &) const = default;
};

struct RecurringExpensesListState {
    QList<RecurringExpenseModel> items;
    bool isLoading = false;
    std::optional<QString> error;
    bool activeOnly = false;
    bool operator==(const RecurringExpensesListState &) const = default;
};

// The three setting lists' one pattern: the latest refresh lands, the items stay on a failure,
// and every setter refreshes whether or not its value changed.
template<class State, class Record> class ExpenseSettingsListNotifier : public Notifier<State> {
public:
    ~ExpenseSettingsListNotifier() override;
    QCoro::Task<> refresh();
    void startFirstLoad();
    const TaskScope &tasks() const { return m_tasks; }

protected:
    ExpenseSettingsListNotifier(std::shared_ptr<ExpensesRepository> repository, QString origin);
    // The first page (of 200) under the state's filter.
    virtual QCoro::Task<PaginatedResult<Record>>
    fetch(std::shared_ptr<ExpensesRepository> repository, const State &state) = 0;
    // The state changed by `change`, then a refresh.
    void changeAndRefresh(const std::function<void(State &)> &change);

private:
    std::shared_ptr<ExpensesRepository> m_repository;
    QString m_origin;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

class ExpenseCategoriesListNotifier final
    : public ExpenseSettingsListNotifier<ExpenseCategoriesListState, ExpenseCategoryModel> {
public:
    explicit ExpenseCategoriesListNotifier(std::shared_ptr<ExpensesRepository> repository);
    // None lists every type.
    void setType(std::optional<ExpenseCategoryType> type);

protected:
    QCoro::Task<PaginatedResult<ExpenseCategoryModel>>
    fetch(std::shared_ptr<ExpensesRepository> repository,
          const ExpenseCategoriesListState &state) override;
};

class VendorsListNotifier final
    : public ExpenseSettingsListNotifier<VendorsListState, VendorModel> {
public:
    explicit VendorsListNotifier(std::shared_ptr<ExpensesRepository> repository);
    // An empty text is none (not trimmed: spaces are searched for).
    void setSearch(std::optional<QString> search);
    void setActiveOnly(bool activeOnly);

protected:
    QCoro::Task<PaginatedResult<VendorModel>> fetch(std::shared_ptr<ExpensesRepository> repository,
                                                    const VendorsListState &state) override;
};

class RecurringExpensesListNotifier final
    : public ExpenseSettingsListNotifier<RecurringExpensesListState, RecurringExpenseModel> {
public:
    explicit RecurringExpensesListNotifier(std::shared_ptr<ExpensesRepository> repository);
    void setActiveOnly(bool activeOnly);

protected:
    QCoro::Task<PaginatedResult<RecurringExpenseModel>>
    fetch(std::shared_ptr<ExpensesRepository> repository,
          const RecurringExpensesListState &state) override;
};

// Figures over the bills the list holds (not the whole store). Void bills count nowhere, and
// a bill whose status this client does not know counts as no draft and no pending one. The
// two sums add only bills in the store's currency (a bill without a code is the store's).
struct ExpensesQuickStats {
    Money unpaidTotal;
    int unpaidCount = 0;
    int overdueCount = 0;
    int pendingApprovalCount = 0;
    int draftCount = 0;
    // Bills dated in the current calendar month.
    Money thisMonthTotal;
    bool operator==(const ExpensesQuickStats &) const = default;
};

ExpensesQuickStats computeExpensesQuickStats(const PagedRows<ExpenseModel> &bills,
                                             const QDateTime &now, const QString &storeCurrency);

// The store's currency code, "USD" when the selected store names none.
extern const Provider<QString> expenseStoreCurrencyProvider;

extern const NotifierProvider<ExpensesListNotifier> expensesListProvider;
extern const NotifierProvider<ExpenseCategoriesListNotifier> expenseCategoriesListProvider;
extern const NotifierProvider<VendorsListNotifier> vendorsListProvider;
extern const NotifierProvider<RecurringExpensesListNotifier> recurringExpensesListProvider;
extern const Family<QString, FutureProvider<ExpenseModel>> expenseDetailProvider;
extern const Family<QString, FutureProvider<QList<ExpensePaymentModel>>> expensePaymentsProvider;
// The first 200 categories of every type, for the pickers.
extern const FutureProvider<QList<ExpenseCategoryModel>> allExpenseCategoriesProvider;
// The first 200 active vendors, for the pickers.
extern const FutureProvider<QList<VendorModel>> allVendorsProvider;
extern const Provider<ExpensesQuickStats> expensesQuickStatsProvider;

// The session's right to an expense permission ("expenses:approve"): an administrator has all.
bool expensePermission(ProviderContainer &container, const QString &permission);

// After a successful write to bill `id`: its detail and payments read again and the list
// refreshed.
void refreshAfterExpenseWrite(ProviderContainer &container, const QString &id);

} // namespace kelvra
