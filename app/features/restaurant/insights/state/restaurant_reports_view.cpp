#include "features/restaurant/insights/state/restaurant_reports_view.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/file_save.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QString reportDayText(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

qsizetype reportColumnOf(const OperationalReportSection &section, const QString &key)
{
    for (qsizetype i = 0; i < section.columns.size(); ++i) {
        if (section.columns[i].key == key)
            return i;
    }
    return -1;
}

// A file name piece with no separator left in it.
QString reportNamePiece(QString text)
{
    text.replace(u'/', u'_');
    text.replace(u'\\', u'_');
    return text;
}

} // namespace

QString restaurantReportMoney(std::int64_t cents, const QString &currency)
{
    return currency + u' ' + formatAmountSeparatedCents(cents, u","_s, u"."_s);
}

QString restaurantReportNumber(double value, bool writtenWhole)
{
    if (!std::isfinite(value))
        return u"0"_s;
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value)) + (writtenWhole ? QString() : u".0"_s);
    char text[64];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    return QString::fromLatin1(text, written.ptr - text);
}

QString restaurantReportChange(const std::optional<double> &percent, bool writtenWhole)
{
    if (!percent)
        return u"No percentage baseline"_s;
    return (*percent >= 0 ? u"+"_s : QString()) + restaurantReportNumber(*percent, writtenWhole) +
           u'%';
}

QString restaurantReportPeriodLine(const OperationalReport &report)
{
    return reportDayText(report.from) + u" to "_s + reportDayText(report.to) + u" · "_s +
           report.timezone + u" · "_s + report.currency;
}

QString restaurantReportComparisonLine(const OperationalReport &report)
{
    const OperationalReportComparison &previous = report.comparison;
    return u"Previous "_s + reportDayText(previous.from) + u" to "_s + reportDayText(previous.to) +
           u": "_s + restaurantReportMoney(previous.netSalesCents, report.currency) +
           u" net sales · "_s +
           restaurantReportChange(previous.changePercent, previous.changeWhole);
}

QList<RestaurantReportTile> restaurantReportTiles(const OperationalReport &report)
{
    const OperationalReportSummary &s = report.summary;
    const auto money = [&report](std::int64_t cents) {
        return restaurantReportMoney(cents, report.currency);
    };
    return {{u"Net sales"_s, money(s.netSalesCents)},
            {u"Orders"_s, restaurantReportNumber(s.orders, s.ordersWhole)},
            {u"Average check"_s, money(s.averageCheckCents)},
            {u"Covers"_s, restaurantReportNumber(s.covers, s.coversWhole)},
            {u"Order totals"_s, money(s.totalCents)},
            {u"Collections"_s, money(s.collectionsCents)},
            {u"Refunds"_s, money(s.refundsCents)},
            {u"Net collections"_s, money(s.netCollectionsCents)}};
}

int restaurantReportTilesPerRow(int width)
{
    return width >= 1000 ? 4 : width >= 600 ? 3 : 2;
}

RestaurantReportFilter restaurantReportToday(const RestaurantReportFilter &filter)
{
    RestaurantReportFilter out = filter;
    out.fromDate.reset();
    out.toDate.reset();
    return out;
}

RestaurantReportFilter restaurantReportLastDays(const RestaurantReportFilter &filter, int days,
                                                const QDate &today)
{
    RestaurantReportFilter out = filter;
    out.fromDate = reportDayText(today.addDays(-(days - 1)));
    out.toDate = reportDayText(today);
    return out;
}

bool restaurantReportIsLastDays(const RestaurantReportFilter &filter, int days, const QDate &today)
{
    const RestaurantReportFilter chosen = restaurantReportLastDays(filter, days, today);
    return filter.fromDate == chosen.fromDate && filter.toDate == chosen.toDate;
}

bool restaurantReportRangeFits(const QDate &first, const QDate &last)
{
    return first.isValid() && last.isValid() && first <= last && first.daysTo(last) < 93;
}

int restaurantReportPageInUse(int page, qsizetype rows)
{
    if (rows <= 0)
        return 0;
    const int last = int((rows - 1) / kRestaurantReportPageRows);
    return std::clamp(page, 0, last);
}

QString restaurantReportFooter(qsizetype rows, int pageInUse)
{
    return QString::number(rows) + u" rows · Page "_s + QString::number(pageInUse + 1);
}

bool restaurantReportHasNextPage(int pageInUse, qsizetype rows)
{
    return qsizetype(pageInUse + 1) * kRestaurantReportPageRows < rows;
}

