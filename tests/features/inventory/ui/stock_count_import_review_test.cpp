// Counting from a sheet offscreen: the session's "Import counts from file" against the demo
// store (the upload, the refusals, the merge into lines already counted) and the review dialog
// on its own (the changed-rows switch, opening batches and a fresh preview, a failure, an empty
// preview, and the dialog staying while it works).

#include "features/inventory/state/stock_count_import.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/inventory/ui/stock_count_import_review.h"
#include "features/inventory/ui/stock_count_session_screen.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "support/recording_file_picker.h"
#include "support/release_gate.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"
#include "ui_common/segmented_buttons.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

// Demo Mart's sheet at Main floor as a user filled it: two counted rows (one whose on-hand
// column no longer matches), one left blank and one unknown SKU.
const QByteArray kFilledCountSheet("sku,product,variant,on_hand,counted\r\n"
                                   "CW-330,Coconut water,330 ml,99999,7\r\n"
                                   "BR-5000,\"Basmati rice, 5 kg\",5 kg,,12.5\r\n"
                                   "TF-185,Tuna flakes,185 g,48,\r\n"
                                   "ZZ-404,Nothing,,,3\r\n");

class CountSheetImportTest : public InventoryScreenFixture {
protected:
    CountSheetImportTest() { setFilePickerForTests(picker); }

    void TearDown() override
    {
        closeScreens();
        router.reset();
        setFilePickerForTests(nullptr);
        InventoryScreenFixture::TearDown();
    }

    // The sheet on disk under `name`, offered by the picker with `size` (its own by default).
    void pick(const QString &name, const QByteArray &bytes, std::optional<qint64> size = {})
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        picker->next = PickedFile{path, name, size.value_or(bytes.size())};
    }

    StockCountSessionScreen *showSession()
    {
        router->push(u"/inventory/counts/new"_s);
        auto *screen = hold(new StockCountSessionScreen(container, router.get()));
        EXPECT_TRUE(waitUntil([&] { return screen->sheetMenuButton()->isEnabled(); }));
        return screen;
    }

    // The menu's "Import counts from file".
    static void chooseImport(StockCountSessionScreen *screen)
    {
        QAction *import =
            screen->sheetMenuButton()->menu()->findChild<QAction *>(u"countImportAction"_s);
        ASSERT_NE(import, nullptr);
        EXPECT_EQ(import->text(), u"Import counts from file"_s);
        import->trigger();
    }

    QList<RecordedRequest> previews() const
    {
        return retail.requests("POST", u"/api/v1/inventory/counts/import/preview"_s);
    }

    std::shared_ptr<RecordingFilePicker> picker = std::make_shared<RecordingFilePicker>();
    QTemporaryDir folder;
    std::unique_ptr<Router> router = makeAppRouter({}, {}, u"/inventory/overview"_s);
};

