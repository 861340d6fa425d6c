// The 86 board offscreen over the real session, the back office's menu holder and the
// restaurant client on loopback: sections in category order with the count pill over every
// item, the "86 only" switch and the search, a tap that flips an item and says so for two
// seconds, a refused flip in the banner, the empty texts, and a restaurant switch that
// reloads the board for the new restaurant.

#include "features/restaurant/menu/ui/menu_86_board_screen.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kBoardItemsPath = u"/api/v1/menu-items"_s;

Json boardItem(const char *id, const char *name, const char *category, bool soldOut)
{
    return Json{{"id", id},
                {"name", name},
                {"category_id", category},
                {"base_price", 6.5},
                {"is_sold_out", soldOut}};
}

class Menu86BoardScreenTest : public SessionHolderFixture {
protected:
    Menu86BoardScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        restaurant.onJson("GET", u"/api/v1/menus"_s, Json{{"data", Json::array()}});
        restaurant.onJson("GET", u"/api/v1/modifier-groups"_s, Json{{"data", Json::array()}});
        restaurant.onJson("GET", u"/api/v1/menu-categories"_s, Json::parse(R"({"data": [
            {"id": "C1", "name": "Mains", "sort_order": 2},
            {"id": "C2", "name": "Soups", "sort_order": 1}]})"));
        restaurant.on("GET", kBoardItemsPath, [this](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, Json{{"data", items}}).withDelay(itemsDelay);
        });
        const auto flip = [this](bool soldOut) {
            return [this, soldOut](const RecordedRequest &, const RouteParams &params) {
                for (Json &item : items) {
                    if (item["id"] == params.value(u"id"_s).toStdString()) {
                        item["is_sold_out"] = soldOut;
                        return FakeResponse::json(200, Json{{"data", item}});
                    }
                }
                return FakeResponse::json(404, Json{{"message", "Not found"}});
            };
        };
        restaurant.on("PUT", u"/api/v1/menu-items/:id/available"_s, flip(false));
        restaurant.on("PUT", u"/api/v1/menu-items/:id/86"_s, flip(true));
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~Menu86BoardScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    Menu86BoardScreen *open(int width = 1000)
    {
        screen = std::make_unique<Menu86BoardScreen>(container);
        screen->resize(width, 720);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return loadedOnce(); }));
        // The sections built from the answer take their width when the posted layout runs.
        drainEvents();
        return screen.get();
    }
    bool loadedOnce()
    {
        return restaurant.count("GET", kBoardItemsPath) > 0 &&
               !container.read(menuAdminProvider).isLoading;
    }
    QAbstractButton *tile(const char *id) const
    {
        return screen->tileButton(QString::fromUtf8(id));
    }
    // Where a tile stands on the screen.
    QPoint placeOf(const char *id) const
    {
        QAbstractButton *button = tile(id);
        return button ? button->mapTo(screen.get(), QPoint(0, 0)) : QPoint(-1, -1);
    }
    bool shownSoldOut(const char *id) const
    {
        QAbstractButton *button = tile(id);
        return button && button->accessibleName().endsWith(u", 86'd"_s);
    }

    Json items = Json::array(
        {boardItem("I1", "Cheeseburger", "C1", true), boardItem("I2", "Soup", "C2", true),
         boardItem("I3", "Cola", "", true), boardItem("I4", "Fries", "C1", false),
         boardItem("I5", "<i>Special</i>", "GONE", false)});
    std::chrono::milliseconds itemsDelay{0};
    std::unique_ptr<Menu86BoardScreen> screen;

private:
    QString m_sheet;
};

