// The social media accounts over the demo backend on a fake clock: a connection approved,
// opened in the browser and polled until its Pages arrive, the choice, pausing and
// disconnecting; the sign-in addresses that open nothing; the poll's end after 60 ticks and
// what the window's visibility does to it; a refused write approved again; a store switch
// dropping late answers; and the answers the screen cannot use.

#include "features/admin_settings/state/social_media_settings_controller.h"

#include "features/admin_settings/state/social_media_fixture.h"
#include "features/auth/state/step_up_provider.h"
#include "foundation/platform/app_lifecycle.h"

#include <QtCore/QUrlQuery>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kSocialStatusRoute = u"/api/v1/integrations/meta/connections/:state"_s;
const QString kSocialPending =
    u"Sign-in is still pending. Finish in the browser, then select Refresh."_s;

class SocialMediaSettingsTest : public SocialMediaFixture {
protected:
    void TearDown() override
    {
        controller.reset();
        SocialMediaFixture::TearDown();
    }

    SocialMediaSettingsController &open(bool load = true)
    {
        SocialMediaSettingsUi ui;
        ui.isShown = [] { return true; };
        ui.notice = [this](QString text, std::chrono::milliseconds duration) {
            notices << text;
            EXPECT_EQ(duration, std::chrono::seconds(4));
        };
        ui.stepUp = [this](StepUpPrompt prompt) -> QCoro::Task<std::optional<StepUpResult>> {
            titles << prompt.title;
            EXPECT_EQ(prompt.abilities, QStringList{u"settings:write"_s});
            EXPECT_EQ(prompt.message, u"Confirm with a manager PIN or your account password."_s);
            if (cancelApproval)
                co_return std::nullopt;
            auto asking =
                container.read(stepUpApproverProvider)
                    ->approve(StepUpRequest(prompt.abilities, StepUpRequest::Mode::manager,
                                            QString::fromLatin1(demo::kRetailManagerPin)));
            co_return co_await std::move(asking);
        };
        ui.confirmDisconnect = [this](QString title, QString text) -> QCoro::Task<bool> {
            questions << title + u" | "_s + text;
            co_return confirmAnswer;
        };
        controller = std::make_unique<SocialMediaSettingsController>(container, std::move(ui));
        if (load)
            await(controller->refresh());
        return *controller;
    }

    // Moves the clock by one poll interval at a time and lets what the ticks started end.
    void poll(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i) {
            clock.advance(SocialMediaSettingsController::kPollInterval);
            settle();
        }
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return controller->tasks().isIdle(); }));
        drainEvents();
    }
    int statusReads() const { return retail.count("GET", kSocialStatusRoute); }
    void keepPending() { retail.onJson("GET", kSocialStatusRoute, Json{{"status", "pending"}}); }

    std::unique_ptr<SocialMediaSettingsController> controller;
    QStringList titles;
    QStringList notices;
    QStringList questions;
    bool cancelApproval = false;
    bool confirmAnswer = true;
};

QStringList socialAccountNames(const SocialMediaSettingsState &state)
{
    QStringList names;
    for (const Json &account : state.accounts)
        names << json::textOf(account.value("page_name", Json("")));
    return names;
}

} // namespace

TEST(SocialMediaSignInAddress, IsHttpsOnTheSignInHostOrThisMachineInADevelopmentBuild)
{
    const QString host = u"www.facebook.com"_s;
    const struct {
        const char *address;
        Environment environment;
        bool accepted;
    } cases[] = {
        {"https://www.facebook.com/v19.0/dialog/oauth?state=s", Environment::production, true},
        {"https://WWW.FACEBOOK.COM/dialog/oauth", Environment::production, true},
        {"http://www.facebook.com/dialog/oauth", Environment::production, false},
        {"https://www.facebook.com.evil.example/dialog/oauth", Environment::production, false},
        {"https://evil.example/www.facebook.com", Environment::production, false},
        {"https://www.facebook.com@evil.example/dialog", Environment::production, false},
        {"https://user@www.facebook.com/dialog", Environment::production, false},
        {"https://www.facebook.com:8443/dialog", Environment::production, false},
        {"javascript:alert(1)", Environment::development, false},
        {"file:///etc/passwd", Environment::development, false},
        {"", Environment::development, false},
        {"http://127.0.0.1:8787/demo/meta/sign-in", Environment::development, true},
        {"http://localhost/sign-in", Environment::development, true},
        {"http://127.0.0.1:8787/demo/meta/sign-in", Environment::production, false},
        {"http://127.0.0.1:8787/demo/meta/sign-in", Environment::staging, false},
        {"http://192.168.1.9/sign-in", Environment::development, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SocialMediaSettingsController::isMetaSignInAddress(
                      QUrl(QString::fromLatin1(c.address), QUrl::StrictMode), host, c.environment),
                  c.accepted)
            << c.address << " " << static_cast<int>(c.environment);
    }
    EXPECT_FALSE(SocialMediaSettingsController::isMetaSignInAddress(
        QUrl(u"https://www.facebook.com/dialog"_s), QString(), Environment::production))
        << "no host configured: nothing opens";
}

