// The collection calls over loopback: the lenient reader (unknown kinds and orders are manual,
// only the JSON true is disjunctive, counts truncated, a count in text refused), the create
// body's keys, the list's exact query, the preview's limit, the counts' unwrapping and the
// image upload's form.

#include "data/repositories/collections_repository.h"

#include "data/api/endpoints/products_api.h"
#include "data/models/record_format_exception.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kCollectionRoute = QStringLiteral("/api/v1/collections/:id");

template<class E> bool failsWith(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const E &) {
        return true;
    } catch (...) {
    }
    return false;
}

class CollectionsRepositoryTest : public RetailClientFixture {
protected:
    CollectionsRepository repository{std::make_shared<ProductsApi>(client)};
};

} // namespace

TEST(CollectionAdminModelTest, KindsOrdersAndFlagsReadLeniently)
{
    struct Case {
        const char *what;
        Json json;
        CollectionType type;
        CollectionSortOrder order;
        bool disjunctive;
    };
    const Case cases[] = {
        {"nothing", Json::object(), CollectionType::manual, CollectionSortOrder::manual, false},
        {"smart is no wire string", Json{{"collection_type", "smart"}}, CollectionType::manual,
         CollectionSortOrder::manual, false},
        {"capitals", Json{{"collection_type", "AUTOMATED"}}, CollectionType::manual,
         CollectionSortOrder::manual, false},
        {"automated", Json{{"collection_type", "automated"}}, CollectionType::automated,
         CollectionSortOrder::manual, false},
        {"order in other case", Json{{"sort_order", "Best-Selling"}}, CollectionType::manual,
         CollectionSortOrder::manual, false},
        {"order", Json{{"sort_order", "created-desc"}}, CollectionType::manual,
         CollectionSortOrder::createdDesc, false},
        {"true as text", Json{{"disjunctive", "true"}}, CollectionType::manual,
         CollectionSortOrder::manual, false},
        {"one", Json{{"disjunctive", 1}}, CollectionType::manual, CollectionSortOrder::manual,
         false},
        {"true", Json{{"disjunctive", true}}, CollectionType::manual, CollectionSortOrder::manual,
         true},
    };
    for (const Case &c : cases) {
        const CollectionAdminModel model = CollectionAdminModel::fromJson(c.json);
        EXPECT_EQ(model.collectionType(), c.type) << c.what;
        EXPECT_EQ(model.sortOrder(), c.order) << c.what;
        EXPECT_EQ(model.disjunctive(), c.disjunctive) << c.what;
    }
    EXPECT_EQ(CollectionTypeX::label(CollectionType::automated), QStringLiteral("Smart"));
    EXPECT_EQ(CollectionSortOrderX::all().size(), 8);
    for (CollectionSortOrder order : CollectionSortOrderX::all())
        EXPECT_EQ(CollectionSortOrderX::fromString(CollectionSortOrderX::wire(order)), order);
    EXPECT_EQ(CollectionSortOrderX::label(CollectionSortOrder::alphaAsc),
              QStringLiteral("Alphabetical: A → Z"));
}

