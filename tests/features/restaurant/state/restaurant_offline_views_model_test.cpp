// The texts and rules of the restaurant's offline views as tables: which records count as
// unsynchronised or as synced with discrepancies, the banner's joined text and colours, the
// menu line's subtitle in its order of precedence, the panel's readiness subtitle and which
// of its actions are enabled.

#include "features/restaurant/offline/state/restaurant_offline_views_model.h"
#include "support/restaurant_offline_records.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;
namespace views = kelvra::restaurant_offline_views;

namespace {

RestaurantOfflineJournalEntry offlineRecord(const char *status, const char *number = "R-1",
                                            Json extra = Json::object())
{
    return RestaurantOfflineJournalEntry::fromDocument(
        test::restaurantOfflineRecord(status, number, std::move(extra)));
}

RestaurantOfflineReadiness offlineReady()
{
    RestaurantOfflineReadiness readiness;
    readiness.preparedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 5));
    readiness.currency = u"MVR"_s;
    return readiness;
}

RestaurantOfflineReadiness offlineNotReady(const QString &why)
{
    RestaurantOfflineReadiness readiness;
    readiness.message = why;
    return readiness;
}

RestaurantOfflineViews offlineViews(bool online, bool ready,
                                    QList<RestaurantOfflineJournalEntry> records,
                                    bool forced = false)
{
    RestaurantOfflineViews views;
    views.online = online;
    views.forcedOffline = forced;
    views.readiness = ready ? offlineReady() : offlineNotReady(u"Open the drawer."_s);
    views.jobs = AsyncValue<QList<RestaurantOfflineJournalEntry>>::data(std::move(records));
    return views;
}

AsyncValue<QList<RestaurantOfflineJournalEntry>> offlineJournalFailure()
{
    return AsyncValue<QList<RestaurantOfflineJournalEntry>>::error(
        std::make_exception_ptr(std::runtime_error("database is locked")));
}

} // namespace

TEST(RestaurantOfflineViewsModelTest, OnlyPendingRetryAndAttentionCountAsUnsynchronised)
{
    const QList<RestaurantOfflineJournalEntry> records{
        offlineRecord("draft", "1"),
        offlineRecord("pending", "2"),
        offlineRecord("retry", "3"),
        offlineRecord("attention", "4"),
        offlineRecord("synced", "5"),
        offlineRecord("cancelled", "6"),
        RestaurantOfflineJournalEntry::fromDocument(
            Json{{"order_number", "7"}}), // no status at all
    };
    EXPECT_EQ(views::unsyncedCount(records), 3);

    const QList<RestaurantOfflineJournalEntry> synced{
        offlineRecord("synced", "1",
                      Json{{"stock_discrepancies", Json::array({Json{{"name", "Fish"}}})}}),
        offlineRecord("synced", "2", Json{{"stock_discrepancies", Json::array()}}),
        offlineRecord("synced", "3", Json{{"stock_discrepancies", nullptr}}),
        offlineRecord("synced", "4"),
        // Only a synced record's discrepancies are the server's verdict.
        offlineRecord("attention", "5", Json{{"stock_discrepancies", Json::array({1})}}),
    };
    EXPECT_EQ(views::discrepancyCount(synced), 1);
}

