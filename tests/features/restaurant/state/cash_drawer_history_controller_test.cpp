// The drawer session history without widgets, over the bistro's demo drawer on loopback and
// the session holder: what a row and the details show of an entry, which load's answer is
// applied (a restaurant switch during a load drops it and loads page 1 of the new one with the
// same filters), what a failed load keeps; and the force close: its checks, the store noted
// at opening, and one Idempotency-Key from the first attempt to the last.

#include "features/restaurant/payments/state/cash_drawer_force_close_form.h"
#include "features/restaurant/payments/state/cash_drawer_history_controller.h"

#include "foundation/constants/storage_keys.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kCashHistoryTestPath = u"/api/v1/cash-drawer/history"_s;
const QString kCashHistoryTestForceClosePath = u"/api/v1/cash-drawer/:session/force-close"_s;

Json cashHistoryTestEntry(Json changes)
{
    Json entry{{"id", "cds-7"},
               {"status", "closed"},
               {"opened_by_staff", {{"name", "Aminath Leena"}}},
               {"opened_at_local", "2026-01-03T09:02:00+05:00"},
               {"closed_at", "2026-01-03T23:30:00+05:00"},
               {"closed_at_local", "2026-01-03T23:30:00+05:00"},
               {"currency", "MVR"},
               {"timezone", "Indian/Maldives"},
               {"expected_amount", "1071.5"},
               {"actual_amount", 1061.5},
               {"summary",
                {{"opening_amount", 1500}, {"paid_in", 0}, {"variance", -10}, {"refunds", "25"}}},
               {"notes", "Short 10.00"},
               {"approved_by_id", "601"}};
    for (const auto &[key, value] : changes.items())
        entry[key] = value;
    return entry;
}

class CashDrawerHistoryControllerTest : public SessionHolderFixture {
protected:
    CashDrawerHistoryControllerTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, QString::fromLatin1(demo::kBistroId));
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Kelvra Demo Bistro"}),
                         .staff = StaffModel({.id = "601", .name = "Fathimath Zahir"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }

    std::unique_ptr<CashDrawerHistoryController> makeController()
    {
        CashDrawerHistoryController::Ui ui;
        ui.shown = [] { return true; };
        return std::make_unique<CashDrawerHistoryController>(container, std::move(ui));
    }

    void switchRestaurant(const QString &id)
    {
        store->set(StorageKeys::selectedRestaurantId, id);
        holder->update([id](AuthState::Fields &f) {
            f.selectedStore = StoreModel({.id = id, .name = "Reef Cafe"});
        });
    }

    // Restaurant 22 has one closed session of its own; the bistro's answers wait `delay`.
    void serveReefAndDelayTheBistro(std::chrono::milliseconds delay)
    {
        restaurant.onFilter("GET", kCashHistoryTestPath,
                            [delay](const RecordedRequest &request, const RouteParams &,
                                    const FakeBackend::Next &next) {
                                if (request.header("X-Restaurant-Id") == "22") {
                                    Json entry = cashHistoryTestEntry(Json{{"id", "reef-1"}});
                                    return FakeResponse::json(
                                        200, Json{{"data",
                                                   {{"data", Json::array({entry})},
                                                    {"meta", {{"last_page", 1}}}}}});
                                }
                                FakeResponse answer = next();
                                answer.delay = delay;
                                return answer;
                            });
    }

    RecordedRequest lastHistory() const
    {
        return restaurant.requests("GET", kCashHistoryTestPath).last();
    }
};

} // namespace

