#pragma once

// The order screen open on a long dine-in order against the loopback fake, shared by the
// order-entry benchmarks: the server holds `held` lines (all fired once a send answered) and
// answers an add with one more and a send with every line fired.

#include "data/local/database/app_database.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/ui/order_item_row.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <optional>

namespace kelvra::bench {

class BackendThread;

// Runs `task` to its end in the event loop.
void orderEntryBenchAwait(QCoro::Task<> task);

class OrderEntryBenchFixture {
public:
    explicit OrderEntryBenchFixture(int lines);
    ~OrderEntryBenchFixture();

    TableOrderScreen &screen() { return *m_screen; }
    std::shared_ptr<CurrentOrderNotifier> notifier();
    // Until the holder shows `count` lines and is idle, then the loop's leftovers.
    void waitShown(int count);
    // Back to `lines` lines as the fixture began (some pending), read again.
    void reset(int lines);

    // Guarded: a deleted row's address may come back for a new one.
    QList<QPointer<OrderItemRow>> rowsNow();
    int rowsMadeSince(const QList<QPointer<OrderItemRow>> &before);

    std::atomic<int> held;
    std::atomic<bool> fired{false};
    std::atomic<int> sends{0};

private:
    QTemporaryDir m_dir;
    test::FakeClock m_clock;
    test::FakeBackend m_backend;
    std::unique_ptr<BackendThread> m_serving;
    std::shared_ptr<AppDatabase> m_database;
    ProviderContainer m_container;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<TableOrderScreen> m_screen;
};

} // namespace kelvra::bench