TEST_F(CountSheetImportTest, TheSheetGoesUpUnchangedAndItsReviewedLinesJoinTheCount)
{
    StockCountSessionScreen *screen = showSession();
    EXPECT_EQ(screen->sheetMenuButton()->toolTip(), u"Count from a spreadsheet"_s);
    CountLine counted;
    counted.variantId = u"v-1"_s;
    counted.productTitle = u"Coconut water"_s;
    counted.counted = 3;
    counted.expectedOnHand = 4;
    CountLine other = counted;
    other.variantId = u"v-4"_s;
    other.productTitle = u"Sun hat"_s;
    screen->lines().appendAll({counted, other});
    pick(u"counts.csv"_s, kFilledCountSheet);

    chooseImport(screen);
    auto *review = waitForTopLevel<StockCountImportDialog>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(picker->asked,
              (QStringList{u"csv"_s, u"tsv"_s, u"txt"_s, u"xlsx"_s, u"xls"_s, u"ods"_s}));
    EXPECT_EQ(review->windowTitle(), u"Import count · counts.csv"_s);
    EXPECT_EQ(review->summaryLabel()->text(), u"2 items matched from 4 rows · 1 left blank"_s);
    EXPECT_EQ(review->onlyChangedSwitch(), nullptr) << "a count sheet is no inventory export";
    // Demo Mart tracks batches: the two matched lines name none, so both are offered one.
    EXPECT_TRUE(review->openingBatchCard()->isVisible());
    EXPECT_TRUE(shownTexts(review).contains(u"2 items have stock from before batch tracking"_s));
    const QStringList shown = shownTexts(review);
    EXPECT_TRUE(shown.contains(u"1 rows skipped with errors"_s))
        << shown.join(u" | ").toStdString();
    EXPECT_TRUE(shown.contains(u"No variant has this SKU here."_s)) << "errors start open";
    EXPECT_TRUE(shown.contains(u"1 warnings"_s));
    EXPECT_FALSE(shown.contains(u"Stock moved since the sheet was made."_s))
        << "warnings start closed";
    EXPECT_EQ(review->linesHeading()->text(), u"Lines to add (2)"_s);
    EXPECT_EQ(review->addButton()->text(), u"Add 2 lines"_s);
    const QModelIndex first = review->linesView()->model()->index(0, 0);
    EXPECT_EQ(first.data().toString(), u"Coconut water · 330 ml"_s);
    EXPECT_TRUE(first.data(CountImportLinesModel::subtitleRole)
                    .toString()
                    .endsWith(u" → 7 · stock moved since file"_s))
        << first.data(CountImportLinesModel::subtitleRole).toString().toStdString();
    EXPECT_FALSE(screen->isBusy()) << "the loading flag is cleared before the review";
    EXPECT_FALSE(saveOverHost(screen, review, u"count_import_review"_s).isEmpty());

    // One multipart POST: the location, then the file under its base name, the bytes as they
    // are on disk, and no retry key (a preview books nothing).
    ASSERT_EQ(previews().size(), 1);
    const RecordedRequest &sent = previews().front();
    EXPECT_FALSE(sent.hasHeader("idempotency-key"));
    EXPECT_TRUE(sent.header("content-type").startsWith("multipart/form-data"));
    const qsizetype location = sent.body.indexOf("name=\"location_id\"\r\n\r\nloc-11-main\r\n");
    const qsizetype file = sent.body.indexOf("name=\"file\"; filename=\"counts.csv\"");
    ASSERT_GE(location, 0) << sent.body.toStdString();
    EXPECT_GT(file, location);
    EXPECT_TRUE(sent.body.contains("\r\n\r\n" + kFilledCountSheet + "\r\n--"));

    QTest::mouseClick(review->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 3; }));
    // The counted coconut water takes the sheet's figures in its place; the rice joins.
    EXPECT_EQ(screen->lines().at(0).variantId, u"v-1"_s);
    EXPECT_EQ(screen->lines().at(0).counted, 7);
    EXPECT_NE(screen->lines().at(0).expectedOnHand, 4);
    EXPECT_EQ(screen->lines().at(1).variantId, u"v-4"_s);
    EXPECT_EQ(screen->lines().at(2).variantId, u"v-3"_s);
    EXPECT_EQ(screen->lines().at(2).counted, 12.5);
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(screen) ==
               u"Added 1 lines, updated 1 already in the count. Review, then submit."_s;
    })) << shownSnack(screen).toStdString();
}

TEST_F(CountSheetImportTest, AWorkbookGoesUpByteForByteAndOpensAsAnExport)
{
    StockCountSessionScreen *screen = showSession();
    const QByteArray workbook("PK\x03\x04\x00\x00\xff\r\n--x", 14);
    pick(u"counts.xlsx"_s, workbook);
    chooseImport(screen);
    auto *review = waitForTopLevel<StockCountImportDialog>();
    ASSERT_NE(review, nullptr);
    ASSERT_NE(review->onlyChangedSwitch(), nullptr);
    EXPECT_TRUE(review->onlyChangedSwitch()->isChecked());
    ASSERT_EQ(previews().size(), 1);
    const RecordedRequest &sent = previews().front();
    EXPECT_FALSE(sent.hasHeader("idempotency-key"));
    EXPECT_TRUE(sent.body.contains("filename=\"counts.xlsx\"\r\nContent-Type: "
                                   "application/octet-stream\r\n\r\n" +
                                   workbook + "\r\n--"));
    QTest::mouseClick(review->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownTopLevel<StockCountImportDialog>() == nullptr; }));
    EXPECT_EQ(screen->lines().size(), 0) << "a cancelled review adds nothing";
}

TEST_F(CountSheetImportTest, ARefusedOrUnreadableSheetLeavesTheCountAsItWas)
{
    retail.on("POST", u"/api/v1/inventory/counts/import/preview"_s,
              [](const RecordedRequest &request, const RouteParams &) {
                  if (request.body.contains("filename=\"bad.csv\""))
                      return FakeResponse::json(422,
                                                Json{{"message", "The given data was invalid."},
                                                     {"errors", {{"file", {"Bad header"}}}}});
                  return FakeResponse::json(409, Json{{"message", "Sheets are resting."}});
              });
    const struct {
        const char *name;
        QString file;
        QByteArray bytes;
        std::optional<qint64> size;
        const char *snack;
        int previews;
    } cases[] = {
        {"over 50 MB, refused before it is read", u"counts.xlsx"_s, "PK\x03\x04",
         kCountSheetMaxBytes + 1, "Unable to read counts.xlsx.", 0},
        {"an empty file", u"empty.csv"_s, QByteArray(), {}, "Unable to read empty.csv.", 0},
        {"a validation error: its first field message",
         u"bad.csv"_s,
         "x",
         {},
         "Import failed: Bad header",
         1},
        {"another refusal: its message",
         u"later.csv"_s,
         "x",
         {},
         "Import failed: Sheets are resting.",
         2},
    };
    StockCountSessionScreen *screen = showSession();
    CountLine kept;
    kept.variantId = u"v-2"_s;
    kept.productTitle = u"Tuna flakes"_s;
    kept.counted = 1;
    screen->lines().append(kept);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pick(c.file, c.bytes, c.size);
        chooseImport(screen);
        EXPECT_TRUE(waitUntil([&] { return shownSnack(screen) == QString::fromUtf8(c.snack); }))
            << shownSnack(screen).toStdString();
        EXPECT_EQ(int(previews().size()), c.previews);
        EXPECT_EQ(shownTopLevel<StockCountImportDialog>(), nullptr);
        EXPECT_EQ(screen->lines().lines(), QList<CountLine>{kept});
        EXPECT_FALSE(screen->isBusy());
        EXPECT_TRUE(screen->sheetMenuButton()->isEnabled());
    }
}