QString restaurantReportCellText(const OperationalReportColumn &column,
                                 const OperationalReportCell &cell, const QString &currency)
{
    switch (column.kind) {
    case OperationalReportColumn::Kind::money:
        return restaurantReportMoney(cell.cents, currency);
    case OperationalReportColumn::Kind::number:
        return restaurantReportNumber(cell.number, cell.numberWhole);
    case OperationalReportColumn::Kind::text:
        break;
    }
    return cell.text;
}

RestaurantReportTrend restaurantReportTrend(const OperationalReportSection &section,
                                            const QString &currency)
{
    RestaurantReportTrend trend;
    const qsizetype sales = reportColumnOf(section, u"net_sales"_s);
    if (sales < 0)
        return trend;
    qsizetype label = reportColumnOf(section, u"date"_s);
    if (label < 0)
        label = reportColumnOf(section, u"hour"_s);
    // The trend reads net sales as money; a section that words them otherwise draws none.
    if (section.columns[sales].kind != OperationalReportColumn::Kind::money)
        return trend;
    const auto centsOf = [sales](const QList<OperationalReportCell> &row) {
        return row[sales].cents;
    };
    QList<const QList<OperationalReportCell> *> active;
    std::int64_t scale = 0;
    for (const QList<OperationalReportCell> &row : section.rows) {
        const std::int64_t cents = centsOf(row);
        if (cents == 0)
            continue;
        active.append(&row);
        scale = std::max(scale, cents < 0 ? -cents : cents);
    }
    trend.cut = active.size() > kRestaurantReportTrendRows;
    for (qsizetype i = 0; i < std::min<qsizetype>(active.size(), kRestaurantReportTrendRows); ++i) {
        const QList<OperationalReportCell> &row = *active[i];
        const std::int64_t cents = centsOf(row);
        RestaurantReportBar bar;
        if (label >= 0)
            bar.label = restaurantReportCellText(section.columns[label], row[label], currency);
        bar.fraction = scale == 0 ? 0 : double(cents < 0 ? -cents : cents) / double(scale);
        bar.amount = restaurantReportMoney(cents, currency);
        trend.bars.append(bar);
    }
    return trend;
}

RestaurantReportBarGeometry restaurantReportBarGeometry(int index, double fraction, int width)
{
    constexpr double labelWidth = 85;
    constexpr double amountWidth = 120;
    constexpr double gap = 8;
    constexpr double barHeight = 8;
    const double top = double(index) * kRestaurantReportBarRowHeight;
    const double rowHeight = kRestaurantReportBarRowHeight;
    RestaurantReportBarGeometry g;
    g.label = QRectF(0, top, labelWidth, rowHeight);
    const double trackLeft = labelWidth + gap;
    const double trackWidth = std::max(0.0, double(width) - trackLeft - gap - amountWidth);
    g.track = QRectF(trackLeft, top + (rowHeight - barHeight) / 2, trackWidth, barHeight);
    g.bar =
        QRectF(g.track.topLeft(), QSizeF(trackWidth * std::clamp(fraction, 0.0, 1.0), barHeight));
    g.amount = QRectF(g.track.right() + gap, top, amountWidth, rowHeight);
    return g;
}

QString restaurantReportFileName(const QString &restaurant, const QString &section,
                                 const QDate &from, const QDate &to)
{
    return cleanFileName(u"restaurant_"_s + reportNamePiece(restaurant) + u'_' +
                             reportNamePiece(section) + u'_' + reportDayText(from) + u'_' +
                             reportDayText(to) + u".csv"_s,
                         u"csv"_s, u"restaurant_report"_s);
}

QString restaurantReportErrorText(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &refused) {
        const std::optional<HttpResponse> &response = refused.response();
        if (response && response->body.is_object()) {
            const Json &message = json::member(response->body, "message");
            if (!message.is_null())
                return message.is_string() ? json::toQString(message)
                                           : QString::fromStdString(message.dump());
            const QString own = refused.message().value_or(QString());
            return own.isEmpty() ? u"Report request failed."_s : own;
        }
        return failureSentence(failure);
    } catch (const FormatException &format) {
        return u"FormatException: "_s + format.message();
    } catch (const std::logic_error &state) {
        return u"Bad state: "_s + QString::fromUtf8(state.what());
    } catch (...) {
    }
    return failureSentence(failure);
}

} // namespace kelvra
