// The hub's "Stock & Purchasing" page offscreen over the demo bistro on loopback: stock by
// storage location with the low-stock switch, a count reviewed against the stock held and then
// sending only its filled rows for the location chosen, the signed adjustment's check, one search
// filtering every tab through its filter, the ingredient and supplier editor's bodies, an
// adjustment answered 503 retried under its key, and the hub's "Inventory" group offering the page.

#include "features/restaurant/inventory/ui/inventory_hub_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/inventory/ui/inventory_hub_dialogs.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <utility>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

template<typename Dialog> Dialog *shownHubDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

template<typename Dialog> Dialog *awaitDialog()
{
    waitUntil([] { return shownHubDialog<Dialog>() != nullptr; });
    return shownHubDialog<Dialog>();
}

class InventoryHubScreenTest : public SessionHolderFixture {
protected:
    using Hub = InventoryHubScreen;

    InventoryHubScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantInventoryRoutes(restaurant);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~InventoryHubScreenTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(top))
                top->close();
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void open()
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new Hub(container, &window);
        column->addWidget(screen);
        window.resize(900, 900);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] {
            return screen->tasks().isIdle() &&
                   !container.read(restaurantInventoryProvider).isLoading;
        });
        drainEvents();
    }
    // The titles of the cards the tab shows, in order.
    QStringList shownTitles(Hub::Tab tab) const
    {
        QStringList titles;
        InventoryFilterProxy *filter = screen->filter(tab);
        for (int row = 0; row < filter->rowCount(); ++row)
            titles.append(filter->index(row, 0).data(ServiceBoardModel::titleRole).toString());
        return titles;
    }
    int shownRowOf(Hub::Tab tab, const QString &title) const
    {
        return static_cast<int>(shownTitles(tab).indexOf(title));
    }
    QString lastSnack() const
    {
        const QList<SnackBar *> bars = window.findChildren<SnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }
    SnackBar *snackBar() const
    {
        const QList<SnackBar *> bars = window.findChildren<SnackBar *>();
        return bars.isEmpty() ? nullptr : bars.last();
    }
    std::optional<InventoryStockRow> served(const QString &ingredientId, const QString &location)
    {
        for (const InventoryStockRow &row : container.read(restaurantInventoryProvider).stock)
            if (row.ingredientId == ingredientId && row.locationOrMain() == location)
                return row;
        return std::nullopt;
    }

    QWidget window;
    Hub *screen = nullptr;
    QString m_sheet;
};

} // namespace

