// The profitability and sale details entries over loopback on the test clock: a new period on
// page 3 asks once, for page 1; a product page keeps its own source, search and page while the
// period stays the screen's; the batch and expense files carry what their sections show; and a
// store switch forgets the variant and page choices; the refresh reloads every shown report.

#include "features/reports/state/report_profit_provider.h"
#include "features/reports/state/report_stock_provider.h"

#include "data/api/endpoints/reports_api.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/network_access.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kSaleProfitabilityRoute = u"/api/v1/reports/sale-profitability"_s;

Json saleProfitabilityPage(int page)
{
    return Json{{"data",
                 {{"totals", {{"events", 120}}},
                  {"pagination", {{"current_page", page}, {"last_page", 3}, {"total", 120}}},
                  {"lines", Json::array()}}}};
}

class ReportProfitProviderTest : public RetailClientFixture {
protected:
    ReportProfitProviderTest()
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        backend.on("GET", kSaleProfitabilityRoute,
                   [](const RecordedRequest &request, const RouteParams &) {
                       return FakeResponse::json(
                           200, saleProfitabilityPage(request.queryValue(u"page"_s).toInt()));
                   });
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(reportsApiProvider,
                                   [this](Ref &) { return std::make_shared<ReportsApi>(client); });
    }
    void settle(const SaleProfitabilityScope &scope)
    {
        drainEvents(3);
        EXPECT_TRUE(waitUntil([&scope] { return !scope.report().isLoading(); }));
        drainEvents(3);
    }
    int sent() const { return backend.count("GET", kSaleProfitabilityRoute); }
    RecordedRequest last() const { return backend.requests("GET", kSaleProfitabilityRoute).last(); }

    ProviderContainer container;
};

} // namespace

TEST_F(ReportProfitProviderTest, ANewPeriodOnPageThreeAsksOnceForPageOne)
{
    for (const bool onPage : {false, true}) {
        SCOPED_TRACE(onPage ? "a product page" : "the screen");
        container.notifier(reportRangeProvider)->set(ReportRange::last7Days);
        auto scope = onPage ? std::make_unique<SaleProfitabilityScope>(
                                  container, SaleProfitabilityQuery{.variantId = u"42"_s})
                            : std::make_unique<SaleProfitabilityScope>(container);
        settle(*scope);
        scope->goToPage(3);
        settle(*scope);
        EXPECT_EQ(last().queryValue(u"page"_s), u"3"_s);
        const int before = sent();
        container.notifier(reportRangeProvider)->set(ReportRange::last30Days);
        settle(*scope);
        EXPECT_EQ(sent(), before + 1);
        EXPECT_EQ(last().queryValue(u"page"_s), u"1"_s);
        EXPECT_EQ(last().queryValue(u"from"_s), u"2024-04-21"_s);
        EXPECT_EQ(scope->query().page, 1);
        // A filter starts on page 1 too, again with one request.
        scope->goToPage(2);
        settle(*scope);
        scope->chooseEvent(u"refund"_s);
        settle(*scope);
        EXPECT_EQ(last().queryValue(u"page"_s), u"1"_s);
        EXPECT_EQ(last().queryValue(u"event_type"_s), u"refund"_s);
        container.notifier(reportSaleProfitabilityEventProvider)->set(u"all"_s);
    }
}

TEST_F(ReportProfitProviderTest, AProductPageKeepsItsOwnChoicesAndSharesThePeriod)
{
    SaleProfitabilityScope page(container, SaleProfitabilityQuery{.variantId = u"42"_s});
    settle(page);
    EXPECT_EQ(last().queryValue(u"variant_id"_s), u"42"_s);
    EXPECT_FALSE(last().hasQueryItem(u"search"_s));
    EXPECT_EQ(last().queryValue(u"source"_s), u"all"_s);

    page.chooseSource(u"online"_s);
    page.submitSearch(u"  tee  "_s);
    settle(page);
    EXPECT_EQ(last().queryValue(u"source"_s), u"online"_s);
    EXPECT_EQ(last().queryValue(u"search"_s), u"tee"_s);
    EXPECT_EQ(container.read(reportSourceProvider), u"all"_s) << "the screen's source stays";
    EXPECT_EQ(container.read(reportSaleProfitabilitySearchProvider), QString());
    EXPECT_EQ(container.read(reportSaleProfitabilityVariantProvider), std::nullopt);

    // The toolbar's keys: the search trimmed, the page's own source and variant.
    const QList<QPair<QString, QString>> keys = page.toolbarParams().sent();
    EXPECT_EQ(keys, (QList<QPair<QString, QString>>{{u"source"_s, u"online"_s},
                                                    {u"search"_s, u"tee"_s},
                                                    {u"event_type"_s, u"all"_s},
                                                    {u"variant_id"_s, u"42"_s}}));
    SaleProfitabilityScope screen(container);
    container.notifier(reportSaleProfitabilitySearchProvider)->set(u"   "_s);
    EXPECT_EQ(
        screen.toolbarParams().sent(),
        (QList<QPair<QString, QString>>{{u"source"_s, u"all"_s}, {u"event_type"_s, u"all"_s}}));
}

