#pragma once
// The order history list without widgets: the restaurant's finished orders one server page at a
// time for a period of creation days, a search text and filters by status and order type.
// Loads may overlap; only the latest one started is applied. Also the small texts both
// history pages share (day, label form, money, moments).

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

class Clock;
class ProviderContainer;

// ---- the texts both history pages share ----

// The date as year-month-day digits joined by hyphens: "2026-03-24".
QString orderHistoryDay(const QDate &day);
// Split at "_", each word's first character upper-cased, joined by spaces: "gift_card" gives
// "Gift Card"; an empty word stays empty.
QString orderHistoryLabel(const QString &text);
// "-" without an amount, else the currency, a space and two decimals: "MVR 12.50".
QString orderHistoryMoney(const std::optional<std::int64_t> &cents, const QString &currency);
// "-" for a missing value; the text unchanged when it is no ISO 8601 moment; else the moment in
// local time as "Dec 14, 2026 3:05 PM".
QString orderHistoryTimestamp(const std::optional<QString> &text);
QString orderHistoryTimestamp(const QDateTime &moment);
// The order's own currency, else the selected store's, else "MVR".
QString orderHistoryCurrency(const std::optional<QString> &own, ProviderContainer &container);
// Whether a status chip shows in the error colours ("cancelled", "voided").
bool orderHistoryStatusIsError(const QString &status);
// The failure's one line for the diagnostic log, never the request's address or body.
QString orderHistoryFailureLogText(std::exception_ptr failure);
// Whether the failure is the server answering History with orders it may not hold.
bool orderHistoryBrokeContract(std::exception_ptr failure);

// ---- the list ----

// One entry of a filter: the label shown and the value sent (none: no filter).
struct OrderHistoryChoice {
    QString label;
    std::optional<QString> value;
};

// What one row shows.
struct OrderHistoryRow {
    QString orderId;
    QString orderNumber;
    // "#" + the order number.
    QString title;
    // The customer's name, else the guest's, else "Guest".
    QString customer;
    // Empty without a table.
    QString table;
    QString type;
    // The wire text of the status, for the chip.
    QString status;
    QString created;
    QString total;
};

class OrderHistoryController {
public:
    struct Ui {
        // Redraw from the controller's state.
        std::function<void()> changed;
    };

    static QString periodToday() { return QStringLiteral("Today"); }
    static QString periodYesterday() { return QStringLiteral("Yesterday"); }
    static QString periodLastSevenDays() { return QStringLiteral("Last 7 days"); }
    static QString periodCustomRange() { return QStringLiteral("Custom range"); }
    static QString loadFailedMessage()
    {
        return QStringLiteral("Order history could not be loaded. Check the connection and retry.");
    }
    static QString emptyMessage() { return QStringLiteral("No orders in this date range"); }

    // "All history", then completed, cancelled, closed, refunded, voided and paid.
    static const QList<OrderHistoryChoice> &statusChoices();
    // "All types", then every order type but bar and quick service.
    static const QList<OrderHistoryChoice> &typeChoices();
    static QStringList periods();

    // The container and the clock outlive the controller. Nothing loads until load() is called.
    OrderHistoryController(ProviderContainer &container, Clock &clock, Ui ui);
    ~OrderHistoryController();
    OrderHistoryController(const OrderHistoryController &) = delete;
    OrderHistoryController &operator=(const OrderHistoryController &) = delete;

    // Starts loading `page` with the present period, filters and search text.
    void load(int page = 1);
    // "Today", "Yesterday" or "Last 7 days", counted in calendar days of the clock's own time
    // (a day across a clock change is still one day), then page 1.
    void applyPreset(const QString &label);
    // The chosen days as "Custom range", then page 1.
    void applyCustomRange(const QDate &start, const QDate &end);
    void setStatus(std::optional<QString> status);
    void setType(std::optional<QString> type);
    // What the next load searches for; typing alone loads nothing.
    void setSearchText(const QString &text) { m_search = text; }
    void previousPage() { load(m_pageNumber - 1); }
    void nextPage() { load(m_pageNumber + 1); }
    // The page shown, again.
    void reload() { load(m_pageNumber); }

    QDate rangeStart() const { return m_start; }
    QDate rangeEnd() const { return m_end; }
    // The first and last day the custom range may take.
    static QDate firstSelectableDay() { return QDate(2000, 1, 1); }
    QDate today() const;
    const QString &period() const { return m_period; }
    const std::optional<QString> &status() const { return m_status; }
    const std::optional<QString> &type() const { return m_type; }
    const QString &searchText() const { return m_search; }
    const QList<RestaurantOrderModel> &orders() const { return m_orders; }
    QList<OrderHistoryRow> rows() const;
    int pageNumber() const { return m_pageNumber; }
    std::int64_t lastPage() const { return m_lastPage; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    std::uint64_t loadSerial() const { return m_loadSerial; }

    bool canGoBack() const;
    bool canGoForward() const;
    // "Page 2 of 3".
    QString pageText() const;
    // "Filters" while nothing differs from today's unfiltered list, else "Filters •".
    QString filtersButtonText() const;
    // "2026-03-24 - 2026-03-30".
    QString rangeText() const;
    // "Completed and cancelled checks · " and the range.
    QString periodLine() const;

private:
    QCoro::Task<> runLoad(int page, std::uint64_t serial);
    void notify();

    ProviderContainer &m_container;
    Clock &m_clock;
    Ui m_ui;
    QDate m_start;
    QDate m_end;
    QString m_period = periodToday();
    std::optional<QString> m_status;
    std::optional<QString> m_type;
    QString m_search;
    QList<RestaurantOrderModel> m_orders;
    int m_pageNumber = 1;
    std::int64_t m_lastPage = 1;
    std::uint64_t m_loadSerial = 0;
    bool m_loading = true;
    std::optional<QString> m_error;
    TaskScope m_scope;
};

} // namespace kelvra
