#include "features/restaurant/insights/state/analytics_provider.h"

#include "data/api/restaurant/analytics_v2_api.h"
#include "data/api/restaurant/analytics_v2_api_provider.h"
#include "data/models/restaurant/service_board_records.h"
#include "data/models/restaurant/tip_records.h"
#include "features/restaurant/common/state/restaurant_request_failure.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/settle.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QString analyticsDay(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

// The first of `keys` that is present and not null; null when none is.
const Json &firstPresent(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return value;
    }
    static const Json absent;
    return absent;
}

// The answer's "data" member when it is present, else the answer; an object or nothing.
Json objectOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    return serviceboard::asMap(data.is_null() ? answer : data);
}

double numberAt(const Json &object, std::initializer_list<const char *> keys)
{
    return tipsNumber(firstPresent(object, keys));
}

double nestedNumber(const Json &object, const char *outer, const char *inner)
{
    return tipsNumber(json::member(serviceboard::asMap(json::member(object, outer)), inner));
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// A whole number without a fraction; any other in its shortest form.
QString plainNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

AnalyticsState freshState(AnalyticsRange range)
{
    AnalyticsState state;
    state.range = std::move(range);
    return state;
}

} // namespace

AnalyticsRange analyticsDefaultRange(const QDate &today)
{
    return AnalyticsRange{analyticsDay(today.addDays(-6)), analyticsDay(today)};
}

std::array<AnalyticsTile, 4> analyticsSalesTiles(const Json &summary)
{
    const Json &refunds = json::member(summary, "refunds_total");
    AnalyticsTile refundTile =
        refunds.is_null()
            ? AnalyticsTile{u"Not available"_s, u"Refunds"_s,
                            u"Refund totals are not provided by this report."_s}
            : AnalyticsTile{fixed(tipsNumber(refunds), 2), u"Refunds"_s, u"Refund total"_s};
    return {{{fixed(nestedNumber(summary, "revenue", "gross"), 2), u"Revenue"_s, QString()},
             {fixed(nestedNumber(summary, "orders", "total"), 0), u"Orders"_s, QString()},
             {fixed(nestedNumber(summary, "averages", "check"), 2), u"AOV"_s, QString()},
             std::move(refundTile)}};
}

QList<AnalyticsBar> analyticsHourlyBars(const Json &pattern)
{
    QList<AnalyticsBar> bars;
    for (const Json &entry :
         serviceboard::asList(firstPresent(pattern, {"hourly_data", "data", "hours", "hourly"}))) {
        const Json &revenue = json::member(entry, "revenue");
        bars.append({tipsNumber(revenue.is_null() ? json::member(entry, "amount") : revenue),
                     serviceboard::firstText(entry, {"hour"}).value_or(QString())});
    }
    return bars;
}

QList<double> analyticsBarHeights(const QList<AnalyticsBar> &bars, double height)
{
    double scale = 0;
    for (const AnalyticsBar &bar : bars)
        scale = std::max(scale, bar.value);
    QList<double> heights;
    for (const AnalyticsBar &bar : bars)
        // A negative value draws nothing rather than below the base line.
        heights.append(scale > 0 ? std::max(0.0, bar.value / scale * height) : 0.0);
    return heights;
}

double analyticsChartWidth(int bars, double cardWidth, double textScale)
{
    return std::max(cardWidth, bars * 26.0 * textScale);
}

QList<AnalyticsPaymentRow> analyticsPaymentRows(const Json &mix)
{
    QList<AnalyticsPaymentRow> rows;
    for (const Json &entry :
         serviceboard::asList(firstPresent(mix, {"by_method", "data", "methods", "payments"}))) {
        const double percentage = numberAt(entry, {"percentage", "pct"});
        rows.append({serviceboard::firstText(entry, {"method"}).value_or(u"other"_s),
                     std::clamp(percentage / 100.0, 0.0, 1.0),
                     fixed(numberAt(entry, {"amount", "total"}), 2)});
    }
    return rows;
}

QList<AnalyticsSeller> analyticsTopSellers(const Json &performance)
{
    QList<AnalyticsSeller> sellers;
    for (const Json &entry :
         serviceboard::asList(firstPresent(performance, {"top_sellers", "data", "items", "top"}))) {
        if (sellers.size() == 10)
            break;
        sellers.append({serviceboard::firstText(entry, {"name"}).value_or(u"Item"_s),
                        plainNumber(numberAt(entry, {"quantity", "qty"})) + u" sold"_s,
                        fixed(numberAt(entry, {"revenue", "total"}), 2)});
    }
    return sellers;
}

