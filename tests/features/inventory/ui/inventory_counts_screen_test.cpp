// The count history offscreen against the demo store: its rows and exports, one count's
// details and CSV, and a reversal into a pre-filled recount, refused or of unknown outcome.

#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/ui/inventory_counts_screen.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "support/json_fields.h"
#include "support/shown_texts.h"
#include "support/temp_home.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/listing_export_button.h"

#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

class InventoryCountsScreenTest : public InventoryScreenFixture {
protected:
    void TearDown() override
    {
        closeScreens();
        router.reset();
        InventoryScreenFixture::TearDown();
    }

    InventoryCountsScreen *showHistory()
    {
        router->push(u"/inventory/counts"_s);
        auto *screen = hold(new InventoryCountsScreen(container, router.get()));
        // The working location (Main floor) is known once the locations load.
        EXPECT_TRUE(waitUntil([&] {
            return container.read(inventoryLocationIdProvider).has_value() &&
                   !screen->list()->isLoadingShown() && !screen->list()->rows().isEmpty();
        })) << screen->list()->errorLabel()->text().toStdString();
        return screen;
    }

    QWidget *rowOf(InventoryCountsScreen *screen, const QString &countId)
    {
        for (QWidget *row : screen->list()->rows()) {
            if (row->property("countId").toString() == countId)
                return row;
        }
        return nullptr;
    }

    static QString rowText(QWidget *row, const QString &name)
    {
        return row->findChild<QLabel *>(name)->text();
    }

    CountDetailDialog *openDetail(InventoryCountsScreen *screen, const QString &countId)
    {
        QWidget *row = rowOf(screen, countId);
        EXPECT_NE(row, nullptr);
        if (!row)
            return nullptr;
        QTest::mouseClick(row, Qt::LeftButton);
        auto *dialog = waitForTopLevel<CountDetailDialog>();
        EXPECT_TRUE(dialog && waitUntil([&] { return dialog->exportButton()->isVisible(); }));
        return dialog;
    }

    ReverseCountDialog *openReversal(CountDetailDialog *detail)
    {
        EXPECT_TRUE(detail->reverseButton()->isVisible());
        QTest::mouseClick(detail->reverseButton(), Qt::LeftButton);
        auto *dialog = waitForTopLevel<ReverseCountDialog>();
        // The locations fill the choice once they load.
        EXPECT_TRUE(dialog && waitUntil([&] { return dialog->locationBox()->count() > 1; }));
        return dialog;
    }

    // "Review reversal", then "Reverse" in the confirmation; its message.
    QString reviewAndReverse(ReverseCountDialog *dialog)
    {
        QTest::mouseClick(dialog->reviewButton(), Qt::LeftButton);
        auto *confirmation = waitForTopLevel<ConfirmDialog>();
        if (!confirmation)
            return {};
        const QStringList texts = shownTexts(confirmation);
        QTest::mouseClick(confirmation->confirmButton(), Qt::LeftButton);
        return texts.join(u'\n');
    }

    QList<RecordedRequest> reversals() const
    {
        return retail.requests("POST", u"/api/v1/inventory/counts/:id/reverse"_s);
    }

    std::unique_ptr<Router> router = makeAppRouter({}, {}, u"/inventory/overview"_s);
};

