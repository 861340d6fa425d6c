#include "features/reports/state/stock_report_rows.h"

#include "data/models/reports/report_values.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using reports::asDouble;
using reports::asInt;
using reports::asMap;
using reports::asString;
using reports::textForm;

const Json &stockData(const Json &answer)
{
    return asMap(json::member(answer, "data"));
}

const Json &stockList(const Json &object, const char *member)
{
    static const Json empty = Json::array();
    const Json &list = json::member(object, member);
    return list.is_array() ? list : empty;
}

ReportMoneyCell stockMoney(const Json &object, const char *member)
{
    return ReportMoneyCell::read(json::member(object, member));
}

// The first of the keys that is present (not null); an empty text counts as present.
const Json &stockFirstOf(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return value;
    }
    static const Json none;
    return none;
}

QString stockQuantity(const Json &value)
{
    return reportWholeNumber(asDouble(value));
}

QString stockCount(const Json &value)
{
    return QString::number(asInt(value));
}

} // namespace

InventoryValuationReport InventoryValuationReport::fromAnswer(const Json &answer)
{
    const Json &data = stockData(answer);
    const Json &totals = asMap(json::member(data, "totals"));
    InventoryValuationReport report;
    report.unitsOnHand = asInt(stockFirstOf(totals, {"units_on_hand", "units"}));
    report.costValue = stockMoney(totals, "cost_value");
    report.retailValue = stockMoney(totals, "retail_value");
    report.potentialMargin = stockMoney(totals, "potential_margin");
    report.unitsAvailable = asDouble(json::member(totals, "units_available"));
    report.unitsCommitted = asDouble(json::member(totals, "units_committed"));
    report.unitsIncoming = asDouble(json::member(totals, "units_incoming"));

    const double unknownCost = asDouble(json::member(totals, "units_unknown_cost"));
    if (unknownCost > 0) {
        report.alerts << reportDecimal(unknownCost) +
                             u" physical units have unknown cost and are excluded from cost "
                             u"valuation."_s;
    }
    const std::pair<const char *, const char *> counted[] = {
        {"excluded_pack_inventory_rows",
         " linked-pack inventory rows were excluded to avoid double-counting parent stock."},
        {"negative_inventory_rows",
         " variants have negative physical inventory; review these quantities before relying on "
         "valuation totals."},
        {"batch_quantity_mismatch_rows",
         " variants have a mismatch between batch and physical stock. Uncovered quantity uses "
         "default cost, and excess batch valuation is scaled to physical quantity. Reconcile "
         "inventory before relying on valuation."},
    };
    for (const auto &[counter, message] : counted) {
        const std::int64_t count = asInt(json::member(totals, counter));
        if (count > 0)
            report.alerts << QString::number(count) + QString::fromUtf8(message);
    }
    const std::int64_t retailErrors = asInt(json::member(totals, "retail_valuation_error_rows"));
    if (retailErrors > 0) {
        report.alerts << u"Retail valuation is incomplete for "_s + QString::number(retailErrors) +
                             u" rows because stock/pricing unit dimensions are invalid. Fix "
                             u"variant units; cost valuation remains available."_s;
        for (const Json &entry : stockList(data, "items")) {
            if (report.retailErrorDetails.size() >= 10)
                break;
            const Json &item = asMap(entry);
            const Json &error = json::member(item, "retail_valuation_error");
            if (error.is_null())
                continue;
            const Json &title = stockFirstOf(item, {"product_title", "title"});
            QString line = title.is_null() ? u"Product"_s : textForm(title);
            const Json &variant = json::member(item, "variant_title");
            if (!variant.is_null())
                line += u" · "_s + textForm(variant);
            report.retailErrorDetails << line + u": "_s + textForm(error);
        }
    }
    for (const Json &entry : stockList(data, "by_location")) {
        const Json &row = asMap(entry);
        report.byLocation.append({asString(stockFirstOf(row, {"location_name", "name"})),
                                  asInt(stockFirstOf(row, {"units_on_hand", "units"})),
                                  stockMoney(row, "cost_value"), stockMoney(row, "retail_value")});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

InventoryExpiryReport InventoryExpiryReport::fromAnswer(const Json &answer)
{
    const Json &data = stockData(answer);
    InventoryExpiryReport report;
    for (const auto &[key, value] : asMap(json::member(data, "buckets")).items())
        report.buckets.append({QString::fromStdString(key), asInt(value)});
    for (const Json &entry : stockList(data, "batches")) {
        const Json &row = asMap(entry);
        report.batches.append({asString(json::member(row, "product_title")),
                               asString(json::member(row, "batch_number")),
                               asString(json::member(row, "location")),
                               stockQuantity(json::member(row, "quantity")),
                               asString(json::member(row, "expires_at"))});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

InventoryLowStockReport InventoryLowStockReport::fromAnswer(const Json &answer)
{
    const Json &data = stockData(answer);
    const QString threshold = stockQuantity(json::member(data, "threshold"));
    InventoryLowStockReport report;
    for (const Json &entry : stockList(data, "items")) {
        const Json &row = asMap(entry);
        report.rows.append({asString(stockFirstOf(row, {"product_title", "title"})),
                            asString(json::member(row, "variant_title")),
                            asString(json::member(row, "sku")),
                            asString(stockFirstOf(row, {"location_name", "location"})),
                            stockQuantity(stockFirstOf(row, {"available", "on_hand"})), threshold});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

InventoryOutOfStockReport InventoryOutOfStockReport::fromAnswer(const Json &answer)
{
    const Json &data = stockData(answer);
    const Json &totals = asMap(json::member(data, "totals"));
    const Json &rows =
        json::member(data, "rows").is_array() ? stockList(data, "rows") : stockList(data, "items");
    InventoryOutOfStockReport report;
    const Json &count = json::member(totals, "count");
    report.variantsOut = count.is_null() ? QString::number(rows.size()) : textForm(count);
    report.costValue = stockMoney(totals, "cost_value");
    report.retailValue = stockMoney(totals, "retail_value");
    for (const Json &entry : rows) {
        const Json &row = asMap(entry);
        report.rows.append({asString(stockFirstOf(row, {"product_title", "title"})),
                            asString(json::member(row, "variant_title")),
                            asString(json::member(row, "sku")),
                            stockQuantity(json::member(row, "units_on_hand")),
                            stockMoney(row, "cost_value"), stockMoney(row, "retail_value")});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

InventoryGroupedReport InventoryGroupedReport::fromAnswer(const Json &answer)
{
    const Json &data = stockData(answer);
    const Json &totals = asMap(json::member(data, "totals"));
    InventoryGroupedReport report;
    report.totalUnits = asInt(json::member(totals, "units_on_hand"));
    report.costValue = stockMoney(totals, "cost_value");
    report.retailValue = stockMoney(totals, "retail_value");
    report.potentialMargin = stockMoney(totals, "potential_margin");
    static const Json none = Json::array();
    const Json *rows = &none;
    for (const char *member : {"rows", "groups", "collections", "tags", "items"}) {
        if (json::member(data, member).is_array()) {
            rows = &json::member(data, member);
            break;
        }
    }
    for (const Json &entry : *rows) {
        const Json &row = asMap(entry);
        report.rows.append({asString(stockFirstOf(row, {"name", "tag", "collection", "label"})),
                            stockQuantity(json::member(row, "units_on_hand")),
                            stockMoney(row, "cost_value"), stockMoney(row, "retail_value"),
                            stockMoney(row, "potential_margin")});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

InventoryDeadStockReport InventoryDeadStockReport::fromAnswer(const Json &answer)
{
    InventoryDeadStockReport report;
    for (const Json &entry : stockList(stockData(answer), "items")) {
        const Json &row = asMap(entry);
        report.rows.append(
            {{asString(stockFirstOf(row, {"product_title", "title"})),
              asString(json::member(row, "variant_title")), asString(json::member(row, "sku")),
              asString(stockFirstOf(row, {"location_name", "location"})),
              stockQuantity(stockFirstOf(row, {"available", "on_hand"})),
              asString(stockFirstOf(row, {"last_sold_at", "last_sale_at"})),
              stockCount(
                  stockFirstOf(row, {"days_idle", "days_since_sale", "days_since_last_sale"}))},
             ReportMoneyCell::read(stockFirstOf(row, {"value", "cost_value"}))});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

StockMovementsReport StockMovementsReport::fromAnswer(const Json &answer)
{
    const Json &data = stockData(answer);
    StockMovementsReport report;
    report.openingBalance = stockQuantity(json::member(data, "opening_balance"));
    report.closingBalance = stockQuantity(json::member(data, "closing_balance"));
    for (const Json &entry : stockList(data, "movements")) {
        const Json &row = asMap(entry);
        report.movements.append(
            {asString(json::member(row, "created_at")), asString(json::member(row, "type")),
             asString(json::member(row, "reason")), stockQuantity(json::member(row, "quantity")),
             stockQuantity(json::member(row, "running_balance")),
             asString(json::member(row, "reference"))});
    }
    report.notices = reportDataNotices(answer);
    return report;
}

QString reconciliationQuantity(const Json &value)
{
    if (value.is_null())
        return u"Unknown / incomplete"_s;
    const double quantity = asDouble(value);
    if (!std::isfinite(quantity))
        return u"0"_s;
    QString text = QString::number(quantity, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0"_s ? u"0"_s : text;
}

namespace {

QString reconciliationKey(const Json &value)
{
    return QString::fromStdString(value.dump());
}

std::optional<QString> reconciliationOptional(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return textForm(value);
}

ReconciliationItem reconciliationItem(const Json &entry)
{
    const Json &row = asMap(entry);
    const auto text = [&row](const char *member) { return textForm(json::member(row, member)); };
    const auto quantity = [&row](const char *member) {
        return reconciliationQuantity(json::member(row, member));
    };
    const auto amount = [&row](const char *member) {
        return readAccountingAmount(json::member(row, member));
    };
    ReconciliationItem item;
    item.productTitle = text("product_title");
    item.variantTitle = text("variant_title");
    item.sku = text("sku");
    item.variantKey = reconciliationKey(json::member(row, "variant_id"));
    item.locationKey = reconciliationKey(json::member(row, "location_id"));
    item.locationName = text("location_name");
    item.stockUnit = text("stock_unit");
    item.opening = quantity("opening_quantity");
    item.openingCost = amount("opening_cost");
    item.receipts = quantity("receipts_quantity");
    item.issues = quantity("issues_quantity");
    item.returns = quantity("returns_quantity");
    item.transfers = quantity("transfers_quantity");
    item.adjustments = quantity("adjustments_quantity");
    item.movementCost = amount("movement_cost");
    item.revaluationCost = amount("revaluation_cost");
    item.trackedClosing = quantity("tracked_closing_quantity");
    item.closingCost = amount("closing_cost");
    item.observedClosing = quantity("observed_closing_quantity");
    item.observedClosingCost = amount("observed_closing_cost");
    item.observedAt = reconciliationOptional(json::member(row, "closing_observed_at"));
    item.quantityDifference = quantity("quantity_difference");
    item.costDifference = amount("cost_difference");
    for (const Json &warning : stockList(row, "warnings"))
        item.warnings << textForm(warning);
    const auto flag = [&row](const char *member) {
        const Json &value = json::member(row, member);
        return value.is_boolean() && value.get<bool>();
    };
    if (flag("untracked_change_detected"))
        item.exceptionText = u"Untracked change"_s;
    else if (flag("quantity_mismatch"))
        item.exceptionText = u"Mismatch"_s;
    else if (!item.warnings.isEmpty())
        item.exceptionText = item.warnings.join(u", "_s);
    else
        item.exceptionText = u"None recorded"_s;
    return item;
}

QString reconciliationMovementLine(const Json &movement)
{
    QStringList parts;
    for (const auto &[name, value] : movement.items()) {
        parts << QString::fromStdString(name) + u": "_s +
                     (value.is_null() ? u"Unknown"_s : textForm(value));
    }
    return parts.join(u" · "_s);
}

} // namespace

InventoryReconciliationReport InventoryReconciliationReport::fromAnswer(const Json &answer)
{
    const Json &data = stockData(answer);
    const Json &tracking = asMap(json::member(data, "tracking"));
    const Json &totals = asMap(json::member(data, "totals"));
    InventoryReconciliationReport report;
    report.trackingStartedAt = reconciliationOptional(json::member(tracking, "started_at"));
    const Json &incomplete = json::member(tracking, "period_incomplete");
    report.periodIncomplete = incomplete.is_boolean() && incomplete.get<bool>();
    for (const Json &warning : stockList(data, "warnings"))
        report.warnings << asString(json::member(asMap(warning), "message"));
    for (const char *member : {"opening_cost", "movement_cost", "revaluation_cost", "closing_cost",
                               "recognized_sales_cogs", "physical_sales_issue_cost",
                               "physical_return_cost", "recognition_vs_physical_cost_difference"})
        report.totals.append(readAccountingAmount(json::member(totals, member)));
    report.exceptionRows = reconciliationOptional(json::member(totals, "exception_rows"));
    const Json &items = stockList(data, "items");
    report.items.reserve(qsizetype(items.size()));
    for (const Json &item : items)
        report.items.append(reconciliationItem(item));
    const Json &movements = stockList(data, "movements");
    report.movementLines.reserve(qsizetype(movements.size()));
    for (const Json &entry : movements) {
        const Json &movement = asMap(entry);
        report
            .movementsBySource[{reconciliationKey(json::member(movement, "variant_id")),
                                reconciliationKey(json::member(movement, "location_id"))}]
            .append(report.movementLines.size());
        report.movementLines.append(reconciliationMovementLine(movement));
    }
    report.notices = reportDataNotices(answer);
    return report;
}

QStringList InventoryReconciliationReport::movementsOf(const ReconciliationItem &item) const
{
    QStringList lines;
    const auto found = movementsBySource.constFind({item.variantKey, item.locationKey});
    if (found == movementsBySource.cend())
        return lines;
    lines.reserve(found->size());
    for (qsizetype at : *found)
        lines << movementLines[at];
    return lines;
}

QStringList reconciliationRow(const ReconciliationItem &item, const ReportMoneyFormat &money)
{
    QString source = item.productTitle + u" · "_s + item.variantTitle + u'\n' + item.sku;
    return {source,
            item.locationName.isEmpty() ? u"-"_s : item.locationName,
            item.stockUnit.isEmpty() ? u"-"_s : item.stockUnit,
            item.opening,
            item.receipts,
            item.issues,
            item.returns,
            item.transfers,
            item.adjustments,
            item.trackedClosing,
            item.observedClosing,
            item.quantityDifference,
            accountingMoney(money, item.closingCost),
            accountingMoney(money, item.costDifference),
            item.exceptionText};
}

QString reconciliationDetailsTitle(const ReconciliationItem &item)
{
    return item.productTitle + u" · "_s + item.locationName;
}

QStringList reconciliationDetails(const InventoryReconciliationReport &report,
                                  const ReconciliationItem &item, const ReportMoneyFormat &money)
{
    QStringList lines{
        u"Stock unit: "_s + item.stockUnit,
        u"Opening: "_s + item.opening + u" · "_s + accountingMoney(money, item.openingCost),
        u"Net movement cost: "_s + accountingMoney(money, item.movementCost),
        u"Revaluation: "_s + accountingMoney(money, item.revaluationCost),
        u"Tracked closing: "_s + item.trackedClosing + u" · "_s +
            accountingMoney(money, item.closingCost),
        u"Observed closing: "_s + item.observedClosing + u" · "_s +
            accountingMoney(money, item.observedClosingCost),
        u"Observed at: "_s + item.observedAt.value_or(u"Unknown"_s),
        u"Quantity difference: "_s + item.quantityDifference,
        u"Cost difference: "_s + accountingMoney(money, item.costDifference),
        u"Warnings: "_s + item.warnings.join(u", "_s),
        QString(),
        u"Movement evidence (signed deltas / recorded costs):"_s,
    };
    const QStringList evidence = report.movementsOf(item);
    if (evidence.isEmpty())
        lines << u"No movement evidence in this period."_s;
    else
        lines << evidence;
    return lines;
}

} // namespace kelvra
