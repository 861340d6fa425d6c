// The kitchen ticket board on the fake clock: card colours at the age limits and as the shared
// one-second timer moves them, the grid and list layouts by width and window height, cards kept
// by ticket id across ticks and polls, the card's facts, and the empty board.

#include "features/restaurant/kitchen/ui/kds_board.h"

#include "data/api/restaurant/kitchen_api.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class KdsBoardTest : public ::testing::Test {
protected:
    KdsBoardTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        actions.start = [this](const QString &id) { tapped << u"start "_s + id; };
        actions.ready = [this](const QString &id) { tapped << u"ready "_s + id; };
        actions.bump = [this](const QString &id) { tapped << u"bump "_s + id; };
        actions.requeue = [this](const QString &id) { tapped << u"requeue "_s + id; };
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // As the screen holds it: in a scrolling area, so the window keeps its size.
        auto *scroll = new QScrollArea(&window);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        board = new KdsTicketBoard(clock, actions);
        scroll->setWidget(board);
        column->addWidget(scroll);
    }
    ~KdsBoardTest() override { qApp->setStyleSheet(m_sheet); }

    // A ticket made `age` seconds before the clock's now.
    Json ticketJson(const std::string &id, std::int64_t age, const char *status = "new")
    {
        return Json{{"id", id},
                    {"order_id", "o-" + id},
                    {"order_number", "10" + id},
                    {"station_id", "ks-1"},
                    {"status", status},
                    {"order_type", "dine_in"},
                    {"table_name", "T4"},
                    {"created_at", clock.now().addSecs(-age).toString(Qt::ISODate).toStdString()},
                    {"items",
                     {{{"id", "i1"}, {"order_item_id", "oi-1"}, {"name", "Soup"}, {"quantity", 2}},
                      {{"id", "i2"}, {"order_item_id", "oi-2"}, {"name", "Bread"}}}}};
    }
    KitchenTicketModel ticket(const std::string &id, std::int64_t age, const char *status = "new")
    {
        return KitchenTicketModel::fromJson(ticketJson(id, age, status));
    }
    void show(int width, int height)
    {
        window.resize(width, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        drainEvents();
    }

    FakeClock clock;
    KdsTicketActions actions;
    QStringList tapped;
    QWidget window;
    KdsTicketBoard *board = nullptr;

private:
    QString m_sheet;
};

struct KdsAgeCase {
    std::int64_t age;
    const char *status;
    KdsCardLevel level;
    const char *bar;
};

class KdsBoardAgeTest : public KdsBoardTest, public ::testing::WithParamInterface<KdsAgeCase> {};

} // namespace

TEST_P(KdsBoardAgeTest, TheHeaderTakesTheColourOfTheTicketsAge)
{
    const KdsAgeCase c = GetParam();
    board->setTickets({ticket("1", c.age, c.status)});
    show(1200, 800);
    ASSERT_EQ(board->cards().size(), 1);
    const KdsTicketCard *card = board->cards().first();
    EXPECT_EQ(card->level(), c.level);
    EXPECT_EQ(card->headerColor(), kdsCardLevelColor(c.level));
    EXPECT_EQ(card->barText(), QString::fromLatin1(c.bar)) << "age never changes the step";
}

INSTANTIATE_TEST_SUITE_P(
    Ages, KdsBoardAgeTest,
    ::testing::Values(KdsAgeCase{0, "new", KdsCardLevel::newTicket, "START"},
                      KdsAgeCase{299, "new", KdsCardLevel::newTicket, "START"},
                      KdsAgeCase{300, "new", KdsCardLevel::warning, "START"},
                      KdsAgeCase{599, "ready", KdsCardLevel::warning, "BUMP"},
                      KdsAgeCase{600, "ready", KdsCardLevel::critical, "BUMP"},
                      KdsAgeCase{10, "in_progress", KdsCardLevel::cooking, "READY"},
                      KdsAgeCase{10, "recalled", KdsCardLevel::recalled, "REQUEUE"}));