StockCountImportPreview reviewTestPreview(bool needsBatch)
{
    Json lines = Json::array({
        {{"row", 2},
         {"variant_id", "v1"},
         {"product_title", "Rice"},
         {"variant_title", "5 kg"},
         {"sku", "BR-5000"},
         {"batch_status", needsBatch ? "needs_opening_batch" : "active"},
         {"batch_id", needsBatch ? Json() : Json("b9")},
         {"batch_number", needsBatch ? Json() : Json("N-9")},
         {"expected_on_hand", 4},
         {"counted_quantity", 6},
         {"variance", 2}},
        {{"row", 3},
         {"variant_id", "v2"},
         {"product_title", "Tuna"},
         {"sku", "TF-185"},
         {"expected_on_hand", 9},
         {"counted_quantity", 8},
         {"variance", -1},
         {"stock_changed", true}},
        {{"row", 4},
         {"variant_id", "v3"},
         {"product_title", "Hat"},
         {"expected_on_hand", 2},
         {"counted_quantity", 2},
         {"variance", 0},
         {"edited", false}},
    });
    return StockCountImportPreview::fromJson(
        Json{{"format", "inventory_export"},
             {"lines", std::move(lines)},
             {"warnings",
              Json::array({{{"row", 3}, {"reference", "TF-185"}, {"message", "Stock moved"}}})},
             {"summary", {{"rows", 5}, {"errors", 2}, {"other_location_rows", 1}}}});
}

class CountImportReviewTest : public InventoryScreenFixture {
protected:
    CountImportReviewTest()
        : InventoryScreenFixture(false)
    {}

    // The review over a host window, run until the test answers it.
    StockCountImportDialog *open(StockCountImportPreview preview)
    {
        host = hold(new QWidget);
        auto running = [](CountImportReviewTest *test, QWidget *on,
                          StockCountImportPreview shown) -> QCoro::Task<> {
            test->result = co_await showStockCountImportReview(
                on, u"counts.xlsx"_s,
                [test](QStringList ids) -> QCoro::Task<> {
                    test->opened << ids;
                    co_await test->gate.wait();
                },
                std::move(shown),
                [test]() -> QCoro::Task<StockCountImportPreview> {
                    ++test->reloads;
                    co_return reviewTestPreview(false);
                });
            test->finished = true;
        }(this, host, std::move(preview));
        tasks.push_back(std::move(running));
        return waitForTopLevel<StockCountImportDialog>();
    }

    QWidget *host = nullptr;
    ReleaseGate gate;
    QList<QStringList> opened;
    int reloads = 0;
    bool finished = false;
    std::optional<QList<StockCountImportLine>> result;
    std::vector<QCoro::Task<>> tasks;
};

