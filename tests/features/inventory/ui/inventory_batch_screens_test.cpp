// The stock adjustment sheet, the batch picker, the batches tab with its banner and dialogs, a
// batch's page and the expiration lists, offscreen against the demo backend, with the answers a
// case needs scripted over it.

#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/ui/batch_detail_screen.h"
#include "features/inventory/ui/batch_expiration_screen.h"
#include "features/inventory/ui/inventory_adjust_sheet.h"
#include "features/inventory/ui/inventory_batch_picker.h"
#include "features/inventory/ui/inventory_batch_rows.h"
#include "features/inventory/ui/inventory_batches_tab.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/inventory/ui/inventory_screens.h"
#include "features/inventory/ui/inventory_shell_screen.h"
#include "features/inventory/ui/inventory_stock_screen.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "session/selected_location_notifier.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

// The shown widget of type T, in any window, waited for; null when none shows.
template<class T> T *shownOf(const QString &name = {})
{
    T *found = nullptr;
    waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *self = qobject_cast<T *>(top);
                self && self->isVisible() && (name.isEmpty() || self->objectName() == name))
                found = self;
            for (T *child : top->findChildren<T *>()) {
                if (child->isVisible() && (name.isEmpty() || child->objectName() == name))
                    found = child;
            }
        }
        return found != nullptr;
    });
    return found;
}

QString snackText()
{
    SnackBar *bar = shownOf<SnackBar>();
    return bar ? bar->text() : QString();
}

QString rowTitle(QWidget *row)
{
    auto *title = row->findChild<QLabel *>(u"batchRowTitle"_s);
    return title ? title->text() : QString();
}

QStringList buttonTexts(const QList<QPushButton *> &buttons)
{
    QStringList texts;
    for (QPushButton *button : buttons)
        texts << button->text();
    return texts;
}

class InventoryBatchScreensTest : public InventoryScreenFixture {
protected:
    // The scripted cases work at "L1" of a store that does not track batches unless told.
    void atL1(bool tracking)
    {
        container.overrideProvider(inventoryLocationIdProvider,
                                   [](Ref &) { return std::optional<QString>(u"L1"_s); });
        retail.onJson("GET", u"/api/v1/inventory/settings"_s,
                      Json{{"data", {{"settings", {{"batch_tracking_enabled", tracking}}}}}});
    }

    InventoryLevel tee() const
    {
        return InventoryLevel::fromJson(Json{{"variant_id", "V1"},
                                             {"product_title", "Tee"},
                                             {"variant_title", "Red"},
                                             {"sku", "T-1"},
                                             {"available", 5},
                                             {"committed", 5},
                                             {"on_hand", 10},
                                             {"location_name", "Main"}});
    }

    InventoryAdjustSheet *openSheet()
    {
        auto *host = hold(new QWidget, 900, 700);
        InventoryAdjustSheet *sheet = showAdjustSheet(host, container, tee());
        sheet->setAnimated(false);
        waitUntil([&] { return !container.read(inventorySettingsProvider).isLoading(); });
        drainEvents();
        return sheet;
    }

    void scriptBatches(Json batches, Json unbatched)
    {
        retail.onJson("GET", u"/api/v1/inventory/batches/variants/V1/summary"_s,
                      Json{{"data", {{"batches", std::move(batches)}}}});
        retail.onJson("GET", u"/api/v1/inventory/batches/unbatched"_s,
                      Json{{"data", {{"items", std::move(unbatched)}}}});
    }
};

TEST_F(InventoryBatchScreensTest, TheSheetPreviewsAndOffersOnlyWhatCanBeSent)
{
    atL1(false);
    InventoryAdjustSheet *sheet = openSheet();
    EXPECT_EQ(sheet->infoLabel()->text(), u"SKU T-1 · Red · Available 5 · On hand 10 · Main"_s);
    EXPECT_EQ(sheet->batchButton()->text(), u"Choose batch (required for batch-tracked stock)"_s);
    EXPECT_EQ(sheet->quantityLabel()->text(), u"Adjustment (+/-)"_s);
    EXPECT_EQ(sheet->submitButton()->text(), u"Apply adjustment"_s);

    sheet->quantityField()->setText(u"-6"_s);
    EXPECT_FALSE(sheet->submitButton()->isEnabled());
    EXPECT_EQ(sheet->previewLabel()->text(), u"-1"_s);
    EXPECT_TRUE(sheet->previewLabel()->property("negative").toBool());
    sheet->quantityField()->setText(u"-5"_s);
    EXPECT_TRUE(sheet->submitButton()->isEnabled());
    EXPECT_FALSE(sheet->previewLabel()->property("negative").toBool());
    for (const QString &unreadable : {u"inf"_s, u"nan"_s, u"0"_s}) {
        sheet->quantityField()->setText(unreadable);
        EXPECT_FALSE(sheet->submitButton()->isEnabled()) << unreadable.toStdString();
    }
    sheet->setSegment()->click();
    EXPECT_EQ(sheet->quantityLabel()->text(), u"New quantity"_s);
    EXPECT_EQ(sheet->submitButton()->text(), u"Set quantity"_s);
    EXPECT_EQ(sheet->quantityField()->text(), u"0"_s) << "a change of mode keeps the text";
    EXPECT_TRUE(sheet->submitButton()->isEnabled());
    EXPECT_TRUE(sheet->minusButton()->isHidden());
    sheet->adjustSegment()->click();
    sheet->quantityField()->setText(u"2.5"_s);
    sheet->plusButton()->click();
    EXPECT_EQ(sheet->quantityField()->text(), u"3.5"_s);
    saveSnapshot(sheet->panel(), u"inventory_adjust_sheet"_s);
}

