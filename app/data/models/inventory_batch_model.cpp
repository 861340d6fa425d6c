#include "data/models/inventory_batch_model.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <array>
#include <cmath>

namespace kelvra {

namespace {

std::optional<QString> batchTextOf(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

bool batchFlagOf(const Json &value)
{
    return value.is_boolean() && value.get<bool>();
}

} // namespace

namespace {

constexpr std::array<std::pair<BatchStatus, const char *>, 5> kBatchStatuses{{
    {BatchStatus::active, "active"},
    {BatchStatus::quarantine, "quarantine"},
    {BatchStatus::expired, "expired"},
    {BatchStatus::recalled, "recalled"},
    {BatchStatus::consumed, "consumed"},
}};

} // namespace

QString batchStatusWire(BatchStatus status)
{
    for (const auto &[known, wire] : kBatchStatuses) {
        if (known == status)
            return QString::fromLatin1(wire);
    }
    return {};
}

std::optional<BatchStatus> batchStatusFromWire(const QString &wire)
{
    for (const auto &[known, text] : kBatchStatuses) {
        if (wire == QLatin1String(text))
            return known;
    }
    return std::nullopt;
}

QString enumText(BatchStatus status)
{
    return QStringLiteral("BatchStatus.") + batchStatusWire(status);
}

namespace field {

std::optional<BatchStatus> OptionalBatchStatus::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a text"));
    const std::optional<BatchStatus> status = batchStatusFromWire(json::toQString(value));
    if (!status)
        record::fail(where, QStringLiteral("unknown batch status"));
    return status;
}

Json OptionalBatchStatus::write(const std::optional<BatchStatus> &value)
{
    if (!value)
        return nullptr;
    return batchStatusWire(*value).toStdString();
}

StockQuantity LenientStockQuantity::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return StockQuantity(0);
    const Number number = NumConverter::fromJson(value);
    const double magnitude = std::fabs(numberToDouble(number));
    if (!(magnitude <= kMax))
        record::fail(where, QStringLiteral("quantity beyond the shop's range"));
    if (const auto *whole = std::get_if<std::int64_t>(&number))
        return StockQuantity(*whole);
    return StockQuantity(std::get<double>(number));
}

} // namespace field

