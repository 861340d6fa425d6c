// Product imports through the real calls and repository over loopback: the requests as the
// server expects them, the answers unwrapped into records, and the demo backend's jobs, which
// advance as they are read, so trying a development build by hand meets what a store's
// import does.

#include "data/repositories/product_import_repository.h"

#include "data/api/endpoints/product_import_api.h"
#include "data/api/interceptor.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class ProductImportBearer : public Interceptor {
public:
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        request.setHeader("Authorization", "Bearer demo");
        request.setHeader("X-Store-ID", demo::kMartId);
        co_return request;
    }
};

class ProductImportRepositoryTest : public RetailClientFixture {
protected:
    ProductImportRepositoryTest()
    {
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ProductImportBearer>());
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<ProductImportApi>(std::make_shared<ApiClient>(connection));
        repository = std::make_shared<ProductImportRepository>(api);
    }

    std::shared_ptr<ProductImportApi> api;
    std::shared_ptr<ProductImportRepository> repository;
};

// The HTTP status a failed call was answered with; 0 for a failure without one.
template<typename T> int refusedWith(QCoro::Task<T> task)
{
    const std::exception_ptr failure = failureOf(std::move(task));
    if (!failure)
        return -1;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &refusal) {
        return refusal.status().value_or(0);
    } catch (...) {
        return 0;
    }
}

class ProductImportDemoTest : public ProductImportRepositoryTest {
protected:
    ProductImportDemoTest() { registerDemoRetailRoutes(backend); }

    // Uploads the file and starts a job on it.
    ProductImportModel start(QByteArray file, ProductImportMode mode, QString key = {},
                             QStringList matchBy = {QStringLiteral("sku")})
    {
        const ProductImportUploadResult upload =
            await(repository->upload(std::move(file), QStringLiteral("products.csv")));
        CreateProductImportRequest request;
        request.filePath = upload.filePath;
        request.originalFilename = upload.originalFilename;
        request.mode = mode;
        request.matchBy = std::move(matchBy);
        return await(repository->create(request, key));
    }
    QStringList catalogueSkus()
    {
        QStringList skus;
        RecordedRequest list;
        list.method = "GET";
        list.path = QStringLiteral("/api/v1/products");
        list.rawPath = list.path.toUtf8();
        list.headers.insert("authorization", "Bearer demo");
        list.headers.insert("x-store-id", demo::kMartId);
        list.query.addQueryItem(QStringLiteral("per_page"), QStringLiteral("200"));
        list.query.addQueryItem(QStringLiteral("status"), QStringLiteral("all"));
        const FakeResponse answer = backend.dispatch(list);
        const Json body = answer.body.is_null() ? json::parse(answer.rawBody) : answer.body;
        for (const Json &product : fieldOf(body, "data")) {
            for (const Json &variant : fieldOf(product, "variants"))
                skus << json::toQString(json::member(variant, "sku"));
        }
        return skus;
    }
};

} // namespace

TEST_F(ProductImportRepositoryTest, AsksForPagesOfTwentyAndUnwrapsAPageWrappedOnceMore)
{
    backend.onJson("GET", QStringLiteral("/api/v1/imports/products"),
                   {{"data",
                     {{"data", Json::array({{{"id", 5}, {"status", "processing"}}})},
                      {"meta", {{"current_page", 2}, {"last_page", 4}, {"total", 61}}}}}});
    const ProductImportPage page = await(repository->list(2));
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.queryValue(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("per_page")), QStringLiteral("20"));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items.front().status(), ProductImportStatus::processing);
    EXPECT_EQ(page.lastPage, 4);
    EXPECT_EQ(page.total, 61);

    // Page 3 without paging: nothing further is asked for.
    backend.onJson("GET", QStringLiteral("/api/v1/imports/products"),
                   {{"data", Json::array({{{"id", 1}}, {{"id", 2}}})}});
    const ProductImportPage last = await(repository->list(3));
    EXPECT_EQ(last.currentPage, 3);
    EXPECT_EQ(last.lastPage, 3);
    EXPECT_EQ(last.total, 2);
}

