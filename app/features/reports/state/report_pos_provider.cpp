#include "features/reports/state/report_pos_provider.h"

#include "data/models/reports/report_values.h"
#include "data/models/session_model.h"
#include "data/repositories/reports_repository.h"
#include "features/reports/state/report_format.h"
#include "features/reports/state/reports_provider.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/next_turn.h"

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

using reports::asDouble;
using reports::asInt;
using reports::asMap;
using reports::asString;

namespace {

QStringList reportPosStoreTags()
{
    return {QString::fromLatin1(kStoreScopedTag)};
}

const Json &reportPosList(const Json &value)
{
    static const Json kNone = Json::array();
    return value.is_array() ? value : kNone;
}

ReportMoneyCell reportPosCell(const Json &object, const char *member)
{
    return ReportMoneyCell::read(json::member(object, member));
}

// A till report's moment in local time as the other reports show theirs; "-" when missing or
// empty, and a text that is no date-time as it came.
QString tillReportMoment(const Json &value)
{
    const QString text = asString(value);
    return text == u"-"_s ? text : reportDateTime(value);
}

QList<TillReportRow> tillReportRows(const Json &list, const char *nameMember,
                                    const char *countMember)
{
    QList<TillReportRow> rows;
    for (const Json &row : reportPosList(list)) {
        const Json &object = asMap(row);
        rows << TillReportRow{asString(json::member(object, nameMember)),
                              asInt(json::member(object, countMember)),
                              reportPosCell(object, "total")};
    }
    return rows;
}

class SupersededPosReportLoad : public std::runtime_error {
public:
    SupersededPosReportLoad()
        : std::runtime_error("superseded")
    {}
};

QCoro::Task<PosSummaryReport>
loadPosSummaryAfterThisTurn(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                            ReportDateRange range)
{
    co_await nextTurn();
    if (!life)
        throw SupersededPosReportLoad();
    co_return PosSummaryReport::fromAnswer(
        co_await repository->getPosSummary(range.from, range.to));
}

QCoro::Task<CashMovementsReport>
loadCashMovementsAfterThisTurn(LifeToken life, std::shared_ptr<ReportsRepository> repository,
                               ReportDateRange range, int page, std::optional<QString> session,
                               std::optional<QString> type)
{
    co_await nextTurn();
    if (!life)
        throw SupersededPosReportLoad();
    co_return CashMovementsReport::fromAnswer(co_await repository->getCashMovements(
        range.from, range.to, page, std::move(session), std::move(type)));
}

} // namespace

PosSummaryReport PosSummaryReport::fromAnswer(const Json &answer)
{
    PosSummaryReport report;
    const Json &data = asMap(json::member(answer, "data"));
    const Json &totals = asMap(json::member(data, "totals"));
    report.sessions = asInt(json::member(data, "sessions"));
    report.orders = asInt(json::member(totals, "orders"));
    report.voids = asInt(json::member(totals, "voids"));
    report.noSale = asInt(json::member(totals, "no_sale"));
    report.grossSales = reportPosCell(totals, "gross_sales");
    report.cashVariance = reportPosCell(totals, "cash_variance");
    for (const Json &row : reportPosList(json::member(data, "top_products"))) {
        const Json &product = asMap(row);
        const double quantity = asDouble(json::member(product, "quantity"));
        QString rounded = QString::number(std::round(quantity), 'f', 0);
        if (rounded == u"-0"_s)
            rounded = u"0"_s;
        report.topProducts << PosTopProductRow{asString(json::member(product, "title")), rounded,
                                               reportPosCell(product, "revenue")};
    }
    return report;
}

QString CashMovementsReport::pagingText() const
{
    return u"Page %1 of %2  (%3 rows)"_s.arg(currentPage).arg(lastPage).arg(total);
}

CashMovementsReport CashMovementsReport::fromAnswer(const Json &answer)
{
    CashMovementsReport report;
    for (const Json &row : reportPosList(json::member(answer, "data"))) {
        const Json &movement = asMap(row);
        report.rows << CashMovementRow{asString(json::member(movement, "created_at")),
                                       asString(json::member(movement, "type")),
                                       reportPosCell(movement, "amount"),
                                       asString(json::member(movement, "reason")),
                                       asString(json::member(movement, "session_id")),
                                       asString(json::member(movement, "staff_name"))};
    }
    const Json &meta = asMap(json::member(answer, "meta"));
    report.currentPage = asInt(json::member(meta, "current_page"));
    report.lastPage = asInt(json::member(meta, "last_page"));
    report.total = asInt(json::member(meta, "total"));
    return report;
}

