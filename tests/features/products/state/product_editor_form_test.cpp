// The product editor's form and save over the real controller and the demo catalogue on
// loopback: drafts as create bodies (every key, units kept in the base unit's family, tare
// only by weight), a pack added to the saved variant it names, the order of calls, a copy's
// seeding, a failed publication retried without a second create, and a description the user
// did not touch sent as it was loaded.

#include "features/products/state/product_editor_form.h"

#include "features/products/state/product_crud_provider.h"
#include "features/products/state/product_editor_lookup.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "session/clear_all_caches_provider.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

VariantDraft editorDraft(const char *price)
{
    VariantDraft draft;
    draft.price = QString::fromUtf8(price);
    return draft;
}

class ProductEditorFormTest : public SessionRestoreFixture {
protected:
    ProductEditorFormTest()
    {
        overrideAuth(container, retailStaffSession({"products:write"}));
        keep = container.listen(productCrudControllerProvider,
                                [](const ProductCrudState *, const ProductCrudState &) {});
        seed({{"auth_token", "demo-token"}});
        registerDemoCatalogueRoutes(retail);
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    ProductSaveOutcome save(ProductEditorForm &form, ProductDescription description = {})
    {
        auto controller = container.notifier(productCrudControllerProvider);
        return await(form.save(*controller, description, clock.now()));
    }
    QStringList sentPaths()
    {
        QStringList paths;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.method != "GET")
                paths << QString::fromLatin1(request.method) + u" "_s + request.path;
        }
        return paths;
    }

    // Made once the session is in place: the catalogue the controller reads is the session
    // store's.
    Subscription keep;
};

} // namespace

TEST(VariantDraftTest, DraftsBecomeCreateBodiesWithEveryKey)
{
    const std::vector<const char *> keys{"price",
                                         "cost_price",
                                         "taxable",
                                         "title",
                                         "sku",
                                         "barcode",
                                         "plu_code",
                                         "inventory_quantity",
                                         "inventory_policy",
                                         "option1",
                                         "option2",
                                         "option3",
                                         "parent_variant_id",
                                         "pack_quantity",
                                         "sell_by_weight",
                                         "sell_by_unit",
                                         "weight_unit_price",
                                         "weight_unit",
                                         "selling_unit",
                                         "tare_weight",
                                         "base_unit_code",
                                         "selling_unit_code",
                                         "price_unit_code",
                                         "unit_price",
                                         "tare_value",
                                         "tare_unit_code"};

    VariantDraft counted = editorDraft(" 12.5 ");
    counted.costPrice = u"7"_s;
    counted.sku = u" SKU-1 "_s;
    counted.pluCode = u"4011"_s; // ignored unless sold by measure
    counted.openingQuantity = u"12"_s;
    counted.option1 = u"Red"_s;
    counted.option2 = u" "_s;

    VariantDraft weighed = editorDraft("120");
    weighed.sellByUnit = true;
    weighed.setBaseUnitCode(u"kg"_s);
    weighed.sellingUnitCode = u"g"_s;
    weighed.tareValue = u"0.05"_s;
    weighed.tareUnitCode = u"g"_s;
    weighed.pluCode = u" 4011 "_s;
    weighed.openingQuantity = u"-3"_s;

    VariantDraft poured = editorDraft("3");
    poured.sellByUnit = true;
    poured.setBaseUnitCode(u"l"_s);
    poured.sellingUnitCode = u"ml"_s;
    poured.tareValue = u"5"_s;

    VariantDraft measured = editorDraft("2");
    measured.sellByUnit = true;
    measured.baseUnitCode = u"m"_s; // a selling unit still "kg"
    measured.openingQuantity = u"0"_s;

    struct Case {
        const char *what;
        const VariantDraft *draft;
        Json expected; // the keys that are not null
    };
    const Case cases[] = {
        {"counted",
         &counted,
         {{"price", 12.5},
          {"cost_price", 7.0},
          {"taxable", true},
          {"title", "Red"},
          {"sku", "SKU-1"},
          {"inventory_quantity", 12},
          {"inventory_policy", "deny"},
          {"option1", "Red"},
          {"option2", " "},
          {"sell_by_weight", false},
          {"sell_by_unit", false}}},
        {"by weight",
         &weighed,
         {{"price", 120.0},
          {"taxable", true},
          {"plu_code", "4011"},
          {"inventory_policy", "deny"},
          {"sell_by_weight", true},
          {"sell_by_unit", true},
          {"weight_unit_price", 120.0},
          {"weight_unit", "g"},
          {"tare_weight", 0.05},
          {"base_unit_code", "kg"},
          {"selling_unit_code", "g"},
          {"price_unit_code", "kg"},
          {"unit_price", 120.0},
          {"tare_value", 0.05},
          {"tare_unit_code", "g"}}},
        {"by volume: no tare",
         &poured,
         {{"price", 3.0},
          {"taxable", true},
          {"inventory_policy", "deny"},
          {"sell_by_weight", false},
          {"sell_by_unit", true},
          {"base_unit_code", "l"},
          {"selling_unit_code", "ml"},
          {"price_unit_code", "ml"},
          {"unit_price", 3.0}}},
        {"by length from a weight unit",
         &measured,
         {{"price", 2.0},
          {"taxable", true},
          {"inventory_policy", "deny"},
          {"sell_by_weight", false},
          {"sell_by_unit", true},
          {"base_unit_code", "m"},
          {"selling_unit_code", "cm"},
          {"price_unit_code", "cm"},
          {"unit_price", 2.0}}},
    };
    for (const Case &c : cases) {
        const Json body = c.draft->toInput().toJson();
        ASSERT_EQ(body.size(), keys.size()) << c.what;
        std::size_t at = 0;
        for (const auto &[key, value] : body.items()) {
            EXPECT_EQ(key, keys[at++]) << c.what;
            const Json expected = c.expected.contains(key) ? c.expected[key] : Json(nullptr);
            EXPECT_EQ(value, expected) << c.what << ": " << key;
        }
    }
}

