// The variant picker offscreen over loopback: the debounced catalogue search and the answers it
// drops, location mode's own list, an exact pick by a typed or scanned code, the create buttons
// by permission, and a product made on the way coming back as the pick.

#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/inventory/ui/variant_picker_dialog.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/manual_barcode_entry_dialog.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

Json pickerVariantJson(const char *id, const char *title, Json sku, Json barcode,
                       Json atLocation = nullptr)
{
    return Json{{"id", id},
                {"title", title},
                {"price", 10},
                {"sku", std::move(sku)},
                {"barcode", std::move(barcode)},
                {"inventory_quantity", 9},
                {"location_inventory_quantity", std::move(atLocation)}};
}

Json pickerProductJson(const char *id, const char *title, Json variants)
{
    return Json{{"id", id}, {"title", title}, {"variants", std::move(variants)}};
}

ProductModel pickerProduct(const char *id, const char *title, Json variants)
{
    return ProductModel::fromJson(pickerProductJson(id, title, std::move(variants)));
}

QStringList rowTitles(VariantPickerDialog *dialog)
{
    QStringList titles;
    for (QWidget *row : dialog->rows()) {
        titles << row->findChild<QLabel *>(u"variantRowTitle"_s)->text() + u'/' +
                      row->property("variantId").toString();
    }
    return titles;
}

QString rowStock(VariantPickerDialog *dialog, int at)
{
    return dialog->rows()[at]->findChild<QLabel *>(u"variantRowStock"_s)->text();
}

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    QTest::keyClicks(field, text);
}

class VariantPickerTest : public InventoryScreenFixture {
protected:
    VariantPickerTest()
        : InventoryScreenFixture(false)
    {
        catalogue = std::make_shared<QList<ProductModel>>(QList<ProductModel>{
            pickerProduct("p-tea", "Green tea",
                          Json::array({pickerVariantJson("v-tea", "Default", "TEA-1", "ABC123")})),
            pickerProduct("p-mug", "Mug",
                          Json::array({pickerVariantJson("v-mug-s", "Small", "MUG-S", nullptr, 3),
                                       pickerVariantJson("v-mug-l", "Large", "MUG-L", "4711")}))});
        container.overrideProvider(inventoryCatalogueProvider, [held = catalogue](Ref &) {
            return PagedRows<ProductModel>(*held);
        });
        container.overrideProvider(inventoryCanCreateProductsProvider,
                                   [this](Ref &) { return mayCreate; });
        retail.onJson("GET", u"/api/v1/inventory/settings"_s,
                      Json{{"data", {{"settings", Json::object()}}}});
    }

    VariantPickerDialog *open(std::optional<QString> locationId = {}, bool canCreate = true)
    {
        host = std::make_unique<QWidget>();
        host->resize(900, 700);
        host->show();
        auto *dialog =
            new VariantPickerDialog(container, std::move(locationId), canCreate, host.get());
        dialog->show();
        drainEvents();
        return dialog;
    }

    void TearDown() override
    {
        host.reset();
        closeScreens();
        InventoryScreenFixture::TearDown();
    }

    QList<RecordedRequest> searches() const
    {
        return retail.requests("GET", u"/api/v1/products/search"_s);
    }

    std::shared_ptr<QList<ProductModel>> catalogue;
    bool mayCreate = true;
    std::unique_ptr<QWidget> host;
};

