// The retail backend's profit, stock and expense reports for Kelvra Demo Mart: profit and
// margin per product (a tee with its variant, gift wrap without one) and per batch; 120 sale and
// refund lines over three pages of 50, one with an unknown cost; the seven stock reports (the
// valuation with 12 rows whose retail value cannot be worked out) and one variant's ledger; the
// reconciliation of each stock source with its movements; and the bills of the period with
// every breakdown, as the expense routes keep them. Other stores have no stock and no bills.
// Each report is also a CSV file.

#include "support/demo_routes.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>

namespace kelvra::test {

namespace {

double demoStockAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

bool demoStockAtMart(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    return store && json::textOf(json::member(*store, "id")) == QLatin1String(demo::kMartId);
}

struct DemoStockPeriod {
    QDate from;
    QDate to;
    int days() const { return int(from.daysTo(to)) + 1; }
};

std::optional<DemoStockPeriod> demoStockPeriod(const RecordedRequest &request)
{
    const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
    if (!from.isValid() || !to.isValid() || from > to || from.daysTo(to) > 366)
        return std::nullopt;
    return DemoStockPeriod{from, to};
}

int demoStockNumber(const RecordedRequest &request, const char *key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(QString::fromLatin1(key)).toInt(&ok);
    return ok ? value : fallback;
}

// The CSV the server renders: the answer's rows under their members' names.
QByteArray demoStockCsv(const Json &rows)
{
    QByteArray csv;
    if (!rows.is_array() || rows.empty())
        return "no rows\n";
    QList<std::string> keys;
    for (const auto &[key, value] : rows.front().items())
        keys.append(key);
    for (qsizetype i = 0; i < keys.size(); ++i)
        csv += (i ? "," : "") + QByteArray::fromStdString(keys[i]);
    csv += '\n';
    for (const Json &row : rows) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const Json &cell = json::member(row, keys[i].c_str());
            csv += (i ? "," : "") + (cell.is_string()
                                         ? QByteArray::fromStdString(cell.get<std::string>())
                                         : QByteArray::fromStdString(cell.dump()));
        }
        csv += '\n';
    }
    return csv;
}

using DemoStockAnswer = std::function<Json(const RecordedRequest &)>;

// A report GET: refused without a reports scope; a period where the report has one; the CSV when
// a format is asked, of the rows under `csvRows` in the answer's data (a section picks its own).
void demoStockReportRoute(FakeBackend &retail, const char *report, bool needsPeriod,
                          const char *csvRows, DemoStockAnswer answer)
{
    const QString name = QString::fromLatin1(report);
    const std::string rowsMember = csvRows;
    retail.on("GET", QStringLiteral("/api/v1/reports/") + name,
              [name, needsPeriod, rowsMember, answer](const RecordedRequest &request,
                                                      const RouteParams &) {
                  if (!demoCallerReadsReports(request)) {
                      return FakeResponse::json(
                          403, Json{{"message", "You do not have permission to view reports."}});
                  }
                  if (needsPeriod && !demoStockPeriod(request)) {
                      return FakeResponse::json(
                          422, Json{{"message", "The from and to dates are required."}});
                  }
                  const Json body = answer(request);
                  if (request.queryValue(QStringLiteral("format")).isEmpty())
                      return FakeResponse::json(200, body);
                  const QString section = request.queryValue(QStringLiteral("section"));
                  const Json &data = json::member(body, "data");
                  const Json &rows = json::member(
                      data, section.isEmpty() ? rowsMember.c_str() : section.toStdString().c_str());
                  QString base = name;
                  base.replace(QLatin1Char('/'), QLatin1Char('_'));
                  if (!section.isEmpty())
                      base += QLatin1Char('_') + section;
                  return FakeResponse::raw(200, demoStockCsv(rows), "text/csv")
                      .withHeader("Content-Disposition",
                                  "attachment; filename=\"" + base.toUtf8() + ".csv\"");
              });
}

// ---- profit ----------------------------------------------------------------------------

struct DemoProfitProduct {
    const char *title;
    const char *sku;
    std::optional<int> variantId;
    std::int64_t priceCents;
    std::int64_t costCents;
    int perDay;
};