TEST_F(KdsBoardTest, TheSharedTimerMovesAgesWithoutRebuildingCards)
{
    board->setTickets({ticket("1", 299), ticket("2", 599, "in_progress")});
    show(1200, 800);
    const QList<KdsTicketCard *> cards = board->cards();
    ASSERT_EQ(cards.size(), 2);
    const int built = board->cardsBuilt();
    EXPECT_EQ(cards.at(0)->ageText(), u"4:59"_s);
    EXPECT_EQ(cards.at(0)->headerColor(), kdsCardLevelColor(KdsCardLevel::newTicket));

    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(cards.at(0)->ageText(), u"5:00"_s);
    EXPECT_EQ(cards.at(0)->level(), KdsCardLevel::warning);
    EXPECT_EQ(cards.at(1)->level(), KdsCardLevel::critical);
    EXPECT_EQ(cards.at(0)->barText(), u"START"_s);

    // A poll that brings the same tickets, one of them moved on, keeps every card.
    board->setTickets({ticket("2", 600, "ready"), ticket("1", 300)});
    EXPECT_EQ(board->cards(), (QList<KdsTicketCard *>{cards.at(1), cards.at(0)}));
    EXPECT_EQ(cards.at(1)->barText(), u"BUMP"_s);
    clock.advance(5s);
    drainEvents();
    EXPECT_EQ(board->cardsBuilt(), built) << "no card made or rebuilt for ages or a status";
    saveSnapshot(&window, u"kds_board_grid"_s);
    applyTheme(*qApp, AppTheme::dark());
    drainEvents();
    saveSnapshot(&window, u"kds_board_grid_dark"_s);
}

struct KdsLayoutCase {
    int width;
    int height;
    int columns; // 0: the list
};

class KdsBoardLayoutTest : public KdsBoardTest,
                           public ::testing::WithParamInterface<KdsLayoutCase> {};

