// The menu items page offscreen over the real session and menu administration holders and the
// restaurant backend on loopback: the list under the menu, category and search filters, the
// row actions, the 500-item selection cap, the bulk question naming eight items, a bulk
// deletion cancelled by a restaurant switch during its question (nothing sent), a completed
// one reloading order entry, and the sheets' deletion guards.

#include "features/restaurant/menu/ui/menu_management_screen.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "features/restaurant/menu/ui/menu_editor_dialogs.h"
#include "features/restaurant/menu/ui/menu_item_editor_dialog.h"
#include "features/restaurant/menu/ui/menu_items_list_view.h"
#include "features/restaurant/menu/ui/menu_sheets.h"
#include "features/restaurant/menu/ui/menu_stock_adjustment_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kMenuScreenBulkDelete = u"/api/v1/menu-items/bulk-delete"_s;

Json menuScreenItem(const QString &id, const QString &name, const QString &categoryId,
                    Json extra = Json::object())
{
    Json item = {{"id", id.toStdString()},
                 {"name", name.toStdString()},
                 {"category_id", categoryId.toStdString()},
                 {"category_ids", Json::array()},
                 {"base_price", 10.5},
                 {"is_sold_out", false}};
    item.update(extra);
    return item;
}

class MenuManagementScreenTest : public SessionHolderFixture {
protected:
    MenuManagementScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        menus = Json::array({Json{{"id", "m1"}, {"name", "All Day"}, {"is_published", true}},
                             Json{{"id", "m2"}, {"name", "Bar"}, {"is_published", true}}});
        categories = Json::array({Json{{"id", "c1"}, {"name", "Pizzas"}, {"menu_id", "m1"}},
                                  Json{{"id", "c2"}, {"name", "Specials"}, {"menu_id", "m1"}},
                                  Json{{"id", "c3"}, {"name", "Bar food"}, {"menu_id", "m2"}}});
        items = Json::array(
            {menuScreenItem(u"i1"_s, u"Pizza Margherita"_s, u"c1"_s,
                            {{"track_stock", true}, {"stock_quantity", 4}}),
             menuScreenItem(u"i2"_s, u"Spicy Pizza"_s, u"c1"_s, {{"category_ids", {"c1", "c2"}}}),
             menuScreenItem(u"i3"_s, u"Chicken Wings"_s, u"c3"_s,
                            {{"prep_time_minutes", 15}, {"allergens", {"celery"}}}),
             menuScreenItem(u"i4"_s, u"Lemon Tart"_s, QString(), {{"is_sold_out", true}})});
        restaurant.on("GET", u"/api/v1/menus"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", menus}});
                      });
        restaurant.on("GET", u"/api/v1/menu-categories"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", categories}});
                      });
        restaurant.on(
            "GET", u"/api/v1/menu-items"_s, [this](const RecordedRequest &, const RouteParams &) {
                return FakeResponse::json(200, Json{{"data", items}, {"meta", {{"last_page", 1}}}});
            });
        restaurant.onJson("GET", u"/api/v1/modifier-groups"_s, Json{{"data", Json::array()}});
        restaurant.on(
            "POST", kMenuScreenBulkDelete,
            [this](const RecordedRequest &request, const RouteParams &) {
                const Json ids = request.json()["item_ids"];
                Json kept = Json::array();
                for (const Json &item : items) {
                    if (std::find(ids.begin(), ids.end(), fieldOf(item, "id")) == ids.end())
                        kept.push_back(item);
                }
                items = kept;
                return FakeResponse::json(200, Json{{"data", {{"deleted_count", ids.size()}}}});
            });
        for (const auto &[suffix, soldOut] :
             {std::pair{"/86", true}, std::pair{"/available", false}}) {
            restaurant.on(
                "PUT", u"/api/v1/menu-items/:id"_s + QLatin1String(suffix),
                [this, soldOut = soldOut](const RecordedRequest &, const RouteParams &params) {
                    for (Json &item : items) {
                        if (item["id"] == params.value("id").toStdString()) {
                            item["is_sold_out"] = soldOut;
                            return FakeResponse::json(200, Json{{"data", item}});
                        }
                    }
                    return FakeResponse::json(404, Json{{"message", "Not found"}});
                });
        }
        restaurant.on("POST", u"/api/v1/menu-items/:id/stock-adjustments"_s,
                      [this](const RecordedRequest &request, const RouteParams &params) {
                          for (Json &item : items) {
                              if (item["id"] != params.value("id").toStdString())
                                  continue;
                              item["stock_quantity"] = item["stock_quantity"].get<int>() +
                                                       request.json()["quantity"].get<int>();
                              return FakeResponse::json(
                                  200, Json{{"data",
                                             {{"id", item["id"]},
                                              {"stock_quantity", item["stock_quantity"]}}}});
                          }
                          return FakeResponse::json(404, Json{{"message", "Not found"}});
                      });
        restaurant.onJson("DELETE", u"/api/v1/menu-items/:id"_s, Json{{"message", "Deleted."}});
        restaurant.onJson("DELETE", u"/api/v1/menu-categories/:id"_s,
                          Json{{"message", "Deleted."}});
        restaurant.onJson("DELETE", u"/api/v1/menus/:id"_s, Json{{"message", "Deleted."}});
        start(restaurantSession(u"21"_s));
    }
    ~MenuManagementScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    static AuthState restaurantSession(const QString &id)
    {
        return AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = id, .name = "Reef", .currency = u"MVR"_s}),
             .selectedStoreBackend = StoreBackend::restaurant});
    }

    MenuManagementScreen *open(QSize size = {1000, 760})
    {
        screen = std::make_unique<MenuManagementScreen>(container);
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return settled() && screen->bodyState() != u"loading"_s; }));
        EXPECT_TRUE(waitUntil([&] {
            return container.read(menuAdminProvider).items.size() == qsizetype(items.size());
        }));
        return screen.get();
    }
    bool settled()
    {
        const MenuAdminState state = container.read(menuAdminProvider);
        return !state.isLoading && !state.isSaving;
    }
    void clickRow(int row)
    {
        const QRect rect = screen->list()->rowRect(row);
        ASSERT_FALSE(rect.isEmpty()) << row;
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void clickEntry(int row, const QString &action)
    {
        const QRect rect = screen->list()->entryRect(row, action);
        ASSERT_FALSE(rect.isEmpty()) << action.toStdString();
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // As the user picks an entry with the keys.
    static void choose(QComboBox *field, const QString &text)
    {
        const int wanted = field->findText(text);
        ASSERT_GE(wanted, 0) << text.toStdString();
        field->setFocus();
        while (field->currentIndex() != wanted)
            QTest::keyClick(field, field->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }
    template<typename Dialog> Dialog *shownDialog()
    {
        Dialog *found = nullptr;
        waitUntil([&] {
            found = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
                    found = dialog;
            }
            if (!found && screen) {
                for (Dialog *dialog : screen->findChildren<Dialog *>()) {
                    if (dialog->isVisible())
                        found = dialog;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    // The sheet's panel resting on the window's bottom edge, its slide over.
    static bool restingOnTheBottom(BottomSheet *sheet)
    {
        return sheet && sheet->panel()->geometry().bottom() == sheet->height() - 1;
    }
    void selectAllVisible()
    {
        if (!screen->controller().selectionMode())
            screen->selectionToggle()->click();
        ASSERT_TRUE(screen->selectVisibleButton()->isEnabled());
        screen->selectVisibleButton()->click();
    }

    Json menus;
    Json categories;
    Json items;
    std::unique_ptr<MenuManagementScreen> screen;

private:
    QString m_sheet;
};

TEST_F(MenuManagementScreenTest, FiltersByMenuCategoryAndSearchAndRunsTheRowActions)
{
    MenuManagementScreen *page = open();
    EXPECT_EQ(page->visibleNames(), (QStringList{u"Pizza Margherita"_s, u"Spicy Pizza"_s,
                                                 u"Chicken Wings"_s, u"Lemon Tart"_s}));
    EXPECT_EQ(page->searchField()->placeholderText(), u"Search items…"_s);
    EXPECT_EQ(page->categoryField()->itemText(0), u"All categories"_s);
    saveSnapshot(page, u"menu_management_list"_s);

    QTest::keyClicks(page->searchField(), u"piz"_s);
    EXPECT_EQ(page->visibleNames(), (QStringList{u"Pizza Margherita"_s, u"Spicy Pizza"_s}));
    choose(page->categoryField(), u"Specials"_s);
    EXPECT_EQ(page->visibleNames(), (QStringList{u"Spicy Pizza"_s}));
    page->searchField()->clear();
    choose(page->categoryField(), u"All categories"_s);
    // A menu narrows the category field to its own categories.
    choose(page->menuField(), u"Bar"_s);
    EXPECT_EQ(page->visibleNames(), (QStringList{u"Chicken Wings"_s}));
    EXPECT_EQ(page->categoryField()->count(), 2);
    QTest::keyClicks(page->searchField(), u"tart"_s);
    EXPECT_EQ(page->bodyState(), u"empty"_s);
    EXPECT_TRUE(page->emptyLabel()->isVisible());
    EXPECT_EQ(page->emptyLabel()->text(), u"No items"_s);
    page->searchField()->clear();
    choose(page->menuField(), u"All menus"_s);
    ASSERT_EQ(page->visibleNames().size(), 4);

    // The wide row's buttons: 86 one, then it shows as sold out with "Mark available".
    clickEntry(0, u"availability"_s);
    ASSERT_TRUE(waitUntil(
        [&] { return settled() && container.read(menuAdminProvider).items.at(0).isSoldOut(); }));
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/menu-items/i1/86"_s), 1);
    const MenuItemsFilterModel *filter = page->list()->filterModel();
    EXPECT_EQ(menuItemActions(filter->itemAt(0), true).first().label, u"Mark available"_s);
    EXPECT_TRUE(page->list()->entryRect(0, u"stock"_s).isValid());
    EXPECT_FALSE(page->list()->entryRect(1, u"stock"_s).isValid())
        << "an item without stock tracking has no stock action";

    // Narrow: one overflow button per row, its menu with the same actions.
    page->resize(560, 760);
    drainEvents();
    EXPECT_FALSE(page->list()->entryRect(0, u"edit"_s).isValid());
    clickEntry(3, u"menu"_s);
    ASSERT_TRUE(waitUntil([&] { return page->actionsMenu() != nullptr; }));
    QStringList entries;
    for (QAction *action : page->actionsMenu()->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, (QStringList{u"Mark available"_s, u"Duplicate"_s, u"Edit"_s, u"Delete"_s}));
    saveSnapshot(page, u"menu_management_narrow"_s);
    page->actionsMenu()->actions().first()->trigger();
    ASSERT_TRUE(waitUntil(
        [&] { return settled() && !container.read(menuAdminProvider).items.at(3).isSoldOut(); }));
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/menu-items/i4/available"_s), 1);
}

TEST_F(MenuManagementScreenTest, TheRowsOpenTheEditorsAndAStockAdjustmentReloadsTheItems)
{
    MenuManagementScreen *page = open();
    clickEntry(1, u"edit"_s);
    QPointer<MenuItemEditorDialog> editor = shownDialog<MenuItemEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nameField()->text(), u"Spicy Pizza"_s);
    editor->reject();
    ASSERT_TRUE(waitUntil([&] { return !editor || !editor->isVisible(); }));
    page->newItemButton()->click();
    editor = shownDialog<MenuItemEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nameField()->text(), QString());
    editor->reject();
    drainEvents();

    // A saved adjustment reads the items again: the row shows the server's count.
    const int reads = restaurant.count("GET", u"/api/v1/menu-items"_s);
    clickEntry(0, u"stock"_s);
    MenuStockAdjustmentDialog *stock = shownDialog<MenuStockAdjustmentDialog>();
    ASSERT_NE(stock, nullptr);
    stock->quantityField()->setText(u"3"_s);
    stock->reasonField()->setText(u"Delivery"_s);
    stock->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return restaurant.count("GET", u"/api/v1/menu-items"_s) > reads && settled() &&
               container.read(menuAdminProvider).items.at(0).stockQuantity() == 7;
    }));
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/menu-items/i1/stock-adjustments"_s), 1);

    // The sheets' "New" opens the category editor.
    page->manageCategoriesButton()->click();
    QPointer<MenuRecordsSheet> sheet = shownDialog<MenuRecordsSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->newButton()->click();
    CategoryEditorDialog *category = shownDialog<CategoryEditorDialog>();
    ASSERT_NE(category, nullptr);
    category->reject();
    sheet->reject();
}

TEST_F(MenuManagementScreenTest, ThumbnailsComeOverHttpOnly)
{
    const QString photo = restaurant.baseUrl().toString() + u"/img/tart.png"_s;
    items = Json::array(
        {menuScreenItem(u"i1"_s, u"Lemon Tart"_s, u"c1"_s, {{"image_url", photo.toStdString()}}),
         menuScreenItem(u"i2"_s, u"Local Pie"_s, u"c1"_s,
                        {{"image_urls", {"file:///etc/passwd"}}})});
    restaurant.on("GET", u"/img/tart.png"_s, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::raw(200, solidPng(QSize(64, 64), QColor(200, 120, 40)), "image/png");
    });
    MenuManagementScreen *page = open();
    ASSERT_TRUE(waitUntil([&] { return page->list()->picture(photo, 40).has_value(); }));
    EXPECT_EQ(restaurant.count("GET", u"/img/tart.png"_s), 1);
    EXPECT_FALSE(page->list()->picture(u"file:///etc/passwd"_s, 40).has_value());
    page->list()->viewport()->repaint();
    saveSnapshot(page, u"menu_management_thumbnails"_s);
}

