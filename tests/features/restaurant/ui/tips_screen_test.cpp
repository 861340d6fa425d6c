// The tips page offscreen over the real session and the demo bistro's tips on loopback: the
// week up to today with its totals and cards, a period without tips, the evening's pool
// distributed after the question (once, and not at all when cancelled), and a pool without
// allocations that cannot be distributed.

#include "features/restaurant/payments/ui/tips_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/payments/state/tips_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kTipsDistributePath = u"/api/v1/tips/pools/:id/distribute"_s;

class TipsScreenTest : public SessionHolderFixture {
protected:
    TipsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(18, 30), Qt::LocalTime));
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantTipsRoutes(restaurant, clock.now().date());
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~TipsScreenTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    TipsScreen *open()
    {
        screen = std::make_unique<TipsScreen>(container);
        screen->resize(900, 760);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return loaded(); }));
        drainEvents();
        return screen.get();
    }
    bool loaded()
    {
        const TipsState state = container.read(tipsProvider);
        return state.hasLoaded && !state.isLoading;
    }
    QFrame *poolCard(int at = 0) const
    {
        const QList<QFrame *> cards = screen->poolCards();
        return at < cards.size() ? cards.at(at) : nullptr;
    }
    static QString subtitleOf(QFrame *card)
    {
        auto *label = card ? card->findChild<QLabel *>(u"tipsCardSubtitle"_s) : nullptr;
        return label ? label->text() : QString();
    }

    std::unique_ptr<TipsScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(TipsScreenTest, ShowsTheWeekUpToTodayAndSaysWhenAPeriodHasNoTips)
{
    TipsScreen *tips = open();
    EXPECT_EQ(tips->fromButton()->text(), u"From: 2026-12-09"_s);
    EXPECT_EQ(tips->toButton()->text(), u"To: 2026-12-15"_s);
    EXPECT_TRUE(tips->summaryCard()->isVisible());
    const TipsState state = container.read(tipsProvider);
    EXPECT_EQ(tips->summaryValues().at(1), QString::number(state.tips.size()));
    ASSERT_FALSE(state.tips.isEmpty());
    EXPECT_EQ(tips->tipCards().size(), state.tips.size());
    EXPECT_EQ(tips->gate()->face(), RestaurantDataGate::Face::content);
    const QStringList texts = shownTexts(tips->tipCards().first());
    EXPECT_TRUE(texts.contains(u"Fathimath Zahir"_s) || texts.contains(u"Ahmed Rizwan"_s) ||
                texts.contains(u"Aminath Leena"_s))
        << texts.join(u" | "_s).toStdString();
    saveSnapshot(tips, u"tips_week"_s);

    tips->applyPickedDay(true, QDate(2026, 11, 1));
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    tips->applyPickedDay(false, QDate(2026, 11, 20));
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    drainEvents();
    EXPECT_EQ(tips->toButton()->text(), u"To: 2026-11-20"_s);
    EXPECT_TRUE(tips->tipsEmptyLabel()->isVisible());
    EXPECT_EQ(tips->tipsEmptyLabel()->text(), u"No tips in this period"_s);
    EXPECT_EQ(tips->summaryValues(), (QStringList{u"0.00"_s, u"0"_s, u"0.00"_s}));
    saveSnapshot(tips, u"tips_empty_period"_s);
    tips->tabs()->setCurrentIndex(1);
    EXPECT_TRUE(tips->poolsEmptyLabel()->isVisible());
    EXPECT_EQ(tips->poolsEmptyLabel()->text(), u"No tip pools in this period"_s);

    // A From day after the To day is refused in the band and asks for nothing.
    const int asked = restaurant.count("GET", u"/api/v1/tips"_s);
    tips->applyPickedDay(true, QDate(2026, 11, 25));
    ASSERT_TRUE(waitUntil([&] { return tips->errorBand()->isVisible(); }));
    EXPECT_EQ(tips->errorBand()->text()->text(), u"From date must be on or before To date."_s);
    EXPECT_EQ(tips->fromButton()->text(), u"From: 2026-11-01"_s);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/tips"_s), asked);
    tips->errorBand()->closeButton()->click();
    EXPECT_FALSE(tips->errorBand()->isVisible());
}