TEST_F(InventoryBatchScreensTest, AnAdjustmentKeepsItsInputsAndItsKeyAfterAFailure)
{
    atL1(false);
    retail.onSequence(
        "POST", u"/api/v1/inventory/V1/adjust"_s,
        {FakeResponse::json(500, Json{{"message", "Server down."}}),
         FakeResponse::json(200, Json{{"data", {{"old_quantity", 10}, {"new_quantity", 8}}}})});
    InventoryAdjustSheet *sheet = openSheet();
    QPointer<InventoryAdjustSheet> alive(sheet);
    sheet->quantityField()->setText(u"-2"_s);
    sheet->reasonField()->setCurrentIndex(1); // Damaged
    // A double click sends one write.
    sheet->submitButton()->click();
    sheet->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !sheet->isSubmitting(); }));
    EXPECT_EQ(retail.count("POST", u"/api/v1/inventory/V1/adjust"_s), 1);
    const RecordedRequest first = retail.lastRequest();
    EXPECT_EQ(first.body,
              R"({"adjustment":-2,"reason":"damaged","location_id":"L1","expected_on_hand":10})");
    EXPECT_FALSE(first.header("idempotency-key").isEmpty());
    EXPECT_TRUE(snackText().startsWith(u"Failed: "_s)) << snackText().toStdString();
    ASSERT_TRUE(alive && sheet->isVisible());
    EXPECT_EQ(sheet->quantityField()->text(), u"-2"_s);
    EXPECT_EQ(sheet->reasonField()->currentText(), u"Damaged"_s);

    sheet->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    const RecordedRequest again = retail.lastRequest();
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(again.header("idempotency-key"), first.header("idempotency-key"));
    EXPECT_TRUE(waitUntil([] { return snackText() == u"Updated Tee: 10 → 8"_s; }))
        << snackText().toStdString();
}

TEST_F(InventoryBatchScreensTest, ATrackedAdjustmentNamesItsBatchAndTheBatchesOnHand)
{
    atL1(true);
    scriptBatches(Json::array({Json{{"batch_id", "B1"},
                                    {"batch_number", "N1"},
                                    {"total_available", 7},
                                    {"total_committed", 3}}}),
                  Json::array());
    retail.onJson("POST", u"/api/v1/inventory/V1/adjust"_s,
                  Json{{"data", {{"old_quantity", 10}, {"new_quantity", 8}}}});
    InventoryAdjustSheet *sheet = openSheet();
    sheet->quantityField()->setText(u"-2"_s);
    EXPECT_FALSE(sheet->submitButton()->isEnabled()) << "tracking without a batch";

    sheet->batchButton()->click();
    auto *picker = shownOf<InventoryBatchPickerDialog>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitUntil([&] { return picker->rows().size() == 1; }));
    picker->pick(0);
    ASSERT_TRUE(waitUntil([&] { return sheet->chosenBatch().has_value(); }));
    EXPECT_EQ(sheet->batchButton()->text(), u"Batch N1 · Available 7"_s);
    EXPECT_EQ(sheet->previewLabel()->text(), u"5"_s);
    ASSERT_TRUE(sheet->submitButton()->isEnabled());
    sheet->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", u"/api/v1/inventory/V1/adjust"_s); }));
    EXPECT_EQ(retail.lastRequest().body, R"({"adjustment":-2,"reason":"correction","location_id":)"
                                         R"("L1","batch_id":"B1","expected_on_hand":10})");
}