TEST_F(MenuManagementScreenTest, ANoRestaurantPageLoadsNothingAndRefusesSelection)
{
    start(AuthState({.status = AuthStatus::staffLoggedIn}));
    screen = std::make_unique<MenuManagementScreen>(container);
    screen->resize(1000, 760);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    drainEvents();
    EXPECT_EQ(screen->bodyState(), u"empty"_s);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/menu-items"_s), 0);
    screen->selectionToggle()->click();
    EXPECT_EQ(shownSnack(screen.get()), u"Select a restaurant first."_s);
    EXPECT_FALSE(screen->controller().selectionMode());
}

TEST_F(MenuManagementScreenTest, ATickedFiveHundredAndFirstItemIsRefusedAndStaysUnticked)
{
    items = Json::array();
    for (int i = 0; i < 500; ++i)
        items.push_back(menuScreenItem(u"p%1"_s.arg(i), u"Pizza %1"_s.arg(i), u"c1"_s));
    items.push_back(menuScreenItem(u"extra"_s, u"Garlic Bread"_s, u"c2"_s));
    MenuManagementScreen *page = open();
    choose(page->categoryField(), u"Pizzas"_s);
    selectAllVisible();
    EXPECT_EQ(page->controller().selection().size(), 500);
    EXPECT_EQ(page->selectedCountLabel()->text(), u"500 selected (including hidden items)"_s);

    choose(page->categoryField(), u"Specials"_s);
    ASSERT_EQ(page->visibleNames(), (QStringList{u"Garlic Bread"_s}));
    clickRow(0);
    EXPECT_EQ(shownSnack(page), u"Select at most 500 items at a time."_s);
    EXPECT_FALSE(page->controller().selection().contains(u"extra"_s));
    EXPECT_EQ(page->controller().selection().size(), 500);
    saveSnapshot(page, u"menu_management_selection_cap"_s);
}

