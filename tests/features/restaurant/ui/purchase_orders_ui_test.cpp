// The hub's "Purchase Orders" offscreen over the demo bistro on loopback: the list with each
// order's total at the card's right, one order's details with the steps its status offers, the
// receipt's bounds, a failed deletion said in the details, the header dialog's calendar, the
// line dialog's price per purchase unit and an inactive ingredient kept on its own line, and
// the new-order editor with its live totals, checks, expected delivery, pairs of fields that
// follow its width and text size, a save answered 503 and saved again under one key, a switch
// of restaurant that sends nothing, a unit price beyond the cent totalled as sent after the
// server's answer is read back, and a hub that goes while a draft is saved.

#include "features/restaurant/inventory/ui/inventory_hub_screen.h"

#include "features/restaurant/inventory/ui/purchase_order_dialogs.h"
#include "features/restaurant/inventory/ui/purchase_order_editor.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/answering_day_picker.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>
#include <tuple>
#include <utility>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

template<typename Dialog> Dialog *shownOrderDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

template<typename Dialog> Dialog *awaitOrderDialog()
{
    waitUntil([] { return shownOrderDialog<Dialog>() != nullptr; });
    return shownOrderDialog<Dialog>();
}

AuthState purchaseOrderSession(const char *storeId)
{
    return AuthState(
        {.status = AuthStatus::staffLoggedIn,
         .selectedStore = StoreModel({.id = storeId, .name = "Bistro", .currency = "MVR"}),
         .selectedStoreBackend = StoreBackend::restaurant});
}

class PurchaseOrdersUiTest : public SessionHolderFixture {
protected:
    using Hub = InventoryHubScreen;

    PurchaseOrdersUiTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantInventoryRoutes(restaurant);
        start(purchaseOrderSession("21"));
    }
    // Before the base settles the test's work: a dialog left open keeps the hub's task that
    // awaits it running, and that settling would wait its full time for it.
    void TearDown() override
    {
        closeHub();
        SessionHolderFixture::TearDown();
    }
    ~PurchaseOrdersUiTest() override
    {
        closeHub();
        setFilePickerForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
    }
    void closeHub()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(top)) {
                if (auto *editor = qobject_cast<PurchaseOrderEditor *>(dialog))
                    waitUntil([editor] { return !editor->isSaving(); });
                dialog->close();
            }
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        screen = nullptr;
        drainEvents();
    }
    void open()
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new Hub(container, &window);
        column->addWidget(screen);
        window.resize(1000, 900);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        screen->tabs()->setCurrentIndex(Hub::ordersTab);
    }
    // The hub's own tasks stay busy while one of its dialogs is open.
    void settle()
    {
        drainEvents();
        waitUntil([this] {
            return (screen->tasks().isIdle() || shownOrderDialog<QDialog>()) &&
                   !container.read(restaurantInventoryProvider).isLoading &&
                   !container.read(restaurantInventoryProvider).isSaving;
        });
        drainEvents();
    }
    int rowOf(const QString &title) const
    {
        InventoryFilterProxy *filter = screen->filter(Hub::ordersTab);
        for (int row = 0; row < filter->rowCount(); ++row)
            if (filter->index(row, 0).data(ServiceBoardModel::titleRole).toString() == title)
                return row;
        return -1;
    }
    PurchaseOrderDetailsDialog *openDetails(const QString &title)
    {
        screen->openCard(Hub::ordersTab, rowOf(title));
        return awaitOrderDialog<PurchaseOrderDetailsDialog>();
    }
    void waitIdle(PurchaseOrderDetailsDialog *details)
    {
        waitUntil([details] { return details->tasks().isIdle() && !details->isBusy(); });
        drainEvents();
    }
    PurchaseOrderEditor *openEditor()
    {
        screen->newButton(Hub::ordersTab)->click();
        return awaitOrderDialog<PurchaseOrderEditor>();
    }
    void addTwoLines(PurchaseOrderEditor *editor)
    {
        editor->chooseIngredient(0);
        editor->chooseIngredient(1);
        editor->lineQuantity(0)->setText(u"2"_s);
        editor->linePrice(0)->setText(u"3.5"_s);
        editor->lineQuantity(1)->setText(u"1"_s);
        editor->linePrice(1)->setText(u"10"_s);
        editor->taxField()->setText(u"1.7"_s);
        editor->shippingField()->setText(u"5"_s);
    }

    QWidget window;
    Hub *screen = nullptr;
    QString m_sheet;
};

} // namespace

