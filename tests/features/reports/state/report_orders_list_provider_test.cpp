// The orders list report's choices and entry over loopback on the test clock: the keys each
// choice sends (the always-sent ones alone by default, the statuses sorted, blanks dropped),
// which changes go back to page 1, what a store switch clears, the refresh, and the export's
// parameters from the applied filters.

#include "features/reports/state/report_orders_list_provider.h"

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

const QString kOrdersListRoute = u"/api/v1/reports/orders-list"_s;

class ReportOrdersListProviderTest : public RetailClientFixture {
protected:
    ReportOrdersListProviderTest()
    {
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        backend.onJson("GET", kOrdersListRoute, Json{{"data", Json::object()}});
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(reportsApiProvider,
                                   [this](Ref &) { return std::make_shared<ReportsApi>(client); });
        shown = container.listen(reportOrdersListProvider, [](const auto *, const auto &) {});
        settle();
    }
    void settle()
    {
        drainEvents(3);
        EXPECT_TRUE(
            waitUntil([this] { return !container.read(reportOrdersListProvider).isLoading(); }));
    }
    int sent() const { return backend.count("GET", kOrdersListRoute); }
    RecordedRequest last() const { return backend.requests("GET", kOrdersListRoute).last(); }
    static QStringList keysOf(const RecordedRequest &request)
    {
        QStringList keys;
        for (const QByteArray &pair : request.rawQuery.split('&'))
            keys << QString::fromUtf8(pair.left(pair.indexOf('=')));
        return keys;
    }

    ProviderContainer container;
    Subscription shown;
};

} // namespace

TEST_F(ReportOrdersListProviderTest, OnlyChosenFiltersAreSentAndStatusesGoSorted)
{
    ASSERT_EQ(sent(), 1);
    EXPECT_EQ(last().rawQuery, QByteArray("from=2024-05-14&to=2024-05-20&group_by=order&source=all&"
                                          "sort=created_at&direction=desc&page=1&per_page=50"));

    // Refunded chosen before paid; blank fields send nothing; the typed texts go trimmed.
    container.notifier(reportOrdersListFinancialStatusProvider)->set({u"refunded"_s});
    container.notifier(reportOrdersListFinancialStatusProvider)->set({u"refunded"_s, u"paid"_s});
    applyReportOrdersListFilters(container, u"  1042 "_s, u"   "_s, u" st-4 "_s, QString());
    settle();
    const RecordedRequest filtered = last();
    EXPECT_EQ(keysOf(filtered),
              (QStringList{u"from"_s, u"to"_s, u"group_by"_s, u"financial_status"_s, u"source"_s,
                           u"staff_id"_s, u"search"_s, u"sort"_s, u"direction"_s, u"page"_s,
                           u"per_page"_s}));
    EXPECT_EQ(filtered.queryValue(u"financial_status"_s), u"paid,refunded"_s);
    EXPECT_EQ(filtered.queryValue(u"staff_id"_s), u"st-4"_s);
    EXPECT_EQ(filtered.queryValue(u"search"_s), u"1042"_s);
    EXPECT_EQ(container.read(reportOrdersListGatewayProvider), std::nullopt);

    // A search of blanks is held as the empty text and sent as nothing.
    applyReportOrdersListFilters(container, u"   "_s, QString(), QString(), QString());
    settle();
    EXPECT_EQ(container.read(reportOrdersListSearchProvider), QString());
    EXPECT_FALSE(keysOf(last()).contains(u"search"_s));
}

TEST_F(ReportOrdersListProviderTest, APeriodChangeKeepsThePageAndAFilterChangeStartsAgain)
{
    container.notifier(reportOrdersListGroupProvider)->set(u"line"_s);
    container.notifier(reportOrdersListSortProvider)->set(u"total"_s);
    container.notifier(reportOrdersListPerPageProvider)->set(100);
    container.notifier(reportOrdersListPageProvider)->set(4);
    settle();
    const int before = sent();
    EXPECT_EQ(last().queryValue(u"page"_s), u"4"_s);

    container.notifier(reportRangeProvider)->set(ReportRange::last30Days);
    settle();
    EXPECT_EQ(sent(), before + 1) << "one request for the new period";
    EXPECT_EQ(last().queryValue(u"from"_s), u"2024-04-21"_s);
    EXPECT_EQ(last().queryValue(u"page"_s), u"4"_s);

    container.notifier(reportOrdersListFulfillmentStatusProvider)->set({u"shipped"_s});
    clearReportOrdersListFilters(container);
    settle();
    const RecordedRequest cleared = last();
    EXPECT_EQ(cleared.queryValue(u"page"_s), u"1"_s);
    EXPECT_EQ(cleared.queryValue(u"group_by"_s), u"line"_s);
    EXPECT_EQ(cleared.queryValue(u"sort"_s), u"total"_s);
    EXPECT_EQ(cleared.queryValue(u"per_page"_s), u"100"_s);
    EXPECT_FALSE(keysOf(cleared).contains(u"fulfillment_status"_s));

    // The toolbar's refresh asks again with the same choices.
    invalidateAllReports(container);
    settle();
    EXPECT_EQ(last().rawQuery, cleared.rawQuery);
}

TEST_F(ReportOrdersListProviderTest, AStoreSwitchClearsTheStaffCustomerAndPage)
{
    applyReportOrdersListFilters(container, u"tea"_s, u"cash"_s, u"st-4"_s, u"cu-9"_s);
    container.notifier(reportOrdersListPageProvider)->set(3);
    container.notifier(reportOrdersListGroupProvider)->set(u"line"_s);
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_EQ(container.read(reportOrdersListStaffProvider), std::nullopt);
    EXPECT_EQ(container.read(reportOrdersListCustomerProvider), std::nullopt);
    EXPECT_EQ(container.read(reportOrdersListPageProvider), 1);
    EXPECT_EQ(container.read(reportOrdersListSearchProvider), u"tea"_s);
    EXPECT_EQ(container.read(reportOrdersListGatewayProvider), std::optional<QString>(u"cash"_s));
    EXPECT_EQ(container.read(reportOrdersListGroupProvider), u"line"_s);
}

TEST_F(ReportOrdersListProviderTest, TheExportCarriesTheAppliedFiltersWithoutThePage)
{
    container.notifier(reportSourceProvider)->set(u"pos"_s);
    container.notifier(reportOrdersListFulfillmentStatusProvider)
        ->set({u"shipped"_s, u"delivered"_s});
    applyReportOrdersListFilters(container, u" tea "_s, u"cash"_s, QString(), u"cu-9"_s);
    container.notifier(reportOrdersListPageProvider)->set(2);
    QList<QPair<QString, QString>> expected{{u"from"_s, u"2024-05-14"_s},
                                            {u"to"_s, u"2024-05-20"_s},
                                            {u"group_by"_s, u"order"_s},
                                            {u"source"_s, u"pos"_s},
                                            {u"sort"_s, u"created_at"_s},
                                            {u"direction"_s, u"desc"_s},
                                            {u"fulfillment_status"_s, u"delivered,shipped"_s},
                                            {u"gateway"_s, u"cash"_s},
                                            {u"customer_id"_s, u"cu-9"_s},
                                            {u"search"_s, u"tea"_s}};
    EXPECT_EQ(reportOrdersListExportParams(container).sent(), expected);
}
