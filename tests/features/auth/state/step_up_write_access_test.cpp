// Protected writes over a loopback backend on a fake clock: who needs a step-up at all, how long
// an approval is reused, what a refusal does, and that the approvals belong to one staff member
// at one store and one prompt at a time.

#include "features/auth/state/step_up_write_access_provider.h"

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/request_failure.h"
#include "foundation/utils/async/shared_result.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// The step-up dialog as a script: counts what it was asked, answers "T<n>" valid for
// `lifetime` from the clock's now, or nothing when `cancel`; holds its answer while `gate` is
// set, until the test releases it.
struct ScriptedStepUp {
    FakeClock &clock;
    int shown = 0;
    QList<StepUpPrompt> prompts;
    bool cancel = false;
    std::chrono::seconds lifetime{300};
    std::shared_ptr<SharedResult<bool>> gate;

    StepUpPrompter prompter()
    {
        return [this](StepUpPrompt prompt) -> QCoro::Task<std::optional<StepUpResult>> {
            ++shown;
            prompts.append(prompt);
            if (const std::shared_ptr<SharedResult<bool>> waiting = gate)
                co_await waiting->wait();
            if (cancel)
                co_return std::nullopt;
            co_return StepUpResult(u"T"_s + QString::number(shown),
                                   clock.now().addSecs(lifetime.count()));
        };
    }
};

class StepUpWriteAccessTest : public BackendSessionFixture {
public:
    StepUpWriteAccessTest()
    {
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"orders:write"_s}));
        retail.onJson("POST", u"/api/v1/tax/rates"_s, Json{{"data", {{"id", "r1"}}}}, 201);
    }

    std::unique_ptr<StepUpWriteAccess> access(StepUpWriteAccess::Options options = {})
    {
        return std::make_unique<StepUpWriteAccess>(
            container, u"tax:write"_s, u"Tax Settings confirmation"_s,
            u"This action requires tax:write."_s, dialog.prompter(), options);
    }

    // One rate write through `writer`; none when no token came.
    QCoro::Task<std::optional<Json>> write(StepUpWriteAccess &writer)
    {
        const std::shared_ptr<AdminSettingsApi> api = container.read(adminSettingsApiProvider);
        return writer.run<Json>([api](std::optional<QString> token) {
            return api->createRecord(AdminSettingsRecord::taxRate, {}, Json{{"name", "GST"}},
                                     std::move(token));
        });
    }

    // The bearers the rate writes went out with, in order ("" for none).
    QStringList bearers() const
    {
        QStringList out;
        for (const RecordedRequest &request : retail.requests("POST", u"/api/v1/tax/rates"_s))
            out << QString::fromUtf8(request.header("authorization"));
        return out;
    }

    ScriptedStepUp dialog{.clock = clock};
    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace

TEST_F(StepUpWriteAccessTest, OnlyTheExactPermissionOrItsElevatedFormSkipsTheDialog)
{
    struct Case {
        QStringList permissions;
        QString role;
        bool asked;
    } cases[] = {
        {{u"tax:write"_s}, u"manager"_s, false},
        {{u"tax:write:elevated"_s}, u"manager"_s, false},
        {{u"tax:writer"_s, u"TAX:WRITE"_s, u"settings:write"_s}, u"manager"_s, true},
        // An administrator holding neither string is asked like anyone else.
        {{u"orders:write"_s}, u"owner"_s, true},
    };
    int member = 510;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.permissions.join(u',') + u" as "_s + c.role).toStdString());
        // A staff member of their own each, so no earlier approval is at hand.
        session->set(staffSession(u"11"_s, QString::number(++member), c.permissions, c.role));
        dialog.shown = 0;
        retail.clearRequests();
        const auto writer = access();
        ASSERT_TRUE(await(write(*writer)).has_value());
        EXPECT_EQ(dialog.shown, c.asked ? 1 : 0);
        EXPECT_EQ(bearers(), QStringList{c.asked ? u"Bearer T1"_s : QString()});
    }
    ASSERT_FALSE(dialog.prompts.isEmpty());
    EXPECT_EQ(dialog.prompts.front().abilities, QStringList{u"tax:write"_s});
    EXPECT_EQ(dialog.prompts.front().title, u"Tax Settings confirmation"_s);
}