TEST(CollectionAdminModelTest, FieldsCountsDatesAndRules)
{
    const CollectionAdminModel model = CollectionAdminModel::fromJson(
        Json{{"id", 42},
             {"slug", "summer"},
             {"published_at", "not a date"},
             {"deleted_at", "2026-03-01T10:00:00Z"},
             {"products_count", 12.9},
             {"children_count", 2},
             {"position", 3},
             {"rules", Json::array({Json{{"column", "price"}, {"value", 5}}, "stray",
                                    Json{{"relation", "contains"}}})}});
    EXPECT_EQ(model.id(), QStringLiteral("42"));
    EXPECT_EQ(model.title(), QString());
    EXPECT_FALSE(model.description().has_value());
    EXPECT_FALSE(model.isPublished()) << "an unreadable date is a draft";
    ASSERT_TRUE(model.deletedAt());
    EXPECT_EQ(model.deletedAt()->toUTC(),
              QDateTime::fromString("2026-03-01T10:00:00Z", Qt::ISODate));
    EXPECT_EQ(model.productsCount(), 12);
    EXPECT_EQ(model.childrenCount(), 2);
    ASSERT_EQ(model.rules().size(), 2);
    EXPECT_EQ(model.rules()[0].relation(), QStringLiteral("equals"));
    EXPECT_EQ(model.rules()[0].value(), QStringLiteral("5"));
    EXPECT_EQ(model.rules()[1].column(), QString());
    EXPECT_FALSE(model.rules()[1].value().has_value());

    EXPECT_TRUE(
        CollectionAdminModel::fromJson(Json{{"rules", {{"column", "tag"}}}}).rules().isEmpty())
        << "rules as an object are none";

    for (const Json &bad :
         {Json{{"products_count", "12"}}, Json{{"children_count", true}}, Json{{"position", "1"}},
          Json{{"depth", "0"}}, Json{{"products_count", -3}}}) {
        EXPECT_THROW(CollectionAdminModel::fromJson(bad), RecordFormatException) << bad.dump();
    }
}

TEST(CollectionAdminModelTest, CreateBodyKeysUnderTheirConditions)
{
    CollectionAdminModel::Fields manual;
    manual.title = QStringLiteral("Summer");
    manual.slug = QString();
    manual.description = QString();
    manual.rules = {
        CollectionRule(QStringLiteral("tag"), QStringLiteral("equals"), QStringLiteral("x"))};
    manual.disjunctive = true;
    manual.seoTitle = QStringLiteral("S");
    EXPECT_EQ(
        CollectionAdminModel(manual).toCreateJson(false).dump(),
        R"({"title":"Summer","description":"","sort_order":"manual","collection_type":"manual","seo_title":"S","published":false})");

    CollectionAdminModel::Fields automated;
    automated.collectionType = CollectionType::automated;
    automated.sortOrder = CollectionSortOrder::priceDesc;
    automated.slug = QStringLiteral("hats");
    automated.parentId = QStringLiteral("c-1");
    EXPECT_EQ(
        CollectionAdminModel(automated).toCreateJson(true).dump(),
        R"({"title":"","slug":"hats","sort_order":"price-desc","collection_type":"automated","parent_id":"c-1","rules":[],"disjunctive":false,"published":true})");

    automated.rules = {
        CollectionRule(QStringLiteral("price"), QStringLiteral("less_than"), QStringLiteral("20")),
        CollectionRule(QStringLiteral("tag"))};
    automated.disjunctive = true;
    const Json body = CollectionAdminModel(automated).toCreateJson(true);
    EXPECT_EQ(
        fieldOf(body, "rules").dump(),
        R"([{"column":"price","relation":"less_than","value":"20"},{"column":"tag","relation":"equals"}])");
    EXPECT_EQ(fieldOf(body, "disjunctive"), Json(true));
}

TEST_F(CollectionsRepositoryTest, ListSendsTheQueryInOrderAndSkipsStrayEntries)
{
    backend.onJson("GET", QStringLiteral("/api/v1/collections"),
                   Json{{"data", Json::array({Json{{"id", "c-1"}, {"title", "A"}}, 7})},
                        {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 1}}}});
    const CollectionAdminPage page =
        await(repository.list(QStringLiteral("su"), CollectionType::automated));
    EXPECT_EQ(backend.lastRequest().rawQuery,
              "page=1&per_page=100&sort=sort_order&direction=asc&trashed=without&search=su&type="
              "automated");
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].title(), QStringLiteral("A"));
    EXPECT_EQ(page.total, 1);

    await(repository.list(QString(), std::nullopt));
    EXPECT_EQ(backend.lastRequest().rawQuery,
              "page=1&per_page=100&sort=sort_order&direction=asc&trashed=without");
    await(repository.list(QStringLiteral("  "), CollectionType::manual));
    EXPECT_EQ(backend.lastRequest().queryValue(QStringLiteral("search")), QStringLiteral("  "));

    for (const Json &bad : {Json{{"data", Json::array()}, {"meta", "x"}},
                            Json{{"data", Json::array()}, {"meta", {{"total", "3"}}}},
                            Json{{"data", Json::array({Json{{"products_count", "12"}}})}}}) {
        backend.onJson("GET", QStringLiteral("/api/v1/collections"), bad);
        EXPECT_TRUE(failsWith<RecordFormatException>(
            failureOf(repository.list(std::nullopt, std::nullopt))))
            << bad.dump();
    }
}