TEST_F(ProductImportRepositoryTest, JobCallsGoToTheJobPathsAndAnAnswerWithoutBodyFails)
{
    struct Case {
        const char *method;
        const char *path;
        std::function<QCoro::Task<ProductImportModel>()> call;
    };
    const std::vector<Case> cases{
        {"GET", "/api/v1/imports/products/j1", [&] { return repository->show(u"j1"_qs); }},
        {"POST", "/api/v1/imports/products/j1/retry", [&] { return repository->retry(u"j1"_qs); }},
        {"POST", "/api/v1/imports/products/j1/cancel",
         [&] { return repository->cancel(u"j1"_qs); }},
    };
    for (const Case &c : cases) {
        backend.onJson(c.method, QString::fromLatin1(c.path),
                       {{"data", {{"id", "j1"}, {"status", "pending"}}}});
        EXPECT_EQ(await(c.call()).status(), ProductImportStatus::pending) << c.path;
        EXPECT_EQ(backend.lastRequest().method, QByteArray(c.method));
        EXPECT_TRUE(backend.lastRequest().body.isEmpty()) << c.path;

        backend.on(c.method, QString::fromLatin1(c.path), FakeResponse::empty(200));
        EXPECT_ANY_THROW(await(c.call())) << c.path;
    }
}

TEST_F(ProductImportRepositoryTest, DownloadsAreRawCsvBytesAndAnEmptyAnswerIsNoBytes)
{
    const QByteArray report("row,error\n4,caf\xe9 \xff\n");
    backend.on("GET", QStringLiteral("/api/v1/imports/products/:id/errors.csv"),
               FakeResponse::raw(200, report, "text/csv"));
    EXPECT_EQ(await(repository->downloadErrorsCsv(u"j1"_qs)), report);
    EXPECT_EQ(backend.lastRequest().header("accept"), "text/csv");

    backend.on("GET", QStringLiteral("/api/v1/imports/products/:id/errors.csv"),
               FakeResponse::empty(200));
    EXPECT_TRUE(await(repository->downloadErrorsCsv(u"j1"_qs)).isEmpty());

    backend.on("GET", QStringLiteral("/api/v1/imports/products/template"),
               FakeResponse::raw(200, "title\n", "text/csv"));
    EXPECT_EQ(await(repository->downloadTemplate()), QByteArray("title\n"));
    EXPECT_EQ(backend.lastRequest().header("accept"), "text/csv");
}

TEST_F(ProductImportDemoTest, PlatformsBeginWithAutoDetect)
{
    const QList<ProductImportPlatform> platforms = await(repository->platforms());
    QStringList labels;
    for (const ProductImportPlatform &platform : platforms)
        labels << platform.label;
    EXPECT_EQ(labels,
              (QStringList{u"Auto-detect"_qs, u"Shopify"_qs, u"WooCommerce"_qs, u"Square"_qs}));
    EXPECT_FALSE(platforms.front().multiRowVariants);

    backend.onJson("GET", QStringLiteral("/api/v1/imports/products/platforms"),
                   {{"platforms", Json::array({{{"key", "shopify"}}, {{"key", "square"}}})}});
    EXPECT_EQ(await(repository->platforms()).size(), 3);
    backend.onJson("GET", QStringLiteral("/api/v1/imports/products/platforms"),
                   {{"platforms", "shopify"}});
    EXPECT_ANY_THROW(await(repository->platforms()));
}

TEST_F(ProductImportDemoTest, TheTemplateAsADryRunCompletesAtTheThirdReadWritingNothing)
{
    const QByteArray file = await(repository->downloadTemplate());
    ASSERT_EQ(file, demoProductImportTemplate());
    const QStringList before = catalogueSkus();

    const ProductImportModel started = start(file, ProductImportMode::dryRun);
    const RecordedRequest upload =
        backend.requests("POST", u"/api/v1/imports/products/uploads"_qs).front();
    EXPECT_TRUE(upload.body.contains("name=\"file\"; filename=\"products.csv\""));
    EXPECT_EQ(started.status(), ProductImportStatus::pending);
    EXPECT_EQ(started.originalFilename(), QStringLiteral("products.csv"));

    QList<ProductImportStatus> seen;
    ProductImportModel job;
    for (int read = 0; read < 3; ++read) {
        job = await(repository->show(started.id()));
        seen << job.status();
    }
    EXPECT_EQ(seen, (QList<ProductImportStatus>{ProductImportStatus::processing,
                                                ProductImportStatus::processing,
                                                ProductImportStatus::completed}));
    EXPECT_EQ(job.mode(), ProductImportMode::dryRun);
    EXPECT_EQ(job.totalRows(), 3);
    EXPECT_EQ(job.percent(), 100);
    EXPECT_EQ(job.stats().created(), 2);
    EXPECT_EQ(job.stats().errorsCount(), 1);
    ASSERT_EQ(job.stats().errorsSample().size(), 1);
    EXPECT_EQ(fieldOf(job.stats().errorsSample().front(), "row"), 4);
    EXPECT_TRUE(job.hasErrorReport());
    EXPECT_EQ(await(repository->downloadErrorsCsv(job.id())),
              QByteArray("row,sku,error\n4,SAMPLE-1,The price must be a number of 0 or more.\n"));
    EXPECT_EQ(catalogueSkus(), before);

    const ProductImportPage page = await(repository->list(1));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items.front(), job);
}