TillReport TillReport::fromAnswer(const Json &answer)
{
    TillReport report;
    const Json &data = asMap(json::member(answer, "data"));
    report.reportType = asString(json::member(data, "report_type"));
    report.fiscal = json::member(data, "fiscal") == Json(true);
    report.generatedAt = tillReportMoment(json::member(data, "generated_at"));
    const Json &session = asMap(json::member(data, "session"));
    report.sessionId = asString(json::member(session, "id"));
    report.sessionStatus = asString(json::member(session, "status"));
    report.staffName = asString(json::member(session, "staff_name"));
    report.openedAt = tillReportMoment(json::member(session, "opened_at"));
    report.closedAt = tillReportMoment(json::member(session, "closed_at"));
    report.openingFloat = reportPosCell(session, "opening_float");
    report.expectedCash = reportPosCell(session, "expected_cash");
    report.actualCash = reportPosCell(session, "actual_cash");
    report.cashDifference = reportPosCell(session, "cash_difference");
    const Json &totals = asMap(json::member(data, "totals"));
    report.orders = asString(json::member(totals, "orders"));
    report.paidOrders = asString(json::member(totals, "paid_orders"));
    report.grossSales = reportPosCell(totals, "gross_sales");
    report.netSales = reportPosCell(totals, "net_sales");
    report.tax = reportPosCell(totals, "tax");
    report.discounts = reportPosCell(totals, "discounts");
    report.tips = reportPosCell(totals, "tips");
    report.refundsCount = asString(json::member(totals, "refunds_count"));
    report.refundsTotal = reportPosCell(totals, "refunds_total");
    report.byPayment = tillReportRows(json::member(data, "by_payment"), "gateway", "orders");
    report.byStatus = tillReportRows(json::member(data, "by_status"), "status", "orders");
    report.cashMovements =
        tillReportRows(json::member(data, "cash_movements_summary"), "type", "count");
    return report;
}

const NotifierProvider<ReportOptionalTextChoice> reportCashMovementsSessionProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    ProviderOptions{u"reportCashMovementsSessionProvider"_s, false, reportPosStoreTags()});
const NotifierProvider<ReportNumberChoice> reportCashMovementsPageProvider(
    [](Ref &) { return std::make_shared<ReportNumberChoice>(1); },
    ProviderOptions{u"reportCashMovementsPageProvider"_s, false, reportPosStoreTags()});
const NotifierProvider<ReportOptionalTextChoice> reportCashMovementsTypeProvider(
    [](Ref &) { return std::make_shared<ReportOptionalTextChoice>(std::nullopt); },
    ProviderOptions{u"reportCashMovementsTypeProvider"_s});

const FutureProvider<PosSummaryReport> reportPosSummaryProvider(
    [](Ref &ref) {
        const ReportDateRange range = ref.watchSelect(
            reportDateRangeProvider, [](const ReportDateRange &period) { return period; });
        ref.watch(reportSourceProvider);
        auto repository = ref.watch(reportsRepositoryProvider);
        return loadPosSummaryAfterThisTurn(ref.lifeToken(), std::move(repository), range);
    },
    ProviderOptions{u"reportPosSummaryProvider"_s, true, reportPosStoreTags()});

const FutureProvider<CashMovementsReport> reportCashMovementsProvider(
    [](Ref &ref) {
        const ReportDateRange range = ref.watchSelect(
            reportDateRangeProvider, [](const ReportDateRange &period) { return period; });
        auto repository = ref.watch(reportsRepositoryProvider);
        const int page = ref.watch(reportCashMovementsPageProvider);
        std::optional<QString> session = ref.watch(reportCashMovementsSessionProvider);
        std::optional<QString> type = ref.watch(reportCashMovementsTypeProvider);
        return loadCashMovementsAfterThisTurn(ref.lifeToken(), std::move(repository), range, page,
                                              std::move(session), std::move(type));
    },
    ProviderOptions{u"reportCashMovementsProvider"_s, true, reportPosStoreTags()});

void submitReportCashMovementsSession(ProviderContainer &container, const QString &typed)
{
    const QString trimmed = typed.trimmed();
    container.notifier(reportCashMovementsSessionProvider)
        ->set(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    container.notifier(reportCashMovementsPageProvider)->set(1);
}

void chooseReportCashMovementsType(ProviderContainer &container, std::optional<QString> type)
{
    container.notifier(reportCashMovementsTypeProvider)->set(std::move(type));
    container.notifier(reportCashMovementsPageProvider)->set(1);
}

std::optional<QString> reportTillSessionId(const std::optional<SessionModel> &session)
{
    if (!session || session->id().isEmpty() || SessionModel::isOfflineId(session->id()))
        return std::nullopt;
    return session->id();
}

std::optional<QString> reportTillSessionId(ProviderContainer &container)
{
    return reportTillSessionId(container.read(currentSessionProvider));
}

QCoro::Task<TillReport> loadReportXReport(ProviderContainer &container,
                                          std::optional<QString> sessionId)
{
    const auto repository = container.read(reportsRepositoryProvider);
    auto request = repository->getXReport(std::move(sessionId));
    co_return TillReport::fromAnswer(co_await std::move(request));
}

QCoro::Task<TillReport> loadReportZReport(ProviderContainer &container, QString sessionId)
{
    const auto repository = container.read(reportsRepositoryProvider);
    auto request = repository->getZReport(std::move(sessionId));
    co_return TillReport::fromAnswer(co_await std::move(request));
}

QCoro::Task<ReportExportBytes> loadReportZReportPdf(ProviderContainer &container, QString sessionId,
                                                    std::optional<QString> paper)
{
    const auto repository = container.read(reportsRepositoryProvider);
    auto request = paper ? repository->getZReportPdf(std::move(sessionId), *paper)
                         : repository->getZReportPdf(std::move(sessionId));
    co_return co_await std::move(request);
}

} // namespace kelvra
