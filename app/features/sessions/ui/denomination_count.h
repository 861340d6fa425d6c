#pragma once
// Counting a till by notes and coins, without any widget: the one list of denominations,
// the counts a count sheet hands back, and the figures worked out from the typed counts.
// Money is added in cents, so 3 x 0.10 is exactly 0.30.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>

namespace kelvra {

struct Denomination {
    QString text; // the key in the counts, exactly as listed ("0.50", never "0.5")
    qint64 cents = 0;
};

// The 15 denominations, largest first, used for every currency; the code is only a label.
const QList<Denomination> &tillDenominations();

// Denomination text and number of pieces (at least 1), in the list's order.
using DenominationCounts = QList<std::pair<QString, int>>;

// A count field's text as a whole number; empty or unreadable reads as 0.
int denominationPieces(const QString &fieldText);

// What the count sheet answers.
struct DenominationCountResult {
    double total = 0.0; // currency units, two decimals
    DenominationCounts counts;
};

// The figures of one count, read from the fields' texts in the list's order.
class DenominationTally {
public:
    explicit DenominationTally(const QStringList &fieldTexts);
    // The same figures for earlier counts.
    static DenominationTally of(const DenominationCounts &counts);

    qint64 subtotalCents(qsizetype row) const;
    qint64 totalCents() const { return m_totalCents; }
    double total() const;
    const DenominationCounts &counts() const { return m_counts; }
    DenominationCountResult result() const { return {total(), m_counts}; }

private:
    QList<qint64> m_subtotals;
    qint64 m_totalCents = 0;
    DenominationCounts m_counts;
};

// The field text of each denomination for earlier counts: the count when at least 1, else
// empty.
QStringList denominationFieldTexts(const std::optional<DenominationCounts> &counts);

// The counts as the backend takes them: {"100": 2, "0.50": 1}, in the list's order.
Json denominationCountsJson(const DenominationCounts &counts);

} // namespace kelvra