TEST_F(CashDrawerHistoryControllerTest, RowsAndDetailsReadTheEntryByKey)
{
    struct Case {
        const char *name;
        Json changes;
        bool canManage;
        QString title;
        QStringList lines;
        QString report;
        bool forceClose;
    };
    const Case cases[] = {
        {"closed and counted",
         Json::object(),
         true,
         u"Closed \u2022 Aminath Leena"_s,
         {u"3 Jan 2026, 09:02"_s, u"MVR \u2022 Indian/Maldives"_s,
          u"Expected MVR 1,071.50 \u2022 Counted MVR 1,061.50"_s},
         u"Z report / print"_s,
         false},
        {"open, not yet counted",
         Json{{"status", "open"}, {"actual_amount", nullptr}, {"closed_at", nullptr}},
         true,
         u"Open \u2022 Aminath Leena"_s,
         {u"3 Jan 2026, 09:02"_s, u"MVR \u2022 Indian/Maldives"_s, u"Expected MVR 1,071.50"_s},
         u"X report / print"_s,
         true},
        {"open, but this staff member may not manage the drawer",
         Json{{"status", "open"}, {"closed_at", nullptr}},
         false,
         u"Open \u2022 Aminath Leena"_s,
         {u"3 Jan 2026, 09:02"_s, u"MVR \u2022 Indian/Maldives"_s,
          u"Expected MVR 1,071.50 \u2022 Counted MVR 1,061.50"_s},
         u"X report / print"_s,
         false},
        {"counted as zero",
         Json{{"actual_amount", 0}},
         true,
         u"Closed \u2022 Aminath Leena"_s,
         {u"3 Jan 2026, 09:02"_s, u"MVR \u2022 Indian/Maldives"_s,
          u"Expected MVR 1,071.50 \u2022 Counted MVR 0.00"_s},
         u"Z report / print"_s,
         false},
        {"a status the terminal does not know",
         Json{{"status", "reconciling"}},
         true,
         u"Closed \u2022 Aminath Leena"_s,
         {u"3 Jan 2026, 09:02"_s, u"MVR \u2022 Indian/Maldives"_s,
          u"Expected MVR 1,071.50 \u2022 Counted MVR 1,061.50"_s},
         u"X report / print"_s,
         false},
        {"no staff, currency, zone or summary",
         Json{{"opened_by_staff", nullptr},
              {"currency", nullptr},
              {"timezone", nullptr},
              {"summary", "n/a"}},
         true,
         u"Closed \u2022 Staff"_s,
         {u"3 Jan 2026, 09:02"_s, u"\u2014"_s, u"Expected 1,071.50 \u2022 Counted 1,061.50"_s},
         u"Z report / print"_s,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json entry = cashHistoryTestEntry(c.changes);
        const CashDrawerHistoryRow row =
            cashDrawerHistoryRow(CashDrawerHistoryEntry::fromJson(entry));
        EXPECT_EQ(row.title, c.title);
        EXPECT_EQ(row.lines, c.lines);
        const CashDrawerSessionDetails details =
            cashDrawerSessionDetails(CashDrawerHistoryEntry::fromJson(entry), c.canManage);
        EXPECT_EQ(details.reportLabel, c.report);
        EXPECT_EQ(details.finalReport, c.report.startsWith(u'Z'));
        EXPECT_EQ(details.canForceClose, c.forceClose);
        EXPECT_EQ(details.heading, u"Session cds-7"_s);
    }

    const CashDrawerSessionDetails closed =
        cashDrawerSessionDetails(CashDrawerHistoryEntry::fromJson(cashHistoryTestEntry({})), true);
    EXPECT_EQ(closed.opened, u"Opened 3 Jan 2026, 09:02"_s);
    EXPECT_EQ(closed.closed, u"Closed 3 Jan 2026, 23:30"_s);
    EXPECT_EQ(closed.notes, u"Notes: Short 10.00"_s);
    EXPECT_EQ(closed.approval, u"Manager approval: 601"_s);
    QStringList figures;
    for (const CashReconciliationRow &figure : closed.figures)
        figures << figure.label + u" = "_s + figure.amount;
    EXPECT_EQ(figures, (QStringList{u"Starting float = MVR 1,500.00"_s,
                                    u"Cash refunds = MVR 25.00"_s, u"Over / short = MVR -10.00"_s}))
        << "a zero paid-in figure is not shown";

    const CashDrawerSessionDetails open = cashDrawerSessionDetails(
        CashDrawerHistoryEntry::fromJson(cashHistoryTestEntry(Json{{"status", "open"},
                                                                   {"closed_at", nullptr},
                                                                   {"notes", nullptr},
                                                                   {"approved_by_id", nullptr},
                                                                   {"summary", nullptr}})),
        true);
    EXPECT_THROW(
        CashDrawerHistoryEntry::fromJson(cashHistoryTestEntry(Json{{"expected_amount", 1e10}})),
        AppException)
        << "an amount beyond the shop's range is no entry";
    EXPECT_FALSE(open.closed);
    EXPECT_FALSE(open.notes);
    EXPECT_FALSE(open.approval);
    EXPECT_TRUE(open.figures.isEmpty());
}

TEST_F(CashDrawerHistoryControllerTest, ARestaurantSwitchDuringALoadDropsItsAnswer)
{
    serveReefAndDelayTheBistro(5s);
    auto history = makeController();
    history->setStatus(u"closed"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kCashHistoryTestPath) == 1; }));
    EXPECT_TRUE(history->isLoading());
    const std::uint64_t before = history->generation();

    switchRestaurant(u"22"_s);
    EXPECT_GT(history->generation(), before) << "raised at once, before the next frame";
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", kCashHistoryTestPath) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !history->isLoading(); }));
    EXPECT_EQ(lastHistory().header("X-Restaurant-Id"), "22");
    EXPECT_EQ(lastHistory().queryValue(u"page"_s), u"1"_s);
    EXPECT_EQ(lastHistory().queryValue(u"status"_s), u"closed"_s) << "the filter stays";

    // The bistro's answer arrives late and changes nothing.
    clock.advance(5s);
    ASSERT_EQ(restaurant.pendingResponses(), 0);
    ASSERT_TRUE(waitUntil([] { return runningBackgroundTasks() == 0; }));
    drainEvents();
    ASSERT_EQ(history->entries().size(), 1);
    EXPECT_EQ(history->rows().first().id, u"reef-1"_s);
    EXPECT_EQ(history->page(), 1);
    EXPECT_EQ(history->lastPage(), 1);
    EXPECT_EQ(history->status(), u"closed"_s);
    EXPECT_FALSE(history->error());
}

