// The staff operations holder over the restaurant client on loopback: the seven reads of a
// load leave together and land once, every answer shape it reads, a failed load keeping the
// board, a load overtaken by a newer one landing nothing, the actions one at a time with their
// reload, and a post kept to the restaurant it was made for.

#include "features/restaurant/staff/state/staff_ops_provider.h"

#include "features/restaurant/state/staff_ops_fixture.h"
#include "foundation/state/store_scoped_tag.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class StaffOpsProviderTest : public StaffOpsFixture {
protected:
    std::shared_ptr<StaffOpsNotifier> board() { return container.notifier(staffOpsProvider); }
    StaffOpsState boardState() { return container.read(staffOpsProvider); }
};

Json staffOpsTestTask(const char *id, const char *status)
{
    return Json{{"id", id}, {"title", "Restock"}, {"status", status}};
}

} // namespace

TEST_F(StaffOpsProviderTest, TheSevenReadsLeaveTogetherAndTheStateChangesOnceAfterTheLast)
{
    EXPECT_TRUE(staffOpsProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    EXPECT_EQ(boardReads(), 0) << "creating the holder loads nothing";
    restaurant.onFilter("GET", u"/api/v1/restaurants/21/*"_s,
                        [](const RecordedRequest &, const RouteParams &,
                           const FakeBackend::Next &next) { return next().withDelay(1s); });
    int changes = 0;
    const Subscription watch = container.listen(
        staffOpsProvider, [&](const StaffOpsState *, const StaffOpsState &) { ++changes; });
    auto loading = board()->load();
    EXPECT_TRUE(boardState().isLoading);
    // Six at once is the connection limit per host; the seventh follows the first answer.
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 6; }));
    changes = 0;
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_EQ(changes, 0) << "nothing lands before the last answer";
    clock.advance(1s);
    await(std::move(loading));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(boardState().hasLoaded);
    EXPECT_FALSE(boardState().isLoading);
    for (const char *path : {"/certifications/expiring", "/documents/expiring"})
        EXPECT_EQ(restaurant.requests("GET", staffOpsPath(path)).last().queryValue(u"days"_s),
                  u"30"_s)
            << path;
}

TEST_F(StaffOpsProviderTest, ALoadReadsEveryShapeTheServerSends)
{
    const Json cert{{"id", "c1"}, {"name", "Food Safety"}};
    struct Case {
        const char *name;
        StaffOpsAnswers answers;
        int lists; // entries in each of the six lists
        int unread;
    };
    StaffOpsAnswers underData;
    for (Json *list : {&underData.certifications, &underData.expiring, &underData.documents,
                       &underData.announcements, &underData.messages, &underData.tasks})
        *list = Json{{"data", Json::array({cert, cert})}};
    underData.unread = Json{{"data", {{"unread_count", 4}}}};
    StaffOpsAnswers underNames;
    underNames.certifications = Json{{"certifications", Json::array({cert})}};
    underNames.expiring = Json{{"certifications", Json::array({cert})}};
    underNames.documents = Json{{"documents", Json::array({cert})}};
    underNames.announcements = Json{{"announcements", Json::array({cert})}};
    underNames.messages = Json{{"messages", Json::array({cert})}};
    underNames.tasks = Json{{"tasks", Json::array({cert})}};
    underNames.unread = Json{{"unread_count", 4}};
    StaffOpsAnswers notLists;
    for (Json *list : {&notLists.certifications, &notLists.expiring, &notLists.documents,
                       &notLists.announcements, &notLists.messages, &notLists.tasks})
        *list = Json{{"data", Json::array({cert, 3, "x", nullptr})}};
    notLists.announcements = Json{{"data", "none"}};
    notLists.unread = Json{{"data", {{"unread_count", 2.9}}}};
    StaffOpsAnswers bare;
    bare.unread = Json::array();
    StaffOpsAnswers huge;
    huge.unread = Json{{"unread_count", 1e12}};
    const Case cases[] = {
        {"under data", underData, 2, 4},
        {"under their names", underNames, 1, 4},
        {"entries that are no objects", notLists, 1, 2},
        {"no count", bare, 0, 0},
        {"a count past an int", huge, 0, std::numeric_limits<int>::max()},
    };
    for (const Case &c : cases) {
        serve(c.answers);
        await(board()->load());
        const StaffOpsState state = boardState();
        EXPECT_EQ(state.error, std::nullopt) << c.name;
        EXPECT_EQ(state.certifications.size(), c.lists) << c.name;
        EXPECT_EQ(state.expiringCerts.size(), c.lists) << c.name;
        EXPECT_EQ(state.documents.size(), c.lists) << c.name;
        EXPECT_EQ(state.messages.size(), c.lists) << c.name;
        EXPECT_EQ(state.tasks.size(), c.lists) << c.name;
        EXPECT_EQ(state.announcements.size(),
                  c.answers.announcements == notLists.announcements ? 0 : c.lists)
            << c.name;
        EXPECT_EQ(state.unreadCount, c.unread) << c.name;
    }
}

