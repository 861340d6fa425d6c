// Demo route of the bistro's operational report: the orders of the bistro's book (its history
// and what the floor has sold) on any range of up to 93 days, filtered by order type and
// server, and every section, the summary and the comparison with the period before counted
// from them. Each section downloads as the server's CSV file.

#include "foundation/utils/json.h"
#include "support/demo_bistro_book.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QMap>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

double demoAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

std::string demoDay(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s).toStdString();
}

// The book's sales of the days, of the order type and the server when they are given.
std::vector<DemoBistroSale> demoReportOrders(const DemoBistroBook &book,
                                             const QString &restaurantId, const QDate &from,
                                             const QDate &to, const std::optional<QString> &type,
                                             const std::optional<QString> &server)
{
    std::vector<DemoBistroSale> out;
    for (DemoBistroSale &sale : book.sales(restaurantId, from, to)) {
        if ((type && QString::fromStdString(sale.type) != *type) ||
            (server && QString::fromStdString(sale.serverId) != *server))
            continue;
        out.push_back(std::move(sale));
    }
    return out;
}

Json column(const char *key, const char *label, const char *kind)
{
    return Json{{"key", key}, {"label", label}, {"kind", kind}};
}

Json section(const char *id, const char *title, Json columns, Json rows)
{
    return Json{{"id", id}, {"title", title}, {"columns", columns}, {"rows", rows}};
}

struct DemoTally {
    int orders = 0;
    double quantity = 0;
    std::int64_t netSales = 0;
};

// Rows of a tally by key, in key order: the key column, a count column and net sales.
Json tallyRows(const QMap<QString, DemoTally> &tallies, const char *keyName, const char *countName)
{
    Json rows = Json::array();
    for (auto it = tallies.begin(); it != tallies.end(); ++it)
        rows.push_back(Json{{keyName, it.key().toStdString()},
                            {countName, std::string(countName) == "quantity" ? Json(it->quantity)
                                                                             : Json(it->orders)},
                            {"net_sales", demoAmount(it->netSales)}});
    return rows;
}

