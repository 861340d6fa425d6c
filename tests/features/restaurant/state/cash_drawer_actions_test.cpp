// The cash drawer holder's writes over the bistro's demo drawer on loopback, the offline cash
// journal in a real database file and a receipt printer on loopback TCP: the terminal this
// device works as, the close refused while offline cash is unsettled, the no-sale that opens
// the drawer once, the dialog rules that keep one request id per opening, and a count over or
// short that goes only with its explanation.

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "features/restaurant/payments/state/cash_drawer_entry_form.h"

#include "features/restaurant/state/restaurant_offline_till_fixture.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kCashActionsTerminalKey = u"restaurant_cash_terminal_21"_s;
const QString kCashActionsClosePath = u"/api/v1/cash-drawer/close"_s;
const QString kCashActionsMovementPath = u"/api/v1/cash-drawer/transaction"_s;
const QString kCashActionsNoSalePath = u"/api/v1/cash-drawer/no-sale"_s;

class CashDrawerActionsTest : public RestaurantOfflineTillFixture {
protected:
    CashDrawerActionsTest()
    {
        store->set(u"auth_token_restaurant"_s, QString::fromLatin1(kDemoRestaurantToken));
        store->set(u"selected_restaurant_id"_s, bistroId());
    }

    std::shared_ptr<CashDrawerNotifier> drawer() { return container.notifier(cashDrawerProvider); }
    const CashDrawerState &loaded()
    {
        await(drawer()->load());
        return drawer()->state();
    }
    int noSalesRecordedInTheSession()
    {
        int count = 0;
        for (const CashDrawerMovement &movement : loaded().movements())
            count += movement.type() == u"no_sale"_s ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(CashDrawerActionsTest, AnAssignedTerminalGoesWithEveryDrawerRequestUntilTheDrawerIsShared)
{
    restaurant.onJson("GET", u"/api/v1/cash-drawer/configuration"_s,
                      Json{{"data",
                            {{"mode", "terminal"},
                             {"currency", "MVR"},
                             {"terminals", Json::array({{{"id", "t1"}, {"name", "Front"}},
                                                        {{"id", "t2"}, {"name", "Bar"}}})}}}});
    EXPECT_TRUE(loaded().needsAssignment());

    for (const std::optional<QString> &unregistered :
         {std::optional<QString>(u"t9"_s), std::optional<QString>()}) {
        EXPECT_FALSE(await(drawer()->assignTerminal(unregistered)));
        EXPECT_EQ(drawer()->state().error, u"Select a registered terminal."_s);
        EXPECT_FALSE(store->contains(kCashActionsTerminalKey));
    }

    ASSERT_TRUE(await(drawer()->assignTerminal(u"t1"_s)));
    EXPECT_EQ(store->value(kCashActionsTerminalKey), u"t1"_s);
    EXPECT_EQ(drawer()->state().terminalId, u"t1"_s);
    EXPECT_FALSE(drawer()->state().needsAssignment());
    const QString sessionId = drawer()->state().sessionId().value_or(QString());
    ASSERT_FALSE(sessionId.isEmpty());

    restaurant.clearRequests();
    ASSERT_TRUE(await(drawer()->recordTransaction(Money::fromCents(2000), std::nullopt, u"Ice"_s,
                                                  u"mv-1"_s, sessionId, u"paid_out"_s)));
    ASSERT_TRUE(await(drawer()->noSale(u"Change"_s, u"ns-1"_s, sessionId)));
    await(drawer()->load());
    const QList<RecordedRequest> sent = restaurant.requests();
    ASSERT_GE(sent.size(), 5);
    for (const RecordedRequest &request : sent) {
        SCOPED_TRACE(request.method.toStdString() + " " + request.path.toStdString());
        EXPECT_EQ(request.header("X-Cash-Terminal-Id"), "t1");
    }
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/cash-drawer/session"_s)
                  .last()
                  .queryValue(u"terminal_id"_s),
              u"t1"_s);

    // The drawer becomes shared: the assignment is deleted and no longer sent.
    registerDemoRestaurantCashDrawerRoutes(restaurant);
    EXPECT_FALSE(loaded().terminalId);
    EXPECT_FALSE(store->contains(kCashActionsTerminalKey));
    restaurant.clearRequests();
    await(drawer()->load());
    for (const RecordedRequest &request : restaurant.requests())
        EXPECT_FALSE(request.hasHeader("X-Cash-Terminal-Id"));
}

TEST_F(CashDrawerActionsTest, UnsettledOfflineCashKeepsTheDrawerOpenAndSendsNoClose)
{
    const QString sessionId = loaded().sessionId().value_or(QString());
    for (const char *unsettled : {"retry", "pending", "attention"}) {
        SCOPED_TRACE(unsettled);
        storeRecord(u"offline-1"_s,
                    Json{{"status", unsettled}, {"created_at", "2026-01-05T06:00:00.000Z"}});

        EXPECT_FALSE(await(drawer()->closeSession(Money::fromCents(150000), std::nullopt,
                                                  std::nullopt, QString(), sessionId)));
        EXPECT_EQ(drawer()->state().error, QString::fromLatin1(kCashDrawerCloseGuardMessage));
        EXPECT_FALSE(drawer()->state().isSaving);
        EXPECT_TRUE(drawer()->state().isOpen());
        EXPECT_EQ(restaurant.count("POST", kCashActionsClosePath), 0);
    }

    // Once the sale is synchronized the count closes the session.
    storeRecord(u"offline-1"_s,
                Json{{"status", "synced"}, {"created_at", "2026-01-05T06:00:00.000Z"}});
    EXPECT_TRUE(await(drawer()->closeSession(Money::fromCents(150000), std::nullopt, std::nullopt,
                                             QString(), sessionId)));
    EXPECT_EQ(restaurant.count("POST", kCashActionsClosePath), 1);
    EXPECT_FALSE(drawer()->state().isOpen());
    EXPECT_FALSE(drawer()->state().error);
}

TEST_F(CashDrawerActionsTest, ARecordedNoSaleOpensTheDrawerOnceAndAFailedOneNever)
{
    storeLoopbackPrinter(false);
    const QString sessionId = loaded().sessionId().value_or(QString());

    // Refused by the server: nothing opens.
    EXPECT_FALSE(await(drawer()->noSale(u"Change"_s, u"ns-0"_s, u"cds-gone"_s)));
    EXPECT_EQ(drawer()->state().error, u"This drawer session is not open."_s);
    EXPECT_EQ(printer.connectionCount(), 0);

    ASSERT_TRUE(await(drawer()->noSale(u"Change for a guest"_s, u"ns-1"_s, sessionId)));
    const RecordedRequest sent = restaurant.requests("POST", kCashActionsNoSalePath).last();
    EXPECT_EQ(sent.json().dump(),
              R"({"reason":"Change for a guest","session_id":"cds-bistro-1","request_id":"ns-1"})");
    ASSERT_TRUE(printer.waitForBytes(EscPosGenerator().openCashDrawer().size()));
    EXPECT_EQ(drawerKicks(), 1);
    EXPECT_EQ(drawerJournal(u"ns-1"_s), u"submitted"_s);

    // Sent again under the same id (a lost answer): recorded once, opened once.
    ASSERT_TRUE(await(drawer()->noSale(u"Change for a guest"_s, u"ns-1"_s, sessionId)));
    EXPECT_EQ(noSalesRecordedInTheSession(), 1);
    EXPECT_EQ(drawerKicks(), 1);
    EXPECT_EQ(notice(), std::nullopt);
}

TEST_F(CashDrawerActionsTest, ACountedCloseAskedForAManagerResendsWithThePin)
{
    restaurant.onJson(
        "GET", u"/api/v1/cash-drawer/denominations"_s,
        Json{{"data", {{"currency", "MVR"}, {"bills", {500, 100}}, {"coins", {0.5}}}}});
    const CashDrawerState &state = loaded();
    ASSERT_TRUE(state.denominations);
    const QList<qint64> values = state.denominations->allCents();
    const QList<int> counts{2, 0, 3};
    auto form = std::make_shared<CashDrawerEntryForm>(u"close"_s, state);
    EXPECT_EQ(form->expectedLine(), u"Expected: MVR 1,500.00"_s);
    EXPECT_FALSE(form->managerPinShown()) << "a manager is signed in";
    form->takeCount(cashDrawerCountsJson(values, counts), cashDrawerCountedCents(values, counts));
    EXPECT_EQ(form->amountText(), u"1001.50"_s);
    form->setNotes(u"Short after the bar float"_s);

    EXPECT_FALSE(await(form->submit(drawer(), {})));
    EXPECT_TRUE(form->managerPinNeeded());
    EXPECT_TRUE(form->managerPinShown());
    EXPECT_TRUE(form->error()->contains(u"Manager approval"_s));
    EXPECT_TRUE(drawer()->state().isOpen());

    form->setManagerPin(u"3333"_s);
    ASSERT_TRUE(await(form->submit(drawer(), {})))
        << form->error().value_or(QString()).toStdString();
    const QList<RecordedRequest> closes = restaurant.requests("POST", kCashActionsClosePath);
    ASSERT_EQ(closes.size(), 2);
    EXPECT_EQ(
        closes[0].json().dump(),
        R"({"closing_amount":1001.5,"session_id":"cds-bistro-1","notes":"Short after the bar float","closing_denominations":{"500":2,"100":0,"0.5":3}})");
    EXPECT_EQ(closes[1].json()["manager_pin"], "3333");
    EXPECT_EQ(closes[1].json()["closing_denominations"], closes[0].json()["closing_denominations"]);
    EXPECT_FALSE(closes[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(closes[1].header("Idempotency-Key"), closes[0].header("Idempotency-Key"))
        << "the approval completes the same close";
    EXPECT_FALSE(drawer()->state().isOpen());
}

TEST_F(CashDrawerActionsTest,
       AMovementKeepsItsRequestIdAcrossALostAnswerAndRenewsItAfterARefusedEdit)
{
    const CashDrawerState &state = loaded();
    int made = 0;
    const auto ids = [&made] { return u"mv-"_s + QString::number(++made); };
    auto form = std::make_shared<CashDrawerEntryForm>(u"paid_out"_s, state, ids);
    form->setAmountText(u"20"_s);
    form->setNotes(u"Ice delivery"_s);

    restaurant.on("POST", kCashActionsMovementPath, FakeResponse::json(503, Json::object()));
    EXPECT_FALSE(await(form->submit(drawer(), {})));
    EXPECT_FALSE(drawer()->lastWriteRefused());
    form->setNotes(u"Ice delivery, paid to the driver"_s);
    registerDemoRestaurantCashDrawerRoutes(restaurant);
    ASSERT_TRUE(await(form->submit(drawer(), {})));

    auto refused = std::make_shared<CashDrawerEntryForm>(u"tip_out"_s, drawer()->state(), ids);
    refused->setAmountText(u"15"_s);
    refused->setNotes(u"Kitchen"_s);
    restaurant.on("POST", kCashActionsMovementPath,
                  FakeResponse::json(422, Json{{"message", "Tip outs need a staff member."}}));
    EXPECT_FALSE(await(refused->submit(drawer(), {})));
    EXPECT_EQ(refused->error(), u"Tip outs need a staff member."_s);
    EXPECT_FALSE(await(refused->submit(drawer(), {})));
    refused->setNotes(u"Kitchen: Ibrahim"_s);
    EXPECT_FALSE(await(refused->submit(drawer(), {})));

    QStringList sentIds;
    for (const RecordedRequest &request : restaurant.requests("POST", kCashActionsMovementPath))
        sentIds << json::toQString(request.json()["request_id"]);
    EXPECT_EQ(sentIds, (QStringList{u"mv-1"_s, u"mv-1"_s, u"mv-2"_s, u"mv-2"_s, u"mv-3"_s}));
    const Json tipOut = restaurant.requests("POST", kCashActionsMovementPath).last().json();
    EXPECT_EQ(fieldOf(tipOut, "category"), "tip_out");
}

TEST_F(CashDrawerActionsTest, ARestaurantChangeLeavesTheOldDialogUnableToSend)
{
    const CashDrawerState &state = loaded();
    auto form = std::make_shared<CashDrawerEntryForm>(u"paid_in"_s, state);
    form->setAmountText(u"50"_s);
    form->setNotes(u"Float top-up"_s);
    const std::shared_ptr<CashDrawerNotifier> captured = drawer();
    session->set(restaurantTillSession("22"));
    ASSERT_NE(drawer(), captured);

    EXPECT_FALSE(await(form->submit(captured, [&] { return drawer() == captured; })));
    EXPECT_EQ(form->error(), u"Restaurant configuration changed. Close this dialog and refresh."_s);
    EXPECT_EQ(captured->errorMessage(), u"Restaurant changed."_s);
    EXPECT_EQ(restaurant.count("POST", kCashActionsMovementPath), 0);
}

TEST_F(CashDrawerActionsTest, ACountOverOrShortIsSentOnlyWithItsExplanation)
{
    const struct {
        const char *name;
        QString counted;
        bool sentWithoutNotes;
    } cases[] = {
        {"short by a cent", u"1499.99"_s, false},
        {"over by a cent", u"1500.01"_s, false},
        {"the expected amount", u"1500.00"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CashDrawerState &state = loaded();
        ASSERT_TRUE(state.isOpen());
        restaurant.clearRequests();
        auto form = std::make_shared<CashDrawerEntryForm>(u"close"_s, state);
        form->setAmountText(c.counted);
        await(form->submit(drawer(), {}));
        EXPECT_EQ(restaurant.count("POST", kCashActionsClosePath), c.sentWithoutNotes ? 1 : 0);
        if (c.sentWithoutNotes)
            break;
        EXPECT_EQ(form->validate().notes, u"Explain the over/short variance"_s);
        form->setNotes(u"Counted twice"_s);
        EXPECT_TRUE(await(form->submit(drawer(), {})))
            << form->error().value_or(QString()).toStdString();
        ASSERT_EQ(restaurant.count("POST", kCashActionsClosePath), 1);
        EXPECT_EQ(fieldOf(restaurant.requests("POST", kCashActionsClosePath)[0].json(), "notes"),
                  "Counted twice");
        // A new session for the next count.
        ASSERT_TRUE(await(drawer()->openSession(u"Float"_s, Money::fromCents(150000), std::nullopt,
                                                u"open-"_s + c.counted)));
    }
}

} // namespace kelvra::test