TEST_F(PurchaseOrdersUiTest, TheTabListsOrdersWithSupplierStatusAndTotal)
{
    open();
    EXPECT_EQ(screen->tabs()->tabText(Hub::ordersTab), u"Purchase Orders"_s);
    EXPECT_EQ(screen->newButton(Hub::ordersTab)->text(), u"New Purchase Order"_s);
    ServiceBoardModel *model = screen->model(Hub::ordersTab);
    ASSERT_EQ(model->rowCount(), 6);
    EXPECT_EQ(model->row(0).title, u"PO #PO-0501"_s);
    EXPECT_EQ(model->row(0).lines, QStringList{u"Tomkins Farm · submitted"_s});
    EXPECT_EQ(model->row(0).trailing, u"1480.00"_s);
    EXPECT_TRUE(model->row(0).chip.isEmpty()) << "the total is the card's text, not a chip";
    EXPECT_EQ(model->row(1).lines, QStringList{u"Malé Fish Market · draft"_s});
    EXPECT_EQ(model->row(2).trailing, u"960.50"_s) << "\"total_amount\" without \"total\"";

    screen->searchField()->setText(u"  PARTIAL "_s);
    EXPECT_EQ(screen->filter(Hub::ordersTab)->rowCount(), 1);
    EXPECT_EQ(screen->bodyShown(Hub::ordersTab), u"list"_s) << "an empty search shows a list";
    screen->searchField()->setText(u"nothing like it"_s);
    EXPECT_EQ(screen->bodyShown(Hub::ordersTab), u"list"_s);
}

TEST_F(PurchaseOrdersUiTest, TheDetailsOfferTheStepsOfTheStatus)
{
    open();
    using Step = PurchaseOrderStep;
    PurchaseOrderDetailsDialog *draft = openDetails(u"PO #PO-0502"_s);
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->titleText()->text(), u"PO-0502"_s);
    EXPECT_EQ(draft->lineCount(), 0);
    for (Step step : {Step::addItem, Step::editDetails, Step::cancel, Step::remove})
        EXPECT_NE(draft->stepButton(step), nullptr) << int(step);
    EXPECT_EQ(draft->stepButton(Step::addItem)->text(), u"Add Item"_s);
    EXPECT_EQ(draft->stepButton(Step::cancel)->text(), u"Cancel Order"_s);
    EXPECT_EQ(draft->stepButton(Step::remove)->toolTip(), u"Delete draft"_s);
    EXPECT_EQ(draft->stepButton(Step::submit), nullptr) << "a draft without lines";

    // "Add Item" prefills the price of one purchase unit: Tomatoes at 18.50 a kg, cases of 10.
    draft->stepButton(Step::addItem)->click();
    auto *line = awaitOrderDialog<PurchaseOrderLineDialog>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ingredientChoice()->currentText(), u"Tomatoes"_s);
    EXPECT_EQ(line->priceField()->text(), u"185.0"_s);
    EXPECT_EQ(line->quantityLabel()->text(), u"Quantity (case)"_s);
    EXPECT_EQ(line->ingredientChoice()->findText(u"Truffle oil"_s), -1) << "inactive";
    line->quantityField()->setText(u"0"_s);
    line->saveButton()->click();
    EXPECT_EQ(line->quantityError()->text(), u"Enter a valid quantity"_s);
    line->quantityField()->setText(u"2"_s);
    line->saveButton()->click();
    waitIdle(draft);
    ASSERT_EQ(draft->lineCount(), 1) << "the order is read again";
    EXPECT_EQ(draft->lineSubtitle(0)->text(), u"Ordered 2 case - Received 0"_s);
    EXPECT_EQ(draft->totalText()->text(), u"Total 370.00"_s);
    EXPECT_NE(draft->stepButton(Step::submit), nullptr);
    saveSnapshot(draft, u"purchase_order_details_draft"_s);
    EXPECT_EQ(restaurant.lastRequest().method, "GET");
    draft->closeButton()->click();
    settle();

    PurchaseOrderDetailsDialog *partial = openDetails(u"PO #PO-0503"_s);
    ASSERT_NE(partial, nullptr);
    EXPECT_NE(partial->stepButton(Step::receive), nullptr);
    for (Step step : {Step::cancel, Step::submit, Step::addItem, Step::remove})
        EXPECT_EQ(partial->stepButton(step), nullptr) << int(step);
    EXPECT_EQ(partial->lineSubtitle(0)->text(), u"Ordered 10 sack - Received 4"_s);
    partial->closeButton()->click();
    settle();

    PurchaseOrderDetailsDialog *received = openDetails(u"PO #PO-0505"_s);
    ASSERT_NE(received, nullptr);
    for (int step = 0; step <= int(Step::remove); ++step)
        EXPECT_EQ(received->stepButton(Step(step)), nullptr) << step;
}

