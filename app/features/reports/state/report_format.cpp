#include "features/reports/state/report_format.h"

#include "data/models/reports/report_values.h"
#include "foundation/utils/format/formatting.h"
#include "session/auth_state.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

using reports::asDouble;
using reports::asInt;
using reports::asMap;
using reports::textForm;

ReportMoneyFormat::ReportMoneyFormat(const std::optional<QString> &currency)
    : m_code(currency && !currency->trimmed().isEmpty() ? currency->trimmed() : u"MVR"_s)
{}

ReportMoneyFormat ReportMoneyFormat::of(const AuthState &auth)
{
    const std::optional<StoreModel> &store = auth.selectedStore();
    return ReportMoneyFormat(store ? store->currency() : std::nullopt);
}

ReportMoneyFormat ReportMoneyFormat::withCode(QString code)
{
    ReportMoneyFormat format(std::nullopt);
    format.m_code = std::move(code);
    return format;
}

QString ReportMoneyFormat::cents(std::int64_t cents) const
{
    // A long report formats tens of thousands of amounts: the digits go into one buffer from
    // the end (two decimals, the point, a comma every three digits), then into one text.
    const bool negative = cents < 0;
    auto magnitude = static_cast<std::uint64_t>(negative ? subtractCents(0, cents) : cents);
    constexpr int kSize = 32; // 19 digits, 6 commas and the point at most
    char16_t digits[kSize];
    int at = kSize;
    for (int decimal = 0; decimal < 2; ++decimal) {
        digits[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    digits[--at] = u'.';
    int grouped = 0;
    do {
        if (grouped == 3) {
            digits[--at] = u',';
            grouped = 0;
        }
        digits[--at] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
        ++grouped;
    } while (magnitude > 0);
    QString text;
    text.reserve(1 + m_code.size() + 1 + (kSize - at));
    if (negative)
        text += u'-';
    text += m_code;
    text += u' ';
    text += QStringView(digits + at, kSize - at);
    return text;
}

QString ReportMoneyFormat::amount(double amount) const
{
    return cents(toCents(amount));
}

QString formatMoney(const ReportMoneyFormat &format, const Json &value)
{
    if (value.is_null())
        return u"-"_s;
    if (value.is_number())
        return format.amount(asDouble(value));
    const QString text = textForm(value);
    if (const std::optional<double> parsed = json::parseRealText(text.trimmed()))
        return format.amount(*parsed);
    return text;
}

std::optional<QString> reportDelta(std::int64_t current, std::optional<std::int64_t> previous)
{
    if (!previous)
        return std::nullopt;
    if (*previous == 0)
        return current == 0 ? u"vs prev: 0%"_s : u"vs prev: new"_s;
    const double change =
        (double(current) - double(*previous)) / std::fabs(double(*previous)) * 100.0;
    const double tenths = std::round(change * 10.0) / 10.0;
    QString number = QString::number(tenths, 'f', 1);
    if (number == u"-0.0"_s)
        number = u"0.0"_s;
    return u"vs prev: "_s + (change > 0 ? u"+"_s : QString()) + number + u"%"_s;
}

QString reportShortDate(const QString &text)
{
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid()) {
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
        if (moment.isValid())
            date = moment.date();
    }
    if (date.isValid())
        return u"%1/%2"_s.arg(date.month()).arg(date.day());
    if (text.size() > 10)
        return text.mid(5, 5);
    return text;
}

QString reportHourLabel(int index, const Json &bucket)
{
    const Json &hour = json::member(bucket, "hour");
    if (!hour.is_null())
        return textForm(hour);
    const Json &label = json::member(bucket, "label");
    if (!label.is_null())
        return textForm(label);
    return u"%1h"_s.arg(index, 2, 10, QChar(u'0'));
}

QString humanizeGateway(const QString &key)
{
    static const QRegularExpression separators(u"[_\\s]+"_s);
    QStringList words;
    for (const QString &piece : key.split(separators, Qt::SkipEmptyParts))
        words.append(piece.left(1).toUpper() + piece.mid(1).toLower());
    return words.join(u' ');
}

QString reportDateTime(const Json &value)
{
    if (value.is_null())
        return u"-"_s;
    const QString text = textForm(value);
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        return text;
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(at.toLocalTime(), u"M/d/yyyy h:mm AP"_s);
}

namespace {

ReportPaging reportPagingOf(const Json &pagination, const Json &rows, std::int64_t askedPage,
                            const QString &rowsWord)
{
    const auto present = [&pagination](const char *key) {
        return !json::member(pagination, key).is_null();
    };
    ReportPaging paging;
    paging.current =
        present("current_page") ? asInt(json::member(pagination, "current_page")) : askedPage;
    paging.last = present("last_page") ? asInt(json::member(pagination, "last_page")) : 1;
    paging.total = present("total") ? asInt(json::member(pagination, "total"))
                                    : (rows.is_array() ? std::int64_t(rows.size()) : 0);
    paging.text = u"Page "_s + QString::number(paging.current) + u" of "_s +
                  QString::number(paging.last) + u"  ("_s + QString::number(paging.total) + u' ' +
                  rowsWord + u')';
    return paging;
}

} // namespace

ReportPaging reportPaging(const Json &answer, const char *rowsMember, std::int64_t askedPage,
                          const QString &rowsWord)
{
    const Json &data = asMap(json::member(answer, "data"));
    return reportPagingOf(asMap(json::member(data, "pagination")), json::member(data, rowsMember),
                          askedPage, rowsWord);
}

QString reportPercent(const Json &value)
{
    return QString::number(asDouble(value), 'f', 2) + u'%';
}

namespace {

QString noticeDecimal(double value)
{
    QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 3);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

const Json *firstPresent(std::initializer_list<const Json *> values)
{
    for (const Json *value : values) {
        if (value && !value->is_null())
            return value;
    }
    return nullptr;
}

bool noticeFlagSet(const Json *value)
{
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_string())
        return value->get<std::string>() == "true";
    if (value->is_number_integer())
        return value->get<std::int64_t>() == 1;
    if (value->is_number_float())
        return value->get<double>() == 1.0;
    return false;
}

// A row count as it came: 500.0 stays 500.0.
QString noticeCount(const Json &value)
{
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number == std::floor(number) && std::fabs(number) < 1e15)
            return QString::number(number, 'f', 1);
    }
    return textForm(value);
}

} // namespace

