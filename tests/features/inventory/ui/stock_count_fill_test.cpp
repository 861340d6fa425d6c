// The count session's bulk pre-fills, the reversal's pre-fill and the count sheet's download,
// offscreen against the demo store (Demo Mart tracks batches; the settings answer is replaced
// where a test needs them off).

#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_count_fill.h"
#include "features/inventory/ui/stock_count_screen_fixture.h"
#include "features/inventory/ui/stock_count_session_screen.h"
#include "support/recording_save_file_dialog.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

void fillTestDismissSnacks(QWidget *root)
{
    for (SnackBar *bar : root->findChildren<SnackBar *>())
        bar->dismiss();
    drainEvents();
}

// `count` products of two variants each; the second variant of every tenth is a pack, flagged
// as one or only naming its parent variant by turns.
FakeResponse fillTestCataloguePage(const RecordedRequest &request, int count)
{
    const int page = std::max(1, request.queryValue(u"page"_s).toInt());
    const int perPage = std::max(1, request.queryValue(u"per_page"_s).toInt());
    Json data = Json::array();
    for (int at = (page - 1) * perPage; at < std::min(count, page * perPage); ++at) {
        const std::string id = std::to_string(at);
        Json pack = {{"id", "v-" + id + "-b"}, {"title", "Six pack"}, {"price", 60}};
        if (at % 20 == 0)
            pack["is_pack_variant"] = true;
        else if (at % 10 == 0)
            pack["parent_variant_id"] = "v-" + id + "-a";
        data.push_back(Json{{"id", "p-" + id},
                            {"title", "Product " + id},
                            {"images", Json::array({{{"id", "i-" + id},
                                                     {"src", "https://img.example/" + id},
                                                     {"variant_ids", Json::array()}}})},
                            {"variants", Json::array({{{"id", "v-" + id + "-a"},
                                                       {"title", "Single"},
                                                       {"price", 10},
                                                       {"sku", "SKU-" + id}},
                                                      pack})}});
    }
    return FakeResponse::json(200, Json{{"data", std::move(data)}});
}

class StockCountFillTest : public StockCountScreenFixture {
protected:
    StockCountFillTest() { setSaveFileDialogForTests(saver); }

    void TearDown() override
    {
        StockCountScreenFixture::TearDown();
        setSaveFileDialogForTests(nullptr);
    }

    StockCountSessionScreen *showSession(std::optional<StockCountPrefill> prefill = std::nullopt)
    {
        router->push(u"/inventory/counts/new"_s);
        auto *screen = hold(
            new StockCountSessionScreen(container, router.get(), prefill, {}, reversalCountLines));
        // Both menus are offered once the working location is known.
        EXPECT_TRUE(waitUntil([&] {
            return screen->prefillMenuButton()->isEnabled() &&
                   screen->sheetMenuButton()->isEnabled();
        }));
        return screen;
    }

    static void choose(QMenu *menu, const QString &item)
    {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == item) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << item.toStdString();
    }

    // The confirmation's confirm (true) or cancel button.
    static void answerConfirm(bool yes)
    {
        auto *asked = waitForTopLevel<ConfirmDialog>();
        ASSERT_NE(asked, nullptr);
        (yes ? asked->confirmButton() : asked->cancelButton())->click();
    }

    QString snackOnceShown(StockCountSessionScreen *screen)
    {
        waitUntil([&] { return !shownSnack(screen).isEmpty(); });
        return shownSnack(screen);
    }

    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();
};