TEST_F(InventoryBatchScreensTest, ThePickerReadsAfreshAndOpensTheOldStockIntoABatch)
{
    atL1(true);
    scriptBatches(Json::array(), Json::array({Json{{"variant_id", "V1"},
                                                   {"location_id", "L1"},
                                                   {"unbatched_available", 3},
                                                   {"unbatched_committed", 2}}}));
    retail.on("POST", u"/api/v1/inventory/batches/open-legacy"_s,
              [this](const RecordedRequest &, const RouteParams &) {
                  scriptBatches(Json::array({Json{{"batch_id", "OB-1"},
                                                  {"batch_number", "OPEN-1"},
                                                  {"total_available", 3},
                                                  {"total_committed", 2}}}),
                                Json::array());
                  return FakeResponse::json(
                      200,
                      Json{{"data", {{"opened", {{{"id", "OB-1"}}}}, {"skipped", Json::array()}}}});
              });
    auto *host = hold(new QWidget, 900, 700);
    std::optional<InventoryBatchSelection> picked;
    bool done = false;
    const auto picking = [&]() -> QCoro::Task<> {
        picked = co_await pickInventoryBatch(host, container, u"V1"_s, u"L1"_s);
        done = true;
    };
    auto task = picking();
    auto *picker = shownOf<InventoryBatchPickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), u"Choose an active batch at this location"_s);
    OpeningBatchPrompt *prompt = picker->prompt();
    ASSERT_TRUE(
        waitUntil([&] { return prompt->isVisible() && picker->messageLabel()->isVisible(); }));
    EXPECT_EQ(picker->messageLabel()->text(),
              u"No active batches. Receive stock into a batch first."_s);
    EXPECT_EQ(prompt->sentenceLabel()->text(),
              u"5 on hand here (2 reserved) isn't in a batch yet because it was recorded before "
              u"batch tracking."_s);
    EXPECT_EQ(
        retail.requests("GET", u"/api/v1/inventory/batches/variants/V1/summary"_s).last().rawQuery,
        "location_id=L1");
    const RecordedRequest unbatched =
        retail.requests("GET", u"/api/v1/inventory/batches/unbatched"_s).last();
    EXPECT_EQ(unbatched.queryValue(u"location_id"_s), u"L1"_s);
    EXPECT_EQ(unbatched.rawQuery, "location_id=L1&variant_ids%5B%5D=V1");
    saveOverHost(host, picker, u"inventory_batch_picker"_s);

    prompt->openButton()->click();
    ASSERT_TRUE(waitUntil([&] { return picker->rows().size() == 1 && !prompt->isVisible(); }));
    EXPECT_EQ(retail.requests("POST", u"/api/v1/inventory/batches/open-legacy"_s).last().body,
              R"({"location_id":"L1","variant_ids":["V1"]})");
    EXPECT_EQ(rowTitle(picker->rows()[0]), u"OPEN-1"_s);
    picker->pick(0);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->batchId, u"OB-1"_s);
    EXPECT_EQ(picked->onHand(), 5);

    // Every opening reads both lists again.
    const int summaries = retail.count("GET", u"/api/v1/inventory/batches/variants/V1/summary"_s);
    const int stock = retail.count("GET", u"/api/v1/inventory/batches/unbatched"_s);
    done = false;
    auto again = picking();
    picker = shownOf<InventoryBatchPickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        return retail.count("GET", u"/api/v1/inventory/batches/variants/V1/summary"_s) >
                   summaries &&
               retail.count("GET", u"/api/v1/inventory/batches/unbatched"_s) > stock;
    }));
    picker->cancelButton()->click();
    EXPECT_TRUE(waitUntil([&] { return done; }));
}

