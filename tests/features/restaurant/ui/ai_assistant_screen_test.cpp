// The hub's assistant page offscreen over the demo bistro on loopback: a conversation kept by
// the server's id, the composer, the view that follows only added messages, bubbles of plain
// text at most 480 wide, and the insights tab with its badge, severities and dismissals.

#include "features/restaurant/insights/ui/ai_assistant_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/insights/state/ai_provider.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class AiAssistantScreenTest : public SessionHolderFixture {
protected:
    AiAssistantScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantAiRoutes(restaurant);
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~AiAssistantScreenTest() override
    {
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void open(int height = 760)
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new AiAssistantScreen(container, &window);
        column->addWidget(screen);
        window.resize(900, height);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] { return screen->tasks().isIdle(); });
        drainEvents();
    }
    void type(const QString &text, Qt::Key key = Qt::Key_Return)
    {
        screen->composer()->setFocus();
        screen->composer()->setPlainText(text);
        QTest::keyClick(screen->composer(), key);
        settle();
    }
    QList<Json> chats() const
    {
        QList<Json> bodies;
        for (const RecordedRequest &request : restaurant.requests("POST", u"/api/v1/ai/chat"_s))
            bodies.append(request.json());
        return bodies;
    }
    int rowOf(ServiceBoardModel *model, const QString &id)
    {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->row(row).id == id)
                return row;
        return -1;
    }
    void pressDismiss(QListView *list, int row)
    {
        const QRect control = screen->dismissRect(list, row);
        ASSERT_FALSE(control.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, control.center());
        drainEvents();
    }
    bool atEnd() const
    {
        const QScrollBar *bar = screen->conversation()->verticalScrollBar();
        return bar->maximum() > 0 && bar->value() == bar->maximum();
    }

    QWidget window;
    AiAssistantScreen *screen = nullptr;
    QString m_sheet;
};

} // namespace

TEST(AiBubbleGeometry, BubblesHugShortTextsStopAt480AndSitOnTheirSide)
{
    QFont font;
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const QString longText =
        QString(u"Covers rose on Friday and the terrace filled early. "_s).repeated(8);
    const struct {
        int rowWidth;
        QString text;
        bool isUser;
        bool widest;
    } cases[] = {
        {900, u"Hi"_s, true, false},  {900, u"Hi"_s, false, false}, {900, longText, true, true},
        {900, longText, false, true}, {300, longText, false, true}, {900, QString(), false, false},
    };
    for (const auto &c : cases) {
        const AiBubbleDelegate::Geometry shape =
            AiBubbleDelegate::geometry(c.rowWidth, c.text, c.isUser, metrics);
        const int widest = std::min(AiBubbleDelegate::kMaxBubbleWidth, c.rowWidth - 24);
        EXPECT_LE(shape.bubble.width(), widest) << c.rowWidth;
        EXPECT_EQ(shape.bubble.width() == widest, c.widest) << c.rowWidth << " " << c.isUser;
        if (c.isUser)
            EXPECT_EQ(shape.bubble.right(), c.rowWidth - 12 - 1) << "the user's at the right";
        else
            EXPECT_EQ(shape.bubble.left(), 12) << "the assistant's at the left";
        EXPECT_TRUE(shape.bubble.contains(shape.text));
        EXPECT_GE(shape.text.height(), metrics.height()) << "an empty reply still shows";
    }
    EXPECT_GT(AiBubbleDelegate::geometry(900, longText, false, metrics).bubble.height(),
              3 * metrics.height())
        << "a long reply wraps";

    // Markup is laid out as the characters it is, never rendered.
    const QString markup = u"<b>Top</b> &amp; more"_s;
    EXPECT_EQ(AiBubbleDelegate::geometry(900, markup, false, metrics).text.width(),
              metrics.horizontalAdvance(markup));
}

