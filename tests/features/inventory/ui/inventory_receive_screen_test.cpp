// The receive screen against the demo store over loopback: which New receipt page shows, the
// form's draft through offline spells, refusals and unknown outcomes, the line dialog, and the
// history with its location correction.

#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/ui/inventory_receive_screen.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/inventory/ui/receipts_history_list.h"
#include "services/connectivity_service.h"
#include "support/demo_clock.h"
#include "support/json_fields.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kReceivePath = u"/api/v1/inventory/receive"_s;
const QString kRelocatePath = u"/api/v1/inventory/receipts/relocate"_s;

PickedVariant receivePicked(const char *id, const char *title, std::optional<QString> unit,
                            std::optional<std::int64_t> cost = std::nullopt)
{
    PickedVariant picked;
    picked.variantId = QString::fromLatin1(id);
    picked.productTitle = QString::fromLatin1(title);
    picked.stockUnitCode = std::move(unit);
    picked.costPriceCents = cost;
    return picked;
}

class ReceiveDatePicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate initialDay, QDate firstDay,
                                               QDate lastDay) override
    {
        initial = initialDay;
        first = firstDay;
        last = lastDay;
        co_return answer;
    }
    std::optional<QDate> answer;
    QDate initial;
    QDate first;
    QDate last;
};

class InventoryReceiveTest : public InventoryScreenFixture {
protected:
    InventoryReceiveTest() { setFilePickerForTests(picker); }
    ~InventoryReceiveTest() override { setFilePickerForTests(nullptr); }

    InventoryReceiveScreen *showScreen()
    {
        auto *screen = hold(new InventoryReceiveScreen(container, nullptr));
        drainEvents();
        return screen;
    }

    ReceiveStockForm *formOf(InventoryReceiveScreen *screen)
    {
        EXPECT_TRUE(waitUntil([&] { return screen->form() != nullptr; }));
        return screen->form();
    }

    AddLineDialog *openDialog(ReceiveStockForm *form, PickedVariant picked)
    {
        startDetached(form->addPickedLine(std::move(picked)), u"test"_s);
        AddLineDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = form->findChild<AddLineDialog *>();
            return dialog && dialog->isVisible();
        }));
        return dialog;
    }

    // Adds a line through the dialog with `quantity` typed.
    void addLine(ReceiveStockForm *form, PickedVariant picked, const QString &quantity)
    {
        const qsizetype before = form->lines().size();
        AddLineDialog *dialog = openDialog(form, std::move(picked));
        ASSERT_NE(dialog, nullptr);
        dialog->quantityField()->setText(quantity);
        dialog->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return form->lines().size() == before + 1; }));
    }

    void setOffline(bool offline)
    {
        container.notifier(forcedOfflineModeProvider)->set(offline);
        drainEvents();
    }

    QList<QByteArray> keysOf(const QString &path)
    {
        QList<QByteArray> keys;
        for (const RecordedRequest &request : retail.requests("POST", path))
            keys << request.header("idempotency-key");
        return keys;
    }

    std::shared_ptr<ReceiveDatePicker> picker = std::make_shared<ReceiveDatePicker>();
};

