#pragma once
// The back office's customer list and the entries the customer screens share: one customer by
// id and the three permission tests. The list pages through the store's customers 25 at a
// time, switches to a server search (at most 50 hits) once the typed text has two characters,
// and takes in customers other screens created or changed (`upsert`).
//
// Only the newest operation counts: every load, page, search and refresh begins a new load,
// and the answer of an overtaken one is dropped, so a page-1 load that ends
// after a newer search never replaces its hits. A customer taken in while a read is out stays
// as taken in when that read's older answer lands. The busy flags follow the newest operation.
// Store-scoped: the clear-all discards the list, and the next watch starts a fresh one.

#include "data/models/customer_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/edits_since_read.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ClockTimer;
class CustomerRepository;

struct CustomerListState {
    // Page after page: a next page appends without copying the rows held.
    PagedRows<CustomerModel> customers;
    // A first-page load, a next page or a search runs.
    bool isLoading = false;
    bool isRefreshing = false;
    std::optional<QString> error;
    int page = 1;
    int lastPage = 1;
    // The server's total, or the number of search hits.
    std::int64_t total = 0;
    // The search field's text exactly as typed.
    QString query;
    // `customers` holds search hits, not pages.
    bool isSearchMode = false;

    // Not an aggregate builder: every field optional; `clearError` wins over `error`.
    struct Changes {
        Changes() {}
        std::optional<PagedRows<CustomerModel>> customers;
        std::optional<bool> isLoading;
        std::optional<bool> isRefreshing;
        std::optional<QString> error;
        std::optional<int> page;
        std::optional<int> lastPage;
        std::optional<std::int64_t> total;
        std::optional<QString> query;
        std::optional<bool> isSearchMode;
        bool clearError = false;
    };
    CustomerListState copyWith(const Changes &changes) const;

    // More pages can be asked for.
    bool hasMore() const { return !isSearchMode && page < lastPage && !customers.isEmpty(); }

    bool operator==(const CustomerListState &) const = default;
};

class CustomerListNotifier final : public Notifier<CustomerListState> {
public:
    static constexpr int kPageSize = 25;
    static constexpr int kSearchLimit = 50;
    static constexpr int kSearchMinLength = 2;
    static constexpr std::chrono::milliseconds kSearchDelay{300};

    CustomerListNotifier(std::shared_ptr<CustomerRepository> repository, Clock &clock);
    ~CustomerListNotifier() override;

    // Page 1 again, in list mode; nothing while a load runs.
    QCoro::Task<> load();
    // Appends the next page; nothing in search mode, on the last page or while loading.
    QCoro::Task<> loadNextPage();
    // The search field's text as typed: two characters (trimmed) search 300 ms after the last
    // change; fewer return a search to page 1.
    void setQuery(const QString &query);
    // Drops the repository's customer cache and reloads page 1 or the current search.
    QCoro::Task<> refresh();
    // Puts the customer into the list: replaced in place, or first with the total one up.
    void upsert(const CustomerModel &customer);

    // The first page, started by the entry that makes the list.
    void startFirstLoad();

    // The running operations (tests wait on it).
    const TaskScope &tasks() const { return m_tasks; }

private:
    enum class Work { loading, refreshing };

    LatestLoad::Ticket begin(Work work, CustomerListState::Changes changes = {});
    QCoro::Task<> loadFirstPage();
    QCoro::Task<> runSearch(QString query);

    std::shared_ptr<CustomerRepository> m_repository;
    std::unique_ptr<ClockTimer> m_searchTimer;
    LatestLoad m_loads;
    EditsSinceRead<CustomerModel> m_edits;
    TaskScope m_tasks;
};

// Kept for the container's life (not disposed when unwatched); created with page 1 loading.
extern const NotifierProvider<CustomerListNotifier> customerListProvider;
// One customer through the repository (memory, the device's copy, then the server).
extern const Family<QString, FutureProvider<CustomerModel>> customerByIdProvider;
// "customers:create" or "customers:write".
extern const Provider<bool> canManageCustomersProvider;
// "customers:write": tags, tax exemption, imports.
extern const Provider<bool> canWriteCustomerPowerFieldsProvider;
// "customers:credit_limit".
extern const Provider<bool> canSetCustomerCreditLimitProvider;

} // namespace kelvra