const DemoProfitProduct kDemoProfitProducts[] = {
    {"Tee", "TEE-M", 42, 25000, 11000, 3},
    {"Mug", "MUG-350", 43, 12000, 5000, 2},
    {"Gift wrap", "WRAP", std::nullopt, 1500, 400, 1},
};

Json demoProfitMargin(const RecordedRequest &request)
{
    const DemoStockPeriod period = *demoStockPeriod(request);
    Json products = Json::array();
    std::int64_t revenue = 0;
    std::int64_t cogs = 0;
    int batchUnits = 0;
    for (const DemoProfitProduct &product : kDemoProfitProducts) {
        const int units = product.perDay * period.days();
        const std::int64_t sold = product.priceCents * units;
        // Gift wrap has no cost on record: its units are unknown, its COGS left out.
        const std::int64_t cost = product.variantId ? product.costCents * units : 0;
        revenue += sold;
        cogs += cost;
        const int fromBatches = product.variantId == 42 ? units : 0;
        batchUnits += fromBatches;
        Json row{{"title", product.title},
                 {"revenue", demoStockAmount(sold)},
                 {"cogs", demoStockAmount(cost)},
                 {"profit", demoStockAmount(sold - cost)},
                 {"margin_pct", sold ? double((sold - cost) * 10000 / sold) / 100.0 : 0.0},
                 {"units_from_batches", fromBatches}};
        if (product.variantId)
            row["variant_id"] = *product.variantId;
        products.push_back(std::move(row));
    }
    return Json{
        {"data",
         {{"totals",
           {{"revenue", demoStockAmount(revenue)},
            {"cogs", demoStockAmount(cogs)},
            {"gross_profit", demoStockAmount(revenue - cogs)},
            {"margin_pct", revenue ? double((revenue - cogs) * 10000 / revenue) / 100.0 : 0.0},
            {"units_unknown_cost", double(period.days())},
            {"units_costed_from_batches", batchUnits}}},
          {"products", std::move(products)}}}};
}

Json demoBatchProfitability(const RecordedRequest &request)
{
    const DemoStockPeriod period = *demoStockPeriod(request);
    const QString variant = request.queryValue(QStringLiteral("variant_id"));
    Json batches = Json::array();
    const struct {
        const char *batch;
        int variantId;
        const char *title;
        std::int64_t priceCents;
        std::int64_t costCents;
        double unitsPerDay;
    } lots[] = {{"TEE-2403", 42, "Tee", 25000, 10500, 1.5},
                {"TEE-2405", 42, "Tee", 25000, 11500, 1.5},
                {"MUG-2402", 43, "Mug", 12000, 5000, 2}};
    for (const auto &lot : lots) {
        if (!variant.isEmpty() && variant != QString::number(lot.variantId))
            continue;
        const double units = lot.unitsPerDay * period.days();
        const auto unitsCents = std::int64_t(units * 100);
        const std::int64_t revenue = lot.priceCents * unitsCents / 100;
        const std::int64_t cost = lot.costCents * unitsCents / 100;
        batches.push_back({{"batch_number", lot.batch},
                           {"product_title", lot.title},
                           {"units_sold", units},
                           {"revenue", demoStockAmount(revenue)},
                           {"cogs", demoStockAmount(cost)},
                           {"profit", demoStockAmount(revenue - cost)}});
    }
    return Json{{"data", {{"batches", std::move(batches)}}}};
}

// ---- sale profitability ----------------------------------------------------------------

struct DemoSaleLine {
    int index = 0;
    const DemoProfitProduct *product = nullptr;
    bool refund = false;
    bool online = false;
    bool unknownCost = false;
    QDate at;
};

QList<DemoSaleLine> demoSaleLines(const DemoStockPeriod &period)
{
    QList<DemoSaleLine> lines;
    for (int i = 0; i < 120; ++i) {
        DemoSaleLine line;
        line.index = i;
        line.product = &kDemoProfitProducts[i % 2];
        line.refund = i % 5 == 4;
        line.online = i % 4 == 1;
        line.unknownCost = i == 7;
        line.at = period.to.addDays(-(i % period.days()));
        lines.append(line);
    }
    return lines;
}

