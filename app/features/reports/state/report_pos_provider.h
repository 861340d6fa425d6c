#pragma once
// The POS tab's reports: the till's summary for the period, its cash movements filtered by
// session and type and paged 50 at a time, and the X and Z reports of the current till session,
// read on each press (they are no entries and no refresh reloads them). The session filter and
// the page belong to the store and go with it; the type outlives the tab.

#include "data/models/reports/report_export.h"
#include "features/reports/state/report_orders_list_provider.h"
#include "features/reports/state/sales_report_rows.h"
#include "foundation/state/future_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace kelvra {

class ProviderContainer;
class SessionModel;

struct PosTopProductRow {
    QString title;
    // The quantity rounded to a whole number: "3" for 2.5.
    QString quantity;
    ReportMoneyCell revenue;
};

// Counts read 0 and texts "-" when missing; "sessions" is the answer's own, not its totals'.
struct PosSummaryReport {
    std::int64_t sessions = 0;
    std::int64_t orders = 0;
    std::int64_t voids = 0;
    std::int64_t noSale = 0;
    ReportMoneyCell grossSales = ReportMoneyCell::read(nullptr);
    ReportMoneyCell cashVariance = ReportMoneyCell::read(nullptr);
    QList<PosTopProductRow> topProducts;

    static PosSummaryReport fromAnswer(const Json &answer);
};

struct CashMovementRow {
    QString createdAt;
    QString type; // the code as sent, "cash_in"
    ReportMoneyCell amount;
    QString reason;
    QString sessionId;
    QString staffName;
};

struct CashMovementsReport {
    QList<CashMovementRow> rows;
    // The answer's paging; 0 of each without it.
    std::int64_t currentPage = 0;
    std::int64_t lastPage = 0;
    std::int64_t total = 0;

    // "Page 2 of 7  (312 rows)".
    QString pagingText() const;
    static CashMovementsReport fromAnswer(const Json &answer);
};

// A row of one of the X or Z report's tables: a gateway, status or movement type.
struct TillReportRow {
    QString name;
    std::int64_t count = 0;
    ReportMoneyCell total;
};

// An X or Z report as its dialog shows it. Texts as the server sent them ("-" when missing or
// empty), its moments in local time; "fiscal" only for a JSON true.
struct TillReport {
    QString reportType;
    bool fiscal = false;
    QString generatedAt;
    QString sessionId;
    QString sessionStatus;
    QString staffName;
    QString openedAt;
    QString closedAt;
    ReportMoneyCell openingFloat;
    ReportMoneyCell expectedCash;
    ReportMoneyCell actualCash;
    ReportMoneyCell cashDifference;
    QString orders;
    QString paidOrders;
    ReportMoneyCell grossSales;
    ReportMoneyCell netSales;
    ReportMoneyCell tax;
    ReportMoneyCell discounts;
    ReportMoneyCell tips;
    QString refundsCount;
    ReportMoneyCell refundsTotal;
    QList<TillReportRow> byPayment;
    QList<TillReportRow> byStatus;
    QList<TillReportRow> cashMovements;

    static TillReport fromAnswer(const Json &answer);
};

// Kept until the store changes.
extern const NotifierProvider<ReportOptionalTextChoice> reportCashMovementsSessionProvider;
extern const NotifierProvider<ReportNumberChoice> reportCashMovementsPageProvider;
// "cash_in", "cash_out", "drop" or "pickup"; none for any. Kept for the container's life.
extern const NotifierProvider<ReportOptionalTextChoice> reportCashMovementsTypeProvider;

// Dropped when nothing shows them. The summary follows the source too, though it does not send
// it; the movements follow the period and their filters.
extern const FutureProvider<PosSummaryReport> reportPosSummaryProvider;
extern const FutureProvider<CashMovementsReport> reportCashMovementsProvider;

// The tab's actions; each goes back to page 1. A session id of blanks filters on none.
void submitReportCashMovementsSession(ProviderContainer &container, const QString &typed);
void chooseReportCashMovementsType(ProviderContainer &container, std::optional<QString> type);

// The till session the X and Z reports are for: the current one, unless the device knows it only
// by the id it made offline, which the server has never heard of.
std::optional<QString> reportTillSessionId(const std::optional<SessionModel> &session);
std::optional<QString> reportTillSessionId(ProviderContainer &container);

// Read on each call; failures reach the caller. Without a session the X report is the server's
// choice.
QCoro::Task<TillReport> loadReportXReport(ProviderContainer &container,
                                          std::optional<QString> sessionId);
QCoro::Task<TillReport> loadReportZReport(ProviderContainer &container, QString sessionId);
// "a4" unless `paper` is given.
QCoro::Task<ReportExportBytes> loadReportZReportPdf(ProviderContainer &container, QString sessionId,
                                                    std::optional<QString> paper);

} // namespace kelvra