TEST_F(StockCountFillTest, WithBatchTrackingBothPrefillsRefuseWhileTheSheetStillDownloads)
{
    StockCountSessionScreen *screen = showSession();
    for (const QString &item : {u"countPrefillOnHand"_s, u"countPrefillAllProducts"_s}) {
        SCOPED_TRACE(item.toStdString());
        choose(screen->prefillMenu(), item);
        EXPECT_EQ(snackOnceShown(screen),
                  u"Batch tracking is enabled. Add and count each batch explicitly."_s);
        fillTestDismissSnacks(screen);
    }
    EXPECT_EQ(screen->lines().size(), 0);
    EXPECT_TRUE(retail.requests("GET", u"/api/v1/products"_s).isEmpty());

    // Main floor holds two items from before batch tracking: the question comes first.
    ASSERT_TRUE(screen->sheetMenuButton()->isEnabled());
    choose(screen->countSheetMenu(), u"countSheetDownload"_s);
    auto *asked = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->windowTitle(), u"Create opening batches first?"_s);
    EXPECT_TRUE(shownTexts(asked).contains(
        u"2 items here have stock from before batch tracking. Moving it into opening batches "
        u"(on-hand unchanged) lets the sheet list a batch number for every row."_s))
        << shownTexts(asked).join(u'|').toStdString();
    saveSnapshot(screen, u"count_sheet_opening_batches"_s);
    asked->reject(); // closed without a choice: nothing more
    drainEvents();
    EXPECT_TRUE(retail.requests("GET", u"/api/v1/inventory/counts/template"_s).isEmpty());

    // "Skip" downloads without opening batches.
    choose(screen->countSheetMenu(), u"countSheetDownload"_s);
    answerConfirm(false);
    ASSERT_TRUE(waitUntil([&] { return saver->suggested.size() == 1; }))
        << shownSnack(screen).toStdString();
    EXPECT_TRUE(retail.requests("POST", u"/api/v1/inventory/batches/open-legacy"_s).isEmpty());

    // "Create batches" moves all such stock there, without a variant list, then downloads.
    fillTestDismissSnacks(screen);
    choose(screen->countSheetMenu(), u"countSheetDownload"_s);
    answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return saver->suggested.size() == 2; }));
    const QList<RecordedRequest> opened =
        retail.requests("POST", u"/api/v1/inventory/batches/open-legacy"_s);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().body, R"({"location_id":"loc-11-main"})");
    const QList<RecordedRequest> sheets =
        retail.requests("GET", u"/api/v1/inventory/counts/template"_s);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets.last().header("accept"), "text/csv");
    EXPECT_EQ(sheets.last().queryValue(u"location_id"_s), u"loc-11-main"_s);
    EXPECT_EQ(saver->suggested.last(), u"stock_count_main_floor.csv"_s);
    const QString path = saver->folder.filePath(u"stock_count_main_floor.csv"_s);
    EXPECT_EQ(snackOnceShown(screen), u"Saved "_s + QDir::toNativeSeparators(path) +
                                          u". Fill the \"counted\" column, then import it."_s);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray sheet = saved.readAll();
    EXPECT_TRUE(sheet.startsWith("sku,product,variant,batch_number,on_hand,counted\n"));
    EXPECT_TRUE(sheet.contains("\nTF-185,Tuna flakes,185 g,TF-2412,20,\n")) << sheet.toStdString();
}

TEST_F(StockCountFillTest, AnEmptyOrRefusedSheetSavesNothingAndSaysWhy)
{
    const struct {
        FakeResponse answer;
        QString shown;
    } cases[] = {
        {FakeResponse::raw(200, QByteArray(), "text/csv"),
         u"Download failed: The server sent an empty count sheet."_s},
        {FakeResponse::json(422,
                            Json{{"message", "The given data was invalid."},
                                 {"errors", {{"location_id", {"The location keeps no stock."}}}}}),
         u"Download failed: The location keeps no stock."_s},
    };
    withoutBatches();
    StockCountSessionScreen *screen = showSession();
    for (const auto &[answer, shown] : cases) {
        SCOPED_TRACE(shown.toStdString());
        retail.on("GET", u"/api/v1/inventory/counts/template"_s, answer);
        fillTestDismissSnacks(screen);
        choose(screen->countSheetMenu(), u"countSheetDownload"_s);
        EXPECT_EQ(snackOnceShown(screen), shown);
    }
    EXPECT_TRUE(saver->suggested.isEmpty());
}