TEST_F(InventoryHubScreenTest, ALocationShowsOnlyItsRowsAndACountSendsItsFilledFields)
{
    open();
    EXPECT_EQ(screen->refreshButton()->toolTip(), u"Refresh inventory"_s);
    EXPECT_EQ(screen->searchField()->placeholderText(), u"Search inventory"_s);
    QStringList locations;
    for (int i = 0; i < screen->locationChoice()->count(); ++i)
        locations.append(screen->locationChoice()->itemText(i));
    EXPECT_EQ(locations, (QStringList{u"main"_s, u"bar"_s}));
    const QStringList atMain = shownTitles(Hub::stockTab);
    EXPECT_TRUE(atMain.contains(u"Tomatoes"_s));
    EXPECT_TRUE(atMain.contains(u"Vanilla pods"_s)) << "a row without a location is at main";
    EXPECT_FALSE(atMain.contains(u"Tonic water"_s));

    screen->locationChoice()->setCurrentText(u"bar"_s);
    const QStringList atBar = shownTitles(Hub::stockTab);
    EXPECT_TRUE(atBar.contains(u"Tonic water"_s));
    EXPECT_FALSE(atBar.contains(u"Tomatoes"_s));
    // At or under its reorder point: Coffee beans 1 at 1 is low, Tonic water 30 at 6 is not.
    screen->lowStockSwitch()->setChecked(true);
    const QStringList low = shownTitles(Hub::stockTab);
    EXPECT_FALSE(low.isEmpty());
    EXPECT_LT(low.size(), atBar.size());
    EXPECT_TRUE(low.contains(u"Coffee beans"_s));
    EXPECT_FALSE(low.contains(u"Tonic water"_s));
    const int coffee = shownRowOf(Hub::stockTab, u"Coffee beans"_s);
    const QModelIndex card = screen->filter(Hub::stockTab)->index(coffee, 0);
    EXPECT_EQ(card.data(ServiceBoardModel::linesRole).toStringList(),
              QStringList{u"1.00 kg - available 1.00 · par 2"_s});
    saveSnapshot(&window, u"inventory_stock_bar_low"_s);
    screen->lowStockSwitch()->setChecked(false);

    screen->countButton()->click();
    InventoryCountDialog *count = awaitDialog<InventoryCountDialog>();
    ASSERT_NE(count, nullptr);
    QTableWidget *table = count->table();
    ASSERT_EQ(table->rowCount(), 40) << "one row per ingredient";
    EXPECT_EQ(table->item(0, 0)->text(), u"Tomatoes (kg)"_s);
    // Nothing filled: the dialog stays and nothing is sent.
    count->confirmButton()->click();
    drainEvents();
    EXPECT_TRUE(count->isVisible());
    table->item(1, 1)->setText(u"-1"_s);
    count->confirmButton()->click();
    drainEvents();
    EXPECT_TRUE(count->isVisible());
    EXPECT_TRUE(count->errorText()->text().endsWith(u"Enter a valid quantity"_s));
    table->item(1, 1)->setText(QString());
    table->item(8, 1)->setText(u" 3.5 "_s);
    table->item(9, 1)->setText(u"0"_s);
    saveOverHost(&window, count, u"inventory_count"_s);
    count->confirmButton()->click();
    drainEvents();

    // Before anything is applied: each counted line beside what the bar holds and the
    // difference, as the retail count shows them; back keeps what was typed.
    ASSERT_TRUE(count->isVisible());
    auto *review = count->findChild<QTableWidget *>(u"inventoryCountReviewTable"_s);
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(review->isVisible());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/inventory/count"_s), 0) << "nothing sent yet";
    QStringList headers;
    for (int column = 0; column < review->columnCount(); ++column)
        headers << review->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headers, (QStringList{u"Ingredient"_s, u"Expected"_s, u"Counted"_s, u"Variance"_s}));
    ASSERT_EQ(review->rowCount(), 2);
    const auto reviewRow = [review](int row) {
        QStringList cells;
        for (int column = 0; column < review->columnCount(); ++column)
            cells << review->item(row, column)->text();
        return cells;
    };
    EXPECT_EQ(reviewRow(0), (QStringList{u"Lemons (kg)"_s, u"2.00"_s, u"3.50"_s, u"+1.50"_s}));
    EXPECT_EQ(reviewRow(1), (QStringList{u"Limes (kg)"_s, u"1.00"_s, u"0.00"_s, u"-1.00"_s}));
    saveOverHost(&window, count, u"inventory_count_review"_s);
    count->findChild<QPushButton *>(u"inventoryCountBack"_s)->click();
    drainEvents();
    EXPECT_FALSE(review->isVisible());
    EXPECT_EQ(table->item(8, 1)->text(), u" 3.5 "_s) << "back to the counts as typed";
    count->confirmButton()->click();
    drainEvents();
    ASSERT_TRUE(review->isVisible());
    count->findChild<QPushButton *>(u"inventoryCountApply"_s)->click();
    settle();
    const QList<RecordedRequest> counts = restaurant.requests("POST", u"/api/v1/inventory/count"_s);
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(
        counts.first().body,
        R"({"counts":[{"ingredient_id":"9","counted_qty":3.5},{"ingredient_id":"10","counted_qty":0}],"location":"bar"})");
    EXPECT_EQ(lastSnack(), u"Inventory updated"_s);
    ASSERT_TRUE(served(u"9"_s, u"bar"_s));
    EXPECT_EQ(served(u"9"_s, u"bar"_s)->quantity, 3.5) << "the count changed the stock served";
}