TEST_F(InventoryReceiveTest, TheNewReceiptTabShowsTheFormOnlyAtOneLocationForAWriter)
{
    InventoryReceiveScreen *screen = showScreen();
    EXPECT_EQ(screen->tabs()->tabText(0), u"New receipt"_s);
    EXPECT_EQ(screen->tabs()->tabText(1), u"History"_s);
    EXPECT_EQ(screen->refreshButton()->toolTip(), u"Refresh"_s);
    ASSERT_NE(formOf(screen), nullptr);
    EXPECT_EQ(screen->form()->locationId(), u"loc-11-main"_s);

    container.notifier(inventoryLocationSelectionProvider)->select(u"all"_s);
    drainEvents();
    EXPECT_EQ(screen->form(), nullptr);
    EXPECT_TRUE(screen->messageLabel()->isVisible());
    EXPECT_EQ(screen->messageLabel()->text(), u"Choose one inventory location to receive stock."_s);

    // A cashier without the right sees the permission text, online or not.
    container.notifier(inventoryLocationSelectionProvider)->select(u"loc-11-main"_s);
    auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "11", .name = "Kelvra Demo Mart"}),
                         .staff = StaffModel({.id = "502", .name = "Till", .role = "cashier"}),
                         .selectedStoreBackend = StoreBackend::retail,
                         .permissions = {u"inventory:read"_s}}));
    drainEvents();
    EXPECT_EQ(screen->form(), nullptr);
    EXPECT_EQ(screen->messageLabel()->text(),
              u"Inventory write permission is required to receive stock."_s);
    auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "11", .name = "Kelvra Demo Mart"}),
                         .staff = StaffModel({.id = "502", .name = "Till", .role = "cashier"}),
                         .selectedStoreBackend = StoreBackend::retail,
                         .permissions = {u"inventory:write"_s}}));
    drainEvents();
    EXPECT_NE(formOf(screen), nullptr);
}

TEST_F(InventoryReceiveTest, OfflineKeepsTheDraftAndOnlyALocationChangeEmptiesIt)
{
    InventoryReceiveScreen *screen = showScreen();
    ReceiveStockForm *form = formOf(screen);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->linesHeading()->text(), u"Lines (0)"_s);
    EXPECT_TRUE(shownTexts(form).contains(u"No lines yet. Tap \"Add line\" or scan a barcode."_s));
    EXPECT_FALSE(form->confirmButton()->isEnabled());

    addLine(form, receivePicked("v-1", "Coconut water", u"pcs"_s, 1200), u"3"_s);
    addLine(form, receivePicked("v-2", "Tuna flakes", u"kg"_s), u"1.5"_s);
    form->supplierField()->setText(u"Island Wholesale"_s);
    picker->answer = QDate(2025, 3, 5);
    await(form->pickReceivedDate());
    EXPECT_EQ(form->receivedDateButton()->text(), u"Received Mar 5, 2025"_s);
    EXPECT_EQ(picker->first, QDate(2000, 1, 1));
    EXPECT_EQ(form->countLabel()->text(), u"2 lines · 4.5 base units"_s);
    EXPECT_EQ(form->valueLabel()->text(), u"Inventory value MVR 36"_s);
    EXPECT_EQ(form->lineCards().size(), 2);

    setOffline(true);
    EXPECT_EQ(screen->form(), form) << "the form and its draft stay";
    EXPECT_EQ(form->lines().size(), 2);
    EXPECT_FALSE(form->confirmButton()->isEnabled());
    EXPECT_FALSE(screen->messageLabel()->isVisible());

    setOffline(false);
    EXPECT_TRUE(waitUntil([&] { return form->confirmButton()->isEnabled(); }));
    await(form->confirmReceipt());
    const QList<RecordedRequest> sent = retail.requests("POST", kReceivePath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body,
              R"({"location_id":"loc-11-main","supplier_name":"Island Wholesale",)"
              R"("purchase_order_number":null,"received_date":"2025-03-05","notes":null,"items":[)"
              R"({"variant_id":"v-1","quantity":3,"unit_cost":12.0,"batch_number":null,)"
              R"("lot_number":null,"expiration_date":null,"manufactured_date":null,)"
              R"("supplier_batch_number":null},{"variant_id":"v-2","quantity":1.5,)"
              R"("unit_cost":null,"batch_number":null,"lot_number":null,"expiration_date":null,)"
              R"("manufactured_date":null,"supplier_batch_number":null}]})");
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(shownSnack(form->window()), u"Received 4.5 units across 2 lines"_s);
    EXPECT_TRUE(form->lines().isEmpty());
    EXPECT_TRUE(form->supplierField()->text().isEmpty());
    EXPECT_EQ(form->receivedDateButton()->text(), u"Received date (optional)"_s);

    addLine(form, receivePicked("v-1", "Coconut water", u"pcs"_s), u"1"_s);
    container.notifier(inventoryLocationSelectionProvider)->select(u"loc-11-back"_s);
    drainEvents();
    ReceiveStockForm *back = formOf(screen);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->locationId(), u"loc-11-back"_s);
    EXPECT_TRUE(back->lines().isEmpty());
}

