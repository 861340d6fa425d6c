// The product calls as they reach a loopback backend, and what callers get back.

#include "data/api/endpoints/product_api.h"

#include "data/api/multipart_form.h"
#include "data/api/request_failure.h"
#include "data/models/product_model.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

struct ProductFormPart {
    QString name;
    QString value; // a text field's value, or a file's content
    QString fileName;
};

// The parts of a multipart body in the order they were sent.
QList<ProductFormPart> productFormParts(const RecordedRequest &request)
{
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return {};
    const QByteArray delimiter = "--" + type.mid(at + 9);
    QList<ProductFormPart> parts;
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        const qsizetype start = from + delimiter.size();
        const qsizetype next = request.body.indexOf(delimiter, start);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start + 2, next - start - 4); // CRLFs
        const qsizetype split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        ProductFormPart out;
        const qsizetype nameAt = head.indexOf("name=\"");
        out.name =
            QString::fromUtf8(head.mid(nameAt + 6, head.indexOf('"', nameAt + 6) - nameAt - 6));
        const qsizetype fileAt = head.indexOf("filename=\"");
        if (fileAt >= 0)
            out.fileName = QString::fromUtf8(
                head.mid(fileAt + 10, head.indexOf('"', fileAt + 10) - fileAt - 10));
        out.value = QString::fromUtf8(part.mid(split + 4));
        parts << out;
        from = next;
    }
    return parts;
}

QStringList productFormNames(const QList<ProductFormPart> &parts)
{
    QStringList names;
    for (const ProductFormPart &part : parts)
        names << part.name + (part.fileName.isEmpty() ? QLatin1Char('=') + part.value
                                                      : QStringLiteral(" <") + part.fileName);
    return names;
}

QStringList productQueryItems(const RecordedRequest &request)
{
    QStringList items;
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        items << key + QLatin1Char('=') + value;
    return items;
}

class ProductApiTest : public BackendSessionFixture {
protected:
    ProductApiTest()
    {
        retail.onJson("*", QStringLiteral("/api/v1/*"), Json{{"data", {{"id", "p-1"}}}});
    }

    ProductApi &api() { return *container.read(productApiProvider); }
};

using ProductDemoCatalogueTest = BackendSessionFixture;

} // namespace