TEST(RestaurantOfflineViewsModelTest, TheBannerJoinsWhyWhetherCashWorksAndWhatWaits)
{
    const QList<RestaurantOfflineJournalEntry> two{
        offlineRecord("pending", "1"), offlineRecord("retry", "2"), offlineRecord("draft", "3")};
    struct Case {
        RestaurantOfflineViews views;
        const char *text;
        bool error;
    } cases[] = {
        {offlineViews(false, true, {}), "Connection lost - New cash sales available", false},
        {offlineViews(false, false, {}, true), "Working offline - Offline cash unavailable", true},
        {offlineViews(false, true, two, true),
         "Working offline - New cash sales available - 2 sales awaiting sync", false},
        {offlineViews(false, false, {offlineRecord("attention")}),
         "Connection lost - Offline cash unavailable - 1 sale awaiting sync", true},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(views::bannerShown(c.views));
        EXPECT_EQ(views::bannerText(c.views), QString::fromUtf8(c.text));
        EXPECT_EQ(views::bannerIsError(c.views), c.error) << c.text;
    }

    RestaurantOfflineViews failed = offlineViews(false, true, {});
    failed.jobs = offlineJournalFailure();
    EXPECT_EQ(views::bannerText(failed),
              "Connection lost - New cash sales available - Offline sales status unavailable");
    RestaurantOfflineViews loading = offlineViews(false, true, {});
    loading.jobs = AsyncValue<QList<RestaurantOfflineJournalEntry>>::loading();
    EXPECT_EQ(views::bannerText(loading), "Connection lost - New cash sales available");

    EXPECT_FALSE(views::bannerShown(offlineViews(true, false, two))) << "nothing while online";
}