TEST_F(InventoryHubScreenTest, AnAdjustmentChecksItsDeltaAndSendsItSigned)
{
    open();
    const int tomatoes = shownRowOf(Hub::stockTab, u"Tomatoes"_s);
    ASSERT_GE(tomatoes, 0);
    screen->chooseStep(Hub::stockTab, tomatoes, Hub::adjustStep);
    InventoryAdjustDialog *dialog = awaitDialog<InventoryAdjustDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Adjust Tomatoes"_s);
    EXPECT_EQ(dialog->deltaField()->placeholderText(), u"+ or -"_s);
    dialog->reasonField()->setText(u"Bruised"_s);
    for (const QString &refused : {u"0"_s, u"x"_s, QString(), u"inf"_s}) {
        dialog->deltaField()->setText(refused);
        dialog->confirmButton()->click();
        drainEvents();
        EXPECT_TRUE(dialog->isVisible()) << refused.toStdString();
        EXPECT_EQ(dialog->deltaError()->text(), u"Enter a valid quantity"_s);
    }
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/inventory/adjust"_s), 0);
    dialog->deltaField()->setText(u"-2.5"_s);
    dialog->confirmButton()->click();
    settle();
    const QList<RecordedRequest> sent = restaurant.requests("POST", u"/api/v1/inventory/adjust"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().body,
              R"({"ingredient_id":"1","delta":-2.5,"reason":"Bruised","location":"main"})");
    EXPECT_FALSE(sent.first().header("Idempotency-Key").isEmpty());
    EXPECT_EQ(lastSnack(), u"Inventory updated"_s);
    EXPECT_EQ(served(u"1"_s, u"main"_s)->quantity, 21.5);
}

TEST_F(InventoryHubScreenTest, OneSearchFiltersEveryTabWithoutBuildingACardAgain)
{
    open();
    const int stockRows = screen->model(Hub::stockTab)->rowCount();
    const int wasteRows = screen->model(Hub::wasteTab)->rowCount();
    screen->searchField()->setText(u"  TOM "_s);
    drainEvents();
    EXPECT_EQ(shownTitles(Hub::stockTab), (QStringList{u"Tomatoes"_s, u"Tomato paste"_s}));
    EXPECT_EQ(shownTitles(Hub::ingredientsTab), (QStringList{u"Tomatoes"_s, u"Tomato paste"_s}));
    EXPECT_EQ(shownTitles(Hub::suppliersTab), QStringList{u"Tomkins Farm"_s});
    const QStringList waste = shownTitles(Hub::wasteTab);
    ASSERT_FALSE(waste.isEmpty());
    EXPECT_EQ(waste.count(u"Tomato paste"_s), waste.size());
    EXPECT_EQ(screen->model(Hub::stockTab)->rowCount(), stockRows) << "the cards stay";
    EXPECT_EQ(screen->model(Hub::wasteTab)->rowCount(), wasteRows);
    screen->tabs()->setCurrentIndex(Hub::wasteTab);
    drainEvents();
    saveSnapshot(&window, u"inventory_stock_search_waste"_s);

    // A search that matches no waste says there is none; the stock list stays an empty list.
    screen->searchField()->setText(u"zzz"_s);
    drainEvents();
    EXPECT_EQ(screen->bodyShown(Hub::wasteTab), u"empty"_s);
    EXPECT_EQ(screen->emptyText(Hub::wasteTab)->text(), u"No waste logged"_s);
    EXPECT_EQ(screen->bodyShown(Hub::stockTab), u"list"_s);
    EXPECT_TRUE(shownTitles(Hub::stockTab).isEmpty());
}

