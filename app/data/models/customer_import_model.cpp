#include "data/models/customer_import_model.h"

#include "foundation/utils/file_save.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace kelvra {

namespace {

std::optional<QString> customerImportTextOf(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return value.is_structured() ? QString::fromStdString(value.dump()) : json::textOf(value);
}

} // namespace

std::int64_t CustomerImportModel::intOf(const Json &value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double real = std::trunc(value.get<double>());
        if (!std::isfinite(real) || std::abs(real) >= 9.2e18)
            return 0;
        return static_cast<std::int64_t>(real);
    }
    const QString text = customerImportTextOf(value).value_or(QString());
    return json::parseIntegerText(text).value_or(0);
}

CustomerImportModel CustomerImportModel::fromJson(const Json &json)
{
    Fields fields;
    fields.id = customerImportTextOf(json::member(json, "id")).value_or(QString());
    fields.status =
        customerImportTextOf(json::member(json, "status")).value_or(QStringLiteral("pending"));
    fields.totalRows = intOf(json::member(json, "total_rows"));
    fields.processedRows = intOf(json::member(json, "processed_rows"));
    fields.percent = intOf(json::member(json, "percent"));
    const Json &stats = json::member(json, "stats");
    if (stats.is_object()) {
        fields.created = intOf(json::member(stats, "created"));
        fields.skipped = intOf(json::member(stats, "skipped"));
        fields.errors = intOf(json::member(stats, "errors"));
    }
    fields.filename = customerImportTextOf(json::member(json, "original_filename"));
    fields.error = customerImportTextOf(json::member(json, "error"));
    const Json &report = json::member(json, "has_error_report");
    fields.hasErrorReport = report.is_boolean() && report.get<bool>();
    return CustomerImportModel(std::move(fields));
}

bool CustomerImportModel::isInProgress() const
{
    return m_fields.status == QStringLiteral("pending") ||
           m_fields.status == QStringLiteral("processing");
}

bool CustomerImportModel::isComplete() const
{
    return m_fields.status == QStringLiteral("completed");
}

bool CustomerImportModel::isFailed() const
{
    return m_fields.status == QStringLiteral("failed");
}

QString CustomerImportModel::templateFileName()
{
    return QStringLiteral("customer_import_template.csv");
}

QString CustomerImportModel::errorReportFileName(const QString &jobId)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString id = jobId;
    id.remove(unsafe);
    return cleanFileName(QStringLiteral("customer-import-") + id + QStringLiteral("-errors.csv"),
                         QStringLiteral("csv"), QStringLiteral("customer-import-errors"));
}

} // namespace kelvra
