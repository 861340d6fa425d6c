#pragma once
// One row of a variant's batch summary at a location, as the till's batch picker reads it.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class VariantBatchSummaryRow {
public:
    VariantBatchSummaryRow() = default;

    // "batch_id", else "id", as text; the quantity is the first present and non-null of
    // "total_available", "available_quantity" and "quantity", read only as a JSON number (any
    // other value counts as nothing left); the two flags count only when JSON true.
    static VariantBatchSummaryRow fromJson(const Json &json);

    const QString &batchId() const { return m_batchId; }
    const std::optional<QString> &batchNumber() const { return m_batchNumber; }
    const std::optional<QString> &lotNumber() const { return m_lotNumber; }
    const std::optional<QString> &expirationDate() const { return m_expirationDate; }
    double availableQuantity() const { return m_availableQuantity; }
    bool isExpired() const { return m_isExpired; }
    bool isExpiringSoon() const { return m_isExpiringSoon; }

    // Not expired and some left.
    bool isSellable() const { return !m_isExpired && m_availableQuantity > 0; }
    // The batch number, else the lot number, else the id.
    QString label() const;
    // Flagged by the server, or its date parses and lies 30 whole days ahead or less (a date
    // passed included).
    bool expiresSoon(const QDateTime &now) const;

    bool operator==(const VariantBatchSummaryRow &) const = default;

private:
    QString m_batchId;
    std::optional<QString> m_batchNumber;
    std::optional<QString> m_lotNumber;
    std::optional<QString> m_expirationDate;
    double m_availableQuantity = 0;
    bool m_isExpired = false;
    bool m_isExpiringSoon = false;
};

// An ISO 8601 date or date-time (one with a zone read in UTC); none when it does not parse.
std::optional<QDateTime> parseBatchDate(const QString &text);
// "yyyy-MM-dd" of a date that parses; the text unchanged otherwise.
QString formatBatchDate(const QString &text);

} // namespace kelvra
