// The customer import job: a lenient reader that never fails, and the names downloads are
// saved under.

#include "data/models/customer_import_model.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(CustomerImportModel, CountersReadFromAnyValueAndFallBackToZero)
{
    struct Case {
        const char *name;
        Json percent;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"integer", 40, 40},
        {"text", "40", 40},
        {"real is truncated", 40.9, 40},
        {"negative real", -3.7, -3},
        {"text with a fraction", "40.5", 0},
        {"flag", true, 0},
        {"null", nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CustomerImportModel::fromJson({{"percent", c.percent}}).percent(), c.expected);
    }

    const CustomerImportModel listStats =
        CustomerImportModel::fromJson({{"stats", {1, 2, 3}}, {"total_rows", "12"}});
    EXPECT_EQ(listStats.created(), 0);
    EXPECT_EQ(listStats.skipped(), 0);
    EXPECT_EQ(listStats.errors(), 0);
    EXPECT_EQ(listStats.totalRows(), 12);

    const CustomerImportModel full = CustomerImportModel::fromJson(
        {{"id", 42},
         {"status", "completed"},
         {"processed_rows", 10},
         {"stats", {{"created", 7}, {"skipped", "2"}, {"errors", 1.0}}},
         {"original_filename", "people.csv"},
         {"error", nullptr},
         {"has_error_report", "true"}});
    EXPECT_EQ(full.id(), "42");
    EXPECT_EQ(full.created(), 7);
    EXPECT_EQ(full.skipped(), 2);
    EXPECT_EQ(full.errors(), 1);
    EXPECT_EQ(full.filename(), QStringLiteral("people.csv"));
    EXPECT_EQ(full.error(), std::nullopt);
    EXPECT_FALSE(full.hasErrorReport()) << "only JSON true counts";
    EXPECT_TRUE(CustomerImportModel::fromJson({{"has_error_report", true}}).hasErrorReport());
}

TEST(CustomerImportModel, StatusDecidesTheJobState)
{
    struct Case {
        Json status;
        bool inProgress, complete, failed;
    };
    const Case cases[] = {
        {nullptr, true, false, false},      {"pending", true, false, false},
        {"processing", true, false, false}, {"completed", false, true, false},
        {"failed", false, false, true},     {"cancelled", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status.dump());
        const Json job = c.status.is_null() ? Json::object() : Json{{"status", c.status}};
        const CustomerImportModel model = CustomerImportModel::fromJson(job);
        EXPECT_EQ(model.isInProgress(), c.inProgress);
        EXPECT_EQ(model.isComplete(), c.complete);
        EXPECT_EQ(model.isFailed(), c.failed);
    }
    EXPECT_EQ(CustomerImportModel::fromJson(Json::object()).status(), "pending");
}

TEST(CustomerImportModel, TheErrorReportNameKeepsOnlySafeCharactersOfTheJobId)
{
    EXPECT_EQ(CustomerImportModel::errorReportFileName(QStringLiteral("job_7-a")),
              "customer-import-job_7-a-errors.csv");
    EXPECT_EQ(CustomerImportModel::errorReportFileName(QStringLiteral("../../etc/x y:z")),
              "customer-import-etcxyz-errors.csv");
    EXPECT_EQ(CustomerImportModel::templateFileName(), "customer_import_template.csv");
}