Json demoSaleLineJson(const DemoSaleLine &line)
{
    const int order = 5001 + line.index;
    const int quantity = 1 + line.index % 3;
    const std::int64_t sign = line.refund ? -1 : 1;
    const std::int64_t revenue = sign * line.product->priceCents * quantity;
    Json row{{"event_type", line.refund ? "refund" : "sale"},
             {"event_id", (line.refund ? "rf-" : "sl-") + std::to_string(line.index + 1)},
             {"event_at", line.at.toString(Qt::ISODate).toStdString() + "T10:15:00+05:00"},
             {"sale_at", line.at.addDays(line.refund ? -1 : 0).toString(Qt::ISODate).toStdString() +
                             "T10:15:00+05:00"},
             {"order_number", std::to_string(order)},
             {"order_id", "ord-" + std::to_string(order)},
             {"line_item_id", "li-" + std::to_string(order)},
             {"title", line.product->title},
             {"sku", line.product->sku},
             {"quantity", quantity},
             {"location_id", line.online ? Json(nullptr) : Json("loc-11-main")},
             {"sale_unit_price", demoStockAmount(line.product->priceCents)},
             {"stock_unit", "piece"},
             {"gross_revenue", demoStockAmount(revenue)},
             {"line_discounts", 0.0},
             {"order_discount_allocated", 0.0},
             {"refunds", line.refund ? demoStockAmount(-revenue) : 0.0},
             {"revenue", demoStockAmount(revenue)},
             {"cost_basis", "weighted_average"},
             {"cost_quantity_basis", "selling_quantity"}};
    if (line.unknownCost) {
        row["sale_unit_cost"] = nullptr;
        row["stock_unit_cost"] = nullptr;
        row["cogs"] = nullptr;
        row["profit"] = nullptr;
        row["cost_source"] = nullptr;
    } else {
        // Costs to the thousandth of a cent, as the server keeps them.
        const double unitCost = double(line.product->costCents) / 100.0 + 0.125;
        const double cogs = double(sign) * unitCost * quantity;
        row["sale_unit_cost"] = unitCost;
        row["stock_unit_cost"] = unitCost;
        row["cogs"] = cogs;
        row["profit"] = double(revenue) / 100.0 - cogs;
        row["cost_source"] = line.index % 5 == 0 ? "batch_allocation" : "weighted_average_snapshot";
    }
    if (line.refund) {
        row["restocked"] = line.index % 10 == 4;
        row["refund_cost_disposition_unknown"] = false;
    }
    return row;
}

Json demoSaleProfitability(const RecordedRequest &request)
{
    const DemoStockPeriod period = *demoStockPeriod(request);
    const QString source = request.queryValue(QStringLiteral("source"));
    const QString event = request.queryValue(QStringLiteral("event_type"));
    const QString variant = request.queryValue(QStringLiteral("variant_id"));
    const QString search = request.queryValue(QStringLiteral("search"));
    QList<Json> matching;
    std::int64_t revenue = 0;
    double cogs = 0;
    int unknown = 0;
    if (demoStockAtMart(request)) {
        for (const DemoSaleLine &line : demoSaleLines(period)) {
            if ((source == QLatin1String("pos") && line.online) ||
                (source == QLatin1String("online") && !line.online))
                continue;
            if ((event == QLatin1String("sale") && line.refund) ||
                (event == QLatin1String("refund") && !line.refund))
                continue;
            if (!variant.isEmpty() &&
                (!line.product->variantId || variant != QString::number(*line.product->variantId)))
                continue;
            const Json row = demoSaleLineJson(line);
            if (!search.isEmpty() &&
                !QString::fromLatin1(line.product->title).contains(search, Qt::CaseInsensitive) &&
                !QString::fromLatin1(line.product->sku).contains(search, Qt::CaseInsensitive) &&
                !QString::number(5001 + line.index).contains(search))
                continue;
            revenue += std::int64_t(std::llround(row["revenue"].get<double>() * 100));
            if (row["cogs"].is_null())
                ++unknown;
            else
                cogs += row["cogs"].get<double>();
            matching.append(row);
        }
    }
    const int perPage = std::max(1, demoStockNumber(request, "per_page", 50));
    const int total = int(matching.size());
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    const int page = std::clamp(demoStockNumber(request, "page", 1), 1, lastPage);
    Json lines = Json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        lines.push_back(matching[i]);
    const Json cogsTotal = unknown ? Json(nullptr) : Json(cogs);
    const Json profitTotal = unknown ? Json(nullptr) : Json(double(revenue) / 100.0 - cogs);
    return Json{
        {"data",
         {{"totals",
           {{"revenue", demoStockAmount(revenue)},
            {"cogs", cogsTotal},
            {"gross_profit", profitTotal},
            {"events", total},
            {"unknown_cost_rows", unknown},
            {"estimated_cost_rows", 0},
            {"refund_component_estimate_rows", 0},
            {"unknown_refund_disposition_rows", 0}}},
          {"pagination", {{"current_page", page}, {"last_page", lastPage}, {"total", total}}},
          {"lines", std::move(lines)}}}};
}

