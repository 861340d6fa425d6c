// The cash drawer holder's load over the bistro's demo drawer routes on loopback, the
// in-memory secure store and the session holder: which session it fetches in shared and
// per-terminal mode, what it does with a stored terminal, and how a failed load reads.

#include "features/restaurant/common/state/cash_drawer_provider.h"

#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kCashDrawerTestConfigPath = u"/api/v1/cash-drawer/configuration"_s;
const QString kCashDrawerTestDenominationsPath = u"/api/v1/cash-drawer/denominations"_s;
const QString kCashDrawerTestSessionPath = u"/api/v1/cash-drawer/session"_s;
const QString kCashDrawerTestTerminalKey = u"restaurant_cash_terminal_21"_s;

Json cashDrawerTestPerTerminalConfig()
{
    return Json{{"data",
                 {{"mode", "terminal"},
                  {"terminals", Json::array({{{"id", "t-1"}, {"name", "Front counter"}},
                                             {{"id", "t-2"}, {"name", "Bar"}}})},
                  {"currency", "MVR"}}}};
}

class CashDrawerProviderTest : public SessionHolderFixture {
protected:
    CashDrawerProviderTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Kelvra Demo Bistro"}),
                         .staff = StaffModel({.id = "601", .name = "Fathimath Zahir"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }

    CashDrawerState loaded()
    {
        await(container.notifier(cashDrawerProvider)->load());
        return container.read(cashDrawerProvider);
    }
};

} // namespace

TEST_F(CashDrawerProviderTest, SharedDrawerForgetsAStoredTerminalAndFetchesTheRestaurantSession)
{
    // Left from an earlier per-terminal setup.
    store->set(kCashDrawerTestTerminalKey, u"t-old"_s);

    const CashDrawerState drawer = loaded();

    EXPECT_TRUE(drawer.loaded);
    EXPECT_FALSE(drawer.isLoading);
    EXPECT_FALSE(drawer.error) << drawer.error->toStdString();
    EXPECT_FALSE(drawer.terminalId);
    EXPECT_FALSE(store->contains(kCashDrawerTestTerminalKey));
    EXPECT_FALSE(drawer.perTerminal());
    EXPECT_FALSE(drawer.needsAssignment());
    EXPECT_TRUE(drawer.isOpen());
    EXPECT_EQ(drawer.sessionId(), u"cds-bistro-1"_s);
    EXPECT_EQ(drawer.currency(), u"MVR"_s);
    EXPECT_EQ(drawer.summary.cents(u"expected_amount"_s), 150000);
    ASSERT_TRUE(drawer.denominations);
    EXPECT_EQ(drawer.denominations->allCents(),
              (QList<qint64>{100000, 50000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 25}));

    const QList<RecordedRequest> sessions = restaurant.requests("GET", kCashDrawerTestSessionPath);
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_FALSE(sessions.first().hasQueryItem(u"terminal_id"_s));
    EXPECT_FALSE(sessions.first().hasHeader("X-Cash-Terminal-Id"));
    EXPECT_EQ(sessions.first().header("X-Restaurant-Id"), "21");
}

TEST_F(CashDrawerProviderTest, PerTerminalDrawerFetchesOnlyTheAssignedRegisteredTerminalsSession)
{
    restaurant.onJson("GET", kCashDrawerTestConfigPath, cashDrawerTestPerTerminalConfig());
    struct Case {
        const char *name;
        std::optional<QString> stored;
        bool needsAssignment;
        bool sessionFetched;
    };
    const Case cases[] = {
        {"no terminal stored", std::nullopt, true, false},
        {"a terminal no longer registered", u"t-9"_s, true, false},
        {"a registered terminal", u"t-2"_s, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.clearRequests();
        if (c.stored)
            store->set(kCashDrawerTestTerminalKey, *c.stored);
        else
            store->erase(kCashDrawerTestTerminalKey);

        const CashDrawerState drawer = loaded();

        EXPECT_FALSE(drawer.error);
        EXPECT_TRUE(drawer.perTerminal());
        EXPECT_EQ(drawer.needsAssignment(), c.needsAssignment);
        EXPECT_EQ(store->contains(kCashDrawerTestTerminalKey), c.sessionFetched)
            << "an unregistered terminal is forgotten";
        const QList<RecordedRequest> sessions =
            restaurant.requests("GET", kCashDrawerTestSessionPath);
        ASSERT_EQ(sessions.size(), c.sessionFetched ? 1 : 0);
        if (c.sessionFetched) {
            EXPECT_EQ(drawer.terminalId, u"t-2"_s);
            EXPECT_EQ(sessions.first().queryValue(u"terminal_id"_s), u"t-2"_s);
            EXPECT_EQ(sessions.first().header("X-Cash-Terminal-Id"), "t-2");
            EXPECT_TRUE(drawer.isOpen());
        } else {
            EXPECT_FALSE(drawer.terminalId);
            EXPECT_FALSE(drawer.isOpen());
            EXPECT_FALSE(drawer.sessionId());
        }
    }
}

TEST_F(CashDrawerProviderTest, AFailedLoadKeepsWhatItHadAndShowsTheReason)
{
    struct Case {
        const char *name;
        QString path;
        FakeResponse answer;
        QString error;
    };
    const Case cases[] = {
        {"a refusal with field errors", kCashDrawerTestConfigPath,
         FakeResponse::json(422, Json{{"message", "Invalid."},
                                      {"errors",
                                       {{"mode", Json::array({"Pick a mode.", "Really."})},
                                        {"currency", "Unknown currency."}}}}),
         u"Pick a mode. Really.\nUnknown currency."_s},
        {"a refusal with a message", kCashDrawerTestConfigPath,
         FakeResponse::json(403, Json{{"message", "Managers only."}, {"errors", Json::object()}}),
         u"Managers only."_s},
        {"a coin of no value", kCashDrawerTestDenominationsPath,
         FakeResponse::json(
             200, Json{{"data", {{"currency", "MVR"}, {"bills", {5}}, {"coins", {"0"}}}}}),
         u"Invalid denomination."_s},
        {"a session without its summary", kCashDrawerTestSessionPath,
         FakeResponse::json(200,
                            Json{{"data", {{"session", {{"id", "s-2"}, {"status", "open"}}}}}}),
         u"Missing session reconciliation."_s},
        {"an answer whose data is no object", kCashDrawerTestConfigPath,
         FakeResponse::json(200, Json{{"data", Json::array()}}),
         u"Invalid cash drawer response."_s},
        {"an expected amount past the shop's range", kCashDrawerTestSessionPath,
         FakeResponse::json(200, Json{{"data",
                                       {{"session", {{"id", "s-2"}, {"status", "open"}}},
                                        {"summary", {{"expected_amount", 5e9}}}}}}),
         u"CashDrawerFigures.expected_amount: an amount within ±1000000000.00 expected"_s},
    };
    const CashDrawerState before = loaded();
    ASSERT_TRUE(before.isOpen());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.on("GET", c.path, c.answer);

        const CashDrawerState drawer = loaded();

        EXPECT_EQ(drawer.error, c.error);
        EXPECT_FALSE(drawer.isLoading);
        EXPECT_EQ(drawer.session, before.session) << "the session shown stays";
        registerDemoRestaurantCashDrawerRoutes(restaurant);
    }
}