TEST_F(InventoryCountsScreenTest, RowsTellLinesAndReversalsAndStartNeedsOneWritableLocation)
{
    InventoryCountsScreen *screen = showHistory();
    EXPECT_EQ(screen->list()->rows().size(), 25);
    const struct {
        const char *id;
        const char *title;
        const char *subtitleEnd;
    } cases[] = {
        {"cnt-old-05", "Main floor · 10 lines", " · 3 of 10 lines reversed"},
        {"cnt-old-06", "Main floor · 10 lines", " · Reversed"},
        {"cnt-2", "Main floor · 1 lines", "Net physical variance: -1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        QWidget *row = rowOf(screen, QString::fromUtf8(c.id));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(rowText(row, u"countRowTitle"_s), QString::fromUtf8(c.title));
        EXPECT_TRUE(rowText(row, u"countRowSubtitle"_s).endsWith(QString::fromUtf8(c.subtitleEnd)))
            << rowText(row, u"countRowSubtitle"_s).toStdString();
        EXPECT_FALSE(rowText(row, u"countRowCreated"_s).isEmpty());
    }
    EXPECT_TRUE(screen->startButton()->isEnabled());
    EXPECT_FALSE(saveSnapshot(screen, u"counts_history"_s).isEmpty());

    // The export follows the working location; "all" sends none and allows no count.
    screen->exportButton()->startExport(u"csv"_s);
    ASSERT_TRUE(waitUntil([&] { return !screen->exportButton()->lastSavedPath().isEmpty(); }, 5s));
    const QList<RecordedRequest> lists = retail.requests("GET", u"/api/v1/inventory/counts"_s);
    ASSERT_FALSE(lists.isEmpty());
    const RecordedRequest exported = lists.last();
    EXPECT_EQ(exported.queryValue(u"format"_s), u"csv"_s);
    EXPECT_EQ(exported.queryValue(u"location_id"_s), u"loc-11-main"_s);
    EXPECT_EQ(QFileInfo(screen->exportButton()->lastSavedPath()).fileName(), u"stock_counts.csv"_s);

    container.notifier(inventoryLocationSelectionProvider)
        ->select(QString::fromLatin1(kAllInventoryLocations));
    drainEvents();
    EXPECT_FALSE(screen->startButton()->isEnabled());
    EXPECT_TRUE(screen->exportButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !screen->list()->rows().isEmpty(); }));
    EXPECT_EQ(screen->list()->page(), 1);

    // Back at one location, a staff member without the right to write may not start one.
    container.notifier(inventoryLocationSelectionProvider)->select(u"loc-11-main"_s);
    auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "11", .name = "Kelvra Demo Mart"}),
                         .staff = StaffModel({.id = "502", .name = "Clerk", .role = "cashier"}),
                         .selectedStoreBackend = StoreBackend::retail}));
    drainEvents();
    EXPECT_FALSE(screen->startButton()->isEnabled());
}

TEST_F(InventoryCountsScreenTest, ADetailOffersReversalOnlyOfLinesLeftToUndoAndSavesItsCsv)
{
    InventoryCountsScreen *screen = showHistory();
    CountDetailDialog *whole = openDetail(screen, u"cnt-old-06"_s);
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->reverseButton()->isVisible());
    const QList<QLabel *> struck =
        whole->linesHost()->findChildren<QLabel *>(u"countLineVariance"_s);
    ASSERT_EQ(struck.size(), 10);
    EXPECT_TRUE(struck[0]->font().strikeOut());
    EXPECT_TRUE(whole->linesHost()
                    ->findChild<QLabel *>(u"countDetailHeader"_s)
                    ->text()
                    .startsWith(u"Main floor · Demo manager\n"_s));
    QTest::mouseClick(whole->closeButton(), Qt::LeftButton);
    drainEvents();

    CountDetailDialog *part = openDetail(screen, u"cnt-old-05"_s);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->reverseButton()->isVisible());
    QTest::mouseClick(part->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !part->savedPath().isEmpty(); }, 5s));
    // The server names the file; the first 8 characters of the id are the fallback.
    EXPECT_EQ(QFileInfo(part->savedPath()).fileName(), u"stock_count_cnt-old-05.csv"_s);
    EXPECT_EQ(QFileInfo(part->savedPath()).absolutePath(),
              QDir(tempHome() + u"/Downloads"_s).absolutePath());

    retail.onJson("GET", u"/api/v1/inventory/counts/:id"_s, {{"message", "Exports are off"}}, 403);
    QTest::mouseClick(part->exportButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return shownSnack(part).startsWith(u"Export failed: "_s); }, 5s))
        << shownSnack(part).toStdString();

    // A count that cannot be read says so and reads again on "Retry".
    QTest::mouseClick(part->closeButton(), Qt::LeftButton);
    drainEvents();
    retail.onJson("GET", u"/api/v1/inventory/counts/:id"_s, {{"message", "Not found"}}, 404);
    QTest::mouseClick(rowOf(screen, u"cnt-old-07"_s), Qt::LeftButton);
    auto *failed = waitForTopLevel<CountDetailDialog>();
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(waitUntil([&] { return failed->retryButton()->isVisible(); }));
    EXPECT_TRUE(failed->errorLabel()->text().startsWith(u"Unable to load count: "_s));
    EXPECT_FALSE(failed->exportButton()->isVisible());
    const int reads = retail.count("GET", u"/api/v1/inventory/counts/:id"_s);
    QTest::mouseClick(failed->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil(
        [&] { return retail.count("GET", u"/api/v1/inventory/counts/:id"_s) == reads + 1; }));
}