std::array<int, 4> analyticsEngineeringCounts(const QList<Json> &items)
{
    std::array<int, 4> counts{};
    for (const Json &item : items) {
        const Json &classification = json::member(item, "classification");
        if (!classification.is_string())
            continue;
        const std::string kind = classification.get<std::string>();
        if (kind == "star")
            ++counts[0];
        else if (kind == "plow_horse")
            ++counts[1];
        else if (kind == "puzzle")
            ++counts[2];
        else if (kind == "dog")
            ++counts[3];
    }
    return counts;
}

std::array<AnalyticsTile, 3> analyticsLaborTiles(const Json &labor)
{
    const auto whole = [](double value) {
        return QString::number(static_cast<qint64>(std::llround(value)));
    };
    return {{{whole(nestedNumber(labor, "hours", "total")), u"Hours"_s, QString()},
             {whole(nestedNumber(labor, "cost", "total")), u"Cost"_s, QString()},
             {whole(nestedNumber(labor, "metrics", "labor_percentage")), u"Labor %"_s, QString()}}};
}

AnalyticsNotifier::AnalyticsNotifier(ProviderContainer &container, AnalyticsRange range)
    : Notifier<AnalyticsState>(freshState(std::move(range)))
    , m_container(container)
{}

QCoro::Task<> AnalyticsNotifier::load()
{
    const std::optional<QString> restaurant = m_container.read(selectedRestaurantIdProvider);
    if (!restaurant) {
        AnalyticsState none = freshState(state().range);
        none.error = u"Select a restaurant to continue."_s;
        setState(std::move(none));
        co_return;
    }
    const std::uint64_t ticket = ++m_loads;
    const LifeToken life = lifeToken();
    AnalyticsState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto api = m_container.read(analyticsV2ApiProvider);
    const QString from = state().range.startDate;
    const QString to = state().range.endDate;
    std::exception_ptr failure;
    const Json none = Json::object();
    auto summary = settle(api->salesSummary(from, to), failure, none);
    auto hourly = settle(api->salesHourlyPattern(from, to), failure, none);
    auto days = settle(api->salesDayOfWeek(from, to), failure, none);
    auto payments = settle(api->salesPayments(from, to), failure, none);
    auto performance = settle(api->menuPerformance(from, to), failure, none);
    auto engineering = settle(api->menuEngineering(from, to), failure, none);
    auto labor = settle(api->laborSummary(from, to), failure, none);
    const Json answers[] = {co_await std::move(summary),     co_await std::move(hourly),
                            co_await std::move(days),        co_await std::move(payments),
                            co_await std::move(performance), co_await std::move(engineering),
                            co_await std::move(labor)};
    // An older load, a replaced holder or another restaurant's answers land nowhere.
    if (!life || ticket != m_loads || m_container.read(selectedRestaurantIdProvider) != restaurant)
        co_return;
    AnalyticsState done = state();
    done.isLoading = false;
    if (failure) {
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return;
    }
    done.salesSummary = objectOf(answers[0]);
    done.hourlyPattern = objectOf(answers[1]);
    done.dayOfWeek = objectOf(answers[2]);
    done.paymentMix = objectOf(answers[3]);
    done.menuPerformance = objectOf(answers[4]);
    const Json matrix = serviceboard::asMap(json::member(objectOf(answers[5]), "matrix"));
    done.menuEngineering.clear();
    for (const char *kind : {"stars", "plow_horses", "puzzles", "dogs"})
        done.menuEngineering.append(serviceboard::asList(json::member(matrix, kind)));
    done.laborSummary = objectOf(answers[6]);
    done.hasLoaded = true;
    setState(std::move(done));
}

QCoro::Task<> AnalyticsNotifier::setRange(AnalyticsRange range)
{
    const QDate start = QDate::fromString(range.startDate, u"yyyy-MM-dd"_s);
    const QDate end = QDate::fromString(range.endDate, u"yyyy-MM-dd"_s);
    if (!start.isValid() || !end.isValid() || start > end) {
        AnalyticsState refused = state();
        refused.error = rangeOrderMessage();
        setState(std::move(refused));
        co_return;
    }
    setState(freshState(std::move(range)));
    auto loading = load();
    co_await std::move(loading);
}

void AnalyticsNotifier::clearError()
{
    if (!state().error)
        return;
    AnalyticsState cleared = state();
    cleared.error.reset();
    setState(std::move(cleared));
}

// Made again, with the default range, for every restaurant selected; store-scoped, so a store
// change drops it with the rest.
const NotifierProvider<AnalyticsNotifier> analyticsProvider(
    [](Ref &ref) {
        ref.watch(selectedRestaurantIdProvider);
        ref.watch(analyticsV2ApiProvider);
        const QDate today = ref.read(clockProvider)->now().toLocalTime().date();
        return std::make_shared<AnalyticsNotifier>(ref.container(), analyticsDefaultRange(today));
    },
    ProviderOptions{u"analyticsProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
