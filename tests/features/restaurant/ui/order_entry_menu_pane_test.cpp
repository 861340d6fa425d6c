// The order screen's menu pane offscreen over the real session, the menu holder and the
// bistro's demo menu on loopback: the chips and what choosing one shows, a search that hides
// the chips, the three empty texts, taps on painted cards (none for a sold-out card or while
// taps are off), the error line whose Retry loads again, and a card's picture loaded as it is
// painted.

#include "features/restaurant/orders/ui/order_entry_menu_pane.h"

#include "data/images/product_image_loader.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "foundation/theme/app_theme.h"
#include "session/entries/menu_repository_provider.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QKeySequence>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kMenuPaneMenusPath = u"/api/v1/menus"_s;
const QString kMenuPaneItemsPath = u"/api/v1/menu-items"_s;

QStringList menuPaneTexts(const QList<QAbstractButton *> &buttons)
{
    QStringList out;
    for (const QAbstractButton *button : buttons)
        out << button->text();
    return out;
}

QStringList menuPaneIds(const QList<MenuItemModel> &items)
{
    QStringList out;
    for (const MenuItemModel &item : items)
        out << item.id();
    return out;
}

class OrderEntryMenuPaneTest : public SessionHolderFixture {
protected:
    OrderEntryMenuPaneTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        images.on("GET", u"/img/tuna.png"_s,
                  FakeResponse::raw(200, solidPng({400, 300}, Qt::darkCyan), "image/png"));
        ProductImageLoader::installShared(loader);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel(
                             {.id = "21", .name = "Kelvra Demo Bistro", .currency = "MVR"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~OrderEntryMenuPaneTest() override
    {
        pane.reset();
        drainEvents();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        ProductImageLoader::installShared(nullptr);
        qApp->setStyleSheet(m_sheet);
    }

    std::shared_ptr<RestaurantMenuNotifier> menu()
    {
        return container.notifier(restaurantMenuProvider);
    }
    RestaurantMenuState menuState() { return container.read(restaurantMenuProvider); }

    // The pane as the order screen holds it: the search text comes back as its query.
    OrderEntryMenuPane *open(bool load = true)
    {
        OrderEntryMenuPane::Hooks hooks;
        hooks.onSearchChanged = [this](const QString &text) {
            typed << text;
            pane->setSearchQuery(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
        };
        hooks.onClearSearch = [this] {
            ++clears;
            pane->setSearchQuery(std::nullopt);
            menu()->clearSearch();
        };
        hooks.onItemTapped = [this](const MenuItemModel &item) { tapped << item.id(); };
        pane = std::make_unique<OrderEntryMenuPane>(container, std::move(hooks));
        pane->setCurrency(u"MVR"_s);
        pane->resize(1000, 720);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        if (load) {
            await(menu()->loadMenus());
            drainEvents();
        }
        return pane.get();
    }
    QListView *grid() const { return pane->grid(); }
    int rowOf(const char *id) const
    {
        const QList<MenuItemModel> &items = pane->model()->items();
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items.at(i).id() == QString::fromUtf8(id))
                return int(i);
        return -1;
    }
    QRect tileOf(const char *id) const
    {
        return grid()->visualRect(pane->model()->index(rowOf(id)));
    }
    void click(const char *id)
    {
        const QRect tile = tileOf(id);
        ASSERT_TRUE(tile.isValid()) << id;
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, tile.center());
    }
    QAbstractButton *chip(const QString &text) const
    {
        for (QAbstractButton *button : pane->categoryChips())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    bool chipsShown() const { return pane->categoryRow()->isVisibleTo(pane.get()); }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"menu_pane.sqlite"_s));
    FakeBackend images;
    QTemporaryDir cacheDir;
    std::shared_ptr<ProductImageLoader> loader = std::make_shared<ProductImageLoader>(
        ProductImageLoader::Options{.cacheDirectory = cacheDir.path()});
    std::unique_ptr<OrderEntryMenuPane> pane;
    QStringList typed;
    QStringList tapped;
    int clears = 0;

private:
    QString m_sheet;
};

} // namespace

