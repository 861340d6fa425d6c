// The new-announcement form over the staff operations holder on loopback: its checks, the
// trimmed body with its defaults, the restaurant noted at opening (nothing sent once another
// is selected; a post that lands while the selection moves is reported where it went), and
// one Idempotency-Key from the first attempt to the last, locked fields after an uncertain
// outcome, a fresh key only for an edit after a definite refusal.

#include "features/restaurant/staff/state/announcement_editor_form.h"

#include "features/restaurant/staff/state/staff_ops_provider.h"
#include "features/restaurant/state/staff_ops_fixture.h"
#include "support/async_test.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class AnnouncementEditorFormTest : public StaffOpsFixture {
protected:
    std::unique_ptr<AnnouncementEditorForm> openForm()
    {
        return std::make_unique<AnnouncementEditorForm>(container,
                                                        [this] { return u"key-%1"_s.arg(++keys); });
    }
    QList<RecordedRequest> posts() const
    {
        return restaurant.requests("POST", staffOpsPath("/announcements"));
    }
    int keys = 0;
};

} // namespace

TEST_F(AnnouncementEditorFormTest, BlankFieldsAreRefusedAndTheBodyIsTrimmedWithItsDefaults)
{
    auto form = openForm();
    form->setTitle(u"   "_s);
    form->setMessage(u"\n "_s);
    const AnnouncementEditorForm::Problems problems = form->validate();
    EXPECT_EQ(problems.title, u"Enter a title"_s);
    EXPECT_EQ(problems.message, u"Enter a message"_s);
    EXPECT_EQ(await(form->submit()), AnnouncementEditorForm::Result::notPosted);
    EXPECT_TRUE(posts().isEmpty());

    form->setTitle(u"  Winter menu  "_s);
    form->setMessage(u"  Tasting on Monday.\n"_s);
    form->setKind(u"gossip"_s);
    EXPECT_EQ(form->body(), (Json{{"title", "Winter menu"},
                                  {"content", "Tasting on Monday."},
                                  {"type", "general"},
                                  {"is_pinned", false},
                                  {"requires_acknowledgment", false}}));
    form->setKind(u"training"_s);
    form->setPinned(true);
    form->setRequiresAcknowledgment(true);
    form->setTitle(QString(300, u'x'));
    const Json body = form->body();
    EXPECT_EQ(fieldOf(body, "type"), "training");
    EXPECT_EQ(fieldOf(body, "is_pinned"), true);
    EXPECT_EQ(fieldOf(body, "requires_acknowledgment"), true);
    EXPECT_EQ(fieldOf(body, "title").get<std::string>().size(), 255u);
}

TEST_F(AnnouncementEditorFormTest, APostedAnnouncementClosesOnAReloadedBoard)
{
    restaurant.onJson("POST", staffOpsPath("/announcements"), Json{{"data", {{"id", "a1"}}}}, 201);
    auto form = openForm();
    form->setTitle(u"Winter menu"_s);
    form->setMessage(u"Tasting on Monday."_s);
    EXPECT_EQ(await(form->submit()), AnnouncementEditorForm::Result::posted);
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts().first().header("Idempotency-Key"), "key-1");
    EXPECT_EQ(boardReads(), 7) << "the board has reloaded before the form closes";
    EXPECT_TRUE(container.read(staffOpsProvider).hasLoaded);
}

TEST_F(AnnouncementEditorFormTest, AnotherRestaurantSelectedBeforePostingSendsNothing)
{
    auto form = openForm();
    form->setTitle(u"Winter menu"_s);
    form->setMessage(u"Tasting on Monday."_s);
    switchRestaurant(u"22"_s);
    EXPECT_EQ(await(form->submit()), AnnouncementEditorForm::Result::notPosted);
    EXPECT_EQ(form->error(), u"The selected restaurant changed. Close this form and try again."_s);
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(AnnouncementEditorFormTest, APostThatLandsWhileTheSelectionMovesIsReportedWhereItWent)
{
    restaurant.on("POST", staffOpsPath("/announcements"),
                  FakeResponse::json(201, Json{{"data", {{"id", "a1"}}}}).withDelay(1s));
    auto form = openForm();
    form->setTitle(u"Winter menu"_s);
    form->setMessage(u"Tasting on Monday."_s);
    auto posting = form->submit();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    switchRestaurant(u"22"_s);
    clock.advance(1s);
    EXPECT_EQ(await(std::move(posting)), AnnouncementEditorForm::Result::postedInOpeningRestaurant);
    EXPECT_EQ(form->error(), std::nullopt) << "never \"try again\": it is posted";
    EXPECT_EQ(form->postedElsewhereMessage(), u"Announcement posted in Reef."_s);
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts().first().header("X-Restaurant-Id"), "21");
}

TEST_F(AnnouncementEditorFormTest,
       OneKeyFromFirstAttemptToLastAndAFreshOneOnlyForAnEditAfterARefusal)
{
    auto form = openForm();
    form->setTitle(u"Winter menu"_s);
    form->setMessage(u"Tasting on Monday."_s);

    // No answer worth reading: it may be posted, so the same post goes again, fields locked.
    restaurant.onJson("POST", staffOpsPath("/announcements"), Json{{"message", "Busy."}}, 503);
    EXPECT_EQ(await(form->submit()), AnnouncementEditorForm::Result::notPosted);
    EXPECT_TRUE(form->isLocked());
    ASSERT_TRUE(form->error());
    EXPECT_TRUE(form->error()->endsWith(AnnouncementEditorForm::uncertainMessage()));

    // A definite refusal of that same post.
    restaurant.onJson("POST", staffOpsPath("/announcements"),
                      Json{{"message", "The given data was invalid."},
                           {"errors", {{"title", Json::array({"The title is taken."})}}}},
                      422);
    EXPECT_EQ(await(form->submit()), AnnouncementEditorForm::Result::notPosted);
    EXPECT_FALSE(form->isLocked());
    EXPECT_EQ(form->error(), u"The title is taken."_s);

    // Unchanged, it keeps its key; edited after the refusal, it gets a fresh one.
    await(form->submit());
    form->setTitle(u"Winter menu 2"_s);
    restaurant.onJson("POST", staffOpsPath("/announcements"), Json{{"data", {{"id", "a1"}}}}, 201);
    EXPECT_EQ(await(form->submit()), AnnouncementEditorForm::Result::posted);
    QList<QByteArray> sentKeys;
    for (const RecordedRequest &post : posts())
        sentKeys << post.header("Idempotency-Key");
    EXPECT_EQ(sentKeys, (QList<QByteArray>{"key-1", "key-1", "key-1", "key-2"}));
}

TEST_F(AnnouncementEditorFormTest, WhileAnotherChangeIsSavingThePostIsRefusedAsBusy)
{
    restaurant.on("POST", staffOpsPath("/tasks/t1/start"),
                  FakeResponse::json(200, Json::object()).withDelay(1s));
    auto starting = container.notifier(staffOpsProvider)->startTask(u"t1"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    auto form = openForm();
    form->setTitle(u"Winter menu"_s);
    form->setMessage(u"Tasting on Monday."_s);
    EXPECT_EQ(await(form->submit()), AnnouncementEditorForm::Result::notPosted);
    EXPECT_EQ(form->error(), AnnouncementEditorForm::busyMessage());
    EXPECT_TRUE(posts().isEmpty());
    clock.advance(1s);
    await(std::move(starting));
}