TEST_F(MenuManagementScreenTest, ABulkDeleteOfTenNamesEightAndReloadsOrderEntry)
{
    items = Json::array();
    for (int i = 1; i <= 10; ++i)
        items.push_back(menuScreenItem(u"d%1"_s.arg(i), u"Dish %1"_s.arg(i), u"c1"_s));
    items.push_back(menuScreenItem(u"keep"_s, u"Kept Soup"_s, u"c2"_s));
    // Order entry is in use: it must not go on offering the deleted items.
    container.read(restaurantMenuProvider);
    MenuManagementScreen *page = open();
    const int menuReads = restaurant.count("GET", u"/api/v1/menus"_s);

    choose(page->categoryField(), u"Pizzas"_s);
    selectAllVisible();
    ASSERT_EQ(page->controller().selection().size(), 10);
    page->deleteSelectedButton()->click();
    MenuBulkDeleteDialog *dialog = shownDialog<MenuBulkDeleteDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Delete 10 selected items?"_s);
    QStringList expected{u"Items are removed from all menus and categories. Items in open "
                         u"orders cannot be deleted. This cannot be undone in the app."_s};
    for (int i = 1; i <= 8; ++i)
        expected.append(u"• Dish %1"_s.arg(i));
    expected.append(u"And 2 more."_s);
    EXPECT_EQ(dialog->texts(), expected);
    saveOverHost(page, dialog, u"menu_management_bulk_confirm"_s);

    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !page->controller().selectionMode(); }));
    ASSERT_EQ(restaurant.count("POST", kMenuScreenBulkDelete), 1);
    const Json sent = restaurant.requests("POST", kMenuScreenBulkDelete).first().json();
    EXPECT_EQ(fieldOf(sent, "item_ids").size(), 10u);
    EXPECT_EQ(shownSnack(page), u"10 items deleted."_s);
    EXPECT_EQ(page->bodyState(), u"empty"_s) << "the filter still shows the deleted category";
    EXPECT_TRUE(waitUntil([&] { return restaurant.count("GET", u"/api/v1/menus"_s) > menuReads; }))
        << "order entry reads the menu again";
    EXPECT_FALSE(page->selectionBar()->isVisible());
}

