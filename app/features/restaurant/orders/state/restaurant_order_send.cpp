#include "features/restaurant/orders/state/restaurant_order_send.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"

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

CurrentOrderLocalSend localSendReport(const RestaurantOrderModel &before,
                                      const QStringList &printedLineIds)
{
    CurrentOrderLocalSend report;
    for (const RestaurantOrderItemModel &line : before.unsentItems()) {
        if (!line.requiresKitchen())
            continue;
        report.kitchenItems += line.quantity();
        if (!printedLineIds.contains(line.id()))
            report.unreachedItems += line.quantity();
    }
    return report;
}

QString preparationSendFingerprint(const RestaurantOrderModel &order)
{
    Json lines = Json::array();
    for (const RestaurantOrderItemModel &line : order.items()) {
        if (line.isFired() || line.status() != OrderItemStatus::pending)
            continue;
        Json modifiers = Json::array();
        for (const OrderItemModifier &modifier : line.modifiers())
            modifiers.push_back(modifier.toJson());
        lines.push_back(Json{{"id", line.id().toStdString()},
                             {"item", line.menuItemId().toStdString()},
                             {"quantity", line.quantity()},
                             {"modifiers", std::move(modifiers)},
                             {"notes", json::fromOptionalQString(line.notes())}});
    }
    const Json fingerprint{{"order", order.id().toStdString()}, {"lines", std::move(lines)}};
    return QString::fromUtf8(json::dump(fingerprint));
}

RetainedSendKey::Offer RetainedSendKey::offerFor(const QString &fingerprint)
{
    if (!m_known || m_fingerprint != fingerprint) {
        m_fingerprint = fingerprint;
        m_known = true;
        m_key = newIdempotencyKey();
        return {*m_key, false};
    }
    if (!m_key)
        m_key = newIdempotencyKey();
    return {*m_key, true};
}

void RetainedSendKey::hold(const QString &key)
{
    m_key = key;
}

void RetainedSendKey::settle(std::exception_ptr failure)
{
    if (!failure || !RestaurantOrderRepository::isUncertainWrite(failure))
        m_key.reset();
}

} // namespace kelvra