TEST_F(PurchaseOrdersUiTest, AReceiptTakesEveryLineBetweenWhatCameAndWhatWasOrdered)
{
    open();
    const double rice = [this] {
        for (const InventoryStockRow &row : container.read(restaurantInventoryProvider).stock)
            if (row.ingredientId == u"26"_s && row.locationOrMain() == u"main"_s)
                return row.quantity;
        return -1.0;
    }();
    PurchaseOrderDetailsDialog *details = openDetails(u"PO #PO-0503"_s);
    ASSERT_NE(details, nullptr);
    details->stepButton(PurchaseOrderStep::receive)->click();
    auto *receipt = awaitOrderDialog<PurchaseOrderReceiptDialog>();
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->fieldLabel(0)->text(), u"Rice - Total received (sack)"_s);
    EXPECT_EQ(receipt->field(0)->text(), u"4"_s);
    for (const auto &[text, error] : {std::pair{u"3.9"_s, u"Enter a valid quantity"_s},
                                      std::pair{u"10.5"_s, u"Exceeds ordered quantity"_s}}) {
        receipt->field(0)->setText(text);
        receipt->recordButton()->click();
        EXPECT_TRUE(receipt->isVisible()) << text.toStdString();
        EXPECT_EQ(receipt->fieldError(0)->text(), error);
    }
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/purchase-orders/:id/receive"_s), 0);
    receipt->field(0)->setText(u"10"_s);
    receipt->recordButton()->click();
    waitIdle(details);
    const QList<RecordedRequest> posts =
        restaurant.requests("POST", u"/api/v1/purchase-orders/:id/receive"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0).body,
              R"({"items":[{"purchase_order_item_id":"5031","quantity_received":10}]})");
    EXPECT_FALSE(posts.at(0).header("Idempotency-Key").isEmpty());
    EXPECT_EQ(details->headerText()->text(), u"Island Dry Goods - received"_s);
    settle();
    for (const InventoryStockRow &row : container.read(restaurantInventoryProvider).stock)
        if (row.ingredientId == u"26"_s && row.locationOrMain() == u"main"_s)
            EXPECT_EQ(row.quantity, rice + 6 * 25) << "six sacks of 25 kg booked";
}

TEST_F(PurchaseOrdersUiTest, AFailedDeletionIsSaidInTheDetails)
{
    open();
    restaurant.on("DELETE", u"/api/v1/purchase-orders/:id"_s,
                  FakeResponse::json(422, Json{{"message", "This draft is being approved."}}));
    PurchaseOrderDetailsDialog *details = openDetails(u"PO #PO-0502"_s);
    ASSERT_NE(details, nullptr);
    details->stepButton(PurchaseOrderStep::remove)->click();
    auto *question = awaitOrderDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->accept();
    waitUntil([details] { return details->errorText()->isVisible(); });
    EXPECT_TRUE(details->isVisible()) << "the details stay open";
    EXPECT_EQ(details->errorText()->text(), u"This draft is being approved."_s);
}