TEST_F(VariantPickerTest, TypingWaitsForThePauseAndAnOvertakenAnswerNeverShows)
{
    retail.on("GET", u"/api/v1/products/search"_s, [](const RecordedRequest &request, auto) {
        const QString q = request.queryValue(u"q"_s);
        Json data = Json::array(
            {pickerProductJson(q == u"te"_s ? "p-te" : "p-tee", q == u"te"_s ? "Teapot" : "Tee",
                               Json::array({pickerVariantJson(q == u"te"_s ? "v-te" : "v-tee",
                                                              "Default", nullptr, nullptr)}))});
        FakeResponse answer = FakeResponse::json(200, Json{{"data", std::move(data)}});
        // The older query's answer is the slow one.
        if (q == u"te"_s)
            answer.delay = std::chrono::seconds(2);
        return answer;
    });
    VariantPickerDialog *dialog = open();
    // Catalogue mode lists the loaded catalogue at once, no server call.
    EXPECT_EQ(rowTitles(dialog),
              (QStringList{u"Green tea/v-tea"_s, u"Mug/v-mug-s"_s, u"Mug/v-mug-l"_s}));
    EXPECT_EQ(rowStock(dialog, 0), u"9 on hand"_s);
    EXPECT_EQ(rowStock(dialog, 1), u"3 on hand"_s);
    EXPECT_TRUE(searches().isEmpty());

    typeInto(dialog->searchField(), u"te"_s);
    clock.advance(std::chrono::milliseconds(200));
    typeInto(dialog->searchField(), u"tee"_s);
    clock.advance(std::chrono::milliseconds(299));
    drainEvents();
    EXPECT_TRUE(searches().isEmpty()) << "the pause is counted from the last keystroke";
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return rowTitles(dialog).contains(u"Tee/v-tee"_s); }));
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(searches()[0].queryValue(u"q"_s), u"tee"_s);

    // "te" searched, then "tee" typed before its slow answer came: that answer is dropped.
    typeInto(dialog->searchField(), u"te"_s);
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitUntil([&] { return searches().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    typeInto(dialog->searchField(), u"tee"_s);
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitUntil([&] { return searches().size() == 3; }));
    clock.advance(std::chrono::seconds(3));
    // The late answer travels after it was sent: give it the time to land.
    EXPECT_FALSE(waitUntil([&] { return rowTitles(dialog).contains(u"Teapot/v-te"_s); },
                           std::chrono::milliseconds(1500)));
    EXPECT_TRUE(rowTitles(dialog).contains(u"Tee/v-tee"_s));
    saveSnapshot(dialog, u"variant_picker"_s);

    // Cleared: no call, the server's rows go, the catalogue is back.
    typeInto(dialog->searchField(), QString());
    clock.advance(std::chrono::seconds(1));
    drainEvents();
    EXPECT_EQ(searches().size(), 3);
    EXPECT_EQ(rowTitles(dialog).size(), 3);
    // Every redraw leaves exactly the dividers between the rows on show.
    int dividers = 0;
    for (QWidget *line : dialog->findChildren<QWidget *>(u"variantRowDivider"_s))
        dividers += line->isVisible() ? 1 : 0;
    EXPECT_EQ(dividers, 2);

    // A row's tap is the pick, with the image that row shows.
    QWidget *large = dialog->rows()[2];
    QTest::mouseClick(large, Qt::LeftButton, {}, large->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
    ASSERT_TRUE(dialog->picked().has_value());
    EXPECT_EQ(dialog->picked()->variantId, u"v-mug-l"_s);
    EXPECT_EQ(dialog->picked()->productTitle, u"Mug"_s);
    EXPECT_EQ(dialog->picked()->sku, u"MUG-L"_s);
}

TEST_F(VariantPickerTest, ServerRowsShadowTheCatalogueAndTheListStopsAtTwoHundred)
{
    QList<ProductModel> many;
    for (int i = 0; i < 150; ++i) {
        const std::string id = "p-" + std::to_string(i);
        const std::string v1 = "v-" + std::to_string(i) + "-a";
        const std::string v2 = "v-" + std::to_string(i) + "-b";
        many << ProductModel::fromJson(
            pickerProductJson(id.c_str(), "Item",
                              Json::array({pickerVariantJson(v1.c_str(), "A", nullptr, nullptr),
                                           pickerVariantJson(v2.c_str(), "B", nullptr, nullptr)})));
    }
    *catalogue = many;
    catalogue->prepend(pickerProduct(
        "p-tea", "Green tea", Json::array({pickerVariantJson("v-tea", "Default", "TEA-1", "X")})));
    retail.onJson(
        "GET", u"/api/v1/products/search"_s,
        Json{{"data",
              Json::array({pickerProductJson(
                  "p-tea", "Green tea (server)",
                  Json::array({pickerVariantJson("v-tea", "Default", "TEA-1", "X", 5)}))})}});
    VariantPickerDialog *dialog = open();
    EXPECT_EQ(dialog->rows().size(), 200);
    typeInto(dialog->searchField(), u"tea"_s);
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitUntil([&] {
        return rowTitles(dialog) == QStringList{u"Green tea (server)/v-tea"_s};
    })) << rowTitles(dialog).join(u',').toStdString();
    EXPECT_EQ(rowStock(dialog, 0), u"5 on hand"_s);
}

