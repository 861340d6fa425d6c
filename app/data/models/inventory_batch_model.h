#pragma once
// Stock batches as the server records them: a batch with its quantities per location, one
// movement of a batch, an order a batch's stock went into, and stock recorded before batch
// tracking; and one row of a variant's batch summary, as the till's batch picker reads it.
// Texts must be JSON strings and flags JSON booleans (a member of another type fails the
// record, and a page with it); quantities are read leniently, as the server fills them.

#include "data/models/money.h"
#include "data/models/record_fields.h"
#include "data/models/stock_quantity.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class BatchStatus { active, quarantine, expired, recalled, consumed };

QString batchStatusWire(BatchStatus status);
// None for a text outside the five wire texts.
std::optional<BatchStatus> batchStatusFromWire(const QString &wire);
// "BatchStatus.active" and so on.
QString enumText(BatchStatus status);

namespace field {

// Null or missing is absent; any text outside the five wire texts, or another type, fails the
// record: a batch's status has no fallback.
struct OptionalBatchStatus : Plain<std::optional<BatchStatus>> {
    static std::optional<BatchStatus> read(const Json &value, const QString &where);
    static Json write(const std::optional<BatchStatus> &value);
};

// A quantity as it came (an integer stays one), or a text holding a number; anything else,
// null or missing is 0. Beyond the shop's range it fails the record, so no sum of them can
// overflow.
struct LenientStockQuantity : Plain<StockQuantity> {
    static constexpr double kMax = 1e12;
    static StockQuantity read(const Json &value, const QString &where);
    static Json write(const StockQuantity &value) { return value.toJson(); }
};

} // namespace field

#define KELVRA_BATCH_LEVEL_FIELDS(X)                                                               \
    X(locationId, "location_id", ::kelvra::field::Text)                                            \
    X(locationName, "location_name", ::kelvra::field::OptionalText)                                \
    X(available, "available", ::kelvra::field::LenientStockQuantity)                               \
    X(committed, "committed", ::kelvra::field::LenientStockQuantity)

class BatchLevel {
public:
    KELVRA_RECORD_MEMBERS(BatchLevel, KELVRA_BATCH_LEVEL_FIELDS)
    KELVRA_RECORD_VALUE(BatchLevel)
    static BatchLevel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_INVENTORY_BATCH_FIELDS(X)                                                           \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(batchNumber, "batch_number", ::kelvra::field::OptionalText)                                  \
    X(lotNumber, "lot_number", ::kelvra::field::OptionalText)                                      \
    X(serialNumber, "serial_number", ::kelvra::field::OptionalText)                                \
    X(status, "status", ::kelvra::field::OptionalBatchStatus)                                      \
    X(variantId, "variant_id", ::kelvra::field::Text)                                              \
    X(variantSku, "variant_sku", ::kelvra::field::OptionalText)                                    \
    X(variantTitle, "variant_title", ::kelvra::field::OptionalText)                                \
    X(productTitle, "product_title", ::kelvra::field::OptionalText)                                \
    X(manufacturedDate, "manufactured_date", ::kelvra::field::OptionalText)                        \
    X(expirationDate, "expiration_date", ::kelvra::field::OptionalText)                            \
    X(bestBeforeDate, "best_before_date", ::kelvra::field::OptionalText)                           \
    X(receivedDate, "received_date", ::kelvra::field::OptionalText)                                \
    X(supplierName, "supplier_name", ::kelvra::field::OptionalText)                                \
    X(supplierBatchNumber, "supplier_batch_number", ::kelvra::field::OptionalText)                 \
    X(purchaseOrderNumber, "purchase_order_number", ::kelvra::field::OptionalText)                 \
    X(unitCostCents, "unit_cost", ::kelvra::field::OptionalLenientAmount)                          \
    X(isExpired, "is_expired", ::kelvra::field::Flag)                                              \
    X(isExpiringSoon, "is_expiring_soon", ::kelvra::field::Flag)                                   \
    X(daysUntilExpiration, "days_until_expiration", ::kelvra::field::NullableInt)                  \
    X(totalAvailable, "total_available", ::kelvra::field::LenientStockQuantity)                    \
    X(totalCommitted, "total_committed", ::kelvra::field::LenientStockQuantity)                    \
    X(levels, "levels", ::kelvra::field::RecordList<::kelvra::BatchLevel>)

class InventoryBatch {
public:
    KELVRA_RECORD_MEMBERS(InventoryBatch, KELVRA_INVENTORY_BATCH_FIELDS)
    KELVRA_RECORD_VALUE(InventoryBatch)
    static InventoryBatch fromJson(const Json &json);
    Json toJson() const;