TEST_F(StaffOpsProviderTest, AFailedLoadKeepsTheBoardAndACountThatIsNoNumberIsUnreadable)
{
    StaffOpsAnswers answers;
    answers.tasks = Json{{"data", Json::array({staffOpsTestTask("t1", "pending")})}};
    answers.unread = Json{{"unread_count", 3}};
    serve(answers);
    await(board()->load());
    ASSERT_EQ(boardState().tasks.size(), 1);

    restaurant.onJson("GET", staffOpsPath("/documents/expiring"),
                      Json{{"message", "Documents are being indexed."}}, 503);
    await(board()->load());
    StaffOpsState state = boardState();
    EXPECT_EQ(state.error, u"Documents are being indexed."_s);
    EXPECT_EQ(state.tasks.size(), 1) << "the board as last loaded";
    EXPECT_EQ(state.unreadCount, 3);
    EXPECT_TRUE(state.hasLoaded);
    EXPECT_FALSE(state.isLoading);

    answers.unread = Json{{"unread_count", "3"}};
    serve(answers);
    await(board()->load());
    EXPECT_EQ(boardState().error,
              u"The restaurant response could not be read. Refresh and try again."_s);
    EXPECT_EQ(boardState().unreadCount, 3);
}

TEST_F(StaffOpsProviderTest, ALoadOvertakenByANewerOneLandsNothing)
{
    // The older load's task list comes last.
    restaurant.on(
        "GET", staffOpsPath("/tasks"),
        FakeResponse::json(200, Json{{"data", Json::array({staffOpsTestTask("old", "pending")})}})
            .withDelay(5s));
    auto older = board()->load();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    restaurant.onJson("GET", staffOpsPath("/tasks"),
                      Json{{"data", Json::array({staffOpsTestTask("new", "pending"),
                                                 staffOpsTestTask("new2", "pending")})}});
    await(board()->load());
    ASSERT_EQ(boardState().tasks.size(), 2);
    clock.advance(5s);
    await(std::move(older));
    EXPECT_EQ(boardState().tasks.size(), 2) << "the older answer does not overwrite the newer";
    EXPECT_FALSE(boardState().isLoading);
}