KELVRA_DEFINE_RECORD_COPY(BatchLevel, KELVRA_BATCH_LEVEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(BatchLevel, KELVRA_BATCH_LEVEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(BatchLevel, KELVRA_BATCH_LEVEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(BatchLevel, KELVRA_BATCH_LEVEL_FIELDS)

KELVRA_DEFINE_RECORD_COPY(InventoryBatch, KELVRA_INVENTORY_BATCH_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(InventoryBatch, KELVRA_INVENTORY_BATCH_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(InventoryBatch, KELVRA_INVENTORY_BATCH_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(InventoryBatch, KELVRA_INVENTORY_BATCH_FIELDS)

std::optional<Money> InventoryBatch::unitCost() const
{
    if (!unitCostCents())
        return std::nullopt;
    return Money::fromCents(*unitCostCents());
}

KELVRA_DEFINE_RECORD_COPY(BatchHistoryEntry, KELVRA_BATCH_HISTORY_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(BatchHistoryEntry, KELVRA_BATCH_HISTORY_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(BatchHistoryEntry, KELVRA_BATCH_HISTORY_ENTRY_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(BatchHistoryEntry, KELVRA_BATCH_HISTORY_ENTRY_FIELDS)

KELVRA_DEFINE_RECORD_COPY(AffectedOrderCustomer, KELVRA_AFFECTED_ORDER_CUSTOMER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(AffectedOrderCustomer, KELVRA_AFFECTED_ORDER_CUSTOMER_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(AffectedOrderCustomer, KELVRA_AFFECTED_ORDER_CUSTOMER_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(AffectedOrderCustomer, KELVRA_AFFECTED_ORDER_CUSTOMER_FIELDS)

KELVRA_DEFINE_RECORD_COPY(AffectedOrder, KELVRA_AFFECTED_ORDER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(AffectedOrder, KELVRA_AFFECTED_ORDER_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(AffectedOrder, KELVRA_AFFECTED_ORDER_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(AffectedOrder, KELVRA_AFFECTED_ORDER_FIELDS)

KELVRA_DEFINE_RECORD_COPY(UnbatchedStock, KELVRA_UNBATCHED_STOCK_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(UnbatchedStock, KELVRA_UNBATCHED_STOCK_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(UnbatchedStock, KELVRA_UNBATCHED_STOCK_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(UnbatchedStock, KELVRA_UNBATCHED_STOCK_FIELDS)

StockQuantity UnbatchedStock::onHand() const
{
    // Both are bounded far below the integer range, so the sum cannot overflow.
    if (available().isInteger() && committed().isInteger())
        return StockQuantity(std::get<std::int64_t>(available().number()) +
                             std::get<std::int64_t>(committed().number()));
    return StockQuantity(available().toDouble() + committed().toDouble());
}

VariantBatchSummaryRow VariantBatchSummaryRow::fromJson(const Json &json)
{
    VariantBatchSummaryRow row;
    const Json &batchId = json::member(json, "batch_id");
    const Json &id = batchId.is_null() ? json::member(json, "id") : batchId;
    row.m_batchId = id.is_null() ? QString() : json::textOf(id);
    row.m_batchNumber = batchTextOf(json::member(json, "batch_number"));
    row.m_lotNumber = batchTextOf(json::member(json, "lot_number"));
    row.m_expirationDate = batchTextOf(json::member(json, "expiration_date"));
    for (const char *key : {"total_available", "available_quantity", "quantity"}) {
        const Json &quantity = json::member(json, key);
        if (quantity.is_null())
            continue;
        if (quantity.is_number())
            row.m_availableQuantity = quantity.get<double>();
        break;
    }
    row.m_isExpired = batchFlagOf(json::member(json, "is_expired"));
    row.m_isExpiringSoon = batchFlagOf(json::member(json, "is_expiring_soon"));
    row.m_totalAvailableText = batchTextOf(json::member(json, "total_available"));
    row.m_totalCommittedText = batchTextOf(json::member(json, "total_committed"));
    row.m_shownAvailableText = batchTextOf(json::member(json, "available"));
    if (!row.m_shownAvailableText)
        row.m_shownAvailableText = row.m_totalAvailableText;
    row.m_status = batchTextOf(json::member(json, "status"));
    const Json &ownId = json::member(json, "id");
    const Json &pageId = ownId.is_null() ? batchId : ownId;
    row.m_pageId = pageId.is_null() ? QString() : json::textOf(pageId);
    const Json &days = json::member(json, "days_until_expiration");
    if (days.is_number_integer())
        row.m_daysUntilExpiration = days.get<qint64>();
    return row;
}

QString VariantBatchSummaryRow::label() const
{
    if (m_batchNumber)
        return *m_batchNumber;
    if (m_lotNumber)
        return *m_lotNumber;
    return m_batchId;
}

bool VariantBatchSummaryRow::expiresSoon(const QDateTime &now) const
{
    if (m_isExpiringSoon)
        return true;
    if (!m_expirationDate)
        return false;
    const std::optional<QDateTime> date = parseBatchDate(*m_expirationDate);
    if (!date)
        return false;
    // Whole days, any part day dropped.
    const qint64 days = now.msecsTo(*date) / (24LL * 3600 * 1000);
    return days <= 30;
}

std::optional<QDateTime> parseBatchDate(const QString &text)
{
    // A plain date only: QDate also takes the date part of a date-time.
    const QDate date = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
    if (date.isValid())
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return std::nullopt;
    return dateTime.toUTC();
}

QString formatBatchDate(const QString &text)
{
    const std::optional<QDateTime> date = parseBatchDate(text);
    if (!date)
        return text;
    return date->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace kelvra
