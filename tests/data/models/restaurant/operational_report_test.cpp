// The operational report is taken whole or refused whole: every fault of the answer gives the
// one message, a date must be a real day written in full, and money cells are cents.

#include "data/models/restaurant/operational_report.h"

#include "foundation/errors/exceptions.h"
#include "support/operational_report_answer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

using test::operationalReportAnswer;
using test::operationalReportSection;

std::optional<OperationalReport> readOrNone(const Json &data)
{
    try {
        return OperationalReport::fromJson(data);
    } catch (const FormatException &failure) {
        EXPECT_EQ(failure.message(), OperationalReport::invalidMessage());
        return std::nullopt;
    }
}

} // namespace

TEST(OperationalReportTest, AWholeReportReadsInTheServersOrderWithMoneyInCents)
{
    Json data = operationalReportAnswer();
    data["sections"].push_back(operationalReportSection("drivers"));
    const std::optional<OperationalReport> report = readOrNone(data);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->restaurantId, u"21"_s);
    EXPECT_EQ(report->from, QDate(2024, 3, 1));
    EXPECT_EQ(report->summary.orders, 4);
    EXPECT_EQ(report->summary.netSalesCents, 1050);
    ASSERT_EQ(report->sections.size(), 13);
    EXPECT_EQ(report->sections.last().id, u"drivers"_s) << "a further section keeps its place";
    const OperationalReportSection *daily = report->section(u"daily"_s);
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->rows.size(), 1);
    ASSERT_EQ(daily->rows[0].size(), 3) << "the row member no column names is dropped";
    EXPECT_EQ(daily->rows[0][0].text, u"Dine in"_s);
    EXPECT_EQ(daily->rows[0][1].cents, 1235);
    EXPECT_EQ(daily->rows[0][2].number, 3);
    EXPECT_TRUE(daily->rows[0][2].numberWhole);
    Json fractional = operationalReportAnswer();
    fractional["sections"][1]["rows"][0]["count"] = 12.0;
    fractional["summary"]["covers"] = 8.0;
    const std::optional<OperationalReport> written = readOrNone(fractional);
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->sections[1].rows[0][2].numberWhole) << "12.0 was written with a fraction";
    EXPECT_FALSE(written->summary.coversWhole);
    EXPECT_TRUE(written->summary.ordersWhole);
    // A repeated server keeps its first place and takes the later name.
    ASSERT_EQ(report->servers.size(), 2);
    EXPECT_EQ(report->servers[0], (QPair<QString, QString>(u"s1"_s, u"Aisha M."_s)));
    EXPECT_EQ(report->comparison.changePercent, 12.5);
    EXPECT_EQ(report->comparison.to, QDate(2024, 2, 29)) << "a leap day is a day";
}

TEST(OperationalReportTest, EveryFaultRefusesTheWholeReport)
{
    struct Case {
        const char *name;
        std::function<void(Json &)> spoil;
        bool reads;
    };
    const auto sectionOf = [](Json &data, const char *id) -> Json & {
        for (Json &section : data["sections"])
            if (section["id"] == id)
                return section;
        throw std::logic_error("no such section");
    };
    const Case cases[] = {
        {"version 2", [](Json &d) { d["version"] = 2; }, false},
        {"no version", [](Json &d) { d.erase("version"); }, false},
        {"no exceptions section",
         [](Json &d) {
             Json kept = Json::array();
             for (const Json &s : d["sections"])
                 if (s["id"] != "exceptions")
                     kept.push_back(s);
             d["sections"] = kept;
         },
         false},
        {"two daily sections",
         [](Json &d) { d["sections"].push_back(operationalReportSection("daily")); }, false},
        {"empty columns", [&](Json &d) { sectionOf(d, "items")["columns"] = Json::array(); },
         false},
        {"empty rows", [&](Json &d) { sectionOf(d, "items")["rows"] = Json::array(); }, true},
        {"a money cell as text",
         [&](Json &d) { sectionOf(d, "orders")["rows"][0]["amount"] = "12.50"; }, false},
        {"a text cell as a number",
         [&](Json &d) { sectionOf(d, "orders")["rows"][0]["label"] = 12; }, false},
        {"an empty text cell", [&](Json &d) { sectionOf(d, "orders")["rows"][0]["label"] = ""; },
         true},
        {"a missing number cell",
         [&](Json &d) { sectionOf(d, "orders")["rows"][0].erase("count"); }, false},
        {"a money cell beyond any shop",
         [&](Json &d) { sectionOf(d, "orders")["rows"][0]["amount"] = 1e17; }, false},
        {"an unknown kind",
         [&](Json &d) { sectionOf(d, "orders")["columns"][0]["kind"] = "percent"; }, false},
        {"a summary figure as text", [](Json &d) { d["summary"]["tips"] = "3"; }, false},
        {"a summary figure missing", [](Json &d) { d["summary"].erase("net_collections"); }, false},
        {"a figure as a flag", [](Json &d) { d["summary"]["covers"] = true; }, false},
        {"2023-02-29", [](Json &d) { d["from"] = "2023-02-29"; }, false},
        {"2024-13-01", [](Json &d) { d["to"] = "2024-13-01"; }, false},
        {"2024-1-05", [](Json &d) { d["today"] = "2024-1-05"; }, false},
        {"a server without a name", [](Json &d) { d["servers"][1]["name"] = ""; }, false},
        {"an empty warning", [](Json &d) { d["warnings"].push_back(""); }, false},
        {"a null change", [](Json &d) { d["comparison"]["change_percent"] = nullptr; }, true},
        {"no change", [](Json &d) { d["comparison"].erase("change_percent"); }, true},
        {"a change as text", [](Json &d) { d["comparison"]["change_percent"] = "12.5"; }, false},
        {"no comparison", [](Json &d) { d.erase("comparison"); }, false},
        {"an empty currency", [](Json &d) { d["currency"] = ""; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json data = operationalReportAnswer();
        c.spoil(data);
        const std::optional<OperationalReport> report = readOrNone(data);
        EXPECT_EQ(report.has_value(), c.reads);
        if (report && QString::fromLatin1(c.name).contains(u"change"_s))
            EXPECT_FALSE(report->comparison.changePercent);
    }
}

} // namespace kelvra