TEST_F(StaffOpsProviderTest, ActionsRunOneAtATimeAndSucceedOnlyAfterTheReload)
{
    StaffOpsAnswers answers;
    answers.tasks = Json{{"data", Json::array({staffOpsTestTask("t1", "pending")})}};
    serve(answers);
    await(board()->load());

    restaurant.on("POST", staffOpsPath("/tasks/t1/start"),
                  FakeResponse::json(200, Json{{"data", staffOpsTestTask("t1", "in_progress")}})
                      .withDelay(1s));
    auto starting = board()->startTask(u"t1"_s);
    EXPECT_TRUE(boardState().isSaving);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    // A second action while one is saving: false, and nothing is sent.
    EXPECT_FALSE(await(board()->acknowledge(u"a1"_s)));
    EXPECT_FALSE(await(board()->completeTask(u"t1"_s)));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/restaurants/21/announcements/a1/acknowledge"_s),
              0);
    EXPECT_EQ(restaurant.count("POST", staffOpsPath("/tasks/t1/complete")), 0);

    answers.tasks = Json{{"data", Json::array({staffOpsTestTask("t1", "in_progress")})}};
    serve(answers);
    const int readsBefore = boardReads();
    clock.advance(1s);
    EXPECT_TRUE(await(std::move(starting)));
    EXPECT_EQ(boardReads(), readsBefore + 7) << "the board reloads before the answer";
    EXPECT_EQ(boardState().tasks.first().status(), u"in_progress"_s);
    EXPECT_FALSE(boardState().isSaving);

    // A refused completion keeps the list and shows the server's message.
    restaurant.onJson("POST", staffOpsPath("/tasks/t1/complete"),
                      Json{{"message", "Only the assignee can complete this task."}}, 403);
    EXPECT_FALSE(await(board()->completeTask(u"t1"_s)));
    EXPECT_EQ(boardState().error, u"Only the assignee can complete this task."_s);
    EXPECT_EQ(boardState().tasks.size(), 1);
    EXPECT_FALSE(boardState().isSaving);
    board()->clearError();
    EXPECT_EQ(boardState().error, std::nullopt);
}

TEST_F(StaffOpsProviderTest, WithoutARestaurantEverythingIsRefusedWithItsSentence)
{
    store->erase(QString(StorageKeys::selectedRestaurantId));
    holder->update([](AuthState::Fields &f) { f.selectedStore = std::nullopt; });
    await(board()->load());
    EXPECT_EQ(boardState().error, u"Select a restaurant to continue."_s);
    EXPECT_FALSE(await(board()->startTask(u"t1"_s)));
    EXPECT_EQ(boardState().error, u"Select a restaurant to continue."_s);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(StaffOpsProviderTest, APostGoesOnlyToItsRestaurantAndIsReportedPostedWhenTheSelectionMoves)
{
    // Made for another restaurant: refused with nothing sent.
    StaffOpsPostOutcome outcome =
        await(board()->createAnnouncement(Json{{"title", "T"}}, u"k-1"_s, u"22"_s));
    EXPECT_EQ(outcome.kind, StaffOpsPostOutcome::Kind::refused);
    EXPECT_EQ(restaurant.count("POST", staffOpsPath("/announcements")), 0);

    restaurant.on("POST", staffOpsPath("/announcements"),
                  FakeResponse::json(201, Json{{"data", {{"id", "a9"}}}}).withDelay(1s));
    auto posting = board()->createAnnouncement(Json{{"title", "T"}}, u"k-1"_s, u"21"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    switchRestaurant(u"22"_s);
    clock.advance(1s);
    outcome = await(std::move(posting));
    EXPECT_EQ(outcome.kind, StaffOpsPostOutcome::Kind::posted);
    EXPECT_FALSE(outcome.current);
    const RecordedRequest sent = restaurant.requests("POST", staffOpsPath("/announcements")).last();
    EXPECT_EQ(sent.header("Idempotency-Key"), "k-1");
    EXPECT_EQ(sent.header("X-Restaurant-Id"), "21");
    EXPECT_EQ(container.read(staffOpsProvider), StaffOpsState()) << "the new holder starts empty";
}

TEST_F(StaffOpsProviderTest, TheClearAllsStepEmptiesTheBoardAndLandsNothingUnderWay)
{
    StaffOpsAnswers answers;
    answers.tasks = Json{{"data", Json::array({staffOpsTestTask("t1", "pending")})}};
    serve(answers);
    await(board()->load());
    restaurant.on("GET", staffOpsPath("/tasks"),
                  FakeResponse::json(200, answers.tasks).withDelay(1s));
    auto loading = board()->load();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    board()->forget();
    EXPECT_EQ(boardState(), StaffOpsState());
    clock.advance(1s);
    await(std::move(loading));
    EXPECT_EQ(boardState(), StaffOpsState());
}