TEST_F(SocialMediaSettingsTest, AnApprovedConnectionOpensTheSignInAndOffersThePagesOnceReady)
{
    SocialMediaSettingsController &social = open();
    EXPECT_TRUE(social.state().configured);
    EXPECT_EQ(socialAccountNames(social.state()),
              (QStringList{u"Kelvra Demo Mart"_s, u"@kelvrademomart"_s}));

    await(social.connect());
    EXPECT_EQ(titles, QStringList{u"Social Media confirmation"_s});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), u"http"_s) << "the demo's loopback sign-in page";
    ASSERT_TRUE(social.state().pendingState);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(u"state"_s), *social.state().pendingState);
    EXPECT_FALSE(social.state().busy);
    EXPECT_EQ(statusReads(), 1) << "asked once on start";

    poll();
    EXPECT_FALSE(social.state().connectionId) << "the second answer is pending too";
    poll();
    ASSERT_TRUE(social.state().connectionId);
    EXPECT_EQ(social.state().pages.size(), 2u);
    poll(3);
    EXPECT_EQ(statusReads(), 3) << "the poll ends once the Pages are there";

    const QString connection = *social.state().connectionId;
    retail.clearRequests();
    await(social.saveAccount(u"ig-201"_s, u"instagram"_s));
    const QList<RecordedRequest> choices =
        retail.requests("POST", u"/api/v1/integrations/meta/select-pages"_s);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].json(),
              Json({{"connection_id", connection.toStdString()},
                    {"pages", Json::array({Json{{"id", "ig-201"}, {"type", "instagram"}}})}}));
    EXPECT_EQ(notices, QStringList{u"Social account connected."_s});
    EXPECT_EQ(titles.size(), 2) << "no token is kept between writes";
    EXPECT_FALSE(social.state().pendingState);
    EXPECT_FALSE(social.state().connectionId);
    EXPECT_TRUE(social.state().pages.empty());
    // The accounts were read again: the reconnected Instagram account's token is fresh.
    ASSERT_EQ(socialAccountNames(social.state()),
              (QStringList{u"Kelvra Demo Mart"_s, u"@kelvrademomart"_s}));
    EXPECT_EQ(social.state().accounts.at(1).value("token_expiring_soon", true), false);
}

TEST_F(SocialMediaSettingsTest, AnAccountIsPausedActivatedAndDisconnectedOnlyAfterDisconnect)
{
    SocialMediaSettingsController &social = open();
    const Json first = social.state().accounts.at(0);
    await(social.toggleAccount(first));
    EXPECT_EQ(retail.lastRequest().method, "GET") << "read again after the write";
    const QList<RecordedRequest> puts =
        retail.requests("PUT", u"/api/v1/integrations/meta/accounts/1"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0].json(), Json({{"is_active", false}}));
    EXPECT_EQ(social.state().accounts.at(0).value("is_active", true), false);

    // An account whose flag is missing reads as paused: activating sends true.
    retail.clearRequests();
    await(social.toggleAccount(Json{{"id", 2}, {"page_name", "@kelvrademomart"}}));
    ASSERT_EQ(retail.count("PUT", u"/api/v1/integrations/meta/accounts/2"_s), 1);
    EXPECT_EQ(retail.requests("PUT", u"/api/v1/integrations/meta/accounts/2"_s)[0].json(),
              Json({{"is_active", true}}));

    retail.clearRequests();
    confirmAnswer = false;
    await(social.disconnect(first));
    EXPECT_EQ(questions, QStringList{u"Disconnect Kelvra Demo Mart? | Disconnecting Instagram "
                                     u"stops its storefront feed. You can reconnect later."_s});
    EXPECT_TRUE(retail.requests().isEmpty()) << "nothing without \"Disconnect\"";
    confirmAnswer = true;
    await(social.disconnect(first));
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/integrations/meta/accounts/1"_s), 1);
    EXPECT_EQ(socialAccountNames(social.state()), QStringList{u"@kelvrademomart"_s});
    EXPECT_TRUE(notices.isEmpty()) << "only a choice says it connected";

    // A cancelled approval sends nothing and says nothing.
    retail.clearRequests();
    cancelApproval = true;
    await(social.toggleAccount(social.state().accounts.at(0)));
    EXPECT_EQ(retail.count("PUT", u"/api/v1/integrations/meta/accounts/2"_s), 0);
    EXPECT_FALSE(social.state().message);
    EXPECT_FALSE(social.state().busy);
}