QStringList reportMapNotices(const Json &report)
{
    return report.is_object() ? reportDataNotices(report) : QStringList();
}

QStringList reportDataNotices(const Json &report)
{
    const Json &data = asMap(json::member(report, "data"));
    const Json &totals = asMap(json::member(data, "totals"));
    const double estimatedUnits = asDouble(json::member(totals, "units_estimated_cost"));
    const double unknownUnits = asDouble(json::member(totals, "units_unknown_cost"));
    const std::int64_t estimatedRefunds =
        asInt(json::member(totals, "refunds_estimated_components"));
    const std::int64_t unknownRefunds =
        asInt(json::member(totals, "refunds_unknown_cost_disposition"));

    Json meta = asMap(json::member(report, "meta"));
    for (const auto &[key, value] : asMap(json::member(data, "meta")).items())
        meta[key] = value;

    const Json *truncated =
        firstPresent({&json::member(data, "is_truncated"), &json::member(meta, "is_truncated"),
                      &json::member(meta, "truncated"), &json::member(data, "truncated")});
    const Json *shown =
        firstPresent({&json::member(data, "rows_returned"), &json::member(meta, "rows_returned"),
                      &json::member(meta, "returned")});
    const Json *total =
        firstPresent({&json::member(data, "rows_total"), &json::member(meta, "rows_total")});

    QStringList notices;
    if (estimatedUnits > 0) {
        notices << u"Estimated historical cost: "_s + noticeDecimal(estimatedUnits) +
                       u" units use estimated costs. COGS and Gross Profit may differ from "
                       u"actual historical costs."_s;
    }
    if (unknownUnits > 0) {
        notices << u"Unknown historical cost: "_s + noticeDecimal(unknownUnits) +
                       u" units have unknown costs. COGS and Gross Profit may differ from actual "
                       u"historical costs."_s;
    }
    if (estimatedRefunds > 0) {
        notices << u"Estimated refund components: "_s + QString::number(estimatedRefunds) +
                       u" refunds have estimated components. Refund-adjusted revenue and Gross "
                       u"Profit may differ from actual amounts."_s;
    }
    if (unknownRefunds > 0) {
        notices << u"Unknown refund cost disposition: "_s + QString::number(unknownRefunds) +
                       u" refunds lack historical cost disposition details. COGS and Gross "
                       u"Profit may differ from actual amounts."_s;
    }
    if (noticeFlagSet(truncated)) {
        QString text = u"Report preview truncated"_s;
        if (shown) {
            text += u" ("_s + noticeCount(*shown);
            if (total)
                text += u" of "_s + noticeCount(*total);
            text += u" rows shown)"_s;
        }
        notices << text + u". Export the complete report for all rows."_s;
    }
    return notices;
}