TEST_F(Menu86BoardScreenTest, ShowsSectionsInOrderWithTheCountOverEveryItem)
{
    Menu86BoardScreen *board = open();
    EXPECT_TRUE(board->countPill()->isVisible());
    EXPECT_EQ(board->countPill()->text(), u"3 out"_s);
    EXPECT_EQ(board->sectionTitles(),
              (QStringList{u"Soups"_s, u"Mains"_s, u"Uncategorized"_s, u"Uncategorized"_s}));
    ASSERT_NE(tile("I5"), nullptr);
    EXPECT_EQ(tile("I5")->text(), u"<i>Special</i>"_s) << "a name is drawn as typed";
    EXPECT_TRUE(shownSoldOut("I2"));
    EXPECT_FALSE(shownSoldOut("I4"));
    EXPECT_EQ(placeOf("I1").y(), placeOf("I4").y())
        << "a section's tiles share a row while they fit";
    EXPECT_LT(placeOf("I1").x(), placeOf("I4").x());
    EXPECT_EQ(tile("I1")->height(), 96);
    saveSnapshot(board, u"menu_86_board_sections"_s);

    board->soldOutOnlyChip()->click();
    EXPECT_EQ(board->sectionTitles(), (QStringList{u"Soups"_s, u"Mains"_s, u"Uncategorized"_s}));
    EXPECT_EQ(tile("I4"), nullptr);
    QTest::keyClicks(board->searchField(), u"BURGER"_s);
    EXPECT_EQ(board->sectionTitles(), (QStringList{u"Mains"_s}));
    EXPECT_NE(tile("I1"), nullptr);
    EXPECT_EQ(board->countPill()->text(), u"3 out"_s) << "the count ignores the filters";
    board->soldOutOnlyChip()->click();
    board->searchField()->setText(u"burger "_s);
    EXPECT_TRUE(board->emptyLabel()->isVisible());
    EXPECT_EQ(board->emptyLabel()->text(), u"No items match"_s);
    saveSnapshot(board, u"menu_86_board_no_match"_s);

    board->searchField()->clear();
    board->resize(260, 720);
    ASSERT_TRUE(waitUntil([&] {
        return tile("I1") && tile("I4") && placeOf("I1").y() < placeOf("I4").y();
    })) << "one column once the section is narrower than two tiles";
    EXPECT_EQ(placeOf("I1").x(), placeOf("I4").x());
}

TEST_F(Menu86BoardScreenTest, ATapFlipsAnItemAndSaysSoForTwoSeconds)
{
    Menu86BoardScreen *board = open();
    QTest::mouseClick(tile("I2"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(board) == u"Soup — available"_s; }));
    const auto puts = restaurant.requests("PUT", u"/api/v1/menu-items/I2/available"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0].header("X-Restaurant-Id"), "21");
    EXPECT_FALSE(shownSoldOut("I2"));
    EXPECT_EQ(board->countPill()->text(), u"2 out"_s);
    saveSnapshot(board, u"menu_86_board_marked_available"_s);
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(board).isEmpty(); }));

    QTest::mouseClick(tile("I4"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(board) == u"Fries — 86'd"_s; }));
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/menu-items/I4/86"_s), 1);
    EXPECT_TRUE(shownSoldOut("I4"));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(board).isEmpty(); }));

    restaurant.on("PUT", u"/api/v1/menu-items/I1/available"_s,
                  FakeResponse::json(422, Json{{"message", "Locked by the kitchen"}}));
    QTest::mouseClick(tile("I1"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return board->errorBanner()->isVisible(); }));
    EXPECT_EQ(board->errorBanner()->text()->text(), u"Exception: Locked by the kitchen"_s);
    EXPECT_TRUE(shownSoldOut("I1")) << "a refused flip leaves the tile as it was";
    EXPECT_TRUE(shownSnack(board).isEmpty());
    saveSnapshot(board, u"menu_86_board_refused"_s);
    board->errorBanner()->closeButton()->click();
    EXPECT_FALSE(board->errorBanner()->isVisible());
    EXPECT_FALSE(container.read(menuAdminProvider).error);
}

TEST_F(Menu86BoardScreenTest, SaysWhenNothingIsSoldOutAndReloadsForAnotherRestaurant)
{
    for (Json &item : items)
        item["is_sold_out"] = false;
    itemsDelay = 1s;
    screen = std::make_unique<Menu86BoardScreen>(container);
    screen->resize(1000, 720);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() > 0; }));
    EXPECT_TRUE(screen->loadingPage()->isVisible()) << "a spinner until the first items";
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    EXPECT_TRUE(screen->refreshRing()->isVisible());
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return loadedOnce(); }));
    EXPECT_TRUE(screen->refreshButton()->isEnabled());

    EXPECT_FALSE(screen->countPill()->isVisible()) << "no pill without a sold-out item";
    screen->soldOutOnlyChip()->click();
    EXPECT_TRUE(screen->emptyLabel()->isVisible());
    EXPECT_EQ(screen->emptyLabel()->text(), u"Nothing is 86'd right now"_s);
    saveSnapshot(screen.get(), u"menu_86_board_nothing_86d"_s);

    // The board follows the selected restaurant: the other one's items are read.
    items = Json::array({boardItem("J1", "Tea", "", true)});
    itemsDelay = 0ms;
    const int reads = restaurant.count("GET", kBoardItemsPath);
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Cafe"});
    });
    ASSERT_TRUE(waitUntil([&] { return tile("J1") != nullptr; }));
    EXPECT_EQ(restaurant.count("GET", kBoardItemsPath), reads + 1);
    EXPECT_EQ(screen->countPill()->text(), u"1 out"_s);
}

} // namespace
} // namespace kelvra::test
