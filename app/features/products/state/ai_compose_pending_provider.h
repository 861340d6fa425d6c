#pragma once
// The products whose photo the backend is composing in the background. Each is read again 8
// seconds after the composition was queued and 8 seconds after each check ends, placed in both
// product lists every time, until it has more images than before or the first check that ends
// more than 180 seconds after the start. Leaving the editor does not stop it; the entry belongs
// to the store, so a store switch or a sign-out ends every chain before its next check.

#include "features/products/state/product_crud_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace kelvra {

class Clock;
class ProductRepository;

class AiComposePendingNotifier final : public Notifier<QSet<QString>> {
public:
    static constexpr std::chrono::seconds kCheckEvery{8};
    static constexpr std::chrono::seconds kGiveUpAfter{180};

    AiComposePendingNotifier(std::shared_ptr<ProductRepository> repository, ProductListsSeam lists,
                             Clock *clock);
    ~AiComposePendingNotifier() override;

    bool contains(const QString &productId) const { return state().contains(productId); }
    // One chain per product: a second call while it runs changes nothing. `baseline` is the
    // product's image count before composing.
    void beginPolling(QString productId, int baseline);

    TaskScope &tasks() { return m_tasks; }

private:
    QCoro::Task<> poll(QString productId, int baseline, QDateTime deadline);
    void finish(const QString &productId);

    std::shared_ptr<ProductRepository> m_repository;
    ProductListsSeam m_lists;
    Clock *m_clock;
    TaskScope m_tasks;
};

// Lives as long as the store's session, not as long as a screen.
extern const NotifierProvider<AiComposePendingNotifier> aiComposePendingProvider;

} // namespace kelvra
