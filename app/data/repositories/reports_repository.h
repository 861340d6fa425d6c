#pragma once
// The reports area's data access. So far the till session's Z-report PDF, whose server-given
// name is reduced to a clean ".pdf" base name before anyone saves it.

#include "data/api/endpoints/reports_api.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ReportsRepository {
public:
    explicit ReportsRepository(std::shared_ptr<ReportsApi> api);

    // The backend's name without any folder part and ending in ".pdf"; "z-report_<id>.pdf"
    // when it names nothing usable. Failures pass through unchanged.
    QCoro::Task<ReportExportBytes> getZReportPdf(QString sessionId,
                                                 QString paper = QStringLiteral("a4"));

private:
    std::shared_ptr<ReportsApi> m_api;
};

extern const Provider<std::shared_ptr<ReportsRepository>> reportsRepositoryProvider;

} // namespace kelvra
