// The staff operations page offscreen over the real session and the demo bistro's board on
// loopback: each tab with its cards and badges, a task started and an announcement
// acknowledged with the board reloaded, the announcement editor posting and closing (and
// staying open with its sentence after a refusal or a change of restaurant), and the banner
// and data gate without a restaurant.

#include "features/restaurant/staff/ui/staff_ops_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/staff/state/staff_ops_provider.h"
#include "features/restaurant/staff/ui/announcement_editor_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

using StaffOpsTab = StaffOpsScreen::Tab;

class StaffOpsScreenTest : public SessionHolderFixture {
protected:
    StaffOpsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::LocalTime));
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantStaffOpsRoutes(restaurant, clock.now().date());
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~StaffOpsScreenTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                delete window;
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    StaffOpsScreen *open()
    {
        screen = std::make_unique<StaffOpsScreen>(container);
        screen->resize(900, 700);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return settled(); }));
        drainEvents();
        return screen.get();
    }
    bool settled()
    {
        const StaffOpsState state = container.read(staffOpsProvider);
        return state.hasLoaded && !state.isLoading && !state.isSaving;
    }
    static QString titleOf(QFrame *card)
    {
        auto *label = card ? card->findChild<QLabel *>(u"staffOpsCardTitle"_s) : nullptr;
        return label ? label->text() : QString();
    }
    static QString subtitleOf(QFrame *card)
    {
        auto *label = card ? card->findChild<QLabel *>(u"staffOpsCardSubtitle"_s) : nullptr;
        return label ? label->text() : QString();
    }
    QFrame *cardTitled(StaffOpsTab tab, const QString &title) const
    {
        for (QFrame *card : screen->cards(tab))
            if (titleOf(card) == title)
                return card;
        return nullptr;
    }
    AnnouncementEditorDialog *openEditor()
    {
        screen->showTab(StaffOpsTab::announcements);
        drainEvents();
        QTest::mouseClick(screen->newAnnouncementButton(), Qt::LeftButton);
        return waitForTopLevel<AnnouncementEditorDialog>();
    }
    int posts() const
    {
        return restaurant.count("POST", u"/api/v1/restaurants/21/announcements"_s);
    }

    std::unique_ptr<StaffOpsScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(StaffOpsScreenTest, EachTabShowsItsCardsAndTheBadgesCountWhatNeedsAttention)
{
    StaffOpsScreen *ops = open();
    QTabBar *tabs = ops->tabBar();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), u"Certifications"_s);
    EXPECT_EQ(tabs->tabText(4), u"Tasks"_s);
    EXPECT_TRUE(ops->badge(StaffOpsTab::certifications)->isVisible());
    EXPECT_EQ(ops->badge(StaffOpsTab::certifications)->text(), u"1"_s);
    EXPECT_TRUE(ops->badge(StaffOpsTab::messages)->isVisible());
    EXPECT_EQ(ops->badge(StaffOpsTab::messages)->text(), u"2"_s);

    QFrame *food = cardTitled(StaffOpsTab::certifications, u"Food Safety Level 2"_s);
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(food->property("expiring").toBool());
    EXPECT_EQ(subtitleOf(food), u"Ahmed Rizwan · Exp 2026-12-27"_s);
    QFrame *aid = cardTitled(StaffOpsTab::certifications, u"First Aid"_s);
    ASSERT_NE(aid, nullptr);
    EXPECT_FALSE(aid->property("expiring").toBool());
    saveSnapshot(ops, u"staff_ops_certifications"_s);

    ops->showTab(StaffOpsTab::documents);
    drainEvents();
    ASSERT_EQ(ops->cards(StaffOpsTab::documents).size(), 1);
    EXPECT_EQ(subtitleOf(ops->cards(StaffOpsTab::documents).first()), u"permit · Hassan Nizam"_s);
    saveSnapshot(ops, u"staff_ops_docs_expiring"_s);

    ops->showTab(StaffOpsTab::announcements);
    drainEvents();
    QFrame *pinned = cardTitled(StaffOpsTab::announcements, u"Welcome to the winter menu"_s);
    ASSERT_NE(pinned, nullptr);
    EXPECT_TRUE(pinned->property("pinned").toBool());
    EXPECT_NE(pinned->findChild<QPushButton *>(u"staffOpsAcknowledge"_s), nullptr);
    QFrame *acknowledged = cardTitled(StaffOpsTab::announcements, u"Card terminal update"_s);
    ASSERT_NE(acknowledged, nullptr);
    EXPECT_EQ(acknowledged->findChild<QPushButton *>(u"staffOpsAcknowledge"_s), nullptr);
    EXPECT_NE(acknowledged->findChild<QLabel *>(u"staffOpsAcknowledged"_s), nullptr);
    EXPECT_TRUE(ops->newAnnouncementButton()->isVisible());
    saveSnapshot(ops, u"staff_ops_announcements"_s);

    ops->showTab(StaffOpsTab::messages);
    drainEvents();
    const QList<QFrame *> messages = ops->cards(StaffOpsTab::messages);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages.at(0)->property("unread").toBool());
    EXPECT_TRUE(messages.at(1)->property("unread").toBool());
    EXPECT_FALSE(messages.at(2)->property("unread").toBool());
    EXPECT_EQ(subtitleOf(messages.at(1)),
              u"Ahmed Rizwan: They arrived; pick yours up from the office."_s);
    saveSnapshot(ops, u"staff_ops_messages"_s);

    ops->showTab(StaffOpsTab::tasks);
    drainEvents();
    QFrame *pending = cardTitled(StaffOpsTab::tasks, u"Deep clean the walk-in fridge"_s);
    QFrame *running = cardTitled(StaffOpsTab::tasks, u"Restock the bar"_s);
    QFrame *done = cardTitled(StaffOpsTab::tasks, u"Count the linen"_s);
    ASSERT_TRUE(pending && running && done);
    EXPECT_NE(pending->findChild<QToolButton *>(u"staffOpsTaskStart"_s), nullptr);
    EXPECT_NE(pending->findChild<QToolButton *>(u"staffOpsTaskComplete"_s), nullptr);
    EXPECT_EQ(running->findChild<QToolButton *>(u"staffOpsTaskStart"_s), nullptr);
    EXPECT_NE(running->findChild<QToolButton *>(u"staffOpsTaskComplete"_s), nullptr);
    EXPECT_TRUE(subtitleOf(running).startsWith(u"in_progress"_s));
    EXPECT_EQ(done->findChildren<QToolButton *>().size(), 0);
    EXPECT_TRUE(done->findChild<QLabel *>(u"staffOpsCardTitle"_s)->font().strikeOut());
    saveSnapshot(ops, u"staff_ops_tasks"_s);
}