TEST_F(InventoryReceiveTest, AnUnknownOutcomeHoldsTheDraftAndResendsItUnderTheSameKey)
{
    retail.onSequence("POST", kReceivePath,
                      {FakeResponse::json(503, Json{{"message", "Try again."}}),
                       FakeResponse::json(201, Json{{"data",
                                                     {{"location_id", "loc-11-main"},
                                                      {"location_name", "Main floor"},
                                                      {"total_quantity", 3},
                                                      {"total_lines", 1}}}})});
    ReceiveStockForm *form = formOf(showScreen());
    ASSERT_NE(form, nullptr);
    addLine(form, receivePicked("v-1", "Coconut water", u"pcs"_s), u"3"_s);
    await(form->confirmReceipt());
    EXPECT_TRUE(shownSnack(form->window()).startsWith(u"Failed: "_s));
    EXPECT_TRUE(form->awaitsRetry());
    EXPECT_EQ(form->lines().size(), 1);
    // Only "Confirm receipt" is offered again: the draft is what was sent.
    EXPECT_TRUE(form->confirmButton()->isEnabled());
    EXPECT_FALSE(form->addLineButton()->isEnabled());
    EXPECT_TRUE(form->supplierField()->isReadOnly());
    EXPECT_FALSE(
        form->lineCards()[0]->findChild<QToolButton *>(u"deleteLineButton"_s)->isEnabled());
    saveSnapshot(form, u"inventory_receive_uncertain"_s);

    await(form->confirmReceipt());
    const QList<RecordedRequest> sent = retail.requests("POST", kReceivePath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].body, sent[0].body);
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(shownSnack(form->window()), u"Received 3 units across 1 lines"_s);
    EXPECT_FALSE(form->awaitsRetry());
    EXPECT_TRUE(form->lines().isEmpty());
}

TEST_F(InventoryReceiveTest, ARefusalKeepsTheDraftEditableAndAnEditedOneGoesUnderANewKey)
{
    retail.onSequence(
        "POST", kReceivePath,
        {FakeResponse::json(422, Json{{"message", "The selected variant is invalid."}}),
         FakeResponse::json(422, Json{{"message", "Still invalid."}})});
    ReceiveStockForm *form = formOf(showScreen());
    ASSERT_NE(form, nullptr);
    addLine(form, receivePicked("v-1", "Coconut water", u"pcs"_s), u"3"_s);
    await(form->confirmReceipt());
    EXPECT_TRUE(shownSnack(form->window()).startsWith(u"Failed: "_s));
    EXPECT_TRUE(shownSnack(form->window()).contains(u"The selected variant is invalid."_s));
    EXPECT_FALSE(form->awaitsRetry());
    EXPECT_TRUE(form->addLineButton()->isEnabled());
    EXPECT_FALSE(form->supplierField()->isReadOnly());
    form->supplierField()->setText(u"Another supplier"_s);
    await(form->confirmReceipt());
    const QList<QByteArray> keys = keysOf(kReceivePath);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys[1], keys[0]);
    EXPECT_EQ(form->lines().size(), 1);
}

