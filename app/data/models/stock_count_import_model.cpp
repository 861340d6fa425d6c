#include "data/models/stock_count_import_model.h"

#include "data/models/record_format_exception.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// Null or missing is absent; an empty text too; anything else its text form.
std::optional<QString> textOf(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    const QString text = json::toQString(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<double> optionalNumberOf(const Json &value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (value.is_null())
        return std::nullopt;
    bool ok = false;
    const double number = json::toQString(value).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

double numberOf(const Json &value)
{
    return optionalNumberOf(value).value_or(0);
}

// Truncated toward zero, kept inside the range of a row number.
std::int64_t wholeOf(double number)
{
    constexpr double kMax = 1e15;
    return static_cast<std::int64_t>(std::trunc(std::clamp(number, -kMax, kMax)));
}

template<class R> QList<R> objectsOf(const Json &value, const char *where)
{
    QList<R> out;
    if (value.is_null())
        return out;
    if (!value.is_array())
        throw RecordFormatException(
            QStringLiteral("%1: expected a list").arg(QLatin1String(where)));
    for (const Json &element : value) {
        if (!element.is_object())
            throw RecordFormatException(
                QStringLiteral("%1: expected an object").arg(QLatin1String(where)));
        out << R::fromJson(element);
    }
    return out;
}

} // namespace

StockCountImportLine StockCountImportLine::fromJson(const Json &json)
{
    StockCountImportLine line;
    line.m_row = wholeOf(numberOf(json::member(json, "row")));
    line.m_variantId = textOf(json::member(json, "variant_id")).value_or(QString());
    line.m_sku = textOf(json::member(json, "sku"));
    line.m_title =
        textOf(json::member(json, "product_title")).value_or(line.m_sku.value_or(QString()));
    line.m_variantTitle = textOf(json::member(json, "variant_title"));
    line.m_batchId = textOf(json::member(json, "batch_id"));
    line.m_batchNumber = textOf(json::member(json, "batch_number"));
    line.m_batchStatus =
        textOf(json::member(json, "batch_status")).value_or(QStringLiteral("not_tracked"));
    line.m_expectedOnHand = numberOf(json::member(json, "expected_on_hand"));
    line.m_countedQuantity = numberOf(json::member(json, "counted_quantity"));
    line.m_variance = numberOf(json::member(json, "variance"));
    line.m_edited = json::member(json, "edited") != Json(false);
    line.m_stockChanged = json::member(json, "stock_changed") == Json(true);
    return line;
}

StockCountImportIssue StockCountImportIssue::fromJson(const Json &json)
{
    StockCountImportIssue issue;
    if (const std::optional<double> row = optionalNumberOf(json::member(json, "row")))
        issue.m_row = wholeOf(*row);
    issue.m_reference = textOf(json::member(json, "reference"));
    issue.m_message = textOf(json::member(json, "message")).value_or(QString());
    return issue;
}

QString StockCountImportIssue::label() const
{
    QStringList parts;
    if (m_row)
        parts << QStringLiteral("Row %1").arg(*m_row);
    if (m_reference)
        parts << *m_reference;
    return parts.join(QStringLiteral(" · "));
}

StockCountImportPreview StockCountImportPreview::fromJson(const Json &json)
{
    if (!json.is_object())
        throw RecordFormatException(QStringLiteral("count sheet preview: expected an object"));
    StockCountImportPreview preview;
    preview.m_format = textOf(json::member(json, "format")).value_or(QStringLiteral("generic"));
    preview.m_lines = objectsOf<StockCountImportLine>(json::member(json, "lines"), "lines");
    preview.m_errors = objectsOf<StockCountImportIssue>(json::member(json, "errors"), "errors");
    preview.m_warnings =
        objectsOf<StockCountImportIssue>(json::member(json, "warnings"), "warnings");
    const Json &summary = json::member(json, "summary");
    preview.m_errorRowCount = wholeOf(numberOf(json::member(summary, "errors")));
    preview.m_rowCount = wholeOf(numberOf(json::member(summary, "rows")));
    preview.m_blankRows = wholeOf(numberOf(json::member(summary, "skipped_blank")));
    preview.m_otherLocationRows = wholeOf(numberOf(json::member(summary, "other_location_rows")));
    return preview;
}

} // namespace kelvra
