// The product import holders against the demo backend on loopback and a fake clock: the job
// list's pages and upserts, the tracker that follows one job until it ends (one request at a
// time, restarted after a retry), the image poller's periods, the controller's failures, and
// the wizard's steps with the one Idempotency-Key of its start.

#include "features/products/state/product_import_provider.h"

#include "data/api/uncertain_outcome.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/subscription.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kProductImportsRoute = QStringLiteral("/api/v1/imports/products");
const QString kProductImportRoute = QStringLiteral("/api/v1/imports/products/:id");

Json productImportJobs(int from, int count, const char *status = "completed")
{
    Json jobs = Json::array();
    for (int i = from; i < from + count; ++i)
        jobs.push_back({{"id", "j" + std::to_string(i)}, {"status", status}});
    return jobs;
}

Json productImportPage(int from, int count, int page, int lastPage, int total)
{
    return {{"data", productImportJobs(from, count)},
            {"meta", {{"current_page", page}, {"last_page", lastPage}, {"total", total}}}};
}

Json productImportJob(const char *status, int processed = 0, int total = 10)
{
    return {{"data",
             {{"id", "j1"},
              {"status", status},
              {"total_rows", total},
              {"processed_rows", processed},
              {"percent", total ? processed * 100 / total : 0}}}};
}