TEST_F(InventoryHubScreenTest, TheEditorSendsEveryFieldAndKeepsWholeNumbersWhole)
{
    open();
    screen->tabs()->setCurrentIndex(Hub::suppliersTab);
    screen->newButton(Hub::suppliersTab)->click();
    InventoryEntityDialog *supplier = awaitDialog<InventoryEntityDialog>();
    ASSERT_NE(supplier, nullptr);
    EXPECT_EQ(supplier->windowTitle(), u"New Supplier"_s);
    supplier->saveButton()->click();
    drainEvents();
    EXPECT_EQ(supplier->fieldError(u"name"_s)->text(), u"Required"_s);
    supplier->field(u"name"_s)->setText(u" Reef Traders "_s);
    supplier->field(u"email"_s)->setText(u"reef.test"_s);
    supplier->saveButton()->click();
    drainEvents();
    EXPECT_EQ(supplier->fieldError(u"email"_s)->text(), u"Enter a valid email"_s);
    supplier->field(u"email"_s)->clear();
    supplier->saveButton()->click();
    settle();
    const QList<RecordedRequest> created = restaurant.requests("POST", u"/api/v1/suppliers"_s);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(
        created.first().body,
        R"({"name":"Reef Traders","contact_name":"","email":"","phone":"","address":"","payment_terms":"","notes":"","is_active":true})");
    EXPECT_TRUE(shownTitles(Hub::suppliersTab).contains(u"Reef Traders"_s));

    screen->tabs()->setCurrentIndex(Hub::ingredientsTab);
    screen->newButton(Hub::ingredientsTab)->click();
    InventoryEntityDialog *ingredient = awaitDialog<InventoryEntityDialog>();
    ASSERT_NE(ingredient, nullptr);
    EXPECT_EQ(ingredient->windowTitle(), u"New Ingredient"_s);
    EXPECT_EQ(ingredient->field(u"conversion_factor"_s)->text(), u"1"_s);
    EXPECT_EQ(ingredient->field(u"cost_per_unit"_s)->text(), u"0"_s);
    EXPECT_EQ(ingredient->field(u"reorder_point"_s)->text(), u"0"_s);
    ingredient->field(u"name"_s)->setText(u"Capers"_s);
    ingredient->field(u"storage_unit"_s)->setText(u"kg"_s);
    ingredient->field(u"purchase_unit"_s)->setText(u"jar"_s);
    ingredient->field(u"conversion_factor"_s)->setText(u"0"_s);
    ingredient->field(u"cost_per_unit"_s)->setText(u"12"_s);
    ingredient->saveButton()->click();
    drainEvents();
    EXPECT_EQ(ingredient->fieldError(u"conversion_factor"_s)->text(), u"Enter a valid quantity"_s);
    ingredient->field(u"conversion_factor"_s)->setText(u"0.0001"_s);
    saveOverHost(&window, ingredient, u"inventory_editor"_s);
    ingredient->saveButton()->click();
    settle();
    QList<RecordedRequest> made = restaurant.requests("POST", u"/api/v1/ingredients"_s);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(
        made.first().body,
        R"({"name":"Capers","category":"","storage_unit":"kg","purchase_unit":"jar","conversion_factor":0.0001,"cost_per_unit":12,"par_level":0,"reorder_point":0,"is_active":true})");

    // Editing sends the same keys to the record's own path, a cost of 12.5 as it is.
    const int capers = shownRowOf(Hub::ingredientsTab, u"Capers"_s);
    ASSERT_GE(capers, 0);
    screen->openCard(Hub::ingredientsTab, capers);
    InventoryEntityDialog *edit = awaitDialog<InventoryEntityDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->windowTitle(), u"Edit Ingredient"_s);
    EXPECT_EQ(edit->field(u"cost_per_unit"_s)->text(), u"12"_s);
    edit->field(u"cost_per_unit"_s)->setText(u"12.5"_s);
    edit->activeSwitch()->setChecked(false);
    edit->saveButton()->click();
    settle();
    const QList<RecordedRequest> updated = restaurant.requests("PUT", u"/api/v1/ingredients/:id"_s);
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated.first().rawPath, "/api/v1/ingredients/100");
    EXPECT_TRUE(updated.first().body.contains(R"("cost_per_unit":12.5,)"));
    EXPECT_TRUE(updated.first().body.endsWith(R"("is_active":false})"));
    const int inactive = shownRowOf(Hub::ingredientsTab, u"Capers"_s);
    EXPECT_EQ(screen->filter(Hub::ingredientsTab)
                  ->index(inactive, 0)
                  .data(ServiceBoardModel::linesRole)
                  .toStringList(),
              QStringList{u"Inactive - kg · 12.5"_s});
}

