#include "data/models/inventory_batch_model.h"

#include <QtCore/QDate>
#include <QtCore/QTimeZone>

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