TEST_F(InventoryReceiveTest, TheLineDialogRefusesNoQuantityAndHoldsCostsToSixDecimals)
{
    ReceiveStockForm *form = formOf(showScreen());
    ASSERT_NE(form, nullptr);
    PickedVariant tee = receivePicked("v-1", "Coconut water", u"pcs"_s, 1200);
    tee.sellingUnitCode = u"case"_s;
    AddLineDialog *dialog = openDialog(form, tee);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Add line"_s);
    EXPECT_EQ(dialog->quantityField()->text(), u"1"_s);
    EXPECT_EQ(dialog->quantityField()->placeholderText(), u"Quantity (pcs)"_s);
    EXPECT_EQ(dialog->quantityHint()->text(),
              u"Stock is stored in pcs, even though this item is sold in case."_s);
    EXPECT_EQ(dialog->unitCostField()->text(), u"12.0"_s);
    EXPECT_TRUE(waitUntil([&] { return dialog->costAreaPage() == 2; }));
    EXPECT_FALSE(dialog->costingLabel()->text().isEmpty());

    for (const char *typed : {"0", "-1", "abc", "inf", "1,000"}) {
        SCOPED_TRACE(typed);
        dialog->quantityField()->setText(QString::fromLatin1(typed));
        dialog->confirmButton()->click();
        drainEvents();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(form->lines().isEmpty());
    }
    dialog->unitCostField()->clear();
    QTest::keyClicks(dialog->unitCostField(), u"1.1234567"_s);
    EXPECT_EQ(dialog->unitCostField()->text(), u"1.123456"_s);
    dialog->unitCostField()->clear();
    QTest::keyClicks(dialog->unitCostField(), u"12."_s);
    picker->answer = demoToday().addDays(10);
    await(dialog->pickExpiration());
    EXPECT_EQ(picker->first, demoToday().addDays(-30));
    EXPECT_EQ(picker->last, demoToday().addDays(3650));
    EXPECT_EQ(picker->initial, demoToday());
    dialog->quantityField()->setText(u"12."_s);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return form->lines().size() == 1; }));
    EXPECT_EQ(form->lines()[0].quantity, 12);
    EXPECT_EQ(form->lines()[0].unitCostMicros, 12'000'000);
    EXPECT_EQ(form->lines()[0].expirationDate, demoToday().addDays(10).toString(u"yyyy-MM-dd"_s));

    // An edit starts from the line and replaces it in place.
    startDetached(form->editLine(0), u"test"_s);
    AddLineDialog *edit = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        edit = form->findChild<AddLineDialog *>();
        return edit && edit->isVisible() && edit->windowTitle() == u"Edit line"_s;
    }));
    EXPECT_EQ(edit->quantityField()->text(), u"12"_s);
    edit->quantityField()->setText(u"2"_s);
    edit->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return form->lines()[0].quantity == 2; }));
    EXPECT_EQ(form->lines().size(), 1);
}

// 24 pieces of a pack bought at 5.00 for 12: the cost goes as typed and the value is 10.00,
// not 24 x 0.42.
TEST_F(InventoryReceiveTest, ACostTypedToSixDecimalsIsSentAsTypedAndValuedToTheCent)
{
    ReceiveStockForm *form = formOf(showScreen());
    ASSERT_NE(form, nullptr);
    AddLineDialog *dialog = openDialog(form, receivePicked("v-1", "Coconut water", u"pcs"_s));
    ASSERT_NE(dialog, nullptr);
    dialog->quantityField()->setText(u"24"_s);
    QTest::keyClicks(dialog->unitCostField(), u"0.416667"_s);
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return form->lines().size() == 1; }));
    EXPECT_EQ(form->valueLabel()->text(), u"Inventory value MVR 10"_s);
    // The line's row is built after the line lands.
    EXPECT_TRUE(waitUntil([&] {
        return shownTexts(form).contains(u"Qty 24 pcs · Unit MVR 0.416667/pcs · Total MVR 10"_s);
    }));

    await(form->confirmReceipt());
    const QList<RecordedRequest> sent = retail.requests("POST", kReceivePath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].body.contains(R"("quantity":24,"unit_cost":0.416667,)"))
        << sent[0].body.toStdString();
}

