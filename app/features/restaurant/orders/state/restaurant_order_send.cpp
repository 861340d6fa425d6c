#include "features/restaurant/orders/state/restaurant_order_send.h"

namespace kelvra {

PreparationPrintKind preparationSendKind(const RestaurantOrderModel &order)
{
    for (const RestaurantOrderItemModel &line : order.items())
        if (line.isFired() || line.status() != OrderItemStatus::pending)
            return PreparationPrintKind::addition;
    return PreparationPrintKind::initial;
}

QStringList unsentCourseLineIds(const RestaurantOrderModel &order, const QString &courseId)
{
    QStringList lineIds;
    for (const RestaurantOrderItemModel &line : order.items())
        if (!line.isFired() && line.status() == OrderItemStatus::pending &&
            line.courseId() == courseId)
            lineIds << line.id();
    return lineIds;
}

std::optional<QString> preparationPrintProblems(const PreparationPrintBatchResult &result)
{
    if (result.succeeded())
        return std::nullopt;
    QStringList problems;
    for (const PreparationPrintJob &job : result.jobs) {
        if (job.status == PreparationPrintStatus::submitted)
            continue;
        problems << job.message.value_or(preparationPrintStatusName(job.status));
    }
    return problems.join(u'\n');
}

} // namespace kelvra