TEST_F(MenuManagementScreenTest, ARestaurantSwitchDuringAQuestionSendsNothing)
{
    MenuManagementScreen *page = open();
    selectAllVisible();
    page->deleteSelectedButton()->click();
    MenuBulkDeleteDialog *bulk = shownDialog<MenuBulkDeleteDialog>();
    ASSERT_NE(bulk, nullptr);
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Reef Cafe", .currency = u"MVR"_s});
    });
    bulk->confirmButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return shownSnack(page) == u"Restaurant changed. Deletion cancelled."_s; }));
    saveSnapshot(page, u"menu_management_restaurant_changed"_s);
    EXPECT_FALSE(page->controller().selectionMode()) << "the switch ends selection mode";

    // The single deletion's question likewise.
    ASSERT_TRUE(waitUntil([&] { return settled() && page->visibleNames().size() == 4; }));
    clickEntry(0, u"delete"_s);
    ConfirmDialog *single = shownDialog<ConfirmDialog>();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->windowTitle(), u"Delete Pizza Margherita?"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"21"_s, .name = "Reef", .currency = u"MVR"_s});
    });
    single->confirmButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return shownSnack(page) == u"Restaurant changed. Deletion cancelled."_s; }));
    drainEvents();
    EXPECT_EQ(restaurant.count("POST", kMenuScreenBulkDelete), 0);
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/menu-items/:id"_s), 0);
}

