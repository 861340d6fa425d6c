// The quotation list over the real repository on loopback: pages of 25 appended while the
// meta says more, loads refused while one runs, failures that keep what is shown, filters,
// a late page of an older filter dropped (fake clock delays), the per-id entries, the write
// permission and the refresh after a write.

#include "features/quotations/state/quotations_provider.h"

#include "data/api/endpoints/quotations_api.h"
#include "data/repositories/quotations_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "session/auth_state.h"
#include "support/retail_client_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kQuotationsListRoute = QStringLiteral("/api/v1/quotations");

// Page `page` of `total` quotations, 25 a page, ids "<prefix>1".. in order.
Json quotationsListPage(int page, int total, const QString &prefix, bool withMeta = true)
{
    Json rows = Json::array();
    for (int n = (page - 1) * 25 + 1; n <= std::min(total, page * 25); ++n)
        rows.push_back(Json{{"id", (prefix + QString::number(n)).toStdString()},
                            {"quotation_number", "Q-" + std::to_string(n)},
                            {"status", "draft"}});
    Json answer = Json{{"data", rows}};
    if (withMeta)
        answer["meta"] = {
            {"current_page", page}, {"last_page", (total + 24) / 25}, {"total", total}};
    return answer;
}

class QuotationsListTest : public RetailClientFixture {
protected:
    QuotationsListTest()
    {
        auto repository =
            std::make_shared<QuotationsRepository>(std::make_shared<QuotationsApi>(client));
        container.overrideProvider(quotationsRepositoryProvider,
                                   [repository](Ref &) { return repository; });
        backend.on("GET", kQuotationsListRoute,
                   [this](const RecordedRequest &request, const RouteParams &) {
                       const int page = request.queryValue(QStringLiteral("page")).toInt();
                       if (failing)
                           return FakeResponse::json(500, Json{{"message", "Server down"}});
                       // A status filter serves other rows, so a mix of two lists shows.
                       const QString prefix =
                           request.hasQueryItem(QStringLiteral("status")) ? u"s"_s : u"q"_s;
                       FakeResponse answer = FakeResponse::json(
                           200, quotationsListPage(page, total, prefix, withMeta));
                       return page == slowPage ? answer.withDelay(5s) : answer;
                   });
    }

    void watch()
    {
        watching = container.listen(quotationsListProvider, [](const auto *, const auto &) {});
    }
    std::shared_ptr<QuotationsListNotifier> list()
    {
        return container.notifier(quotationsListProvider);
    }
    QuotationsListState state() { return container.read(quotationsListProvider); }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return list()->tasks().isIdle() && !state().isLoading && !state().isLoadingMore;
        }));
    }
    int pagesAsked() { return backend.count("GET", kQuotationsListRoute); }
    QStringList ids()
    {
        QStringList out;
        for (const QuotationModel &quotation : state().items)
            out << quotation.id();
        return out;
    }

    ProviderContainer container;
    int total = 60;
    bool withMeta = true;
    bool failing = false;
    int slowPage = 0;
    Subscription watching;
};

} // namespace

TEST_F(QuotationsListTest, PagesAppendWhileTheMetaSaysMore)
{
    watch();
    settle();
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=25&page=1");
    EXPECT_EQ(state().items.size(), 25);
    EXPECT_TRUE(state().hasMore);

    const QuotationsListState firstPage = state();
    await(list()->loadMore());
    await(list()->loadMore());
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=25&page=3");
    EXPECT_EQ(state().items.size(), 60);
    EXPECT_EQ(&state().items.at(24), &firstPage.items.at(24))
        << "the rows held are not copied for the next pages";
    EXPECT_EQ(ids()[25], "q26");
    EXPECT_EQ(state().page, 3);
    EXPECT_FALSE(state().hasMore);
    await(list()->loadMore());
    EXPECT_EQ(pagesAsked(), 3) << "no page after the last";
}

TEST_F(QuotationsListTest, AnAnswerWithoutMetaIsTheOnlyPage)
{
    withMeta = false;
    watch();
    settle();
    EXPECT_EQ(state().items.size(), 25);
    EXPECT_FALSE(state().hasMore);
    await(list()->loadMore());
    EXPECT_EQ(pagesAsked(), 1);
}

TEST_F(QuotationsListTest, LoadMoreIsRefusedWhileAPageLoads)
{
    slowPage = 1;
    watch();
    ASSERT_TRUE(waitUntil([&] { return pagesAsked() == 1; }));
    EXPECT_TRUE(state().isLoading);
    await(list()->loadMore());
    EXPECT_EQ(pagesAsked(), 1) << "refused while the first page loads";
    clock.advance(5s);
    settle();

    slowPage = 2;
    auto more = list()->loadMore();
    ASSERT_TRUE(waitUntil([&] { return pagesAsked() == 2; }));
    EXPECT_TRUE(state().isLoadingMore);
    await(list()->loadMore());
    EXPECT_EQ(pagesAsked(), 2) << "refused while a next page loads";
    clock.advance(5s);
    await(std::move(more));
    EXPECT_EQ(state().items.size(), 50);
}

TEST_F(QuotationsListTest, FailuresKeepTheRowsAndThePage)
{
    watch();
    settle();
    failing = true;
    await(list()->refresh());
    EXPECT_EQ(state().items.size(), 25) << "the rows stay shown";
    ASSERT_TRUE(state().error);
    EXPECT_TRUE(state().error->contains(QStringLiteral("Server down")))
        << state().error->toStdString();
    EXPECT_FALSE(state().isLoading);

    await(list()->loadMore());
    EXPECT_EQ(state().page, 1);
    EXPECT_TRUE(state().hasMore);
    EXPECT_FALSE(state().isLoadingMore);
    failing = false;
    await(list()->loadMore());
    EXPECT_EQ(backend.lastRequest().queryValue(QStringLiteral("page")), "2")
        << "the failed page is asked for again";
    EXPECT_EQ(state().items.size(), 50);
    EXPECT_TRUE(state().error) << "a next page leaves the error";

    slowPage = 1;
    const int asked = pagesAsked();
    auto refreshing = list()->refresh();
    EXPECT_FALSE(state().error) << "a refresh clears the error when it starts";
    ASSERT_TRUE(waitUntil([&] { return pagesAsked() == asked + 1; }));
    drainEvents();
    clock.advance(5s);
    await(std::move(refreshing));
    EXPECT_EQ(state().items.size(), 25);
}

