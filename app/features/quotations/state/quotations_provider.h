#pragma once
// The quotation screens' entries: the paged, filtered list and its holder, the statistics
// document, one quotation and one quotation's activity by id, and the write permission.
// After a quotation write a screen calls `refreshAfterQuotationWrite`, so every quotation
// screen shows the server's new state. All are store-scoped: the clear-all drops them.
//
// Only the newest list operation counts: each refresh begins a new load, and a page that
// arrives for an older one is dropped, so a late next page never mixes two filters.

#include "data/models/quotation_activity_model.h"
#include "data/models/quotation_model.h"
#include "data/models/quotation_stats_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;
class QuotationsRepository;

class QuotationsFilter {
public:
    std::optional<QuotationStatus> status;
    std::optional<QString> search;
    bool expiringSoon = false;

    // Not an aggregate builder: a field given replaces, `clearStatus` / `clearSearch` clear.
    struct Changes {
        Changes() {}
        std::optional<QuotationStatus> status;
        bool clearStatus = false;
        std::optional<QString> search;
        bool clearSearch = false;
        std::optional<bool> expiringSoon;
    };
    QuotationsFilter copyWith(const Changes &changes) const;

    bool operator==(const QuotationsFilter &) const = default;
};

struct QuotationsListState {
    QuotationsFilter filter;
    // The backend's order, pages appended (without copying the rows held).
    PagedRows<QuotationModel> items;
    // A first page is being fetched.
    bool isLoading = false;
    bool isLoadingMore = false;
    bool hasMore = true;
    // The text form of the last failure.
    std::optional<QString> error;
    // The last page held.
    int page = 1;

    struct Changes {
        Changes() {}
        std::optional<QuotationsFilter> filter;
        std::optional<PagedRows<QuotationModel>> items;
        std::optional<bool> isLoading;
        std::optional<bool> isLoadingMore;
        std::optional<bool> hasMore;
        std::optional<QString> error;
        bool clearError = false;
        std::optional<int> page;
    };
    QuotationsListState copyWith(const Changes &changes) const;

    bool operator==(const QuotationsListState &) const = default;
};

class QuotationsListNotifier final : public Notifier<QuotationsListState> {
public:
    explicit QuotationsListNotifier(std::shared_ptr<QuotationsRepository> repository);
    ~QuotationsListNotifier() override;

    // Page 1 under the current filter; the rows held stay shown while it loads. Never refused.
    QCoro::Task<> refresh();
    // The next page appended; nothing while any page loads or when no page is left.
    QCoro::Task<> loadMore();
    // A different filter is stored and page 1 is fetched (not waited for); an equal one
    // changes nothing.
    void setFilter(const QuotationsFilter &filter);

    // Started by the entry that makes the list.
    void startFirstLoad();

    // The running loads (tests wait on it).
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<QuotationsRepository> m_repository;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

// Discarded when nothing watches it; made with page 1 loading.
extern const NotifierProvider<QuotationsListNotifier> quotationsListProvider;
// The statistics document.
extern const FutureProvider<QuotationStats> quotationsStatsProvider;
extern const Family<QString, FutureProvider<QuotationModel>> quotationDetailProvider;
extern const Family<QString, FutureProvider<QList<QuotationActivityEntry>>>
    quotationActivityProvider;
// An administrator of the store, or a holder of "quotations:write".
extern const Provider<bool> canWriteQuotationsProvider;

// After a successful write: the list (back to no filter, page 1) and the statistics, and the
// detail of `id` when given.
void refreshAfterQuotationWrite(ProviderContainer &container,
                                const std::optional<QString> &id = std::nullopt);

} // namespace kelvra