TEST_P(KdsBoardLayoutTest, WidthAndWindowHeightChooseGridOrList)
{
    const KdsLayoutCase c = GetParam();
    board->setTickets({ticket("1", 10), ticket("2", 20), ticket("3", 30), ticket("4", 40),
                       ticket("5", 50), ticket("6", 60)});
    show(c.width, c.height);
    EXPECT_EQ(board->columns(), c.columns);
    const QList<KdsTicketCard *> cards = board->cards();
    if (c.columns == 0) {
        EXPECT_TRUE(board->isListLayout());
        for (int at = 1; at < cards.size(); ++at) {
            EXPECT_EQ(cards.at(at)->x(), cards.at(0)->x());
            EXPECT_EQ(cards.at(at)->y(), cards.at(at - 1)->geometry().bottom() + 1 + 12);
            EXPECT_TRUE(cards.at(at)->isCompact());
        }
    } else {
        EXPECT_EQ(cards.at(1)->y(), cards.at(0)->y());
        EXPECT_GT(cards.at(c.columns)->y(), cards.at(0)->y()) << "next row";
        EXPECT_EQ(cards.at(0)->height(), board->gridCardHeight());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KdsBoardLayoutTest,
                         ::testing::Values(KdsLayoutCase{1200, 800, 3}, KdsLayoutCase{500, 800, 0},
                                           KdsLayoutCase{800, 450, 0}, KdsLayoutCase{800, 700, 2},
                                           KdsLayoutCase{1500, 900, 4}));

TEST_F(KdsBoardTest, GridCardsAreTheirShareOfTheWidthHeldInBounds)
{
    EXPECT_NEAR(kdsGridCardHeight(1200, 3, 1.0), 403.2, 1e-9);
    EXPECT_DOUBLE_EQ(kdsGridCardHeight(600, 2, 1.0), 360.0);
    EXPECT_DOUBLE_EQ(kdsGridCardHeight(1000, 2, 1.0), 460.0);
    EXPECT_DOUBLE_EQ(kdsGridCardHeight(1000, 2, 1.5), 690.0);
    board->setTickets({ticket("1", 10)});
    show(1200, 800);
    EXPECT_EQ(board->gridCardHeight(), 403);
}

TEST_F(KdsBoardTest, ACardSaysWhatTheTicketIsAndItsBarTakesOneStep)
{
    Json rush = ticketJson("7", 20, "ready");
    rush["order_type"] = "takeout";
    rush["is_rush"] = true;
    rush["is_v_i_p"] = true;
    rush["server_name"] = "Aisha";
    rush["alerts"] = {"Nut allergy", "Birthday"};
    rush["items"][1]["is_voided"] = true;
    rush["items"][1]["quantity"] = 3;
    rush["items"][0]["seat_number"] = 2;
    rush["items"][0]["is_allergy"] = true;
    rush["items"][0]["special_instructions"] = "No salt";
    rush["items"][0]["modifiers"] = {{{"name", "Onion"}, {"is_remove", true}, {"is_add", true}}};
    Json bare = ticketJson("8", 20, "served");
    bare["table_name"] = nullptr;
    bare["items"] = Json::array();
    board->setTickets({KitchenTicketModel::fromJson(rush), KitchenTicketModel::fromJson(bare)});
    show(500, 900);
    const QList<KdsTicketCard *> cards = board->cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards.at(0)->orderText(), u"#107"_s);
    EXPECT_EQ(cards.at(0)->typeText(), u"TO GO"_s);
    EXPECT_EQ(cards.at(0)->countText(), u"5 items"_s) << "a voided line counts";
    ASSERT_EQ(cards.at(0)->flagTexts().size(), 2);
    EXPECT_EQ(cards.at(0)->flagTexts().at(0), u"RUSH"_s);
    EXPECT_EQ(cards.at(0)->flagTexts().at(1), u"VIP"_s);
    EXPECT_EQ(cards.at(0)->alertsText(), u"Nut allergy • Birthday"_s);
    ASSERT_EQ(cards.at(0)->lines().size(), 2);
    const KdsCardLine &first = cards.at(0)->lines().at(0);
    EXPECT_EQ(first.allergy, QString(QChar(0x26A0)) + QChar(0xFE0F) + u' ');
    EXPECT_EQ(first.seat, u"2"_s);
    EXPECT_EQ(first.note, u"📝 No salt"_s);
    ASSERT_EQ(first.modifiers.size(), 1);
    EXPECT_EQ(first.modifiers.at(0).tone, KdsCardLine::Tone::remove) << "removed wins over added";
    const KdsCardLine &voided = cards.at(0)->lines().at(1);
    EXPECT_TRUE(voided.voided);
    EXPECT_EQ(voided.quantity, u"3×"_s);
    EXPECT_TRUE(voided.seat.isEmpty());
    EXPECT_TRUE(voided.allergy.isEmpty());
    EXPECT_EQ(cards.at(1)->typeText(), u"Dine In"_s);
    EXPECT_EQ(cards.at(1)->countText(), u"0 items"_s);
    EXPECT_FALSE(cards.at(1)->showsAlerts());
    EXPECT_EQ(cards.at(1)->barText(), u"DONE"_s);
    EXPECT_FALSE(cards.at(1)->barEnabled());

    QTest::mouseClick(cards.at(0), Qt::LeftButton, {}, cards.at(0)->barRect().center());
    QTest::mouseClick(cards.at(1), Qt::LeftButton, {}, cards.at(1)->barRect().center());
    QTest::mouseClick(cards.at(0), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(tapped, QStringList{u"bump 7"_s}) << "a done bar and the header take no tap";
    saveSnapshot(&window, u"kds_board_list"_s);
    applyTheme(*qApp, AppTheme::dark());
    drainEvents();
    saveSnapshot(&window, u"kds_board_list_dark"_s);
}

TEST_F(KdsBoardTest, ACardsRoundedEdgeShowsTheBoardOutsideAndItsPartsInside)
{
    board->setTickets({ticket("1", 10)});
    show(1200, 800);
    for (const bool dark : {false, true}) {
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        drainEvents();
        KdsTicketCard *card = board->cards().first();
        const QImage image = card->grab().toImage();
        const QImage around = board->grab().toImage();
        const QColor boardColour = around.pixelColor(card->geometry().right() + 4, 4);
        const QColor edge = appliedTheme().colors().outlineVariant;
        const int w = image.width();
        const int h = image.height();
        SCOPED_TRACE(dark ? "dark" : "light");
        // Outside each rounded corner: the board.
        for (const QPoint at : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1),
                                QPoint(w - 1, h - 1), QPoint(1, 1), QPoint(w - 2, h - 2)})
            EXPECT_EQ(image.pixelColor(at), boardColour) << at.x() << "," << at.y();
        // The straight sides: the hairline.
        for (const QPoint at :
             {QPoint(w / 2, 0), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h / 2)})
            EXPECT_EQ(image.pixelColor(at), edge) << at.x() << "," << at.y();
        // Just inside the corners: the header and the bar, not the board.
        EXPECT_EQ(image.pixelColor(6, 6), card->headerColor());
        EXPECT_EQ(image.pixelColor(w - 7, 6), card->headerColor());
        EXPECT_EQ(image.pixelColor(6, h - 7), card->barColor());
        EXPECT_EQ(image.pixelColor(w - 7, h - 7), card->barColor());
        EXPECT_EQ(image.pixelColor(w / 2, 1), card->headerColor());
    }
}