TEST_F(ProductApiTest, ProductListQueryCarriesOnlyWhatIsGiven)
{
    const struct {
        const char *label;
        std::function<QCoro::Task<Json>(ProductApi &)> call;
        QString path;
        QStringList query;
    } cases[] = {
        {"empty search, not in stock, no location",
         [](ProductApi &a) {
             return a.getProducts(std::nullopt, 50, "active", false, 1, QString());
         },
         "/api/v1/products",
         {"page=1", "per_page=50", "status=active"}},
        {"everything given",
         [](ProductApi &a) {
             return a.getProducts(QStringLiteral("loc 1"), 100, "draft", true, 3,
                                  QStringLiteral("cola+zero"));
         },
         "/api/v1/products",
         {"page=3", "per_page=100", "search=cola+zero", "status=draft", "location_id=loc 1",
          "in_stock=true"}},
        {"search",
         [](ProductApi &a) { return a.searchProducts(std::nullopt, QStringLiteral(" tea ")); },
         "/api/v1/products/search",
         {"q= tea ", "limit=20"}},
        {"frequent",
         [](ProductApi &a) { return a.getFrequentProducts(); },
         "/api/v1/products/frequent",
         {"limit=20"}},
        {"collections",
         [](ProductApi &a) { return a.getCollections(); },
         "/api/v1/collections",
         {"page=1", "per_page=50"}},
        {"collection products at a location",
         [](ProductApi &a) { return a.getCollectionProducts("c-1", QStringLiteral("loc-1")); },
         "/api/v1/collections/c-1/products",
         {"page=1", "per_page=50", "location_id=loc-1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        retail.clearRequests();
        EXPECT_EQ(await(c.call(api())), (Json{{"data", {{"id", "p-1"}}}}));
        const RecordedRequest request = retail.lastRequest();
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(productQueryItems(request), c.query);
    }
}

TEST_F(ProductApiTest, PublishSendsAnObjectAndUnpublishNothing)
{
    await(api().publishProduct("p-1"));
    RecordedRequest request = retail.lastRequest();
    EXPECT_EQ(request.path, "/api/v1/products/p-1/publish");
    EXPECT_EQ(request.body, "{}");

    const QDateTime at(QDate(2026, 12, 15), QTime(14, 5, 9, 120), Qt::OffsetFromUTC, 5 * 3600);
    await(api().publishProduct("p-1", at));
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"published_at", "2026-12-15T09:05:09.120Z"}}));

    await(api().unpublishProduct("p-1"));
    request = retail.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/products/p-1/unpublish");
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(ProductApiTest, VariantUpdateWithAnImageIsAPostThatSaysPut)
{
    const Json body{{"title", "Large"}, {"price", 10.0},         {"taxable", false},
                    {"sku", nullptr},   {"tags", Json::array()}, {"position", 2}};
    await(api().updateVariantMultipart("p-1", "v-2", body, {"png-bytes", "large.png"}));
    RecordedRequest request = retail.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/products/p-1/variants/v-2");
    EXPECT_TRUE(request.header("content-type").startsWith("multipart/form-data"));
    EXPECT_EQ(productFormNames(productFormParts(request)),
              (QStringList{"_method=PUT", "title=Large", "price=10.0", "taxable=0", "position=2",
                           "image <large.png"}));
    EXPECT_EQ(productFormParts(request).last().value, "png-bytes");

    await(api().updateVariant("p-1", "v-2", Json{{"position", 2}}));
    request = retail.lastRequest();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.json(), (Json{{"position", 2}}));

    await(api().addVariantMultipart("p-1", Json{{"title", "S"}}, {"x", "s.jpg"}));
    EXPECT_EQ(productFormNames(productFormParts(retail.lastRequest())),
              (QStringList{"title=S", "image <s.jpg"}));
}

TEST_F(ProductApiTest, MultipartProductCreationFlattensTheBodyThenAddsTheFiles)
{
    const Json body{{"title", "Tea"},
                    {"tags", {"a", "b"}},
                    {"options", Json::array()},
                    {"meta", Json::object()},
                    {"variants",
                     {{{"price", 2.5}, {"taxable", true}, {"sku", nullptr}},
                      {{"price", 3}, {"taxable", false}}}}};
    await(api().createProductMultipart(body, {{"a", "front.png"}, {"b", "back.png"}},
                                       {{1, {"c", "large.png"}}}));
    const RecordedRequest request = retail.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/products");
    EXPECT_EQ(productFormNames(productFormParts(request)),
              (QStringList{"title=Tea", "tags[0]=a", "tags[1]=b", "variants[0][price]=2.5",
                           "variants[0][taxable]=1", "variants[1][price]=3",
                           "variants[1][taxable]=0", "images[] <front.png", "images[] <back.png",
                           "variants[1][image] <large.png"}));

    await(api().uploadImages("p-1", {{"a", "one.png"}, {"b", "two.png"}}));
    EXPECT_EQ(productFormNames(productFormParts(retail.lastRequest())),
              (QStringList{"images[] <one.png", "images[] <two.png"}));
}

