// The sales by product report's choices and entry over loopback on the test clock: no source
// is ever sent, the zero-sale products only while ticked (by variant too), the status and the
// typed filters only when given, a clear keeps grouping, sort and page size, and the export's
// parameters come from the applied choices.

#include "features/reports/state/report_sales_by_product_provider.h"

#include "data/api/endpoints/reports_api.h"
#include "features/reports/state/reports_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kSalesByProductRoute = u"/api/v1/reports/sales-by-product"_s;

class ReportSalesByProductProviderTest : public RetailClientFixture {
protected:
    ReportSalesByProductProviderTest()
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        backend.onJson("GET", kSalesByProductRoute, Json{{"data", Json::object()}});
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(reportsApiProvider,
                                   [this](Ref &) { return std::make_shared<ReportsApi>(client); });
        shown = container.listen(reportSalesByProductProvider, [](const auto *, const auto &) {});
        settle();
    }
    void settle()
    {
        drainEvents(3);
        EXPECT_TRUE(waitUntil(
            [this] { return !container.read(reportSalesByProductProvider).isLoading(); }));
    }
    int sent() const { return backend.count("GET", kSalesByProductRoute); }
    QByteArray lastQuery() const
    {
        return backend.requests("GET", kSalesByProductRoute).last().rawQuery;
    }

    ProviderContainer container;
    Subscription shown;
};

} // namespace

TEST_F(ReportSalesByProductProviderTest, NoSourceAndTheZeroSaleProductsOnlyWhileTicked)
{
    EXPECT_EQ(lastQuery(), QByteArray("from=2024-05-14&to=2024-05-20&group_by=product&"
                                      "sort=revenue&direction=desc&page=1&per_page=50"));
    // Another tab's source reloads nothing here.
    const int before = sent();
    container.notifier(reportSourceProvider)->set(u"pos"_s);
    settle();
    EXPECT_EQ(sent(), before);

    container.notifier(reportSalesByProductIncludeZeroProvider)->set(true);
    container.notifier(reportSalesByProductGroupProvider)->set(u"variant"_s);
    container.notifier(reportSalesByProductStatusProvider)->set(u"draft"_s);
    applyReportSalesByProductFilters(container, u" tea "_s, u"  "_s, u"Acme"_s, QString());
    settle();
    EXPECT_EQ(sent(), before + 1) << "one request for the choices made together";
    EXPECT_EQ(lastQuery(), QByteArray("from=2024-05-14&to=2024-05-20&group_by=variant&"
                                      "vendor=Acme&product_status=draft&search=tea&"
                                      "include_zero=true&sort=revenue&direction=desc&page=1&"
                                      "per_page=50"));

    container.notifier(reportSalesByProductSortProvider)->set(u"profit"_s);
    container.notifier(reportSalesByProductPageProvider)->set(3);
    clearReportSalesByProductFilters(container);
    settle();
    EXPECT_EQ(lastQuery(), QByteArray("from=2024-05-14&to=2024-05-20&group_by=variant&"
                                      "sort=profit&direction=desc&page=1&per_page=50"));
    EXPECT_FALSE(container.read(reportSalesByProductIncludeZeroProvider));
}

TEST_F(ReportSalesByProductProviderTest, TheExportTakesTheAppliedChoicesWithoutSourceOrPage)
{
    container.notifier(reportSalesByProductIncludeZeroProvider)->set(true);
    container.notifier(reportSalesByProductStatusProvider)->set(u"active"_s);
    applyReportSalesByProductFilters(container, u"tea"_s, u"Drinks"_s, QString(), u"new"_s);
    container.notifier(reportSalesByProductPageProvider)->set(2);
    const QList<QPair<QString, QString>> expected{
        {u"from"_s, u"2024-05-14"_s},  {u"to"_s, u"2024-05-20"_s},
        {u"group_by"_s, u"product"_s}, {u"sort"_s, u"revenue"_s},
        {u"direction"_s, u"desc"_s},   {u"include_zero"_s, u"true"_s},
        {u"search"_s, u"tea"_s},       {u"product_type"_s, u"Drinks"_s},
        {u"tag"_s, u"new"_s},          {u"product_status"_s, u"active"_s}};
    EXPECT_EQ(reportSalesByProductExportParams(container).sent(), expected);
    // The page goes with the store.
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_EQ(container.read(reportSalesByProductPageProvider), 1);
}