TEST(VariantDraftTest, InputAndValidity)
{
    struct Case {
        const char *what;
        std::function<void(VariantDraft &)> change;
        bool hasInput;
        bool valid;
    };
    const Case cases[] = {
        {"untouched", [](VariantDraft &) {}, false, true},
        {"a SKU only", [](VariantDraft &d) { d.sku = u"S"_s; }, true, false},
        {"taxable off only", [](VariantDraft &d) { d.taxable = false; }, true, false},
        {"price 0", [](VariantDraft &d) { d.price = u"0"_s; }, true, true},
        {"price 0 by measure",
         [](VariantDraft &d) {
             d.price = u"0"_s;
             d.sellByUnit = true;
         },
         true, false},
        {"negative price", [](VariantDraft &d) { d.price = u"-1"_s; }, true, false},
        {"unreadable price", [](VariantDraft &d) { d.price = u"1.2.3"_s; }, true, false},
        {"a price of three decimals", [](VariantDraft &d) { d.price = u"12.345"_s; }, true, true},
        {"a price past the shop's range", [](VariantDraft &d) { d.price = u"1000000001"_s; }, true,
         false},
        {"blank option", [](VariantDraft &d) { d.option1 = u"  "_s; }, false, true},
    };
    for (const Case &c : cases) {
        VariantDraft draft;
        c.change(draft);
        EXPECT_EQ(draft.hasInput(), c.hasInput) << c.what;
        EXPECT_EQ(draft.isValid(), c.valid) << c.what;
    }

    // The cost field takes six decimals: they are read, to the cent.
    VariantDraft precise;
    precise.price = u"12.345"_s;
    precise.costPrice = u"1.234567"_s;
    EXPECT_EQ(precise.toInput().priceCents(), 1235);
    EXPECT_EQ(precise.toInput().costPriceCents(), 123);
    // The row's cost check is the body's reading: what it refuses is never left out unseen.
    const std::pair<const char *, bool> costs[] = {
        {"", true},     {" 7 ", true}, {"1.234567", true}, {"inf", false},
        {"1,5", false}, {"-1", false}, {"1e3", false},     {"1.2345678", false}};
    for (const auto &[typed, valid] : costs) {
        VariantDraft costed;
        costed.costPrice = QString::fromLatin1(typed);
        EXPECT_EQ(costed.costIsValid(), valid) << typed;
    }
    // A weighed draft's tare the same: one that does not read is refused, not left out.
    const std::pair<const char *, std::optional<double>> tares[] = {{"", std::nullopt},
                                                                    {" 0.05 ", 0.05},
                                                                    {"5", 5.0},
                                                                    {"0.1.2", std::nullopt},
                                                                    {"0.0000001", std::nullopt},
                                                                    {"-1", std::nullopt},
                                                                    {"inf", std::nullopt}};
    for (const auto &[typed, sent] : tares) {
        VariantDraft weighedTare = editorDraft("3");
        weighedTare.sellByUnit = true;
        weighedTare.setBaseUnitCode(u"kg"_s);
        weighedTare.tareValue = QString::fromLatin1(typed);
        const bool blank = QString::fromLatin1(typed).trimmed().isEmpty();
        EXPECT_EQ(weighedTare.tareIsValid(), blank || sent.has_value()) << typed;
        EXPECT_EQ(weighedTare.toInput().tareValue(), sent) << typed;
        // Off a weighed item the tare is not sent, so it holds nothing back.
        weighedTare.setBaseUnitCode(u"each"_s);
        EXPECT_TRUE(weighedTare.tareIsValid()) << typed;
    }

    VariantDraft liquid;
    liquid.setBaseUnitCode(u"l"_s);
    EXPECT_EQ(liquid.sellingUnitCode, "ml");
    liquid.sellingUnitCode = u"l"_s;
    liquid.setBaseUnitCode(u"ml"_s);
    EXPECT_EQ(liquid.sellingUnitCode, "l") << "a unit of the new family stays";
}