TEST_F(InventoryHubScreenTest, AnAdjustmentAnswered503OffersRetryUnderTheSameKey)
{
    // The server books the adjustment; its answer is lost in a 503.
    bool lose = true;
    restaurant.onFilter(
        "POST", u"/api/v1/inventory/adjust"_s,
        [&lose](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse response = next();
            if (std::exchange(lose, false))
                return FakeResponse::json(503, Json{{"message", "Busy"}});
            return response;
        });
    open();
    screen->tabs()->setCurrentIndex(Hub::ingredientsTab);
    screen->chooseStep(Hub::ingredientsTab, 0, Hub::adjustStep);
    InventoryAdjustDialog *dialog = awaitDialog<InventoryAdjustDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->deltaField()->setText(u"4"_s);
    dialog->reasonField()->setText(u"Delivery"_s);
    dialog->confirmButton()->click();
    settle();
    SnackBar *bar = snackBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), RestaurantInventoryNotifier::uncertainMessage());
    ASSERT_NE(bar->actionButton(), nullptr);
    EXPECT_EQ(bar->actionButton()->text(), u"Retry"_s);
    EXPECT_EQ(served(u"1"_s, u"main"_s)->quantity, 28) << "the hub reloaded what was booked";

    bar->actionButton()->click();
    settle();
    const QList<RecordedRequest> sent = restaurant.requests("POST", u"/api/v1/inventory/adjust"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(1).header("Idempotency-Key"), sent.at(0).header("Idempotency-Key"));
    EXPECT_EQ(sent.at(1).body, sent.at(0).body);
    EXPECT_EQ(served(u"1"_s, u"main"_s)->quantity, 28) << "the stock moved once";
    EXPECT_EQ(lastSnack(), u"Inventory updated"_s);
}

TEST_F(InventoryHubScreenTest, WithoutIngredientsWasteAsksForOneAndCountOpensTheEditor)
{
    restaurant.onJson("GET", u"/api/v1/ingredients"_s, Json{{"data", Json::array()}});
    open();
    screen->tabs()->setCurrentIndex(Hub::wasteTab);
    screen->newButton(Hub::wasteTab)->click();
    drainEvents();
    EXPECT_EQ(lastSnack(), u"Add an ingredient first"_s);
    EXPECT_EQ(shownHubDialog<InventoryWasteDialog>(), nullptr);
    screen->countButton()->click();
    InventoryEntityDialog *editor = awaitDialog<InventoryEntityDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"New Ingredient"_s);
    EXPECT_EQ(screen->bodyShown(Hub::ingredientsTab), u"empty"_s);
    EXPECT_EQ(screen->emptyText(Hub::ingredientsTab)->text(), u"No ingredients yet"_s);
}