TEST_F(StockCountFillTest, LoadingOnHandTwiceAddsNothingTheSecondTime)
{
    withoutBatches();
    StockCountSessionScreen *screen = showSession();
    const CountLine counted = countedLine(u"v-2"_s, u"Tuna flakes"_s, 9);
    screen->lines().append(counted);
    ASSERT_TRUE(waitUntil(
        [&] { return container.read(inventoryWorkspaceLevelsProvider).valueOrNull() != nullptr; }));
    const QList<InventoryLevel> levels =
        *container.read(inventoryWorkspaceLevelsProvider).valueOrNull();
    ASSERT_GT(levels.size(), 2);

    QMenu *menu = screen->prefillMenu();
    menu->popup(screen->prefillMenuButton()->mapToGlobal(QPoint(0, 24)));
    drainEvents();
    saveSnapshot(menu, u"count_prefill_menu"_s);
    // A click on the row is the choice of its entry.
    QAction *onHand = menu->findChild<QAction *>(u"countPrefillOnHand"_s);
    ASSERT_NE(onHand, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(onHand).center());
    auto *asked = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(shownTexts(asked).contains(
        u"Add "_s + QString::number(levels.size()) +
        u" items currently tracked at this location, at uncounted. Enter a physical on-hand "
        u"count for each line before submitting."_s));
    asked->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == levels.size(); }));
    // The line counted before stays first and as it was; every other level came uncounted.
    EXPECT_EQ(screen->lines().at(0), counted);
    const CountLine &coconut = screen->lines().at(1);
    EXPECT_EQ(coconut.variantId, levels.first().variantId());
    EXPECT_EQ(coconut.expectedOnHand, levels.first().onHand().toDouble());
    EXPECT_FALSE(coconut.counted);
    EXPECT_FALSE(coconut.batchId);

    choose(screen->prefillMenu(), u"countPrefillOnHand"_s);
    answerConfirm(true);
    drainEvents();
    EXPECT_EQ(screen->lines().size(), levels.size());
}

TEST_F(StockCountFillTest, AllProductsAreReadInFullPagesAndPacksAreCountedNotAdded)
{
    const struct {
        int products;
        int requests;
        QString shown;
    } cases[] = {
        {250, 3, u"Added 474 variants to the count (skipped 25 pack variants)"_s},
        {100, 2, u"Added 189 variants to the count (skipped 10 pack variants)"_s},
        {1, 1, u"All catalog variants are already in the count (skipped 1 pack variant)"_s},
    };
    withoutBatches();
    for (const auto &[products, requests, shown] : cases) {
        SCOPED_TRACE(products);
        retail.on("GET", u"/api/v1/products"_s,
                  [size = products](const RecordedRequest &request, const RouteParams &) {
                      return fillTestCataloguePage(request, size);
                  });
        retail.clearRequests();
        StockCountSessionScreen *screen = showSession();
        const CountLine already = countedLine(u"v-0-a"_s, u"Product 0"_s, 2);
        screen->lines().append(already);
        choose(screen->prefillMenu(), u"countPrefillAllProducts"_s);
        answerConfirm(true);
        EXPECT_EQ(snackOnceShown(screen), shown);
        EXPECT_FALSE(screen->isBusy());
        const QList<RecordedRequest> pages = retail.requests("GET", u"/api/v1/products"_s);
        ASSERT_EQ(pages.size(), requests);
        for (int at = 0; at < pages.size(); ++at) {
            EXPECT_EQ(pages[at].queryValue(u"page"_s), QString::number(at + 1));
            EXPECT_EQ(pages[at].queryValue(u"per_page"_s), u"100"_s);
            EXPECT_EQ(pages[at].queryValue(u"location_id"_s), u"loc-11-main"_s);
        }
        EXPECT_EQ(screen->lines().at(0), already);
        if (products == 250) {
            const CountLine &added = screen->lines().at(1);
            EXPECT_EQ(added.variantId, u"v-1-a"_s);
            EXPECT_EQ(screen->lines().at(2).variantId, u"v-1-b"_s);
            EXPECT_EQ(added.productTitle, u"Product 1"_s);
            EXPECT_EQ(added.variantTitle, u"Single"_s);
            EXPECT_EQ(added.sku, u"SKU-1"_s);
            EXPECT_EQ(added.imageUrls, QStringList{u"https://img.example/1"_s});
            EXPECT_EQ(added.imageUrl, u"https://img.example/1"_s);
            EXPECT_EQ(added.expectedOnHand, 0) << "no level at the location";
            EXPECT_FALSE(added.counted);
            saveSnapshot(screen, u"count_session_all_products"_s);
        }
    }
}