TEST_F(VariantPickerTest, LocationModeAsksAtOnceAndAgainAfterClearing)
{
    retail.onJson(
        "GET", u"/api/v1/products"_s,
        Json{{"data",
              Json::array({pickerProductJson(
                  "p-mug", "Mug",
                  Json::array({pickerVariantJson("v-mug-s", "Small", "MUG-S", nullptr, 4),
                               pickerVariantJson("v-mug-l", "Large", "MUG-L", nullptr)}))})}});
    const auto listed = [&] { return retail.requests("GET", u"/api/v1/products"_s); };
    VariantPickerDialog *dialog = open(u"L1"_s);
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
    ASSERT_EQ(listed().size(), 1);
    EXPECT_EQ(listed()[0].queryValue(u"location_id"_s), u"L1"_s);
    EXPECT_FALSE(listed()[0].rawQuery.contains("search="));
    // Only the server's list: the catalogue's tea is not offered here.
    EXPECT_EQ(rowTitles(dialog), (QStringList{u"Mug/v-mug-s"_s, u"Mug/v-mug-l"_s}));
    EXPECT_EQ(rowStock(dialog, 0), u"4 available"_s);
    EXPECT_EQ(rowStock(dialog, 1), u"Stock unavailable"_s);
    EXPECT_EQ(dialog->rows()[0]->findChild<QLabel *>(u"variantRowSubtitle"_s)->text(),
              u"Small · SKU MUG-S"_s);

    typeInto(dialog->searchField(), u"m"_s);
    EXPECT_EQ(dialog->messageLabel()->text(), u"Searching…"_s);
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 2; }));
    EXPECT_EQ(listed()[1].queryValue(u"search"_s), u"m"_s);
    typeInto(dialog->searchField(), QString());
    clock.advance(std::chrono::milliseconds(299));
    drainEvents();
    EXPECT_EQ(listed().size(), 2);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return listed().size() == 3; }));
    EXPECT_FALSE(listed()[2].rawQuery.contains("search="));
}

TEST_F(VariantPickerTest, AFailedLocationListOffersRetryAndAnOlderAnswerIsDropped)
{
    retail.onSequence("GET", u"/api/v1/products"_s,
                      {FakeResponse::json(503, Json{{"message", "Down for a moment"}})});
    VariantPickerDialog *dialog = open(u"L1"_s);
    ASSERT_TRUE(waitUntil([&] { return dialog->retryButton()->isVisible(); }));
    EXPECT_TRUE(dialog->messageLabel()->text().startsWith(u"Unable to load products: "_s));
    EXPECT_TRUE(dialog->messageLabel()->text().contains(u"Down for a moment"_s));

    // Retry's answer is slow; a query typed meanwhile is answered first, and Retry's late
    // answer must not replace it.
    retail.on("GET", u"/api/v1/products"_s, [](const RecordedRequest &request, auto) {
        const bool retried = request.queryValue(u"search"_s).isEmpty();
        FakeResponse answer = FakeResponse::json(
            200, Json{{"data", Json::array({pickerProductJson(
                                   retried ? "p-old" : "p-new", retried ? "Old" : "New",
                                   Json::array({pickerVariantJson(retried ? "v-old" : "v-new", "D",
                                                                  nullptr, nullptr, 1)}))})}});
        if (retried)
            answer.delay = std::chrono::seconds(2);
        return answer;
    });
    QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    typeInto(dialog->searchField(), u"new"_s);
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitUntil([&] { return rowTitles(dialog) == QStringList{u"New/v-new"_s}; }));
    clock.advance(std::chrono::seconds(3));
    // The late answer travels after it was sent: give it the time to land.
    EXPECT_FALSE(waitUntil([&] { return rowTitles(dialog) != QStringList{u"New/v-new"_s}; },
                           std::chrono::milliseconds(1500)))
        << rowTitles(dialog).join(u',').toStdString();
}

TEST_F(VariantPickerTest, EnterOrAScanPicksByBarcodeOrSkuElseSearches)
{
    retail.onJson("GET", u"/api/v1/products/search"_s, Json{{"data", Json::array()}});
    const struct {
        const char *code;
        const char *variant; // null: no pick, the dialog stays
    } cases[] = {
        {" ABC123 ", "v-tea"}, {"mug-l", "v-mug-l"}, {"4711", "v-mug-l"}, {"nope", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        VariantPickerDialog *dialog = open();
        typeInto(dialog->searchField(), QString::fromLatin1(c.code));
        QTest::keyClick(dialog->searchField(), Qt::Key_Return);
        drainEvents();
        if (c.variant) {
            EXPECT_FALSE(dialog->isVisible());
            ASSERT_TRUE(dialog->picked().has_value());
            EXPECT_EQ(dialog->picked()->variantId, QLatin1String(c.variant));
        } else {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->searchField()->text(), u"nope"_s);
        }
    }

    // A scanned code that matches nothing becomes the query and is searched like typing.
    VariantPickerDialog *dialog = open();
    QTest::mouseClick(dialog->scanButton(), Qt::LeftButton);
    auto *entry = waitForTopLevel<ManualBarcodeEntryDialog>();
    ASSERT_NE(entry, nullptr);
    entry->field()->setText(u"ZZZ-9"_s);
    QTest::mouseClick(entry->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->searchField()->text() == u"ZZZ-9"_s; }));
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitUntil([&] { return searches().size() == 1; }));
    EXPECT_EQ(searches()[0].queryValue(u"q"_s), u"ZZZ-9"_s);
    EXPECT_TRUE(dialog->isVisible());
    // A scanned code that matches picks at once.
    QTest::mouseClick(dialog->scanButton(), Qt::LeftButton);
    entry = waitForTopLevel<ManualBarcodeEntryDialog>();
    ASSERT_NE(entry, nullptr);
    entry->field()->setText(u"tea-1"_s);
    QTest::mouseClick(entry->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->picked()->variantId, u"v-tea"_s);
}

