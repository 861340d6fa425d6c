#pragma once
// The "Gift cards" tab's holder: the first page of the store's cards under a status. Only the
// newest list request's answer lands. Every write (issue or edit, delete, enable or disable,
// a balance adjustment) raises `saving`, reloads after it, records its failure and passes it
// on to the caller. Lives as long as the container; made again, empty, for another store.

#include "data/models/marketing_management_models.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class MarketingManagementRepository;

struct GiftCardsManagementState {
    QList<AdminGiftCard> items;
    bool loading = false;
    bool saving = false;
    std::optional<QString> error;
    QString status = QStringLiteral("all");
    std::int64_t total = 0;
    bool operator==(const GiftCardsManagementState &) const = default;
};

class GiftCardsManagementNotifier final : public Notifier<GiftCardsManagementState> {
public:
    explicit GiftCardsManagementNotifier(std::shared_ptr<MarketingManagementRepository> repository);
    ~GiftCardsManagementNotifier() override;

    void startFirstLoad();
    QCoro::Task<> refresh();
    QCoro::Task<> setStatus(QString status);
    // A new card (no id) goes under the editor's key, kept for a repeated save.
    QCoro::Task<> save(Json payload, std::optional<QString> id, QString idempotencyKey = {});
    QCoro::Task<> remove(QString id);
    QCoro::Task<> setEnabled(bool enabled, QString id);
    // The signed amount in cents, under the adjuster's key.
    QCoro::Task<> adjust(QString id, std::int64_t amountCents, QString reason,
                         QString idempotencyKey);
    // Straight from the server; touches no state.
    QCoro::Task<MarketingPage<GiftCardTransactionRecord>> transactions(QString id);

    void forget();
    const TaskScope &tasks() const { return m_tasks; }

private:
    QCoro::Task<> runSaving(std::function<QCoro::Task<>()> write);

    std::shared_ptr<MarketingManagementRepository> m_repository;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

extern const NotifierProvider<GiftCardsManagementNotifier> giftCardsManagementProvider;

} // namespace kelvra