TEST_F(StepUpWriteAccessTest, AnApprovalIsReusedOnlyWhileMoreThanThirtySecondsRemain)
{
    const auto writer = access();
    await(write(*writer));
    await(write(*writer));
    EXPECT_EQ(dialog.shown, 1) << "two writes in the token's life open one dialog";

    // T1 expires 300 s after it was given: 269 s on, 31 s remain and it is reused...
    clock.advance(std::chrono::seconds(269));
    await(write(*writer));
    EXPECT_EQ(dialog.shown, 1);
    // ...one second later exactly 30 s remain, which is not enough.
    clock.advance(std::chrono::seconds(1));
    await(write(*writer));
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(bearers(),
              (QStringList{u"Bearer T1"_s, u"Bearer T1"_s, u"Bearer T1"_s, u"Bearer T2"_s}));

    // Another screen's access to the same permission shares the approval.
    const auto other = access();
    await(write(*other));
    EXPECT_EQ(dialog.shown, 2);
}

TEST_F(StepUpWriteAccessTest, ARefusalAsksOnceAndRepeatsTheWriteOnce)
{
    // Held permission, yet refused: the dialog opens and the write goes again with its token.
    session->set(staffSession(u"11"_s, u"501"_s, {u"tax:write"_s}));
    retail.onSequence(
        "POST", u"/api/v1/tax/rates"_s,
        {FakeResponse::json(403, Json{{"message", "This action requires tax:write."}}),
         FakeResponse::json(201, Json{{"data", {{"id", "r1"}}}})});
    const auto writer = access();
    EXPECT_EQ(await(write(*writer)), (Json{{"data", {{"id", "r1"}}}}));
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(bearers(), (QStringList{QString(), u"Bearer T1"_s}));

    // Refused twice: the second refusal reaches the caller, no third attempt or dialog.
    retail.clearRequests();
    retail.onJson("POST", u"/api/v1/tax/rates"_s,
                  Json{{"message", "This action requires tax:write."}}, 403);
    const std::exception_ptr failure = failureOf(write(*writer));
    EXPECT_EQ(failureStatus(failure), 403);
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_EQ(retail.requests().size(), 2);
}

TEST_F(StepUpWriteAccessTest, OtherFailuresPassOnAndKeepTheToken)
{
    const auto writer = access();
    await(write(*writer));
    ASSERT_EQ(dialog.shown, 1);

    retail.onJson("POST", u"/api/v1/tax/rates"_s, Json{{"message", "Server Error"}}, 500);
    EXPECT_EQ(failureStatus(failureOf(write(*writer))), 500);
    EXPECT_EQ(dialog.shown, 1) << "a 500 opens no dialog";

    retail.onJson("POST", u"/api/v1/tax/rates"_s, Json{{"data", {{"id", "r2"}}}}, 201);
    await(write(*writer));
    EXPECT_EQ(dialog.shown, 1) << "the token outlived the failure";
    EXPECT_EQ(bearers().last(), u"Bearer T1"_s);
}

TEST_F(StepUpWriteAccessTest, CancellingSendsNothingFirstAndDeliversTheRefusalAfter)
{
    dialog.cancel = true;
    const auto writer = access();
    EXPECT_EQ(await(write(*writer)), std::nullopt);
    EXPECT_TRUE(retail.requests().isEmpty());

    // Cancelled after a 401: the 401 reaches the caller.
    session->set(staffSession(u"11"_s, u"501"_s, {u"tax:write"_s}));
    retail.onJson("POST", u"/api/v1/tax/rates"_s, Json{{"message", "Unauthenticated."}}, 401);
    EXPECT_EQ(failureStatus(failureOf(write(*writer))), 401);
    EXPECT_EQ(retail.requests().size(), 1);
}