TEST_F(ProductEditorFormTest, APackIsAddedToTheSavedVariantItNamesThenThePublication)
{
    ProductEditorForm form(std::nullopt, std::nullopt, false, u"editor-key"_qs);
    form.title = u"  Bar Soap "_s;
    form.vendor = u" Demo Supplies "_s;
    form.drafts = {editorDraft("12.50"), editorDraft("13"), VariantDraft{}};
    form.drafts[0].option1 = u"Lemon"_s;
    form.drafts[1].option1 = u"Rose"_s;
    VariantDraft pack = editorDraft("70");
    pack.packQuantity = 6;
    pack.parentOption1 = u"Rose"_s;
    form.drafts.append(pack);
    form.setPublishToStorefront(true);
    retail.clearRequests();

    const ProductSaveOutcome outcome = save(form);

    EXPECT_EQ(outcome.messages, QStringList({"Product published to storefront"}));
    EXPECT_TRUE(outcome.close);
    const QList<RecordedRequest> writes = [&] {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.method != "GET")
                out << request;
        }
        return out;
    }();
    ASSERT_EQ(writes.size(), 3) << sentPaths().join(u", "_s).toStdString();
    EXPECT_EQ(writes[0].path, "/api/v1/products");
    EXPECT_EQ(writes[0].header("idempotency-key"), "editor-key");
    const Json created = writes[0].json();
    EXPECT_EQ(fieldOf(created, "title"), "Bar Soap");
    EXPECT_EQ(fieldOf(created, "vendor"), "Demo Supplies");
    ASSERT_EQ(fieldOf(created, "variants").size(), 2u) << "the untouched and the pack stay out";
    ASSERT_TRUE(form.productId());
    const QString id = *form.productId();
    EXPECT_EQ(writes[1].path, u"/api/v1/products/"_s + id + u"/variants"_s);
    const Json added = writes[1].json();
    EXPECT_EQ(fieldOf(added, "title"), "Pack of 6");
    EXPECT_EQ(fieldOf(added, "pack_quantity"), 6);
    const std::optional<ProductModel> saved = lastKnownProduct(id);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->variants().size(), 2);
    EXPECT_EQ(fieldOf(added, "parent_variant_id"), saved->variants()[1].id().toStdString());
    EXPECT_EQ(writes[2].path, u"/api/v1/products/"_s + id + u"/publish"_s);
}

TEST_F(ProductEditorFormTest, AFailedPublicationIsRetriedWithoutASecondCreate)
{
    ProductEditorForm form(std::nullopt, std::nullopt, false);
    form.title = u"Bar Soap"_s;
    form.drafts = {editorDraft("12")};
    form.setPublishToStorefront(true);
    int publishes = 0;
    retail.onFilter(
        "POST", u"/api/v1/products/:id/publish"_qs,
        [&](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (publishes++ == 0)
                return FakeResponse::json(500, Json{{"message", "Publishing is down."}});
            return next();
        });

    const ProductSaveOutcome failed = save(form);
    ASSERT_EQ(failed.messages.size(), 1);
    EXPECT_TRUE(failed.messages[0].startsWith(u"Failed: "_s)) << failed.messages[0].toStdString();
    EXPECT_FALSE(failed.close);
    EXPECT_TRUE(failed.becameEdit);
    EXPECT_TRUE(form.isEdit());
    EXPECT_EQ(form.headerTitle(), "Edit product");

    retail.clearRequests();
    const ProductSaveOutcome retried = save(form);
    EXPECT_EQ(retried.messages, QStringList({"Product published to storefront"}));
    EXPECT_EQ(retail.count("POST", u"/api/v1/products"_qs), 0) << "no second product";
    EXPECT_EQ(sentPaths(),
              QStringList({u"POST /api/v1/products/"_s + *form.productId() + u"/publish"_s}));
}

