// The hub's waitlist page over the real restaurant client on loopback: the cards as the raw
// queue carries them, a party added through the page's dialog with the wait the estimate
// quotes, a name of spaces sending nothing, and a failure shown in the band until closed.

#include "features/restaurant/guests/ui/waitlist_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/guests/state/waitlist_provider.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class WaitlistScreenTest : public SessionHolderFixture {
protected:
    WaitlistScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        restaurant.onJson("GET", u"/api/v1/waitlist"_s,
                          Json{{"data",
                                {{{"id", "wl-1"},
                                  {"guest_name", "Aisha"},
                                  {"party_size", 4},
                                  {"quoted_wait_minutes", 15}},
                                 {{"id", "wl-2"},
                                  {"guest_name", "Reesha"},
                                  {"party_size", 2},
                                  {"phone", "+960 1"},
                                  {"notified", true}}}}});
        restaurant.onJson("POST", u"/api/v1/waitlist"_s, Json{{"data", {{"id", "wl-3"}}}}, 201);
        restaurant.onJson("GET", u"/api/v1/waitlist/estimate"_s,
                          Json{{"data", {{"estimated_wait_minutes", 25}}}});
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new WaitlistScreen(container, &window);
        column->addWidget(screen);
        window.resize(820, 560);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    ~WaitlistScreenTest() override
    {
        waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void settle()
    {
        drainEvents();
        waitUntil(
            [this] { return screen->tasks().isIdle() && restaurant.pendingResponses() == 0; });
        drainEvents();
    }
    static WaitlistAddDialog *shownAddDialog()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<WaitlistAddDialog *>(top);
                dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    void add(const QString &name, const std::function<void(WaitlistAddDialog *)> &fill = {})
    {
        screen->addButton()->click();
        ASSERT_TRUE(waitUntil([] { return shownAddDialog() != nullptr; }));
        WaitlistAddDialog *dialog = shownAddDialog();
        EXPECT_EQ(dialog->partySizeField()->text(), u"2"_s);
        dialog->nameField()->setText(name);
        if (fill)
            fill(dialog);
        dialog->addButton()->click();
        settle();
    }

    QWidget window;
    WaitlistScreen *screen = nullptr;

private:
    QString m_sheet;
};

} // namespace

TEST_F(WaitlistScreenTest, ShowsTheQueueAndAddsAPartyWithTheQuotedWait)
{
    const QList<QWidget *> cards = screen->cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->findChild<QLabel *>(u"waitlistCardLine"_s)->text(),
              QString::fromUtf8("Party of 4 \u00b7 15m quoted"));
    EXPECT_TRUE(cards[0]->findChild<QPushButton *>(u"waitlistCardNotify"_s));
    EXPECT_TRUE(cards[1]->findChild<QLabel *>(u"waitlistCardNotified"_s));
    EXPECT_FALSE(cards[1]->findChild<QPushButton *>(u"waitlistCardNotify"_s));
    saveSnapshot(&window, u"waitlist_screen"_s);

    add(u" Ana "_s, [](WaitlistAddDialog *dialog) { dialog->phoneField()->setText(u"   "_s); });
    const QList<RecordedRequest> adds = restaurant.requests("POST", u"/api/v1/waitlist"_s);
    ASSERT_EQ(adds.size(), 1);
    EXPECT_EQ(adds[0].body.toStdString(),
              R"({"guest_name":"Ana","party_size":2,"quoted_wait_minutes":25})");
    EXPECT_EQ(restaurant.requests("GET", u"/api/v1/waitlist/estimate"_s)
                  .last()
                  .queryValue(u"party_size"_s),
              u"2"_s);
}

TEST_F(WaitlistScreenTest, ANameOfSpacesSendsNothingAndAFailureShowsUntilClosed)
{
    add(u"   "_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/waitlist"_s), 0);

    restaurant.onJson("DELETE", u"/api/v1/waitlist/:id"_s, Json{{"message", "Entry locked"}}, 409);
    screen->cards()[0]->findChild<QPushButton *>(u"waitlistCardRemove"_s)->click();
    settle();
    ASSERT_TRUE(screen->errorBand()->isVisible());
    EXPECT_TRUE(screen->errorBand()->text()->text().contains(u"Entry locked"_s));
    EXPECT_EQ(screen->cards().size(), 2);
    screen->errorBand()->closeButton()->click();
    drainEvents();
    EXPECT_FALSE(screen->errorBand()->isVisible());
}

TEST_F(WaitlistScreenTest, TheRefreshWaitsWhileTheQueueLoads)
{
    restaurant.on(
        "GET", u"/api/v1/waitlist"_s,
        FakeResponse::json(200, Json{{"data", Json::array()}}).withDelay(std::chrono::seconds(1)));
    screen->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    EXPECT_EQ(screen->cards().size(), 2);
    clock.advance(std::chrono::seconds(1));
    settle();
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    EXPECT_TRUE(screen->cards().isEmpty());
}