TEST_F(InventoryBatchScreensTest, TheBatchesTabFiltersOnPageOneAndTheBannerOffersTheOldStock)
{
    // Demo Mart at Main floor: fourteen batches, two items counted before batch tracking.
    const auto location = container.listen(inventoryLocationIdProvider, [](auto, auto) {});
    ASSERT_TRUE(waitUntil([&] { return container.read(inventoryLocationIdProvider).has_value(); }));
    auto *tab = hold(new InventoryBatchesTab(container, {}), 1000, 700);
    ASSERT_TRUE(waitUntil([&] { return tab->list()->rows().size() == 14; }));
    const auto lastQuery = [&] {
        return QString::fromUtf8(
            retail.requests("GET", u"/api/v1/inventory/batches"_s).last().rawQuery);
    };
    EXPECT_EQ(lastQuery(), u"location_id=loc-11-main&per_page=50&page=1"_s);
    ASSERT_TRUE(waitUntil([&] { return tab->banner()->isVisible(); }));
    EXPECT_EQ(tab->banner()->titleLabel()->text(), u"2 items with stock not in any batch"_s);
    saveSnapshot(tab, u"inventory_batches_tab"_s);

    tab->statusChips()[3]->click(); // Recalled
    ASSERT_TRUE(waitUntil([&] { return tab->list()->rows().size() == 1; }));
    EXPECT_EQ(lastQuery(), u"location_id=loc-11-main&status=recalled&per_page=50&page=1"_s);
    tab->allChip()->click();
    ASSERT_TRUE(waitUntil([&] { return tab->list()->rows().size() == 14; }));
    EXPECT_EQ(lastQuery(), u"location_id=loc-11-main&per_page=50&page=1"_s);
    tab->expiringChip()->click();
    tab->expiredChip()->click();
    ASSERT_TRUE(waitUntil([&] {
        return lastQuery() ==
               u"location_id=loc-11-main&expiring_within_days=30&expired=true&per_page=50&page=1"_s;
    })) << lastQuery().toStdString();

    QDialog *review = tab->banner()->review();
    auto *dialog = qobject_cast<OpeningBatchesDialog *>(review);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectAllBox()->text(), u"Select all (2)"_s);
    EXPECT_EQ(dialog->createButton()->text(), u"Create 2 opening batches"_s);
    dialog->selectAllBox()->click();
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    dialog->selectAllBox()->click();
    dialog->createButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !tab->banner()->isVisible(); }));
    EXPECT_EQ(snackText(), u"2 opening batches created. On-hand stock is unchanged."_s);
}

TEST_F(InventoryBatchScreensTest, TheBannerWaitsForBatchTracking)
{
    atL1(false);
    retail.onJson("GET", u"/api/v1/inventory/batches/unbatched"_s,
                  Json{{"data", {{"items", {{{"variant_id", "V1"}, {"location_id", "L1"}}}}}}});
    auto *host = hold(new QWidget, 800, 200);
    auto *banner = new UnbatchedStockBanner(container, u"L1"_s, host);
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("GET", u"/api/v1/inventory/batches/unbatched"_s); }));
    drainEvents(20);
    EXPECT_FALSE(banner->isVisible());
}

UnbatchedStock oldStock(const char *location, const char *variant)
{
    return UnbatchedStock::fromJson(Json{{"variant_id", variant},
                                         {"location_id", location},
                                         {"product_title", "Tee"},
                                         {"unbatched_available", 3.0},
                                         {"unbatched_committed", 0}});
}

TEST_F(InventoryBatchScreensTest, OpeningBatchesGoLocationByLocationAndAnUnknownOutcomeSaysSo)
{
    atL1(true);
    const QList<UnbatchedStock> items{oldStock("L1", "V1"), oldStock("L2", "V2"),
                                      oldStock("L1", "V3")};
    retail.on(
        "POST", u"/api/v1/inventory/batches/open-legacy"_s,
        [](const RecordedRequest &request, const RouteParams &) {
            const bool first = json::toQString(request.json()["location_id"]) == u"L1"_s;
            Json opened = first ? Json::array({Json{{"id", "a"}}, Json{{"id", "b"}}})
                                : Json::array({Json{{"id", "c"}}});
            Json skipped = first ? Json::array({Json{{"reason", "Sold out"}}}) : Json::array();
            return FakeResponse::json(200,
                                      Json{{"data", {{"opened", opened}, {"skipped", skipped}}}});
        });
    auto *host = hold(new QWidget, 900, 700);
    auto *dialog = new OpeningBatchesDialog(container, items, host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    EXPECT_EQ(dialog->itemBoxes().size(), 3);
    dialog->createButton()->click();
    ASSERT_TRUE(waitUntil([] { return !snackText().isEmpty(); }));
    const auto posts = retail.requests("POST", u"/api/v1/inventory/batches/open-legacy"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].body, R"({"location_id":"L1","variant_ids":["V1","V3"]})");
    EXPECT_EQ(posts[1].body, R"({"location_id":"L2","variant_ids":["V2"]})");
    EXPECT_EQ(snackText(),
              u"3 opening batches created. On-hand stock is unchanged. 1 skipped: Sold out"_s);

    // A refusal says nothing was created; a lost answer does not claim so, and the lists that
    // may have changed are read again.
    struct Case {
        const char *name;
        int status;
        QString prefix;
        bool rereads;
    };
    const Case cases[] = {
        {"refused", 422, u"Opening batches were not created: "_s, false},
        {"unknown", 503, u"Failed: "_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("POST", u"/api/v1/inventory/batches/open-legacy"_s,
                      Json{{"message", "Not now."}}, c.status);
        const auto watching = container.listen(
            unbatchedStockProvider(UnbatchedStockArgs{u"L1"_s, {}}), [](auto, auto) {});
        waitUntil(
            [&] { return retail.count("GET", u"/api/v1/inventory/batches/unbatched"_s) > 0; });
        drainEvents();
        const int reads = retail.count("GET", u"/api/v1/inventory/batches/unbatched"_s);
        auto *retrying = new OpeningBatchesDialog(container, {oldStock("L1", "V1")}, host);
        retrying->setAttribute(Qt::WA_DeleteOnClose);
        retrying->open();
        retrying->createButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !retrying->isSubmitting(); }));
        EXPECT_TRUE(retrying->lastMessage().startsWith(c.prefix))
            << retrying->lastMessage().toStdString();
        EXPECT_TRUE(retrying->isVisible()) << "the dialog stays open";
        EXPECT_TRUE(retrying->createButton()->isEnabled());
        drainEvents(20);
        EXPECT_EQ(retail.count("GET", u"/api/v1/inventory/batches/unbatched"_s) > reads, c.rereads);
        retrying->reject();
    }
}

