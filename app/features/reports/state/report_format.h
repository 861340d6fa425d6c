#pragma once
// What the report screens show of an answer, without widgets: the report money format, the
// change against the previous period, day and hour labels, payment method names, the server's
// notices, the bar chart's geometry and the tab host's list of tabs.

#include "data/models/report_category.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

class AuthState;

// The store's code and one space before the amount, two decimals, United States grouping,
// the minus before the code: "MVR 1,234.50", "-MVR 12.00".
class ReportMoneyFormat {
public:
    // "MVR" when the store names none.
    explicit ReportMoneyFormat(const std::optional<QString> &currency);
    static ReportMoneyFormat of(const AuthState &auth);
    // The code as given, an empty one too.
    static ReportMoneyFormat withCode(QString code);

    QString cents(std::int64_t cents) const;
    QString amount(double amount) const;
    const QString &code() const { return m_code; }

private:
    QString m_code;
};

// "-" for null; a number or numeric text formatted; any other text shown as it came.
QString formatMoney(const ReportMoneyFormat &format, const Json &value);

// "vs prev: +25.0%", "vs prev: new", "vs prev: 0%"; none without a previous figure. Compared
// against |previous| so a smaller loss reads as a rise.
std::optional<QString> reportDelta(std::int64_t current, std::optional<std::int64_t> previous);

// "3/14" for a date or date-time; else characters 6 to 10 of a longer text, or the text.
QString reportShortDate(const QString &text);
// The bucket's hour, else its label, else its position "02h".
QString reportHourLabel(int index, const Json &bucket);
// "bank_transfer" -> "Bank Transfer".
QString humanizeGateway(const QString &key);

// The warnings an answer carries about estimated costs and cut previews, in order.
QStringList reportDataNotices(const Json &report);
// A report's notices as reportDataNotices tells them; none when the answer is no map.
QStringList reportMapNotices(const Json &report);

// The bar chart's layout in a box `width` wide and `height` tall.
struct SeriesBarLayout {
    double slot = 0;
    double barWidth = 0;
    int labelStep = 1;
    double top = 0;
    // One per point: the bar (empty for a value at or below 0), its label shown or not.
    QList<QRectF> bars;
    QList<bool> labelShown;
};
inline constexpr double kSeriesBarLabelSpace = 24;
SeriesBarLayout seriesBarLayout(const QList<double> &values, double width, double height);
// The point under x, or -1 outside the chart.
int seriesBarAt(const SeriesBarLayout &layout, double x);

// "1/31/2025 3:07 PM": an ISO 8601 date-time in local time; "-" when missing; a text that is no
// date-time as it came.
QString reportDateTime(const Json &value);

// The orders list's figures and table of one answer as shown: counts and amounts of its
// totals, and one row per order, or per order line when grouped by line.
struct ReportOrdersListView {
    QString orders;
    QString lines;
    QString units;
    QString subtotal;
    QString discounts;
    QString tax;
    QString shipping;
    QString tip;
    QString total;
    QList<QStringList> rows;
};

// The paging of a paged report: the answer's page (else the one asked), its last page (else
// 1), its row count (else the rows of this page), and "Page 2 of 7  (312 orders)".
struct ReportPaging {
    std::int64_t current = 1;
    std::int64_t last = 1;
    std::int64_t total = 0;
    QString text;
    bool hasPrevious() const { return current > 1; }
    bool hasNext() const { return current < last; }
};
ReportPaging reportPaging(const Json &answer, const char *rowsMember, std::int64_t askedPage,
                          const QString &rowsWord);

// "12.50%": two decimals of any number or numeric text; 0.00% otherwise.
QString reportPercent(const Json &value);

// A tab of the reports screen: its title, its scope and the name its page is built under.
struct ReportTabEntry {
    QString title;
    ReportCategory category;
    QString screen;
};
// The host's tabs in order, each only to its scope; "Insurance" third when the store has it.
QList<ReportTabEntry> reportTabsFor(const AuthState &auth, bool insuranceEnabled);

} // namespace kelvra
