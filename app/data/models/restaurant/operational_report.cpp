#include "data/models/restaurant/operational_report.h"

#include "data/models/record_fields.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

[[noreturn]] void refuse()
{
    throw FormatException(OperationalReport::invalidMessage());
}

const Json &memberOf(const Json &map, const char *key)
{
    return json::member(map, key);
}

QString nonEmptyText(const Json &value)
{
    if (!value.is_string() || value.get_ref<const std::string &>().empty())
        refuse();
    return json::toQString(value);
}

double finiteNumber(const Json &value)
{
    if (!value.is_number())
        refuse();
    const double number = value.get<double>();
    if (!std::isfinite(number))
        refuse();
    return number;
}

// A finite number the shop can hold, in cents.
std::int64_t moneyCents(const Json &value)
{
    if (!value.is_number())
        refuse();
    const std::optional<std::int64_t> cents = field::amountCentsWithin(value);
    if (!cents)
        refuse();
    return *cents;
}

QDate date(const Json &value)
{
    const std::optional<QDate> day = operationalReportDate(value);
    if (!day)
        refuse();
    return *day;
}

const Json &list(const Json &value)
{
    if (!value.is_array())
        refuse();
    return value;
}

const Json &map(const Json &value)
{
    if (!value.is_object())
        refuse();
    return value;
}

OperationalReportSummary readSummary(const Json &summary)
{
    map(summary);
    OperationalReportSummary out;
    out.orders = finiteNumber(memberOf(summary, "orders"));
    out.covers = finiteNumber(memberOf(summary, "covers"));
    out.ordersWhole = memberOf(summary, "orders").is_number_integer();
    out.coversWhole = memberOf(summary, "covers").is_number_integer();
    const std::pair<const char *, std::int64_t OperationalReportSummary::*> money[] = {
        {"subtotal", &OperationalReportSummary::subtotalCents},
        {"discounts", &OperationalReportSummary::discountsCents},
        {"total", &OperationalReportSummary::totalCents},
        {"tax", &OperationalReportSummary::taxCents},
        {"tips", &OperationalReportSummary::tipsCents},
        {"gratuity", &OperationalReportSummary::gratuityCents},
        {"service_charge", &OperationalReportSummary::serviceChargeCents},
        {"delivery_fee", &OperationalReportSummary::deliveryFeeCents},
        {"net_sales", &OperationalReportSummary::netSalesCents},
        {"average_check", &OperationalReportSummary::averageCheckCents},
        {"collections", &OperationalReportSummary::collectionsCents},
        {"refunds", &OperationalReportSummary::refundsCents},
        {"net_collections", &OperationalReportSummary::netCollectionsCents},
    };
    for (const auto &[key, figure] : money)
        out.*figure = moneyCents(memberOf(summary, key));
    return out;
}

OperationalReportColumn readColumn(const Json &column)
{
    map(column);
    OperationalReportColumn out;
    const Json &kind = memberOf(column, "kind");
    if (kind == "text")
        out.kind = OperationalReportColumn::Kind::text;
    else if (kind == "money")
        out.kind = OperationalReportColumn::Kind::money;
    else if (kind == "number")
        out.kind = OperationalReportColumn::Kind::number;
    else
        refuse();
    out.key = nonEmptyText(memberOf(column, "key"));
    out.label = nonEmptyText(memberOf(column, "label"));
    return out;
}

OperationalReportSection readSection(const Json &section)
{
    map(section);
    OperationalReportSection out;
    out.id = nonEmptyText(memberOf(section, "id"));
    const Json &columns = list(memberOf(section, "columns"));
    if (columns.empty())
        refuse();
    std::vector<std::string> keys;
    keys.reserve(columns.size());
    for (const Json &column : columns) {
        out.columns.append(readColumn(column));
        keys.push_back(out.columns.last().key.toStdString());
    }
    const Json &rows = list(memberOf(section, "rows"));
    out.rows.reserve(qsizetype(rows.size()));
    for (const Json &row : rows) {
        map(row);
        QList<OperationalReportCell> cells;
        cells.reserve(out.columns.size());
        for (qsizetype i = 0; i < out.columns.size(); ++i) {
            const Json &value = json::member(row, keys[std::size_t(i)]);
            OperationalReportCell cell;
            switch (out.columns[i].kind) {
            case OperationalReportColumn::Kind::text:
                if (!value.is_string())
                    refuse();
                cell.text = json::toQString(value);
                break;
            case OperationalReportColumn::Kind::money:
                cell.cents = moneyCents(value);
                break;
            case OperationalReportColumn::Kind::number:
                cell.number = finiteNumber(value);
                cell.numberWhole = value.is_number_integer();
                break;
            }
            cells.append(std::move(cell));
        }
        out.rows.append(std::move(cells));
    }
    out.title = nonEmptyText(memberOf(section, "title"));
    return out;
}

} // namespace

std::optional<QDate> operationalReportDate(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    static const QRegularExpression shape(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    const QString text = json::toQString(value);
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid() || day.toString(Qt::ISODate) != text)
        return std::nullopt;
    return day;
}

OperationalReport OperationalReport::fromJson(const Json &data)
{
    map(data);
    const Json &version = memberOf(data, "version");
    if (!version.is_number() || version.get<double>() != 1.0)
        refuse();

    OperationalReport report;
    report.summary = readSummary(memberOf(data, "summary"));

    QSet<QString> ids;
    for (const Json &section : list(memberOf(data, "sections"))) {
        OperationalReportSection read = readSection(section);
        if (ids.contains(read.id))
            refuse();
        ids.insert(read.id);
        report.sections.append(std::move(read));
    }
    for (const char *required : {"summary", "daily", "hourly", "types", "items", "categories",
                                 "servers", "taxes", "payments", "refunds", "exceptions", "orders"})
        if (!ids.contains(QString::fromLatin1(required)))
            refuse();

    const Json &comparison = map(memberOf(data, "comparison"));
    report.restaurantId = nonEmptyText(memberOf(data, "restaurant_id"));
    report.currency = nonEmptyText(memberOf(data, "currency"));
    report.timezone = nonEmptyText(memberOf(data, "timezone"));
    report.from = date(memberOf(data, "from"));
    report.to = date(memberOf(data, "to"));
    report.today = date(memberOf(data, "today"));

    for (const Json &server : list(memberOf(data, "servers"))) {
        map(server);
        const QString id = nonEmptyText(memberOf(server, "id"));
        const QString name = nonEmptyText(memberOf(server, "name"));
        // A repeated id keeps its first place and takes the later name.
        bool seen = false;
        for (QPair<QString, QString> &known : report.servers) {
            if (known.first == id) {
                known.second = name;
                seen = true;
                break;
            }
        }
        if (!seen)
            report.servers.append({id, name});
    }
    for (const Json &warning : list(memberOf(data, "warnings")))
        report.warnings.append(nonEmptyText(warning));

    report.comparison.from = date(memberOf(comparison, "from"));
    report.comparison.to = date(memberOf(comparison, "to"));
    report.comparison.netSalesCents = moneyCents(memberOf(comparison, "net_sales"));
    const Json &change = memberOf(comparison, "change_percent");
    if (!change.is_null()) {
        report.comparison.changePercent = finiteNumber(change);
        report.comparison.changeWhole = change.is_number_integer();
    }
    return report;
}

const OperationalReportSection *OperationalReport::section(const QString &id) const
{
    for (const OperationalReportSection &candidate : sections)
        if (candidate.id == id)
            return &candidate;
    return nullptr;
}

} // namespace kelvra
