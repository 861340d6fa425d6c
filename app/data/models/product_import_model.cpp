#include "data/models/product_import_model.h"

#include "data/models/record_format_exception.h"

#include <cmath>

namespace kelvra {

namespace {

// Rows, counters and percents of one import: far beyond any file a shop uploads.
constexpr double kProductImportMaxWhole = 1'000'000'000'000.0;

const Json &productImportList(const Json &object, const char *key, const char *what)
{
    const Json &value = json::member(object, key);
    if (!value.is_null() && !value.is_array())
        throw RecordFormatException(QStringLiteral("%1: \"%2\" is not a list")
                                        .arg(QLatin1String(what), QLatin1String(key)));
    return value;
}

} // namespace

namespace productImport {

ProductImportStatus statusFromWire(const Json &value)
{
    const QString text = optionalText(value).value_or(QString()).toLower();
    if (text == QLatin1String("pending"))
        return ProductImportStatus::pending;
    if (text == QLatin1String("processing"))
        return ProductImportStatus::processing;
    if (text == QLatin1String("completed"))
        return ProductImportStatus::completed;
    if (text == QLatin1String("failed"))
        return ProductImportStatus::failed;
    if (text == QLatin1String("cancelled"))
        return ProductImportStatus::cancelled;
    return ProductImportStatus::unknown;
}

ProductImportMode modeFromWire(const Json &value)
{
    return optionalText(value).value_or(QString()).toLower() == QLatin1String("dry_run")
               ? ProductImportMode::dryRun
               : ProductImportMode::commit;
}

QString modeWire(ProductImportMode mode)
{
    return mode == ProductImportMode::dryRun ? QStringLiteral("dry_run") : QStringLiteral("commit");
}

QString strategyWire(ProductImportUpdateStrategy strategy)
{
    return strategy == ProductImportUpdateStrategy::skip ? QStringLiteral("skip")
                                                         : QStringLiteral("update");
}

bool isEnd(ProductImportStatus status)
{
    return status == ProductImportStatus::completed || status == ProductImportStatus::failed ||
           status == ProductImportStatus::cancelled;
}

std::int64_t wholeNumber(const Json &value, std::int64_t fallback)
{
    double number = 0;
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        number = double(value.get<std::int64_t>());
    } else if (value.is_number()) {
        number = std::trunc(value.get<double>());
    } else if (value.is_string()) {
        const std::optional<std::int64_t> parsed =
            json::parseIntegerText(QString::fromStdString(value.get<std::string>()).trimmed());
        if (!parsed)
            return fallback;
        number = double(*parsed);
    } else {
        return fallback;
    }
    if (!std::isfinite(number) || std::abs(number) > kProductImportMaxWhole)
        return fallback;
    return static_cast<std::int64_t>(number);
}

std::optional<QString> optionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return value.is_structured() ? QString::fromUtf8(json::dump(value)) : json::textOf(value);
}