// ---- stock -----------------------------------------------------------------------------

Json demoValuation(const RecordedRequest &request)
{
    const bool mart = demoStockAtMart(request);
    const QString location = request.queryValue(QStringLiteral("location_id"));
    Json items = Json::array();
    // Sixteen rows; the last twelve are sold by weight from stock kept in packs.
    for (int i = 0; mart && i < 16; ++i) {
        Json item{{"product_title", i < 4 ? "Tuna flakes 185g" : "Loose dates"},
                  {"variant_title", i < 4 ? "Can" : "By weight " + std::to_string(i - 3)},
                  {"units_on_hand", 10 + i},
                  {"cost_value", demoStockAmount(1000 * (10 + i))}};
        if (i >= 4)
            item["retail_valuation_error"] = "Stock unit \"pack\" has no weight";
        items.push_back(std::move(item));
    }
    Json byLocation = Json::array();
    if (mart) {
        if (location.isEmpty() || location == QLatin1String("loc-11-main"))
            byLocation.push_back({{"location_name", "Main floor"},
                                  {"units_on_hand", 240},
                                  {"cost_value", 1840.5},
                                  {"retail_value", 2990.0}});
        if (location.isEmpty() || location == QLatin1String("loc-11-back"))
            byLocation.push_back({{"location_name", "Back store"},
                                  {"units_on_hand", 160},
                                  {"cost_value", 960.0},
                                  {"retail_value", 1510.0}});
    }
    return Json{{"data",
                 {{"totals",
                   {{"units_on_hand", mart ? 400 : 0},
                    {"units_available", mart ? 372.5 : 0.0},
                    {"units_committed", mart ? 27.5 : 0.0},
                    {"units_incoming", mart ? 1200 : 0},
                    {"cost_value", mart ? 2800.5 : 0.0},
                    {"retail_value", mart ? 4500.0 : 0.0},
                    {"potential_margin", mart ? 1699.5 : 0.0},
                    {"units_unknown_cost", mart ? 2.5 : 0.0},
                    {"excluded_pack_inventory_rows", mart ? 3 : 0},
                    {"negative_inventory_rows", 0},
                    {"batch_quantity_mismatch_rows", mart ? 1 : 0},
                    {"retail_valuation_error_rows", mart ? 12 : 0}}},
                  {"items", std::move(items)},
                  {"by_location", std::move(byLocation)}}}};
}

Json demoExpiry(const RecordedRequest &request)
{
    const int horizon = demoStockNumber(request, "horizon_days", 90);
    Json batches = Json::array();
    Json buckets = Json::object();
    if (demoStockAtMart(request)) {
        const struct {
            const char *title;
            const char *batch;
            int days;
            double quantity;
        } lots[] = {{"Tuna flakes 185g", "TF-2406", 12, 48},
                    {"Fresh milk 1L", "MLK-0520", 25, 30},
                    {"Yoghurt 500g", "YG-0601", 55, 18.5},
                    {"Basmati rice 5kg", "BR-2411", 150, 20}};
        int within30 = 0;
        int within60 = 0;
        int later = 0;
        for (const auto &lot : lots) {
            if (lot.days > horizon)
                continue;
            (lot.days <= 30 ? within30 : lot.days <= 60 ? within60 : later) += 1;
            batches.push_back({{"product_title", lot.title},
                               {"batch_number", lot.batch},
                               {"location", "Main floor"},
                               {"quantity", lot.quantity},
                               {"expires_at", "in " + std::to_string(lot.days) + " days"}});
        }
        buckets = Json{{"0-30", within30}, {"31-60", within60}, {"61+", later}};
    }
    return Json{{"data", {{"buckets", std::move(buckets)}, {"batches", std::move(batches)}}}};
}