TEST_F(StockCountFillTest, AFailedCataloguePageLeavesTheLinesAsTheyWere)
{
    withoutBatches();
    retail.on("GET", u"/api/v1/products"_s,
              [](const RecordedRequest &request, const RouteParams &) {
                  if (request.queryValue(u"page"_s) == u"2"_s)
                      return FakeResponse::json(500, Json{{"message", "Catalogue unavailable."}});
                  return fillTestCataloguePage(request, 300);
              });
    StockCountSessionScreen *screen = showSession();
    choose(screen->prefillMenu(), u"countPrefillAllProducts"_s);
    answerConfirm(true);
    EXPECT_TRUE(snackOnceShown(screen).startsWith(u"Failed to load products: "_s))
        << shownSnack(screen).toStdString();
    EXPECT_TRUE(shownSnack(screen).contains(u"Catalogue unavailable."_s));
    EXPECT_EQ(screen->lines().size(), 0);
    EXPECT_FALSE(screen->isBusy());
    EXPECT_TRUE(screen->prefillMenuButton()->isVisible());
    EXPECT_FALSE(screen->prefillRing()->isVisible());

    // All locations: no working location to read the catalogue for.
    container.notifier(inventoryLocationSelectionProvider)
        ->select(QString::fromLatin1(kAllInventoryLocations));
    fillTestDismissSnacks(screen);
    choose(screen->prefillMenu(), u"countPrefillAllProducts"_s);
    EXPECT_EQ(snackOnceShown(screen), u"Select a location first"_s);
    EXPECT_FALSE(screen->sheetMenuButton()->isEnabled());
}

TEST_F(StockCountFillTest, AReversalsLinesReplaceTheCountWithExpectedFromThisLocation)
{
    const auto reversed = [](const char *adjustment, const char *variant, Json title, Json batchId,
                             Json batchNumber, int counted) {
        return StockCountReversalLine::fromJson(Json{{"adjustment_id", adjustment},
                                                     {"variant_id", variant},
                                                     {"variant_sku", "SKU"},
                                                     {"product_title", std::move(title)},
                                                     {"batch_id", std::move(batchId)},
                                                     {"batch_number", std::move(batchNumber)},
                                                     {"counted", counted},
                                                     {"variance_reversed", 1}});
    };
    const StockCountPrefill prefill{u"Back store"_s,
                                    {reversed("A1", "v-1", nullptr, nullptr, nullptr, 3),
                                     reversed("A2", "v-2", "Tuna flakes", "b-tuna-1", "TF-2412", 5),
                                     reversed("A3", "v-2", "Tuna flakes", "b-gone", "TF-0000", 1)}};
    router->push(u"/inventory/counts/new"_s);
    auto *screen =
        hold(new StockCountSessionScreen(container, router.get(), prefill, {}, reversalCountLines));
    CountLine before;
    before.variantId = u"v-9"_s;
    before.productTitle = u"Gone after the pre-fill"_s;
    screen->lines().append(before);
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 3 && !screen->isBusy(); }));

    const CountLine &loose = screen->lines().at(0);
    EXPECT_EQ(loose.productTitle, u"Coconut water"_s) << "the level's title stands in";
    EXPECT_EQ(loose.expectedOnHand, 6);
    EXPECT_EQ(loose.counted, 3);
    EXPECT_FALSE(loose.batchId);
    const CountLine &batched = screen->lines().at(1);
    EXPECT_EQ(batched.batchId, u"b-tuna-1"_s);
    EXPECT_EQ(batched.batchNumber, u"TF-2412"_s);
    EXPECT_EQ(batched.expectedOnHand, 20) << "the batch's available plus committed here";
    EXPECT_EQ(screen->lines().at(2).expectedOnHand, 0) << "no such batch here";
    const QList<RecordedRequest> summaries =
        retail.requests("GET", u"/api/v1/inventory/batches/variants/v-2/summary"_s);
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(summaries.first().queryValue(u"location_id"_s), u"loc-11-main"_s);
}