TEST_F(StaffOpsScreenTest, StartingATaskAndAcknowledgingReloadTheBoard)
{
    StaffOpsScreen *ops = open();
    ops->showTab(StaffOpsTab::tasks);
    drainEvents();
    QFrame *pending = cardTitled(StaffOpsTab::tasks, u"Deep clean the walk-in fridge"_s);
    ASSERT_NE(pending, nullptr);
    QTest::mouseClick(pending->findChild<QToolButton *>(u"staffOpsTaskStart"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        QFrame *card = cardTitled(StaffOpsTab::tasks, u"Deep clean the walk-in fridge"_s);
        return settled() && card && subtitleOf(card).startsWith(u"in_progress"_s);
    }));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/restaurants/21/tasks/task-1/start"_s), 1);

    ops->showTab(StaffOpsTab::announcements);
    drainEvents();
    QFrame *pinned = cardTitled(StaffOpsTab::announcements, u"Welcome to the winter menu"_s);
    QTest::mouseClick(pinned->findChild<QPushButton *>(u"staffOpsAcknowledge"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        QFrame *card = cardTitled(StaffOpsTab::announcements, u"Welcome to the winter menu"_s);
        return settled() && card && card->findChild<QLabel *>(u"staffOpsAcknowledged"_s);
    }));
}