TEST_F(SocialMediaSettingsTest, AConnectAnswerWithoutAUsableAddressOrStateOpensNothing)
{
    // Holding the elevated form: no dialog and no token.
    session->set(staffSession(u"11"_s, u"501"_s, {u"settings:write:elevated"_s}));
    SocialMediaSettingsController &social = open();
    const struct {
        const char *name;
        Json answer;
        bool browserOpens;
        QString message;
    } cases[] = {
        {"http",
         Json{{"authorization_url", "http://www.facebook.com/dialog/oauth"}, {"state", "s1"}}, true,
         u"Invalid Meta authorization response."_s},
        {"foreign host",
         Json{{"authorization_url", "https://evil.example/dialog/oauth"}, {"state", "s1"}}, true,
         u"Invalid Meta authorization response."_s},
        {"no state", Json{{"authorization_url", "https://www.facebook.com/dialog/oauth"}}, true,
         u"Invalid Meta authorization response."_s},
        {"empty state",
         Json{{"authorization_url", "https://www.facebook.com/dialog/oauth"}, {"state", ""}}, true,
         u"Invalid Meta authorization response."_s},
        {"state not a text",
         Json{{"authorization_url", "https://www.facebook.com/dialog/oauth"}, {"state", 7}}, true,
         u"Invalid Meta authorization response."_s},
        {"no address", Json{{"state", "s1"}}, true, u"Invalid Meta authorization response."_s},
        {"the browser refuses",
         Json{{"authorization_url", "https://www.facebook.com/dialog/oauth"}, {"state", "s1"}},
         false, u"Could not open Meta sign-in in the browser."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("GET", u"/api/v1/integrations/meta/connect"_s, c.answer);
        browserOpens = c.browserOpens;
        opened.clear();
        retail.clearRequests();
        await(social.connect());
        EXPECT_EQ(social.state().message, c.message);
        EXPECT_EQ(opened.size(), c.browserOpens ? 0 : 1);
        EXPECT_FALSE(social.state().pendingState);
        EXPECT_FALSE(social.state().busy);
        EXPECT_EQ(statusReads(), 0);
        EXPECT_EQ(retail.lastRequest().header("authorization"), "Bearer demo-retail.1001.11.501");
    }
    EXPECT_TRUE(titles.isEmpty());
}

TEST_F(SocialMediaSettingsTest, ThePollGivesUpAfterSixtyTicksAndRefreshThenChecksOnce)
{
    keepPending();
    SocialMediaSettingsController &social = open();
    await(social.connect());
    ASSERT_EQ(statusReads(), 1);
    poll(SocialMediaSettingsController::kPollTicks - 1);
    EXPECT_EQ(statusReads() - 1, 59) << "59 timed checks";
    EXPECT_FALSE(social.state().message);
    poll();
    EXPECT_EQ(statusReads() - 1, 59) << "the 60th tick asks nothing";
    EXPECT_EQ(social.state().message, kSocialPending);
    poll(6);
    EXPECT_EQ(statusReads() - 1, 59);

    await(social.refresh());
    EXPECT_EQ(statusReads() - 1, 60) << "Refresh asks once";
    EXPECT_FALSE(social.state().message) << "a pending answer clears the message";
    poll(6);
    EXPECT_EQ(statusReads() - 1, 60) << "and starts no poll";

    // Restarting the connection starts the count again.
    await(social.connect());
    EXPECT_EQ(titles.size(), 2);
    EXPECT_EQ(social.state().pollTicks, 0);
    const int before = statusReads();
    poll(2);
    EXPECT_EQ(statusReads(), before + 2);
}

TEST_F(SocialMediaSettingsTest, LosingTheFocusKeepsThePollWhileAHiddenWindowStopsIt)
{
    keepPending();
    SocialMediaSettingsController &social = open();
    await(social.connect());
    const std::shared_ptr<AppLifecycle> lifecycle = container.read(appLifecycleProvider);

    lifecycle->notify(Qt::ApplicationInactive); // the browser took the focus
    poll(2);
    EXPECT_EQ(statusReads(), 3);

    lifecycle->notifyWindowShown(false); // minimised
    poll(4);
    EXPECT_EQ(statusReads(), 3);
    EXPECT_EQ(social.state().pollTicks, 2) << "the ticks stay";

    lifecycle->notifyWindowShown(true);
    settle();
    EXPECT_EQ(statusReads(), 4) << "asked at once on return";
    poll();
    EXPECT_EQ(statusReads(), 5) << "and polled again";

    lifecycle->notify(Qt::ApplicationHidden);
    poll(2);
    EXPECT_EQ(statusReads(), 5);
    lifecycle->notify(Qt::ApplicationActive);
    settle();
    EXPECT_EQ(statusReads(), 6);
}

TEST_F(SocialMediaSettingsTest, AChoiceRefusedWith403IsApprovedAndSentOnceMore)
{
    // The session claims "settings:write", so nothing asks first; the demo refuses the
    // manager's own token with 403, and the approval that follows lets the repeat through.
    session->set(staffSession(u"11"_s, u"501"_s, {u"settings:write"_s}));
    SocialMediaSettingsController &social = open();
    await(social.connect());
    EXPECT_EQ(titles.size(), 1) << "asked after the refusal of the connect";
    poll(2);
    ASSERT_TRUE(social.state().connectionId);

    titles.clear();
    retail.clearRequests();
    await(social.saveAccount(u"pg-102"_s, u"facebook"_s));
    const QList<RecordedRequest> choices =
        retail.requests("POST", u"/api/v1/integrations/meta/select-pages"_s);
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].header("authorization"), "Bearer demo-retail.1001.11.501");
    EXPECT_NE(choices[1].header("authorization"), choices[0].header("authorization"));
    EXPECT_EQ(titles, QStringList{u"Social Media confirmation"_s});
    EXPECT_EQ(notices, QStringList{u"Social account connected."_s});
    EXPECT_TRUE(socialAccountNames(social.state()).contains(u"Demo Mart Deals"_s));

    // Refused again after the approval: the error shows and no third attempt is made.
    retail.onJson("PUT", u"/api/v1/integrations/meta/accounts/:id"_s,
                  Json{{"message", "This action is unauthorized."}}, 403);
    titles.clear();
    retail.clearRequests();
    await(social.toggleAccount(social.state().accounts.at(0)));
    EXPECT_EQ(retail.count("PUT", u"/api/v1/integrations/meta/accounts/:id"_s), 2);
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(social.state().message, u"This action is unauthorized."_s);
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(SocialMediaSettingsTest, AStoreSwitchDropsTheAnswersOfTheOldStore)
{
    SocialMediaSettingsController &social = open();
    retail.on(
        "GET", kSocialStatusRoute,
        FakeResponse::json(
            200, Json{{"status", "ready"}, {"connection_id", "c-old"}, {"pages", Json::array()}})
            .withDelay(std::chrono::seconds(2)));
    social.tasks().start(social.connect(), u"test connect"_s);
    ASSERT_TRUE(waitUntil([this] { return statusReads() == 1; }));

    selectStore(u"12"_s);
    clock.advance(std::chrono::seconds(2));
    settle();
    EXPECT_EQ(social.state().generation, 1);
    EXPECT_FALSE(social.state().connectionId) << "the old store's Pages never land";
    EXPECT_FALSE(social.state().pendingState);
    EXPECT_FALSE(social.state().busy);
    EXPECT_FALSE(social.state().message);
    EXPECT_TRUE(social.state().loaded);
    EXPECT_FALSE(social.state().configured) << "the outlet has no Meta app";
    EXPECT_TRUE(social.state().accounts.empty());
    EXPECT_EQ(retail.lastRequest().header("x-store-id"), "12");

    // A write answered after the switch back shows nothing either.
    retail.on(
        "PUT", u"/api/v1/integrations/meta/accounts/:id"_s,
        FakeResponse::json(200, Json{{"data", Json::object()}}).withDelay(std::chrono::seconds(2)));
    selectStore(u"11"_s, {u"settings:write"_s});
    settle();
    ASSERT_EQ(social.state().accounts.size(), 2u);
    social.tasks().start(social.toggleAccount(social.state().accounts.at(0)), u"test pause"_s);
    ASSERT_TRUE(waitUntil(
        [this] { return retail.count("PUT", u"/api/v1/integrations/meta/accounts/:id"_s) == 1; }));
    const int reads = retail.count("GET", u"/api/v1/integrations/meta/accounts"_s);
    selectStore(u"12"_s, {u"settings:write"_s});
    clock.advance(std::chrono::seconds(2));
    settle();
    EXPECT_EQ(retail.count("GET", u"/api/v1/integrations/meta/accounts"_s), reads + 1)
        << "the new store's list only, no reload for the old write";
    EXPECT_FALSE(social.state().busy);
    EXPECT_TRUE(social.state().accounts.empty());
}