TEST_F(ProductApiTest, WritesGoToTheirPaths)
{
    const struct {
        const char *label;
        std::function<QCoro::Task<Json>(ProductApi &)> call;
        QByteArray method;
        QString path;
        Json body; // null: none
    } cases[] = {
        {"create",
         [](ProductApi &a) {
             return a.createProduct(Json{{"title", "T"}});
         },
         "POST", "/api/v1/products", Json{{"title", "T"}}},
        {"update",
         [](ProductApi &a) {
             return a.updateProduct("p-1", Json{{"title", "T"}});
         },
         "PUT", "/api/v1/products/p-1", Json{{"title", "T"}}},
        {"delete", [](ProductApi &a) { return a.deleteProduct("p-1"); }, "DELETE",
         "/api/v1/products/p-1", nullptr},
        {"add variant",
         [](ProductApi &a) {
             return a.addVariant("p-1", Json{{"title", "V"}});
         },
         "POST", "/api/v1/products/p-1/variants", Json{{"title", "V"}}},
        {"delete variant", [](ProductApi &a) { return a.deleteVariant("p-1", "v-1"); }, "DELETE",
         "/api/v1/products/p-1/variants/v-1", nullptr},
        {"reorder images",
         [](ProductApi &a) {
             return a.reorderImages("p-1", {QStringLiteral("i-2"), QStringLiteral("i-1")});
         },
         "PATCH", "/api/v1/products/p-1/images/reorder", Json{{"order", {"i-2", "i-1"}}}},
        {"delete image", [](ProductApi &a) { return a.deleteImage("p-1", "i-1"); }, "DELETE",
         "/api/v1/products/p-1/images/i-1", nullptr},
        {"options",
         [](ProductApi &a) {
             return a.setOptions("p-1", Json{{"options", Json::array()}});
         },
         "PUT", "/api/v1/products/p-1/options", Json{{"options", Json::array()}}},
        {"one product", [](ProductApi &a) { return a.getProduct("p 1"); }, "GET",
         "/api/v1/products/p 1", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        await(c.call(api()));
        const RecordedRequest request = retail.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.json(), c.body);
    }
}

TEST_F(ProductApiTest, ACodeIsOneEncodedSegmentAndAnUnusableOneIsNeverSent)
{
    await(api().lookupProduct("A/B?x"));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/products/lookup/A%2FB%3Fx");

    retail.clearRequests();
    for (const char *code : {"", ".", ".."}) {
        SCOPED_TRACE(code);
        const std::exception_ptr failure = failureOf(api().lookupProduct(code));
        EXPECT_THROW(std::rethrow_exception(failure), InvalidPathArgument);
    }
    EXPECT_THROW(std::rethrow_exception(failureOf(api().deleteVariant("p-1", ""))),
                 InvalidPathArgument);
    EXPECT_TRUE(retail.requests().isEmpty());
}