TEST_F(InventoryCountsScreenTest, AReversalToAnotherLocationOpensItsRecountThere)
{
    InventoryCountsScreen *screen = showHistory();
    CountDetailDialog *detail = openDetail(screen, u"cnt-old-05"_s);
    ASSERT_NE(detail, nullptr);
    ReverseCountDialog *dialog = openReversal(detail);
    ASSERT_NE(dialog, nullptr);
    // Seven lines are left; the count's own location is never offered.
    ASSERT_EQ(dialog->lineBoxes().size(), 7);
    EXPECT_EQ(dialog->selectAllBox()->text(), u"7 of 7 lines selected"_s);
    EXPECT_EQ(dialog->locationBox()->itemText(0), u"Reverse only"_s);
    EXPECT_EQ(dialog->locationBox()->findText(u"Main floor"_s), -1);
    const int back = dialog->locationBox()->findText(u"Back store"_s);
    ASSERT_GT(back, 0);

    // Every line cleared, nothing can be reviewed; one back in, the box is mixed.
    dialog->selectAllBox()->click();
    EXPECT_EQ(dialog->selectAllBox()->checkState(), Qt::Unchecked);
    EXPECT_FALSE(dialog->reviewButton()->isEnabled());
    for (int at : {0, 1})
        QTest::mouseClick(dialog->lineBoxes()[at], Qt::LeftButton);
    EXPECT_EQ(dialog->selectAllBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog->selectAllBox()->text(), u"2 of 7 lines selected"_s);
    EXPECT_TRUE(dialog->reviewButton()->isEnabled());
    dialog->locationBox()->setCurrentIndex(back);
    dialog->reasonField()->setText(u"  x "_s);
    EXPECT_FALSE(saveOverHost(screen, dialog, u"count_reversal"_s).isEmpty());

    const QString asked = reviewAndReverse(dialog);
    EXPECT_TRUE(asked.contains(u"Undo the count variance of 2 line(s) at Main floor."_s))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains(u"Your inventory working location then switches to Back store"_s));
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/inventory/counts/new"_s; }));

    ASSERT_EQ(reversals().size(), 1);
    const RecordedRequest sent = reversals()[0];
    EXPECT_EQ(sent.path, u"/api/v1/inventory/counts/cnt-old-05/reverse"_s);
    EXPECT_EQ(sent.json(),
              (Json{{"adjustment_ids", Json::array({"adj-cnt-old-05-4", "adj-cnt-old-05-5"})},
                    {"recount_location_id", "loc-11-back"},
                    {"notes", "x"}}));
    EXPECT_FALSE(sent.header("idempotency-key").isEmpty());
    EXPECT_EQ(container.read(inventoryLocationSelectionProvider), u"loc-11-back"_s);
    const auto *prefill = std::any_cast<StockCountPrefill>(&router->state().extra);
    ASSERT_NE(prefill, nullptr);
    EXPECT_EQ(prefill->locationName, u"Main floor"_s);
    ASSERT_EQ(prefill->lines.size(), 2);
    EXPECT_EQ(prefill->lines[0].adjustmentId(), u"adj-cnt-old-05-4"_s);
    EXPECT_EQ(shownSnack(screen->window()), u"Reversed 2 count line(s) at Main floor."_s);
    EXPECT_EQ(shownTopLevel<CountDetailDialog>(), nullptr);
}

