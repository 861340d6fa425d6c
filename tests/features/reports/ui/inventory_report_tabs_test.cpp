// The Inventory and Reconciliation tabs over the demo backend at Kelvra Demo Mart: the seven
// stock reports on opening and no ledger, the switch and the period reloading only theirs, the
// valuation's warnings, the ledger's variant and its file, the location drop-down within the
// store's list, and a row's own movement evidence.

#include "data/api/endpoints/pos_api.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/location_repository.h"
#include "features/reports/state/report_stock_provider.h"
#include "features/reports/ui/inventory_reconciliation_tab.h"
#include "features/reports/ui/inventory_reports_tab.h"
#include "features/reports/ui/stock_profit_reports_fixture.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/location_repository_provider.h"
#include "session/selected_location_notifier.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class InventoryReportTabsTest : public StockProfitReportsFixture {
protected:
    InventoryReportTabsTest()
    {
        // The mart's two locations, as the store's location list answers them; the list is
        // asked of the backend (the loopback is reachable).
        retail.onJson(
            "GET", u"/api/v1/inventory/locations"_s,
            Json{{"data", Json::array({Json{{"id", "loc-11-main"}, {"name", "Main floor"}},
                                       Json{{"id", "loc-11-back"}, {"name", "Back store"}}})}});
        container.overrideProvider(locationRepositoryProvider, [](Ref &ref) {
            return std::make_shared<LocationRepository>(
                [] { return true; }, ref.read(databaseProvider), ref.read(posApiProvider),
                *ref.read(clockProvider));
        });
    }
    QStringList stockGets() const
    {
        QStringList sent;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.path.startsWith(u"/api/v1/reports/inventory/"_s))
                sent << request.path.mid(26) + u'?' + QString::fromUtf8(request.rawQuery);
        }
        return sent;
    }
};

} // namespace

TEST_F(InventoryReportTabsTest, OpeningAsksTheSevenReportsAndEachFilterOnlyItsOwn)
{
    ReportsScreen *screen = showScreen();
    auto *tab = open<InventoryReportsTab>(screen, u"Inventory"_s);
    ASSERT_NE(tab, nullptr);
    QStringList opened = stockGets();
    opened.sort();
    EXPECT_EQ(opened,
              (QStringList{u"by-collection?"_s, u"by-tag?"_s, u"dead-stock?days=90&limit=200"_s,
                           u"expiry?horizon_days=90"_s, u"low-stock?limit=200"_s,
                           u"out-of-stock?limit=500"_s, u"valuation?"_s}));

    // The valuation's warnings: the NRV note, four alerts, ten of the twelve error lines.
    EXPECT_EQ(labels(tab, "valuationNote").size(), 1);
    EXPECT_EQ(labels(tab, "valuationAlert").size(), 4);
    EXPECT_EQ(labels(tab, "valuationErrorDetail").size(), 10);
    EXPECT_EQ(labels(tab, "valuationErrorDetail").value(0),
              u"Loose dates · By weight 1: Stock unit \"pack\" has no weight"_s);
    saveSnapshot(window.get(), u"report_inventory"_s);

    // The switch reloads exactly the three it widens.
    const int before = int(stockGets().size());
    QTest::mouseClick(tab->findChild<QCheckBox *>(u"inventoryIncludeInactive"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled(tab) && stockGets().size() > before; }));
    drainEvents(5);
    QStringList widened = stockGets().mid(before);
    widened.sort();
    EXPECT_EQ(widened, (QStringList{u"by-collection?include_inactive=true"_s,
                                    u"by-tag?include_inactive=true"_s,
                                    u"out-of-stock?include_inactive=true&limit=500"_s}));

    // A new period: nothing while no variant is set, then only the ledger.
    const int quiet = int(stockGets().size());
    QTest::mouseClick(tab->findChild<QPushButton *>(u"reportRange_30d"_s), Qt::LeftButton);
    drainEvents(5);
    ASSERT_TRUE(waitUntil([&] { return settled(tab); }));
    EXPECT_EQ(stockGets().size(), quiet);
    StockMovementsSection *ledger = tab->stockMovements();
    EXPECT_FALSE(ledger->csvButton()->isEnabled());
    QTest::keyClicks(ledger->variantField(), u" v-31 "_s);
    QTest::keyClick(ledger->variantField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return settled(tab) && stockGets().size() == quiet + 1; }));
    EXPECT_EQ(stockGets().last(),
              u"stock-movements?variant_id=v-31&from=2024-04-21&to=2024-05-20"_s);
    QTest::mouseClick(tab->findChild<QPushButton *>(u"reportRange_7d"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled(tab) && stockGets().size() == quiet + 2; }));
    drainEvents(5);
    EXPECT_EQ(stockGets().size(), quiet + 2);
    EXPECT_TRUE(
        stockGets().last().startsWith(u"stock-movements?variant_id=v-31&from=2024-05-14"_s));
}

