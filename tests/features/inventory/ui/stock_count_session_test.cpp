// The count session offscreen against the demo store: adding through the picker, a variant
// counted twice, the submit with its combined request, batch assignment, the results and the
// way back while the count is applied.

#include "data/models/product_model.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/ui/stock_count_screen_fixture.h"
#include "features/inventory/ui/stock_count_session_screen.h"
#include "features/inventory/ui/variant_picker_dialog.h"
#include "foundation/state/subscription.h"
#include "support/json_fields.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

QDialog *shownDialogNamed(const QString &name)
{
    QDialog *found = nullptr;
    waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name && top->isVisible())
                found = qobject_cast<QDialog *>(top);
        }
        return found != nullptr;
    });
    return found;
}

class StockCountSessionTest : public StockCountScreenFixture {
protected:
    // The picker without a location lists the catalogue: Demo Mart's tuna flakes.
    StockCountSessionTest()
    {
        container.overrideProvider(inventoryCatalogueProvider, [](Ref &) {
            return PagedRows<ProductModel>(QList<ProductModel>{ProductModel::fromJson(Json{
                {"id", "p-2"},
                {"title", "Tuna flakes"},
                {"variants",
                 Json::array(
                     {{{"id", "v-2"}, {"title", "185 g"}, {"price", 32}, {"sku", "TF-185"}}})}})});
        });
    }

    StockCountSessionScreen *showSession()
    {
        router->push(u"/inventory/counts/new"_s);
        return hold(new StockCountSessionScreen(
            container, router.get(), std::nullopt,
            [this](QWidget *, ProviderContainer &, QString variant,
                   QString location) -> QCoro::Task<std::optional<InventoryBatchSelection>> {
                batchAsks << variant + u'@' + location;
                return chosenBatch(nextBatch);
            }));
    }

    static QCoro::Task<std::optional<InventoryBatchSelection>>
    chosenBatch(std::optional<InventoryBatchSelection> batch)
    {
        co_return batch;
    }

    // "Add item" and the picker's exact code.
    void pickCode(StockCountSessionScreen *screen, const QString &code)
    {
        QTest::mouseClick(screen->addItemButton(), Qt::LeftButton);
        auto *picker = waitForTopLevel<VariantPickerDialog>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !picker->rows().isEmpty(); }))
            << picker->messageLabel()->text().toStdString();
        picker->searchField()->setText(code);
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
    }

    // Types into the shown dialog's field and presses `button`; the snack bar when it stays.
    QString answer(QDialog *dialog, const QString &field, const QString &typed,
                   const QString &button)
    {
        dialog->findChild<QLineEdit *>(field)->setText(typed);
        QPointer<QDialog> asked(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        drainEvents();
        return asked && asked->isVisible() ? shownSnack(dialog) : QString();
    }

    QList<RecordedRequest> countPosts() const
    {
        return retail.requests("POST", u"/api/v1/inventory/counts"_s);
    }

    QStringList batchAsks;
    std::optional<InventoryBatchSelection> nextBatch;
};