TEST(RestaurantOfflineViewsModelTest, TheMenuLineTellsTheFirstThingThatNeedsAttention)
{
    const RestaurantOfflineJournalEntry discrepancy = offlineRecord(
        "synced", "9", Json{{"stock_discrepancies", Json::array({Json{{"name", "Fish"}}})}});
    struct Case {
        RestaurantOfflineViews views;
        const char *subtitle;
        bool warning;
    } cases[] = {
        {offlineViews(true, true, {offlineRecord("pending")}), "1 offline sale", false},
        {offlineViews(false, true, {offlineRecord("pending", "1"), offlineRecord("retry", "2")}),
         "2 offline sales", false},
        {offlineViews(true, true, {offlineRecord("draft")}), "Offline ready", false},
        {offlineViews(true, true, {discrepancy}), "1 synced sale with stock discrepancies", false},
        {offlineViews(true, true, {discrepancy, discrepancy}),
         "2 synced sales with stock discrepancies", false},
        // Unsynchronised sales come before discrepancies.
        {offlineViews(true, false, {discrepancy, offlineRecord("attention")}), "1 offline sale",
         true},
        {offlineViews(true, false, {}), "Offline not ready", true},
        {offlineViews(false, true, {}), "Offline cash ready", false},
        {offlineViews(false, false, {}), "Offline not ready", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(views::menuSubtitle(c.views), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(views::menuShowsWarning(c.views), c.warning) << c.subtitle;
    }

    RestaurantOfflineViews failed = offlineViews(true, true, {});
    failed.jobs = offlineJournalFailure();
    EXPECT_EQ(views::menuSubtitle(failed), "Could not load offline sales - open to retry");
    RestaurantOfflineViews loading = offlineViews(false, true, {});
    loading.jobs = AsyncValue<QList<RestaurantOfflineJournalEntry>>::loading();
    EXPECT_EQ(views::menuSubtitle(loading), "Offline cash ready") << "loading counts as empty";
    EXPECT_EQ(views::menuTitle(), "Offline cash & sync");
}

TEST(RestaurantOfflineViewsModelTest, ReadyNeedsAPreparedTimeAndNoMessage)
{
    RestaurantOfflineReadiness downloading = offlineReady();
    downloading.refreshing = true;
    RestaurantOfflineReadiness warned = offlineReady();
    warned.warning = u"Could not refresh offline data. Using the last valid download. "
                     "Cannot reach the server."_s;
    RestaurantOfflineReadiness invalidated = offlineReady();
    invalidated.message = u"Offline setup changed. Refreshing offline data..."_s;
    invalidated.refreshing = true;
    RestaurantOfflineReadiness noCurrency = offlineReady();
    noCurrency.currency.reset();

    struct Case {
        RestaurantOfflineReadiness readiness;
        const char *title;
        const char *subtitle;
    } cases[] = {
        {offlineReady(), "Offline ready", "Last updated 09:05 · 1 Mar 2026 · MVR cash"},
        {downloading, "Offline ready",
         "Last updated 09:05 · 1 Mar 2026 · MVR cash\nRefreshing offline data..."},
        {warned, "Offline ready",
         "Last updated 09:05 · 1 Mar 2026 · MVR cash\nCould not refresh offline data. Using the "
         "last valid download. Cannot reach the server."},
        {invalidated, "Offline not ready",
         "Last updated 09:05 · 1 Mar 2026 · MVR cash\nOffline setup changed. Refreshing offline "
         "data...\nRefreshing offline data..."},
        {offlineNotReady(u"Open the assigned cash drawer session to enable offline cash."_s),
         "Offline not ready", "Open the assigned cash drawer session to enable offline cash."},
        {RestaurantOfflineReadiness{}, "Offline not ready", ""},
        {noCurrency, "Offline ready", "Last updated 09:05 · 1 Mar 2026"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(views::readinessTitle(c.readiness), QString::fromUtf8(c.title));
        EXPECT_EQ(views::readinessSubtitle(c.readiness), QString::fromUtf8(c.subtitle));
    }
}

TEST(RestaurantOfflineViewsModelTest, ThePanelsActionsFollowBusyTheConnectionAndADownload)
{
    RestaurantOfflineReadiness downloading = offlineReady();
    downloading.refreshing = true;
    using Actions = views::PanelActions;
    struct Case {
        bool busy;
        bool online;
        RestaurantOfflineReadiness readiness;
        Actions expected;
    } cases[] = {
        // refresh, sync, work offline shown (else reconnect), switch, retry, close
        {false, true, offlineReady(), Actions{true, true, true, true, true, true}},
        {false, true, downloading, Actions{false, true, true, true, true, true}},
        {false, false, offlineReady(), Actions{false, false, false, true, false, true}},
        {true, true, offlineReady(), Actions{false, false, true, false, false, false}},
        {true, false, offlineReady(), Actions{false, false, false, false, false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(views::panelActions(c.busy, c.online, c.readiness), c.expected)
            << c.busy << c.online << c.readiness.refreshing;
}

TEST(RestaurantOfflineViewsModelTest, AJournalCardShowsNumberStatusMessageAndItsRetry)
{
    const RestaurantOfflineJournalEntry attention =
        offlineRecord("attention", "R-12", Json{{"message", "Refused."}});
    EXPECT_EQ(views::recordTitle(attention), "R-12 - attention");
    EXPECT_EQ(views::recordMessage(attention), u"Refused."_s);
    EXPECT_TRUE(views::recordOffersRetry(attention));
    EXPECT_EQ(views::recordOrderId(attention), "local-R-12");

    const RestaurantOfflineJournalEntry pending =
        offlineRecord("pending", "R-13", Json{{"message", nullptr}});
    EXPECT_EQ(views::recordMessage(pending), std::nullopt);
    EXPECT_FALSE(views::recordOffersRetry(pending));
    EXPECT_TRUE(views::recordOffersRetry(offlineRecord("retry")));
    EXPECT_FALSE(views::recordOffersRetry(offlineRecord("synced")));
    EXPECT_EQ(views::recordMessage(offlineRecord("synced", "1", Json{{"message", ""}})),
              std::nullopt);
    // A number the server sent as a number reads as its digits.
    EXPECT_EQ(views::recordTitle(RestaurantOfflineJournalEntry::fromDocument(
                  Json{{"order_number", 1042}, {"status", "retry"}})),
              "1042 - retry");

    EXPECT_EQ(views::journalLoad(AsyncValue<QList<RestaurantOfflineJournalEntry>>::loading()),
              views::JournalLoad::loading);
    EXPECT_EQ(views::journalLoad(offlineJournalFailure()), views::JournalLoad::failed);
    // A reload keeps the records on screen; a failure shows even with older ones kept.
    const auto loaded = AsyncValue<QList<RestaurantOfflineJournalEntry>>::data({attention});
    EXPECT_EQ(views::journalLoad(loaded.asLoadingWithPrevious()), views::JournalLoad::loaded);
    EXPECT_EQ(
        views::journalLoad(loaded.withError(std::make_exception_ptr(std::runtime_error("x")))),
        views::JournalLoad::failed);
}