TEST_F(StepUpWriteAccessTest, TwoWritesWaitingForATokenShareOneDialog)
{
    dialog.gate = std::make_shared<SharedResult<bool>>();
    const auto writer = access();
    const auto other = access();
    std::optional<Json> first;
    std::optional<Json> second;
    TaskScope scope;
    scope.start(
        [](StepUpWriteAccessTest *test, StepUpWriteAccess *w, std::optional<Json> *out)
            -> QCoro::Task<> { *out = co_await test->write(*w); }(this, writer.get(), &first),
        u"first"_s);
    scope.start(
        [](StepUpWriteAccessTest *test, StepUpWriteAccess *w, std::optional<Json> *out)
            -> QCoro::Task<> { *out = co_await test->write(*w); }(this, other.get(), &second),
        u"second"_s);
    drainEvents();
    EXPECT_EQ(dialog.shown, 1) << "the second write waits for the open dialog";
    dialog.gate->setValue(true);
    ASSERT_TRUE(waitUntil([&] { return first && second; }));
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(bearers(), (QStringList{u"Bearer T1"_s, u"Bearer T1"_s}));
}

TEST_F(StepUpWriteAccessTest, ApprovalsBelongToOneStaffMemberAtOneStore)
{
    const auto writer = access();
    await(write(*writer));
    ASSERT_EQ(dialog.shown, 1);

    struct Change {
        const char *what;
        AuthState session;
    } changes[] = {
        {"another staff member", staffSession(u"11"_s, u"502"_s, {u"orders:write"_s})},
        {"another store", staffSession(u"12"_s, u"502"_s, {u"orders:write"_s})},
    };
    int expected = 1;
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        session->set(change.session);
        await(write(*writer));
        EXPECT_EQ(dialog.shown, ++expected) << "the earlier approval is not reused";
    }
}

TEST_F(StepUpWriteAccessTest, OptionsLeaveOutTheRetryOrTheCache)
{
    // No retry (a section's Save): a refusal fails at once and drops the token.
    StepUpWriteAccess::Options noRetry;
    noRetry.retryRefused = false;
    const auto saver = access(noRetry);
    await(write(*saver));
    retail.onJson("POST", u"/api/v1/tax/rates"_s, Json{{"message", "Forbidden"}}, 403);
    EXPECT_EQ(failureStatus(failureOf(write(*saver))), 403);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_EQ(retail.requests().size(), 2);

    // No cache: every write asks.
    retail.onJson("POST", u"/api/v1/tax/rates"_s, Json{{"data", Json::object()}}, 201);
    StepUpWriteAccess::Options noCache;
    noCache.cacheToken = false;
    const auto asker = access(noCache);
    await(write(*asker));
    await(write(*asker));
    EXPECT_EQ(dialog.shown, 3);
}

TEST_F(StepUpWriteAccessTest, TheTwoFixedConfigurationsAskForTheirOwnPermission)
{
    const ElevatedWriteAccess pages(container, dialog.prompter());
    const ThemeWriteAccess themes(container, dialog.prompter());
    EXPECT_EQ(pages.permission(), u"settings:write"_s);
    EXPECT_EQ(themes.permission(), u"themes:write"_s);
    session->set(staffSession(u"11"_s, u"501"_s, {u"themes:write:elevated"_s}));
    EXPECT_FALSE(pages.hasPermission());
    EXPECT_TRUE(themes.hasPermission());

    ElevatedWriteAccess asking(container, dialog.prompter());
    EXPECT_EQ(await(asking.token()), std::optional<QString>(u"T1"_s));
    ASSERT_EQ(dialog.prompts.size(), 1);
    EXPECT_EQ(dialog.prompts.front().title, u"Page management confirmation"_s);
    EXPECT_EQ(dialog.prompts.front().message,
              u"Confirm with a manager PIN or your account password to manage storefront pages."_s);
}