TEST_F(InventoryBatchScreensTest, AVariantsBatchesComeEarliestFirstAndLeadToTheirPage)
{
    QStringList opened;
    auto *dialog =
        hold(new VariantBatchesDialog(container, u"v-2"_s, u"Tuna flakes"_s, u"loc-11-main"_s,
                                      [&](const QString &id) { opened << id; }),
             520, 480);
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 2; }));
    EXPECT_EQ(rowTitle(dialog->rows()[0]), u"TF-2419"_s);
    EXPECT_EQ(rowTitle(dialog->rows()[1]), u"TF-2412"_s);
    QTest::mouseClick(dialog->rows()[1], Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{u"b-tuna-1"_s});
}

TEST_F(InventoryBatchScreensTest, ABatchIdIsOneEncodedSegmentAndAnEmptyOneOpensNothing)
{
    auto router = makeAppRouter({}, {}, u"/inventory/stock"_s);
    EXPECT_FALSE(pushBatchPage(router.get(), QString()));
    EXPECT_EQ(router->location(), u"/inventory/stock"_s);
    EXPECT_TRUE(pushBatchPage(router.get(), u"a/b"_s));
    EXPECT_EQ(router->location(), u"/inventory/batches/a%2Fb"_s);

    retail.onJson("GET", u"/api/v1/inventory/batches/*"_s, Json{{"message", "Batch not found."}},
                  404);
    const auto batchPaths = [&] {
        QList<QByteArray> paths;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.rawPath.startsWith("/api/v1/inventory/batches"))
                paths << request.rawPath;
        }
        return paths;
    };
    retail.clearRequests();
    auto *odd = hold(new BatchDetailScreen(container, u"a/b"_s, router.get()));
    ASSERT_TRUE(waitUntil([&] { return odd->messageLabel()->isVisible(); }));
    EXPECT_TRUE(batchPaths().contains("/api/v1/inventory/batches/a%2Fb"));

    retail.clearRequests();
    auto *none = hold(new BatchDetailScreen(container, QString(), router.get()));
    ASSERT_TRUE(waitUntil([&] { return none->messageLabel()->isVisible(); }));
    drainEvents(10);
    EXPECT_TRUE(batchPaths().isEmpty());
    EXPECT_TRUE(none->messageLabel()->text().startsWith(u"Error: "_s));
}

class BatchDetailTest : public InventoryBatchScreensTest {
protected:
    BatchDetailScreen *openBatch(const QString &id)
    {
        auto *screen = hold(new BatchDetailScreen(container, id, nullptr), 1000, 800);
        waitUntil([&] { return !screen->actionButtons().isEmpty(); });
        waitUntil([&] { return !container.read(locationsProvider).isLoading(); });
        return screen;
    }
};

