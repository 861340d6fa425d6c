#pragma once
// The "Discounts" tab's holder: the first page of the store's discounts under a status, a type
// and a search, which waits 300 ms on the clock after the last change. Only the newest list
// request's answer lands. A save or delete raises `saving`, reloads after it, records its
// failure and passes it on to the caller. Lives as long as the container, so leaving the tab
// keeps filters, rows and error; made again, empty, for another store.

#include "data/models/marketing_management_models.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ClockTimer;
class MarketingManagementRepository;

struct DiscountCodesManagementState {
    QList<AdminDiscountCode> items;
    bool loading = false;
    bool saving = false;
    std::optional<QString> error;
    QString status = QStringLiteral("all");
    QString type = QStringLiteral("all");
    // As typed, not trimmed.
    QString searchQuery;
    std::int64_t total = 0;
    bool operator==(const DiscountCodesManagementState &) const = default;
};

class DiscountCodesManagementNotifier final : public Notifier<DiscountCodesManagementState> {
public:
    static constexpr std::chrono::milliseconds kSearchDelay{300};

    DiscountCodesManagementNotifier(std::shared_ptr<MarketingManagementRepository> repository,
                                    Clock &clock);
    ~DiscountCodesManagementNotifier() override;

    void startFirstLoad();
    QCoro::Task<> refresh();
    // Empties the list at once and asks 300 ms after the last change; the same text again
    // does nothing.
    void setSearchQuery(QString text);
    QCoro::Task<> setStatus(QString status);
    QCoro::Task<> setType(QString type);
    QCoro::Task<> save(Json payload, std::optional<QString> id);
    QCoro::Task<> remove(QString id);
    // Straight from the server; touches no state.
    QCoro::Task<MarketingPage<DiscountApplicationRecord>> applications(QString id);

    // The clear-all: nothing under way lands, the state is the empty one.
    void forget();
    const TaskScope &tasks() const { return m_tasks; }

private:
    QCoro::Task<> runSaving(std::function<QCoro::Task<>()> write);

    std::shared_ptr<MarketingManagementRepository> m_repository;
    std::unique_ptr<ClockTimer> m_searchTimer;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

extern const NotifierProvider<DiscountCodesManagementNotifier> discountCodesManagementProvider;

} // namespace kelvra