TEST_F(TipsScreenTest, DistributesThePendingPoolOnceAfterTheQuestion)
{
    TipsScreen *tips = open();
    tips->tabs()->setCurrentIndex(1);
    drainEvents();
    ASSERT_NE(poolCard(), nullptr);
    EXPECT_EQ(subtitleOf(poolCard()), u"2026-12-15 · 180.00 · pending"_s);
    QPushButton *distribute = TipsScreen::distributeButton(poolCard());
    ASSERT_NE(distribute, nullptr);
    EXPECT_TRUE(distribute->isEnabled());
    saveSnapshot(tips, u"tips_pools"_s);

    distribute->click();
    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Distribute Dinner?"_s);
    EXPECT_TRUE(shownTexts(question).contains(
        u"This will record tips using this pool's saved staff allocations. Continue?"_s));
    saveOverHost(tips, question, u"tips_distribute_question"_s);
    question->cancelButton()->click();
    ASSERT_TRUE(waitUntil([] { return shownTopLevel<ConfirmDialog>() == nullptr; }));
    drainEvents();
    EXPECT_EQ(restaurant.count("POST", kTipsDistributePath), 0) << "cancelled: nothing sent";

    TipsScreen::distributeButton(poolCard())->click();
    question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(tips) == u"Pool distributed"_s; }));
    ASSERT_TRUE(waitUntil([&] { return subtitleOf(poolCard()).endsWith(u"distributed"_s); }));
    EXPECT_EQ(restaurant.count("POST", kTipsDistributePath), 1);
    const RecordedRequest sent = restaurant.requests("POST", kTipsDistributePath).first();
    EXPECT_EQ(sent.path, u"/api/v1/tips/pools/pool-dinner-1/distribute"_s);
    EXPECT_EQ(sent.json()["distributions"].size(), 3u);
    EXPECT_FALSE(TipsScreen::distributeButton(poolCard())->isEnabled());
    saveSnapshot(tips, u"tips_pool_distributed"_s);
    clock.advance(4s);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(tips).isEmpty(); }));
}

TEST_F(TipsScreenTest, APoolWithoutAllocationsCannotBeDistributed)
{
    restaurant.onJson("GET", u"/api/v1/tips/pools"_s,
                      Json{{"data",
                            {{"pools", Json::array({Json{{"id", "pool-lunch"},
                                                         {"date", "2026-12-15"},
                                                         {"status", "pending"},
                                                         {"total_amount", "64.5"},
                                                         {"distribution", Json::array()}}})}}}});
    TipsScreen *tips = open();
    tips->tabs()->setCurrentIndex(1);
    drainEvents();
    ASSERT_NE(poolCard(), nullptr);
    EXPECT_TRUE(shownTexts(poolCard()).contains(u"Tip pool"_s)) << "a pool without a shift";
    EXPECT_EQ(subtitleOf(poolCard()),
              u"2026-12-15 · 64.50 · pending · Staff allocations required"_s);
    EXPECT_FALSE(TipsScreen::distributeButton(poolCard())->isEnabled());

    EXPECT_FALSE(await(container.notifier(tipsProvider)->distributePool(u"pool-lunch"_s)));
    drainEvents();
    EXPECT_TRUE(tips->errorBand()->isVisible());
    EXPECT_EQ(tips->errorBand()->text()->text(),
              u"This pool needs staff allocations before it can be distributed."_s);
    EXPECT_EQ(restaurant.count("POST", kTipsDistributePath), 0);
    saveSnapshot(tips, u"tips_pool_needs_allocations"_s);
}

} // namespace kelvra::test