TEST_F(ProductImportDemoTest, ACommitAddsItsProductsAndAgainUpdatesThemBySku)
{
    const QByteArray file = demoProductImportTemplate();
    ProductImportModel job = start(file, ProductImportMode::commit);
    while (!job.hasEnded())
        job = await(repository->show(job.id()));
    EXPECT_EQ(job.stats().created(), 2);
    const QStringList skus = catalogueSkus();
    EXPECT_TRUE(skus.contains(u"TEA-GREEN-100"_qs));
    EXPECT_TRUE(skus.contains(u"CHIPS-COCO-150"_qs));
    EXPECT_FALSE(skus.contains(u"SAMPLE-1"_qs));

    ProductImportModel again = start(file, ProductImportMode::commit);
    while (!again.hasEnded())
        again = await(repository->show(again.id()));
    EXPECT_EQ(again.stats().created(), 0);
    EXPECT_EQ(again.stats().updated(), 2);
    EXPECT_EQ(catalogueSkus().count(u"TEA-GREEN-100"_qs), 1);
}

TEST_F(ProductImportDemoTest, ARepeatedKeyAnswersTheFirstJobAndMakesNoOther)
{
    const ProductImportModel first =
        start(demoProductImportTemplate(), ProductImportMode::dryRun, u"key-1"_qs);
    const ProductImportModel second =
        start(demoProductImportTemplate(), ProductImportMode::dryRun, u"key-1"_qs);
    EXPECT_EQ(second.id(), first.id());
    EXPECT_EQ(await(repository->list(1)).total, 1);
    const QList<RecordedRequest> starts = backend.requests("POST", u"/api/v1/imports/products"_qs);
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts.back().header("idempotency-key"), "key-1");

    const ProductImportModel other =
        start(demoProductImportTemplate(), ProductImportMode::dryRun, u"key-2"_qs);
    EXPECT_NE(other.id(), first.id());
    EXPECT_EQ(await(repository->list(1)).total, 2);
}

TEST_F(ProductImportDemoTest, CancelAndRetryFollowTheJobsState)
{
    const ProductImportModel job = start(demoProductImportTemplate(), ProductImportMode::dryRun);
    // A queued job cannot be retried; a cancelled one can, and starts afresh.
    EXPECT_EQ(refusedWith(repository->retry(job.id())), 422);
    EXPECT_EQ(await(repository->cancel(job.id())).status(), ProductImportStatus::cancelled);
    EXPECT_EQ(refusedWith(repository->cancel(job.id())), 422);
    const ProductImportModel retried = await(repository->retry(job.id()));
    EXPECT_EQ(retried.status(), ProductImportStatus::pending);
    EXPECT_EQ(retried.processedRows(), 0);
    EXPECT_EQ(await(repository->show(job.id())).status(), ProductImportStatus::processing);
    EXPECT_EQ(refusedWith(repository->show(u"missing"_qs)), 404);
}

TEST_F(ProductImportDemoTest, RefusesAStartOnAFileNeverUploadedOrWithoutMatchKeys)
{
    CreateProductImportRequest request;
    request.filePath = QStringLiteral("imports/products/nowhere.csv");
    request.matchBy = {QStringLiteral("sku")};
    EXPECT_EQ(refusedWith(repository->create(request)), 422);

    request.filePath = await(repository->upload(demoProductImportTemplate(), u"t.csv"_qs)).filePath;
    request.matchBy.clear();
    EXPECT_EQ(refusedWith(repository->create(request)), 422);
    EXPECT_EQ(refusedWith(repository->upload("x", u"notes.pdf"_qs)), 422);
}

TEST_F(ProductImportDemoTest, ImageLocalisationFallsToNothingPending)
{
    QList<std::int64_t> pending;
    for (int read = 0; read < 5; ++read)
        pending << await(repository->imageSync()).pending;
    EXPECT_EQ(pending, (QList<std::int64_t>{3, 2, 1, 0, 0}));
    const ImageSyncProgress done = await(repository->imageSync());
    EXPECT_EQ(done.localized, done.total);
    EXPECT_EQ(done.percent, 100);
}
