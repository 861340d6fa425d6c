#pragma once
// The drawer session history without widgets: the selected restaurant's drawer sessions one
// server page at a time, filtered by status and by a range of calendar days, in the order the
// server sends them. Every load raises a generation and only an answer whose generation is
// still current is applied, so the latest load wins; a change of restaurant (store or backend
// kind) raises it at once, so nothing of the old restaurant lands, then page 1 of the new one
// loads after the next frame with the same filters. Also what a row and the details show of
// one session entry (a JSON map read by key; a missing currency or summary reads as empty).

#include "data/repositories/restaurant/cash_drawer_repository.h"
#include "features/restaurant/payments/state/cash_report.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

// Whole calendar days, both ends included.
struct CashDrawerHistoryRange {
    QDate first;
    QDate last;
    bool operator==(const CashDrawerHistoryRange &) const = default;
};

// What one row of the list shows.
struct CashDrawerHistoryRow {
    QString id;
    // "status" is exactly "open"; every other value shows as closed.
    bool open = false;
    // "Open • Fathimath Zahir", "Closed • Staff" without a name.
    QString title;
    // The opening time; the currency and time zone; the expected and, once counted, the
    // counted amount.
    QStringList lines;
    bool operator==(const CashDrawerHistoryRow &) const = default;
};
CashDrawerHistoryRow cashDrawerHistoryRow(const CashDrawerHistoryEntry &entry);

// What the details dialog shows of one session entry.
struct CashDrawerSessionDetails {
    QString id;
    // "Session <id>".
    QString heading;
    // "Opened <time>".
    QString opened;
    // "Closed <time>" when "closed_at" is not null.
    std::optional<QString> closed;
    QList<CashReconciliationRow> figures;
    // "Notes: …" and "Manager approval: <id>" when present.
    std::optional<QString> notes;
    std::optional<QString> approval;
    // The Z report for a closed session, else the X report.
    bool finalReport = false;
    // "Z report / print" or "X report / print".
    QString reportLabel;
    // Open, and the drawer lets this staff member manage it.
    bool canForceClose = false;
};
CashDrawerSessionDetails cashDrawerSessionDetails(const CashDrawerHistoryEntry &entry,
                                                  bool canManage);

// The entry's "currency" when it is text, else the empty text.
QString cashDrawerHistoryCurrency(const CashDrawerHistoryEntry &entry);

class CashDrawerHistoryController {
public:
    struct Ui {
        // Redraw from the controller's state.
        std::function<void()> changed;
        // The screen is still shown; a load or a restaurant reload while it is not does nothing.
        std::function<bool()> shown;
    };

    static QString emptyMessage() { return QStringLiteral("No sessions match these filters."); }
    static QString invalidAnswerMessage()
    {
        return QString::fromLatin1(kCashDrawerHistoryInvalidMessage);
    }
    // The first day the range may start on.
    static QDate firstSelectableDay() { return QDate(2020, 1, 1); }

    // The container outlives the controller. Nothing loads until load() is called.
    CashDrawerHistoryController(ProviderContainer &container, Ui ui);
    ~CashDrawerHistoryController();
    CashDrawerHistoryController(const CashDrawerHistoryController &) = delete;
    CashDrawerHistoryController &operator=(const CashDrawerHistoryController &) = delete;

    // Loads the current page with the current filters; completes when its answer was applied
    // or dropped. Never throws: a failure lands in error().
    QCoro::Task<> load();
    // load() without waiting (pull to refresh, "Retry").
    void reload();
    // Each sets its filter, returns to page 1 and loads.
    void setStatus(std::optional<QString> status);
    QCoro::Task<> setRange(CashDrawerHistoryRange range);
    void clearRange();
    void previousPage();
    void nextPage();

    int page() const { return m_page; }
    int lastPage() const { return m_lastPage; }
    std::uint64_t generation() const { return m_generation; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &status() const { return m_status; }
    const std::optional<CashDrawerHistoryRange> &range() const { return m_range; }
    const QList<CashDrawerHistoryEntry> &entries() const { return m_entries; }
    QList<CashDrawerHistoryRow> rows() const;

    // The chips and "Date range" wait while a load runs; "Clear dates" does not.
    bool filtersEnabled() const { return !m_loading; }
    bool canGoBack() const { return !m_loading && m_page > 1; }
    bool canGoForward() const { return !m_loading && m_page < m_lastPage; }
    // "Page 2 of 4".
    QString pageText() const;
    // No rows, no load running and no error.
    bool showsEmpty() const { return m_entries.isEmpty() && !m_loading && !m_error; }

private:
    void notify();
    bool shown() const;
    void restaurantChanged();
    void startLoad();

    ProviderContainer &m_container;
    Ui m_ui;
    int m_page = 1;
    int m_lastPage = 1;
    std::uint64_t m_generation = 0;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<QString> m_status;
    std::optional<CashDrawerHistoryRange> m_range;
    QList<CashDrawerHistoryEntry> m_entries;
    Subscription m_restaurantWatch;
    TaskScope m_scope;
};

} // namespace kelvra