TEST_F(StockCountSessionTest, AVariantCountedTwiceIsAddedToOrReplaced)
{
    withoutBatches();
    StockCountSessionScreen *screen = showSession();
    ASSERT_TRUE(
        waitUntil([&] { return screen->titleLabel()->text() == u"Stock count · Main floor"_s; }));
    EXPECT_TRUE(screen->emptyCard()->isVisible());
    EXPECT_FALSE(screen->noLocationLabel()->isVisible());

    pickCode(screen, u"TF-185"_s);
    QDialog *asked = shownDialogNamed(u"countQuantityDialog"_s);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->findChild<QLineEdit *>(u"countQuantityField"_s)->text(), u"0"_s);
    for (const char *wrong : {"-1", "abc", "", "inf", "1,000"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(answer(asked, u"countQuantityField"_s, QString::fromLatin1(wrong),
                         u"countQuantityOk"_s),
                  u"Enter a non-negative physical on-hand quantity."_s);
    }
    EXPECT_EQ(answer(asked, u"countQuantityField"_s, u"5"_s, u"countQuantityOk"_s), QString());
    ASSERT_EQ(screen->lines().size(), 1);
    const CountLine first = screen->lines().at(0);
    EXPECT_EQ(first.variantId, u"v-2"_s);
    EXPECT_EQ(first.counted, 5);
    ASSERT_TRUE(first.expectedOnHand.has_value()) << "read from the location's levels";
    EXPECT_FALSE(first.batchId);
    EXPECT_TRUE(screen->linesView()->isVisible());
    EXPECT_FALSE(screen->emptyCard()->isVisible());

    // The same variant again: the prompt, not a second line.
    pickCode(screen, u"TF-185"_s);
    QDialog *prompt = shownDialogNamed(u"duplicateCountDialog"_s);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->findChild<QLabel *>(u"duplicateAlready"_s)->text(),
              u"Already counted: 5 units"_s);
    for (const char *wrong : {"-1", "letters", ""}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(answer(prompt, u"duplicateQuantityField"_s, QString::fromLatin1(wrong),
                         u"duplicateMain"_s),
                  u"Enter a valid non-negative number."_s);
    }
    saveSnapshot(screen, u"count_session_duplicate"_s);
    EXPECT_EQ(answer(prompt, u"duplicateQuantityField"_s, u"3"_s, u"duplicateMain"_s), QString());
    EXPECT_EQ(screen->lines().at(0).counted, 8);
    EXPECT_TRUE(waitUntil([&] { return shownSnack(screen).endsWith(u". Total: 8"_s); }))
        << shownSnack(screen).toStdString();

    pickCode(screen, u"TF-185"_s);
    prompt = shownDialogNamed(u"duplicateCountDialog"_s);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(answer(prompt, u"duplicateQuantityField"_s, u"3"_s, u"duplicateReplace"_s),
              QString());
    EXPECT_EQ(screen->lines().size(), 1);
    EXPECT_EQ(screen->lines().at(0).counted, 3);
    EXPECT_EQ(screen->lines().at(0).expectedOnHand, first.expectedOnHand);

    // 2.5 is a count too, through the count button's dialog.
    QListView *view = screen->linesView();
    const QRect row = view->visualRect(screen->lines().index(0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 40 - 55, row.center().y()));
    asked = shownDialogNamed(u"countQuantityDialog"_s);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->windowTitle(), u"Update count"_s);
    EXPECT_EQ(answer(asked, u"countQuantityField"_s, u"2.5"_s, u"countQuantityOk"_s), QString());
    EXPECT_EQ(screen->lines().at(0).counted, 2.5);
    saveSnapshot(screen, u"count_session"_s);
}

TEST_F(StockCountSessionTest, TwoLinesOfAVariantAreSentAsOneAndTheResultsCloseTheScreen)
{
    withoutBatches();
    StockCountSessionScreen *screen = showSession();
    ASSERT_TRUE(waitUntil([&] { return screen->submitButton()->isEnabled(); }));
    // Submit checks before anything is sent.
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return shownSnack(screen) == u"Add at least one line"_s; }));
    CountLine line;
    line.variantId = u"v-1"_s;
    line.productTitle = u"Coconut water"_s;
    line.sku = u"CW-330"_s;
    line.expectedOnHand = 4;
    CountLine other = line;
    screen->lines().appendAll({line, other});
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(screen) ==
               u"Enter a physical count for every line, or remove uncounted lines."_s;
    }));
    screen->lines().setCounted(0, 2);
    screen->lines().setCounted(1, 3);

    // "Review again" sends nothing and leaves both lines.
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    auto *confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->cancelButton()->click();
    drainEvents();
    EXPECT_TRUE(countPosts().isEmpty());
    ASSERT_EQ(screen->lines().size(), 2);

    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirmButton()->click();
    QDialog *results = shownDialogNamed(u"countResultsDialog"_s);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(countPosts().size(), 1);
    EXPECT_EQ(countPosts().first().body,
              R"({"location_id":"loc-11-main","notes":null,"items":[{"variant_id":"v-1",)"
              R"("counted_quantity":5,"expected_on_hand":4,"batch_id":null}]})");
    EXPECT_EQ(screen->lines().lines()[0].counted, 2) << "combining builds the request only";
    EXPECT_EQ(screen->lines().lines()[1].counted, 3);
    const QString variance = results->findChild<QLabel *>(u"countResultVariance"_s)->text();
    EXPECT_EQ(results->findChild<QLabel *>(u"countTotalVariance"_s)->text(),
              u"Total variance: "_s + variance);
    EXPECT_EQ(results->findChild<QLabel *>(u"countResultTitle"_s)->text(),
              u"Coconut water · CW-330"_s);
    QTest::mouseClick(results->findChild<QPushButton *>(u"countResultsDone"_s), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return router->location() == u"/inventory/overview"_s; }));

    // The count set the level and stands first in the adjustment history.
    const auto history = adjustmentsProvider(AdjustmentsFilter{u"loc-11-main"_s});
    const Subscription watching = container.listen(history, [](auto, auto) {});
    ASSERT_TRUE(waitUntil([&] { return container.read(history).valueOrNull() != nullptr; }));
    const InventoryAdjustment &newest = container.read(history).valueOrNull()->data().first();
    EXPECT_EQ(newest.variantId(), u"v-1"_s);
    EXPECT_EQ(newest.quantityAfter(), 5);
    EXPECT_TRUE(newest.referenceId().value_or(QString()).startsWith(u"cnt-"_s));
}

