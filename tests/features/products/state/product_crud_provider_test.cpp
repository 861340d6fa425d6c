// The product writes of the editor and the back office over the real repository and the demo
// catalogue on loopback: what each write sends, how the till's and the back office's lists
// follow it (the till keeping active products only), a failure reaching the caller with the
// lists untouched, a repeated create key making one product, the permission flags, and the
// suggestions fetched anew after the clear-all.

#include "features/products/state/product_crud_provider.h"

#include "data/api/request_failure.h"
#include "features/auth/state/auth_provider.h"

#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/clear_all_caches_provider.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kCrudProductRoute = QStringLiteral("/api/v1/products/:id");
const QString kCrudProductsRoute = QStringLiteral("/api/v1/products");

std::optional<ProductModel> crudListed(const ProductListState &state, const QString &id)
{
    for (const ProductModel &product : state.products) {
        if (product.id() == id)
            return product;
    }
    return std::nullopt;
}

class ProductCrudControllerTest : public SessionRestoreFixture {
protected:
    ProductCrudControllerTest()
        : session(overrideAuth(container, retailStaffSession({"products:write"})))
    {
        seed({{"auth_token", "demo-token"}});
        registerDemoCatalogueRoutes(retail);
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    // Both lists loaded, the back office's kept alive by a listener.
    void loadBothLists()
    {
        adminWatch = container.listen(adminProductProvider,
                                      [](const ProductListState *, const ProductListState &) {});
        for (auto *provider : {&productProvider, &adminProductProvider}) {
            auto holder = container.notifier(*provider);
            ASSERT_TRUE(waitUntil([&] {
                return holder->tasks().isIdle() && !holder->state().isLoading &&
                       !holder->state().products.isEmpty();
            }));
        }
    }
    const ProductListState &till() { return container.notifier(productProvider)->state(); }
    const ProductListState &admin() { return container.notifier(adminProductProvider)->state(); }
    std::shared_ptr<ProductCrudController> controller()
    {
        return container.notifier(productCrudControllerProvider);
    }

    std::shared_ptr<TestAuthNotifier> session;
    Subscription adminWatch;
    Subscription crudWatch = container.listen(
        productCrudControllerProvider, [](const ProductCrudState *, const ProductCrudState &) {});
};

} // namespace

TEST_F(ProductCrudControllerTest, AnAddedVariantIsReadBackAndPlacedInBothLists)
{
    loadBothLists();
    retail.clearRequests();

    await(controller()->addVariant(
        u"p-8"_qs,
        AddVariantRequest({.title = u"XL"_qs, .priceCents = 17000, .option1 = u"XL"_qs})));

    const QList<RecordedRequest> sent = retail.requests();
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, "/api/v1/products/p-8/variants");
    EXPECT_EQ(fieldOf(sent[0].json(), "price"), Json(170.0));
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].path, "/api/v1/products/p-8");
    for (const ProductListState *list : {&till(), &admin()}) {
        const std::optional<ProductModel> shirt = crudListed(*list, u"p-8"_qs);
        ASSERT_TRUE(shirt);
        ASSERT_EQ(shirt->variants().size(), 4);
        EXPECT_EQ(shirt->variants().last().title(), "XL");
    }
    EXPECT_EQ(controller()->state().status, ProductCrudStatus::idle);
}

TEST_F(ProductCrudControllerTest, AProductNoLongerActiveLeavesTheTillAndStaysInTheBackOffice)
{
    loadBothLists();
    ASSERT_TRUE(crudListed(till(), u"p-1"_qs));

    const ProductModel saved = await(controller()->edit(
        u"p-1"_qs,
        UpdateProductRequest({.title = u"Coconut water"_qs, .status = ProductStatus::Draft})));
    EXPECT_EQ(saved.status(), "draft");
    EXPECT_FALSE(crudListed(till(), u"p-1"_qs)) << "the till sells active products only";
    const std::optional<ProductModel> listed = crudListed(admin(), u"p-1"_qs);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->status(), "draft");

    // Active again: back on the till, first.
    await(controller()->publish(u"p-1"_qs));
    ASSERT_FALSE(till().products.isEmpty());
    EXPECT_EQ(till().products.first().id(), "p-1");
}

TEST_F(ProductCrudControllerTest, AnOfflineEditFailsToItsCallerAndLeavesTheLists)
{
    loadBothLists();
    const ProductListState tillBefore = till();
    const ProductListState adminBefore = admin();
    network->change({});
    retail.on("PUT", kCrudProductRoute,
              FakeResponse::json(200, Json::object()).withEnding(FakeResponse::Ending::reset));
    retail.clearRequests();

    const std::exception_ptr failure =
        failureOf(controller()->edit(u"p-2"_qs, UpdateProductRequest({.title = u"Tuna"_qs})));

    ASSERT_TRUE(failure);
    EXPECT_EQ(controller()->state().status, ProductCrudStatus::failed);
    EXPECT_EQ(controller()->state().failure, failure);
    EXPECT_EQ(retail.count("GET", kCrudProductRoute), 0) << "no read after a failed write";
    EXPECT_EQ(till(), tillBefore);
    EXPECT_EQ(admin(), adminBefore);
}