TEST_F(StaffOpsScreenTest, TheEditorChecksPostsOnceAndClosesOnTheReloadedBoard)
{
    open();
    AnnouncementEditorDialog *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->kindPicker()->currentData().toString(), u"general"_s);
    EXPECT_EQ(editor->titleField()->maxLength(), 255);
    saveOverHost(screen.get(), editor, u"staff_ops_announcement_editor"_s);

    editor->titleField()->setText(u"   "_s);
    QTest::mouseClick(editor->postButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(editor->titleProblem()->isVisible());
    EXPECT_EQ(editor->titleProblem()->text(), u"Enter a title"_s);
    EXPECT_EQ(editor->messageProblem()->text(), u"Enter a message"_s);
    EXPECT_EQ(posts(), 0);

    editor->titleField()->setText(u"  Staff party  "_s);
    editor->messageField()->setPlainText(u"Friday after close, upstairs."_s);
    editor->kindPicker()->setCurrentIndex(editor->kindPicker()->findData(u"event"_s));
    editor->pinnedBox()->setChecked(true);
    QTest::mouseClick(editor->postButton(), Qt::LeftButton);
    EXPECT_FALSE(editor->postButton()->isEnabled());
    EXPECT_EQ(editor->postButton()->text(), u"Posting..."_s);
    EXPECT_FALSE(editor->titleField()->isEnabled());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible()) << "nothing dismisses it while posting";
    ASSERT_TRUE(waitUntil([&] { return shownTopLevel<AnnouncementEditorDialog>() == nullptr; }));
    EXPECT_EQ(posts(), 1);
    const RecordedRequest sent =
        restaurant.requests("POST", u"/api/v1/restaurants/21/announcements"_s).last();
    EXPECT_EQ(sent.json(), (Json{{"title", "Staff party"},
                                 {"content", "Friday after close, upstairs."},
                                 {"type", "event"},
                                 {"is_pinned", true},
                                 {"requires_acknowledgment", false}}));
    EXPECT_FALSE(sent.header("Idempotency-Key").isEmpty());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    drainEvents();
    EXPECT_NE(cardTitled(StaffOpsTab::announcements, u"Staff party"_s), nullptr);
}

TEST_F(StaffOpsScreenTest, TheEditorStaysOpenWithItsSentenceAfterARefusalOrARestaurantChange)
{
    open();
    AnnouncementEditorDialog *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->titleField()->setText(u"Staff party"_s);
    editor->messageField()->setPlainText(u"Friday."_s);
    restaurant.onJson("POST", u"/api/v1/restaurants/21/announcements"_s,
                      Json{{"message", "Announcements are closed for today."}}, 422);
    QTest::mouseClick(editor->postButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return editor->postButton()->isEnabled(); }));
    drainEvents();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->errorLabel()->isVisible());
    EXPECT_EQ(editor->errorLabel()->text(), u"Announcements are closed for today."_s);
    EXPECT_EQ(editor->errorLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(editor->titleField()->isEnabled());

    const int sent = posts();
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Cafe"});
    });
    drainEvents();
    QTest::mouseClick(editor->postButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(editor->errorLabel()->text(),
              u"The selected restaurant changed. Close this form and try again."_s);
    EXPECT_EQ(posts(), sent);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(StaffOpsScreenTest, WithoutARestaurantTheBannerSaysSoAndTheGateOffersARetry)
{
    store->erase(QString(StorageKeys::selectedRestaurantId));
    holder->update([](AuthState::Fields &f) { f.selectedStore = std::nullopt; });
    screen = std::make_unique<StaffOpsScreen>(container);
    screen->resize(900, 700);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    ASSERT_TRUE(waitUntil([&] { return screen->errorBand()->isVisible(); }));
    EXPECT_EQ(screen->errorBand()->text()->text(), u"Select a restaurant to continue."_s);
    EXPECT_EQ(screen->gate()->face(), RestaurantDataGate::Face::empty);
    EXPECT_FALSE(screen->badge(StaffOpsTab::messages)->isVisible());
    QTest::mouseClick(screen->errorBand()->closeButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(screen->errorBand()->isVisible());
}

} // namespace kelvra::test