TEST_F(StockCountSessionTest, ANoChangeCountReadsPlusZero)
{
    withoutBatches();
    retail.onJson(
        "POST", u"/api/v1/inventory/counts"_s,
        Json{
            {"data",
             {{"count_id", "C1"},
              {"location_id", "loc-11-main"},
              {"total_variance", 0},
              {"items",
               Json::array(
                   {{{"variant_id", "v-9"}, {"expected", 4}, {"counted", 4}, {"variance", 0}}})}}}},
        201);
    StockCountSessionScreen *screen = showSession();
    screen->lines().append(countedLine(u"v-1"_s, u"Coconut water"_s, 4));
    screen->notesField()->setPlainText(u"  Shelf A  "_s);
    ASSERT_TRUE(waitUntil([&] { return screen->submitButton()->isEnabled(); }));
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    auto *confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirmButton()->click();
    QDialog *results = shownDialogNamed(u"countResultsDialog"_s);
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(countPosts().first().body.contains(R"("notes":"Shelf A")"));
    EXPECT_EQ(results->findChild<QLabel *>(u"countTotalVariance"_s)->text(),
              u"Total variance: +0"_s);
    EXPECT_EQ(results->findChild<QLabel *>(u"countResultVariance"_s)->text(), u"+0"_s);
    // No line of that variant: its id stands in.
    EXPECT_EQ(results->findChild<QLabel *>(u"countResultTitle"_s)->text(), u"v-9"_s);
}

TEST_F(StockCountSessionTest, WithBatchesAnUnbatchedLineAsksForItsBatchAndMerges)
{
    // Demo Mart tracks batches.
    StockCountSessionScreen *screen = showSession();
    ASSERT_TRUE(waitUntil([&] { return screen->submitButton()->isEnabled(); }));
    CountLine batched;
    batched.variantId = u"v-2"_s;
    batched.productTitle = u"Tuna flakes"_s;
    batched.counted = 4;
    batched.expectedOnHand = 6;
    batched.batchId = u"b-1"_s;
    batched.batchNumber = u"LOT-1"_s;
    CountLine loose = batched;
    loose.counted = 2;
    loose.batchId.reset();
    loose.batchNumber.reset();
    screen->lines().appendAll({batched, loose});

    // No batch chosen: the submit stops.
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(screen) == u"Choose a batch for every line before submitting."_s;
    }));
    EXPECT_EQ(batchAsks, QStringList{u"v-2@loc-11-main"_s});
    EXPECT_TRUE(countPosts().isEmpty());

    nextBatch = InventoryBatchSelection{u"b-1"_s, u"LOT-1"_s, 5, 1};
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    auto *confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(shownSnack(screen), u"Combined counts for \"Tuna flakes\" (LOT-1) to 6."_s);
    ASSERT_EQ(screen->lines().size(), 1);
    EXPECT_EQ(screen->lines().at(0).counted, 6);
    confirm->cancelButton()->click();
}

TEST_F(StockCountSessionTest, WhileTheCountIsAppliedBackDoesNothing)
{
    withoutBatches();
    StockCountSessionScreen *screen = showSession();
    screen->lines().append(countedLine(u"v-1"_s, u"Coconut water"_s, 4));
    retail.onFilter(
        "POST", u"/api/v1/inventory/counts"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = std::chrono::seconds(2);
            return answer;
        });
    ASSERT_TRUE(waitUntil([&] { return screen->submitButton()->isEnabled(); }));
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    auto *confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(screen->isBusy());
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    EXPECT_FALSE(screen->addItemButton()->isEnabled());
    EXPECT_FALSE(router->pop());
    EXPECT_EQ(router->location(), u"/inventory/counts/new"_s);
    clock.advance(std::chrono::seconds(3));
    EXPECT_NE(shownDialogNamed(u"countResultsDialog"_s), nullptr);
}

