#include "support/operational_report_answer.h"

#include <string>

namespace kelvra::test {
namespace {

const char *const kRequiredSections[] = {"summary",  "daily",      "hourly",     "types",
                                         "items",    "categories", "servers",    "taxes",
                                         "payments", "refunds",    "exceptions", "orders"};

} // namespace

Json operationalReportSection(const char *id)
{
    return Json{
        {"id", id},
        {"title", std::string("Section ") + id},
        {"columns", Json::array({Json{{"key", "label"}, {"label", "Label"}, {"kind", "text"}},
                                 Json{{"key", "amount"}, {"label", "Amount"}, {"kind", "money"}},
                                 Json{{"key", "count"}, {"label", "Count"}, {"kind", "number"}}})},
        {"rows",
         Json::array({Json{
             {"label", "Dine in"}, {"amount", 12.345}, {"count", 3}, {"extra", "dropped"}}})}};
}

Json operationalReportAnswer()
{
    Json summary = Json::object();
    for (const char *figure : {"orders", "covers", "subtotal", "discounts", "total", "tax", "tips",
                               "gratuity", "service_charge", "delivery_fee", "net_sales",
                               "average_check", "collections", "refunds", "net_collections"})
        summary[figure] = 10.5;
    summary["orders"] = 4;
    summary["not_kept"] = "anything";
    Json sections = Json::array();
    for (const char *id : kRequiredSections)
        sections.push_back(operationalReportSection(id));
    return Json{{"version", 1},
                {"restaurant_id", "21"},
                {"currency", "MVR"},
                {"timezone", "Indian/Maldives"},
                {"from", "2024-03-01"},
                {"to", "2024-03-07"},
                {"today", "2024-03-07"},
                {"summary", summary},
                {"sections", sections},
                {"servers", Json::array({Json{{"id", "s1"}, {"name", "Aisha"}},
                                         Json{{"id", "s2"}, {"name", "Ibrahim"}},
                                         Json{{"id", "s1"}, {"name", "Aisha M."}}})},
                {"warnings", Json::array({"Refunds are counted on their own day."})},
                {"comparison",
                 {{"from", "2024-02-23"},
                  {"to", "2024-02-29"},
                  {"net_sales", 100},
                  {"change_percent", 12.5}}}};
}

} // namespace kelvra::test
