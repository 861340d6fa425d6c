#pragma once
// A server-side customer import job as the import screen follows it. Read leniently: texts come
// from any value's text form and counters fall back to 0, so a job never fails to read.

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class CustomerImportModel {
public:
    struct Fields {
        QString id;
        QString status = QStringLiteral("pending");
        std::int64_t totalRows = 0;
        std::int64_t processedRows = 0;
        std::int64_t percent = 0;
        std::int64_t created = 0;
        std::int64_t skipped = 0;
        std::int64_t errors = 0;
        std::optional<QString> filename;
        std::optional<QString> error; // the job's failure message
        bool hasErrorReport = false;
        bool operator==(const Fields &) const = default;
    };

    CustomerImportModel() = default;
    explicit CustomerImportModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    static CustomerImportModel fromJson(const Json &json);

    const QString &id() const { return m_fields.id; }
    const QString &status() const { return m_fields.status; }
    std::int64_t totalRows() const { return m_fields.totalRows; }
    std::int64_t processedRows() const { return m_fields.processedRows; }
    std::int64_t percent() const { return m_fields.percent; }
    std::int64_t created() const { return m_fields.created; }
    std::int64_t skipped() const { return m_fields.skipped; }
    std::int64_t errors() const { return m_fields.errors; }
    const std::optional<QString> &filename() const { return m_fields.filename; }
    const std::optional<QString> &error() const { return m_fields.error; }
    bool hasErrorReport() const { return m_fields.hasErrorReport; }

    // An unknown status ("cancelled") is none of these.
    bool isInProgress() const;
    bool isComplete() const;
    bool isFailed() const;

    // A JSON integer as is, another number truncated, anything else parsed from its text
    // form; 0 when that is no integer.
    static std::int64_t intOf(const Json &value);

    bool operator==(const CustomerImportModel &) const = default;

    // Where the downloads are saved. The job id comes from the server, so only letters,
    // digits, "_" and "-" of it reach the file name.
    static QString templateFileName();
    static QString errorReportFileName(const QString &jobId);

private:
    Fields m_fields;
};

} // namespace kelvra