TEST_F(ProductApiTest, AnEmptyAnswerIsSuccessOnlyWhereNobodyReadsIt)
{
    retail.on("*", QStringLiteral("/api/v1/*"), FakeResponse::empty(204));
    const struct {
        const char *label;
        std::function<QCoro::Task<Json>(ProductApi &)> call;
        bool succeeds;
    } cases[] = {
        {"delete product", [](ProductApi &a) { return a.deleteProduct("p-1"); }, true},
        {"delete variant", [](ProductApi &a) { return a.deleteVariant("p-1", "v-1"); }, true},
        {"delete image", [](ProductApi &a) { return a.deleteImage("p-1", "i-1"); }, true},
        {"upload images",
         [](ProductApi &a) {
             return a.uploadImages("p-1", {{"a", "a.png"}});
         },
         true},
        {"reorder images", [](ProductApi &a) { return a.reorderImages("p-1", {}); }, true},
        {"publish", [](ProductApi &a) { return a.publishProduct("p-1"); }, true},
        {"unpublish", [](ProductApi &a) { return a.unpublishProduct("p-1"); }, true},
        {"update", [](ProductApi &a) { return a.updateProduct("p-1", Json::object()); }, false},
        {"one product", [](ProductApi &a) { return a.getProduct("p-1"); }, false},
        {"lookup", [](ProductApi &a) { return a.lookupProduct("890"); }, false},
        {"options", [](ProductApi &a) { return a.setOptions("p-1", Json::object()); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.succeeds) {
            EXPECT_EQ(await(c.call(api())), Json::object());
        } else {
            EXPECT_THROW(std::rethrow_exception(failureOf(c.call(api()))), FormatException);
        }
    }

    retail.on("*", QStringLiteral("/api/v1/*"), FakeResponse::raw(200, "[1]", "application/json"));
    EXPECT_THROW(std::rethrow_exception(failureOf(api().deleteProduct("p-1"))), FormatException)
        << "a body that is not an object is still broken";
}

TEST_F(ProductApiTest, AMissingProductReachesTheCallerWithItsStatus)
{
    retail.onJson("GET", QStringLiteral("/api/v1/products/lookup/:code"),
                  Json{{"message", "No product has this code."}}, 404);
    try {
        await(api().lookupProduct("999"));
        ADD_FAILURE() << "the lookup succeeded";
    } catch (const RequestFailure &failure) {
        ASSERT_TRUE(failure.response());
        EXPECT_EQ(failure.response()->statusCode, 404);
    }
}

TEST_F(ProductApiTest, TypesAndTagsAcceptTheirShapes)
{
    const struct {
        const char *label;
        Json answer;
        QStringList types;
    } typeCases[] = {
        {"bare list", Json{{"data", {"Drinks", 7}}}, {"Drinks", "7"}},
        {"product_types first",
         Json{{"data", {{"names", {"n"}}, {"types", {"t"}}, {"product_types", {"p"}}}}},
         {"p"}},
        {"types when product_types is null",
         Json{{"data", {{"product_types", nullptr}, {"types", {"t"}}, {"names", {"n"}}}}},
         {"t"}},
        {"names last", Json{{"data", {{"names", {"n"}}}}}, {"n"}},
        {"an object of no list", Json{{"data", {{"product_types", "Drinks"}}}}, {}},
        {"a text", Json{{"data", "Drinks"}}, {}},
        {"no data", Json::object(), {}},
    };
    for (const auto &c : typeCases) {
        SCOPED_TRACE(c.label);
        retail.onJson("GET", QStringLiteral("/api/v1/products/product-types"), c.answer);
        EXPECT_EQ(await(api().getProductTypes()), c.types);
    }

    retail.onJson("GET", QStringLiteral("/api/v1/products/tags"),
                  Json{{"data", {{"tags", {"cold", 2}}}}});
    EXPECT_EQ(await(api().getTags()), (QStringList{"cold", "2"}));
    retail.onJson("GET", QStringLiteral("/api/v1/products/tags"), Json{{"data", {{"tags", "x"}}}});
    EXPECT_TRUE(await(api().getTags()).isEmpty());
    retail.onJson("GET", QStringLiteral("/api/v1/products/tags"), Json{{"data", {"cold"}}});
    EXPECT_THROW(std::rethrow_exception(failureOf(api().getTags())), FormatException);
}

TEST(ProductFormFlatteningTest, NamesFollowBracketNotationAndSkipEmptyValues)
{
    MultipartForm form;
    ProductApi::flattenIntoForm(
        form,
        Json{{"title", "Tea"},
             {"tags", {"a", "b"}},
             {"note", nullptr},
             {"empty_list", Json::array()},
             {"empty_map", Json::object()},
             {"variants", {{{"price", 2.5}, {"taxable", true}, {"cost", 10.0}, {"count", 10}}}}},
        QString());
    QStringList fields;
    for (const MultipartForm::Field &field : form.fields())
        fields << field.name + QLatin1Char('=') + field.value;
    EXPECT_EQ(fields, (QStringList{"title=Tea", "tags[0]=a", "tags[1]=b", "variants[0][price]=2.5",
                                   "variants[0][taxable]=1", "variants[0][cost]=10.0",
                                   "variants[0][count]=10"}));

    MultipartForm list;
    ProductApi::flattenIntoForm(list, Json::array({false, "x"}), QString());
    ASSERT_EQ(list.fields().size(), 2);
    EXPECT_EQ(list.fields()[0].name, "[0]");
    EXPECT_EQ(list.fields()[0].value, "0");
}

// The demo catalogue stays readable by the strict readers, so a demo build can sell from it.
TEST_F(ProductDemoCatalogueTest, EveryDemoAnswerReadsIntoRecords)
{
    registerDemoCatalogueRoutes(retail);
    store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-token"));
    ProductApi &api = *container.read(productApiProvider);

    QStringList titles;
    int lastPage = 1;
    for (int page = 1; page <= lastPage; ++page) {
        const Json answer = await(api.getProducts(std::nullopt, 3, "active", false, page));
        lastPage = fieldOf(fieldOf(answer, "meta"), "last_page").get<int>();
        for (const Json &element : fieldOf(answer, "data"))
            titles << ProductModel::fromJson(element).title();
    }
    EXPECT_EQ(titles.size(), 8);
    EXPECT_EQ(titles.first(), "Coconut water");

    const BarcodeLookupResult byPlu =
        BarcodeLookupResult::fromJson(await(api.lookupProduct("4011"))["data"]);
    EXPECT_TRUE(byPlu.variant().soldByWeight());
    EXPECT_EQ(byPlu.variant().displayInventoryText(), "8.500 kg");
    const BarcodeLookupResult bySku =
        BarcodeLookupResult::fromJson(await(api.lookupProduct("COLA-Z-6PK"))["data"]);
    EXPECT_EQ(bySku.variant().parentVariantId(), "v-7");
    EXPECT_EQ(bySku.product().title(), "Cola");

    const Json collections = await(api.getCollections());
    for (const Json &element : fieldOf(collections, "data"))
        EXPECT_FALSE(CollectionModel::fromJson(element).title().isEmpty());
    const Json drinks = await(api.getCollectionProducts("c-1", QStringLiteral("loc-11-back")));
    ASSERT_EQ(fieldOf(drinks, "data").size(), 2u);
    EXPECT_EQ(ProductModel::fromJson(fieldOf(drinks, "data")[1])
                  .variants()[0]
                  .locationInventoryQuantity(),
              30);
    EXPECT_EQ(await(api.getProductTypes()),
              (QStringList{"Drinks", "Pantry", "Apparel", "Health", "Fresh"}));

    EXPECT_THROW(std::rethrow_exception(failureOf(api.lookupProduct("0000"))), RequestFailure);
}

// A large demo catalogue: the hand-made products, then generated ones, paged like the rest,
// found by the same search and by each generated code, and nothing past its size.
TEST_F(ProductDemoCatalogueTest, GeneratedCatalogueIsPagedSearchedAndScanned)
{
    registerDemoCatalogueRoutes(retail, 1000);
    store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-token"));
    ProductApi &api = *container.read(productApiProvider);

    const Json first = await(api.getProducts(std::nullopt, 100, "active", false, 1));
    EXPECT_EQ(fieldOf(fieldOf(first, "meta"), "total"), 1000);
    EXPECT_EQ(fieldOf(fieldOf(first, "meta"), "last_page"), 10);
    ASSERT_EQ(fieldOf(first, "data").size(), 100u);
    EXPECT_EQ(ProductModel::fromJson(fieldOf(first, "data")[0]).title(), "Coconut water");
    const ProductModel generated = ProductModel::fromJson(fieldOf(first, "data")[8]);
    EXPECT_EQ(generated.id(), "g-1");
    EXPECT_EQ(generated.title(), "Coconut zero 1");
    ASSERT_EQ(generated.variants().size(), 1);
    EXPECT_EQ(generated.variants()[0].sku(), "GEN-000001");
    EXPECT_EQ(generated.variants()[0].barcode(), "8909000000015");
    const Json last = await(api.getProducts(std::nullopt, 100, "active", false, 10));
    ASSERT_EQ(fieldOf(last, "data").size(), 100u);
    EXPECT_EQ(ProductModel::fromJson(fieldOf(last, "data")[99]).id(), "g-992");
    EXPECT_EQ(await(api.getProducts(std::nullopt, 100, "active", false, 11))["data"].size(), 0u);
    // A page lists each product as the product route and the catalogue file have it, with the
    // location's stock where a location is asked for: the floor's, half of it in the back.
    for (const char *location : {"", "L1", "L1-back"}) {
        SCOPED_TRACE(location);
        const Json page = await(api.getProducts(
            *location ? std::optional<QString>(location) : std::nullopt, 100, "active", false, 1));
        ASSERT_EQ(fieldOf(page, "data").size(), 100u);
        for (int position = 0; position < 100; ++position) {
            Json expected = demoCatalogueProductAt(position);
            for (Json &variant : expected["variants"]) {
                const int stock = variant["inventory_quantity"].get<int>();
                if (*location)
                    variant["location_inventory_quantity"] =
                        QByteArray(location).endsWith("-back") ? stock / 2 : stock;
            }
            EXPECT_EQ(fieldOf(page, "data")[position], expected) << position;
        }
    }

    // The same generated product on every ask.
    EXPECT_EQ(ProductModel::fromJson(await(api.getProduct("g-160"))["data"]).title(),
              "Cola zero 160");
    EXPECT_EQ(await(api.getProduct("g-160")), await(api.getProduct("g-160")));
    EXPECT_EQ(demoCatalogueProductAt(demoCatalogueHandMadeCount() + 159)["title"], "Cola zero 160");

    // Each word of a search on its own, letter case ignored: the hand-made Cola by its variant
    // "Cola Zero 330 ml", "Chocolate zero 15" since "cola" is inside "chocolate".
    const Json found =
        await(api.getProducts(std::nullopt, 50, "active", false, 1, QStringLiteral("ZERO  cola")));
    ASSERT_GT(fieldOf(fieldOf(found, "meta"), "total").get<int>(), 0);
    QStringList foundTitles;
    for (const Json &element : fieldOf(found, "data")) {
        const QString title = ProductModel::fromJson(element).title();
        foundTitles << title;
        EXPECT_TRUE(title == "Cola" || title.startsWith("Cola zero ") ||
                    title.startsWith("Chocolate zero "))
            << title.toStdString();
    }
    EXPECT_EQ(foundTitles.mid(0, 3), (QStringList{"Cola", "Chocolate zero 15", "Cola zero 160"}));

    // The type-ahead search lists the products whose title words the query's words begin
    // first, then those that only contain them, each in catalogue order, at most 20.
    const auto searchTitles = [&api](const char *query) {
        const Json answer = await(api.searchProducts(std::nullopt, query));
        QStringList titles;
        for (const Json &element : fieldOf(answer, "data"))
            titles << ProductModel::fromJson(element).title();
        return titles;
    };
    // "Chocolate zero 15" and the hand-made Cola come first in the catalogue.
    EXPECT_EQ(searchTitles("Zero COLA"),
              (QStringList{"Cola zero 160", "Cola zero 320", "Cola zero 480", "Cola zero 640",
                           "Cola zero 800", "Cola zero 960", "Cola", "Chocolate zero 15",
                           "Chocolate zero 175", "Chocolate zero 335", "Chocolate zero 495",
                           "Chocolate zero 655", "Chocolate zero 815", "Chocolate zero 975"}));
    EXPECT_EQ(searchTitles("cola 16"), (QStringList{"Cola classic 16", "Cola zero 160",
                                                    "Cola golden 416", "Cola classic 816"}));
    EXPECT_EQ(searchTitles("coconut").size(), 20);
    EXPECT_TRUE(searchTitles("   ").isEmpty());

    for (const char *code : {"8909000000015", "GEN-000001"}) {
        const BarcodeLookupResult hit =
            BarcodeLookupResult::fromJson(await(api.lookupProduct(code))["data"]);
        EXPECT_EQ(hit.variant().id(), "gv-1") << code;
        EXPECT_EQ(hit.product().title(), "Coconut zero 1") << code;
    }
    // A code of the generated form past the catalogue, or with a wrong check digit.
    for (const char *code : {"8909000010007", "8909000000016", "GEN-001001"})
        EXPECT_THROW(std::rethrow_exception(failureOf(api.lookupProduct(code))), RequestFailure)
            << code;
    EXPECT_THROW(std::rethrow_exception(failureOf(api.getProduct("g-1001"))), RequestFailure);
}

// Every generated product's price is one the strict reader takes, far past the first thousand
// too: 1.00 to 499.99, from the generator and as the routes serve it.
TEST(ProductDemoGeneratorTest, GeneratedPricesStayInTheirRangeAtAnySize)
{
    for (const int number : {1, 271'182, 300'000, 1'000'000}) {
        SCOPED_TRACE(number);
        const double price = demoGeneratedProduct(number).price;
        EXPECT_GE(price, 1.00);
        EXPECT_LE(price, 499.99);
        std::optional<ProductModel> served;
        EXPECT_NO_THROW(served = ProductModel::fromJson(
                            demoCatalogueProductAt(demoCatalogueHandMadeCount() + number - 1)));
        ASSERT_TRUE(served);
        EXPECT_EQ(served->id(), "g-" + QString::number(number));
        EXPECT_EQ(served->variants().at(0).priceCents(), std::llround(price * 100));
    }
}

// The listing's pages of one query answer what the catalogue holds at each ask: a create, an
// update and a delete made between two pages show in the pages after them.
TEST_F(ProductDemoCatalogueTest, PagesOfAListingFollowTheWritesMadeBetweenThem)
{
    registerDemoCatalogueRoutes(retail, 1000);
    store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-token"));
    ProductApi &api = *container.read(productApiProvider);
    const auto ids = [&api](int page, const char *search = nullptr) {
        const Json answer =
            await(api.getProducts(std::nullopt, 100, "active", false, page,
                                  search ? std::optional<QString>(search) : std::nullopt));
        QStringList out;
        for (const Json &element : fieldOf(answer, "data"))
            out << ProductModel::fromJson(element).id();
        return std::make_pair(out, fieldOf(fieldOf(answer, "meta"), "total").get<int>());
    };
    const auto [before, total] = ids(2);
    ASSERT_EQ(before.size(), 100);
    EXPECT_EQ(before.first(), "g-93");
    EXPECT_EQ(total, 1000);
    const int colas = ids(1, "cola").second;

    await(api.deleteProduct("g-100"));
    const auto [afterDelete, lessTotal] = ids(2);
    EXPECT_EQ(lessTotal, 999);
    EXPECT_FALSE(afterDelete.contains("g-100"));
    EXPECT_EQ(afterDelete.last(), "g-193") << "the next product moved up";

    await(api.updateProduct("g-150", Json{{"title", "Cola special"}}));
    await(api.createProduct(Json{{"title", "Cola new"}, {"status", "active"}}));
    const auto [firstPage, moreTotal] = ids(1);
    EXPECT_EQ(moreTotal, 1000);
    EXPECT_TRUE(firstPage.first().startsWith("p-new-")) << "the newest first";
    const auto found = ids(1, "cola");
    EXPECT_EQ(found.second, colas + 2) << "the renamed and the created product";
    EXPECT_TRUE(found.first.contains("g-150"));
}

// A collection's page, asked again after another collection's, is the same page: its members
// in catalogue order with the whole count (the route keeps each collection's members once
// found, and must not hand one collection's list to another).
TEST_F(ProductDemoCatalogueTest, ACollectionAskedAgainAnswersItsOwnMembersEachTime)
{
    constexpr int kProducts = 3'000;
    registerDemoCatalogueRoutes(retail, kProducts);
    store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-token"));
    ProductApi &api = *container.read(productApiProvider);
    const auto pageOf = [&](const char *collection) {
        const Json answer = await(api.getCollectionProducts(collection, QStringLiteral("L1")));
        QStringList ids;
        for (const Json &element : fieldOf(answer, "data"))
            ids << ProductModel::fromJson(element).id();
        return std::make_pair(fieldOf(fieldOf(answer, "meta"), "total").get<int>(), ids);
    };
    // The hand-made drinks p-1 and p-7, then each generated product whose number is a multiple
    // of 3.
    const int members = 2 + (kProducts - demoCatalogueHandMadeCount()) / 3;
    const auto drinks = pageOf("c-1");
    EXPECT_EQ(drinks.first, members);
    ASSERT_EQ(drinks.second.size(), 50);
    EXPECT_EQ(drinks.second.mid(0, 4), (QStringList{"p-1", "p-7", "g-3", "g-6"}));
    EXPECT_EQ(drinks.second.last(), "g-144");
    const auto beach = pageOf("c-2");
    EXPECT_NE(beach.second, drinks.second);
    EXPECT_EQ(pageOf("c-1"), drinks);
    EXPECT_EQ(pageOf("c-2"), beach);
}