TEST_F(MenuManagementScreenTest, AnOpenBulkOutcomeKeepsTheSelectionUntilARefresh)
{
    restaurant.on("POST", kMenuScreenBulkDelete,
                  FakeResponse::json(503, Json{{"message", "Service unavailable"}}));
    MenuManagementScreen *page = open();
    selectAllVisible();
    page->deleteSelectedButton()->click();
    MenuBulkDeleteDialog *bulk = shownDialog<MenuBulkDeleteDialog>();
    ASSERT_NE(bulk, nullptr);
    bulk->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && page->errorBanner()->isVisible(); }));
    EXPECT_EQ(page->errorBanner()->text()->text(), MenuAdminNotifier::mayHaveDeletedMessage());
    EXPECT_TRUE(page->controller().selectionMode());
    EXPECT_EQ(page->controller().selection().size(), 4);
    EXPECT_TRUE(page->refreshFirstLabel()->isVisible());
    EXPECT_FALSE(page->deleteSelectedButton()->isEnabled());
    saveSnapshot(page, u"menu_management_bulk_open_outcome"_s);

    // Refresh empties the selection, stays in selection mode and opens the way again.
    page->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settled() && !page->refreshFirstLabel()->isVisible(); }));
    EXPECT_TRUE(page->controller().selectionMode());
    EXPECT_TRUE(page->controller().selection().isEmpty());
    page->selectVisibleButton()->click();
    EXPECT_TRUE(page->deleteSelectedButton()->isEnabled());
}