TEST_F(SocialMediaSettingsTest, AnswersTheScreenCannotUseSayWhy)
{
    const struct {
        const char *name;
        Json answer;
        std::optional<QString> message;
        bool loaded;
    } lists[] = {
        {"no configured flag", Json{{"accounts", Json::array()}},
         u"Social Media requires the updated retail backend."_s, false},
        {"accounts not a list", Json{{"configured", true}, {"accounts", Json::object()}},
         u"Invalid social media response."_s, false},
        {"an account not a map", Json{{"configured", true}, {"accounts", Json::array({1})}},
         u"Invalid social media response."_s, false},
        {"no Meta app", Json{{"configured", false}, {"accounts", Json::array()}}, std::nullopt,
         true},
    };
    for (const auto &c : lists) {
        SCOPED_TRACE(c.name);
        retail.onJson("GET", u"/api/v1/integrations/meta/accounts"_s, c.answer);
        SocialMediaSettingsController &social = open();
        EXPECT_EQ(social.state().message, c.message);
        EXPECT_EQ(social.state().loaded, c.loaded);
        EXPECT_FALSE(social.state().configured);
        EXPECT_FALSE(social.state().loading);
    }

    retail.onJson("GET", u"/api/v1/integrations/meta/accounts"_s,
                  Json{{"configured", true}, {"accounts", Json::array()}});
    SocialMediaSettingsController &social = open();
    const struct {
        const char *name;
        FakeResponse answer;
        QString message;
        bool stillPending;
    } statuses[] = {
        {"failed with its reason",
         FakeResponse::json(200, Json{{"status", "failed"}, {"message", "Access was denied."}}),
         u"Access was denied."_s, false},
        {"failed", FakeResponse::json(200, Json{{"status", "failed"}}),
         u"Meta authorization failed."_s, false},
        {"unknown status", FakeResponse::json(200, Json{{"status", "expired"}}),
         u"Invalid Meta connection status."_s, true},
        {"ready without a session", FakeResponse::json(200, Json{{"status", "ready"}}),
         u"Missing Meta connection session."_s, true},
        {"ready with Pages not a list",
         FakeResponse::json(
             200, Json{{"status", "ready"}, {"connection_id", "c-1"}, {"pages", Json::object()}}),
         u"Invalid social media response."_s, true},
        {"a server failure", FakeResponse::json(500, Json{{"message", "Meta is unreachable."}}),
         u"Meta is unreachable."_s, true},
    };
    for (const auto &c : statuses) {
        SCOPED_TRACE(c.name);
        retail.on("GET", kSocialStatusRoute, c.answer);
        await(social.connect());
        EXPECT_EQ(social.state().message, c.message);
        EXPECT_EQ(social.state().pendingState.has_value(), c.stillPending);
        EXPECT_FALSE(social.state().connectionId);
        const int reads = statusReads();
        poll(2);
        EXPECT_EQ(statusReads(), reads) << "no poll after a failure";
    }
}