TEST_F(VariantPickerTest, TheCreateButtonsFollowThePermission)
{
    retail.onJson("GET", u"/api/v1/products/search"_s, Json{{"data", Json::array()}});
    for (const bool canCreate : {true, false}) {
        SCOPED_TRACE(canCreate);
        VariantPickerDialog *dialog = open({}, canCreate);
        EXPECT_EQ(dialog->newProductButton() != nullptr && dialog->newProductButton()->isVisible(),
                  canCreate);
        typeInto(dialog->searchField(), u" qqq"_s);
        clock.advance(std::chrono::milliseconds(300));
        ASSERT_TRUE(
            waitUntil([&] { return dialog->messageLabel()->text() == u"No matching products"_s; }));
        EXPECT_EQ(dialog->createButton()->isVisible(), canCreate);
        if (canCreate) {
            EXPECT_EQ(dialog->createButton()->text(), u"Create \" qqq\""_s);
            saveSnapshot(dialog, u"variant_picker_empty"_s);
            QTest::mouseClick(dialog->createButton(), Qt::LeftButton);
            EXPECT_TRUE(dialog->asksForNewProduct());
            EXPECT_FALSE(dialog->picked().has_value());
        }
    }
}

// A product editor that saves `made` into the catalogue and closes.
QCoro::Task<> pickerCatalogueReload(ProviderContainer *container)
{
    container->invalidate(inventoryCatalogueProvider);
    co_return;
}

TEST_F(VariantPickerTest, AProductMadeOnTheWayComesBackPickedOrReopensThePicker)
{
    container.overrideProvider(inventoryCatalogueRefreshProvider, [this](Ref &) {
        return std::make_shared<const InventoryCatalogueRefresh>(
            [held = &container] { return pickerCatalogueReload(held); });
    });
    auto router = makeAppRouter({}, {}, u"/inventory/transfers"_s);
    const struct {
        int variants;
        bool reopens;
    } cases[] = {{1, false}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variants);
        host = std::make_unique<QWidget>();
        host->show();
        std::optional<PickedVariant> result;
        bool done = false;
        auto running = [](QWidget *context, ProviderContainer *held, Router *at,
                          std::optional<PickedVariant> *out, bool *finished) -> QCoro::Task<> {
            *out = co_await showVariantPicker(context, *held, at);
            *finished = true;
        }(host.get(), &container, router.get(), &result, &done);

        auto *dialog = waitForTopLevel<VariantPickerDialog>();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->newProductButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return router->location() == u"/products/new"_s; }));
        EXPECT_EQ(
            std::any_cast<QVariantMap>(router->state().extra).value(u"suppressOpeningStock"_s),
            QVariant(true));
        // The editor saves the new product and closes.
        Json variants = Json::array();
        for (int i = 0; i < c.variants; ++i) {
            const std::string id = "v-new-" + std::to_string(c.variants) + "-" + std::to_string(i);
            variants.push_back(pickerVariantJson(id.c_str(), "New", nullptr, nullptr));
        }
        const std::string productId = "p-new-" + std::to_string(c.variants);
        catalogue->append(pickerProduct(productId.c_str(), "Fresh", std::move(variants)));
        ASSERT_TRUE(router->pop());
        if (c.reopens) {
            auto *again = waitForTopLevel<VariantPickerDialog>();
            ASSERT_NE(again, nullptr);
            EXPECT_FALSE(done);
            again->reject();
            ASSERT_TRUE(waitUntil([&] { return done; }));
            EXPECT_FALSE(result.has_value());
        } else {
            ASSERT_TRUE(waitUntil([&] { return done; }));
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->variantId, u"v-new-1-0"_s);
            EXPECT_EQ(result->productTitle, u"Fresh"_s);
        }
    }

    // The calling screen closed while the editor was open: nothing comes back.
    host = std::make_unique<QWidget>();
    host->show();
    std::optional<PickedVariant> result{PickedVariant{}};
    bool done = false;
    auto running = [](QWidget *context, ProviderContainer *held, Router *at,
                      std::optional<PickedVariant> *out, bool *finished) -> QCoro::Task<> {
        *out = co_await showVariantPicker(context, *held, at);
        *finished = true;
    }(host.get(), &container, router.get(), &result, &done);
    auto *dialog = waitForTopLevel<VariantPickerDialog>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->newProductButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/products/new"_s; }));
    host.reset();
    router->pop();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_FALSE(result.has_value());
}

} // namespace
} // namespace kelvra::test
