#pragma once
// The retail backend's report files. So far the one till session Z-report PDF; the bytes
// come back with the name the backend gives them.

#include "data/models/reports/report_export.h"
#include "foundation/state/provider.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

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