TEST_F(InventoryHubScreenTest, WasteIsLoggedAtTheChosenLocationWithItsReason)
{
    open();
    screen->locationChoice()->setCurrentText(u"bar"_s);
    screen->newButton(Hub::wasteTab)->click();
    InventoryWasteDialog *dialog = awaitDialog<InventoryWasteDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->reason(), u"spoilage"_s);
    EXPECT_EQ(dialog->reasonChoice()->count(), 8);
    dialog->ingredientChoice()->setCurrentText(u"Milk"_s);
    dialog->reasonChoice()->setCurrentText(u"Expired"_s);
    dialog->quantityField()->setText(u"0.001"_s);
    dialog->confirmButton()->click();
    drainEvents();
    EXPECT_EQ(dialog->quantityError()->text(), u"Enter a valid quantity"_s);
    dialog->quantityField()->setText(u"0.01"_s);
    dialog->confirmButton()->click();
    settle();
    const QList<RecordedRequest> sent = restaurant.requests("POST", u"/api/v1/waste"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().body,
              R"({"ingredient_id":"22","quantity":0.01,"reason":"expired","location":"bar"})");
    EXPECT_EQ(shownTitles(Hub::wasteTab).first(), u"Milk"_s);
}

TEST_F(InventoryHubScreenTest, TheHubsInventoryGroupOffersStockAndPurchasing)
{
    const BuiltScreens built = container.read(builtScreensProvider);
    EXPECT_TRUE(built.contains(u"InventoryHubScreen"_s));
    QList<RestaurantManagementPage> inventory;
    for (const RestaurantManagementGroup &group : builtRestaurantManagementGroups(built))
        if (group.label == u"Inventory"_s)
            inventory = group.pages;
    EXPECT_EQ(inventory,
              (QList<RestaurantManagementPage>{{u"inventory"_s, u"Stock & Purchasing"_s},
                                               {u"food_safety"_s, u"Food Safety"_s},
                                               {u"waste_reduction"_s, u"Waste Reduction"_s}}));
}

TEST_F(InventoryHubScreenTest, AFailedSectionShowsItsRetryAndKeepsItsRowsUnderIt)
{
    restaurant.on("GET", u"/api/v1/suppliers"_s,
                  FakeResponse::json(500, Json{{"message", "Suppliers are down."}}));
    open();
    EXPECT_EQ(screen->bodyShown(Hub::suppliersTab), u"failed"_s)
        << "nothing to show: \"Data could not be loaded\"";
    EXPECT_EQ(screen->sectionError(Hub::suppliersTab)->text(), u"Suppliers are down."_s);
    EXPECT_EQ(screen->bodyShown(Hub::stockTab), u"list"_s) << "only that section failed";
    EXPECT_FALSE(screen->errorBand()->isVisible()) << "a load is no write";

    registerDemoRestaurantInventoryRoutes(restaurant);
    restaurant.clearRequests();
    screen->retryButton(Hub::suppliersTab)->click();
    settle();
    EXPECT_EQ(restaurant.requests().size(), 1) << "Retry reads that section alone";
    EXPECT_EQ(screen->bodyShown(Hub::suppliersTab), u"list"_s);
    EXPECT_EQ(shownTitles(Hub::suppliersTab).size(), 4);

    // Failing again with rows shown: the rows stay under the error row.
    restaurant.on("GET", u"/api/v1/suppliers"_s,
                  FakeResponse::json(500, Json{{"message", "Suppliers are down."}}));
    screen->refreshButton()->click();
    settle();
    EXPECT_EQ(screen->bodyShown(Hub::suppliersTab), u"list"_s);
    EXPECT_EQ(shownTitles(Hub::suppliersTab).size(), 4);
    EXPECT_EQ(screen->sectionError(Hub::suppliersTab)->text(), u"Suppliers are down."_s);
}