TEST_F(ProductCrudControllerTest, ARepeatedCreateKeyMakesOneProductAndADeleteRemovesIt)
{
    loadBothLists();
    const CreateProductRequest request(
        {.title = u"Bar Soap"_qs,
         .status = ProductStatus::Active,
         .variants = {CreateVariantInput({.priceCents = 1250, .title = u"Lemon"_qs}),
                      CreateVariantInput({.priceCents = 1300, .title = u"Rose"_qs})}});

    const ProductModel first = await(controller()->create(request, {}, {}, u"key-1"_qs));
    EXPECT_EQ(controller()->state().status, ProductCrudStatus::idle);
    const ProductModel again = await(controller()->create(request, {}, {}, u"key-1"_qs));
    EXPECT_EQ(again.id(), first.id()) << "the same key answers the first product";
    EXPECT_EQ(retail.lastRequest().header("idempotency-key"), "key-1");

    // The till reloads; the back office's list is built afresh and lists one soap.
    ASSERT_TRUE(waitUntil([&] { return crudListed(till(), first.id()).has_value(); }));
    auto adminHolder = container.notifier(adminProductProvider);
    ASSERT_TRUE(waitUntil([&] { return adminHolder->tasks().isIdle() && !admin().isLoading; }));
    EXPECT_EQ(std::count_if(admin().products.begin(), admin().products.end(),
                            [](const ProductModel &p) { return p.title() == "Bar Soap"; }),
              1);
    ASSERT_TRUE(crudListed(admin(), first.id()));
    EXPECT_EQ(crudListed(admin(), first.id())->variants().size(), 2);

    await(controller()->deleteProduct(first.id()));
    EXPECT_TRUE(waitUntil([&] { return !crudListed(till(), first.id()).has_value(); }));
    EXPECT_EQ(retail.count("GET", kCrudProductRoute), 0)
        << "a create or a delete reloads whole lists";
}

TEST_F(ProductCrudControllerTest, TheTillsSearchFindsACreatedProductUntilItIsDeleted)
{
    loadBothLists();
    const ProductModel soap = await(controller()->create(
        CreateProductRequest({.title = u"Bar Soap"_qs,
                              .status = ProductStatus::Active,
                              .variants = {CreateVariantInput({.priceCents = 1250})}}),
        {}, {}, u"key-search"_qs));
    const ProductModel draft = await(controller()->create(
        CreateProductRequest({.title = u"Soap Dish"_qs,
                              .status = ProductStatus::Draft,
                              .variants = {CreateVariantInput({.priceCents = 500})}}),
        {}, {}, u"key-draft"_qs));
    auto tillHolder = container.notifier(productProvider);
    ASSERT_TRUE(waitUntil([&] { return tillHolder->tasks().isIdle() && !till().isLoading; }));

    await(tillHolder->search(u"soap"_qs));
    EXPECT_TRUE(crudListed(till(), soap.id())) << "a product made in the editor is found";
    EXPECT_FALSE(crudListed(till(), draft.id())) << "the till's search finds active ones only";

    await(controller()->deleteProduct(soap.id()));
    await(tillHolder->search(u"bar soap"_qs));
    EXPECT_FALSE(crudListed(till(), soap.id()));
}

TEST_F(ProductCrudControllerTest, TheBackOfficeListsEveryStatusTheTillOnlyActive)
{
    loadBothLists();
    const QStringList statuses = [&] {
        QStringList seen;
        for (const ProductModel &product : admin().products) {
            if (!seen.contains(product.status()))
                seen << product.status();
        }
        return seen;
    }();
    EXPECT_TRUE(statuses.contains("draft"));
    EXPECT_TRUE(statuses.contains("archived"));
    for (const ProductModel &product : till().products)
        EXPECT_EQ(product.status(), "active") << product.id().toStdString();

    const Json drafts =
        await(container.read(productApiProvider)->getProducts(std::nullopt, 50, u"draft"_qs));
    ASSERT_EQ(fieldOf(drafts, "data").size(), 1u);
    EXPECT_EQ(fieldOf(fieldOf(drafts, "data")[0], "status"), "draft");
}

