#pragma once
// The restaurant's operational report for a period, as the backend computes it: fifteen
// summary figures, its tables ("sections"), the servers one can filter on, warnings and the
// comparison with the period before. Read strictly: the whole answer is taken or refused with
// one message, nothing is defaulted or repaired. Money is whole cents; other figures are the
// server's numbers.

#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

struct OperationalReportColumn {
    enum class Kind { text, money, number };
    QString key;
    QString label;
    Kind kind = Kind::text;
    bool operator==(const OperationalReportColumn &) const = default;
};

// One cell: the text of a text column, the cents of a money column, the number of a number
// column (the other two stay empty).
struct OperationalReportCell {
    QString text;
    std::int64_t cents = 0;
    double number = 0;
    // The number was written without a fraction (12, not 12.0): its text form has none.
    bool numberWhole = true;
    bool operator==(const OperationalReportCell &) const = default;
};

struct OperationalReportSection {
    QString id;
    QString title;
    QList<OperationalReportColumn> columns;
    // Each row holds one cell per column, in column order.
    QList<QList<OperationalReportCell>> rows;
    bool operator==(const OperationalReportSection &) const = default;
};

struct OperationalReportSummary {
    double orders = 0;
    double covers = 0;
    // Written without a fraction.
    bool ordersWhole = true;
    bool coversWhole = true;
    std::int64_t subtotalCents = 0;
    std::int64_t discountsCents = 0;
    std::int64_t totalCents = 0;
    std::int64_t taxCents = 0;
    std::int64_t tipsCents = 0;
    std::int64_t gratuityCents = 0;
    std::int64_t serviceChargeCents = 0;
    std::int64_t deliveryFeeCents = 0;
    std::int64_t netSalesCents = 0;
    std::int64_t averageCheckCents = 0;
    std::int64_t collectionsCents = 0;
    std::int64_t refundsCents = 0;
    std::int64_t netCollectionsCents = 0;
    bool operator==(const OperationalReportSummary &) const = default;
};

struct OperationalReportComparison {
    QDate from;
    QDate to;
    std::int64_t netSalesCents = 0;
    // In percent; none when the server has no baseline.
    std::optional<double> changePercent;
    bool changeWhole = true;
    bool operator==(const OperationalReportComparison &) const = default;
};

struct OperationalReport {
    QString restaurantId;
    QString currency;
    // The restaurant's zone, as given.
    QString timezone;
    QDate from;
    QDate to;
    // The restaurant's current day.
    QDate today;
    OperationalReportSummary summary;
    // In the server's order; the twelve every report carries among them.
    QList<OperationalReportSection> sections;
    // Server id and display name, in the server's order.
    QList<QPair<QString, QString>> servers;
    QStringList warnings;
    OperationalReportComparison comparison;

    static QString invalidMessage()
    {
        return QStringLiteral("The backend returned an invalid operational report.");
    }
    static QString missingMessage()
    {
        return QStringLiteral("The backend returned no operational report.");
    }
    // The answer's "data" map; a FormatException with invalidMessage() for any fault.
    static OperationalReport fromJson(const Json &data);

    const OperationalReportSection *section(const QString &id) const;
    bool operator==(const OperationalReport &) const = default;
};

// A text "yyyy-MM-dd" that names a real day and prints back the same; none otherwise.
std::optional<QDate> operationalReportDate(const Json &value);

} // namespace kelvra