TEST_F(AiAssistantScreenTest, AConversationSendsTheServersIdAndWhitespaceSendsNothing)
{
    open();
    EXPECT_EQ(screen->tabs()->tabText(AiAssistantScreen::chatTab), u"Chat"_s);
    EXPECT_EQ(screen->newConversationButton()->toolTip(), u"New conversation"_s);
    EXPECT_EQ(screen->composer()->placeholderText(), u"Ask anything…"_s);
    EXPECT_TRUE(screen->emptyChat()->isVisible());
    QStringList shown;
    for (QLabel *label : screen->emptyChat()->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            shown.append(label->text());
    EXPECT_EQ(shown, (QStringList{u"How can I help?"_s,
                                  u"Ask about sales, menu, labor, or operations."_s}));
    QStringList chips;
    for (QAbstractButton *chip : screen->promptChips())
        chips.append(chip->text());
    EXPECT_EQ(
        chips,
        (QStringList{u"What were my top sellers this week?"_s, u"How is labor cost trending?"_s,
                     u"Suggest a menu item to promote today"_s, u"When is my next slow hour?"_s}));
    saveSnapshot(&window, u"ai_assistant_chat_empty"_s);

    // A chip sends its text as if typed.
    screen->promptChips().first()->click();
    settle();
    ASSERT_EQ(chats().size(), 1);
    EXPECT_EQ(chats()[0], (Json{{"message", "What were my top sellers this week?"}}))
        << "the first message opens a conversation";
    EXPECT_TRUE(screen->composer()->toPlainText().isEmpty());
    EXPECT_TRUE(screen->conversation()->isVisible());

    type(u"  How is labor cost trending?\n"_s);
    ASSERT_EQ(chats().size(), 2);
    EXPECT_EQ(chats()[1],
              (Json{{"message", "How is labor cost trending?"}, {"conversation_id", "42"}}));
    AiConversationModel *model = screen->conversationModel();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_TRUE(model->message(2).isUser());
    EXPECT_TRUE(model->message(3).text.contains(u"Message 2 of this conversation"_s));
    EXPECT_TRUE(screen->sendButton()->isVisible());
    EXPECT_FALSE(screen->sendingRing()->isVisible());
    saveSnapshot(&window, u"ai_assistant_chat"_s);

    // Whitespace sends nothing and stays in the composer.
    type(u"   \n  "_s, Qt::Key_Enter);
    screen->sendButton()->click();
    settle();
    EXPECT_EQ(chats().size(), 2);
    EXPECT_EQ(screen->composer()->toPlainText(), u"   \n  "_s);

    screen->newConversationButton()->click();
    drainEvents();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(screen->composer()->toPlainText().isEmpty());
    EXPECT_TRUE(screen->emptyChat()->isVisible());
    type(u"When is my next slow hour?"_s);
    EXPECT_FALSE(chats()[2].contains("conversation_id"));
}

TEST_F(AiAssistantScreenTest, TheViewFollowsAddedMessagesOnlyAndFailuresShowInTheBanner)
{
    open(420);
    for (int message = 0; message < 4; ++message)
        type(u"What were my top sellers this week?"_s);
    ASSERT_TRUE(waitUntil([&] { return atEnd(); }))
        << "an added message scrolls to the end "
        << screen->conversation()->verticalScrollBar()->value() << " / "
        << screen->conversation()->verticalScrollBar()->maximum();

    QScrollBar *bar = screen->conversation()->verticalScrollBar();
    bar->setValue(0);
    restaurant.onJson("POST", u"/api/v1/ai/chat"_s, Json{{"message", "The assistant is busy."}},
                      503);
    restaurant.onJson("GET", u"/api/v1/ai/insights"_s, Json{{"message", "Try later."}}, 500);
    screen->loadInsights();
    settle();
    EXPECT_TRUE(screen->chatError()->isVisible());
    EXPECT_EQ(screen->chatError()->text()->text(), u"Try later."_s);
    QTest::qWait(300);
    EXPECT_EQ(bar->value(), 0) << "a reload or an error leaves the view where it is";

    screen->chatError()->closeButton()->click();
    drainEvents();
    EXPECT_FALSE(screen->chatError()->isVisible());

    // A failed send: the user's message stays, is scrolled to, and the banner tells why.
    type(u"<i>Still there?</i>"_s);
    AiConversationModel *model = screen->conversationModel();
    ASSERT_EQ(model->rowCount(), 9);
    EXPECT_EQ(model->message(8).text, u"<i>Still there?</i>"_s);
    QListView *view = screen->conversation();
    EXPECT_TRUE(waitUntil([&] {
        const QRect last = view->visualRect(model->index(8, 0));
        return last.top() >= 0 && last.top() < view->viewport()->height();
    })) << "the added message is brought into view";
    EXPECT_EQ(screen->chatError()->text()->text(), u"The assistant is busy."_s);
}

TEST_F(AiAssistantScreenTest, InsightsShowTheirSeverityAndLeaveOnceTheServerAccepts)
{
    open();
    screen->tabs()->setCurrentIndex(AiAssistantScreen::insightsTab);
    drainEvents();
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/ai/insights"_s), 1) << "loaded once shown";
    EXPECT_EQ(screen->tabs()->tabText(AiAssistantScreen::insightsTab), u"Insights"_s);
    EXPECT_TRUE(screen->insightsBadge()->isVisible());
    EXPECT_EQ(screen->insightsBadge()->text(), u"6"_s);
    EXPECT_TRUE(screen->insightsHeading()->isVisible());
    EXPECT_TRUE(screen->suggestionsHeading()->isVisible());

    const ColorScheme &colors = appliedTheme().colors();
    ServiceBoardModel *insights = screen->insightModel();
    const struct {
        int row;
        LineIcon icon;
        QColor colour;
        bool dismiss;
    } cases[] = {
        {0, LineIcon::warning, colors.error, true},
        {1, LineIcon::info, QColor(0xF5, 0x7C, 0x00), true},
        {2, LineIcon::checkCircle, colors.tertiary, true},
        {3, LineIcon::lightbulb, colors.primary, true},
        {4, LineIcon::lightbulb, colors.primary, true},
        {5, LineIcon::warning, colors.error, false},
    };
    ASSERT_EQ(insights->rowCount(), 6);
    for (const auto &c : cases) {
        const ServiceBoardRow &row = insights->row(c.row);
        EXPECT_EQ(row.icon, c.icon) << c.row;
        EXPECT_EQ(row.iconColor, c.colour) << c.row;
        EXPECT_EQ(!row.steps.isEmpty(), c.dismiss) << c.row;
    }
    EXPECT_EQ(insights->row(4).title, u"Insight"_s);
    EXPECT_TRUE(insights->row(4).lines.isEmpty());
    EXPECT_EQ(insights->row(1).lines,
              QStringList{u"Tuesday lunch ran two servers over the cover count."_s});
    EXPECT_EQ(screen->suggestionModel()->rowCount(), 2);
    saveSnapshot(&window, u"ai_assistant_insights"_s);

    // Pulling down past the top reloads; scrolling down does not.
    QWidget *viewport = screen->insightsScroll()->viewport();
    const auto wheel = [&](int delta) {
        const QPointF at(viewport->width() / 2.0, 40);
        QWheelEvent event(at, viewport->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        settle();
    };
    wheel(-120);
    screen->insightsScroll()->verticalScrollBar()->setValue(0);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/ai/insights"_s), 1);
    wheel(120);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/ai/insights"_s), 2);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/ai/suggestions"_s), 2);

    // The card stays until the server has accepted.
    restaurant.onFilter(
        "POST", u"/api/v1/ai/insights/:id/dismiss"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = 3s;
            return answer;
        });
    pressDismiss(screen->insightList(), 0);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_EQ(rowOf(insights, u"in-1"_s), 0);
    clock.advance(4s);
    settle();
    EXPECT_EQ(rowOf(insights, u"in-1"_s), -1);
    EXPECT_EQ(screen->insightsBadge()->text(), u"5"_s);

    // A suggestion's Dismiss takes the same call and removes its card.
    pressDismiss(screen->suggestionList(), rowOf(screen->suggestionModel(), u"sg-2"_s));
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    clock.advance(4s);
    settle();
    EXPECT_EQ(restaurant.lastRequest().path, u"/api/v1/ai/insights/sg-2/dismiss"_s);
    EXPECT_EQ(screen->suggestionModel()->rowCount(), 1);
    EXPECT_EQ(insights->rowCount(), 5);
}