TEST_F(InventoryCountsScreenTest, ReverseOnlyOpensNothingAndARefusalChangesNothing)
{
    InventoryCountsScreen *screen = showHistory();
    CountDetailDialog *detail = openDetail(screen, u"cnt-2"_s);
    ASSERT_NE(detail, nullptr);
    ReverseCountDialog *dialog = openReversal(detail);
    ASSERT_NE(dialog, nullptr);
    // The first attempt is refused; the next goes through as the server would answer it.
    auto refusals = std::make_shared<int>(1);
    retail.onFilter(
        "POST", u"/api/v1/inventory/counts/:id/reverse"_s,
        [refusals](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if ((*refusals)-- > 0)
                return FakeResponse::json(422,
                                          Json{{"message", "A chosen line cannot be reversed."}});
            return next();
        });
    dialog->reasonField()->setText(u"   "_s);
    const QString asked = reviewAndReverse(dialog);
    EXPECT_FALSE(asked.contains(u"switches to"_s)) << asked.toStdString();
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(screen->window()) ==
               u"No count lines were reversed: A chosen line cannot be reversed."_s;
    })) << shownSnack(screen->window()).toStdString();
    ASSERT_EQ(reversals().size(), 1);
    // Spaces alone are no reason; reverse only names no location.
    EXPECT_EQ(reversals()[0].json(), (Json{{"adjustment_ids", Json::array({"adj-cnt-2"})}}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->reviewButton()->isEnabled());
    EXPECT_EQ(dialog->selectAllBox()->checkState(), Qt::Checked);
    EXPECT_FALSE(container.read(inventoryLocationSelectionProvider).has_value());

    reviewAndReverse(dialog);
    EXPECT_TRUE(waitUntil([&] { return shownTopLevel<CountDetailDialog>() == nullptr; }));
    EXPECT_EQ(shownSnack(screen->window()), u"Reversed 1 count line(s) at Main floor."_s);
    EXPECT_EQ(router->location(), u"/inventory/counts"_s);
    EXPECT_FALSE(container.read(inventoryLocationSelectionProvider).has_value());
}

TEST_F(InventoryCountsScreenTest, AReversalOfUnknownOutcomeSaysFailedRereadsAndHoldsTheDialog)
{
    InventoryCountsScreen *screen = showHistory();
    CountDetailDialog *detail = openDetail(screen, u"cnt-2"_s);
    ASSERT_NE(detail, nullptr);
    ReverseCountDialog *dialog = openReversal(detail);
    ASSERT_NE(dialog, nullptr);
    retail.on("POST", u"/api/v1/inventory/counts/:id/reverse"_s,
              FakeResponse::json(500, Json{{"message", "Server Error"}}).withDelay(600ms));
    const int listReads = retail.count("GET", u"/api/v1/inventory/counts"_s);
    const int detailReads = retail.count("GET", u"/api/v1/inventory/counts/:id"_s);
    reviewAndReverse(dialog);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    // Neither Escape nor Cancel leaves while the call runs.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->locationBox()->isEnabled());

    // The answer comes once the clock passes its delay (and any retry's).
    EXPECT_TRUE(waitUntil([&] {
        clock.advance(600ms);
        return shownSnack(screen->window()).startsWith(u"Failed: "_s);
    })) << shownSnack(screen->window()).toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->cancelButton()->isEnabled());
    EXPECT_TRUE(waitUntil([&] {
        return retail.count("GET", u"/api/v1/inventory/counts"_s) > listReads &&
               retail.count("GET", u"/api/v1/inventory/counts/:id"_s) > detailReads;
    }));

    // Sent again, it is the same request: the server answers it once.
    retail.on("POST", u"/api/v1/inventory/counts/:id/reverse"_s,
              FakeResponse::json(200, Json{{"data",
                                            {{"count_id", "cnt-2"},
                                             {"location_id", "loc-11-main"},
                                             {"location_name", "Main floor"},
                                             {"items", Json::array()}}}}));
    reviewAndReverse(dialog);
    EXPECT_TRUE(waitUntil([&] { return shownTopLevel<CountDetailDialog>() == nullptr; }));
    ASSERT_EQ(reversals().size(), 2);
    EXPECT_FALSE(reversals()[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(reversals()[1].header("idempotency-key"), reversals()[0].header("idempotency-key"));
}

} // namespace
} // namespace kelvra::test