Json demoLowStock(const RecordedRequest &request)
{
    const int threshold = demoStockNumber(request, "threshold", 5);
    Json items = Json::array();
    if (demoStockAtMart(request)) {
        const struct {
            const char *title;
            const char *variant;
            const char *sku;
            double available;
        } rows[] = {{"Tuna flakes 185g", "Can", "TF-185", 2},
                    {"Cola 330ml", "Zero", "COL-330Z", 4},
                    {"Green tea", "25 bags", "GT-25", 7},
                    {"Coconut oil", "500 ml", "CO-500", 9}};
        for (const auto &row : rows) {
            if (row.available <= threshold)
                items.push_back({{"product_title", row.title},
                                 {"variant_title", row.variant},
                                 {"sku", row.sku},
                                 {"location_name", "Main floor"},
                                 {"available", row.available}});
        }
    }
    return Json{{"data", {{"threshold", threshold}, {"items", std::move(items)}}}};
}

bool demoIncludeInactive(const RecordedRequest &request)
{
    return request.queryValue(QStringLiteral("include_inactive")) == QLatin1String("true");
}

Json demoOutOfStock(const RecordedRequest &request)
{
    Json rows = Json::array();
    if (demoStockAtMart(request)) {
        rows.push_back({{"product_title", "Cola 330ml"},
                        {"variant_title", "Cherry"},
                        {"sku", "COL-330C"},
                        {"units_on_hand", 0},
                        {"cost_value", 0.0},
                        {"retail_value", 0.0}});
        if (demoIncludeInactive(request))
            rows.push_back({{"product_title", "Summer hat (archived)"},
                            {"variant_title", "Straw"},
                            {"sku", "HAT-S"},
                            {"units_on_hand", -1},
                            {"cost_value", -45.0},
                            {"retail_value", -90.0}});
    }
    return Json{
        {"data",
         {{"totals", {{"count", int(rows.size())}, {"cost_value", 0.0}, {"retail_value", 0.0}}},
          {"rows", std::move(rows)}}}};
}

Json demoGrouped(const RecordedRequest &request, const char *member, const char *nameKey,
                 std::initializer_list<const char *> names)
{
    Json rows = Json::array();
    int units = 0;
    std::int64_t cost = 0;
    std::int64_t retail = 0;
    int at = 0;
    for (const char *name :
         demoStockAtMart(request) ? names : std::initializer_list<const char *>{}) {
        const int groupUnits = 40 + at * 25 + (demoIncludeInactive(request) ? 3 : 0);
        const std::int64_t groupCost = groupUnits * 850;
        const std::int64_t groupRetail = groupUnits * 1400;
        rows.push_back({{nameKey, name},
                        {"units_on_hand", groupUnits},
                        {"cost_value", demoStockAmount(groupCost)},
                        {"retail_value", demoStockAmount(groupRetail)},
                        {"potential_margin", demoStockAmount(groupRetail - groupCost)}});
        // A product in two groups counts once in the totals.
        units += groupUnits - 5;
        cost += groupCost - 5 * 850;
        retail += groupRetail - 5 * 1400;
        ++at;
    }
    return Json{{"data",
                 {{"totals",
                   {{"units_on_hand", units},
                    {"cost_value", demoStockAmount(cost)},
                    {"retail_value", demoStockAmount(retail)},
                    {"potential_margin", demoStockAmount(retail - cost)}}},
                  {member, std::move(rows)}}}};
}

