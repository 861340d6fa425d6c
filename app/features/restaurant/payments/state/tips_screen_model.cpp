#include "features/restaurant/payments/state/tips_screen_model.h"

#include "features/restaurant/payments/state/tips_provider.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kTipsPartSeparator = u" · "_s;

} // namespace

TipCardFacts tipCardFacts(const Json &tip)
{
    TipCardFacts facts;
    const std::optional<QString> name = tipsText(tip, {"staff_name", "staffName"});
    facts.title =
        name ? *name : tipsText(json::member(tip, "staff"), {"display_name"}).value_or(u"—"_s);
    QStringList parts;
    if (const auto kind = tipsText(tip, {"type", "method", "payment_method"}))
        parts << *kind;
    if (const auto order = tipsText(tip, {"order_id", "orderId"}))
        parts << u"Order "_s + *order;
    if (const auto time = tipsText(tip, {"created_at", "createdAt"}))
        parts << *time;
    facts.subtitle = parts.join(kTipsPartSeparator);
    facts.amount = formatAmount(tipsNumber(json::member(tip, "amount")));
    return facts;
}

TipPoolCardFacts tipPoolCardFacts(const Json &pool)
{
    TipPoolCardFacts facts;
    const Json &id = json::member(pool, "id");
    facts.id = id.is_null() ? QString() : json::textOf(id);
    facts.title = tipsText(pool, {"shift_type"}).value_or(u"Tip pool"_s);
    const std::optional<QString> status = tipsText(pool, {"status"});
    facts.pending = status == u"pending"_s;
    const Json &distribution = json::member(pool, "distribution");
    const bool hasAllocations = distribution.is_array() && !distribution.empty();
    facts.distributable = facts.pending && hasAllocations;

    QStringList parts;
    if (const auto date = tipsText(pool, {"date"})) {
        const QString day = date->section(u'T', 0, 0);
        if (!day.isEmpty())
            parts << day;
    }
    if (!json::member(pool, "total_amount").is_null())
        parts << formatAmount(tipsNumber(json::member(pool, "total_amount")));
    if (status)
        parts << *status;
    if (facts.pending && !hasAllocations)
        parts << u"Staff allocations required"_s;
    facts.subtitle = parts.join(kTipsPartSeparator);
    return facts;
}

TipsSummaryFigures tipsSummaryFigures(const Json &summary)
{
    const auto first = [&summary](const char *key, const char *other) {
        const Json &value = json::member(summary, key);
        return value.is_null() ? tipsNumber(json::member(summary, other)) : tipsNumber(value);
    };
    TipsSummaryFigures figures;
    figures.total = formatAmount(tipsNumber(json::member(summary, "total_tips")));
    figures.count = QString::number(first("count", "tip_count"), 'f', 0);
    figures.average = formatAmount(first("average", "avg"));
    return figures;
}

QString tipPoolConfirmTitle(const QString &poolTitle)
{
    return u"Distribute "_s + poolTitle + u'?';
}

} // namespace kelvra
