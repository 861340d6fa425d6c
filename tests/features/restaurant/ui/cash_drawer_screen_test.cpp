// The cash drawer page and its dialogs offscreen over the bistro's demo drawer on loopback,
// the offline cash journal in a real database file and a receipt printer on loopback TCP:
// the terminal this device works as, the close the offline journal refuses, the no-sale that
// kicks the drawer, the counted close approved by a manager, one request id per dialog, the
// activity list's limit, the error banner and the settings sent.

#include "features/restaurant/payments/ui/cash_drawer_activity_list.h"
#include "features/restaurant/payments/ui/cash_drawer_dialogs.h"
#include "features/restaurant/payments/ui/cash_drawer_screen.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/payments/ui/cash_drawer_denomination_counter.h"
#include "features/restaurant/state/restaurant_offline_till_fixture.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kCashScreenConfigPath = u"/api/v1/cash-drawer/configuration"_s;
const QString kCashScreenSessionPath = u"/api/v1/cash-drawer/session"_s;
const QString kCashScreenClosePath = u"/api/v1/cash-drawer/close"_s;
const QString kCashScreenMovementPath = u"/api/v1/cash-drawer/transaction"_s;
const QString kCashScreenNoSalePath = u"/api/v1/cash-drawer/no-sale"_s;
const QString kCashScreenTerminalKey = u"restaurant_cash_terminal_21"_s;