TEST_F(StockCountFillTest, AReversalPrefillThatFailsKeepsTheLines)
{
    retail.on(
        "GET", u"/api/v1/inventory/batches/variants/:id/summary"_s,
        FakeResponse::json(200, Json{{"data",
                                      {{"batches", Json::array({{{"batch_id", "b-1"},
                                                                 {"total_available", "lots"},
                                                                 {"total_committed", 0}}})}}}}));
    const StockCountPrefill prefill{
        u"Back store"_s,
        {StockCountReversalLine::fromJson(Json{
            {"adjustment_id", "A1"}, {"variant_id", "v-2"}, {"batch_id", "b-1"}, {"counted", 2}})}};
    router->push(u"/inventory/counts/new"_s);
    auto *screen =
        hold(new StockCountSessionScreen(container, router.get(), prefill, {}, reversalCountLines));
    EXPECT_TRUE(snackOnceShown(screen).startsWith(u"Unable to prepare count: "_s))
        << shownSnack(screen).toStdString();
    EXPECT_EQ(screen->lines().size(), 0);
    EXPECT_FALSE(screen->isBusy());
}

// Kelvra Demo Outlet tracks no batches: its whole catalogue comes in, packs left out, each
// line expecting the outlet's own on hand.
TEST_F(StockCountFillTest, AtTheOutletAllProductsExpectTheOutletsLevels)
{
    signInAtTheDemoOutlet();
    StockCountSessionScreen *screen = showSession();
    ASSERT_TRUE(waitUntil(
        [&] { return container.read(inventoryWorkspaceLevelsProvider).valueOrNull() != nullptr; }));
    const QList<InventoryLevel> levels =
        *container.read(inventoryWorkspaceLevelsProvider).valueOrNull();
    ASSERT_FALSE(levels.isEmpty());
    ASSERT_EQ(levels.first().locationId(), u"loc-12-main"_s);
    choose(screen->prefillMenu(), u"countPrefillAllProducts"_s);
    answerConfirm(true);
    EXPECT_TRUE(snackOnceShown(screen).startsWith(u"Added "_s)) << shownSnack(screen).toStdString();
    const int at = screen->lines().find(levels.first().variantId(), std::nullopt);
    ASSERT_GE(at, 0);
    EXPECT_EQ(screen->lines().at(at).expectedOnHand, levels.first().onHand().toDouble());
    for (const RecordedRequest &page : retail.requests("GET", u"/api/v1/products"_s))
        EXPECT_EQ(page.queryValue(u"location_id"_s), u"loc-12-main"_s);
}

TEST_F(StockCountFillTest, AReversalPrefillWithoutOneWorkingLocationAsksForOne)
{
    container.notifier(inventoryLocationSelectionProvider)
        ->select(QString::fromLatin1(kAllInventoryLocations));
    int loads = 0;
    router->push(u"/inventory/counts/new"_s);
    auto *screen = hold(new StockCountSessionScreen(
        container, router.get(), StockCountPrefill{u"Back store"_s, {}}, {},
        [&loads](ProviderContainer &, StockCountPrefill, QString) -> QCoro::Task<QList<CountLine>> {
            ++loads;
            co_return QList<CountLine>{};
        }));
    EXPECT_EQ(snackOnceShown(screen), u"Choose one inventory location first."_s);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(screen->isBusy());
}

} // namespace
} // namespace kelvra::test