TEST_F(BatchDetailTest, AnActiveBatchQuarantinesAndRecallsWithItsReason)
{
    BatchDetailScreen *screen = openBatch(u"b-tuna-1"_s);
    EXPECT_EQ(screen->titleLabel()->text(), u"TF-2412"_s);
    EXPECT_EQ(screen->statusChip()->text(), u"Active"_s);
    EXPECT_TRUE(screen->summaryLines().contains(u"Unit cost: 18.5"_s))
        << screen->summaryLines().join(u'|').toStdString();
    EXPECT_TRUE(screen->summaryLines().contains(u"Available: 20"_s));
    EXPECT_EQ(buttonTexts(screen->actionButtons()).join(u'|'),
              u"Quarantine|Mark expired|Recall|Transfer"_s);
    saveSnapshot(screen, u"batch_detail"_s);

    screen->actionButtons()[0]->click();
    ConfirmDialog *asked = shownOf<ConfirmDialog>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->confirmButton()->text(), u"Quarantine"_s);
    asked->confirmButton()->click();
    ASSERT_TRUE(waitUntil([] { return snackText() == u"Quarantine successful"_s; }))
        << snackText().toStdString();
    EXPECT_EQ(retail.count("POST", u"/api/v1/inventory/batches/b-tuna-1/quarantine"_s), 1);
    ASSERT_TRUE(waitUntil([&] {
        return buttonTexts(screen->actionButtons()).join(u'|') ==
               u"Release|Mark expired|Recall|Transfer"_s;
    })) << buttonTexts(screen->actionButtons()).join(u'|').toStdString();

    // A blank reason sends nothing.
    screen->recall();
    auto *prompt = shownOf<QDialog>(u"batchReasonPrompt"_s);
    ASSERT_NE(prompt, nullptr);
    prompt->findChild<QLineEdit *>(u"batchReasonField"_s)->setText(u"   "_s);
    prompt->findChild<QPushButton *>(u"batchReasonConfirm"_s)->click();
    drainEvents(10);
    EXPECT_EQ(retail.count("POST", u"/api/v1/inventory/batches/b-tuna-1/recall"_s), 0);

    screen->recall();
    prompt = shownOf<QDialog>(u"batchReasonPrompt"_s);
    ASSERT_NE(prompt, nullptr);
    prompt->findChild<QLineEdit *>(u"batchReasonField"_s)->setText(u" Supplier notice "_s);
    prompt->findChild<QPushButton *>(u"batchReasonConfirm"_s)->click();
    auto *affected = shownOf<AffectedOrdersBody>();
    ASSERT_NE(affected, nullptr);
    EXPECT_EQ(retail.requests("POST", u"/api/v1/inventory/batches/b-tuna-1/recall"_s).last().body,
              R"({"reason":"manual","notes":"Supplier notice"})");
    EXPECT_TRUE(waitUntil([] { return snackText() == u"Recall successful"_s; }));
}

TEST_F(BatchDetailTest, ARecalledBatchReachesItsCustomersOnce)
{
    BatchDetailScreen *screen = openBatch(u"b-cola-1"_s);
    EXPECT_EQ(buttonTexts(screen->actionButtons()).join(u'|'),
              u"Mark expired|Affected customers|Transfer"_s);
    screen->showAffectedCustomers();
    auto *body = shownOf<AffectedOrdersBody>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(waitUntil([&] { return body->rows().size() == 3; }));
    EXPECT_EQ(body->countLabel()->text(), u"3 orders · 3 contactable"_s);
    body->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"aminath@example.mv, hassan@example.mv"_s);
    EXPECT_TRUE(waitUntil([] { return snackText() == u"Emails copied."_s; }));
}

TEST_F(BatchDetailTest, ATransferBeyondTheSourceStaysOpenAndAMoveIsBooked)
{
    BatchDetailScreen *screen = openBatch(u"b-sun-3"_s); // 6 at Main floor, 4 at Back store
    ASSERT_EQ(screen->locationRows().size(), 3);         // two rows and the divider between
    screen->transfer();
    auto *dialog = shownOf<BatchTransferDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fromField()->count(), 2);
    EXPECT_EQ(dialog->availableLabel()->text(), u"Available: 6"_s);
    dialog->chooseDestination(u"loc-11-back"_s);
    // The destination chosen as the source clears the destination.
    dialog->chooseSource(u"loc-11-back"_s);
    EXPECT_EQ(dialog->availableLabel()->text(), u"Available: 4"_s);
    EXPECT_EQ(dialog->toField()->currentData().toString(), QString());
    dialog->chooseSource(u"loc-11-main"_s);
    dialog->chooseDestination(u"loc-11-back"_s);
    dialog->quantityField()->setText(u"7"_s);
    dialog->transferButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->warningLabel()->text(), u"Quantity exceeds available at source."_s);
    dialog->quantityField()->setText(u"0"_s);
    dialog->transferButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    dialog->quantityField()->setText(u"2.5"_s);
    dialog->transferButton()->click();
    ASSERT_TRUE(waitUntil([] { return snackText() == u"Batch transferred."_s; }))
        << snackText().toStdString();
    EXPECT_EQ(
        retail.requests("POST", u"/api/v1/inventory/batches/b-sun-3/transfer"_s).last().body,
        R"({"from_location_id":"loc-11-main","to_location_id":"loc-11-back","quantity":2.5})");
    ASSERT_TRUE(waitUntil([&] { return screen->historyCard()->rows().size() == 3; }));
}