TEST_F(ProductCrudControllerTest, ThePermissionFlagsReadThePermissionStringsAlone)
{
    struct Case {
        const char *role;
        QStringList permissions;
        bool manage;
        bool remove;
    };
    const Case cases[] = {
        {"owner", {}, false, false},
        {"admin", {"products:read"}, false, false},
        {"cashier", {"products:write"}, true, false},
        {"owner", {"products:delete"}, false, true},
        {"manager", {"products:write", "products:delete"}, true, true},
    };
    for (const Case &c : cases) {
        session->set(
            retailStaffSession(c.permissions)
                .copyWith({.staff = StaffModel(
                               {.id = "4", .name = "Aisha", .role = QString::fromUtf8(c.role)})}));
        EXPECT_EQ(container.read(canManageProductsProvider), c.manage) << c.role;
        EXPECT_EQ(container.read(canDeleteProductsProvider), c.remove) << c.role;
    }
}

TEST_F(ProductCrudControllerTest, SuggestionsAreFetchedAnewAfterTheClearAll)
{
    const auto types = [&] {
        Subscription watch =
            container.listen(productTypesProvider, [](const auto *, const auto &) {});
        EXPECT_TRUE(waitUntil([&] { return container.read(productTypesProvider).hasValue(); }));
        return container.read(productTypesProvider).value();
    };
    EXPECT_TRUE(types().contains("Drinks"));
    Subscription keep = container.listen(productTypesProvider, [](const auto *, const auto &) {});
    EXPECT_EQ(retail.count("GET", "/api/v1/products/product-types"), 1);

    await(container.read(clearAllCachesProvider)());
    keep.close();
    types();
    EXPECT_EQ(retail.count("GET", "/api/v1/products/product-types"), 2);
}

namespace {

QStringList crudImageIds(const ProductListState &state, const QString &productId)
{
    QStringList ids;
    if (const std::optional<ProductModel> product = crudListed(state, productId)) {
        for (const ProductImage &image : product->images())
            ids << image.id();
    }
    return ids;
}

} // namespace

TEST_F(ProductCrudControllerTest, ImageWritesReachTheServerAndBothListsFollow)
{
    loadBothLists();
    const QString route = QStringLiteral("/api/v1/products/p-8/images");

    await(controller()->uploadImages(
        u"p-8"_qs, {{QByteArray("one"), u"one.png"_qs}, {QByteArray("two"), u"two.png"_qs}}));
    EXPECT_EQ(retail.count("POST", route), 1) << "two files go in one request";
    QStringList ids = crudImageIds(admin(), u"p-8"_qs);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(crudImageIds(till(), u"p-8"_qs), ids);

    await(controller()->reorderImages(u"p-8"_qs, {ids[1], ids[2], ids[0]}));
    EXPECT_EQ(fieldOf(retail.requests("PATCH", route + u"/reorder"_s).last().json(), "order"),
              (Json{ids[1].toStdString(), ids[2].toStdString(), ids[0].toStdString()}));
    EXPECT_EQ(crudImageIds(admin(), u"p-8"_qs), (QStringList{ids[1], ids[2], ids[0]}));

    await(controller()->deleteImage(u"p-8"_qs, ids[2]));
    EXPECT_EQ(crudImageIds(admin(), u"p-8"_qs), (QStringList{ids[1], ids[0]}));
    EXPECT_EQ(controller()->state().status, ProductCrudStatus::idle);

    // An unknown image is the server's refusal, handed to the caller; the lists stay.
    EXPECT_TRUE(failureOf(controller()->deleteImage(u"p-8"_qs, u"no-such"_qs)));
    EXPECT_EQ(controller()->state().status, ProductCrudStatus::failed);
    EXPECT_EQ(crudImageIds(admin(), u"p-8"_qs), (QStringList{ids[1], ids[0]}));
}

TEST_F(ProductCrudControllerTest, ACompositionIsQueuedAndTheReplyHandedBack)
{
    loadBothLists();
    const Json reply = await(controller()->composeImageFromReference(
        u"p-8"_qs,
        {.productUrl = u"https://cdn.test/shirt.png"_qs, .referenceImageId = u"p-8-img"_qs}));
    EXPECT_EQ(fieldOf(fieldOf(reply, "data"), "async"), Json(true));
    EXPECT_EQ(retail.lastRequest().path, "/api/v1/products/p-8") << "read back as any write";

    // Without a product photo the server refuses with the field named.
    try {
        std::rethrow_exception(failureOf(controller()->composeImageFromReference(
            u"p-8"_qs, {.referenceImageId = u"p-8-img"_qs})));
        FAIL() << "refused";
    } catch (const RequestFailure &failure) {
        EXPECT_EQ(failure.status(), 422);
        ASSERT_TRUE(failure.response());
        EXPECT_TRUE(fieldOf(fieldOf(failure.response()->body, "errors"), "product").is_array());
    }
}