TEST_F(CountImportReviewTest, AnExportStartsWithTheChangedRowsOnlyAndTheSwitchShowsTheRest)
{
    StockCountImportDialog *review = open(reviewTestPreview(true));
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->summaryLabel()->text(),
              u"3 items matched from 5 rows · 1 for other locations"_s);
    ASSERT_NE(review->onlyChangedSwitch(), nullptr);
    EXPECT_TRUE(review->onlyChangedSwitch()->isChecked());
    EXPECT_EQ(review->linesHeading()->text(), u"Lines to add (2)"_s);
    EXPECT_EQ(review->footerLabel()->text(),
              u"2 lines to add · 2 with a variance · 1 need a batch chosen on submit"_s);
    EXPECT_EQ(review->openingBatchTitle()->text(),
              u"1 item have stock from before batch tracking"_s);
    const QStringList shown = shownTexts(review);
    EXPECT_FALSE(shown.contains(u"2 rows skipped with errors"_s)) << "no errors listed";
    EXPECT_TRUE(shown.contains(u"1 warnings"_s));
    QAbstractItemModel *lines = review->linesView()->model();
    EXPECT_EQ(lines->index(0, 0).data().toString(), u"Rice · 5 kg"_s);
    EXPECT_EQ(lines->index(0, 0).data(CountImportLinesModel::subtitleRole).toString(),
              u"Row 2 · SKU BR-5000 · Needs opening batch · On hand 4 → 6"_s);
    EXPECT_EQ(lines->index(0, 0).data(CountImportLinesModel::varianceTextRole).toString(), u"+2"_s);
    EXPECT_EQ(lines->index(1, 0).data(CountImportLinesModel::varianceTextRole).toString(), u"-1"_s);
    saveOverHost(host, review, u"count_import_review_export"_s);

    QTest::mouseClick(review->onlyChangedSwitch(), Qt::LeftButton);
    EXPECT_EQ(review->linesHeading()->text(), u"Lines to add (3)"_s);
    EXPECT_EQ(review->addButton()->text(), u"Add 3 lines"_s);
    EXPECT_EQ(lines->index(2, 0).data(CountImportLinesModel::varianceTextRole).toString(), u"0"_s);

    QTest::mouseClick(review->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 3);
    EXPECT_EQ(result->at(2).variantId(), u"v3"_s);
}

TEST_F(CountImportReviewTest, CreatingBatchesHoldsTheDialogThenShowsTheFreshPreview)
{
    StockCountImportDialog *review = open(reviewTestPreview(true));
    ASSERT_NE(review, nullptr);
    QTest::mouseClick(review->onlyChangedSwitch(), Qt::LeftButton);
    QTest::mouseClick(review->createBatchesButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return gate.isWaiting(); }));
    EXPECT_EQ(opened, QList<QStringList>{QStringList{u"v1"_s}});
    EXPECT_TRUE(review->isBusy());
    EXPECT_FALSE(review->addButton()->isEnabled());
    EXPECT_FALSE(review->cancelButton()->isEnabled());
    EXPECT_FALSE(review->createBatchesButton()->isEnabled());
    // Neither Escape nor the window's close lets it go while it works.
    QTest::keyClick(review, Qt::Key_Escape);
    review->close();
    drainEvents();
    EXPECT_TRUE(review->isVisible());
    EXPECT_FALSE(finished);

    gate.release();
    ASSERT_TRUE(waitUntil([&] { return !review->isBusy(); }));
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(review->openingBatchCard()->isVisible());
    EXPECT_FALSE(review->onlyChangedSwitch()->isChecked()) << "the switch keeps its value";
    EXPECT_EQ(review->linesHeading()->text(), u"Lines to add (3)"_s);
    EXPECT_EQ(review->linesView()
                  ->model()
                  ->index(0, 0)
                  .data(CountImportLinesModel::subtitleRole)
                  .toString(),
              u"Row 2 · SKU BR-5000 · Batch N-9 · On hand 4 → 6"_s);
    QTest::mouseClick(review->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(result) << "cancel gives nothing";
}

TEST_F(CountImportReviewTest, AFailedBatchCreationKeepsThePreviewAndSaysWhy)
{
    StockCountImportDialog *review = open(reviewTestPreview(true));
    ASSERT_NE(review, nullptr);
    gate.release(std::make_exception_ptr(std::runtime_error("batches refused")));
    QTest::mouseClick(review->createBatchesButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return review->errorLabel()->isVisible(); }));
    EXPECT_TRUE(review->errorLabel()->text().contains(u"batches refused"_s))
        << review->errorLabel()->text().toStdString();
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(review->openingBatchCard()->isVisible());
    EXPECT_TRUE(review->createBatchesButton()->isEnabled()) << "it may be tried again";
    EXPECT_TRUE(review->addButton()->isEnabled());
}

TEST_F(CountImportReviewTest, APreviewWithoutLinesOffersNothingToAdd)
{
    StockCountImportDialog *review = open(StockCountImportPreview::fromJson(
        Json{{"errors", Json::array({{{"row", 2}, {"message", "Unknown SKU"}}})},
             {"summary", {{"rows", 1}, {"errors", 1}}}}));
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->onlyChangedSwitch(), nullptr);
    EXPECT_EQ(review->linesHeading()->text(), u"Lines to add (0)"_s);
    EXPECT_EQ(review->addButton()->text(), u"Add 0 lines"_s);
    EXPECT_FALSE(review->addButton()->isEnabled());
    const QStringList shown = shownTexts(review);
    EXPECT_TRUE(shown.contains(u"1 rows skipped with errors"_s));
    EXPECT_TRUE(shown.contains(u"Row 2"_s));
    QTest::mouseClick(review->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(result);
}

} // namespace
} // namespace kelvra::test