class CashDrawerScreenTest : public RestaurantOfflineTillFixture {
protected:
    CashDrawerScreenTest()
    {
        store->set(u"auth_token_restaurant"_s, QString::fromLatin1(kDemoRestaurantToken));
        store->set(u"selected_restaurant_id"_s, bistroId());
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
    }
    ~CashDrawerScreenTest() override
    {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    CashDrawerState state() { return container.read(cashDrawerProvider); }
    bool settled() { return !state().isLoading && !state().isSaving; }
    bool settledAndLoaded() { return settled() && state().loaded; }

    CashDrawerScreen *open()
    {
        screen = std::make_unique<CashDrawerScreen>(container);
        screen->resize(1000, 860);
        screen->show();
        EXPECT_TRUE(waitUntil([this] { return settledAndLoaded() || state().error; }));
        QCoreApplication::processEvents();
        return screen.get();
    }
    template<typename T> T *dialog()
    {
        T *found = nullptr;
        waitUntil([&] {
            found = screen ? screen->findChild<T *>() : nullptr;
            return found && found->isVisible();
        });
        return found && found->isVisible() ? found : nullptr;
    }
    // Presses the page's `button` and waits for the cash operation dialog.
    CashDrawerEntryDialog *entry(QPushButton *button)
    {
        EXPECT_TRUE(button && button->isEnabled());
        if (!button || !button->isEnabled())
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        return dialog<CashDrawerEntryDialog>();
    }
    // Confirms and waits until the dialog has closed or shows its error again.
    void confirm(CashDrawerEntryDialog *shown)
    {
        const QPointer<CashDrawerEntryDialog> alive(shown);
        QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(
            waitUntil([&] { return !alive || !alive->isVisible() || !alive->form().isSaving(); }));
        waitUntil([&] { return settled(); });
        QCoreApplication::processEvents();
    }
    static bool gone(const QPointer<CashDrawerEntryDialog> &shown)
    {
        return waitUntil([&] { return !shown || !shown->isVisible(); });
    }
    static QString text(QLabel *label)
    {
        return label && label->isVisible() ? label->text() : QString();
    }

    std::unique_ptr<CashDrawerScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

Json cashScreenTerminalConfiguration()
{
    return Json{{"data",
                 {{"mode", "terminal"},
                  {"currency", "MVR"},
                  {"timezone", "Indian/Maldives"},
                  {"can_manage", true},
                  {"terminals", Json::array({{{"id", "t1"}, {"name", "Front"}},
                                             {{"id", "t2"}, {"name", "Bar"}}})}}}};
}

} // namespace

TEST_F(CashDrawerScreenTest, TheOpenSessionShowsItsFiguresAndTheClosedDrawerOffersOpening)
{
    CashDrawerScreen *page = open();
    ASSERT_TRUE(page->openView()->isVisible());
    EXPECT_EQ(page->scopeTitle()->text(), u"Shared restaurant drawer"_s);
    EXPECT_EQ(page->scopeLine()->text(), u"MVR • Indian/Maldives"_s);
    EXPECT_FALSE(page->terminalBox()->isVisible());
    EXPECT_EQ(page->openedLabel()->text(), u"Opened 15 Dec 2026, 09:00 by Fathimath Zahir"_s);
    QStringList figures;
    for (QLabel *label : page->figuresBox()->findChildren<QLabel *>())
        figures << label->text();
    EXPECT_EQ(figures,
              (QStringList{u"Expected in drawer"_s, u"MVR 1,500.00"_s, u"Starting float"_s,
                           u"MVR 1,500.00"_s, u"Cash collected (incl. tips)"_s, u"MVR 0.00"_s}))
        << "no cash returned without refunds";
    EXPECT_TRUE(page->settingsButton()->isVisible());
    EXPECT_EQ(page->historyButton(), nullptr) << "no history page in this build";
    EXPECT_TRUE(page->noActivityLabel()->isVisible());
    EXPECT_FALSE(page->progressBar()->isVisible());
    saveSnapshot(page, u"cash_drawer_open"_s);

    // No session, and a staff member who may not manage the drawer.
    restaurant.onJson("GET", kCashScreenSessionPath,
                      Json{{"data", {{"session", nullptr}, {"summary", Json::object()}}}});
    restaurant.onJson(
        "GET", kCashScreenConfigPath,
        Json{{"data", {{"mode", "shared"}, {"currency", "MVR"}, {"terminals", Json::array()}}}});
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled() && !state().isOpen(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->closedCard()->isVisible());
    EXPECT_FALSE(page->openView()->isVisible());
    EXPECT_EQ(page->closedTitle()->text(), u"Drawer session is closed"_s);
    EXPECT_TRUE(page->openSessionButton()->isEnabled());
    EXPECT_FALSE(page->settingsButton()->isVisible());
    EXPECT_EQ(page->scopeLine()->text(), u"MVR • "_s) << "no time zone, nothing after the dot";
    saveSnapshot(page, u"cash_drawer_closed"_s);
}

TEST_F(CashDrawerScreenTest, ACashSaleTakenShowsInTheSessionActivity)
{
    // MVR 100 in cash towards T2's check, as the payment sheet sends it.
    OrderPaymentRequest cash;
    cash.amountCents = 10000;
    cash.method = u"cash"_s;
    cash.requestId = u"pay-drawer-activity-1"_s;
    cash.cashTenderedCents = 10000;
    await(container.read(restaurantOrderApiProvider)->processPayment(u"ro-1001"_s, cash));

    CashDrawerScreen *page = open();
    ASSERT_TRUE(page->openView()->isVisible());
    // As drawn: a doubled "&" is one drawn ampersand.
    EXPECT_EQ(page->filterChip(CashDrawerActivityFilter::sales)->text().replace(u"&&"_s, u"&"_s),
              u"Sales & refunds"_s);
    for (const CashDrawerActivityFilter filter :
         {CashDrawerActivityFilter::all, CashDrawerActivityFilter::sales}) {
        SCOPED_TRACE(static_cast<int>(filter));
        QTest::mouseClick(page->filterChip(filter), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(page->noActivityLabel()->isVisible());
        ASSERT_EQ(page->activityModel()->rowCount(), 1);
        const QModelIndex sale = page->activityModel()->index(0);
        EXPECT_EQ(sale.data(CashDrawerActivityModel::AmountRole).toString(), u"MVR 100.00"_s);
        EXPECT_TRUE(sale.data(CashDrawerActivityModel::InwardRole).toBool());
    }
    QTest::mouseClick(page->filterChip(CashDrawerActivityFilter::manual), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->noActivityLabel()->isVisible()) << "a sale is no manual movement";
    saveSnapshot(page, u"cash_drawer_sale_activity"_s);
}

TEST_F(CashDrawerScreenTest, TheChosenTerminalGoesWithEveryLaterRequestUntilTheDrawerIsShared)
{
    restaurant.onJson("GET", kCashScreenConfigPath, cashScreenTerminalConfiguration());
    CashDrawerScreen *page = open();
    EXPECT_EQ(page->scopeTitle()->text(), u"Per-terminal cash tracking"_s);
    ASSERT_TRUE(page->terminalBox()->isVisible());
    EXPECT_EQ(page->terminalBox()->count(), 2);
    EXPECT_EQ(page->terminalBox()->currentIndex(), -1);
    EXPECT_EQ(page->closedTitle()->text(), u"Assign this POS to a terminal"_s);
    EXPECT_FALSE(page->openSessionButton()->isEnabled());
    saveSnapshot(page, u"cash_drawer_terminal"_s);

    restaurant.clearRequests();
    const int front = page->terminalBox()->findData(u"t1"_s);
    page->terminalBox()->setCurrentIndex(front);
    Q_EMIT page->terminalBox()->activated(front);
    ASSERT_TRUE(waitUntil([&] { return settled() && state().terminalId == u"t1"_s; }));
    EXPECT_EQ(store->value(kCashScreenTerminalKey), u"t1"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->openView()->isVisible());

    CashDrawerEntryDialog *paidOut = entry(page->movementButton(u"paid_out"_s));
    ASSERT_TRUE(paidOut);
    QTest::keyClicks(paidOut->amountField(), u"20"_s);
    paidOut->notesField()->setPlainText(u"Ice delivery"_s);
    confirm(paidOut);
    EXPECT_EQ(restaurant.count("POST", kCashScreenMovementPath), 1);
    const QList<RecordedRequest> sent = restaurant.requests();
    ASSERT_GE(sent.size(), 4);
    for (const RecordedRequest &request : sent) {
        SCOPED_TRACE(request.method.toStdString() + " " + request.path.toStdString());
        EXPECT_EQ(request.header("X-Cash-Terminal-Id"), "t1");
    }

    // Switched to one shared drawer in the settings: the assignment is deleted.
    const Json shared{{"data",
                       {{"mode", "shared"},
                        {"currency", "MVR"},
                        {"can_manage", true},
                        {"terminals", Json::array()}}}};
    restaurant.onJson("PUT", kCashScreenConfigPath, shared);
    QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
    CashDrawerSettingsDialog *settings = dialog<CashDrawerSettingsDialog>();
    ASSERT_TRUE(settings);
    restaurant.onJson("GET", kCashScreenConfigPath, shared);
    settings->modeBox()->setCurrentIndex(settings->modeBox()->findData(u"shared"_s));
    QTest::mouseClick(settings->saveButton(), Qt::LeftButton);
    // A saved dialog is deleted once it closes.
    const QPointer<CashDrawerSettingsDialog> shownSettings(settings);
    ASSERT_TRUE(waitUntil([&] { return !shownSettings || !shownSettings->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return settled() && !state().terminalId; }));
    EXPECT_EQ(restaurant.requests("PUT", kCashScreenConfigPath).last().json()["mode"], "shared");
    EXPECT_FALSE(store->contains(kCashScreenTerminalKey));
    restaurant.clearRequests();
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    for (const RecordedRequest &request : restaurant.requests())
        EXPECT_FALSE(request.hasHeader("X-Cash-Terminal-Id"));
    EXPECT_FALSE(page->terminalBox()->isVisible());
}

TEST_F(CashDrawerScreenTest, AnUnsettledOfflineCashSaleRefusesTheCloseInTheDialog)
{
    storeRecord(u"offline-1"_s,
                Json{{"status", "retry"}, {"created_at", "2026-01-05T06:00:00.000Z"}});
    CashDrawerScreen *page = open();
    CashDrawerEntryDialog *close = entry(page->closeSessionButton());
    ASSERT_TRUE(close);
    EXPECT_EQ(close->windowTitle(), u"Count & close session"_s);
    EXPECT_EQ(text(close->expectedLabel()), u"Expected: MVR 1,500.00"_s);
    QTest::keyClicks(close->amountField(), u"1500"_s);
    confirm(close);
    ASSERT_TRUE(close->isVisible());
    EXPECT_EQ(text(close->errorLabel()),
              u"Synchronize or reconcile pending offline cash sales before closing the drawer."_s);
    EXPECT_EQ(close->confirmButton()->text(), u"Close session"_s);
    EXPECT_TRUE(close->cancelButton()->isEnabled());
    EXPECT_EQ(restaurant.count("POST", kCashScreenClosePath), 0);
    EXPECT_TRUE(state().isOpen());
    QTest::mouseClick(close->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(gone(close));
    // The holder keeps the refusal: the banner shows it and holds the actions back.
    EXPECT_TRUE(page->errorBanner()->isVisible());
}

TEST_F(CashDrawerScreenTest, ARecordedNoSaleSendsItsThreeFieldsAndKicksTheDrawerOnce)
{
    storeLoopbackPrinter(false);
    CashDrawerScreen *page = open();
    CashDrawerEntryDialog *noSale = entry(page->movementButton(u"no_sale"_s));
    ASSERT_TRUE(noSale);
    EXPECT_EQ(noSale->windowTitle(), u"Record no-sale"_s);
    EXPECT_FALSE(noSale->amountField()->isVisible());
    EXPECT_FALSE(text(noSale->noteLabel()).contains(u"not physically"_s));
    EXPECT_TRUE(text(noSale->noteLabel()).contains(u"opens the cash drawer"_s));

    confirm(noSale);
    EXPECT_EQ(text(noSale->notesProblem()), u"A reason is required"_s);
    EXPECT_EQ(restaurant.count("POST", kCashScreenNoSalePath), 0);
    noSale->notesField()->setPlainText(u"Change for a guest"_s);
    const QString requestId = noSale->form().requestId();
    const QPointer<CashDrawerEntryDialog> shown(noSale);
    confirm(noSale);
    EXPECT_TRUE(gone(shown));

    const QList<RecordedRequest> sent = restaurant.requests("POST", kCashScreenNoSalePath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json(), (Json{{"reason", "Change for a guest"},
                                    {"session_id", "cds-bistro-1"},
                                    {"request_id", requestId.toStdString()}}));
    ASSERT_TRUE(printer.waitForBytes(EscPosGenerator().openCashDrawer().size()));
    EXPECT_EQ(drawerKicks(), 1);
    EXPECT_EQ(notice(), std::nullopt);
}

TEST_F(CashDrawerScreenTest, ACountedCloseAskedForAManagerShowsThePinAndResendsTheSameClose)
{
    restaurant.onJson(
        "GET", u"/api/v1/cash-drawer/denominations"_s,
        Json{{"data", {{"currency", "MVR"}, {"bills", {500, 100}}, {"coins", {0.5}}}}});
    CashDrawerScreen *page = open();
    CashDrawerEntryDialog *close = entry(page->closeSessionButton());
    ASSERT_TRUE(close);
    EXPECT_FALSE(close->pinField()->isVisible()) << "a manager is signed in";
    QTest::keyClicks(close->amountField(), u"1400"_s);
    ASSERT_TRUE(close->countToggle());
    QTest::mouseClick(close->countToggle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return close->counter() && close->counter()->isVisible(); }));
    CashDrawerDenominationCounter *counter = close->counter();
    for (const auto &[row, presses] : {std::pair{0, 2}, std::pair{2, 3}})
        for (int i = 0; i < presses; ++i)
            QTest::mouseClick(counter->plusButton(row), Qt::LeftButton);
    EXPECT_EQ(close->amountField()->text(), u"1001.50"_s);

    confirm(close);
    EXPECT_EQ(text(close->notesProblem()), u"Explain the over/short variance"_s);
    EXPECT_EQ(restaurant.count("POST", kCashScreenClosePath), 0);
    close->notesField()->setPlainText(u"Short after the bar float"_s);
    confirm(close);
    ASSERT_TRUE(close->isVisible());
    EXPECT_TRUE(text(close->errorLabel()).contains(u"Manager approval"_s));
    ASSERT_TRUE(close->pinField()->isVisible());
    saveOverHost(page, close, u"cash_drawer_close_dialog"_s);

    QTest::keyClicks(close->pinField(), u"3333"_s);
    const QPointer<CashDrawerEntryDialog> shown(close);
    confirm(close);
    EXPECT_TRUE(gone(shown));
    const QList<RecordedRequest> closes = restaurant.requests("POST", kCashScreenClosePath);
    ASSERT_EQ(closes.size(), 2);
    EXPECT_EQ(closes[0].json()["closing_denominations"].dump(), R"({"500":2,"100":0,"0.5":3})");
    EXPECT_FALSE(closes[0].json().contains("manager_pin"));
    EXPECT_EQ(closes[1].json()["manager_pin"], "3333");
    EXPECT_EQ(closes[1].json()["closing_amount"], 1001.5);
    EXPECT_FALSE(closes[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(closes[1].header("Idempotency-Key"), closes[0].header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([&] { return page->closedCard()->isVisible(); }));
}

TEST_F(CashDrawerScreenTest, OpeningTheCountKeepsATypedAmountAndReopeningItKeepsTheCount)
{
    restaurant.onJson(
        "GET", u"/api/v1/cash-drawer/denominations"_s,
        Json{{"data", {{"currency", "MVR"}, {"bills", {500, 100}}, {"coins", {0.5}}}}});
    CashDrawerScreen *page = open();
    CashDrawerEntryDialog *close = entry(page->closeSessionButton());
    ASSERT_TRUE(close);
    QTest::keyClicks(close->amountField(), u"1400"_s);
    const auto setCounting = [&](bool on) {
        QTest::mouseClick(close->countToggle(), Qt::LeftButton);
        ASSERT_EQ(close->countToggle()->isChecked(), on);
        if (on)
            ASSERT_TRUE(
                waitUntil([&] { return close->counter() && close->counter()->isVisible(); }));
        // The counter reports right after its first frame.
        drainEvents();
    };

    setCounting(true);
    EXPECT_EQ(close->amountField()->text(), u"1400"_s) << "opening the list keeps the typed count";
    EXPECT_EQ(close->form().amountText(), u"1400"_s);
    EXPECT_FALSE(close->form().counts().has_value());
    EXPECT_EQ(close->counter()->countField(0)->text(), u"0"_s);

    QTest::mouseClick(close->counter()->plusButton(0), Qt::LeftButton);
    QTest::mouseClick(close->counter()->plusButton(2), Qt::LeftButton);
    EXPECT_EQ(close->amountField()->text(), u"500.50"_s);

    setCounting(false);
    setCounting(true);
    EXPECT_EQ(close->counter()->countField(0)->text(), u"1"_s) << "the count survives a collapse";
    EXPECT_EQ(close->counter()->countField(2)->text(), u"1"_s);
    EXPECT_EQ(close->amountField()->text(), u"500.50"_s);
    ASSERT_TRUE(close->form().counts().has_value());
    EXPECT_EQ(close->form().counts()->dump(), R"({"500":1,"100":0,"0.5":1})");

    // Clearing every count is a count too: it replaces the amount.
    QTest::mouseClick(close->counter()->minusButton(0), Qt::LeftButton);
    QTest::mouseClick(close->counter()->minusButton(2), Qt::LeftButton);
    EXPECT_EQ(close->amountField()->text(), u"0.00"_s);
}

TEST_F(CashDrawerScreenTest, AFailedMovementResendsItsRequestIdAndANewDialogMakesANewOne)
{
    CashDrawerScreen *page = open();
    CashDrawerEntryDialog *paidOut = entry(page->movementButton(u"paid_out"_s));
    ASSERT_TRUE(paidOut);
    paidOut->notesField()->setPlainText(u"Ice delivery"_s);
    QTest::keyClicks(paidOut->amountField(), u"0"_s);
    confirm(paidOut);
    EXPECT_EQ(text(paidOut->amountProblem()), u"Enter a valid amount"_s);
    paidOut->amountField()->clear();
    QTest::keyClicks(paidOut->amountField(), u"20"_s);

    // A lost answer: the dialog keeps everything and stays open.
    restaurant.on("POST", kCashScreenMovementPath, FakeResponse::json(503, Json::object()));
    confirm(paidOut);
    ASSERT_TRUE(paidOut->isVisible());
    EXPECT_FALSE(text(paidOut->errorLabel()).isEmpty());
    EXPECT_EQ(paidOut->amountField()->text(), u"20"_s);

    // The retry waits for its answer: the dialog cannot be closed meanwhile.
    registerDemoRestaurantCashDrawerRoutes(restaurant);
    FakeResponse slow = FakeResponse::json(200, Json{{"data", Json::object()}});
    slow.delay = std::chrono::seconds(1);
    restaurant.on("POST", kCashScreenMovementPath, slow);
    QTest::mouseClick(paidOut->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_EQ(paidOut->confirmButton()->text(), u"Saving…"_s);
    EXPECT_FALSE(paidOut->cancelButton()->isEnabled());
    EXPECT_FALSE(paidOut->amountField()->isEnabled());
    QTest::keyClick(paidOut, Qt::Key_Escape);
    paidOut->close();
    EXPECT_TRUE(paidOut->isVisible()) << "not even Escape closes it while saving";
    const QPointer<CashDrawerEntryDialog> shown(paidOut);
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(gone(shown));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));

    registerDemoRestaurantCashDrawerRoutes(restaurant);
    CashDrawerEntryDialog *again = entry(page->movementButton(u"paid_out"_s));
    ASSERT_TRUE(again);
    QTest::keyClicks(again->amountField(), u"5"_s);
    again->notesField()->setPlainText(u"Stamps"_s);
    confirm(again);
    QStringList ids;
    for (const RecordedRequest &request : restaurant.requests("POST", kCashScreenMovementPath))
        ids << json::toQString(request.json()["request_id"]);
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[2], ids[0]);
}

TEST_F(CashDrawerScreenTest, TheAmountFieldKeepsItsLeadingMoneyAndTypingDropsTheCount)
{
    CashDrawerScreen *page = open();
    const struct {
        QString typed;
        QString kept;
    } cases[] = {{u"12.345"_s, u"12.34"_s}, {u"12a"_s, u"12"_s}, {u"-3"_s, u"3"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CashDrawerEntryDialog *paidIn = entry(page->movementButton(u"paid_in"_s));
        ASSERT_TRUE(paidIn);
        QTest::keyClicks(paidIn->amountField(), c.typed);
        EXPECT_EQ(paidIn->amountField()->text(), c.kept);
        EXPECT_EQ(paidIn->form().amountText(), c.kept);
        const QPointer<CashDrawerEntryDialog> shown(paidIn);
        QTest::mouseClick(paidIn->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(gone(shown));
    }

    // Typing after counting drops the counts.
    restaurant.onJson("GET", kCashScreenSessionPath,
                      Json{{"data", {{"session", nullptr}, {"summary", Json::object()}}}});
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled() && !state().isOpen(); }));
    CashDrawerEntryDialog *opening = entry(page->openSessionButton());
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->windowTitle(), u"Open drawer session"_s);
    QTest::mouseClick(opening->countToggle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return opening->counter() != nullptr; }));
    QTest::mouseClick(opening->counter()->plusButton(0), Qt::LeftButton);
    EXPECT_TRUE(opening->form().counts().has_value());
    QTest::keyClicks(opening->amountField(), u"5"_s);
    EXPECT_FALSE(opening->form().counts().has_value());
}