class ProductImportStateTest : public SessionRestoreFixture {
protected:
    ProductImportStateTest()
        : session(overrideAuth(container, retailStaffSession({"products:write"})))
    {
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        registerDemoRetailRoutes(retail);
    }
    void SetUp() override
    {
        auto connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    std::shared_ptr<ProductImportListNotifier> list()
    {
        return container.notifier(productImportListProvider);
    }
    // The list made and its first page landed.
    std::shared_ptr<ProductImportListNotifier> loadedList()
    {
        auto notifier = list();
        EXPECT_TRUE(waitUntil([&] { return !notifier->state().isLoading; }));
        return notifier;
    }
    int reads(const QString &route = kProductImportRoute) { return retail.count("GET", route); }
    // Moves the clock and lets what it started answer; an answer the backend holds for a later
    // time on the clock is not waited for.
    void pass(std::chrono::milliseconds by)
    {
        clock.advance(by);
        drainEvents();
        waitUntil([this] { return repliesInFlight() <= retail.pendingResponses(); }, 2s);
        drainEvents();
    }

    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace

TEST_F(ProductImportStateTest, PagesLoadInTurnAndTheLastPageAsksNoMore)
{
    retail.onJson("GET", kProductImportsRoute, productImportPage(1, 20, 1, 2, 25));
    auto notifier = loadedList();
    EXPECT_EQ(notifier->state().items.size(), 20);
    EXPECT_TRUE(notifier->state().hasMore());

    retail.onJson("GET", kProductImportsRoute, productImportPage(21, 5, 2, 2, 25));
    // A second call while the first runs asks nothing more.
    auto first = notifier->loadMore();
    auto second = notifier->loadMore();
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(retail.count("GET", kProductImportsRoute), 2);
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(notifier->state().items.size(), 25);
    EXPECT_EQ(notifier->state().currentPage, 2);

    await(notifier->loadMore());
    EXPECT_EQ(retail.count("GET", kProductImportsRoute), 2);
}

TEST_F(ProductImportStateTest, AFailedRefreshKeepsTheJobsAndUpsertKeepsPlacesAndTotal)
{
    retail.onJson("GET", kProductImportsRoute, productImportPage(1, 20, 1, 1, 20));
    auto notifier = loadedList();
    retail.onJson("GET", kProductImportsRoute, {{"message", "Server Error"}}, 500);
    await(notifier->refresh());
    EXPECT_EQ(notifier->state().items.size(), 20);
    ASSERT_TRUE(notifier->state().error);
    EXPECT_FALSE(notifier->state().isLoading);

    notifier->upsert(ProductImportModel::fromJson({{"id", "j3"}, {"status", "failed"}}));
    EXPECT_EQ(notifier->state().items.at(2).status(), ProductImportStatus::failed);
    notifier->upsert(ProductImportModel::fromJson({{"id", "new"}, {"status", "pending"}}));
    EXPECT_EQ(notifier->state().items.front().id(), QStringLiteral("new"));
    EXPECT_EQ(notifier->state().items.size(), 21);
    EXPECT_EQ(notifier->state().total, 20);
}

TEST_F(ProductImportStateTest, ATrackedJobStopsAfterItEndsAndAFailedReadTriesAgainAtTheBeat)
{
    retail.onSequence("GET", kProductImportRoute,
                      {FakeResponse::json(200, productImportJob("processing", 2)),
                       FakeResponse::json(500, {{"message", "Server Error"}}),
                       FakeResponse::json(200, productImportJob("processing", 6)),
                       FakeResponse::json(200, productImportJob("completed", 10))});
    QList<ProductImportStatus> values;
    int errors = 0;
    Subscription watching = container.listen(
        productImportTrackerProvider(QStringLiteral("j1")),
        [&](const AsyncValue<ProductImportModel> *, const AsyncValue<ProductImportModel> &next) {
            if (next.hasError())
                ++errors;
            else if (const ProductImportModel *job = next.valueOrNull(); job && !next.isLoading())
                values << job->status();
        });
    ASSERT_TRUE(waitUntil([&] { return values.size() == 1; }));
    pass(kProductImportTrackPeriod);
    EXPECT_EQ(errors, 1);
    pass(kProductImportTrackPeriod - 1ms);
    EXPECT_EQ(reads(), 2) << "the next read comes at the beat, not before";
    pass(1ms);
    pass(kProductImportTrackPeriod);
    EXPECT_EQ(values, (QList<ProductImportStatus>{ProductImportStatus::processing,
                                                  ProductImportStatus::processing,
                                                  ProductImportStatus::completed}));
    pass(kProductImportTrackPeriod * 3);
    EXPECT_EQ(reads(), 4);
    // The list holds what the tracker read.
    EXPECT_EQ(loadedList()->state().items.front().status(), ProductImportStatus::completed);
}

TEST_F(ProductImportStateTest, NoReadStartsWhileOneIsStillOnItsWay)
{
    FakeResponse slow = FakeResponse::json(200, productImportJob("processing", 2));
    slow.delay = 7s;
    retail.onSequence("GET", kProductImportRoute,
                      {slow, FakeResponse::json(200, productImportJob("completed", 10))});
    QList<ProductImportStatus> values;
    Subscription watching = container.listen(
        productImportTrackerProvider(QStringLiteral("j1")),
        [&](const AsyncValue<ProductImportModel> *, const AsyncValue<ProductImportModel> &next) {
            if (const ProductImportModel *job = next.valueOrNull(); job && !next.isLoading())
                values << job->status();
        });
    ASSERT_TRUE(waitUntil([&] { return reads() == 1; }));
    pass(2s);
    pass(2s);
    pass(2s);
    EXPECT_EQ(reads(), 1);
    pass(1s);
    ASSERT_TRUE(waitUntil([&] { return values.size() == 1; }));
    pass(kProductImportTrackPeriod);
    EXPECT_EQ(values, (QList<ProductImportStatus>{ProductImportStatus::processing,
                                                  ProductImportStatus::completed}));
    EXPECT_EQ(reads(), 2);
}

TEST_F(ProductImportStateTest, ImageProgressWaitsLongerWithNothingPendingOrAfterAFailure)
{
    const QString route = kProductImportsRoute + QStringLiteral("/image-sync");
    retail.onSequence("GET", route,
                      {FakeResponse::json(200, {{"data", {{"total", 10}, {"pending", 3}}}}),
                       FakeResponse::json(200, {{"data", {{"total", 10}, {"pending", 0}}}}),
                       FakeResponse::json(500, {{"message", "Server Error"}}),
                       FakeResponse::json(200, {{"data", {{"total", 10}, {"pending", 1}}}})});
    Subscription watching =
        container.listen(imageSyncProgressProvider, [](const AsyncValue<ImageSyncProgress> *,
                                                       const AsyncValue<ImageSyncProgress> &) {});
    // The wait is counted from the answer.
    ASSERT_TRUE(waitUntil([&] { return container.read(imageSyncProgressProvider).hasValue(); }));
    pass(kImageSyncBusyPeriod - 1ms);
    EXPECT_EQ(reads(route), 1);
    pass(1ms);
    EXPECT_EQ(reads(route), 2) << "pending 3: five seconds";
    pass(kImageSyncIdlePeriod - 1ms);
    EXPECT_EQ(reads(route), 2);
    pass(1ms);
    EXPECT_EQ(reads(route), 3) << "pending 0: thirty seconds";
    EXPECT_TRUE(container.read(imageSyncProgressProvider).hasError());
    pass(kImageSyncIdlePeriod - 1ms);
    EXPECT_EQ(reads(route), 3);
    pass(1ms);
    EXPECT_EQ(reads(route), 4) << "after a failure: thirty seconds";
    EXPECT_EQ(container.read(imageSyncProgressProvider).valueOrNull()->pending, 1);
}

TEST_F(ProductImportStateTest, AFailingCancelChangesNoJobAndReachesTheCaller)
{
    retail.onJson("GET", kProductImportsRoute, productImportPage(1, 3, 1, 1, 3));
    auto notifier = loadedList();
    const ProductImportListState before = notifier->state();
    // The screen watches it while it acts.
    Subscription watching = container.listen(
        productImportControllerProvider,
        [](const ProductImportControllerState *, const ProductImportControllerState &) {});
    auto controller = container.notifier(productImportControllerProvider);
    retail.onJson("POST", kProductImportRoute + QStringLiteral("/cancel"),
                  {{"message", "Only queued or running imports can be cancelled."}}, 422);
    EXPECT_TRUE(failureOf(controller->cancel(QStringLiteral("j2"))));
    EXPECT_EQ(controller->state().status, ProductImportActionStatus::failed);
    EXPECT_TRUE(controller->state().failure);
    EXPECT_EQ(notifier->state(), before);
}

TEST_F(ProductImportStateTest, AfterARetryThePageShowsTheReturnedJobAndPollsAgain)
{
    retail.onJson("GET", kProductImportRoute, productImportJob("failed", 0, 0));
    QList<ProductImportStatus> values;
    Subscription watching = container.listen(
        productImportTrackerProvider(QStringLiteral("j1")),
        [&](const AsyncValue<ProductImportModel> *, const AsyncValue<ProductImportModel> &next) {
            if (const ProductImportModel *job = next.valueOrNull(); job && !next.isLoading())
                values << job->status();
        });
    ASSERT_TRUE(waitUntil([&] { return values.size() == 1; }));
    pass(kProductImportTrackPeriod * 2);
    EXPECT_EQ(reads(), 1) << "an ended job is read no more";

    retail.onJson("POST", kProductImportRoute + QStringLiteral("/retry"),
                  productImportJob("pending", 0, 0));
    retail.onSequence("GET", kProductImportRoute,
                      {FakeResponse::json(200, productImportJob("processing", 4)),
                       FakeResponse::json(200, productImportJob("completed", 10))});
    auto controller = container.notifier(productImportControllerProvider);
    const ProductImportModel retried = await(controller->retry(QStringLiteral("j1")));
    EXPECT_EQ(retried.status(), ProductImportStatus::pending);
    ASSERT_TRUE(waitUntil([&] { return values.size() >= 3; }));
    EXPECT_EQ(values.mid(0, 3),
              (QList<ProductImportStatus>{ProductImportStatus::failed, ProductImportStatus::pending,
                                          ProductImportStatus::processing}));
    pass(kProductImportTrackPeriod);
    EXPECT_EQ(values.last(), ProductImportStatus::completed);
    EXPECT_EQ(reads(), 3);
}

TEST_F(ProductImportStateTest, TheWizardUploadsOncePerPickAndSendsTheMatchKeysInTheirOrder)
{
    ProductImportWizard wizard(container);
    const QString uploads = kProductImportsRoute + QStringLiteral("/uploads");
    await(wizard.next());
    EXPECT_EQ(retail.count("POST", uploads), 0) << "nothing picked";
    wizard.openStep(2);
    EXPECT_EQ(wizard.state().step, 0) << "a later step opens only by the button";

    const QByteArray file = demoProductImportTemplate();
    wizard.pickFile(ProductImportFile{QStringLiteral("products.csv"), file.size(), file});
    await(wizard.next());
    EXPECT_EQ(wizard.state().step, 1);
    EXPECT_EQ(retail.count("POST", uploads), 1);
    EXPECT_TRUE(wizard.back());
    EXPECT_EQ(wizard.primaryLabel(), QStringLiteral("Continue"));
    await(wizard.next());
    EXPECT_EQ(retail.count("POST", uploads), 1) << "the same pick is not sent again";
    wizard.back();
    wizard.pickFile(ProductImportFile{QStringLiteral("products.csv"), file.size(), file});
    EXPECT_EQ(wizard.primaryLabel(), QStringLiteral("Upload and continue"));
    await(wizard.next());
    EXPECT_EQ(retail.count("POST", uploads), 2) << "a new pick is";

    wizard.setMatchKey(QStringLiteral("handle"), false);
    wizard.setMatchKey(QStringLiteral("barcode"), false);
    wizard.setMatchKey(QStringLiteral("sku"), false);
    const ProductImportWizard::Outcome refused = await(wizard.next());
    EXPECT_EQ(wizard.state().step, 1);
    EXPECT_EQ(refused.messageFor, 4000ms);
    wizard.setMatchKey(QStringLiteral("sku"), true);
    wizard.setMatchKey(QStringLiteral("handle"), true);
    wizard.setDefaultLocationCode(QStringLiteral("   "));
    await(wizard.next());
    EXPECT_EQ(wizard.state().step, 2);
    EXPECT_EQ(
        wizard.reviewRows().at(4),
        (std::pair<QString, QString>{QStringLiteral("Match by"), QStringLiteral("sku, handle")}));
    EXPECT_EQ(wizard.reviewRows().size(), 6) << "no default location row";
    EXPECT_EQ(wizard.primaryLabel(), QStringLiteral("Run dry-run"));
    wizard.openStep(0);
    EXPECT_EQ(wizard.state().step, 0);
    wizard.openStep(2);
    EXPECT_EQ(wizard.state().step, 0);
    await(wizard.next());
    await(wizard.next());
    ASSERT_EQ(wizard.state().step, 2);
    EXPECT_EQ(retail.count("POST", uploads), 2) << "the choices and the upload were kept";

    const ProductImportWizard::Outcome outcome = await(wizard.next());
    ASSERT_TRUE(outcome.started) << outcome.message.value_or(QString()).toStdString();
    const Json sent = retail.lastRequest().json();
    EXPECT_EQ(fieldOf(sent, "match_by"), Json::array({"sku", "handle"}));
    EXPECT_FALSE(sent.contains("default_location_code"));
    EXPECT_EQ(container.read(productImportListProvider).items.front().id(), outcome.started->id());
}

TEST_F(ProductImportStateTest, AStartThatTimedOutPressedAgainMakesOneJob)
{
    int creates = 0;
    retail.onFilter(
        "POST", kProductImportsRoute,
        [&creates](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            // The first start is made but its answer never arrives in time.
            if (creates++ == 0)
                answer.delay = 120s;
            return answer;
        });
    ProductImportWizard wizard(container);
    const QByteArray file = demoProductImportTemplate();
    wizard.pickFile(ProductImportFile{QStringLiteral("products.csv"), file.size(), file});
    await(wizard.next());
    await(wizard.next());
    ASSERT_EQ(wizard.state().step, 2);

    auto pressed = wizard.next();
    ASSERT_TRUE(waitUntil([&] { return creates == 1; }));
    clock.advance(61s);
    const ProductImportWizard::Outcome timedOut = await(std::move(pressed));
    EXPECT_FALSE(timedOut.started);
    ASSERT_TRUE(timedOut.message);
    EXPECT_TRUE(
        timedOut.message->startsWith(QStringLiteral("Could not confirm the import started")))
        << timedOut.message->toStdString();
    EXPECT_EQ(wizard.state().step, 2);

    const ProductImportWizard::Outcome again = await(wizard.next());
    ASSERT_TRUE(again.started);
    const QList<RecordedRequest> starts = retail.requests("POST", kProductImportsRoute);
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts.at(0).header("idempotency-key"), starts.at(1).header("idempotency-key"));
    EXPECT_FALSE(starts.at(0).header("idempotency-key").isEmpty());
    // The server holds one job: the second press was answered with the first.
    auto notifier = loadedList();
    await(notifier->refresh());
    EXPECT_EQ(notifier->state().total, 1);
    EXPECT_EQ(again.started->id(), notifier->state().items.front().id());
}

TEST_F(ProductImportStateTest, AFileWithoutBytesIsNotSentAndAFailedUploadIsSentAgain)
{
    ProductImportWizard wizard(container);
    const QString uploads = kProductImportsRoute + QStringLiteral("/uploads");
    wizard.pickFile(ProductImportFile{QStringLiteral("gone.csv"), 12, std::nullopt});
    await(wizard.next());
    EXPECT_EQ(wizard.state().fileError,
              QStringLiteral("Could not read file bytes. Please pick the file again."));
    EXPECT_EQ(retail.count("POST", uploads), 0);

    retail.onSequence(
        "POST", uploads,
        {FakeResponse::json(503, {{"message", "Storage is busy."}}),
         FakeResponse::json(
             201, {{"data", {{"file_path", "imports/9/a.csv"}, {"original_filename", "a.csv"}}}})});
    wizard.pickFile(ProductImportFile{QStringLiteral("a.csv"), 5, QByteArray("title")});
    await(wizard.next());
    ASSERT_TRUE(wizard.state().fileError);
    EXPECT_TRUE(wizard.state().fileError->startsWith(QStringLiteral("Upload failed: ")));
    EXPECT_EQ(wizard.state().step, 0);
    await(wizard.next());
    EXPECT_EQ(retail.count("POST", uploads), 2);
    EXPECT_EQ(wizard.state().step, 1);
    EXPECT_FALSE(wizard.state().fileError);

    wizard.setSourcePlatform(QStringLiteral("shopify"));
    EXPECT_EQ(wizard.reviewRows().at(1).second, QStringLiteral("shopify"));
    wizard.setDefaultLocationCode(QStringLiteral("  MAIN "));
    EXPECT_EQ(
        wizard.reviewRows().last(),
        (std::pair<QString, QString>{QStringLiteral("Default location"), QStringLiteral("MAIN")}));
    EXPECT_EQ(wizard.request().defaultLocationCode, QStringLiteral("MAIN"));
}

TEST_F(ProductImportStateTest, TheStoresJobsAreForgottenWithTheStore)
{
    retail.onJson("GET", kProductImportsRoute, productImportPage(1, 3, 1, 1, 3));
    auto notifier = loadedList();
    ASSERT_EQ(notifier->state().items.size(), 3);
    const auto clearing = std::make_shared<int>(0);
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken(clearing)));
    EXPECT_TRUE(notifier->state().items.isEmpty());
    EXPECT_EQ(notifier->state().total, 0);
}

