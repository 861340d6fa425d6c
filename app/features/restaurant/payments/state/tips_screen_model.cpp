#include "features/restaurant/payments/state/tips_screen_model.h"

#include "features/restaurant/payments/state/tips_provider.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kTipsPartSeparator = u" · "_s;

} // namespace

TipCardFacts tipCardFacts(const TipRecord &tip)
{
    TipCardFacts facts;
    facts.title = tip.staffName.value_or(u"—"_s);
    QStringList parts;
    if (tip.kind)
        parts << *tip.kind;
    if (tip.orderId)
        parts << u"Order "_s + *tip.orderId;
    if (tip.createdAt)
        parts << *tip.createdAt;
    facts.subtitle = parts.join(kTipsPartSeparator);
    facts.amount = formatAmountCents(tip.amountCents);
    return facts;
}

TipPoolCardFacts tipPoolCardFacts(const TipPoolRecord &pool)
{
    TipPoolCardFacts facts;
    facts.id = pool.id;
    facts.title = pool.shiftType.value_or(u"Tip pool"_s);
    facts.pending = pool.isPending();
    const bool hasAllocations = pool.hasAllocations();
    facts.distributable = facts.pending && hasAllocations;

    QStringList parts;
    if (pool.date) {
        const QString day = pool.date->section(u'T', 0, 0);
        if (!day.isEmpty())
            parts << day;
    }
    if (pool.totalAmountCents)
        parts << formatAmountCents(*pool.totalAmountCents);
    if (pool.status)
        parts << *pool.status;
    if (facts.pending && !hasAllocations)
        parts << u"Staff allocations required"_s;
    facts.subtitle = parts.join(kTipsPartSeparator);
    return facts;
}

TipsSummaryFigures tipsSummaryFigures(const TipsSummaryRecord &summary)
{
    TipsSummaryFigures figures;
    figures.total = formatAmountCents(summary.totalCents);
    figures.count = QString::number(summary.count, 'f', 0);
    figures.average = formatAmountCents(summary.averageCents);
    return figures;
}

QString tipPoolConfirmTitle(const QString &poolTitle)
{
    return u"Distribute "_s + poolTitle + u'?';
}

} // namespace kelvra