TEST_F(CashDrawerScreenTest, TheActivityListsAtMostTheLatestHundredOfTheChosenKind)
{
    Json movements = Json::array();
    for (int i = 0; i < 150; ++i) {
        movements.push_back(Json{{"type", i < 30 ? "cash_in" : "paid_out"},
                                 {"amount", 10},
                                 {"reason", "Move " + std::to_string(i)},
                                 {"performed_by", {{"name", "Aisha"}}},
                                 {"created_at_local", "2026-01-05T10:00:00+05:00"}});
    }
    restaurant.onJson("GET", kCashScreenSessionPath,
                      Json{{"data",
                            {{"session",
                              {{"id", "cds-busy"},
                               {"status", "open"},
                               {"currency", "MVR"},
                               {"opened_at", "2026-01-05T09:00:00+05:00"},
                               {"transactions", movements}}},
                             {"summary", {{"expected_amount", 100}, {"refunds", "12.5"}}}}}});
    CashDrawerScreen *page = open();
    ASSERT_TRUE(page->openView()->isVisible());
    EXPECT_EQ(page->openedLabel()->text(), u"Opened 5 Jan 2026, 09:00 by Staff"_s);
    QStringList figures;
    for (QLabel *label : page->figuresBox()->findChildren<QLabel *>())
        figures << label->text();
    EXPECT_TRUE(figures.contains(u"Cash returned"_s));
    EXPECT_TRUE(figures.contains(u"MVR 12.50"_s));

    const struct {
        CashDrawerActivityFilter filter;
        qsizetype rows;
        bool note;
    } cases[] = {{CashDrawerActivityFilter::manual, 100, true},
                 {CashDrawerActivityFilter::sales, 30, false},
                 {CashDrawerActivityFilter::all, 100, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filter));
        QTest::mouseClick(page->filterChip(c.filter), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->filterChip(c.filter)->isChecked());
        EXPECT_EQ(page->activityModel()->rowCount(), c.rows);
        EXPECT_TRUE(page->activityView()->isVisible());
        EXPECT_EQ(page->truncatedLabel()->isVisible(), c.note);
        EXPECT_FALSE(page->noActivityLabel()->isVisible());
    }
    // Newest first: the server's last movement heads the list.
    const QModelIndex first = page->activityModel()->index(0);
    EXPECT_EQ(first.data(CashDrawerActivityModel::SubtitleRole).toString(),
              u"Move 149\nAisha • 5 Jan 2026, 10:00"_s);
    EXPECT_EQ(first.data(Qt::DisplayRole).toString(), u"Paid out"_s);
    EXPECT_EQ(first.data(CashDrawerActivityModel::AmountRole).toString(), u"MVR 10.00"_s);
    EXPECT_FALSE(first.data(CashDrawerActivityModel::InwardRole).toBool());
    // Every row is shown at once at its painted height: the page scrolls, not the list.
    EXPECT_EQ(page->activityView()->height(),
              page->activityModel()->rowCount() * page->activityView()->sizeHintForRow(0));
}