Json demoDeadStock(const RecordedRequest &request)
{
    const int days = demoStockNumber(request, "days", 90);
    Json items = Json::array();
    if (demoStockAtMart(request)) {
        const struct {
            const char *title;
            const char *sku;
            int idle;
            double onHand;
            std::int64_t valueCents;
        } rows[] = {{"Umbrella", "UMB-1", 200, 14, 21000},
                    {"Beach mat", "MAT-2", 120, 6, 5400},
                    {"Kite", "KITE-1", 75, 3, 3600}};
        for (const auto &row : rows) {
            if (row.idle >= days)
                items.push_back({{"product_title", row.title},
                                 {"variant_title", "Default"},
                                 {"sku", row.sku},
                                 {"location_name", "Back store"},
                                 {"on_hand", row.onHand},
                                 {"last_sold_at", std::to_string(row.idle) + " days ago"},
                                 {"days_idle", row.idle},
                                 {"value", demoStockAmount(row.valueCents)}});
        }
    }
    return Json{{"data", {{"items", std::move(items)}}}};
}

Json demoStockMovements(const RecordedRequest &request)
{
    const DemoStockPeriod period = *demoStockPeriod(request);
    const QString location = request.queryValue(QStringLiteral("location_id"));
    Json movements = Json::array();
    double balance = 50;
    const double opening = balance;
    if (demoStockAtMart(request)) {
        const struct {
            const char *type;
            const char *reason;
            double quantity;
            const char *location;
        } steps[] = {{"receipt", "Purchase order", 24, "loc-11-main"},
                     {"sale", "Order", -3, "loc-11-main"},
                     {"transfer_out", "To Back store", -6, "loc-11-main"},
                     {"transfer_in", "From Main floor", 6, "loc-11-back"},
                     {"adjustment", "Damaged", -1.5, "loc-11-back"}};
        int day = 0;
        for (const auto &step : steps) {
            if (!location.isEmpty() && location != QLatin1String(step.location))
                continue;
            balance += step.quantity;
            movements.push_back(
                {{"created_at", period.from.addDays(std::min(day++, period.days() - 1))
                                        .toString(Qt::ISODate)
                                        .toStdString() +
                                    "T09:00:00+05:00"},
                 {"type", step.type},
                 {"reason", step.reason},
                 {"quantity", step.quantity},
                 {"running_balance", balance},
                 {"reference", "MV-" + std::to_string(day)}});
        }
    }
    return Json{{"data",
                 {{"variant_id", request.queryValue(QStringLiteral("variant_id")).toStdString()},
                  {"opening_balance", opening},
                  {"closing_balance", balance},
                  {"movements", std::move(movements)}}}};
}

// ---- reconciliation --------------------------------------------------------------------

