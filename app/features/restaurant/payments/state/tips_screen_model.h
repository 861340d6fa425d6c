#pragma once
// What the tips page shows of the server's maps, without widgets: a tip's card, a pool's card
// and whether it may be distributed, the three totals, and the confirmation's title.

#include "data/models/restaurant/tip_records.h"

#include <QtCore/QString>

namespace kelvra {

struct TipCardFacts {
    // The staff name, or "—".
    QString title;
    // Kind, "Order " + order id and time, those present, joined by " · ".
    QString subtitle;
    // Two decimals, no currency.
    QString amount;

    bool operator==(const TipCardFacts &) const = default;
};
TipCardFacts tipCardFacts(const TipRecord &tip);

struct TipPoolCardFacts {
    // The pool's id as text, empty when it has none.
    QString id;
    // "shift_type", or "Tip pool".
    QString title;
    // Day, total and status, those present, then "Staff allocations required" for a pending
    // pool without allocations; joined by " · ".
    QString subtitle;
    bool pending = false;
    // Pending with a non-empty list of allocations.
    bool distributable = false;

    bool operator==(const TipPoolCardFacts &) const = default;
};
TipPoolCardFacts tipPoolCardFacts(const TipPoolRecord &pool);

struct TipsSummaryFigures {
    QString total;
    QString count;
    QString average;

    bool operator==(const TipsSummaryFigures &) const = default;
};
TipsSummaryFigures tipsSummaryFigures(const TipsSummaryRecord &summary);

// "Distribute " + the pool's title + "?".
QString tipPoolConfirmTitle(const QString &poolTitle);

inline QString tipsEmptyMessage()
{
    return QStringLiteral("No tips in this period");
}
inline QString tipPoolsEmptyMessage()
{
    return QStringLiteral("No tip pools in this period");
}

} // namespace kelvra