TEST_F(PurchaseOrdersUiTest, TheEditorTotalsItsLinesAndChecksItsFields)
{
    open();
    PurchaseOrderEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->width(), 980);
    EXPECT_EQ(editor->taxFieldLabel()->text(), u"Tax amount (MVR)"_s);
    EXPECT_TRUE(editor->noLinesText()->isVisible());
    editor->saveButton()->click();
    EXPECT_EQ(editor->errorText()->text(), u"Add at least one ingredient."_s);

    addTwoLines(editor);
    EXPECT_EQ(editor->lineTotal(0)->text(), u"MVR 7.00"_s);
    EXPECT_EQ(editor->subtotalText()->text(), u"MVR 17.00"_s);
    EXPECT_EQ(editor->taxText()->text(), u"MVR 1.70"_s);
    EXPECT_EQ(editor->shippingText()->text(), u"MVR 5.00"_s);
    EXPECT_EQ(editor->grandTotalText()->text(), u"MVR 23.70"_s);
    EXPECT_EQ(editor->linePriceLabel(0)->text(), u"Price per case (MVR)"_s);
    EXPECT_EQ(editor->lineRemove(1)->toolTip(), u"Remove Onions"_s);
    drainEvents(); // the new cards are shown and laid out
    saveSnapshot(editor, u"purchase_order_editor_totals"_s);

    editor->lineQuantity(0)->setText(u"0"_s);
    editor->saveButton()->click();
    EXPECT_EQ(editor->fieldError(editor->lineQuantity(0))->text(),
              u"Enter a quantity of at least 0.001"_s);
    editor->taxField()->setText(QString());
    editor->saveButton()->click();
    EXPECT_EQ(editor->fieldError(editor->taxField())->text(), u"Enter 0 or more"_s);
    EXPECT_EQ(editor->grandTotalText()->text(), u"MVR 15.00"_s) << "unreadable counts as 0";
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/purchase-orders"_s), 0);

    editor->lineRemove(1)->click();
    EXPECT_EQ(editor->lineCount(), 1);
}