TEST_F(ProductEditorFormTest, AnUntouchedDescriptionIsSentAsLoadedAndTheFormShowsTheAnswer)
{
    ProductModel loaded = ProductModel::fromJson(demoCatalogueProduct(u"p-2"_qs));
    loaded = loaded.copyWith({.descriptionHtml = u"<p>Tuna <b>flakes</b></p>"_s});
    ProductEditorForm form(loaded.id(), std::nullopt, false);
    form.ensureInitialized(loaded);
    EXPECT_EQ(form.descriptionToShow(), "<p>Tuna <b>flakes</b></p>");
    form.vendor = u"  Ocean Foods "_s;
    form.setPublishToStorefront(false);
    retail.clearRequests();

    // The editor would re-write it as "<p>Tuna <strong>flakes</strong></p>".
    const ProductSaveOutcome outcome =
        save(form, {u"Tuna flakes"_s, u"<p>Tuna <strong>flakes</strong></p>"_s, false});

    EXPECT_EQ(outcome.messages, QStringList({"Product updated"}));
    const Json sent = retail.requests("PUT", u"/api/v1/products/:id"_qs).first().json();
    EXPECT_EQ(fieldOf(sent, "description_html"), "<p>Tuna <b>flakes</b></p>");
    EXPECT_EQ(fieldOf(sent, "description"), "Tuna flakes from Demo Supplies.");
    EXPECT_EQ(fieldOf(sent, "vendor"), "Ocean Foods");
    EXPECT_EQ(form.vendor, "Ocean Foods") << "the form shows the server's answer";
    EXPECT_EQ(sentPaths().last(), u"POST /api/v1/products/p-2/unpublish"_s);

    // Touched: the editor's own text goes.
    form.title = u"Tuna"_s;
    save(form, {u"Tuna"_s, u"<p>Tuna</p>"_s, true});
    const Json again = retail.requests("PUT", u"/api/v1/products/:id"_qs).last().json();
    EXPECT_EQ(fieldOf(again, "description_html"), "<p>Tuna</p>");
}

TEST_F(ProductEditorFormTest, ACopyStartsAsADraftWithItsVariantsAndNoCodes)
{
    const ProductModel cola =
        ProductModel::fromJson(demoCatalogueProduct(u"p-7"_qs)).copyWith({.title = u"  Cola "_s});
    ProductEditorForm form(std::nullopt, cola.id(), true);
    ASSERT_TRUE(form.isDuplicate());
    EXPECT_EQ(form.headerTitle(), "Duplicate product");
    form.seedFromDuplicate(cola);

    EXPECT_EQ(form.title, "Cola (Copy)");
    EXPECT_EQ(form.status(), ProductStatus::Draft);
    EXPECT_FALSE(form.publishToStorefront());
    ASSERT_EQ(form.localOptions.size(), 1);
    EXPECT_EQ(form.localOptions[0].values(), QStringList({"Zero", "Classic"}));
    ASSERT_EQ(form.drafts.size(), 3);
    EXPECT_EQ(form.drafts[0].price, "12.00");
    EXPECT_EQ(form.drafts[0].costPrice, "7.2");
    EXPECT_TRUE(form.drafts[0].sku.isEmpty());
    EXPECT_EQ(form.drafts[2].packQuantity, 6);
    EXPECT_EQ(form.drafts[2].parentOption1, "Zero");

    ProductEditorForm untitled(std::nullopt, u"x"_qs, false);
    untitled.seedFromDuplicate(cola.copyWith({.title = u"  "_s}));
    EXPECT_EQ(untitled.title, "(Copy)");
}

TEST_F(ProductEditorFormTest, TheClearAllForgetsTheProductsTheEditorKnew)
{
    rememberProduct(ProductModel::fromJson(demoCatalogueProduct(u"p-1"_qs)));
    ASSERT_TRUE(lastKnownProduct(u"p-1"_qs));
    await(container.read(clearAllCachesProvider)());
    EXPECT_FALSE(lastKnownProduct(u"p-1"_qs));
    EXPECT_EQ(lastKnownProductCount(), 0);
}
