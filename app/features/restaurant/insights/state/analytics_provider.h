#pragma once
// The restaurant's analytics for a range of days: seven answers loaded together and read
// leniently for the page's six cards. The holder belongs to one restaurant (made again, with
// the default range, when another is selected) and outlives the page, so reopening it shows
// the last figures at once. Only the newest load lands, and never for a replaced holder or
// another restaurant; a failed one keeps the figures before it.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <cstdint>
#include <optional>

namespace kelvra {

class ProviderContainer;

// Two days as "yyyy-MM-dd", both included.
struct AnalyticsRange {
    QString startDate;
    QString endDate;
    bool operator==(const AnalyticsRange &) const = default;
};

// Today by the clock and the six calendar days before it, counted by date, so the week after a
// clock change still has seven days.
AnalyticsRange analyticsDefaultRange(const QDate &today);

struct AnalyticsState {
    AnalyticsRange range;
    Json salesSummary = Json::object();
    Json hourlyPattern = Json::object();
    Json dayOfWeek = Json::object();
    Json paymentMix = Json::object();
    Json menuPerformance = Json::object();
    QList<Json> menuEngineering;
    Json laborSummary = Json::object();
    bool isLoading = false;
    bool hasLoaded = false;
    std::optional<QString> error;
    bool operator==(const AnalyticsState &) const = default;
};

// What the cards show, read from the state.
struct AnalyticsTile {
    QString value;
    QString label;
    QString tooltip;
};
// "Revenue", "Orders", "AOV" and "Refunds" ("Not available" when the server sends none).
std::array<AnalyticsTile, 4> analyticsSalesTiles(const Json &summary);
struct AnalyticsBar {
    double value = 0;
    QString label;
};
// The hourly entries: each one's revenue (else amount) under its hour.
QList<AnalyticsBar> analyticsHourlyBars(const Json &pattern);
// Each bar's height within `height`: its share of the largest value (at least 0); none when
// every value is 0 or less.
QList<double> analyticsBarHeights(const QList<AnalyticsBar> &bars, double height);
// The chart's width: the card's, or 26 (times the text scale) per bar when that is wider.
double analyticsChartWidth(int bars, double cardWidth, double textScale);
struct AnalyticsPaymentRow {
    QString method;
    // Of the bar, held between 0 and 1.
    double share = 0;
    QString amount;
};
QList<AnalyticsPaymentRow> analyticsPaymentRows(const Json &mix);
struct AnalyticsSeller {
    QString name;
    QString sold;
    QString revenue;
};
// The first ten.
QList<AnalyticsSeller> analyticsTopSellers(const Json &performance);
// The items whose own classification is "star", "plow_horse", "puzzle" and "dog".
std::array<int, 4> analyticsEngineeringCounts(const QList<Json> &items);
// "Hours", "Cost" and "Labor %", each rounded to a whole number.
std::array<AnalyticsTile, 3> analyticsLaborTiles(const Json &labor);

class AnalyticsNotifier final : public Notifier<AnalyticsState> {
public:
    static QString rangeOrderMessage()
    {
        return QStringLiteral("Start date must be on or before end date.");
    }

    // `container` outlives the holder.
    AnalyticsNotifier(ProviderContainer &container, AnalyticsRange range);

    // Never throws.
    QCoro::Task<> load();
    // A range of two real days in order starts afresh and loads; any other keeps what is shown
    // under the range error.
    QCoro::Task<> setRange(AnalyticsRange range);
    void clearError();

private:
    ProviderContainer &m_container;
    std::uint64_t m_loads = 0;
};

extern const NotifierProvider<AnalyticsNotifier> analyticsProvider;

} // namespace kelvra