TEST(ProductImportTextsTest, AgesFileSizesAndMomentsReadAsTheScreensShowThem)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC);
    const struct {
        qint64 secondsAgo;
        const char *text;
    } ages[] = {{-30, "Just now"},      {59, "Just now"},       {90, "1m ago"},
                {3 * 3600, "3h ago"},   {10 * 86400, "1w ago"}, {45 * 86400, "1mo ago"},
                {800 * 86400, "2y ago"}};
    for (const auto &age : ages)
        EXPECT_EQ(formatRelative(now.addSecs(-age.secondsAgo), now), QString::fromUtf8(age.text))
            << age.secondsAgo;
    EXPECT_EQ(formatRelative(std::nullopt, now), QStringLiteral("—"));

    const struct {
        qint64 bytes;
        const char *text;
    } sizes[] = {{1023, "1023 B"},
                 {1024, "1.0 KB"},
                 {1536, "1.5 KB"},
                 {1048576, "1.00 MB"},
                 {2621440, "2.50 MB"}};
    for (const auto &size : sizes)
        EXPECT_EQ(ProductImportWizard::humanSize(size.bytes), QString::fromUtf8(size.text));

    EXPECT_EQ(productImportMoment(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123))),
              QStringLiteral("2024-03-05 14:07:09.123"));
    EXPECT_EQ(productImportErrorsFileName(QStringLiteral("../7")),
              QStringLiteral("import-7-errors.csv"));
    EXPECT_EQ(productImportErrorRow(Json{{"line", 4}, {"reason", "No price"}}),
              (ProductImportErrorRow{QStringLiteral("4"), QStringLiteral("No price")}));
}
