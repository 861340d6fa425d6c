// The loyalty administration's holder against the demo programme over loopback: a reload per
// store, a failing read that keeps what was shown, the writes and their errors, and an account
// write repeated under its key after an answer that never arrived.

#include "data/models/loyalty_model.h"
#include "features/marketing/state/loyalty_management_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "session/session_context.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QStringList kSixReads{u"/api/v1/loyalty/settings"_s, u"/api/v1/loyalty/analytics"_s,
                            u"/api/v1/loyalty/accounts"_s, u"/api/v1/loyalty/rewards"_s,
                            u"/api/v1/loyalty/rules"_s,    u"/api/v1/loyalty/tiers"_s};

// The session's selected store, as a test sets it; empty is none.
class LoyaltyTestStore final : public Notifier<QString> {
public:
    LoyaltyTestStore()
        : Notifier<QString>(u"11"_s)
    {}
    void select(QString id) { setState(std::move(id)); }
};
const NotifierProvider<LoyaltyTestStore> loyaltyTestStoreProvider([](Ref &) {
    return std::make_shared<LoyaltyTestStore>();
});

class LoyaltyManagementProviderTest : public BackendSessionFixture {
protected:
    LoyaltyManagementProviderTest()
    {
        registerDemoLoyaltyProgrammeRoutes(retail);
        container.overrideProvider(sessionContextProvider, [](Ref &ref) {
            const QString id = ref.watch(loyaltyTestStoreProvider);
            AuthState state;
            if (id.isEmpty())
                return SessionContext(state);
            return SessionContext(state.copyWith(
                {.selectedStore = StoreModel::fromJson(Json{{"id", id.toStdString()},
                                                            {"name", "Kelvra Demo Mart"},
                                                            {"currency", "MVR"}})}));
        });
    }
    ~LoyaltyManagementProviderTest() override
    {
        waitUntil([this] { return idle(); });
    }

    std::shared_ptr<LoyaltyManagementNotifier> holder()
    {
        return container.notifier(loyaltyManagementProvider);
    }
    LoyaltyManagementState state() { return container.read(loyaltyManagementProvider); }
    bool idle()
    {
        return !container.exists(loyaltyManagementProvider) || holder()->tasks().isIdle();
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([this] { return idle() && !state().loading; }));
    }
    int reads() const
    {
        int total = 0;
        for (const QString &path : kSixReads)
            total += retail.count("GET", path);
        return total;
    }
};

} // namespace

TEST_F(LoyaltyManagementProviderTest, EachStoreStartsEmptyAndReadsAllSixOnce)
{
    container.notifier(loyaltyTestStoreProvider)->select(QString());
    EXPECT_EQ(state(), LoyaltyManagementState{});
    drainEvents();
    EXPECT_EQ(reads(), 0) << "no store asks nothing";

    container.notifier(loyaltyTestStoreProvider)->select(u"11"_s);
    EXPECT_TRUE(state().loading);
    settle();
    for (const QString &path : kSixReads)
        EXPECT_EQ(retail.count("GET", path), 1) << path.toStdString();
    ASSERT_TRUE(state().program);
    EXPECT_EQ(state().program->redemptionMode, u"both"_s);
    EXPECT_EQ(state().accounts.size(), 50);
    EXPECT_EQ(state().analytics->members, 50);
    EXPECT_EQ(state().tiers.size(), 3);
    EXPECT_FALSE(retail.lastRequest().hasQueryItem(u"active"_s));
    const auto first = holder();

    container.notifier(loyaltyTestStoreProvider)->select(u"12"_s);
    EXPECT_NE(holder(), first) << "another store, another holder";
    EXPECT_FALSE(state().program) << "it starts from the empty state";
    settle();
    EXPECT_EQ(reads(), 12);
}