TEST_F(MenuManagementScreenTest, TheSheetsRefuseDeletionsTheLoadedListsForbid)
{
    // "Specials" is nobody's primary category but Spicy Pizza lists it.
    categories.push_back(Json{{"id", "c4"}, {"name", "Empty"}, {"menu_id", "m3"}});
    menus.push_back(Json{{"id", "m3"}, {"name", "Brunch"}, {"is_published", false}});
    MenuManagementScreen *page = open();

    page->manageCategoriesButton()->click();
    QPointer<MenuRecordsSheet> sheet = shownDialog<MenuRecordsSheet>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows().size(), 4);
    EXPECT_EQ(sheet->rows().at(1).subtitle->text(), u"Menu: All Day · 0 items"_s);
    ASSERT_TRUE(waitUntil([&] { return restingOnTheBottom(sheet); }));
    saveSnapshot(sheet, u"menu_management_categories_sheet"_s);
    sheet->rows().at(1).remove->click();
    MenuRefusalDialog *refusal = shownDialog<MenuRefusalDialog>();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->title(), u"Cannot delete Specials"_s);
    EXPECT_EQ(refusal->message(),
              u"This category still has 1 item. Move or delete them first, then try again."_s);
    saveOverHost(sheet, refusal, u"menu_management_cannot_delete_category"_s);
    refusal->okButton()->click();
    drainEvents();
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/menu-categories/:id"_s), 0);

    // The brunch menu's only category, then the menu once its count is 0.
    sheet->rows().at(3).remove->click();
    ConfirmDialog *confirmCategory = shownDialog<ConfirmDialog>();
    ASSERT_NE(confirmCategory, nullptr);
    EXPECT_EQ(confirmCategory->windowTitle(), u"Delete Empty?"_s);
    confirmCategory->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->rows().size() == 3; }));
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/menu-categories/c4"_s), 1);
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
    categories.erase(categories.begin() + 3);

    page->manageMenusButton()->click();
    MenuRecordsSheet *menusSheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        menusSheet = shownDialog<MenuRecordsSheet>();
        return menusSheet && menusSheet->kind() == MenuRecordsSheet::Kind::menus;
    }));
    ASSERT_EQ(menusSheet->rows().size(), 3);
    EXPECT_EQ(menusSheet->rows().at(0).subtitle->text(), u"All Day · 2 categories"_s);
    EXPECT_EQ(menusSheet->rows().at(2).subtitle->text(), u"All Day · 0 categories · draft"_s);
    ASSERT_TRUE(waitUntil([&] { return restingOnTheBottom(menusSheet); }));
    saveSnapshot(menusSheet, u"menu_management_menus_sheet"_s);
    menusSheet->rows().at(1).remove->click();
    refusal = shownDialog<MenuRefusalDialog>();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->title(), u"Cannot delete Bar"_s);
    EXPECT_EQ(refusal->message(),
              u"This menu still has 1 category. Move or delete them first, then try again."_s);
    refusal->okButton()->click();
    drainEvents();
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/menus/:id"_s), 0);

    menusSheet->rows().at(2).remove->click();
    ConfirmDialog *confirmMenu = shownDialog<ConfirmDialog>();
    ASSERT_NE(confirmMenu, nullptr);
    EXPECT_EQ(confirmMenu->windowTitle(), u"Delete Brunch?"_s);
    const int reads = restaurant.count("GET", u"/api/v1/menus"_s);
    confirmMenu->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", u"/api/v1/menus"_s) > reads; }));
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/menus/m3"_s), 1);
    menusSheet->reject();
}

} // namespace
} // namespace kelvra::test