TEST_F(PurchaseOrdersUiTest, ADraftAnswered503IsSavedAgainUnderOneKeyAndMadeOnce)
{
    open();
    bool lose = true;
    restaurant.onFilter(
        "POST", u"/api/v1/purchase-orders"_s,
        [&lose](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse response = next();
            if (std::exchange(lose, false))
                return FakeResponse::json(503, Json{{"message", "Busy"}});
            return response;
        });
    PurchaseOrderEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    addTwoLines(editor);
    editor->saveButton()->click();
    EXPECT_EQ(editor->saveButton()->text(), u"Saving..."_s);
    editor->reject();
    EXPECT_TRUE(editor->isVisible()) << "going back is refused while saving";
    waitUntil([editor] { return !editor->isSaving(); });
    EXPECT_EQ(editor->errorText()->text(), u"Busy"_s);
    EXPECT_EQ(editor->lineCount(), 2) << "the form stays as it was";
    editor->saveButton()->click();
    waitUntil([editor] { return !editor->isVisible(); });
    settle();

    const QList<RecordedRequest> posts = restaurant.requests("POST", u"/api/v1/purchase-orders"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_FALSE(posts.at(0).header("Idempotency-Key").isEmpty());
    EXPECT_EQ(posts.at(1).header("Idempotency-Key"), posts.at(0).header("Idempotency-Key"));
    EXPECT_EQ(screen->model(Hub::ordersTab)->rowCount(), 7) << "one draft made";
    EXPECT_EQ(screen->model(Hub::ordersTab)->row(6).trailing, u"23.70"_s);
}

TEST_F(PurchaseOrdersUiTest, ARestaurantSwitchedWhileTheEditorIsOpenSendsNothing)
{
    open();
    PurchaseOrderEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    addTwoLines(editor);
    // The session moves to another restaurant; storage still names the first one.
    holder->update([](AuthState::Fields &fields) {
        fields.selectedStore = StoreModel({.id = "22", .name = "Reef", .currency = "MVR"});
    });
    editor->saveButton()->click();
    waitUntil([editor] { return !editor->isSaving(); });
    EXPECT_EQ(editor->errorText()->text(),
              u"Restaurant changed. Close this draft and start again."_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/purchase-orders"_s), 0);
    saveSnapshot(editor, u"purchase_order_editor_restaurant_changed"_s);
}

TEST_F(PurchaseOrdersUiTest, ANewOrderFirstNeedsASupplierAnIngredientAndARestaurant)
{
    open();
    // Without a selected restaurant the editor does not open.
    holder->update(
        [](AuthState::Fields &fields) { fields.selectedStoreBackend = StoreBackend::retail; });
    screen->newButton(Hub::ordersTab)->click();
    drainEvents();
    const QList<SnackBar *> bars = window.findChildren<SnackBar *>();
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_EQ(bars.last()->text(), u"Select a restaurant to continue."_s);
    EXPECT_EQ(shownOrderDialog<PurchaseOrderEditor>(), nullptr);

    // Without an active supplier it opens the new-supplier form instead.
    restaurant.onJson(
        "GET", u"/api/v1/suppliers"_s,
        Json{{"data",
              Json::array({{{"id", "sup-4"}, {"name", "Old Dairy Co."}, {"is_active", false}}})}});
    screen->refreshButton()->click();
    settle();
    screen->newButton(Hub::ordersTab)->click();
    EXPECT_NE(awaitOrderDialog<QDialog>(), nullptr);
    EXPECT_EQ(shownOrderDialog<PurchaseOrderEditor>(), nullptr);
    EXPECT_EQ(shownOrderDialog<QDialog>()->windowTitle(), u"New Supplier"_s);
}

TEST_F(PurchaseOrdersUiTest, TheHeaderDialogsCalendarFillsTheExpectedDateAndAnEmptyOneGoesAsNull)
{
    auto picker = std::make_shared<AnsweringDayPicker>();
    setFilePickerForTests(picker);
    // The draft is read without an expected date.
    restaurant.onFilter(
        "GET", u"/api/v1/purchase-orders/:id"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse response = next();
            response.body["data"].erase("expected_date");
            return response;
        });
    open();
    const QDate today = container.read(clockProvider)->now().date();
    PurchaseOrderDetailsDialog *details = openDetails(u"PO #PO-0502"_s);
    ASSERT_NE(details, nullptr);
    const auto editHeader = [details] {
        details->stepButton(PurchaseOrderStep::editDetails)->click();
        return awaitOrderDialog<PurchaseOrderHeaderDialog>();
    };
    const auto headerPuts = [this] {
        return restaurant.requests("PUT", u"/api/v1/purchase-orders/:id"_s);
    };

    PurchaseOrderHeaderDialog *header = editHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->dateField()->text().isEmpty());
    EXPECT_EQ(header->dateButton()->toolTip(), u"Choose date"_s);
    header->saveButton()->click();
    waitIdle(details);
    ASSERT_EQ(headerPuts().size(), 1);
    EXPECT_TRUE(headerPuts().at(0).json().at("expected_date").is_null());

    header = editHeader();
    ASSERT_NE(header, nullptr);
    header->dateButton()->click();
    waitUntil([&picker] { return picker->asked == 1; });
    drainEvents();
    EXPECT_TRUE(header->dateField()->text().isEmpty()) << "a cancelled calendar changes nothing";
    EXPECT_EQ(picker->offered, std::tuple(today, QDate(2020, 1, 1), QDate(2100, 1, 1)))
        << "an empty field starts the calendar at today";
    picker->day = QDate(2027, 2, 14);
    header->dateButton()->click();
    waitUntil([header] { return !header->dateField()->text().isEmpty(); });
    EXPECT_EQ(header->dateField()->text(), u"2027-02-14"_s);
    EXPECT_TRUE(header->dateField()->isReadOnly());
    header->saveButton()->click();
    waitIdle(details);
    ASSERT_EQ(headerPuts().size(), 2);
    EXPECT_EQ(headerPuts().at(1).json().at("expected_date"), "2027-02-14");
}

TEST_F(PurchaseOrdersUiTest, TheEditorsExpectedDeliveryIsPickedAndClearedBeforeSaving)
{
    auto picker = std::make_shared<AnsweringDayPicker>();
    setFilePickerForTests(picker);
    open();
    const QDate today = container.read(clockProvider)->now().date();
    PurchaseOrderEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->dateButton()->text(), u"Set expected delivery"_s);
    EXPECT_FALSE(editor->clearDateButton()->isVisible());

    picker->day = QDate(2027, 1, 15);
    editor->dateButton()->click();
    waitUntil([editor] { return editor->expectedDate().has_value(); });
    EXPECT_EQ(picker->offered, std::tuple(today, today, QDate(today.year() + 5, 1, 1)));
    EXPECT_EQ(editor->dateButton()->text(), u"Delivery: Jan 15, 2027"_s);
    EXPECT_TRUE(editor->clearDateButton()->isVisible());
    picker->day = std::nullopt;
    editor->dateButton()->click();
    waitUntil([&picker] { return picker->asked == 2; });
    drainEvents();
    EXPECT_EQ(std::get<0>(picker->offered), QDate(2027, 1, 15)) << "it opens at the chosen day";
    EXPECT_EQ(editor->expectedDate(), QDate(2027, 1, 15)) << "a cancelled calendar keeps it";

    editor->clearDateButton()->click();
    EXPECT_EQ(editor->dateButton()->text(), u"Set expected delivery"_s);
    EXPECT_FALSE(editor->clearDateButton()->isVisible());
    addTwoLines(editor);
    editor->saveButton()->click();
    waitUntil([editor] { return !editor->isVisible(); });
    const QList<RecordedRequest> posts = restaurant.requests("POST", u"/api/v1/purchase-orders"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_FALSE(posts.at(0).json().contains("expected_date")) << "a cleared date is left out";
}

