#include "data/repositories/reports_repository.h"

#include "foundation/state/ref.h"
#include "foundation/utils/file_save.h"

using namespace Qt::StringLiterals;

namespace kelvra {

ReportsRepository::ReportsRepository(std::shared_ptr<ReportsApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<ReportExportBytes> ReportsRepository::getZReportPdf(QString sessionId, QString paper)
{
    auto api = m_api;
    auto download = api->getZReportPdf(sessionId, paper);
    ReportExportBytes file = co_await std::move(download);
    // The name comes from the server: never a path, never another kind of file.
    file.filename =
        cleanFileName(file.filename, u"pdf"_s, cleanFileName(u"z-report_"_s + sessionId));
    co_return file;
}

const Provider<std::shared_ptr<ReportsRepository>> reportsRepositoryProvider(
    [](Ref &ref) { return std::make_shared<ReportsRepository>(ref.watch(reportsApiProvider)); },
    ProviderOptions{u"reportsRepositoryProvider"_s});

} // namespace kelvra