Json demoOperationalReport(const DemoBistroBook &book, const QString &restaurantId,
                           const QDate &from, const QDate &to, const QDate &today,
                           const std::optional<QString> &type, const std::optional<QString> &server)
{
    const std::vector<DemoBistroSale> orders =
        demoReportOrders(book, restaurantId, from, to, type, server);
    std::int64_t subtotal = 0, discounts = 0, total = 0, tax = 0, tips = 0, service = 0,
                 delivery = 0, refunds = 0, collections = 0;
    int covers = 0;
    QMap<QDate, DemoTally> daily;
    QMap<int, DemoTally> hourly;
    QMap<QString, DemoTally> types, items, categories, serverNames;
    QMap<QString, std::pair<int, std::int64_t>> payments;
    Json orderRows = Json::array();
    Json refundRows = Json::array();
    int discounted = 0;
    for (const DemoBistroSale &order : orders) {
        subtotal += order.subtotal;
        discounts += order.discount;
        total += order.total();
        tax += order.tax;
        tips += order.tips;
        service += order.serviceCharge;
        delivery += order.deliveryFee;
        covers += order.covers;
        const QDateTime local = order.completedAt.toLocalTime();
        const std::int64_t net = order.netSales();
        const QString serverName = QString::fromStdString(
            order.serverName.empty() ? std::string("Unassigned") : order.serverName);
        for (DemoTally *tally :
             {&daily[local.date()], &hourly[local.time().hour()],
              &types[QString::fromStdString(order.type)], &serverNames[serverName]}) {
            ++tally->orders;
            tally->netSales += net;
        }
        for (const DemoBistroSaleLine &line : order.lines) {
            for (DemoTally *tally : {&items[QString::fromStdString(line.name)],
                                     &categories[QString::fromStdString(line.category)]}) {
                tally->quantity += line.quantity;
                tally->netSales += line.cents;
            }
        }
        for (const DemoBistroTender &tender : order.tenders) {
            auto &paid = payments[QString::fromStdString(tender.method)];
            ++paid.first;
            paid.second += tender.cents;
            collections += tender.cents;
        }
        if (order.discount > 0)
            ++discounted;
        orderRows.push_back(Json{{"order", order.number},
                                 {"date", demoDay(local.date())},
                                 {"type", order.type},
                                 {"server", serverName.toStdString()},
                                 {"covers", order.covers},
                                 {"total", demoAmount(order.total())}});
    }
    // Refunds on the day they were given, of the orders the filters keep.
    for (const DemoBistroRefund &refund : book.refunds(restaurantId, from, to)) {
        if ((type && QString::fromStdString(refund.type) != *type) ||
            (server && QString::fromStdString(refund.serverId) != *server))
            continue;
        refunds += refund.cents;
        refundRows.push_back(Json{{"date", demoDay(refund.at.toLocalTime().date())},
                                  {"order", refund.orderNumber},
                                  {"amount", demoAmount(refund.cents)}});
    }
    const std::int64_t netSales = subtotal - discounts;
    const int count = int(orders.size());

    Json dailyRows = Json::array();
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        const DemoTally tally = daily.value(day);
        dailyRows.push_back(Json{{"date", demoDay(day)},
                                 {"orders", tally.orders},
                                 {"net_sales", demoAmount(tally.netSales)}});
    }
    Json hourlyRows = Json::array();
    for (auto it = hourly.begin(); it != hourly.end(); ++it)
        hourlyRows.push_back(
            Json{{"hour", QStringLiteral("%1:00").arg(it.key(), 2, 10, QChar(u'0')).toStdString()},
                 {"orders", it->orders},
                 {"net_sales", demoAmount(it->netSales)}});
    Json paymentRows = Json::array();
    for (auto it = payments.begin(); it != payments.end(); ++it)
        paymentRows.push_back(Json{{"method", it.key().toStdString()},
                                   {"count", it->first},
                                   {"amount", demoAmount(it->second)}});
    const Json money =
        Json::array({column("figure", "Figure", "text"), column("amount", "Amount", "money")});
    Json summaryRows = Json::array();
    for (const auto &[label, cents] : {std::pair{"Net sales", netSales}, std::pair{"Tax", tax},
                                       std::pair{"Tips", tips}, std::pair{"Refunds", refunds}})
        summaryRows.push_back(Json{{"figure", label}, {"amount", demoAmount(cents)}});

    Json sections = Json::array(
        {section("summary", "Summary", money, summaryRows),
         section("daily", "Daily sales",
                 Json::array({column("date", "Date", "text"), column("orders", "Orders", "number"),
                              column("net_sales", "Net sales", "money")}),
                 dailyRows),
         section("hourly", "Hourly sales",
                 Json::array({column("hour", "Hour", "text"), column("orders", "Orders", "number"),
                              column("net_sales", "Net sales", "money")}),
                 hourlyRows),
         section("types", "Order types",
                 Json::array({column("type", "Order type", "text"),
                              column("orders", "Orders", "number"),
                              column("net_sales", "Net sales", "money")}),
                 tallyRows(types, "type", "orders")),
         section(
             "items", "Items",
             Json::array({column("item", "Item", "text"), column("quantity", "Quantity", "number"),
                          column("net_sales", "Net sales", "money")}),
             tallyRows(items, "item", "quantity")),
         section("categories", "Categories",
                 Json::array({column("category", "Category", "text"),
                              column("quantity", "Quantity", "number"),
                              column("net_sales", "Net sales", "money")}),
                 tallyRows(categories, "category", "quantity")),
         section(
             "servers", "Servers",
             Json::array({column("server", "Server", "text"), column("orders", "Orders", "number"),
                          column("net_sales", "Net sales", "money")}),
             tallyRows(serverNames, "server", "orders")),
         section("taxes", "Taxes",
                 Json::array({column("tax", "Tax", "text"), column("amount", "Amount", "money")}),
                 Json::array({Json{{"tax", "GST 8%"}, {"amount", demoAmount(tax)}}})),
         section(
             "payments", "Payments",
             Json::array({column("method", "Method", "text"), column("count", "Payments", "number"),
                          column("amount", "Amount", "money")}),
             paymentRows),
         section("refunds", "Refunds",
                 Json::array({column("date", "Date", "text"), column("order", "Order", "text"),
                              column("amount", "Amount", "money")}),
                 refundRows),
         section(
             "exceptions", "Exceptions",
             Json::array(
                 {column("kind", "Exception", "text"), column("count", "Orders", "number")}),
             Json::array({Json{{"kind", "Discounted orders"}, {"count", discounted}},
                          Json{{"kind", "Refunded orders"}, {"count", int(refundRows.size())}}})),
         section(
             "orders", "Orders",
             Json::array({column("order", "Order", "text"), column("date", "Date", "text"),
                          column("type", "Type", "text"), column("server", "Server", "text"),
                          column("covers", "Covers", "number"), column("total", "Total", "money")}),
             orderRows)});

    // The period of the same length before, counted the same way.
    const qint64 length = from.daysTo(to) + 1;
    const QDate previousFrom = from.addDays(-length);
    const QDate previousTo = from.addDays(-1);
    std::int64_t previousNet = 0;
    for (const DemoBistroSale &order :
         demoReportOrders(book, restaurantId, previousFrom, previousTo, type, server))
        previousNet += order.netSales();
    const Json change =
        previousNet == 0
            ? Json(nullptr)
            : Json(std::round(double(netSales - previousNet) * 1000.0 / double(previousNet)) /
                   10.0);

    Json serverList = Json::array();
    for (const auto &[id, name] : demoBistroServers())
        serverList.push_back(Json{{"id", id}, {"name", name}});
    const Json summary{{"orders", count},
                       {"covers", covers},
                       {"subtotal", demoAmount(subtotal)},
                       {"discounts", demoAmount(discounts)},
                       {"total", demoAmount(total)},
                       {"tax", demoAmount(tax)},
                       {"tips", demoAmount(tips)},
                       {"gratuity", 0},
                       {"service_charge", demoAmount(service)},
                       {"delivery_fee", demoAmount(delivery)},
                       {"net_sales", demoAmount(netSales)},
                       {"average_check", count ? demoAmount(netSales / count) : 0.0},
                       {"collections", demoAmount(collections)},
                       {"refunds", demoAmount(refunds)},
                       {"net_collections", demoAmount(collections - refunds)}};
    return Json{
        {"version", 1},
        {"restaurant_id", restaurantId.toStdString()},
        {"currency", "MVR"},
        {"timezone", "Indian/Maldives"},
        {"from", demoDay(from)},
        {"to", demoDay(to)},
        {"today", demoDay(today)},
        {"summary", summary},
        {"sections", sections},
        {"servers", serverList},
        {"warnings", Json::array({"Sales count on the day an order was completed; open orders are "
                                  "not included.",
                                  "Refunds count on the day they were processed, which may fall "
                                  "outside the period of the sale."})},
        {"comparison",
         {{"from", demoDay(previousFrom)},
          {"to", demoDay(previousTo)},
          {"net_sales", demoAmount(previousNet)},
          {"change_percent", change}}}};
}