TEST_F(CashDrawerScreenTest, AnErrorBannerHoldsTheDrawerActionsBackButNotTheFilters)
{
    CashDrawerScreen *page = open();
    ASSERT_TRUE(page->openView()->isVisible());
    restaurant.on("GET", kCashScreenConfigPath,
                  FakeResponse::json(500, Json{{"message", "Drawer service is down."}}));
    QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return settled() && state().error; }));
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->errorBanner()->isVisible());
    EXPECT_EQ(page->errorLabel()->text(), u"Drawer service is down."_s);
    EXPECT_TRUE(page->openView()->isVisible()) << "the session loaded before stays";
    QList<QPushButton *> actions{page->closeSessionButton(), page->xReportButton()};
    for (const char *kind : {"paid_in", "paid_out", "safe_drop", "bank_drop", "tip_out", "no_sale"})
        actions << page->movementButton(QString::fromLatin1(kind));
    for (QPushButton *action : actions)
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(page->retryButton()->isEnabled());
    QTest::mouseClick(page->filterChip(CashDrawerActivityFilter::sales), Qt::LeftButton);
    EXPECT_EQ(page->filter(), CashDrawerActivityFilter::sales);

    QTest::mouseClick(page->dismissButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->errorBanner()->isVisible());
    for (QPushButton *action : actions)
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(CashDrawerScreenTest, TheSettingsSendTheNamedTerminalsKeepingARegisteredId)
{
    Json configuration = cashScreenTerminalConfiguration();
    configuration["data"]["terminals"] = Json::array({{{"id", "t-bar"}, {"name", "Bar"}}});
    configuration["data"]["blind_close"] = true;
    restaurant.onJson("GET", kCashScreenConfigPath, configuration);
    CashDrawerScreen *page = open();
    QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
    CashDrawerSettingsDialog *settings = dialog<CashDrawerSettingsDialog>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->modeBox()->currentData().toString(), u"terminal"_s);
    EXPECT_EQ(settings->thresholdField()->text(), u"5.0"_s);
    EXPECT_TRUE(settings->blindSwitch()->isChecked());
    EXPECT_EQ(settings->namesField()->toPlainText(), u"Bar"_s);

    settings->namesField()->setPlainText(u"  \n"_s);
    settings->thresholdField()->setText(u"-2"_s);
    QTest::mouseClick(settings->saveButton(), Qt::LeftButton);
    EXPECT_EQ(text(settings->namesProblem()), u"Register at least one terminal"_s);
    EXPECT_EQ(text(settings->thresholdProblem()), u"Enter a non-negative threshold"_s);
    EXPECT_EQ(restaurant.count("PUT", kCashScreenConfigPath), 0);

    settings->namesField()->setPlainText(u"Bar\n\n  Patio  "_s);
    settings->thresholdField()->setText(u"7.5"_s);
    saveOverHost(page, settings, u"cash_drawer_settings"_s);
    restaurant.onJson("PUT", kCashScreenConfigPath, configuration);
    QTest::mouseClick(settings->saveButton(), Qt::LeftButton);
    // A saved dialog is deleted once it closes.
    const QPointer<CashDrawerSettingsDialog> shownSettings(settings);
    ASSERT_TRUE(waitUntil([&] { return !shownSettings || !shownSettings->isVisible(); }));
    const QList<RecordedRequest> puts = restaurant.requests("PUT", kCashScreenConfigPath);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(
        puts[0].json().dump(),
        R"({"mode":"terminal","blind_close":true,"variance_threshold":7.5,"terminals":[{"name":"Bar","id":"t-bar"},{"name":"Patio"}]})");
}

TEST_F(CashDrawerScreenTest, ARestaurantChangeLeavesAnOpenSettingsDialogUnableToSave)
{
    CashDrawerScreen *page = open();
    QTest::mouseClick(page->settingsButton(), Qt::LeftButton);
    CashDrawerSettingsDialog *settings = dialog<CashDrawerSettingsDialog>();
    ASSERT_TRUE(settings);
    session->set(restaurantTillSession("22"));
    QCoreApplication::processEvents();
    QTest::mouseClick(settings->saveButton(), Qt::LeftButton);
    EXPECT_EQ(text(settings->errorLabel()), u"Restaurant changed. Reopen settings."_s);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(restaurant.count("PUT", kCashScreenConfigPath), 0);
    QTest::mouseClick(settings->cancelButton(), Qt::LeftButton);
}