TEST_F(CollectionsRepositoryTest, OneCollectionAndItsProducts)
{
    backend.onJson("GET", kCollectionRoute, Json{{"data", {{"id", "c-9"}, {"title", "Hats"}}}});
    EXPECT_EQ(await(repository.get(QStringLiteral("c-9"))).title(), QStringLiteral("Hats"));
    backend.onJson("GET", kCollectionRoute, Json{{"data", Json::array()}});
    EXPECT_TRUE(failsWith<RecordFormatException>(failureOf(repository.get(QStringLiteral("c-9")))));

    Json many = Json::array();
    for (int i = 0; i < 105; ++i)
        many.push_back(Json{{"id", "p" + std::to_string(i)}, {"title", "P"}});
    many.push_back("stray");
    backend.onJson("GET", QStringLiteral("/api/v1/collections/:id/products"), Json{{"data", many}});
    const QList<ProductModel> products = await(repository.products(QStringLiteral("c-9")));
    EXPECT_EQ(products.size(), 100);
    EXPECT_EQ(backend.lastRequest().rawQuery, "page=1&per_page=100");
}

TEST_F(CollectionsRepositoryTest, WritesSendTheirBodiesToTheGivenId)
{
    backend.onJson("PUT", kCollectionRoute, Json{{"data", {{"id", "c-2"}, {"title", "Kept"}}}});
    CollectionAdminModel::Fields fields;
    fields.id = QStringLiteral("c-other");
    fields.title = QStringLiteral("New");
    const CollectionAdminModel saved =
        await(repository.update(CollectionAdminModel(fields), QStringLiteral("c-2"), true));
    EXPECT_EQ(backend.lastRequest().path, QStringLiteral("/api/v1/collections/c-2"));
    EXPECT_EQ(fieldOf(backend.lastRequest().json(), "published"), Json(true));
    EXPECT_EQ(saved.title(), QStringLiteral("Kept")) << "the server's answer, not the draft";

    backend.onJson("DELETE", QStringLiteral("/api/v1/collections/:id/products"),
                   Json{{"data", {{"removed_count", 1}}}});
    EXPECT_EQ(await(repository.removeProducts(QStringLiteral("c-2"), {QStringLiteral("p1")})), 1);
    EXPECT_EQ(backend.lastRequest().method, "DELETE");
    EXPECT_EQ(backend.lastRequest().path, QStringLiteral("/api/v1/collections/c-2/products"));
    EXPECT_EQ(backend.lastRequest().body, R"({"product_ids":["p1"]})");

    backend.onJson("POST", QStringLiteral("/api/v1/collections/preview-rules"),
                   Json{{"data",
                         {{"matched_count", 3.7},
                          {"sample", Json::array({Json{{"id", "p"}}, 1, Json{{"title", "Sun hat"}},
                                                  Json{{"title", 7}}})}}}});
    const CollectionPreviewResult preview = await(repository.preview(
        true,
        {CollectionRule(QStringLiteral("tag"), QStringLiteral("equals"), QStringLiteral("sun"))}));
    EXPECT_EQ(
        backend.lastRequest().body,
        R"({"rules":[{"column":"tag","relation":"equals","value":"sun"}],"disjunctive":true,"limit":10})");
    EXPECT_EQ(preview.matchedCount(), 3);
    EXPECT_EQ(preview.sample().size(), 3) << "the entry that is no object is left out";
    EXPECT_EQ(preview.sampleTitles(),
              (QStringList{QString(), QStringLiteral("Sun hat"), QString()}));
}