TEST_F(InventoryReportTabsTest, TheLedgerAsksOnlyForAVariantAndItsFileCarriesWhatItShows)
{
    ReportsScreen *screen = showScreen();
    auto *tab = open<InventoryReportsTab>(screen, u"Inventory"_s);
    ASSERT_NE(tab, nullptr);
    StockMovementsSection *ledger = tab->stockMovements();
    QPushButton *load = ledger->findChild<QPushButton *>(u"stockMovementsLoad"_s);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(labels(ledger, "stockMovementsHint"),
              QStringList{u"Enter a variant ID to load its stock movements."_s});

    // Blanks only: nothing asked, the file stays off.
    QTest::keyClicks(ledger->variantField(), u"   "_s);
    QTest::mouseClick(load, Qt::LeftButton);
    drainEvents(5);
    EXPECT_EQ(gets(u"inventory/stock-movements"_s), 0);
    EXPECT_FALSE(ledger->csvButton()->isEnabled());

    // "Load" twice fetches twice.
    ledger->variantField()->setText(u"v-31"_s);
    ledger->locationField()->setText(u" loc-11-main "_s);
    QTest::mouseClick(load, Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return settled(tab) && gets(u"inventory/stock-movements"_s) == 1; }));
    QTest::mouseClick(load, Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return settled(tab) && gets(u"inventory/stock-movements"_s) == 2; }));
    EXPECT_EQ(lastGet(u"inventory/stock-movements"_s).rawQuery,
              QByteArray("variant_id=v-31&location_id=loc-11-main&from=2024-05-14&to=2024-05-20"));
    EXPECT_TRUE(ledger->csvButton()->isEnabled());
    SimpleTable *movements = tableIn(ledger, u"Stock Movements (Kardex)"_s);
    ASSERT_TRUE(movements && movements->model());
    EXPECT_EQ(movements->model()->rowCount(), 3);
    EXPECT_EQ(labels(ledger, "kpiValue"), (QStringList{u"50"_s, u"65"_s}));

    // A location typed but not loaded is not what the table shows: the file sends the loaded
    // one, with the period.
    ledger->locationField()->setText(u"loc-11-back"_s);
    QTest::mouseClick(ledger->csvButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return downloads().size() == 1; }));
    EXPECT_EQ(lastGet(u"inventory/stock-movements"_s).rawQuery,
              QByteArray("variant_id=v-31&location_id=loc-11-main&from=2024-05-14&to=2024-05-20&"
                         "format=csv"));
}