TEST_F(AiAssistantScreenTest, ARefusedDismissalShowsOnTheInsightsTab)
{
    restaurant.onJson("POST", u"/api/v1/ai/insights/:id/dismiss"_s,
                      Json{{"message", "Insight not found."}}, 404);
    open();
    screen->tabs()->setCurrentIndex(AiAssistantScreen::insightsTab);
    drainEvents();
    pressDismiss(screen->suggestionList(), 0);
    settle();
    EXPECT_TRUE(screen->insightsError()->isVisible()) << "on the tab that holds the card";
    EXPECT_EQ(screen->insightsError()->text()->text(), u"Insight not found."_s);
    EXPECT_EQ(screen->suggestionModel()->rowCount(), 2) << "the card stays";
    screen->insightsError()->closeButton()->click();
    drainEvents();
    EXPECT_FALSE(screen->insightsError()->isVisible());
}

TEST_F(AiAssistantScreenTest, NoEntriesSayNoInsightsRightNow)
{
    restaurant.onJson("GET", u"/api/v1/ai/insights"_s, Json{{"data", "none"}});
    restaurant.onJson("GET", u"/api/v1/ai/suggestions"_s, Json{{"suggestions", {1, 2}}});
    open();
    screen->tabs()->setCurrentIndex(AiAssistantScreen::insightsTab);
    drainEvents();
    EXPECT_TRUE(screen->noInsights()->isVisible());
    EXPECT_EQ(screen->noInsights()->text(), u"No insights right now"_s);
    EXPECT_FALSE(screen->insightsBadge()->isVisible());
}

TEST(AiAssistantEntry, TheHubsInsightsGroupOffersTheAssistant)
{
    bool offered = false;
    for (const RestaurantManagementGroup &group :
         builtRestaurantManagementGroups(BuiltScreens::ofThisBuild()))
        if (group.label == u"Insights"_s)
            offered = group.pages.contains(RestaurantManagementPage{u"ai"_s, u"AI Assistant"_s});
    EXPECT_TRUE(offered);
}