    std::optional<Money> unitCost() const;

private:
    Fields m_fields;
};

#define KELVRA_BATCH_HISTORY_ENTRY_FIELDS(X)                                                       \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)                                      \
    X(adjustmentType, "adjustment_type", ::kelvra::field::OptionalText)                            \
    X(reason, "reason", ::kelvra::field::OptionalText)                                             \
    X(quantityBefore, "quantity_before", ::kelvra::field::LenientStockQuantity)                    \
    X(quantityAdjusted, "quantity_adjusted", ::kelvra::field::LenientStockQuantity)                \
    X(quantityAfter, "quantity_after", ::kelvra::field::LenientStockQuantity)                      \
    X(notes, "notes", ::kelvra::field::OptionalText)                                               \
    X(referenceType, "reference_type", ::kelvra::field::OptionalText)                              \
    X(referenceId, "reference_id", ::kelvra::field::OptionalText)                                  \
    X(locationId, "location_id", ::kelvra::field::OptionalText)                                    \
    X(locationName, "location_name", ::kelvra::field::OptionalText)                                \
    X(userId, "user_id", ::kelvra::field::NullableId)                                              \
    X(userName, "user_name", ::kelvra::field::OptionalText)

class BatchHistoryEntry {
public:
    KELVRA_RECORD_MEMBERS(BatchHistoryEntry, KELVRA_BATCH_HISTORY_ENTRY_FIELDS)
    KELVRA_RECORD_VALUE(BatchHistoryEntry)
    static BatchHistoryEntry fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_AFFECTED_ORDER_CUSTOMER_FIELDS(X)                                                   \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(name, "name", ::kelvra::field::OptionalText)                                                 \
    X(email, "email", ::kelvra::field::OptionalText)                                               \
    X(phone, "phone", ::kelvra::field::OptionalText)

class AffectedOrderCustomer {
public:
    KELVRA_RECORD_MEMBERS(AffectedOrderCustomer, KELVRA_AFFECTED_ORDER_CUSTOMER_FIELDS)
    KELVRA_RECORD_VALUE(AffectedOrderCustomer)
    static AffectedOrderCustomer fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_AFFECTED_ORDER_FIELDS(X)                                                            \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(orderNumber, "order_number", ::kelvra::field::OptionalText)                                  \
    X(totalCents, "total", ::kelvra::field::LenientAmount)                                         \
    X(financialStatus, "financial_status", ::kelvra::field::OptionalText)                          \
    X(fulfillmentStatus, "fulfillment_status", ::kelvra::field::OptionalText)                      \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)                                      \
    X(customer, "customer", ::kelvra::field::OptionalRecord<::kelvra::AffectedOrderCustomer>)

class AffectedOrder {
public:
    KELVRA_RECORD_MEMBERS(AffectedOrder, KELVRA_AFFECTED_ORDER_FIELDS)
    KELVRA_RECORD_VALUE(AffectedOrder)
    static AffectedOrder fromJson(const Json &json);
    Json toJson() const;

    Money total() const { return Money::fromCents(totalCents()); }

private:
    Fields m_fields;
};

#define KELVRA_UNBATCHED_STOCK_FIELDS(X)                                                           \
    X(variantId, "variant_id", ::kelvra::field::Id)                                                \
    X(sku, "sku", ::kelvra::field::OptionalText)                                                   \
    X(productTitle, "product_title", ::kelvra::field::OptionalText)                                \
    X(variantTitle, "variant_title", ::kelvra::field::OptionalText)                                \
    X(locationId, "location_id", ::kelvra::field::Id)                                              \
    X(locationName, "location_name", ::kelvra::field::OptionalText)                                \
    X(available, "unbatched_available", ::kelvra::field::LenientStockQuantity)                     \
    X(committed, "unbatched_committed", ::kelvra::field::LenientStockQuantity)

// Stock of one variant at one location recorded before batch tracking, in no batch.
class UnbatchedStock {
public:
    KELVRA_RECORD_MEMBERS(UnbatchedStock, KELVRA_UNBATCHED_STOCK_FIELDS)
    KELVRA_RECORD_VALUE(UnbatchedStock)
    static UnbatchedStock fromJson(const Json &json);
    Json toJson() const;

    // Available (which may be negative, oversold) plus committed.
    StockQuantity onHand() const;

private:
    Fields m_fields;
};

KELVRA_RECORD_QHASH(BatchLevel)
KELVRA_RECORD_QHASH(InventoryBatch)
KELVRA_RECORD_QHASH(BatchHistoryEntry)
KELVRA_RECORD_QHASH(AffectedOrderCustomer)
KELVRA_RECORD_QHASH(AffectedOrder)
KELVRA_RECORD_QHASH(UnbatchedStock)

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
    // The text forms of "total_available" and "total_committed" as sent (none when null or
    // missing), which the stock screens show and read as numbers themselves.
    const std::optional<QString> &totalAvailableText() const { return m_totalAvailableText; }
    const std::optional<QString> &totalCommittedText() const { return m_totalCommittedText; }
    // "id", else "batch_id", as text: the batch whose page a stock screen's row opens.
    const QString &pageId() const { return m_pageId; }
    // "available", else "total_available", as sent; none when neither is there.
    const std::optional<QString> &shownAvailableText() const { return m_shownAvailableText; }
    const std::optional<QString> &status() const { return m_status; }
    // Only a JSON integer counts.
    const std::optional<qint64> &daysUntilExpiration() const { return m_daysUntilExpiration; }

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
    std::optional<QString> m_totalAvailableText;
    std::optional<QString> m_totalCommittedText;
    std::optional<QString> m_shownAvailableText;
    QString m_pageId;
    std::optional<QString> m_status;
    std::optional<qint64> m_daysUntilExpiration;
};

// An ISO 8601 date or date-time (one with a zone read in UTC); none when it does not parse.
std::optional<QDateTime> parseBatchDate(const QString &text);
// "yyyy-MM-dd" of a date that parses; the text unchanged otherwise.
QString formatBatchDate(const QString &text);

} // namespace kelvra