TEST_F(LoyaltyManagementProviderTest, AFailingReadKeepsWhatWasShownUnderItsError)
{
    holder();
    settle();
    const LoyaltyManagementState shown = state();
    retail.onJson("GET", u"/api/v1/loyalty/tiers"_s, Json::array());
    retail.onJson("GET", u"/api/v1/loyalty/rewards"_s, {{"data", Json::array()}});
    retail.onJson("GET", u"/api/v1/loyalty/accounts"_s, {{"message", "Accounts are resting."}},
                  503);
    await(holder()->refresh());
    EXPECT_EQ(state().error, std::optional<QString>(u"Accounts are resting."_s));
    EXPECT_FALSE(state().loading);
    EXPECT_EQ(state().rewards, shown.rewards) << "an answered read is dropped with the rest";
    EXPECT_EQ(state().accounts, shown.accounts);
    EXPECT_EQ(state().program, shown.program);

    retail.onJson("GET", u"/api/v1/loyalty/accounts"_s, {{"data", Json::array()}});
    await(holder()->refresh());
    EXPECT_FALSE(state().error) << "the next reload clears it";
    EXPECT_TRUE(state().accounts.isEmpty());
    EXPECT_TRUE(state().rewards.isEmpty());
}

TEST_F(LoyaltyManagementProviderTest, WritesReloadAndAReloadThatFailsAfterOneKeepsItsError)
{
    holder();
    settle();
    LoyaltyProgram program = *state().program;
    program.pointsName = u"Stars"_s;
    retail.onJson("GET", u"/api/v1/loyalty/analytics"_s, {{"message", "Figures are late."}}, 500);
    await(holder()->updateSettings(program));
    EXPECT_EQ(state().program->pointsName, u"Stars"_s) << "the saved programme shows at once";
    EXPECT_FALSE(state().saving);
    EXPECT_EQ(state().error, std::optional<QString>(u"Figures are late."_s))
        << "the write went through, the reload after it did not";

    retail.onJson("GET", u"/api/v1/loyalty/analytics"_s, {{"data", {{"members", 50}}}});
    await(holder()->saveTier(Json{{"name", "Bronze"}, {"position", 0}}, std::nullopt));
    EXPECT_FALSE(state().error);
    EXPECT_EQ(state().tiers.last().name, u"Bronze"_s);
    const QString id = state().tiers.last().id;
    await(holder()->deleteTier(id));
    EXPECT_EQ(state().tiers.size(), 3);

    EXPECT_ANY_THROW(await(holder()->saveRule(Json{{"name", " "}}, std::nullopt)));
    EXPECT_FALSE(state().saving);
    EXPECT_EQ(state().error, std::optional<QString>(u"The name field is required."_s));
    EXPECT_EQ(state().rules.size(), 3);
}

// The first attempt is done by the server but its answer is lost to a 503 on the way; saving
// again under the same key moves the points once.
TEST_F(LoyaltyManagementProviderTest, AnAdjustmentSavedAgainUnderItsKeyMovesThePointsOnce)
{
    holder();
    settle();
    const LoyaltyAccount member = state().accounts.first();
    bool lose = true;
    retail.onFilter(
        "POST", u"/api/v1/loyalty/accounts/:id/adjust"_s,
        [&lose](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse done = next();
            if (!std::exchange(lose, false))
                return done;
            return FakeResponse::json(503, {{"message", "Try again."}});
        });
    EXPECT_ANY_THROW(
        await(holder()->adjust(member.customerId, 250, u"Goodwill"_s, u"adjust-key-1"_s)));
    EXPECT_EQ(state().error, std::optional<QString>(u"Try again."_s));
    const LoyaltyTransaction moved =
        await(holder()->adjust(member.customerId, 250, u"Goodwill"_s, u"adjust-key-1"_s));
    EXPECT_EQ(moved.points, 250);
    EXPECT_FALSE(state().error);
    EXPECT_EQ(state().accounts.first().availablePoints, member.availablePoints + 250);
    int adjusts = 0;
    for (const RecordedRequest &request : retail.requests()) {
        if (request.path.endsWith(u"/adjust"_s)) {
            ++adjusts;
            EXPECT_EQ(request.header("Idempotency-Key"), "adjust-key-1");
            EXPECT_EQ(json::dump(request.json()), R"({"points":250,"description":"Goodwill"})");
        }
    }
    EXPECT_EQ(adjusts, 2);
}

TEST_F(LoyaltyManagementProviderTest, TheClearAllForgetsWhatIsUnderWay)
{
    holder();
    holder()->forget();
    EXPECT_EQ(state(), LoyaltyManagementState{});
    settle();
    EXPECT_FALSE(state().program) << "the reload under way lands nowhere";
}