TEST_F(BatchDetailTest, ATransferWhoseAnswerIsLostIsOfferedAgainUnderItsKeyAndMovesOnce)
{
    BatchDetailScreen *screen = openBatch(u"b-sun-3"_s); // 6 at Main floor, 4 at Back store
    const QString transferPath = u"/api/v1/inventory/batches/b-sun-3/transfer"_s;
    // The server moves the stock and its answer is lost; the reads after it fail too.
    int transfers = 0;
    bool readsFail = false;
    retail.onFilter(
        "POST", u"/api/v1/inventory/batches/:id/transfer"_s,
        [&](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++transfers > 1)
                return next();
            next();
            readsFail = true;
            return FakeResponse::json(504, Json{{"message", "Gateway time-out"}});
        });
    retail.onFilter(
        "GET", u"/api/v1/inventory/batches/:id"_s,
        [&](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (readsFail)
                return FakeResponse::json(503, Json{{"message", "Unavailable"}});
            return next();
        });
    QPushButton *transfer = nullptr;
    const auto transferButton = [&] {
        transfer = nullptr;
        for (QPushButton *button : screen->actionButtons()) {
            if (button->text().contains(u"transfer"_s, Qt::CaseInsensitive))
                transfer = button;
        }
        return transfer;
    };
    // The user's "move 2 to the back store": through the dialog when the screen opens one.
    const auto transferTwo = [&] {
        const int sent = retail.count("POST", transferPath);
        ASSERT_NE(transferButton(), nullptr);
        transfer->click();
        BatchTransferDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = shownTopLevel<BatchTransferDialog>();
            return dialog || retail.count("POST", transferPath) > sent;
        }));
        if (dialog) {
            dialog->chooseSource(u"loc-11-main"_s);
            dialog->chooseDestination(u"loc-11-back"_s);
            dialog->quantityField()->setText(u"2"_s);
            dialog->transferButton()->click();
        }
        ASSERT_TRUE(waitUntil([&] { return retail.count("POST", transferPath) > sent; }));
    };

    transferTwo();
    ASSERT_TRUE(waitUntil([] { return snackText() == u"Transfer failed: Gateway time-out"_s; }))
        << snackText().toStdString();
    drainEvents(10);
    ASSERT_NE(transferButton(), nullptr);
    EXPECT_EQ(transfer->text(), u"Retry transfer"_s) << "only the lost transfer may go again";

    readsFail = false;
    transferTwo();
    ASSERT_TRUE(waitUntil([] { return snackText() == u"Batch transferred."_s; }))
        << snackText().toStdString();
    const QList<RecordedRequest> sent = retail.requests("POST", transferPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(sent[1].body, sent[0].body);

    // Answered for certain: 2 moved, and the next dialog starts from the batch read since.
    ASSERT_TRUE(waitUntil([&] { return transferButton() && transfer->text() == u"Transfer"_s; }));
    ASSERT_TRUE(
        waitUntil([&] { return !container.read(batchDetailProvider(u"b-sun-3"_s)).isLoading(); }));
    screen->transfer();
    auto *dialog = shownOf<BatchTransferDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->chooseSource(u"loc-11-main"_s);
    EXPECT_EQ(dialog->availableLabel()->text(), u"Available: 4"_s);
    dialog->reject();
}

TEST_F(BatchDetailTest, ABatchWithoutStockHasNoSourceToMoveFrom)
{
    retail.onJson("GET", u"/api/v1/inventory/batches/B0"_s,
                  Json{{"data",
                        {{"id", "B0"},
                         {"variant_id", "V1"},
                         {"status", "active"},
                         {"total_available", 2},
                         {"levels", {{{"location_id", "elsewhere"}, {"available", 2}}}}}}});
    retail.onJson("GET", u"/api/v1/inventory/batches/B0/history"_s, Json{{"data", Json::array()}});
    BatchDetailScreen *screen = openBatch(u"B0"_s);
    ASSERT_TRUE(waitUntil(
        [&] { return screen->historyCard()->messageLabel()->text() == u"No history yet."_s; }));
    screen->transfer();
    EXPECT_TRUE(waitUntil([] { return snackText() == u"No source location with stock."_s; }));
}

