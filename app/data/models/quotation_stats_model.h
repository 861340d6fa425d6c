#pragma once
// The quotation statistics document read once: the figure of each status the breakdown names
// and the two attention counts, each cut toward zero as shown. The readers of its figures are
// here too, since the server writes them loosely.

#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// A figure of the statistics document: null or missing 0, a number as it is, a numeric text
// parsed (else 0), an object by its "count", else "total", else "value"; anything else 0.
double statNum(const Json &value);
// The document's "by_status" as an object of wire text to figure: an object as it is; an
// array of objects keyed by "status" (else "name") with "count", else "total", else the
// element itself; empty keys skipped, a later key replacing an earlier one.
Json byStatusMap(const Json &value);
// A figure as shown: cut toward zero, held within an int.
int statFigure(const Json &value);

class QuotationStats {
public:
    QuotationStats() = default;
    static QuotationStats fromJson(const Json &document);

    // The status's figure when the breakdown names it.
    std::optional<int> statusFigure(const QString &wire) const;
    bool hasStatusFigures() const { return !m_byStatus.isEmpty(); }
    int expiringSoon() const { return m_expiringSoon; }
    int pendingApproval() const { return m_pendingApproval; }

    bool operator==(const QuotationStats &) const = default;

private:
    QHash<QString, int> m_byStatus;
    int m_expiringSoon = 0;
    int m_pendingApproval = 0;
};

} // namespace kelvra