SeriesBarLayout seriesBarLayout(const QList<double> &values, double width, double height)
{
    SeriesBarLayout layout;
    if (values.isEmpty() || width <= 0)
        return layout;
    const qsizetype count = values.size();
    layout.slot = width / double(count);
    layout.barWidth = std::clamp(layout.slot * 0.7, 3.0, 40.0);
    layout.labelStep = layout.slot >= 22 ? 1 : int(std::ceil(22.0 / layout.slot));
    for (double value : values)
        layout.top = std::max(layout.top, value);
    const double barSpace = std::max(0.0, height - kSeriesBarLabelSpace);
    layout.bars.reserve(count);
    layout.labelShown.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double value = values[i];
        const double barHeight = layout.top > 0 && value > 0 ? value / layout.top * barSpace : 0.0;
        const double x = double(i) * layout.slot + (layout.slot - layout.barWidth) / 2.0;
        layout.bars.append(
            barHeight > 0 ? QRectF(x, barSpace - barHeight, layout.barWidth, barHeight) : QRectF());
        layout.labelShown.append(i % layout.labelStep == 0);
    }
    return layout;
}

int seriesBarAt(const SeriesBarLayout &layout, double x)
{
    if (layout.slot <= 0 || x < 0)
        return -1;
    const int index = int(x / layout.slot);
    return index < layout.bars.size() ? index : -1;
}

QList<ReportTabEntry> reportTabsFor(const AuthState &auth, bool insuranceEnabled)
{
    QList<ReportTabEntry> entries{{u"Sales"_s, ReportCategory::sales, u"SalesReportsTab"_s},
                                  {u"Orders"_s, ReportCategory::sales, u"OrdersListReportTab"_s}};
    if (insuranceEnabled)
        entries.append({u"Insurance"_s, ReportCategory::sales, u"InsuranceReportTab"_s});
    entries.append({{u"Products"_s, ReportCategory::sales, u"SalesByProductTab"_s},
                    {u"POS"_s, ReportCategory::pos, u"PosReportsTab"_s},
                    {u"Inventory"_s, ReportCategory::inventory, u"InventoryReportsTab"_s},
                    {u"Tax"_s, ReportCategory::tax, u"TaxReportTab"_s},
                    {u"Refunds"_s, ReportCategory::tax, u"RefundsReportTab"_s},
                    {u"Profitability"_s, ReportCategory::profit, u"ProfitabilityReportTab"_s},
                    {u"Sale details"_s, ReportCategory::profit, u"SaleProfitabilityTab"_s}});
    if (auth.canViewReport(ReportCategory::inventory)) {
        entries.append(
            {u"Reconciliation"_s, ReportCategory::profit, u"InventoryReconciliationTab"_s});
    }
    entries.append({{u"Customers"_s, ReportCategory::customers, u"CustomersReportTab"_s},
                    {u"Staff"_s, ReportCategory::sales, u"StaffReportTab"_s},
                    {u"Expenses"_s, ReportCategory::expenses, u"ExpensesReportTab"_s}});
    QList<ReportTabEntry> kept;
    for (const ReportTabEntry &entry : entries) {
        if (auth.canViewReport(entry.category))
            kept.append(entry);
    }
    return kept;
}

} // namespace kelvra