TEST_F(InventoryReceiveTest, FailedSettingsShowTheRetryRowAndTheLineStillGoesIn)
{
    retail.onJson("GET", u"/api/v1/inventory/settings"_s, Json{{"message", "Down"}}, 500);
    ReceiveStockForm *form = formOf(showScreen());
    ASSERT_NE(form, nullptr);
    AddLineDialog *dialog = openDialog(form, receivePicked("v-1", "Coconut water", u"pcs"_s, 1250));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(waitUntil([&] { return dialog->costAreaPage() == 1; }));
    EXPECT_EQ(dialog->costingFailureLabel()->text(),
              u"Costing method unavailable. Retry before relying on cost behavior."_s);
    EXPECT_EQ(dialog->costingRetryButton()->toolTip(), u"Retry costing settings"_s);
    saveSnapshot(dialog, u"inventory_receive_line_settings_failed"_s);
    const int reads = retail.count("GET", u"/api/v1/inventory/settings"_s);
    dialog->costingRetryButton()->click();
    EXPECT_TRUE(
        waitUntil([&] { return retail.count("GET", u"/api/v1/inventory/settings"_s) > reads; }));
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return form->lines().size() == 1; }));
    EXPECT_EQ(form->lines()[0].unitCostMicros, 12'500'000) << "the hidden cost text is kept";
}

class ReceiptsHistoryTest : public InventoryReceiveTest {
protected:
    ReceiptsHistoryList *showHistory(std::optional<QString> location)
    {
        auto *list = hold(new ReceiptsHistoryList(container, ReceiptsFilter{location, 1, 50}));
        EXPECT_TRUE(waitUntil([&] { return !list->list()->rows().isEmpty(); }));
        return list;
    }

    QWidget *rowOf(ReceiptsHistoryList *list, const QString &id)
    {
        for (QWidget *row : list->list()->rows()) {
            if (row->property("receiptId").toString() == id)
                return row;
        }
        return nullptr;
    }

    QString subtitleOf(ReceiptsHistoryList *list, const QString &id)
    {
        QWidget *row = rowOf(list, id);
        return row ? row->findChild<QLabel *>(u"receiptSubtitle"_s)->text() : QString();
    }

    void tick(ReceiptsHistoryList *list, const QString &id)
    {
        QWidget *row = rowOf(list, id);
        ASSERT_NE(row, nullptr) << id.toStdString();
        auto *check = row->findChild<QCheckBox *>(u"receiptCheck"_s);
        ASSERT_NE(check, nullptr) << id.toStdString();
        check->click();
        drainEvents();
    }

    RelocateSheet *openSheet(ReceiptsHistoryList *list)
    {
        startDetached(list->correctLocation(), u"test"_s);
        RelocateSheet *sheet = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            sheet = list->findChild<RelocateSheet *>();
            return sheet && sheet->isVisible();
        }));
        if (sheet)
            sheet->setAnimated(false);
        return sheet;
    }
};

TEST_F(ReceiptsHistoryTest, RowsTellPacksAndLegacyCostsAndAllLocationsTickNothing)
{
    ReceiptsHistoryList *list = showHistory(u"loc-11-main"_s);
    EXPECT_EQ(list->list()->rows().size(), 14);
    EXPECT_TRUE(subtitleOf(list, u"rcpt-14"_s).contains(u"Received 2 case (24 pcs) · Pack × 12"_s));
    EXPECT_TRUE(subtitleOf(list, u"rcpt-10"_s).contains(u"Legacy batch cost"_s));
    EXPECT_TRUE(subtitleOf(list, u"rcpt-12"_s).contains(u"Moved 3 to Back store"_s));
    // Multiplier 1: left out of the row.
    EXPECT_FALSE(subtitleOf(list, u"rcpt-13"_s).contains(u"Pack"_s));
    EXPECT_TRUE(list->selectionBar()->isVisible());
    EXPECT_EQ(list->selectionLabel()->text(),
              u"Received at the wrong location? Select the lines to move them."_s);
    EXPECT_NE(rowOf(list, u"rcpt-13"_s)->findChild<QCheckBox *>(u"receiptCheck"_s), nullptr);

    startDetached(
        list->openDetail(StockReceiptEntry::fromJson(Json{
            {"id", "R1"}, {"location_id", "L1"}, {"variant_id", "V1"}, {"pack_multiplier", 1}})),
        u"test"_s);
    QDialog *detail = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        detail = list->findChild<QDialog *>(u"receiptDetailDialog"_s);
        return detail && detail->isVisible();
    }));
    EXPECT_EQ(detail->windowTitle(), u"Stock receipt"_s);
    EXPECT_TRUE(detail->findChild<QLabel *>(u"receiptDetailText"_s)
                    ->text()
                    .contains(u"Pack multiplier: 1"_s));
    detail->findChild<QPushButton *>(u"receiptDetailClose"_s)->click();
    drainEvents();

    ReceiptsHistoryList *all = showHistory(std::nullopt);
    EXPECT_FALSE(all->selectionBar()->isVisible());
    for (QWidget *row : all->list()->rows())
        EXPECT_EQ(row->findChild<QCheckBox *>(), nullptr);
}