TEST_F(InventoryReportTabsTest, ReconciliationFiltersByTheStoresLocationsAndShowsARowsEvidence)
{
    ReportsScreen *screen = showScreen();
    auto *tab = open<InventoryReconciliationTab>(screen, u"Reconciliation"_s);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tab->locations() != nullptr; }));
    EXPECT_EQ(tab->locations()->count(), 3);
    EXPECT_EQ(tab->locations()->itemText(0), u"All locations"_s);
    EXPECT_FALSE(lastGet(u"inventory/reconciliation"_s).hasQueryItem(u"location_id"_s));
    SimpleTable *sources = tableIn(tab, u"Physical stock sources by location"_s);
    ASSERT_TRUE(sources && sources->model());
    ASSERT_EQ(sources->model()->rowCount(), 3);
    EXPECT_EQ(row(sources, 2).value(5), u"2.1235"_s);
    EXPECT_EQ(row(sources, 0).value(14), u"None recorded"_s);
    EXPECT_EQ(row(sources, 2).value(14), u"Mismatch"_s);
    saveSnapshot(window.get(), u"report_reconciliation"_s);

    // The first row's evidence: its own two movements, not the back store's or the dates'.
    tab->showDetails(0);
    auto *dialog = window->findChild<QDialog *>(u"reconciliationDialog"_s);
    ASSERT_NE(dialog, nullptr);
    const QStringList lines = dialog->findChild<QPlainTextEdit *>()->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 14);
    EXPECT_TRUE(lines[12].contains(u"location_id: loc-11-main"_s) && lines[12].contains(u"v-31"_s));
    EXPECT_TRUE(lines[13].contains(u"quantity_delta: -18"_s));
    saveSnapshot(dialog, u"report_reconciliation_evidence"_s);
    dialog->reject();
    drainEvents();

    QComboBox *locations = tab->locations();
    locations->setCurrentIndex(locations->findText(u"Main floor"_s));
    Q_EMIT locations->activated(locations->currentIndex());
    ASSERT_TRUE(waitUntil([&] {
        return settled(tab) &&
               lastGet(u"inventory/reconciliation"_s).queryValue(u"location_id"_s) ==
                   u"loc-11-main"_s;
    }));
    ASSERT_TRUE(waitUntil([&] { return tab->locations() != nullptr; }));
    locations = tab->locations();
    locations->setCurrentIndex(0);
    Q_EMIT locations->activated(0);
    ASSERT_TRUE(waitUntil([&] {
        return settled(tab) &&
               !lastGet(u"inventory/reconciliation"_s).hasQueryItem(u"location_id"_s);
    }));
}

TEST_F(InventoryReportTabsTest, FailedLocationsOfferARetryAndAnotherStoresIdIsNeverKept)
{
    retail.onJson("GET", u"/api/v1/inventory/locations"_s, Json{{"message", "Down for a moment."}},
                  503);
    ReportsScreen *screen = showScreen();
    auto *tab = open<InventoryReconciliationTab>(screen, u"Reconciliation"_s);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        return tab->findChild<QPushButton *>(u"reconciliationRetryLocations"_s) != nullptr;
    }));
    EXPECT_EQ(tab->findChild<QPushButton *>(u"reconciliationRetryLocations"_s)->text(),
              u"Retry locations"_s);
    EXPECT_EQ(gets(u"inventory/reconciliation"_s), 1) << "the report loads all the same";
    EXPECT_NE(tableIn(tab, u"Physical stock sources by location"_s), nullptr);

    // A choice this store's list does not hold is dropped, from the drop-down and the request.
    container.notifier(reportReconciliationLocationProvider)->set(u"loc-12-main"_s);
    retail.onJson(
        "GET", u"/api/v1/inventory/locations"_s,
        Json{{"data", Json::array({Json{{"id", "loc-11-main"}, {"name", "Main floor"}}})}});
    QTest::mouseClick(tab->findChild<QPushButton *>(u"reconciliationRetryLocations"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return tab->locations() != nullptr && settled(tab); }));
    EXPECT_EQ(container.read(reportReconciliationLocationProvider), std::nullopt);
    EXPECT_EQ(tab->locations()->currentIndex(), 0);
    drainEvents(5);
    EXPECT_FALSE(lastGet(u"inventory/reconciliation"_s).hasQueryItem(u"location_id"_s));
}