std::optional<QString> presentQuery(const RecordedRequest &request, const QString &key)
{
    const QString value = request.queryValue(key);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

struct DemoReportAsk {
    QDate from;
    QDate to;
    std::optional<FakeResponse> refusal;
};

// The period a request names: both days, or the restaurant's today without them; a range of
// more than 93 days or out of order is refused as the server does.
DemoReportAsk demoRestaurantReportPeriod(const RecordedRequest &request)
{
    const std::optional<QString> from = presentQuery(request, u"from"_s);
    const std::optional<QString> to = presentQuery(request, u"to"_s);
    DemoReportAsk ask;
    ask.from = from ? QDate::fromString(*from, u"yyyy-MM-dd"_s) : demoToday();
    ask.to = to ? QDate::fromString(*to, u"yyyy-MM-dd"_s) : (from ? ask.from : demoToday());
    if (!ask.from.isValid() || !ask.to.isValid() || ask.to < ask.from)
        ask.refusal =
            FakeResponse::json(422, Json{{"message", "from and to must be days in order"}});
    else if (ask.from.daysTo(ask.to) >= 93)
        ask.refusal = FakeResponse::json(422, Json{{"message", "Choose at most 93 days."}});
    return ask;
}

std::string csvField(const Json &value)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (text.find_first_of(",\"\n") == std::string::npos)
            return text;
        std::string quoted = "\"";
        for (const char c : text)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    }
    if (value.is_number_float())
        return QString::number(value.get<double>(), 'f', 2).toStdString();
    return value.dump();
}

} // namespace

void registerDemoRestaurantReportsRoutes(FakeBackend &restaurant)
{
    const std::shared_ptr<const DemoBistroBook> book = demoBistroBook(restaurant);
    const auto reportOf = [book](const RecordedRequest &request, const DemoReportAsk &ask) {
        return demoOperationalReport(*book, demoBistroRestaurantOf(request), ask.from, ask.to,
                                     demoToday(), presentQuery(request, u"type"_s),
                                     presentQuery(request, u"server_id"_s));
    };
    restaurant.on("GET", u"/api/v1/reports/operational"_s,
                  [reportOf](const RecordedRequest &request, const RouteParams &) {
                      const DemoReportAsk ask = demoRestaurantReportPeriod(request);
                      if (ask.refusal)
                          return *ask.refusal;
                      return FakeResponse::json(200, Json{{"data", reportOf(request, ask)}});
                  });
    restaurant.on("GET", u"/api/v1/reports/operational/export"_s,
                  [reportOf](const RecordedRequest &request, const RouteParams &) {
                      const DemoReportAsk ask = demoRestaurantReportPeriod(request);
                      if (ask.refusal)
                          return *ask.refusal;
                      const Json report = reportOf(request, ask);
                      const std::string wanted = request.queryValue(u"section"_s).toStdString();
                      for (const Json &part : report["sections"]) {
                          if (part["id"] != wanted)
                              continue;
                          std::string csv;
                          std::string line;
                          for (const Json &col : part["columns"])
                              line += (line.empty() ? "" : ",") + csvField(col["label"]);
                          csv += line + "\n";
                          for (const Json &row : part["rows"]) {
                              line.clear();
                              bool first = true;
                              for (const Json &col : part["columns"]) {
                                  line += (first ? "" : ",") +
                                          csvField(row[col["key"].get<std::string>()]);
                                  first = false;
                              }
                              csv += line + "\n";
                          }
                          return FakeResponse::raw(200, QByteArray::fromStdString(csv),
                                                   "text/csv; charset=utf-8");
                      }
                      return FakeResponse::json(422, Json{{"message", "Unknown report section."}});
                  });
}

} // namespace kelvra::test