TEST_F(PurchaseOrdersUiTest, TheEditorsPairsFollowItsWidthAndTextSize)
{
    open();
    PurchaseOrderEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->chooseIngredient(0);
    const auto sideBySide = [editor](QWidget *first, QWidget *second) {
        drainEvents();
        return first->mapTo(editor, QPoint()).y() == second->mapTo(editor, QPoint()).y();
    };
    // Charges, then the line's quantity and price.
    const auto pairs = [&] {
        return std::pair(sideBySide(editor->taxField(), editor->shippingField()),
                         sideBySide(editor->lineQuantity(0), editor->linePrice(0)));
    };
    const std::pair both(true, true);
    const std::pair neither(false, false);
    EXPECT_EQ(pairs(), both);

    editor->resize(480, editor->height());
    EXPECT_EQ(pairs(), neither) << "narrowed after opening";
    saveSnapshot(editor, u"purchase_order_editor_narrow"_s);
    editor->resize(980, editor->height());
    EXPECT_EQ(pairs(), both) << "widened again";

    const QFont plain = editor->font();
    for (const auto &[pixels, expected] : {std::pair(21, both), std::pair(22, neither)}) {
        QFont scaled = plain;
        scaled.setPixelSize(pixels);
        editor->setFont(scaled);
        EXPECT_EQ(pairs(), expected) << pixels << " px text, scale " << pixels / 14.0;
    }
    saveSnapshot(editor, u"purchase_order_editor_large_text"_s);
    editor->setFont(plain);
    EXPECT_EQ(pairs(), both);
}

TEST_F(PurchaseOrdersUiTest, AnInactiveIngredientStaysOnItsOwnLineOnly)
{
    open();
    const auto held = container.notifier(restaurantInventoryProvider);
    QString truffle;
    for (const InventoryIngredient &ingredient : held->state().ingredients)
        if (ingredient.name == u"Truffle oil"_s && !ingredient.active)
            truffle = ingredient.id;
    ASSERT_FALSE(truffle.isEmpty());
    ASSERT_EQ(await(held->addPurchaseOrderItem(u"502"_s, truffle, 2, 890'000'000, u"l"_s)),
              RestaurantInventoryWrite::saved);
    settle();

    PurchaseOrderDetailsDialog *details = openDetails(u"PO #PO-0502"_s);
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->lineCount(), 1);
    details->lineEdit(0)->click();
    auto *line = awaitOrderDialog<PurchaseOrderLineDialog>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ingredientChoice()->currentText(), u"Truffle oil"_s);
    EXPECT_FALSE(line->ingredientChoice()->isEnabled()) << "a line keeps its ingredient";
    EXPECT_EQ(line->quantityLabel()->text(), u"Quantity (l)"_s);
    EXPECT_EQ(line->quantityField()->text(), u"2"_s);
    EXPECT_EQ(line->saveButton()->text(), u"Save Item"_s);
    line->quantityField()->setText(u"3"_s);
    line->saveButton()->click();
    waitIdle(details);
    const QList<RecordedRequest> puts =
        restaurant.requests("PUT", u"/api/v1/purchase-orders/:id/items/:item"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts.at(0).json().at("ingredient_id"), truffle.toStdString());
    EXPECT_EQ(puts.at(0).json().at("quantity_ordered"), 3);
    EXPECT_EQ(details->lineSubtitle(0)->text(), u"Ordered 3 l - Received 0"_s);

    // Another line of the same order is not offered it.
    details->stepButton(PurchaseOrderStep::addItem)->click();
    auto *fresh = awaitOrderDialog<PurchaseOrderLineDialog>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ingredientChoice()->isEnabled());
    EXPECT_EQ(fresh->ingredientChoice()->findText(u"Truffle oil"_s), -1);
    EXPECT_EQ(fresh->saveButton()->text(), u"Add Item"_s);
}