TEST_F(CashDrawerHistoryControllerTest, AFailedLoadKeepsTheRowsAndPagesItHad)
{
    auto history = makeController();
    await(history->load());
    ASSERT_EQ(history->lastPage(), 4);
    ASSERT_EQ(history->entries().size(), 25);
    const QList<CashDrawerHistoryEntry> shown = history->entries();

    struct Case {
        const char *name;
        FakeResponse answer;
        QString error;
    };
    const Case cases[] = {
        {"a refusal", FakeResponse::json(422, Json{{"message", "The date range is invalid."}}),
         u"The date range is invalid."_s},
        {"no page count",
         FakeResponse::json(200,
                            Json{{"data", {{"data", Json::array()}, {"meta", Json::object()}}}}),
         CashDrawerHistoryController::invalidAnswerMessage()},
        {"rows not in a map",
         FakeResponse::json(200, Json{{"data", Json::array()}, {"meta", {{"last_page", 1}}}}),
         CashDrawerHistoryController::invalidAnswerMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restaurant.on("GET", kCashHistoryTestPath, c.answer);
        await(history->load());
        EXPECT_FALSE(history->isLoading());
        EXPECT_EQ(history->error(), c.error);
        EXPECT_EQ(history->entries(), shown);
        EXPECT_EQ(history->lastPage(), 4);
        EXPECT_EQ(history->page(), 1);
    }
}

TEST_F(CashDrawerHistoryControllerTest, ForceCloseChecksTheCountAndTheReason)
{
    struct Case {
        QString count;
        QString reason;
        bool countOk;
        bool reasonOk;
    };
    const Case cases[] = {
        {u"0"_s, u"Drawer left open"_s, true, true},
        {u" 12.50 "_s, u"x"_s, true, true},
        {u"-1"_s, u"Drawer left open"_s, false, true},
        {QString(), u"Drawer left open"_s, false, true},
        {u"abc"_s, u"Drawer left open"_s, false, true},
        {u"1e3"_s, u"Drawer left open"_s, false, true},
        {u"5"_s, u"   "_s, true, false},
        {u"5"_s, QString(), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.count + u" / "_s + c.reason).toStdString());
        CashDrawerForceCloseForm form(container, u"cds-bistro-1"_s, u"MVR"_s);
        form.setCount(c.count);
        form.setReason(c.reason);
        const CashDrawerForceCloseForm::Problems problems = form.validate();
        EXPECT_EQ(problems.count, c.countOk
                                      ? std::nullopt
                                      : std::optional(CashDrawerForceCloseForm::countProblem()));
        EXPECT_EQ(problems.reason, c.reasonOk
                                       ? std::nullopt
                                       : std::optional(CashDrawerForceCloseForm::reasonProblem()));
        if (problems.any()) {
            EXPECT_FALSE(await(form.submit()));
        }
    }
    EXPECT_EQ(restaurant.count("POST", kCashHistoryTestForceClosePath), 0);
}