Json demoReconciliation(const RecordedRequest &request)
{
    const DemoStockPeriod period = *demoStockPeriod(request);
    const QString location = request.queryValue(QStringLiteral("location_id"));
    Json items = Json::array();
    Json movements = Json::array();
    const bool mart = demoStockAtMart(request);
    const struct {
        const char *title;
        const char *variant;
        const char *sku;
        const char *variantId;
        const char *locationId;
        const char *locationName;
        double opening;
        double receipts;
        double issues;
        double observed;
    } sources[] = {
        {"Tuna flakes 185g", "Can", "TF-185", "v-31", "loc-11-main", "Main floor", 40, 24, 18, 46},
        {"Tuna flakes 185g", "Can", "TF-185", "v-31", "loc-11-back", "Back store", 12, 0, 0, 12},
        {"Loose dates", "By weight", "DT-1", "v-52", "loc-11-main", "Main floor", 8.25, 5, 2.123456,
         10}};
    int exceptions = 0;
    for (const auto &source : mart ? std::span(sources) : std::span(sources).first(0)) {
        if (!location.isEmpty() && location != QLatin1String(source.locationId))
            continue;
        const double tracked = source.opening + source.receipts - source.issues;
        const double difference = source.observed - tracked;
        const bool mismatch = std::abs(difference) > 0.00005;
        exceptions += mismatch ? 1 : 0;
        items.push_back({{"product_title", source.title},
                         {"variant_title", source.variant},
                         {"sku", source.sku},
                         {"variant_id", source.variantId},
                         {"location_id", source.locationId},
                         {"location_name", source.locationName},
                         {"stock_unit", std::string(source.sku) == "DT-1" ? "kg" : "piece"},
                         {"opening_quantity", source.opening},
                         {"opening_cost", source.opening * 4.5},
                         {"receipts_quantity", source.receipts},
                         {"issues_quantity", source.issues},
                         {"returns_quantity", 0},
                         {"transfers_quantity", 0},
                         {"adjustments_quantity", 0},
                         {"movement_cost", (source.receipts - source.issues) * 4.5},
                         {"revaluation_cost", 0.0},
                         {"tracked_closing_quantity", tracked},
                         {"closing_cost", tracked * 4.5},
                         {"observed_closing_quantity", source.observed},
                         {"observed_closing_cost", source.observed * 4.5},
                         {"closing_observed_at",
                          period.to.toString(Qt::ISODate).toStdString() + "T21:00:00+05:00"},
                         {"quantity_difference", difference},
                         {"cost_difference", difference * 4.5},
                         {"untracked_change_detected", false},
                         {"quantity_mismatch", mismatch},
                         {"warnings", Json::array()}});
        if (source.receipts > 0)
            movements.push_back({{"variant_id", source.variantId},
                                 {"location_id", source.locationId},
                                 {"type", "receipt"},
                                 {"quantity_delta", source.receipts},
                                 {"unit_cost", 4.5}});
        if (source.issues > 0)
            movements.push_back({{"variant_id", source.variantId},
                                 {"location_id", source.locationId},
                                 {"type", "sale"},
                                 {"quantity_delta", -source.issues},
                                 {"unit_cost", nullptr}});
    }
    const bool early = period.from < QDate(2024, 1, 1);
    return Json{
        {"data",
         {{"tracking", {{"started_at", "2024-01-01T00:00:00+05:00"}, {"period_incomplete", early}}},
          {"warnings", mart
                           ? Json::array({{{"message", "Loose dates are kept in kg and sold by the "
                                                       "piece: check the stock unit."}}})
                           : Json::array()},
          {"totals",
           {{"opening_cost", mart ? 270.0 : 0.0},
            {"movement_cost", mart ? 49.5 : 0.0},
            {"revaluation_cost", 0.0},
            {"closing_cost", mart ? 319.5 : 0.0},
            {"recognized_sales_cogs", mart ? 90.0 : 0.0},
            {"physical_sales_issue_cost", mart ? 90.56 : 0.0},
            {"physical_return_cost", 0.0},
            {"recognition_vs_physical_cost_difference", mart ? Json(nullptr) : Json(0.0)},
            {"exception_rows", exceptions}}},
          {"items", std::move(items)},
          {"movements", std::move(movements)}}}};
}

} // namespace

void registerDemoStockProfitReportRoutes(FakeBackend &retail, DemoExpensesReport expenses)
{
    demoStockReportRoute(retail, "profit-margin", true, "products", demoProfitMargin);
    demoStockReportRoute(retail, "batch-profitability", true, "batches", demoBatchProfitability);
    demoStockReportRoute(retail, "sale-profitability", true, "lines", demoSaleProfitability);
    demoStockReportRoute(retail, "inventory/valuation", false, "items", demoValuation);
    demoStockReportRoute(retail, "inventory/expiry", false, "batches", demoExpiry);
    demoStockReportRoute(retail, "inventory/low-stock", false, "items", demoLowStock);
    demoStockReportRoute(retail, "inventory/out-of-stock", false, "rows", demoOutOfStock);
    demoStockReportRoute(
        retail, "inventory/by-collection", false, "rows", [](const RecordedRequest &request) {
            return demoGrouped(request, "rows", "name", {"Pantry", "Drinks", "Beach"});
        });
    demoStockReportRoute(
        retail, "inventory/by-tag", false, "tags", [](const RecordedRequest &request) {
            return demoGrouped(request, "tags", "tag", {"imported", "local", "seasonal"});
        });
    demoStockReportRoute(retail, "inventory/dead-stock", false, "items", demoDeadStock);
    demoStockReportRoute(retail, "inventory/stock-movements", true, "movements",
                         demoStockMovements);
    demoStockReportRoute(retail, "inventory/reconciliation", true, "items", demoReconciliation);
    demoStockReportRoute(retail, "expenses", true, "series", std::move(expenses));
}

} // namespace kelvra::test