TEST_F(ReportProfitProviderTest, TheSectionFilesCarryWhatTheSectionsShow)
{
    container.notifier(reportRangeProvider)->set(ReportRange::last30Days);
    EXPECT_EQ(
        reportBatchProfitabilityExportParams(container).sent(),
        (QList<QPair<QString, QString>>{{u"from"_s, u"2024-04-21"_s}, {u"to"_s, u"2024-05-20"_s}}));
    container.notifier(reportBatchProfitabilityVariantProvider)->set(u"42"_s);
    EXPECT_EQ(reportBatchProfitabilityExportParams(container).sent().value(2),
              (QPair<QString, QString>{u"variant_id"_s, u"42"_s}));

    container.notifier(reportExpenseStatusProvider)->set(u"voided"_s);
    container.notifier(reportExpenseVendorProvider)->set(u"v-3"_s);
    EXPECT_EQ(reportExpensesExportParams(container).sent(),
              (QList<QPair<QString, QString>>{{u"from"_s, u"2024-04-21"_s},
                                              {u"to"_s, u"2024-05-20"_s},
                                              {u"vendor_id"_s, u"v-3"_s},
                                              {u"status"_s, u"voided"_s}}));
}

TEST_F(ReportProfitProviderTest, AStoreSwitchForgetsTheStoresIds)
{
    container.notifier(reportSaleProfitabilityVariantProvider)->set(u"42"_s);
    container.notifier(reportSaleProfitabilityPageProvider)->set(3);
    container.notifier(reportBatchProfitabilityVariantProvider)->set(u"42"_s);
    container.notifier(reportInventoryLocationProvider)->set(u"loc-11-main"_s);
    container.notifier(reportStockMovementsVariantProvider)->set(u"v-31"_s);
    container.notifier(reportStockMovementsLocationProvider)->set(u"loc-11-main"_s);
    container.notifier(reportReconciliationLocationProvider)->set(u"loc-11-main"_s);
    container.notifier(reportReconciliationVariantProvider)->set(u"v-31"_s);
    container.notifier(reportExpenseLocationProvider)->set(u"loc-11-main"_s);
    container.notifier(reportExpenseCategoryProvider)->set(u"c-1"_s);
    container.notifier(reportExpenseVendorProvider)->set(u"v-1"_s);
    container.notifier(reportExpenseStatusProvider)->set(u"paid"_s);

    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));

    EXPECT_EQ(container.read(reportSaleProfitabilityVariantProvider), std::nullopt);
    EXPECT_EQ(container.read(reportSaleProfitabilityPageProvider), 1);
    EXPECT_EQ(container.read(reportBatchProfitabilityVariantProvider), std::nullopt);
    EXPECT_EQ(container.read(reportInventoryLocationProvider), std::nullopt);
    EXPECT_EQ(container.read(reportStockMovementsVariantProvider), QString());
    EXPECT_EQ(container.read(reportStockMovementsLocationProvider), std::nullopt);
    EXPECT_EQ(container.read(reportReconciliationLocationProvider), std::nullopt);
    EXPECT_EQ(container.read(reportReconciliationVariantProvider), std::nullopt);
    EXPECT_EQ(container.read(reportExpenseLocationProvider), std::nullopt);
    EXPECT_EQ(container.read(reportExpenseCategoryProvider), std::nullopt);
    EXPECT_EQ(container.read(reportExpenseVendorProvider), std::nullopt);
    EXPECT_EQ(container.read(reportExpenseStatusProvider), std::optional<QString>(u"paid"_s))
        << "a status is no store's id";
}

TEST_F(ReportProfitProviderTest, TheRefreshReloadsEveryShownReportOfTheseTabs)
{
    backend.onJson(
        "GET", u"/api/v1/reports/*"_s,
        Json{{"data",
              {{"totals", Json::object()}, {"items", Json::array()}, {"lines", Json::array()}}}});
    backend.onJson(
        "GET", u"/api/v1/reports/inventory/*"_s,
        Json{{"data",
              {{"totals", Json::object()}, {"items", Json::array()}, {"lines", Json::array()}}}});
    container.notifier(reportStockMovementsVariantProvider)->set(u"v-31"_s);
    std::vector<Subscription> shown;
    const auto show = [&](const auto &provider) {
        shown.push_back(container.listen(provider, [](const auto *, const auto &) {}));
    };
    show(reportProfitMarginProvider);
    show(reportBatchProfitabilityProvider);
    show(reportSaleProfitabilityProvider);
    show(reportSaleProfitabilityForProvider(SaleProfitabilityRequest{
        SaleProfitabilityQuery{.variantId = u"42"_s}, container.read(reportDateRangeProvider)}));
    show(reportInventoryValuationProvider);
    show(reportInventoryExpiryProvider);
    show(reportInventoryLowStockProvider);
    show(reportInventoryOutOfStockProvider);
    show(reportInventoryByCollectionProvider);
    show(reportInventoryByTagProvider);
    show(reportInventoryDeadStockProvider);
    show(reportStockMovementsProvider);
    show(reportInventoryReconciliationProvider);
    show(reportExpensesProvider);
    const auto settled = [] {
        drainEvents(3);
        return repliesInFlight() == 0;
    };
    ASSERT_TRUE(waitUntil(settled));
    const int first = int(backend.requests().size());
    EXPECT_EQ(first, 14);

    invalidateAllReports(container);
    ASSERT_TRUE(
        waitUntil([&] { return settled() && int(backend.requests().size()) == 2 * first; }));
    QStringList again;
    for (const RecordedRequest &request : backend.requests().mid(first))
        again << request.path.mid(16);
    again.sort();
    EXPECT_EQ(again,
              (QStringList{u"batch-profitability"_s, u"expenses"_s, u"inventory/by-collection"_s,
                           u"inventory/by-tag"_s, u"inventory/dead-stock"_s, u"inventory/expiry"_s,
                           u"inventory/low-stock"_s, u"inventory/out-of-stock"_s,
                           u"inventory/reconciliation"_s, u"inventory/stock-movements"_s,
                           u"inventory/valuation"_s, u"profit-margin"_s, u"sale-profitability"_s,
                           u"sale-profitability"_s}));
}