TEST_F(OrderEntryMenuPaneTest, ChipsFollowTheSelectedMenuAndAChosenOneShowsItsItems)
{
    // The first item of the list carries a picture on a host of its own.
    restaurant.onFilter(
        "GET", kMenuPaneItemsPath,
        [this](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse response = next();
            for (Json &item : response.body["data"])
                if (item["id"] == "mi-1")
                    item["image_url"] = images.baseUrl().toString().toStdString() + "/img/tuna.png";
            return response;
        });
    OrderEntryMenuPane *shown = open();
    EXPECT_EQ(menuPaneTexts(shown->categoryChips()),
              (QStringList{u"All items"_s, u"Starters"_s, u"Mains"_s, u"Desserts"_s}))
        << "the default menu's categories in its order; the bar's menu has its own";
    EXPECT_TRUE(chipsShown());
    EXPECT_TRUE(chip(u"All items"_s)->isChecked());
    EXPECT_EQ(shown->model()->rowCount(), 24) << "every active item of the restaurant";
    EXPECT_EQ(shown->emptyMessage(), QString());
    EXPECT_EQ(shown->errorLabel(), nullptr);

    // Tiles: at most 200 wide, 220 high, 12 apart, 16 from the pane's edges.
    const QRect first = tileOf("mi-1");
    const QRect second = tileOf("mi-2");
    EXPECT_EQ(first.height(), 220);
    EXPECT_LE(first.width(), 200);
    EXPECT_GT(first.width(), 170) << "the row is filled";
    EXPECT_EQ(second.left() - first.right() - 1, 12);
    EXPECT_EQ(grid()->viewport()->mapTo(grid(), first.topLeft()), QPoint(16, 16));
    const QModelIndex below = grid()->indexAt(first.center() + QPoint(0, first.height() + 12));
    ASSERT_TRUE(below.isValid());
    EXPECT_EQ(grid()->visualRect(below).top() - first.bottom() - 1, 12);

    // The picture is asked for as its card is painted, and shown from then on.
    ASSERT_TRUE(waitUntil([&] {
        return !shown->model()
                    ->index(rowOf("mi-1"))
                    .data(OrderEntryMenuModel::kPictureRole)
                    .value<QPixmap>()
                    .isNull();
    }));
    EXPECT_EQ(images.count("GET", u"/img/tuna.png"_s), 1);
    EXPECT_TRUE(images.requests("GET", u"/img/tuna.png"_s).at(0).header("Authorization").isEmpty())
        << "pictures go without the session's headers";
    saveSnapshot(shown, u"order_entry_menu_pane"_s);

    QTest::mouseClick(chip(u"Mains"_s), Qt::LeftButton);
    EXPECT_EQ(menuState().selectedCategoryId, u"cat-2"_s);
    drainEvents();
    EXPECT_EQ(menuPaneIds(shown->model()->items()),
              (QStringList{u"mi-7"_s, u"mi-8"_s, u"mi-9"_s, u"mi-10"_s, u"mi-11"_s, u"mi-12"_s}));
    EXPECT_TRUE(chip(u"Mains"_s)->isChecked());
    EXPECT_FALSE(chip(u"All items"_s)->isChecked());
    // Tapping the chosen chip again keeps it chosen.
    QTest::mouseClick(chip(u"Mains"_s), Qt::LeftButton);
    EXPECT_TRUE(chip(u"Mains"_s)->isChecked());
    EXPECT_EQ(menuState().selectedCategoryId, u"cat-2"_s);

    QTest::mouseClick(chip(u"All items"_s), Qt::LeftButton);
    EXPECT_EQ(menuState().selectedCategoryId, std::nullopt);
    EXPECT_EQ(shown->model()->rowCount(), 24);
    EXPECT_TRUE(chip(u"All items"_s)->isChecked());
}

TEST_F(OrderEntryMenuPaneTest, AQueryHidesTheChipsAndShowsTheClearButton)
{
    OrderEntryMenuPane *shown = open();
    ASSERT_NE(shown->clearSearchButton(), nullptr);
    EXPECT_FALSE(shown->clearSearchButton()->isVisible());
    EXPECT_EQ(shown->searchField()->placeholderText(), u"Search menu items…"_s);

    QTest::keyClicks(shown->searchField(), u"chi"_s);
    EXPECT_EQ(typed, (QStringList{u"c"_s, u"ch"_s, u"chi"_s})) << "every change, as typed";
    EXPECT_FALSE(chipsShown()) << "hidden at the first keystroke";
    EXPECT_TRUE(shown->clearSearchButton()->isVisible());

    await(menu()->search(u"chi"_s));
    drainEvents();
    EXPECT_EQ(menuPaneIds(shown->model()->items()),
              (QStringList{u"mi-1"_s, u"mi-9"_s, u"mi-11"_s, u"mi-12"_s}))
        << "the holder's hits: names and descriptions";

    QTest::mouseClick(shown->clearSearchButton(), Qt::LeftButton);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(shown->searchField()->text(), QString());
    EXPECT_EQ(typed.size(), 3) << "emptying the field for the screen is not a change of it";
    EXPECT_TRUE(chipsShown());
    EXPECT_FALSE(shown->clearSearchButton()->isVisible());
    EXPECT_EQ(shown->model()->rowCount(), 24);
}