// 1,000 at 1.275 is 1,275.00 on the way out and after the server's answer is read back, both
// for a new order and for a line added to a draft, and the line's price reads back as typed.
TEST_F(PurchaseOrdersUiTest, AUnitPriceBeyondTheCentIsKeptAndTotalledAfterTheReadBack)
{
    open();
    PurchaseOrderEditor *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->chooseIngredient(0);
    editor->lineQuantity(0)->setText(u"1000"_s);
    editor->linePrice(0)->setText(u"1.275"_s);
    editor->taxField()->setText(u"0"_s);
    editor->shippingField()->setText(u"0"_s);
    EXPECT_EQ(editor->grandTotalText()->text(), u"MVR 1,275.00"_s);
    editor->saveButton()->click();
    waitUntil([editor] { return !editor->isVisible(); });
    settle();
    const QList<RecordedRequest> posts = restaurant.requests("POST", u"/api/v1/purchase-orders"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts.at(0).body.contains(R"("unit_price":1.275)")) << posts.at(0).body.data();
    ServiceBoardModel *model = screen->model(Hub::ordersTab);
    ASSERT_EQ(model->rowCount(), 7);
    EXPECT_EQ(model->row(6).trailing, u"1275.00"_s) << "the server's total, not 1270.00";

    PurchaseOrderDetailsDialog *made = openDetails(model->row(6).title);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->totalText()->text(), u"Total 1275.00"_s);
    made->lineEdit(0)->click();
    auto *kept = awaitOrderDialog<PurchaseOrderLineDialog>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->priceField()->text(), u"1.275"_s) << "the price as the server keeps it";
    kept->reject();
    made->closeButton()->click();
    settle();

    PurchaseOrderDetailsDialog *draft = openDetails(u"PO #PO-0502"_s);
    ASSERT_NE(draft, nullptr);
    draft->stepButton(PurchaseOrderStep::addItem)->click();
    auto *line = awaitOrderDialog<PurchaseOrderLineDialog>();
    ASSERT_NE(line, nullptr);
    line->quantityField()->setText(u"1000"_s);
    line->priceField()->setText(u"1.275"_s);
    line->saveButton()->click();
    waitIdle(draft);
    ASSERT_EQ(draft->lineCount(), 1) << "the order is read again";
    EXPECT_EQ(draft->totalText()->text(), u"Total 1275.00"_s);
}

TEST_F(PurchaseOrdersUiTest, AHubThatGoesWhileADraftIsSavedLeavesTheEditorToSaySo)
{
    using namespace std::chrono_literals;
    restaurant.onFilter("POST", u"/api/v1/purchase-orders"_s,
                        [](const RecordedRequest &, const RouteParams &,
                           const FakeBackend::Next &next) { return next().withDelay(5s); });
    open();
    QPointer<PurchaseOrderEditor> editor = openEditor();
    ASSERT_NE(editor, nullptr);
    addTwoLines(editor);
    editor->saveButton()->click();
    waitUntil([this] { return restaurant.count("POST", u"/api/v1/purchase-orders"_s) == 1; });

    delete screen;
    screen = nullptr;
    drainEvents();
    ASSERT_FALSE(editor.isNull()) << "the editor stands on the window, not on the hub";
    EXPECT_TRUE(editor->isSaving());
    clock.advance(5s);
    waitUntil([&editor] { return !editor || !editor->isSaving(); });
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->errorText()->text(), u"Inventory screen closed."_s);
    EXPECT_EQ(editor->lineCount(), 2);
    waitUntil(
        [this] { return container.read(restaurantInventoryProvider).purchaseOrders.size() == 7; });
    EXPECT_EQ(container.read(restaurantInventoryProvider).purchaseOrders.size(), 7)
        << "the draft is made and listed all the same";

    // Saved again without its hub: refused, nothing sent.
    editor->saveButton()->click();
    waitUntil([&editor] { return !editor->isSaving(); });
    EXPECT_EQ(editor->errorText()->text(),
              u"Restaurant changed. Close this draft and start again."_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/purchase-orders"_s), 1);
    editor->cancelButton()->click();
    waitUntil([&editor] { return editor.isNull(); });
    EXPECT_TRUE(editor.isNull()) << "closed, it is deleted";
}