TEST_F(InventoryHubScreenTest, StockHistoryAndVarianceOpenTheirReports)
{
    open();
    screen->chooseStep(Hub::stockTab, shownRowOf(Hub::stockTab, u"Tomatoes"_s), Hub::historyStep);
    InventoryReportDialog *history = awaitDialog<InventoryReportDialog>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->windowTitle(), u"Stock History"_s);
    auto *list = history->findChild<QListWidget *>(u"inventoryReportList"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->item(0)->text().startsWith(u"usage  -4\nService\n"_s));
    history->accept();
    settle();

    restaurant.on("GET", u"/api/v1/inventory/history"_s, FakeResponse::json(500, Json::object()));
    screen->chooseStep(Hub::stockTab, 0, Hub::historyStep);
    settle();
    EXPECT_EQ(lastSnack(), u"Stock history could not be loaded. Retry."_s);
    EXPECT_EQ(shownHubDialog<InventoryReportDialog>(), nullptr);

    screen->varianceButton()->click();
    DateRangeDialog *range = awaitDialog<DateRangeDialog>();
    ASSERT_NE(range, nullptr);
    const QDate today = clock.now().date();
    EXPECT_EQ(range->startDay(), today.addDays(-30)) << "the last 30 days";
    EXPECT_EQ(range->endDay(), today);
    range->accept();
    InventoryReportDialog *variance = awaitDialog<InventoryReportDialog>();
    ASSERT_NE(variance, nullptr);
    EXPECT_EQ(variance->windowTitle(), u"Count Variance"_s);
    EXPECT_NE(variance->findChild<QLabel *>(u"inventoryReportNone"_s), nullptr)
        << "no count yet: no records";
    const RecordedRequest asked =
        restaurant.requests("GET", u"/api/v1/inventory/variance"_s).last();
    EXPECT_EQ(asked.queryValue(u"from"_s), today.addDays(-30).toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(asked.queryValue(u"to"_s), today.toString(u"yyyy-MM-dd"_s));
    variance->accept();
    settle();
}

TEST_F(InventoryHubScreenTest, DeletingAsksFirstAndCancelSendsNothing)
{
    open();
    screen->tabs()->setCurrentIndex(Hub::suppliersTab);
    screen->chooseStep(Hub::suppliersTab, 0, Hub::deleteStep);
    ConfirmDialog *question = awaitDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Delete Tomkins Farm?"_s);
    question->cancelButton()->click();
    settle();
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/suppliers/:id"_s), 0);

    screen->chooseStep(Hub::suppliersTab, 0, Hub::deleteStep);
    question = awaitDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    settle();
    const QList<RecordedRequest> deleted =
        restaurant.requests("DELETE", u"/api/v1/suppliers/:id"_s);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.first().rawPath, "/api/v1/suppliers/sup-1");
    EXPECT_FALSE(shownTitles(Hub::suppliersTab).contains(u"Tomkins Farm"_s));
    EXPECT_EQ(lastSnack(), u"Inventory updated"_s);
}

TEST_F(InventoryHubScreenTest, WhileAWriteRunsItsButtonsAreDisabledButTheReportsAreNot)
{
    restaurant.onFilter(
        "POST", u"/api/v1/inventory/adjust"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse response = next();
            response.delay = std::chrono::seconds(1);
            return response;
        });
    open();
    screen->chooseStep(Hub::stockTab, 0, Hub::adjustStep);
    InventoryAdjustDialog *dialog = awaitDialog<InventoryAdjustDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->deltaField()->setText(u"1"_s);
    dialog->reasonField()->setText(u"Found"_s);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return restaurant.pendingResponses() == 1; }));
    drainEvents();
    EXPECT_FALSE(screen->countButton()->isEnabled());
    EXPECT_TRUE(screen->varianceButton()->isEnabled());
    EXPECT_FALSE(screen->newButton(Hub::ingredientsTab)->isEnabled());
    const ServiceBoardRow &card = screen->model(Hub::stockTab)->row(0);
    ASSERT_EQ(card.steps.size(), 2);
    EXPECT_TRUE(card.steps.at(0).enabled) << "Stock history";
    EXPECT_FALSE(card.steps.at(1).enabled) << "Adjust";
    clock.advance(std::chrono::seconds(1));
    settle();
    EXPECT_TRUE(screen->countButton()->isEnabled());
    EXPECT_TRUE(screen->model(Hub::stockTab)->row(0).steps.at(1).enabled);
}