TEST_F(KdsBoardTest, LabelsFollowTheOrderTypeAndTheQuantities)
{
    const struct {
        const char *type;
        const char *table;
        const char *label;
    } cases[] = {
        {"dine_in", "T9", "T9"},      {"dine_in", "", "Dine In"}, {"takeout", "T9", "TO GO"},
        {"delivery", "", "DELIVERY"}, {"pickup", "", "PICKUP"},   {"drive_thru", "", "DRIVE-THRU"},
        {"catering", "", "CATERING"}, {"bar", "", "BAR"},         {"quick_service", "", "QS"}};
    for (const auto &c : cases) {
        Json json = ticketJson("1", 0);
        json["order_type"] = c.type;
        json["table_name"] = c.table;
        EXPECT_EQ(kdsOrderTypeLabel(KitchenTicketModel::fromJson(json)),
                  QString::fromLatin1(c.label))
            << c.type;
    }
    Json one = ticketJson("1", 0);
    one["items"] = {{{"id", "i1"}, {"order_item_id", "oi-1"}, {"name", "Soup"}}};
    EXPECT_EQ(kdsItemCountText(KitchenTicketModel::fromJson(one)), u"1 item"_s);
    EXPECT_EQ(kdsWaitText(299), u"4:59"_s);
    EXPECT_EQ(kdsWaitText(600), u"10:00"_s);
}

TEST_F(KdsBoardTest, AnEmptyBoardIsAllCaughtUp)
{
    board->setTickets({ticket("1", 0)});
    board->setTickets({});
    show(1200, 700);
    EXPECT_TRUE(board->cards().isEmpty());
    ASSERT_TRUE(board->emptyState()->isVisible());
    EXPECT_EQ(board->emptyState()->findChild<QLabel *>(u"kdsBoardEmptyTitle"_s)->text(),
              u"All Caught Up!"_s);
    EXPECT_EQ(board->emptyState()->findChild<QLabel *>(u"kdsBoardEmptyNote"_s)->text(),
              u"No pending tickets"_s);
    saveSnapshot(&window, u"kds_board_empty"_s);
}

TEST_F(KdsBoardTest, APollRereadsAndRebuildsOnlyTheTicketsThatChanged)
{
    const auto answer = [](Json first, Json second) {
        return Json{{"data", Json::array({std::move(first), std::move(second)})}};
    };
    KitchenTicketReader reader;
    board->setTickets(reader.read(answer(ticketJson("1", 60), ticketJson("2", 90))));
    show(1200, 800);
    ASSERT_EQ(reader.lastReadCount(), 2);
    KdsTicketCard *same = board->cardFor(u"1"_s);
    KdsTicketCard *moved = board->cardFor(u"2"_s);
    ASSERT_TRUE(same && moved);
    const int sameBuilds = same->buildCount();
    const int movedBuilds = moved->buildCount();

    // The next poll: ticket 2 gained a line and moved on, ticket 1 is as it was.
    Json changed = ticketJson("2", 90, "in_progress");
    changed["items"].push_back(Json{{"id", "i3"}, {"order_item_id", "oi-3"}, {"name", "Tea"}});
    board->setTickets(reader.read(answer(ticketJson("1", 60), changed)));
    drainEvents();
    EXPECT_EQ(reader.lastReadCount(), 1) << "only the changed ticket is read again";
    EXPECT_EQ(board->cardFor(u"1"_s), same);
    EXPECT_EQ(same->buildCount(), sameBuilds) << "the unchanged card is not rebuilt";
    EXPECT_EQ(board->cardFor(u"2"_s), moved);
    EXPECT_EQ(moved->buildCount(), movedBuilds + 1) << "the changed card's lines are rebuilt";
    EXPECT_EQ(moved->barText(), u"READY"_s);
    EXPECT_EQ(moved->countText(), u"4 items"_s);

    // A ticket gone from the answer is forgotten: back again, it is read anew.
    reader.read(answer(ticketJson("2", 90), ticketJson("3", 5)));
    reader.read(answer(ticketJson("1", 60), ticketJson("3", 5)));
    EXPECT_EQ(reader.lastReadCount(), 1);
}

// Counts the layout requests that reach one widget.
class KdsLayoutRequests : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

