#include "data/models/reports/reports_overview.h"

#include "data/models/reports/report_values.h"

namespace kelvra {

using reports::asCents;
using reports::asInt;
using reports::asMap;

ReportsOverview ReportsOverview::fromAnswers(const Json &summary, const Json &refunds)
{
    const Json &data = asMap(json::member(summary, "data"));
    const Json &totals = asMap(json::member(data, "totals"));
    ReportsOverview overview;
    overview.orders = asInt(json::member(totals, "orders"));
    overview.grossSalesCents = asCents(json::member(totals, "gross_sales"));
    overview.netSalesCents = asCents(json::member(totals, "net_sales"));
    overview.totalTaxCents = asCents(json::member(totals, "total_tax"));
    overview.totalDiscountsCents = asCents(json::member(totals, "total_discounts"));
    overview.avgOrderValueCents = asCents(json::member(totals, "avg_order_value"));
    overview.refundsCents = asCents(json::member(totals, "refunds"));
    overview.returns = asInt(json::member(
        asMap(json::member(asMap(json::member(refunds, "data")), "totals")), "returns"));

    const Json *previous = &json::member(data, "previous");
    if (!data.contains("previous"))
        previous = &json::member(asMap(json::member(data, "compare")), "previous");
    const Json *figures = &asMap(*previous);
    if (figures->contains("totals"))
        figures = &asMap(json::member(*figures, "totals"));
    if (!figures->empty()) {
        ReportsOverviewPeriod period;
        period.orders = asInt(json::member(*figures, "orders"));
        period.grossSalesCents = asCents(json::member(*figures, "gross_sales"));
        period.netSalesCents = asCents(json::member(*figures, "net_sales"));
        period.totalTaxCents = asCents(json::member(*figures, "total_tax"));
        period.totalDiscountsCents = asCents(json::member(*figures, "total_discounts"));
        period.avgOrderValueCents = asCents(json::member(*figures, "avg_order_value"));
        period.refundsCents = asCents(json::member(*figures, "refunds"));
        overview.previous = period;
    }
    return overview;
}

} // namespace kelvra