TEST_F(QuotationsListTest, AnEqualFilterSendsNothingAndANewOneReloads)
{
    watch();
    settle();
    list()->setFilter(QuotationsFilter());
    drainEvents();
    EXPECT_EQ(pagesAsked(), 1);

    QuotationsFilter filter;
    filter.status = QuotationStatus::sent;
    filter.search = QStringLiteral("Q-1");
    list()->setFilter(filter);
    EXPECT_EQ(state().filter, filter);
    settle();
    EXPECT_EQ(backend.lastRequest().rawQuery, "status=sent&search=Q-1&per_page=25&page=1");
    EXPECT_EQ(ids().value(0), "s1");
    list()->setFilter(filter);
    drainEvents();
    EXPECT_EQ(pagesAsked(), 2);

    QuotationsFilter::Changes clear;
    clear.clearStatus = true;
    clear.expiringSoon = true;
    const QuotationsFilter next = filter.copyWith(clear);
    EXPECT_FALSE(next.status);
    EXPECT_EQ(next.search, filter.search) << "a field not named stays";
    EXPECT_TRUE(next.expiringSoon);
}

TEST_F(QuotationsListTest, ALatePageOfAnOlderFilterIsDropped)
{
    watch();
    settle();
    slowPage = 2;
    auto more = list()->loadMore();
    ASSERT_TRUE(waitUntil([&] { return pagesAsked() == 2; }));

    QuotationsFilter sent;
    sent.status = QuotationStatus::sent;
    list()->setFilter(sent);
    ASSERT_TRUE(waitUntil([&] { return ids().value(0) == "s1" && !state().isLoading; }));
    EXPECT_FALSE(state().isLoadingMore) << "the overtaken page no longer shows as loading";
    clock.advance(5s);
    await(std::move(more));
    settle();
    EXPECT_EQ(state().items.size(), 25) << "the old list's page 2 is not appended";
    EXPECT_EQ(state().page, 1);
    EXPECT_EQ(ids().back(), "s25");

    slowPage = 0;
    await(list()->loadMore());
    EXPECT_EQ(ids().value(25), "s26");
}

TEST_F(QuotationsListTest, EachIdHasItsOwnDetailAndAWriteRefreshesWhatShowsIt)
{
    backend.on("GET", "/api/v1/quotations/:id",
               [](const RecordedRequest &, const RouteParams &params) {
                   return FakeResponse::json(
                       200, Json{{"data",
                                  {{"id", params.value(QStringLiteral("id")).toStdString()},
                                   {"status", "sent"}}}});
               });
    Subscription first = container.listen(quotationDetailProvider(QStringLiteral("qt_1")),
                                          [](const auto *, const auto &) {});
    Subscription second = container.listen(quotationDetailProvider(QStringLiteral("qt_2")),
                                           [](const auto *, const auto &) {});
    auto detail = [&](const char *id) {
        return container.read(quotationDetailProvider(QString::fromLatin1(id)));
    };
    ASSERT_TRUE(waitUntil([&] { return detail("qt_1").hasValue() && detail("qt_2").hasValue(); }));
    EXPECT_EQ(detail("qt_1").value().id(), "qt_1");
    EXPECT_EQ(detail("qt_2").value().id(), "qt_2");
    EXPECT_EQ(backend.count("GET", "/api/v1/quotations/qt_1"), 1);
    EXPECT_EQ(backend.count("GET", "/api/v1/quotations/qt_2"), 1);

    watch();
    settle();
    QuotationsFilter sent;
    sent.status = QuotationStatus::sent;
    list()->setFilter(sent);
    settle();
    refreshAfterQuotationWrite(container, QStringLiteral("qt_1"));
    EXPECT_EQ(state().filter, QuotationsFilter()) << "the list starts again without a filter";
    settle();
    ASSERT_TRUE(waitUntil([&] { return !detail("qt_1").isLoading(); }));
    EXPECT_EQ(backend.count("GET", "/api/v1/quotations/qt_1"), 2);
    EXPECT_EQ(backend.count("GET", "/api/v1/quotations/qt_2"), 1);
    EXPECT_EQ(ids().value(0), "q1");
}

TEST(QuotationsPermissionTest, AnAdministratorOrTheWritePermission)
{
    struct Case {
        const char *name;
        AuthState auth;
        bool canWrite;
    };
    const Case cases[] = {
        {"nobody", AuthState(AuthState::Fields{}), false},
        {"reader", retailStaffSession({"quotations:read"}), false},
        {"writer", retailStaffSession({"quotations:write"}), true},
        {"elevated only", retailStaffSession({"quotations:write:elevated"}), false},
        {"owner without the permission",
         AuthState(
             {.status = AuthStatus::staffLoggedIn,
              .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
              .staff = StaffModel({.id = "31", .name = "Mira", .role = QStringLiteral("owner")}),
              .selectedStoreBackend = StoreBackend::retail,
              .retailSessionMode = RetailSessionMode::shared}),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProviderContainer container;
        overrideAuth(container, c.auth);
        EXPECT_EQ(container.read(canWriteQuotationsProvider), c.canWrite);
    }
}
