#pragma once
// The server's preview of an uploaded count sheet: the rows it matched, the rows it rejected,
// its warnings and its tallies. Read leniently (the sheet is the user's, its figures loose):
// unparsable numbers read as 0, only a list element that is no object fails the read.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class StockCountImportLine {
public:
    static StockCountImportLine fromJson(const Json &json);

    std::int64_t row() const { return m_row; }
    const QString &variantId() const { return m_variantId; }
    // The product title, else the SKU, else empty.
    const QString &title() const { return m_title; }
    const std::optional<QString> &variantTitle() const { return m_variantTitle; }
    const std::optional<QString> &sku() const { return m_sku; }
    const std::optional<QString> &batchId() const { return m_batchId; }
    const std::optional<QString> &batchNumber() const { return m_batchNumber; }
    // "not_tracked", "needs_opening_batch", "required" or the named batch's status.
    const QString &batchStatus() const { return m_batchStatus; }
    double expectedOnHand() const { return m_expectedOnHand; }
    double countedQuantity() const { return m_countedQuantity; }
    double variance() const { return m_variance; }
    bool edited() const { return m_edited; }
    bool stockChanged() const { return m_stockChanged; }
    // No batch named although the variant is tracked by batch.
    bool needsBatchOnSubmit() const
    {
        return !m_batchId && m_batchStatus != QLatin1String("not_tracked");
    }

private:
    std::int64_t m_row = 0;
    QString m_variantId;
    QString m_title;
    std::optional<QString> m_variantTitle;
    std::optional<QString> m_sku;
    std::optional<QString> m_batchId;
    std::optional<QString> m_batchNumber;
    QString m_batchStatus = QStringLiteral("not_tracked");
    double m_expectedOnHand = 0;
    double m_countedQuantity = 0;
    double m_variance = 0;
    bool m_edited = true;
    bool m_stockChanged = false;
};

class StockCountImportIssue {
public:
    static StockCountImportIssue fromJson(const Json &json);

    const std::optional<std::int64_t> &row() const { return m_row; }
    const std::optional<QString> &reference() const { return m_reference; }
    const QString &message() const { return m_message; }
    // "Row 12 · A-1", either part alone, or empty.
    QString label() const;

private:
    std::optional<std::int64_t> m_row;
    std::optional<QString> m_reference;
    QString m_message;
};

class StockCountImportPreview {
public:
    // From the answer's "data" object.
    static StockCountImportPreview fromJson(const Json &json);

    const QString &format() const { return m_format; }
    bool isInventoryExport() const { return m_format == QLatin1String("inventory_export"); }
    const QList<StockCountImportLine> &lines() const { return m_lines; }
    const QList<StockCountImportIssue> &errors() const { return m_errors; }
    const QList<StockCountImportIssue> &warnings() const { return m_warnings; }
    std::int64_t errorRowCount() const { return m_errorRowCount; }
    std::int64_t rowCount() const { return m_rowCount; }
    std::int64_t blankRows() const { return m_blankRows; }
    std::int64_t otherLocationRows() const { return m_otherLocationRows; }

private:
    QString m_format = QStringLiteral("generic");
    QList<StockCountImportLine> m_lines;
    QList<StockCountImportIssue> m_errors;
    QList<StockCountImportIssue> m_warnings;
    std::int64_t m_errorRowCount = 0;
    std::int64_t m_rowCount = 0;
    std::int64_t m_blankRows = 0;
    std::int64_t m_otherLocationRows = 0;
};

} // namespace kelvra
