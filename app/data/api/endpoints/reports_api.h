#pragma once
// The retail backend's report files. So far the one till session Z-report PDF; the bytes
// come back with the name the backend gives them.

#include "foundation/state/provider.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace kelvra {

class ApiClient;

// A downloaded file: its content and the name it is to be saved under.
struct ReportExportBytes {
    QByteArray bytes;
    QString filename;

    bool operator==(const ReportExportBytes &) const = default;
};

// The backend answered a file request with JSON instead of the file. Its text is the message
// alone.
class ReportExportException : public std::exception {
public:
    explicit ReportExportException(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString())
    {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

class ReportsApi {
public:
    explicit ReportsApi(std::shared_ptr<ApiClient> client);

    // GET the session's Z-report with "paper" ("a4" or "receipt"), as bytes. The name is the
    // Content-Disposition's, else "z-report_<id>.pdf", unchanged: callers clean it.
    QCoro::Task<ReportExportBytes> getZReportPdf(QString sessionId, QString paper);

    // The filename (or filename*) parameter of a Content-Disposition value, trimmed and
    // percent-decoded; none when it names no file.
    static std::optional<QString> fileNameFromDisposition(const QByteArray &header);
    // The body of a JSON refusal as text, one character per byte, cut to 400 characters and
    // "…"; none for an empty body.
    static std::optional<QString> jsonErrorText(const QByteArray &body);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<ReportsApi>> reportsApiProvider;

} // namespace kelvra