TEST_F(StockCountSessionTest, WithoutAWorkingLocationNothingIsAddedOrSubmitted)
{
    container.notifier(inventoryLocationSelectionProvider)
        ->select(QString::fromLatin1(kAllInventoryLocations));
    StockCountSessionScreen *screen = showSession();
    ASSERT_TRUE(waitUntil([&] { return screen->noLocationLabel()->isVisible(); }));
    EXPECT_EQ(screen->titleLabel()->text(), u"Choose location"_s);
    EXPECT_FALSE(screen->submitButton()->isEnabled());
    QTest::mouseClick(screen->addItemButton(), Qt::LeftButton);
    EXPECT_TRUE(
        waitUntil([&] { return shownSnack(screen) == u"Choose one inventory location first."_s; }));
    EXPECT_EQ(shownTopLevel<VariantPickerDialog>(), nullptr);
}

TEST_F(StockCountSessionTest, APrefillPresetsTheNotesAndItsCardAndLoadsOnce)
{
    StockCountPrefill prefill{u"Back store"_s, {}};
    int loads = 0;
    router->push(u"/inventory/counts/new"_s);
    auto *screen = hold(
        new StockCountSessionScreen(container, router.get(), prefill, {},
                                    [&loads](ProviderContainer &, StockCountPrefill given,
                                             QString location) -> QCoro::Task<QList<CountLine>> {
                                        ++loads;
                                        CountLine line;
                                        line.variantId = u"v-1"_s;
                                        line.productTitle = given.locationName + u'@' + location;
                                        co_return QList<CountLine>{line};
                                    }));
    EXPECT_EQ(screen->notesField()->toPlainText(), u"Recount of lines reversed at Back store"_s);
    ASSERT_NE(screen->prefillCard(), nullptr);
    EXPECT_EQ(screen->prefillCard()->findChild<QLabel *>(u"countPrefillTitle"_s)->text(),
              u"Pre-filled from the count reversed at Back store"_s);
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 1; }));
    EXPECT_EQ(screen->lines().at(0).productTitle, u"Back store@loc-11-main"_s);
    drainEvents();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(screen->isBusy());
}

// The demo manager (PIN 1111) at Kelvra Demo Outlet counts two catalogue items through the
// picker and applies the count; the stock levels of the working location then read the counted
// figures.
TEST_F(StockCountSessionTest, AtTheOutletACountOfTwoItemsSetsTheLevelsShown)
{
    container.overrideProvider(inventoryCatalogueProvider, [](Ref &) {
        return PagedRows<ProductModel>(
            QList<ProductModel>{ProductModel::fromJson(demoCatalogueProduct(u"p-1"_s)),
                                ProductModel::fromJson(demoCatalogueProduct(u"p-2"_s))});
    });
    signInAtTheDemoOutlet();
    StockCountSessionScreen *screen = showSession();
    ASSERT_TRUE(waitUntil([&] {
        return screen->titleLabel()->text() == u"Stock count · Outlet floor"_s;
    })) << screen->titleLabel()->text().toStdString();

    for (const auto &[code, counted] :
         {std::pair{u"CW-330"_s, u"7"_s}, std::pair{u"TF-185"_s, u"40"_s}}) {
        SCOPED_TRACE(code.toStdString());
        pickCode(screen, code);
        QDialog *asked = shownDialogNamed(u"countQuantityDialog"_s);
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(answer(asked, u"countQuantityField"_s, counted, u"countQuantityOk"_s), QString());
    }
    ASSERT_TRUE(waitUntil([&] { return screen->lines().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return screen->submitButton()->isEnabled(); }));
    QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
    auto *confirm = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirmButton()->click();
    QDialog *results = shownDialogNamed(u"countResultsDialog"_s);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(countPosts().size(), 1);
    const Json sent = countPosts().first().json();
    EXPECT_EQ(fieldOf(sent, "location_id"), "loc-12-main");
    EXPECT_EQ(fieldOf(sent, "items").size(), 2u);

    const Subscription watching =
        container.listen(inventoryWorkspaceLevelsProvider, [](auto, auto) {});
    const auto onHandOf = [&](const char *variant) -> std::optional<double> {
        const QList<InventoryLevel> *levels =
            container.read(inventoryWorkspaceLevelsProvider).valueOrNull();
        if (!levels)
            return std::nullopt;
        for (const InventoryLevel &level : *levels)
            if (level.variantId() == QLatin1String(variant) &&
                level.locationId() == u"loc-12-main"_s)
                return level.onHand().toDouble();
        return std::nullopt;
    };
    EXPECT_TRUE(waitUntil([&] { return onHandOf("v-1") == 7 && onHandOf("v-2") == 40; }))
        << onHandOf("v-1").value_or(-1) << " / " << onHandOf("v-2").value_or(-1);
}

} // namespace
} // namespace kelvra::test