TEST_F(CollectionsRepositoryTest, CountsUnwrapOrFail)
{
    const std::size_t before = backend.requests().size();
    EXPECT_EQ(await(repository.addProducts(QStringLiteral("c-1"), {})), 0);
    EXPECT_EQ(await(repository.removeProducts(QStringLiteral("c-1"), {})), 0);
    EXPECT_EQ(static_cast<std::size_t>(backend.requests().size()), before) << "no request";

    struct Case {
        const char *what;
        Json answer;
        std::optional<std::int64_t> count; // none: the call fails
    };
    const Case cases[] = {
        {"no data", Json{{"message", "ok"}}, 0},
        {"null count", Json{{"data", {{"matched_count", nullptr}}}}, 0},
        {"truncated", Json{{"data", {{"matched_count", 2.9}}}}, 2},
        {"data as a list", Json{{"data", Json::array()}}, std::nullopt},
        {"count as text", Json{{"data", {{"matched_count", "3"}}}}, std::nullopt},
    };
    for (const Case &c : cases) {
        backend.onJson("POST", QStringLiteral("/api/v1/collections/:id/sync"), c.answer);
        if (c.count)
            EXPECT_EQ(await(repository.sync(QStringLiteral("c-4"))), *c.count) << c.what;
        else
            EXPECT_TRUE(
                failsWith<RecordFormatException>(failureOf(repository.sync(QStringLiteral("c-4")))))
                << c.what;
    }
    backend.onJson("POST", QStringLiteral("/api/v1/collections/sync-all"),
                   Json{{"data", {{"synced_count", 4}}}});
    EXPECT_EQ(await(repository.syncAll()), 4);
    backend.onJson("POST", QStringLiteral("/api/v1/collections/:id/sync"),
                   Json{{"message", "Only a smart collection can be synced."}}, 422);
    EXPECT_TRUE(failureOf(repository.sync(QStringLiteral("c-1"))));
}

TEST_F(CollectionsRepositoryTest, ImageUploadSendsOneTypedFilePart)
{
    backend.onJson("POST", QStringLiteral("/api/v1/collections/:id/image"),
                   Json{{"data", {{"id", "c-3"}, {"image_url", "https://cdn.test/a.jpg"}}}});
    const CollectionAdminModel changed =
        await(repository.uploadImage(QStringLiteral("c-3"), QByteArray("JPEGDATA"),
                                     QStringLiteral("image/jpeg"), QStringLiteral("A.JPG")));
    EXPECT_EQ(changed.imageUrl(), QStringLiteral("https://cdn.test/a.jpg"));
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_TRUE(sent.header("content-type").startsWith("multipart/form-data"));
    EXPECT_TRUE(sent.body.contains("name=\"image\"; filename=\"A.JPG\""));
    EXPECT_TRUE(sent.body.contains("Content-Type: image/jpeg\r\n\r\nJPEGDATA"));

    const std::size_t before = backend.requests().size();
    EXPECT_TRUE(failureOf(repository.uploadImage(
        QStringLiteral("c-3"), QByteArray("x"), QStringLiteral("jpeg"), QStringLiteral("a.jpeg"))));
    EXPECT_EQ(static_cast<std::size_t>(backend.requests().size()), before)
        << "a content type that is no media type sends nothing";
}

TEST(CollectionAdminModelTest, OnlyWebImageAddressesAreUsed)
{
    struct Case {
        const char *address;
        bool used;
    };
    const Case cases[] = {
        {"https://cdn.test/a.jpg", true},   {"HTTP://cdn.test/a.jpg", true},
        {" https://cdn.test/a.jpg ", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},     {"data:image/png;base64,AAAA", false},
        {"ftp://cdn.test/a.jpg", false},    {"https://", false},
        {"cdn.test/a.jpg", false},          {"", false},
    };
    for (const Case &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        EXPECT_EQ(CollectionAdminModel::isWebImageAddress(address), c.used) << c.address;
        const CollectionAdminModel model =
            CollectionAdminModel::fromJson(Json{{"image_url", c.address}});
        EXPECT_EQ(model.webImageUrl().has_value(), c.used) << c.address;
    }
    EXPECT_FALSE(CollectionAdminModel().webImageUrl());
}
