// The restaurant's open-order list as the floor screen watches it: 50 open orders of 6 lines
// each, and the time from one saved order to the watched list's next emission (the save with
// its durable commit, the re-run of the list with every order's lines, and the hop back to
// this thread).

#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace kelvra;

namespace {

constexpr int kRestaurantBenchOrders = 50;
constexpr int kRestaurantBenchLinesPerOrder = 6;

RestaurantOrderModel restaurantBenchOrder(int index)
{
    const QDateTime opened = QDateTime(QDate(2026, 12, 15), QTime(12, 0)).addSecs(60 * index);
    const QString id = QStringLiteral("order-%1").arg(index);
    QList<RestaurantOrderItemModel> lines;
    for (int i = 0; i < kRestaurantBenchLinesPerOrder; ++i) {
        lines << RestaurantOrderItemModel({
            .id = id + QStringLiteral("-line-%1").arg(i),
            .orderId = id,
            .menuItemId = QStringLiteral("menu-%1").arg(i),
            .menuItemName = QStringLiteral("Dish %1").arg(i),
            .quantity = 1 + i % 3,
            .unitPriceCents = 450,
            .totalPriceCents = 450 * (1 + i % 3),
            .createdAt = opened.addSecs(i),
            .modifiers = {OrderItemModifier({.id = QStringLiteral("mod-1"),
                                             .name = QStringLiteral("Extra"),
                                             .priceCents = 50})},
            .notes = QStringLiteral("no onions"),
            .courseType = OrderItemCourseType::main,
            .updatedAt = opened,
        });
    }
    return RestaurantOrderModel({
        .id = id,
        .storeId = QStringLiteral("21"),
        .orderNumber = QStringLiteral("R-%1").arg(index),
        .serverId = QStringLiteral("staff-1"),
        .serverName = QStringLiteral("Ana"),
        .createdAt = opened,
        .status = RestaurantOrderStatus::open,
        .tableId = QStringLiteral("T%1").arg(index),
        .guestNames = {QStringLiteral("Ann"), QStringLiteral("Bo")},
        .items = lines,
        .currency = QStringLiteral("MVR"),
        .subtotalCents = 4000,
        .taxCents = 320,
        .taxLabel = QStringLiteral("GST"),
        .totalCents = 4320,
        .updatedAt = opened,
    });
}

void BM_OrdersByStatus(benchmark::State &state)
{
    QTemporaryDir dir;
    AppDatabase db(dir.path() + QStringLiteral("/bench.sqlite"));
    const QDateTime now = QDateTime::currentDateTime();
    QCoro::waitFor(db.transaction([now](SqliteConnection &c) {
        for (int i = 0; i < kRestaurantBenchOrders; ++i)
            RestaurantOrderDao::saveOrder(c, restaurantBenchOrder(i), false, now);
    }));

    int emissions = 0;
    qsizetype listed = 0;
    WatchSubscription watching = db.restaurantOrderDao().watchOrdersByStatus(
        QStringLiteral("21"), {QStringLiteral("open")},
        [&](const RestaurantOrderDao::OrderList &orders) {
            ++emissions;
            listed = orders.size();
        });
    while (emissions == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    int next = 0;
    for (auto _ : state) {
        const int before = emissions;
        QCoro::waitFor(db.restaurantOrderDao().saveOrder(
            restaurantBenchOrder(next++ % kRestaurantBenchOrders)));
        while (emissions == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (listed != kRestaurantBenchOrders)
        state.SkipWithError("the watched list did not hold every open order");
    state.counters["orders"] = double(listed);
}
BENCHMARK(BM_OrdersByStatus)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list's own share of an emission: the same read on the worker, no write or commit.
void BM_OrdersByStatusListRead(benchmark::State &state)
{
    QTemporaryDir dir;
    AppDatabase db(dir.path() + QStringLiteral("/bench.sqlite"));
    const QDateTime now = QDateTime::currentDateTime();
    QCoro::waitFor(db.transaction([now](SqliteConnection &c) {
        for (int i = 0; i < kRestaurantBenchOrders; ++i)
            RestaurantOrderDao::saveOrder(c, restaurantBenchOrder(i), false, now);
    }));
    qsizetype listed = 0;
    for (auto _ : state) {
        listed = QCoro::waitFor(db.run([](SqliteConnection &c) {
                     return RestaurantOrderDao::getOrdersByStatus(c, QStringLiteral("21"),
                                                                  {QStringLiteral("open")});
                 })).size();
    }
    state.counters["orders"] = double(listed);
}
BENCHMARK(BM_OrdersByStatusListRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