std::optional<QDateTime> dateTime(const Json &value)
{
    const std::optional<QString> text = optionalText(value);
    if (!text)
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace productImport

ProductImportStats ProductImportStats::fromJson(const Json &json)
{
    using productImport::wholeNumber;
    Fields fields;
    fields.created = wholeNumber(json::member(json, "created"));
    fields.updated = wholeNumber(json::member(json, "updated"));
    fields.skipped = wholeNumber(json::member(json, "skipped"));
    fields.variantsCreated = wholeNumber(json::member(json, "variants_created"));
    fields.variantsUpdated = wholeNumber(json::member(json, "variants_updated"));
    fields.errorsCount = wholeNumber(json::member(json, "errors_count"));
    const Json &sample = productImportList(json, "errors_sample", "import stats");
    if (sample.is_array()) {
        for (const Json &entry : sample)
            fields.errorsSample.append(entry);
    }
    return ProductImportStats(std::move(fields));
}

ProductImportModel ProductImportModel::fromJson(const Json &json)
{
    using namespace productImport;
    Fields fields;
    fields.id = optionalText(json::member(json, "id")).value_or(QString());
    fields.status = statusFromWire(json::member(json, "status"));
    fields.mode = modeFromWire(json::member(json, "mode"));
    fields.totalRows = wholeNumber(json::member(json, "total_rows"));
    fields.processedRows = wholeNumber(json::member(json, "processed_rows"));
    fields.percent = wholeNumber(json::member(json, "percent"));
    const Json &stats = json::member(json, "stats");
    fields.stats = ProductImportStats::fromJson(stats.is_object() ? stats : Json::object());
    fields.originalFilename = optionalText(json::member(json, "original_filename"));
    fields.sourcePlatform = optionalText(json::member(json, "source_platform"));
    fields.error = optionalText(json::member(json, "error"));
    const Json &report = json::member(json, "has_error_report");
    fields.hasErrorReport = report.is_boolean() && report.get<bool>();
    fields.batchId = optionalText(json::member(json, "batch_id"));
    fields.startedAt = dateTime(json::member(json, "started_at"));
    fields.completedAt = dateTime(json::member(json, "completed_at"));
    fields.createdAt = dateTime(json::member(json, "created_at"));
    return ProductImportModel(std::move(fields));
}

bool ProductImportModel::canCancel() const
{
    return m_fields.status == ProductImportStatus::pending ||
           m_fields.status == ProductImportStatus::processing;
}

ProductImportPlatform ProductImportPlatform::fromJson(const Json &json)
{
    ProductImportPlatform platform;
    if (auto key = productImport::optionalText(json::member(json, "key")))
        platform.key = *key;
    if (auto label = productImport::optionalText(json::member(json, "label")))
        platform.label = *label;
    const Json &multi = json::member(json, "multi_row_variants");
    platform.multiRowVariants = multi.is_boolean() && multi.get<bool>();
    return platform;
}

ProductImportPlatform ProductImportPlatform::autoDetect()
{
    return ProductImportPlatform{};
}

ProductImportUploadResult ProductImportUploadResult::fromJson(const Json &json)
{
    return ProductImportUploadResult{
        productImport::optionalText(json::member(json, "file_path")).value_or(QString()),
        productImport::optionalText(json::member(json, "original_filename")).value_or(QString())};
}

ImageSyncProgress ImageSyncProgress::fromJson(const Json &json)
{
    using productImport::wholeNumber;
    return ImageSyncProgress{
        wholeNumber(json::member(json, "total")), wholeNumber(json::member(json, "pending")),
        wholeNumber(json::member(json, "localized")), wholeNumber(json::member(json, "percent"))};
}

ProductImportPage ProductImportPage::fromJson(const Json &answer, std::int64_t requestedPage)
{
    using productImport::wholeNumber;
    ProductImportPage page;
    const Json &data = productImportList(answer, "data", "import page");
    if (data.is_array()) {
        for (const Json &entry : data) {
            if (entry.is_object())
                page.items.append(ProductImportModel::fromJson(entry));
        }
    }
    const Json &meta = json::member(answer, "meta");
    if (!meta.is_null() && !meta.is_object())
        throw RecordFormatException(QStringLiteral("import page: \"meta\" is not an object"));
    page.currentPage = wholeNumber(json::member(meta, "current_page"), requestedPage);
    page.lastPage = wholeNumber(json::member(meta, "last_page"), requestedPage);
    page.total = wholeNumber(json::member(meta, "total"), data.is_array() ? data.size() : 0);
    return page;
}

Json CreateProductImportRequest::toJson() const
{
    Json body = Json::object();
    body["file_path"] = filePath.toStdString();
    if (!originalFilename.isEmpty())
        body["original_filename"] = originalFilename.toStdString();
    body["source_platform"] = sourcePlatform.toStdString();
    body["mode"] = productImport::modeWire(mode).toStdString();
    body["update_existing"] = productImport::strategyWire(updateExisting).toStdString();
    body["auto_create_locations"] = autoCreateLocations;
    if (defaultLocationCode && !defaultLocationCode->isEmpty())
        body["default_location_code"] = defaultLocationCode->toStdString();
    Json keys = Json::array();
    for (const QString &key : matchBy)
        keys.push_back(key.toStdString());
    body["match_by"] = std::move(keys);
    return body;
}

} // namespace kelvra