TEST_F(ReceiptsHistoryTest, ACorrectionMovesTheTickedLinesInTickOrder)
{
    ReceiptsHistoryList *list = showHistory(u"loc-11-main"_s);
    tick(list, u"rcpt-12"_s); // 7 of 10 left to move
    tick(list, u"rcpt-13"_s);
    EXPECT_EQ(list->selectionLabel()->text(), u"2 line(s) selected"_s);
    ASSERT_TRUE(list->correctButton()->isVisible());

    RelocateSheet *sheet = openSheet(list);
    ASSERT_NE(sheet, nullptr);
    QStringList offered;
    for (int at = 1; at < sheet->destinationField()->count(); ++at)
        offered << sheet->destinationField()->itemText(at);
    EXPECT_EQ(offered, QStringList{u"Back store"_s}) << "only the other active locations";
    ASSERT_EQ(sheet->quantityFields().size(), 2);
    EXPECT_EQ(sheet->quantityFields()[0]->text(), u"7"_s);

    sheet->review();
    EXPECT_EQ(shownSnack(sheet), u"Choose the location where the stock actually is."_s);
    sheet->destinationField()->setCurrentIndex(1);
    sheet->quantityFields()[0]->setText(u"8"_s);
    sheet->review();
    EXPECT_TRUE(shownSnack(sheet).startsWith(u"Enter a quantity above zero and up to 7 for "_s));
    EXPECT_TRUE(sheet->isVisible());
    sheet->quantityFields()[0]->setText(u"3"_s);
    sheet->quantityFields()[1]->setText(u"1.5"_s);
    sheet->reasonField()->setText(u"x"_s);
    saveSnapshot(sheet, u"inventory_receipts_relocate"_s);
    sheet->review();

    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Move received stock?"_s);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kRelocatePath) == 1; }));
    EXPECT_EQ(retail.requests("POST", kRelocatePath)[0].body,
              R"({"to_location_id":"loc-11-back","notes":"x","items":[)"
              R"({"receipt_id":"rcpt-12","quantity":3},{"receipt_id":"rcpt-13","quantity":1.5}]})");
    EXPECT_TRUE(waitUntil([&] { return shownSnack(list) == u"Moved 4.5 units to Back store."_s; }));
    EXPECT_TRUE(list->selection().isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        return subtitleOf(list, u"rcpt-12"_s)
            .contains(u"Moved 3 to Back store · Moved 3 to Back store"_s);
    }));
}

