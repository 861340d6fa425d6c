#include "data/repositories/reports_repository.h"

#include "data/models/reports/report_values.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/all_or_first_failure.h"
#include "foundation/utils/file_save.h"

#include <QtCore/QFileInfo>

#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

using reports::dateOnly;

ReportsRepository::ReportsRepository(std::shared_ptr<ReportsApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<Json> ReportsRepository::getSalesByDay(QDate from, QDate to, QString source)
{
    return m_api->getSalesByDay(dateOnly(from), dateOnly(to), source);
}

QCoro::Task<Json> ReportsRepository::getSalesByHour(QDate from, QDate to, QString source)
{
    return m_api->getSalesByHour(dateOnly(from), dateOnly(to), source);
}

QCoro::Task<Json> ReportsRepository::getSalesByPayment(QDate from, QDate to, QString source)
{
    return m_api->getSalesByPayment(dateOnly(from), dateOnly(to), source);
}

QCoro::Task<Json> ReportsRepository::getSalesByStaff(QDate from, QDate to, QString source)
{
    return m_api->getSalesByStaff(dateOnly(from), dateOnly(to), source);
}

QCoro::Task<Json> ReportsRepository::getSalesByDayPayment(QDate from, QDate to)
{
    return m_api->getSalesByDayPayment(dateOnly(from), dateOnly(to));
}

QCoro::Task<Json> ReportsRepository::getTaxSummary(QDate from, QDate to)
{
    return m_api->getTaxSummary(dateOnly(from), dateOnly(to));
}

QCoro::Task<Json> ReportsRepository::getRefunds(QDate from, QDate to)
{
    return m_api->getRefunds(dateOnly(from), dateOnly(to));
}

QCoro::Task<Json> ReportsRepository::getProfitMargin(QDate from, QDate to)
{
    return m_api->getProfitMargin(dateOnly(from), dateOnly(to));
}

QCoro::Task<Json> ReportsRepository::getCustomerAnalytics(QDate from, QDate to)
{
    return m_api->getCustomerAnalytics(dateOnly(from), dateOnly(to));
}

QCoro::Task<Json> ReportsRepository::getStaffPerformance(QDate from, QDate to)
{
    return m_api->getStaffPerformance(dateOnly(from), dateOnly(to));
}

QCoro::Task<Json> ReportsRepository::getPosSummary(QDate from, QDate to)
{
    return m_api->getPosSummary(dateOnly(from), dateOnly(to));
}

QCoro::Task<Json> ReportsRepository::getTopProducts(QDate from, QDate to, QString sort, int limit)
{
    return m_api->getTopProducts(dateOnly(from), dateOnly(to), sort, limit);
}

QCoro::Task<Json> ReportsRepository::getBatchProfitability(QDate from, QDate to,
                                                           std::optional<QString> variantId)
{
    return m_api->getBatchProfitability(dateOnly(from), dateOnly(to), variantId);
}

QCoro::Task<Json> ReportsRepository::getExpenses(QDate from, QDate to, ExpenseReportFilter filter)
{
    return m_api->getExpenses(dateOnly(from), dateOnly(to), std::move(filter));
}

QCoro::Task<Json> ReportsRepository::getOrdersList(QDate from, QDate to, OrdersListFilter filter)
{
    return m_api->getOrdersList(dateOnly(from), dateOnly(to), std::move(filter));
}

QCoro::Task<Json> ReportsRepository::getSalesByProduct(QDate from, QDate to,
                                                       SalesByProductFilter filter)
{
    return m_api->getSalesByProduct(dateOnly(from), dateOnly(to), std::move(filter));
}

QCoro::Task<Json> ReportsRepository::getCashMovements(QDate from, QDate to, int page,
                                                      std::optional<QString> sessionId,
                                                      std::optional<QString> type)
{
    return m_api->getCashMovements(dateOnly(from), dateOnly(to), page, sessionId, type);
}

QCoro::Task<Json> ReportsRepository::getSaleProfitability(QDate from, QDate to, QString eventType,
                                                          int page, std::optional<QString> search,
                                                          QString source,
                                                          std::optional<QString> variantId)
{
    return m_api->getSaleProfitability(dateOnly(from), dateOnly(to), source, search, variantId,
                                       eventType, page);
}

QCoro::Task<Json> ReportsRepository::getInventoryReconciliation(QDate from, QDate to,
                                                                std::optional<QString> locationId,
                                                                std::optional<QString> variantId)
{
    return m_api->getInventoryReconciliation(dateOnly(from), dateOnly(to), locationId, variantId);
}

QCoro::Task<Json> ReportsRepository::getInventoryStockMovements(QDate from, QDate to,
                                                                std::optional<QString> locationId,
                                                                std::optional<QString> variantId)
{
    return m_api->getInventoryStockMovements(dateOnly(from), dateOnly(to), locationId, variantId);
}

QCoro::Task<Json> ReportsRepository::getInventoryValuation(std::optional<QString> locationId)
{
    return m_api->getInventoryValuation(locationId);
}

QCoro::Task<Json> ReportsRepository::getInventoryExpiry(int horizonDays)
{
    return m_api->getInventoryExpiry(horizonDays);
}

QCoro::Task<Json> ReportsRepository::getInventoryLowStock(std::optional<int> threshold)
{
    return m_api->getInventoryLowStock(threshold);
}

QCoro::Task<Json> ReportsRepository::getInventoryDeadStock(int days)
{
    return m_api->getInventoryDeadStock(days);
}

QCoro::Task<Json> ReportsRepository::getInventoryOutOfStock(bool includeInactive)
{
    return m_api->getInventoryOutOfStock(includeInactive);
}

QCoro::Task<Json> ReportsRepository::getInventoryByCollection(bool includeInactive)
{
    return m_api->getInventoryByCollection(includeInactive);
}

QCoro::Task<Json> ReportsRepository::getInventoryByTag(bool includeInactive)
{
    return m_api->getInventoryByTag(includeInactive);
}

QCoro::Task<Json> ReportsRepository::getXReport(std::optional<QString> sessionId)
{
    return m_api->getXReport(sessionId);
}

QCoro::Task<Json> ReportsRepository::getZReport(QString sessionId)
{
    return m_api->getZReport(sessionId);
}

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

QString ReportsRepository::exportFileName(const QString &suggested, const QString &format,
                                          const QString &report)
{
    const QString extension = format == u"pdf"_s ? u"pdf"_s : u"csv"_s;
    QString fallback = report;
    fallback.replace(u'/', u'_');
    QString name = cleanFileName(suggested, {}, cleanFileName(fallback));
    // Whatever kind the server named, the file is the kind that was asked for.
    const QString suffix = QFileInfo(name).suffix();
    if (!suffix.isEmpty() && suffix.compare(extension, Qt::CaseInsensitive) != 0)
        name.chop(suffix.size() + 1);
    return cleanFileName(name, extension, cleanFileName(fallback));
}

QCoro::Task<ReportExportBytes> ReportsRepository::exportReport(QString format, ReportQuery params,
                                                               std::optional<QString> section,
                                                               QString report)
{
    auto api = m_api;
    auto download = api->exportReport(report, format, std::move(params), section);
    ReportExportBytes file = co_await std::move(download);
    file.filename = exportFileName(file.filename, format, report);
    co_return file;
}

QCoro::Task<ReportsOverview> ReportsRepository::getOverview(QDate from, QString source, QDate to)
{
    const QString start = dateOnly(from);
    const QString end = dateOnly(to);
    auto api = m_api;
    std::vector<QCoro::Task<Json>> requests;
    requests.push_back(api->getSalesSummary(start, end, source));
    requests.push_back(api->getSalesByPayment(start, end, source));
    requests.push_back(api->getSalesByStaff(start, end, source));
    requests.push_back(api->getTopProducts(start, end));
    requests.push_back(api->getRefunds(start, end));
    const std::vector<Json> answers = co_await allOrFirstFailure(std::move(requests));
    co_return ReportsOverview::fromAnswers(answers[0], answers[4]);
}

const Provider<std::shared_ptr<ReportsRepository>> reportsRepositoryProvider(
    [](Ref &ref) { return std::make_shared<ReportsRepository>(ref.watch(reportsApiProvider)); },
    ProviderOptions{u"reportsRepositoryProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
