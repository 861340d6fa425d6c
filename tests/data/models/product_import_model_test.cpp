// The product import records read leniently: status and mode texts in any case, numbers
// truncated or parsed from text, a flag only from JSON true; the page fills a missing paging
// block from the request; the start body keeps its key order and leaves out empty optionals.

#include "data/models/product_import_model.h"

#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

struct StatusCase {
    const char *name;
    Json wire;
    ProductImportStatus expected;
};

class ProductImportStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ProductImportStatusTest, ReadsLowerCasedWithUnknownForTheRest)
{
    const StatusCase &c = GetParam();
    Json job{{"id", "1"}};
    if (!c.wire.is_null())
        job["status"] = c.wire;
    EXPECT_EQ(ProductImportModel::fromJson(job).status(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProductImportStatusTest,
    ::testing::Values(StatusCase{"capitals", "PROCESSING", ProductImportStatus::processing},
                      StatusCase{"pending", "pending", ProductImportStatus::pending},
                      StatusCase{"completed", "Completed", ProductImportStatus::completed},
                      StatusCase{"failed", "failed", ProductImportStatus::failed},
                      StatusCase{"cancelled", "cancelled", ProductImportStatus::cancelled},
                      StatusCase{"outside", "queued", ProductImportStatus::unknown},
                      StatusCase{"absent", Json(), ProductImportStatus::unknown}),
    [](const auto &info) { return std::string(info.param.name); });

struct WholeCase {
    const char *name;
    Json wire;
    std::int64_t expected;
};

class ProductImportWholeNumberTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(ProductImportWholeNumberTest, TruncatesParsesOrFallsBackToZero)
{
    const WholeCase &c = GetParam();
    const ProductImportModel job =
        ProductImportModel::fromJson({{"percent", c.wire}, {"total_rows", c.wire}});
    EXPECT_EQ(job.percent(), c.expected);
    EXPECT_EQ(job.totalRows(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ProductImportWholeNumberTest,
                         ::testing::Values(WholeCase{"real", 42.9, 42},
                                           WholeCase{"negativeReal", -2.7, -2},
                                           WholeCase{"text", "120", 120},
                                           WholeCase{"wordText", "many", 0},
                                           WholeCase{"flag", true, 0}, WholeCase{"null", Json(), 0},
                                           WholeCase{"beyondAnyFile", 1e300, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST(ProductImportModelTest, ReadsAWholeJobAndLeavesOutWhatTheClientDoesNotKeep)
{
    const ProductImportModel job = ProductImportModel::fromJson(
        {{"id", 17},
         {"store_id", 11},
         {"status", "completed"},
         {"mode", "DRY_RUN"},
         {"total_rows", 3},
         {"processed_rows", "3"},
         {"stats",
          {{"created", 2},
           {"updated", 0},
           {"skipped", 0},
           {"variants_created", 2},
           {"variants_updated", 0},
           {"errors_count", 1},
           {"errors_sample", Json::array({{{"row", 4}, {"message", "Bad price"}}, "plain"})}}},
         {"original_filename", "<b>stock</b>.csv"},
         {"source_platform", "shopify"},
         {"has_error_report", true},
         {"batch_id", 9},
         {"started_at", "2024-03-05T14:07:09.123Z"},
         {"completed_at", nullptr},
         {"created_at", "not a time"}});
    EXPECT_EQ(job.id(), QStringLiteral("17"));
    EXPECT_EQ(job.mode(), ProductImportMode::dryRun);
    EXPECT_EQ(job.processedRows(), 3);
    EXPECT_EQ(job.stats().created(), 2);
    EXPECT_EQ(job.stats().errorsCount(), 1);
    ASSERT_EQ(job.stats().errorsSample().size(), 2);
    EXPECT_EQ(fieldOf(job.stats().errorsSample().front(), "row"), 4);
    EXPECT_EQ(job.originalFilename(), QStringLiteral("<b>stock</b>.csv"));
    EXPECT_TRUE(job.hasErrorReport());
    EXPECT_EQ(job.batchId(), QStringLiteral("9"));
    ASSERT_TRUE(job.startedAt());
    EXPECT_EQ(job.startedAt()->toUTC(),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123), Qt::UTC));
    EXPECT_FALSE(job.completedAt());
    EXPECT_FALSE(job.createdAt());
    EXPECT_TRUE(job.hasEnded());
    EXPECT_FALSE(job.canCancel());
}

TEST(ProductImportModelTest, LenientFieldsFallBackButASampleThatIsNoListFails)
{
    const ProductImportModel bare = ProductImportModel::fromJson(
        {{"has_error_report", "true"}, {"stats", "none"}, {"mode", "preview"}});
    EXPECT_FALSE(bare.hasErrorReport());
    EXPECT_EQ(bare.mode(), ProductImportMode::commit);
    EXPECT_EQ(bare.stats(), ProductImportStats());
    EXPECT_TRUE(bare.stats().errorsSample().isEmpty());
    EXPECT_EQ(ProductImportModel::fromJson(Json::object()).mode(), ProductImportMode::commit);

    EXPECT_THROW(ProductImportModel::fromJson({{"stats", {{"errors_sample", "Row 4 failed"}}}}),
                 RecordFormatException);
}

TEST(ProductImportModelTest, CancelIsOfferedWhileQueuedOrRunningOnly)
{
    const auto job = [](const char *status) {
        return ProductImportModel::fromJson({{"status", status}});
    };
    EXPECT_TRUE(job("pending").canCancel());
    EXPECT_TRUE(job("processing").canCancel());
    for (const char *status : {"completed", "failed", "cancelled", "queued"})
        EXPECT_FALSE(job(status).canCancel()) << status;
    // Unknown is no end: a tracker goes on asking.
    EXPECT_FALSE(job("queued").hasEnded());
}

TEST(ProductImportPageTest, AMissingMetaGivesTheRequestedPageAndTheCountReceived)
{
    const ProductImportPage page = ProductImportPage::fromJson(
        {{"data", Json::array({{{"id", "a"}}, "not a job", {{"id", "b"}}})}}, 3);
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items.at(1).id(), QStringLiteral("b"));
    EXPECT_EQ(page.currentPage, 3);
    EXPECT_EQ(page.lastPage, 3);
    EXPECT_EQ(page.total, 3);

    const ProductImportPage paged = ProductImportPage::fromJson(
        {{"data", Json::array()},
         {"meta", {{"current_page", "2"}, {"last_page", 5}, {"total", 96.0}}}},
        1);
    EXPECT_EQ(paged.currentPage, 2);
    EXPECT_EQ(paged.lastPage, 5);
    EXPECT_EQ(paged.total, 96);

    EXPECT_THROW(ProductImportPage::fromJson({{"data", {{"id", "a"}}}}, 1), RecordFormatException);
    EXPECT_THROW(ProductImportPage::fromJson({{"data", Json::array()}, {"meta", Json::array()}}, 1),
                 RecordFormatException);
}

TEST(ProductImportRecordsTest, PlatformsUploadAndImageProgressTakeTheirDefaults)
{
    EXPECT_EQ(ProductImportPlatform::fromJson(Json::object()), ProductImportPlatform::autoDetect());
    const ProductImportPlatform shopify = ProductImportPlatform::fromJson(
        {{"key", "shopify"}, {"label", "Shopify"}, {"multi_row_variants", "yes"}});
    EXPECT_EQ(shopify.key, QStringLiteral("shopify"));
    EXPECT_FALSE(shopify.multiRowVariants);
    EXPECT_TRUE(ProductImportPlatform::fromJson({{"multi_row_variants", true}}).multiRowVariants);

    EXPECT_EQ(ProductImportUploadResult::fromJson(
                  {{"file_path", "imports/1/a.csv"}, {"storage_disk", "local"}}),
              (ProductImportUploadResult{QStringLiteral("imports/1/a.csv"), QString()}));
    EXPECT_EQ(ImageSyncProgress::fromJson(
                  {{"total", 10}, {"pending", "6"}, {"localized", 4}, {"percent", 40.0}}),
              (ImageSyncProgress{10, 6, 4, 40}));
}

TEST(CreateProductImportRequestTest, WritesItsKeysInOrderAndAlwaysTheMatchKeys)
{
    CreateProductImportRequest full;
    full.filePath = QStringLiteral("imports/products/1/a.csv");
    full.originalFilename = QStringLiteral("a.csv");
    full.sourcePlatform = QStringLiteral("shopify");
    full.mode = ProductImportMode::commit;
    full.updateExisting = ProductImportUpdateStrategy::skip;
    full.autoCreateLocations = true;
    full.defaultLocationCode = QStringLiteral("MAIN");
    full.matchBy = {QStringLiteral("sku"), QStringLiteral("handle")};
    EXPECT_EQ(json::dump(full.toJson()),
              QByteArray(R"({"file_path":"imports/products/1/a.csv","original_filename":"a.csv",)"
                         R"("source_platform":"shopify","mode":"commit","update_existing":"skip",)"
                         R"("auto_create_locations":true,"default_location_code":"MAIN",)"
                         R"("match_by":["sku","handle"]})"));

    CreateProductImportRequest bare;
    bare.filePath = QStringLiteral("p");
    bare.defaultLocationCode = QString();
    EXPECT_EQ(json::dump(bare.toJson()),
              QByteArray(R"({"file_path":"p","source_platform":"auto","mode":"dry_run",)"
                         R"("update_existing":"update","auto_create_locations":false,)"
                         R"("match_by":[]})"));
}
