// The storefront pages' reads and writes over a loopback backend: what the list keeps, the
// create under one key through an approval, a refusal answered to the editor, and the delete.

#include "features/storefront/state/storefront_pages_controller.h"

#include "foundation/constants/storage_keys.h"
#include "support/recording_step_up.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class StorefrontPagesControllerTest : public SessionRestoreFixture {
protected:
    StorefrontPagesControllerTest()
    {
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        retail.onJson("GET", u"/api/v1/pages"_s,
                      Json{{"data", Json::array({Json{{"id", 1}, {"title", "About"}}, "x", 3})}});
    }
    StorefrontPagesController &open()
    {
        StorefrontPagesUi ui;
        ui.notice = [this](QString text) { notices << text; };
        ui.stepUp = recordingStepUp(prompts, approve, clock);
        pages = std::make_unique<StorefrontPagesController>(container, ui);
        return *pages;
    }
    void TearDown() override
    {
        pages.reset();
        SessionRestoreFixture::TearDown();
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<StorefrontPagesController> pages;
    QList<StepUpPrompt> prompts;
    QStringList notices;
    bool approve = true;
};

} // namespace

TEST_F(StorefrontPagesControllerTest, TheListKeepsOnlyMapsAndAnswerWithoutAListIsEmpty)
{
    StorefrontPagesController &controller = open();
    await(controller.load());
    ASSERT_EQ(controller.state().pages.size(), 1);
    EXPECT_EQ(controller.state().pages.front().at("title"), "About");
    EXPECT_FALSE(controller.state().loading);

    retail.onJson("GET", u"/api/v1/pages"_s, Json{{"data", {{"id", 1}}}});
    await(controller.load());
    EXPECT_TRUE(controller.state().pages.isEmpty());
    EXPECT_FALSE(controller.state().error.has_value());
}

TEST_F(StorefrontPagesControllerTest, FailuresSayTheAnswersMessageElseTheirOwn)
{
    StorefrontPagesController &controller = open();
    await(controller.load());
    retail.onJson("GET", u"/api/v1/pages"_s, Json{{"message", "Pages are resting"}}, 503);
    await(controller.load());
    EXPECT_EQ(controller.state().error, u"Pages are resting"_s);
    // The pages read before stay, hidden behind the error.
    EXPECT_EQ(controller.state().pages.size(), 1);

    // A map without "message": the request's own sentence, never the raw body.
    retail.onJson("GET", u"/api/v1/pages"_s, Json{{"errors", {{"x", 1}}}}, 500);
    await(controller.load());
    ASSERT_TRUE(controller.state().error.has_value());
    EXPECT_FALSE(controller.state().error->isEmpty());
    EXPECT_FALSE(controller.state().error->contains(u"errors"_s))
        << controller.state().error->toStdString();
}

TEST_F(StorefrontPagesControllerTest, ACreateAsksOnceMoreAfterARefusalUnderTheSameKey)
{
    int answered = 0;
    retail.on("POST", u"/api/v1/pages"_s,
              [&answered](const RecordedRequest &, const RouteParams &) {
                  return ++answered == 1 ? FakeResponse::json(403, Json{{"message", "Denied"}})
                                         : FakeResponse::json(201, Json{{"data", {{"id", 9}}}});
              });
    StorefrontPagesController &controller = open();
    const Json body{{"title", "Terms"}, {"slug", "terms"}};
    const StorefrontPageSaveOutcome outcome = await(controller.save(QString(), body, u"key-1"_s));
    EXPECT_TRUE(outcome.saved);
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts.front().abilities, QStringList{u"settings:write"_s});
    EXPECT_EQ(prompts.front().title, u"Page management confirmation"_s);
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/pages"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].json(), body);
    EXPECT_EQ(sent[0].header("idempotency-key"), "key-1");
    EXPECT_EQ(sent[1].header("idempotency-key"), "key-1");
    EXPECT_EQ(sent[1].header("authorization"), "Bearer T2");
    EXPECT_EQ(notices, QStringList{u"Page created"_s});
    EXPECT_EQ(retail.count("GET", u"/api/v1/pages"_s), 1); // read again after the write
    EXPECT_FALSE(controller.state().busy);
}

TEST_F(StorefrontPagesControllerTest, ARefusedSaveAnswersTheEditorAndLeavesTheList)
{
    session->set(staffSession(u"11"_s, u"501"_s, {u"settings:write:elevated"_s}));
    StorefrontPagesController &controller = open();
    await(controller.load());
    retail.onJson("PUT", u"/api/v1/pages/1"_s, Json{{"message", "Slug taken"}}, 422);
    StorefrontPageSaveOutcome outcome =
        await(controller.save(u"1"_s, Json{{"slug", "about"}}, QString()));
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.error, u"Slug taken"_s);
    EXPECT_FALSE(outcome.keepsKey);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_FALSE(controller.state().error.has_value());
    EXPECT_EQ(controller.state().pages.size(), 1);
    EXPECT_TRUE(notices.isEmpty());
    // The permission held: no token replaces the session's bearer.
    EXPECT_EQ(retail.requests("PUT", u"/api/v1/pages/1"_s).front().header("authorization"),
              "Bearer session-bearer");

    // An answer that may not have been a refusal keeps the key for the next press.
    retail.onJson("PUT", u"/api/v1/pages/1"_s, Json{{"message", "Try later"}}, 503);
    outcome = await(controller.save(u"1"_s, Json::object(), QString()));
    EXPECT_TRUE(outcome.keepsKey);

    retail.onJson("PUT", u"/api/v1/pages/1"_s, Json{{"data", {{"id", 1}}}});
    outcome = await(controller.save(u"1"_s, Json::object(), QString()));
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(notices, QStringList{u"Page saved"_s});
}

TEST_F(StorefrontPagesControllerTest, NoApprovalSendsNothingAndAFailedDeleteReplacesTheList)
{
    approve = false;
    StorefrontPagesController &controller = open();
    await(controller.load());
    const StorefrontPageSaveOutcome outcome =
        await(controller.save(QString(), Json::object(), u"k"_s));
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(outcome.error.has_value());
    EXPECT_FALSE(await(controller.remove(Json{{"id", 1}})));
    EXPECT_EQ(retail.count("POST", u"/api/v1/pages"_s), 0);
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/pages/1"_s), 0);
    EXPECT_FALSE(controller.state().error.has_value());
    EXPECT_FALSE(controller.state().busy);

    session->set(staffSession(u"11"_s, u"501"_s, {u"settings:write"_s}));
    retail.onJson("DELETE", u"/api/v1/pages/1"_s, Json{{"message", "Page is in a menu"}}, 409);
    EXPECT_FALSE(await(controller.remove(Json{{"id", 1}})));
    EXPECT_EQ(controller.state().error, u"Page is in a menu"_s);
    EXPECT_TRUE(notices.isEmpty());

    retail.onJson("DELETE", u"/api/v1/pages/1"_s, Json{{"message", "Page deleted."}});
    EXPECT_TRUE(await(controller.remove(Json{{"id", 1}})));
    EXPECT_EQ(notices, QStringList{u"Page deleted"_s});
    EXPECT_FALSE(controller.state().error.has_value());
}