TEST_F(KdsBoardTest, ATickRepaintsTheAgesWithoutLayingOutTheBoard)
{
    board->setTickets({ticket("1", 5), ticket("2", 65), ticket("3", 125)});
    show(1200, 800);
    clock.advance(1s);
    drainEvents();
    KdsLayoutRequests requests;
    board->installEventFilter(&requests);
    for (int second = 0; second < 3; ++second) {
        clock.advance(1s);
        drainEvents();
    }
    board->removeEventFilter(&requests);
    EXPECT_EQ(board->cardFor(u"1"_s)->ageText(), u"0:09"_s);
    EXPECT_EQ(requests.count, 0);
}

TEST_F(KdsBoardTest, AFirstBoardOfManyTicketsIsMadeOverTurnsInItsPlaces)
{
    show(1200, 800);
    QList<KitchenTicketModel> first;
    for (int n = 0; n < 40; ++n)
        first << ticket(std::to_string(n), n);
    board->setTickets(first);
    EXPECT_GT(board->cardsWaiting(), 0) << "forty new cards are not made at once";
    EXPECT_LT(board->cards().size(), 40);

    // The next poll comes while cards are still to be made: one ticket moved on, one is gone
    // and one is new.
    QList<KitchenTicketModel> next = first;
    next[5] = ticket("5", 5, "in_progress");
    next.removeAt(39);
    next << ticket("40", 0);
    board->setTickets(next);
    ASSERT_TRUE(waitUntil([this] { return board->cardsWaiting() == 0; }));
    drainEvents();

    const QList<KdsTicketCard *> cards = board->cards();
    ASSERT_EQ(cards.size(), 40);
    for (int at = 0; at < cards.size(); ++at)
        EXPECT_EQ(cards.at(at)->ticket().id(), next.at(at).id()) << at;
    EXPECT_EQ(board->cardFor(u"39"_s), nullptr);
    EXPECT_EQ(board->cardFor(u"5"_s)->barText(), u"READY"_s);
    // Each card stands where the board's own layout puts it.
    QList<QRect> places;
    for (KdsTicketCard *card : cards)
        places << card->geometry();
    board->resize(board->size() + QSize(0, 1));
    drainEvents();
    for (int at = 0; at < cards.size(); ++at)
        EXPECT_EQ(cards.at(at)->geometry(), places.at(at)) << at;
    EXPECT_EQ(cards.at(1)->geometry().top(), cards.at(0)->geometry().top());
    EXPECT_GT(cards.at(board->columns())->geometry().top(), cards.at(0)->geometry().top());
}

