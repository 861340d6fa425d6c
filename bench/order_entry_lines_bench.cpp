// The order pane's grouping of a long check: 80 lines over four courses in every preparation
// state, grouped with the course actions and the totals worked out, as on every change.

#include "features/restaurant/orders/state/order_entry_lines.h"

#include <QtCore/QTimeZone>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

kelvra::RestaurantOrderModel orderEntryBenchOrder(int lines)
{
    using namespace kelvra;
    const OrderItemStatus statuses[] = {OrderItemStatus::pending, OrderItemStatus::sent,
                                        OrderItemStatus::cooking, OrderItemStatus::voided};
    QList<RestaurantOrderItemModel> items;
    for (int i = 0; i < lines; ++i) {
        RestaurantOrderItemModel::Fields fields;
        fields.id = u"line-"_s + QString::number(i);
        fields.orderId = u"O1"_s;
        fields.menuItemId = u"item-"_s + QString::number(i % 30);
        fields.menuItemName = u"Dish "_s + QString::number(i);
        fields.quantity = 1 + i % 3;
        fields.unitPriceCents = 1250;
        fields.totalPriceCents = 1250 * fields.quantity;
        fields.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC);
        fields.status = statuses[i % 4];
        fields.isFired = fields.status != OrderItemStatus::pending;
        fields.courseStatus = i % 7 == 0 ? u"held"_s : u"pending"_s;
        fields.courseId = u"course-"_s + QString::number(i % 4);
        fields.courseName = u"Course "_s + QString::number(i % 4);
        items.append(RestaurantOrderItemModel(std::move(fields)));
    }
    RestaurantOrderModel::Fields order;
    order.id = u"O1"_s;
    order.orderNumber = u"1042"_s;
    order.items = std::move(items);
    order.subtotalCents = 150000;
    order.taxCents = 12000;
    order.totalCents = 162000;
    return RestaurantOrderModel(std::move(order));
}

void BM_OrderEntryGroupLines(benchmark::State &state)
{
    const kelvra::RestaurantOrderModel order = orderEntryBenchOrder(80);
    for (auto _ : state) {
        auto groups = kelvra::orderEntryLineGroups(order, false);
        auto footer = kelvra::orderEntryFooter(order, u"MVR"_s, false);
        benchmark::DoNotOptimize(groups);
        benchmark::DoNotOptimize(footer);
    }
    state.counters["lines"] = 80;
}
BENCHMARK(BM_OrderEntryGroupLines)->Unit(benchmark::kMicrosecond);

} // namespace