TEST_F(OrderEntryMenuPaneTest, ShowsWhyTheGridIsEmpty)
{
    // The bistro's default menu with a category whose items are all inactive.
    restaurant.onFilter(
        "GET", kMenuPaneMenusPath,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse response = next();
            for (Json &category : response.body["data"][0]["categories"]) {
                if (category["id"] != "cat-3")
                    continue;
                category["name"] = "Sweets & <i>Treats</i>";
                for (Json &item : category["items"])
                    item["is_active"] = false;
            }
            return response;
        });
    OrderEntryMenuPane *shown = open();
    ASSERT_EQ(shown->categoryChips().size(), 4);
    QAbstractButton *sweets = shown->categoryChips().at(3);
    EXPECT_EQ(sweets->accessibleName(), u"Sweets & <i>Treats</i>"_s);
    EXPECT_TRUE(QKeySequence::mnemonic(sweets->text()).isEmpty())
        << "a category's name is no shortcut";
    QTest::mouseClick(sweets, Qt::LeftButton);
    EXPECT_EQ(menuState().selectedCategoryId, u"cat-3"_s);
    drainEvents();
    EXPECT_EQ(shown->emptyMessage(), u"No items in this category"_s);
    EXPECT_FALSE(shownTexts(shown).contains(u"Use the search bar above to find items directly."_s));

    // Pasted.
    shown->searchField()->setText(u"<b>zz"_s);
    await(menu()->search(u"<b>zz"_s));
    drainEvents();
    EXPECT_EQ(shown->emptyMessage(), u"No items found for \"<b>zz\""_s);
    const auto *text = shown->findChild<QLabel *>(u"orderEntryMenuEmptyText"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textFormat(), Qt::PlainText) << "the typed text is shown as typed";

    // A restaurant without menus or items.
    restaurant.onJson("GET", kMenuPaneMenusPath, Json{{"data", Json::array()}});
    restaurant.onJson("GET", kMenuPaneItemsPath, Json{{"data", Json::array()}});
    pane.reset();
    // The menus read before stay in the repository's memory: a new one reads them again.
    container.invalidate(menuRepositoryProvider);
    typed.clear();
    shown = open();
    EXPECT_EQ(shown->emptyMessage(), u"No menus configured yet"_s);
    EXPECT_TRUE(shownTexts(shown).contains(u"Use the search bar above to find items directly."_s));
    EXPECT_FALSE(chipsShown()) << "no categories and no items";
    saveSnapshot(shown, u"order_entry_menu_pane_empty"_s);
}

TEST_F(OrderEntryMenuPaneTest, ATapReportsTheItemButNotOnASoldOutCardNorWhileTapsAreOff)
{
    OrderEntryMenuPane *shown = open();
    click("mi-1");
    EXPECT_EQ(tapped, QStringList{u"mi-1"_s});

    // The lobster is sold out tonight.
    ASSERT_TRUE(shown->model()->items().at(rowOf("mi-11")).isSoldOut());
    EXPECT_FALSE(shown->model()->takesTap(rowOf("mi-11")));
    click("mi-11");
    EXPECT_EQ(tapped.size(), 1);

    // Pressed on one card and let go on another: no card was tapped.
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, tileOf("mi-2").center());
    QTest::mouseMove(grid()->viewport(), tileOf("mi-3").center());
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, tileOf("mi-3").center());
    EXPECT_EQ(tapped.size(), 1);

    // The keyboard taps the current card.
    grid()->setFocus();
    grid()->setCurrentIndex(shown->model()->index(rowOf("mi-4")));
    QTest::keyClick(grid(), Qt::Key_Return);
    QTest::keyClick(grid(), Qt::Key_Space);
    grid()->setCurrentIndex(shown->model()->index(rowOf("mi-11")));
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(tapped, (QStringList{u"mi-1"_s, u"mi-4"_s, u"mi-4"_s}));

    shown->setTapsEnabled(false);
    click("mi-1");
    grid()->setCurrentIndex(shown->model()->index(rowOf("mi-4")));
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(tapped.size(), 3);
    shown->setTapsEnabled(true);
    click("mi-2");
    EXPECT_EQ(tapped.last(), u"mi-2"_s);
}

TEST_F(OrderEntryMenuPaneTest, TheErrorLineRetriesTheLoad)
{
    // The first read of the menus outlasts the holder's 20 seconds, with nothing on the device.
    int menuReads = 0;
    restaurant.onFilter(
        "GET", kMenuPaneMenusPath,
        [&menuReads](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            return next().withDelay(++menuReads == 1 ? 30s : 2s);
        });
    OrderEntryMenuPane *shown = open(false);
    auto loading = menu()->loadMenus();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_TRUE(shown->progressIndicator()->isVisible());
    clock.advance(20s);
    await(std::move(loading));
    drainEvents();
    ASSERT_NE(shown->errorLabel(), nullptr);
    EXPECT_TRUE(shown->errorLabel()->isVisible());
    EXPECT_EQ(shown->errorLabel()->text(), u"Menu unavailable. Check the connection and retry."_s);
    EXPECT_TRUE(shown->retryButton()->isVisible());
    EXPECT_TRUE(shown->retryButton()->isEnabled());
    EXPECT_FALSE(shown->progressIndicator()->isVisible());

    QTest::mouseClick(shown->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 2; }))
        << "the retry reads the menus again";
    EXPECT_TRUE(menuState().isLoading);
    EXPECT_FALSE(shown->retryButton()->isEnabled()) << "disabled while the menu loads";
    EXPECT_TRUE(shown->progressIndicator()->isVisible());

    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !menuState().isLoading; }));
    drainEvents();
    EXPECT_EQ(shown->errorLabel(), nullptr);
    EXPECT_FALSE(shown->progressIndicator()->isVisible());
    EXPECT_EQ(shown->categoryChips().size(), 4);
    EXPECT_EQ(shown->model()->rowCount(), 24);
    // The first answer, late, changes nothing shown.
    clock.advance(10s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 0; }));
}

} // namespace kelvra::test