TEST_F(KdsBoardTest, AGridCardScrollsTheLinesItCannotHoldAndAListCardShowsThemWhole)
{
    Json busy = ticketJson("9", 30);
    for (int n = 3; n <= 20; ++n)
        busy["items"].push_back(Json{{"id", "i" + std::to_string(n)},
                                     {"order_item_id", "oi-" + std::to_string(n)},
                                     {"name", "Dish " + std::to_string(n)}});
    board->setTickets({KitchenTicketModel::fromJson(busy), ticket("1", 10)});
    show(1200, 800);
    ASSERT_EQ(board->columns(), 3);
    KdsTicketCard *card = board->cardFor(u"9"_s);
    ASSERT_TRUE(card->linesScroll());
    auto *scroll = card->findChild<QScrollBar *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(scroll->value(), 0);
    const QPoint inLines = card->linesRect().center();
    QWheelEvent down(inLines, card->mapToGlobal(inLines), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(card, &down);
    EXPECT_GT(scroll->value(), 0) << "the wheel scrolls the lines";
    EXPECT_EQ(card->height(), board->gridCardHeight()) << "the card keeps its place";
    EXPECT_FALSE(board->cardFor(u"1"_s)->linesScroll());
    EXPECT_EQ(board->cardFor(u"1"_s)->findChild<QScrollBar *>(), nullptr)
        << "a card whose lines fit has no scroll bar";

    // In the list the card grows to show every line.
    show(500, 900);
    ASSERT_TRUE(board->isListLayout());
    EXPECT_FALSE(card->linesScroll());
    EXPECT_FALSE(scroll->isVisible());
    EXPECT_GT(card->height(), board->gridCardHeight());
    EXPECT_EQ(card->barRect().bottom(), card->height() - 1);
}

TEST_F(KdsBoardTest, TheHeaderFollowsTheCountsInItsBadgesAndKeepsEverythingElse)
{
    KdsHeader header{KdsHeaderActions()};
    const auto summary = [](std::int64_t fresh, std::int64_t cooking, std::int64_t ready) {
        KdsSummaryModel::Fields fields;
        fields.pendingTickets = fresh;
        fields.inProgressTickets = cooking;
        fields.readyTickets = ready;
        return KdsSummaryModel(std::move(fields));
    };
    KdsHeaderInputs inputs;
    inputs.stations = {KitchenStationModel::fromJson(Json{{"id", "ks-1"}, {"name", "Grill"}})};
    inputs.selectedStationId = u"ks-1"_s;
    inputs.summary = summary(1, 2, 3);
    header.setInputs(inputs);
    const QList<QToolButton *> chips = header.chips();
    const QList<QLabel *> badges = header.badges();
    ASSERT_EQ(badges.size(), 3);
    EXPECT_EQ(badges.at(1)->text(), u"2  In Progress"_s);

    inputs.summary = summary(4, 0, 12);
    header.setInputs(inputs);
    EXPECT_EQ(header.chips(), chips) << "only the counts moved";
    EXPECT_EQ(header.badges(), badges);
    QStringList texts;
    for (QLabel *badge : header.badges())
        texts << badge->text();
    EXPECT_EQ(texts, (QStringList{u"4  New"_s, u"0  In Progress"_s, u"12  Ready"_s}));

    // Another station list builds the header again, with the counts it holds.
    inputs.stations << KitchenStationModel::fromJson(Json{{"id", "ks-2"}, {"name", "Bar"}});
    header.setInputs(inputs);
    ASSERT_EQ(header.chips().size(), 3);
    EXPECT_EQ(header.chips().at(2)->text(), u"Bar"_s);
    EXPECT_EQ(header.badges().at(2)->text(), u"12  Ready"_s);
}

TEST_F(KdsBoardTest, EveryHeaderControlCallsItsOwnActionInEitherForm)
{
    QStringList called;
    const auto recorder = [&called](const QString &name) {
        return [&called, name] { called << name; };
    };
    KdsHeaderActions actions;
    actions.stationChosen = [&called](const QString &id) { called << u"station "_s + id; };
    actions.refresh = recorder(u"refresh"_s);
    actions.toggleKdsMode = recorder(u"kds mode"_s);
    actions.toggleExpo = recorder(u"expo"_s);
    actions.toggleSound = recorder(u"sound"_s);
    actions.showPrinting = recorder(u"printing"_s);
    KdsHeaderInputs inputs;
    inputs.stations = {KitchenStationModel::fromJson(Json{{"id", "ks-1"}, {"name", "Grill"}})};
    inputs.selectedStationId = u"ks-1"_s;

    struct Case {
        bool wide;
        // A button by name, "chip N", or a menu entry by its data.
        QString control;
        QString called;
    };
    const QList<Case> cases = {
        {true, u"kdsSound"_s, u"sound"_s},         {true, u"kdsRefresh"_s, u"refresh"_s},
        {true, u"kdsFullscreen"_s, u"kds mode"_s}, {true, u"chip 0"_s, u"expo"_s},
        {true, u"chip 1"_s, u"station ks-1"_s},    {false, u"kdsRefresh"_s, u"refresh"_s},
        {false, u"printing"_s, u"printing"_s},     {false, u"sound"_s, u"sound"_s},
        {false, u"fullscreen"_s, u"kds mode"_s},
    };
    for (const bool unset : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE((c.control + (c.wide ? u" wide"_s : u" narrow"_s) +
                          (unset ? u" without actions"_s : QString()))
                             .toStdString());
            // A header left without actions takes every tap and calls nothing.
            KdsHeader header(unset ? KdsHeaderActions() : actions);
            inputs.wide = c.wide;
            header.setInputs(inputs);
            called.clear();
            if (c.control.startsWith(u"chip "_s)) {
                header.chips().at(c.control.mid(5).toInt())->click();
            } else if (auto *button = header.findChild<QToolButton *>(c.control)) {
                button->click();
            } else {
                ASSERT_NE(header.optionsButton(), nullptr);
                QAction *entry = nullptr;
                for (QAction *action : header.optionsButton()->menu()->actions()) {
                    if (action->data().toString() == c.control)
                        entry = action;
                }
                ASSERT_NE(entry, nullptr);
                entry->trigger();
            }
            EXPECT_EQ(called.join(u", "_s).toStdString(),
                      unset ? std::string() : c.called.toStdString());
        }
    }
}