TEST_F(CashDrawerHistoryControllerTest, ForceCloseSendsNothingOnceAnotherRestaurantIsSelected)
{
    auto form = std::make_shared<CashDrawerForceCloseForm>(container, u"cds-bistro-1"_s, u"MVR"_s);
    form->setCount(u"0"_s);
    form->setReason(u"Drawer left open"_s);
    switchRestaurant(u"22"_s);
    EXPECT_FALSE(await(form->submit()));
    EXPECT_EQ(form->error(), CashDrawerForceCloseForm::restaurantChangedMessage());
    EXPECT_FALSE(form->isSaving());
    EXPECT_EQ(restaurant.count("POST", kCashHistoryTestForceClosePath), 0);
}

TEST_F(CashDrawerHistoryControllerTest, ALostForceCloseAnswerIsResentUnderTheSameKey)
{
    // The server closes the session, but its answer never arrives.
    int lost = 1;
    restaurant.onFilter(
        "POST", kCashHistoryTestForceClosePath,
        [&lost](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (lost-- > 0)
                return FakeResponse::json(503, Json{{"message", "Unavailable"}});
            return answer;
        });
    int keys = 0;
    auto form = std::make_shared<CashDrawerForceCloseForm>(
        container, u"cds-bistro-1"_s, u"MVR"_s, [&keys] { return u"key-%1"_s.arg(++keys); });
    form->setCount(u" 1480.5 "_s);
    form->setReason(u"  Drawer left open overnight  "_s);

    EXPECT_FALSE(await(form->submit()));
    ASSERT_TRUE(form->error());
    EXPECT_TRUE(form->error()->contains(CashDrawerForceCloseForm::uncertainMessage()));
    EXPECT_TRUE(await(form->submit())) << "the resend is answered with the first result";

    const QList<RecordedRequest> sent = restaurant.requests("POST", kCashHistoryTestForceClosePath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).path, u"/api/v1/cash-drawer/cds-bistro-1/force-close"_s);
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), "key-1");
    EXPECT_EQ(sent.at(1).header("Idempotency-Key"), "key-1");
    EXPECT_EQ(sent.at(0).json(), (Json{{"closing_amount", 1480.5},
                                       {"reason", "Drawer left open overnight"},
                                       {"notes", "Drawer left open overnight"}}));
    EXPECT_EQ(sent.at(1).json(), sent.at(0).json());

    // Closed once: the day's session is now the newest closed one, and no longer open.
    auto history = makeController();
    history->setStatus(u"open"_s);
    ASSERT_TRUE(waitUntil([&] { return !history->isLoading() && history->generation() > 0; }));
    EXPECT_TRUE(history->entries().isEmpty());

    // Opened again for the closed session: a definite refusal, and an edited request goes
    // under a fresh key.
    auto again = std::make_shared<CashDrawerForceCloseForm>(
        container, u"cds-bistro-1"_s, u"MVR"_s, [&keys] { return u"key-%1"_s.arg(++keys); });
    again->setCount(u"0"_s);
    again->setReason(u"Drawer left open"_s);
    EXPECT_FALSE(await(again->submit()));
    EXPECT_EQ(again->error(), u"This drawer session is not open."_s);
    EXPECT_EQ(restaurant.requests("POST", kCashHistoryTestForceClosePath)
                  .last()
                  .header("Idempotency-Key"),
              "key-2");
    again->setCount(u"10"_s);
    EXPECT_FALSE(await(again->submit()));
    EXPECT_EQ(restaurant.requests("POST", kCashHistoryTestForceClosePath)
                  .last()
                  .header("Idempotency-Key"),
              "key-3");
}