TEST_F(ReceiptsHistoryTest, AnUnknownRelocationOutcomeSaysFailedReadsAgainAndKeepsTheSelection)
{
    struct Case {
        int status;
        const char *prefix;
    };
    const Case cases[] = {{408, "Failed: "}, {422, "No stock was moved: "}};
    ReceiptsHistoryList *list = showHistory(u"loc-11-main"_s);
    tick(list, u"rcpt-13"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        retail.onJson("POST", kRelocatePath, Json{{"message", "Not now."}}, c.status);
        const int reads = retail.count("GET", u"/api/v1/inventory/receipts"_s);
        RelocateSheet *sheet = openSheet(list);
        ASSERT_NE(sheet, nullptr);
        sheet->destinationField()->setCurrentIndex(1);
        sheet->review();
        ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
        ASSERT_NE(question, nullptr);
        question->confirmButton()->click();
        EXPECT_TRUE(waitUntil([&] {
            return shownSnack(list).startsWith(QString::fromLatin1(c.prefix));
        })) << shownSnack(list).toStdString();
        EXPECT_EQ(list->selection().size(), 1);
        if (c.status == 408)
            EXPECT_TRUE(waitUntil([&] {
                return retail.count("GET", u"/api/v1/inventory/receipts"_s) > reads &&
                       !container.read(receiptsProvider(list->filter())).isLoading();
            }));
        drainEvents();
    }
}

TEST_F(ReceiptsHistoryTest, AMoveWhoseAnswerIsLostIsOfferedAgainUnderItsKeyAndMovesOnce)
{
    ReceiptsHistoryList *list = showHistory(u"loc-11-main"_s);
    // The server moves the stock and its answer is lost; the reads after it fail too.
    int moves = 0;
    bool readsFail = false;
    retail.onFilter(
        "POST", kRelocatePath,
        [&](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++moves > 1)
                return next();
            next();
            readsFail = true;
            return FakeResponse::json(504, Json{{"message", "Gateway time-out"}});
        });
    retail.onFilter(
        "GET", u"/api/v1/inventory/receipts"_s,
        [&](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (readsFail)
                return FakeResponse::json(503, Json{{"message", "Unavailable"}});
            return next();
        });
    const ReceiptsFilter firstPage{u"loc-11-main"_s, 1, 50};
    const auto pageSettled = [&] {
        return !container.read(receiptsProvider(firstPage)).isLoading();
    };
    tick(list, u"rcpt-12"_s); // 7 of 10 left to move
    // The user's "move 2 to the back store": through the sheet when the list opens one.
    const auto moveTwo = [&] {
        const int sent = retail.count("POST", kRelocatePath);
        ASSERT_TRUE(list->correctButton()->isVisible());
        list->correctButton()->click();
        RelocateSheet *sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            sheet = list->findChild<RelocateSheet *>();
            if (sheet && !sheet->isVisible())
                sheet = nullptr;
            return sheet || retail.count("POST", kRelocatePath) > sent;
        }));
        if (sheet) {
            sheet->setAnimated(false);
            sheet->destinationField()->setCurrentIndex(1);
            sheet->quantityFields()[0]->setText(u"2"_s);
            sheet->review();
            ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
            ASSERT_NE(question, nullptr);
            question->confirmButton()->click();
        }
        ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kRelocatePath) > sent; }));
    };

    moveTwo();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(list).startsWith(u"Failed: "_s); }))
        << shownSnack(list).toStdString();
    ASSERT_TRUE(waitUntil(pageSettled));
    const int reads = retail.count("GET", u"/api/v1/inventory/receipts"_s);
    list->list()->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return retail.count("GET", u"/api/v1/inventory/receipts"_s) > reads && pageSettled();
    }));
    EXPECT_EQ(list->selection().size(), 1);
    EXPECT_EQ(list->correctButton()->text(), u"Retry move"_s) << "only the lost move may go again";

    readsFail = false;
    moveTwo();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(list) == u"Moved 2 units to Back store."_s; }))
        << shownSnack(list).toStdString();
    const QList<RecordedRequest> sent = retail.requests("POST", kRelocatePath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(sent[1].body, sent[0].body);
    EXPECT_TRUE(list->selection().isEmpty());
    // The history read since holds the one move.
    EXPECT_TRUE(waitUntil([&] {
        return subtitleOf(list, u"rcpt-12"_s)
            .endsWith(u"Moved 3 to Back store · Moved 2 to Back store"_s);
    })) << subtitleOf(list, u"rcpt-12"_s).toStdString();
    EXPECT_EQ(list->correctButton()->text(), u"Correct location"_s);
}

} // namespace
} // namespace kelvra::test