TEST_F(InventoryBatchScreensTest, TheExpirationListsBadgeTheDaysLeftAndTheWindowIsAsked)
{
    const auto batch = [](const char *id, Json days, bool expired) {
        return Json{{"id", id},
                    {"variant_id", "V1"},
                    {"product_title", id},
                    {"status", "active"},
                    {"days_until_expiration", days},
                    {"is_expired", expired},
                    {"total_available", 3},
                    {"expiration_date", "2027-01-05T00:00:00Z"}};
    };
    retail.onJson("GET", u"/api/v1/inventory/batches/expiring"_s,
                  Json{{"data",
                        {{"batches",
                          {batch("today", 0, false), batch("seven", 7, false),
                           batch("eight", 8, false), batch("fifteen", 15, false)}}}}});
    retail.onJson("GET", u"/api/v1/inventory/batches/expired"_s,
                  Json{{"data", {{"batches", {batch("gone", -3, true)}}}}});
    auto *screen = hold(new BatchExpirationScreen(container), 900, 600);
    BatchExpirationList *list = screen->currentList();
    ASSERT_TRUE(waitUntil([&] { return list->isListShown(); }));
    EXPECT_EQ(retail.lastRequest().rawQuery, "days=30");
    QStringList badges;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        badges << list->model()->index(row).data(ExpiringBatchesModel::badgeRole).toString();
    EXPECT_EQ(badges.join(u'|'), u"Today|In 7d|In 8d|In 15d"_s);
    EXPECT_EQ(list->model()->index(0).data(ExpiringBatchesModel::subtitleRole).toString(),
              u"Batch today · Expires 2027-01-05 · Available 3"_s);
    EXPECT_EQ(screen->windowChip()->text(), u"Within 30 days"_s);
    saveSnapshot(screen, u"batch_expiration"_s);

    screen->windowChip()->menu()->actions()[0]->trigger();
    ASSERT_TRUE(waitUntil([&] {
        return retail.lastRequest().path == u"/api/v1/inventory/batches/expiring"_s &&
               retail.lastRequest().rawQuery == "days=7";
    }));
    EXPECT_EQ(screen->windowChip()->text(), u"Within 7 days"_s);

    screen->tabs()->setCurrentIndex(1);
    EXPECT_TRUE(screen->windowChip()->isHidden());
    list = screen->currentList();
    ASSERT_TRUE(waitUntil([&] { return list->isListShown(); }));
    EXPECT_EQ(list->model()->index(0).data(ExpiringBatchesModel::badgeRole).toString(), QString())
        << "the expired tab shows no badges";
    EXPECT_EQ(expiryBadgeOf(list->model()->batches()[0]).text, u"Expired 3d ago"_s);
    screen->tabs()->setCurrentIndex(0);
    EXPECT_FALSE(screen->windowChip()->isHidden());

    retail.onJson("GET", u"/api/v1/inventory/batches/expiring"_s,
                  Json{{"data", {{"batches", Json::array()}}}});
    screen->refresh();
    list = screen->currentList();
    ASSERT_TRUE(waitUntil([&] { return list->isEmptyShown(); }));
    EXPECT_EQ(list->emptyTextLabel()->text(), u"No active batches expire within 7 days."_s);
}

TEST_F(InventoryBatchScreensTest, TheBuiltBatchPagesHaveTheirEntries)
{
    container.overrideProvider(builtScreensProvider,
                               [](Ref &) { return BuiltScreens::ofThisBuild(); });
    auto router = makeAppRouter({}, {}, u"/inventory/stock"_s);
    ScreenRegistry registry;
    addInventoryScreens(registry, container);
    RouterView view(*router, registry);
    view.resize(1200, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *stock = view.findChild<InventoryStockScreen *>();
    ASSERT_NE(stock, nullptr);
    QStringList tabs;
    for (int index = 0; index < stock->tabs()->count(); ++index)
        tabs << stock->tabs()->tabText(index);
    EXPECT_EQ(tabs.join(u'|'), u"Levels|Batches|Adjustments"_s);
    const BuiltScreens built = container.read(builtScreensProvider);
    EXPECT_TRUE(built.offers(*router, u"/inventory/expiration"_s));
    EXPECT_TRUE(built.offers(*router, u"/inventory/batches/b-tuna-1"_s));
    // A tap on a batch row opens its page over the workspace.
    stock->tabs()->tabBarClicked(1);
    drainEvents();
    auto *tab = qobject_cast<InventoryBatchesTab *>(stock->currentTab());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !tab->list()->rows().isEmpty(); }));
    QTest::mouseClick(tab->list()->rows()[0], Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return router->location() == u"/inventory/batches/b-tuna-1"_s; }))
        << router->location().toStdString();
}

} // namespace
} // namespace kelvra::test
