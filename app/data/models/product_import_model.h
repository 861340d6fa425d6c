#pragma once
// Server-side bulk product imports as the back office follows them: one job with its counters,
// the platforms the server reads exports of, an upload's stored file, the image localisation
// progress, a page of jobs, and the body that starts a job. Every reader is lenient (whole
// numbers truncated or parsed from text, 0 when unreadable) except where a list must be a list.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

enum class ProductImportStatus { pending, processing, completed, failed, cancelled, unknown };
enum class ProductImportMode { dryRun, commit };
enum class ProductImportUpdateStrategy { update, skip };

namespace productImport {

// Lower-cased; anything outside the five known texts is unknown.
ProductImportStatus statusFromWire(const Json &value);
// "dry_run" in any case is a dry run; everything else commits.
ProductImportMode modeFromWire(const Json &value);
QString modeWire(ProductImportMode mode);
QString strategyWire(ProductImportUpdateStrategy strategy);
// Completed, failed and cancelled.
bool isEnd(ProductImportStatus status);

// A whole number truncated toward zero, a text parsed; `fallback` for anything else and for a
// value beyond what a shop's import can count.
std::int64_t wholeNumber(const Json &value, std::int64_t fallback = 0);
// Absent stays absent; anything else its text form.
std::optional<QString> optionalText(const Json &value);
// A date-time text in ISO 8601; none when absent or unreadable.
std::optional<QDateTime> dateTime(const Json &value);

} // namespace productImport

class ProductImportStats {
public:
    struct Fields {
        std::int64_t created = 0;
        std::int64_t updated = 0;
        std::int64_t skipped = 0;
        std::int64_t variantsCreated = 0;
        std::int64_t variantsUpdated = 0;
        std::int64_t errorsCount = 0;
        // The first error entries as the server sent them.
        QList<Json> errorsSample;
        bool operator==(const Fields &) const = default;
    };

    ProductImportStats() = default;
    explicit ProductImportStats(Fields fields)
        : m_fields(std::move(fields))
    {}

    // An "errors_sample" that is present and not a list fails the read.
    static ProductImportStats fromJson(const Json &json);

    std::int64_t created() const { return m_fields.created; }
    std::int64_t updated() const { return m_fields.updated; }
    std::int64_t skipped() const { return m_fields.skipped; }
    std::int64_t variantsCreated() const { return m_fields.variantsCreated; }
    std::int64_t variantsUpdated() const { return m_fields.variantsUpdated; }
    std::int64_t errorsCount() const { return m_fields.errorsCount; }
    const QList<Json> &errorsSample() const { return m_fields.errorsSample; }

    bool operator==(const ProductImportStats &) const = default;

private:
    Fields m_fields;
};

class ProductImportModel {
public:
    struct Fields {
        QString id;
        ProductImportStatus status = ProductImportStatus::unknown;
        ProductImportMode mode = ProductImportMode::commit;
        std::int64_t totalRows = 0;
        std::int64_t processedRows = 0;
        std::int64_t percent = 0;
        ProductImportStats stats;
        std::optional<QString> originalFilename;
        std::optional<QString> sourcePlatform;
        std::optional<QString> error;
        bool hasErrorReport = false;
        std::optional<QString> batchId;
        std::optional<QDateTime> startedAt;
        std::optional<QDateTime> completedAt;
        std::optional<QDateTime> createdAt;
        bool operator==(const Fields &) const = default;
    };

    ProductImportModel() = default;
    explicit ProductImportModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    static ProductImportModel fromJson(const Json &json);

    const QString &id() const { return m_fields.id; }
    ProductImportStatus status() const { return m_fields.status; }
    ProductImportMode mode() const { return m_fields.mode; }
    std::int64_t totalRows() const { return m_fields.totalRows; }
    std::int64_t processedRows() const { return m_fields.processedRows; }
    std::int64_t percent() const { return m_fields.percent; }
    const ProductImportStats &stats() const { return m_fields.stats; }
    const std::optional<QString> &originalFilename() const { return m_fields.originalFilename; }
    const std::optional<QString> &sourcePlatform() const { return m_fields.sourcePlatform; }
    const std::optional<QString> &error() const { return m_fields.error; }
    bool hasErrorReport() const { return m_fields.hasErrorReport; }
    const std::optional<QString> &batchId() const { return m_fields.batchId; }
    const std::optional<QDateTime> &startedAt() const { return m_fields.startedAt; }
    const std::optional<QDateTime> &completedAt() const { return m_fields.completedAt; }
    const std::optional<QDateTime> &createdAt() const { return m_fields.createdAt; }

    // Pending or processing.
    bool canCancel() const;
    bool isRunning() const { return canCancel(); }
    bool hasEnded() const { return productImport::isEnd(m_fields.status); }

    bool operator==(const ProductImportModel &) const = default;

private:
    Fields m_fields;
};

struct ProductImportPlatform {
    QString key = QStringLiteral("auto");
    QString label = QStringLiteral("Auto-detect");
    bool multiRowVariants = false;

    static ProductImportPlatform fromJson(const Json &json);
    // The entry every list begins with.
    static ProductImportPlatform autoDetect();
    bool operator==(const ProductImportPlatform &) const = default;
};

struct ProductImportUploadResult {
    QString filePath;
    QString originalFilename;

    static ProductImportUploadResult fromJson(const Json &json);
    bool operator==(const ProductImportUploadResult &) const = default;
};

struct ImageSyncProgress {
    std::int64_t total = 0;
    std::int64_t pending = 0;
    std::int64_t localized = 0;
    std::int64_t percent = 0;

    static ImageSyncProgress fromJson(const Json &json);
    bool operator==(const ImageSyncProgress &) const = default;
};

struct ProductImportPage {
    QList<ProductImportModel> items;
    std::int64_t currentPage = 1;
    std::int64_t lastPage = 1;
    std::int64_t total = 0;

    // `answer` is the page itself (already unwrapped); `requestedPage` fills a missing meta.
    // A "data" that is not a list, or a "meta" that is not an object, fails the read.
    static ProductImportPage fromJson(const Json &answer, std::int64_t requestedPage);
    bool operator==(const ProductImportPage &) const = default;
};

struct CreateProductImportRequest {
    QString filePath;
    QString originalFilename;
    QString sourcePlatform = QStringLiteral("auto");
    ProductImportMode mode = ProductImportMode::dryRun;
    ProductImportUpdateStrategy updateExisting = ProductImportUpdateStrategy::update;
    bool autoCreateLocations = false;
    std::optional<QString> defaultLocationCode;
    QStringList matchBy;

    // The keys in the server's order; the file name and location only when not empty,
    // "match_by" always.
    Json toJson() const;
    bool operator==(const CreateProductImportRequest &) const = default;
};

} // namespace kelvra
