// The order sheet offscreen against the loopback backend: what opening it asks for, the lines
// and batches it shows, what a refund gave back of a line and of the payment, a failed reload,
// the return workflow buttons and the invoice and receipt documents.

#include "data/api/uncertain_outcome.h"
#include "data/repositories/order_repository.h"
#include "features/auth/state/auth_provider.h"
#include "features/navigation/state/router_provider.h"
#include "features/orders/state/order_detail_provider.h"
#include "features/orders/ui/order_detail_sheet.h"
#include "features/orders/ui/order_document_actions.h"
#include "features/orders/ui/order_fulfillment_groups.h"
#include "features/orders/ui/order_fulfillment_tile.h"
#include "features/orders/ui/order_line_item_tile.h"
#include "features/orders/ui/order_returns_section.h"
#include "features/orders/ui/order_timeline_section.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/file_save.h"
#include "services/connectivity_service.h"
#include "services/printing/system_printing.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/fake_network_state_source.h"
#include "support/manual_animation_driver.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kOrderSheetOne = QStringLiteral("/api/v1/orders/:id");
const QString kOrderSheetEvents = QStringLiteral("/api/v1/orders/:id/events");
const QString kOrderSheetFulfillments = QStringLiteral("/api/v1/orders/:id/fulfillments");
const QString kOrderSheetReturns = QStringLiteral("/api/v1/returns");
const QString kOrderSheetReturnStatus = QStringLiteral("/api/v1/returns/:id/status");
const QString kOrderSheetInvoice = QStringLiteral("/api/v1/orders/:id/invoice");

Json orderSheetJson(const char *customerName = "Mariyam Shifa")
{
    return {
        {"id", "O1"},
        {"order_number", 1042},
        {"customer_name", customerName},
        {"email", "shifa@example.test"},
        {"phone", "+960 777-1234"},
        {"financial_status", "paid"},
        {"is_paid", true},
        {"fulfillment_status", "unfulfilled"},
        {"source_name", "web"},
        {"currency", "MVR"},
        {"subtotal_price", 45.5},
        {"total_shipping", 0},
        {"total_tax", 2.5},
        {"total_price", 48},
        {"note", "Channel: WhatsApp\nLeave at the door"},
        {"shipping_address",
         {{"first_name", "Mariyam"},
          {"last_name", "Shifa"},
          {"address1", "Majeedhee Magu 12"},
          {"city", "Male"},
          {"country", "Maldives"}}},
        {"shipping_lines", Json::array({{{"title", "Express"}, {"price", 0}}})},
        {"line_items",
         Json::array({{{"id", "L1"},
                       {"title", "Basmati rice"},
                       {"quantity", 1.5},
                       {"price", 20},
                       {"subtotal", 30},
                       {"sku", " RICE-1 "},
                       {"product", {{"id", ""}, {"vendor", "Farm Co"}, {"product_type", "Grain"}}},
                       {"batch_allocations",
                        Json::array({{{"id", "A1"},
                                      {"batch_id", "BT1"},
                                      {"quantity", 0.5},
                                      {"batch", {{"id", "BT1"}, {"batch_number", "B12"}}}}})}},
                      {{"id", "L2"},
                       {"title", "Green tea"},
                       {"variant_title", "Default Title"},
                       {"quantity", 2},
                       {"price", 7.75},
                       {"subtotal", 15.5}}})},
        {"transactions",
         Json::array(
             {{{"kind", "sale"}, {"gateway", "cash"}, {"status", "success"}, {"amount", 48}}})}};
}

Json orderSheetEventsJson()
{
    return Json::array(
        {{{"id", "E1"},
          {"type", "order_adjustment"},
          {"metadata",
           {{"mode", "amend"},
            {"before", {{"total_price", 100}, {"currency", "MVR"}}},
            {"after",
             {{"total_price", 120},
              {"currency", "MVR"},
              {"items", Json::array({{{"title", "A"}, {"quantity", 1}},
                                     {{"title", "B"}, {"quantity", 2}},
                                     {{"title", "C"}, {"quantity", 1}}})}}}}}},
         {{"id", "E2"},
          {"type", "note_added"},
          {"description", "Called the customer"},
          {"is_customer_visible", false},
          {"metadata", {{"marked_by", "Ali"}, {"channel", "phone"}, {"empty", nullptr}}}}});
}

Json orderSheetReturnJson(const char *status)
{
    return {{"id", "R1"},
            {"return_number", "RET-0001"},
            {"order_id", "O1"},
            {"status", status},
            {"return_type", "refund"},
            {"reason", "Wrong size"},
            {"total_refund", 15.5},
            {"line_items", Json::array({{{"id", "RL1"},
                                         {"return_id", "R1"},
                                         {"order_line_item_id", "L2"},
                                         {"product_title", "Green tea"},
                                         {"quantity", 2},
                                         {"condition", "new"},
                                         {"total_price", 15.5}}})}};
}

Json orderSheetReturnsPage(const char *status)
{
    return {{"data", Json::array({orderSheetReturnJson(status)})},
            {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 100}, {"total", 1}}}};
}

// A print dialog the user closes without printing.
class OrderSheetDeclinedPrinting final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override { co_return {}; }
    QCoro::Task<bool> printWithDialog(QByteArray, QString, ReceiptPageFormat) override
    {
        ++dialogs;
        co_return false;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
    int dialogs = 0;
};

class OrderDetailSheetTest : public BackendSessionFixture {
protected:
    OrderDetailSheetTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        auth->set(retailStaffSession({"orders:write", "orders:refund"}));
        container.overrideProvider(networkStateSourceProvider, [this](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(network);
        });
        container.overrideProvider(connectivityProbeProvider, [](Ref &) {
            return ConnectivityService::Probe([]() -> QCoro::Task<bool> { co_return true; });
        });
        container.overrideProvider(systemPrintingProvider, [this](Ref &) {
            return std::static_pointer_cast<SystemPrinting>(printing);
        });
        container.overrideProvider(receiptPrinterPortProvider, [](Ref &) {
            return std::static_pointer_cast<ReceiptPrinterPort>(
                std::make_shared<NoReceiptPrinter>());
        });
        retail.onJson("GET", kOrderSheetOne, {{"data", orderSheetJson()}});
        retail.onJson("GET", kOrderSheetEvents, {{"data", orderSheetEventsJson()}});
        retail.onJson("GET", kOrderSheetFulfillments, {{"data", Json::array()}});
        retail.onJson("GET", kOrderSheetReturns, orderSheetReturnsPage("requested"));
        window.resize(1280, 800);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~OrderDetailSheetTest() override
    {
        closeSheet();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    OrderDetailSheet *open(const Json &order = orderSheetJson("Opened copy"))
    {
        sheet = showOrderDetailsSheet(&window, container, OrderModel::fromJson(order),
                                      [this](QByteArray bytes, QString name) -> QCoro::Task<> {
                                          // As the desktop saves it: into the chosen folder.
                                          saved << saveUniqueFile(folder.path(), name, bytes);
                                          co_return;
                                      });
        // The slide starts when the sheet is shown and moves from the next step on.
        animations.step(1s);
        animations.step(1s);
        return sheet ? sheet->findChild<OrderDetailSheet *>() : nullptr;
    }
    void closeSheet()
    {
        if (sheet)
            sheet->reject();
        drainEvents();
    }
    bool loaded(OrderDetailSheet *shown)
    {
        return waitUntil([&] {
            return shown->order().customerName() == QStringLiteral("Mariyam Shifa") &&
                   shown->returns()->tiles().size() == 1 &&
                   shown->timeline()->eventTiles().size() == 2;
        });
    }
    QString snackText() { return shownSnack(sheet); }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
    std::shared_ptr<OrderSheetDeclinedPrinting> printing =
        std::make_shared<OrderSheetDeclinedPrinting>();
    ManualAnimationDriver animations;
    QWidget window;
    QPointer<BottomSheet> sheet;
    QTemporaryDir folder;
    QStringList saved;

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(OrderDetailSheetTest, OpeningAsksOnceForEachPartAndShowsTheLinesWithTheirBatches)
{
    // The list and the route open the sheet through the shared opener.
    const OrderDetailsSheetOpener opener = container.read(orderDetailsSheetOpenerProvider);
    ASSERT_TRUE(opener);

    OrderDetailSheet *shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->numberLabel()->text(), "#1042");
    ASSERT_TRUE(loaded(shown));
    drainEvents();
    EXPECT_EQ(retail.count("GET", kOrderSheetOne), 1);
    EXPECT_EQ(retail.count("GET", kOrderSheetEvents), 1);
    EXPECT_EQ(retail.count("GET", kOrderSheetFulfillments), 1);
    EXPECT_EQ(retail.count("GET", kOrderSheetReturns), 1);
    EXPECT_EQ(retail.requests("GET", kOrderSheetEvents).first().rawQuery, "include_internal=1");

    const QList<OrderLineItemTile *> lines = shown->lineTiles();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->quantityBadge()->text(), "1.500");
    EXPECT_EQ(lines[0]->totalLabel()->text(), "MVR 30.00");
    EXPECT_EQ(lines[0]->metaLabel()->text(), "Farm Co · Grain · SKU RICE-1");
    ASSERT_EQ(lines[0]->chips().size(), 1);
    EXPECT_EQ(lines[0]->chips()[0]->text(), QStringLiteral("B12  \u00d70.50"));
    EXPECT_EQ(lines[0]->chips()[0]->toolTip(),
              QStringLiteral("Batch B12\nQty 0.50\nTap to open batch"))
        << "the batch page is built, so the chip says a tap opens it";
    EXPECT_FALSE(lines[0]->watchesCatalogue()) << "a line carrying its vendor and type";
    EXPECT_EQ(lines[1]->quantityBadge()->text(), "2");
    EXPECT_FALSE(lines[1]->variantLabel()->isVisibleTo(lines[1])) << "Default Title";

    EXPECT_EQ(shown->sectionLabels(),
              (QStringList{"Customer", "Shipping address", "Note", "Items", "Fulfillment locations",
                           "Payment", "Transactions", "Fulfillments", "Activity", "Returns"}));
    EXPECT_NE(shown->findChild<OrderFulfillmentGroups *>(), nullptr);
    const QStringList texts = shown->blockTexts();
    EXPECT_TRUE(texts.contains("Leave at the door")) << "the channel line is dropped";
    EXPECT_TRUE(texts.contains("Shipping · Express"));
    EXPECT_TRUE(texts.contains("Free"));
    EXPECT_TRUE(texts.contains("MVR 48.00"));
    const QList<OrderEventTile *> events = shown->timeline()->eventTiles();
    EXPECT_EQ(events[0]->title(), "Order items amended");
    EXPECT_EQ(events[0]->lines().first(),
              QStringLiteral(
                  "Total MVR 100.00 \u2192 MVR 120.00 \u00b7 1 \u00d7 A, 2 \u00d7 B, +1 more"));
    EXPECT_TRUE(events[1]->marksInternal());
    EXPECT_TRUE(events[1]->lines().contains("Channel: phone"));
    EXPECT_EQ(events[1]->lines().filter("Marked").size(), 0) << "marked_by gives no line";
    EXPECT_TRUE(events[1]->lines().last().startsWith(QStringLiteral("Ali \u00b7 ")))
        << "but names who did it";

    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        closeSheet();
        applyTheme(*qApp, *theme);
        OrderDetailSheet *again = open();
        ASSERT_TRUE(loaded(again));
        drainEvents();
        saveSnapshot(sheet, QStringLiteral("order_sheet_") + theme->name());
        auto *scroll = again->findChild<QScrollArea *>(QStringLiteral("orderSheetScroll"));
        again->returns()->tiles().first()->setExpanded(true);
        drainEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        drainEvents();
        saveSnapshot(sheet, QStringLiteral("order_sheet_timeline_") + theme->name());
    }

    closeSheet();
    EXPECT_FALSE(container.exists(orderDetailProvider(QStringLiteral("O1"))))
        << "closing drops the order's entries";
    EXPECT_FALSE(container.exists(orderEventsProvider(QStringLiteral("O1"))));
}

TEST_F(OrderDetailSheetTest, AFailedReloadKeepsTheLastGoodCopyAndSaysSo)
{
    Json changed = orderSheetJson();
    changed["financial_status"] = "partially_refunded";
    retail.onSequence("GET", kOrderSheetOne,
                      {FakeResponse::json(200, {{"data", orderSheetJson()}}),
                       FakeResponse::json(500, {{"message", "Server error"}})});
    OrderDetailSheet *shown = open();
    ASSERT_TRUE(loaded(shown));
    EXPECT_FALSE(shown->refreshNote()->isVisibleTo(shown));

    container.invalidate(orderDetailProvider(QStringLiteral("O1")));
    ASSERT_TRUE(waitUntil([&] { return shown->refreshNote()->isVisibleTo(shown); }));
    EXPECT_EQ(shown->refreshNote()->text(), "Could not refresh");
    EXPECT_EQ(shown->order().customerName(), QStringLiteral("Mariyam Shifa"))
        << "not the opened copy";
    EXPECT_TRUE(shown->blockTexts().contains("Mariyam Shifa"));
    EXPECT_FALSE(shown->blockTexts().contains("Opened copy"));
}

TEST_F(OrderDetailSheetTest, AReturnStatusIsSentOnceAndTheReturnsReload)
{
    retail.on("PATCH", kOrderSheetReturnStatus,
              FakeResponse::json(200, {{"data", orderSheetReturnJson("approved")}}).withDelay(2s));
    OrderDetailSheet *shown = open();
    ASSERT_TRUE(loaded(shown));
    OrderReturnTile *tile = shown->returns()->tiles().first();
    EXPECT_EQ(tile->statusChip()->text(), "Requested");
    EXPECT_EQ(tile->subtitleLabel()->text(), "Refund · 1 item(s) · MVR 15.50");
    tile->setExpanded(true);
    QStringList labels;
    for (QPushButton *button : tile->statusButtons())
        labels << button->text();
    ASSERT_EQ(labels, (QStringList{"Approved", "Declined", "Cancelled"}));

    retail.onJson("GET", kOrderSheetReturns, orderSheetReturnsPage("approved"));
    tile->statusButtons()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return retail.count("PATCH", kOrderSheetReturnStatus) == 1; }));
    EXPECT_FALSE(tile->statusButtons()[0]->isEnabled());
    tile->updateStatus(ReturnStatus::approved); // a second press while the first is out
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Marked approved"); }));
    EXPECT_EQ(retail.count("PATCH", kOrderSheetReturnStatus), 1);
    EXPECT_EQ(retail.requests("PATCH", kOrderSheetReturnStatus).first().path,
              "/api/v1/returns/R1/status");
    EXPECT_EQ(retail.requests("PATCH", kOrderSheetReturnStatus).first().json(),
              (Json{{"status", "approved"}}));
    ASSERT_TRUE(waitUntil([&] {
        const auto tiles = shown->returns()->tiles();
        return tiles.size() == 1 && tiles[0]->statusChip()->text() == QStringLiteral("Approved");
    }));
    EXPECT_EQ(retail.count("GET", kOrderSheetReturns), 2);
    EXPECT_TRUE(shown->returns()->tiles()[0]->isExpanded()) << "kept open across the reload";
    EXPECT_EQ(shown->returns()->tiles()[0]->statusButtons().size(), 2) << "shipped, received";
}

TEST_F(OrderDetailSheetTest, TheInvoiceIsSavedAsServedUnderACleanName)
{
    const QByteArray pdf("%PDF-1.4\n\x00\xff binary body\n%%EOF\n", 30);
    retail.on("GET", kOrderSheetInvoice, FakeResponse::raw(200, pdf, "application/pdf"));
    OrderDetailSheet *shown = open();
    ASSERT_TRUE(loaded(shown));
    shown->documentActions()->onDownloadInvoice();
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Invoice succeeded"); }));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(QFileInfo(saved[0]).fileName(), "invoice-1042.pdf");
    QFile file(saved[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), pdf);
    closeSheet();

    // No number: the id names the file, and a path in it stays inside the folder.
    Json unnumbered = orderSheetJson();
    unnumbered["id"] = "../x";
    unnumbered.erase("order_number");
    retail.onJson("GET", kOrderSheetOne, {{"data", unnumbered}});
    OrderDetailSheet *other = open(unnumbered);
    ASSERT_NE(other, nullptr);
    other->documentActions()->onDownloadInvoice();
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 2; }));
    EXPECT_EQ(QFileInfo(saved[1]).absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(QFileInfo(saved[1]).fileName(), "x.pdf");
}

TEST_F(OrderDetailSheetTest, APrinterThatAnswersFalseFailsTheReceiptWithItsReason)
{
    OrderDetailSheet *shown = open();
    ASSERT_TRUE(loaded(shown));
    shown->documentActions()->onPrintReceipt();
    EXPECT_TRUE(shown->documentActions()->isBusy());
    shown->documentActions()->onPrintInvoice(); // ignored while the receipt runs
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }, 10s));
    EXPECT_EQ(snackText(), "Print receipt failed: Exception: Printer unavailable");
    EXPECT_EQ(printing->dialogs, 1);
    EXPECT_EQ(retail.count("GET", kOrderSheetInvoice), 0);
    EXPECT_FALSE(shown->documentActions()->isBusy());

    // Each channel keeps its request key while the sheet stays open.
    OrderDocumentActions *actions = shown->documentActions();
    const QString text = actions->receiptRequestKey(QStringLiteral("O1"), QStringLiteral("sms"));
    EXPECT_EQ(actions->receiptRequestKey(QStringLiteral("O1"), QStringLiteral("sms")), text);
    EXPECT_NE(actions->receiptRequestKey(QStringLiteral("O1"), QStringLiteral("mail")), text);
}

} // namespace

// Each fulfilment record the server holds shows as its own tile in the timeline's card.
TEST_F(OrderDetailSheetTest, EachFulfilmentRecordShowsAsItsOwnTile)
{
    const Json record{{"id", "f-1"},
                      {"status", "success"},
                      {"tracking_company", "DHL"},
                      {"tracking_number", "TN1"},
                      {"created_at", "2026-12-15T07:30:00Z"}};
    Json second = record;
    second["id"] = "f-2";
    second["tracking_number"] = "TN2";
    retail.onJson("GET", kOrderSheetFulfillments, {{"data", Json::array({record, second})}});

    OrderDetailSheet *shown = open();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(loaded(shown));
    QList<OrderFulfillmentTile *> tiles;
    EXPECT_TRUE(waitUntil([&] {
        tiles = shown->findChildren<OrderFulfillmentTile *>();
        return tiles.size() == 2;
    }));
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->fulfillment().id(), "f-1");
    EXPECT_EQ(tiles[1]->fulfillment().id(), "f-2");
}

TEST_F(OrderDetailSheetTest, TheCustomerCardLeadsToTheCustomersPage)
{
    Json order = orderSheetJson();
    order["customer"] = {{"id", "C9"}, {"first_name", "Mariyam"}, {"last_name", "Shifa"}};
    retail.onJson("GET", kOrderSheetOne, {{"data", order}});
    OrderDetailSheet *shown = open(order);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(loaded(shown));
    drainEvents();
    auto *card = shown->findChild<QWidget *>(QStringLiteral("orderCustomerCard"));
    ASSERT_NE(card, nullptr);
    QWidget *entry = card->findChild<QFrame *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->cursor().shape(), Qt::PointingHandCursor) << "the detail page is built";
    QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
    drainEvents();
    EXPECT_EQ(container.read(routerProvider)->location(), QStringLiteral("/customers/C9"));
}

TEST_F(OrderDetailSheetTest, ARefundShowsOnItsLineAndOnThePaymentCard)
{
    registerDemoReturnRoutes(retail);
    registerDemoOrderRoutes(retail);
    const auto repository = container.read(orderRepositoryProvider);
    const QString orderId = QStringLiteral("ord-955"); // rice 80.00 and coconut oil 45.00
    await(repository->refundOrder(
        {.orderId = orderId,
         .lines = QList<RefundLineItem>{{QStringLiteral("ord-955-l2"), 1, true}},
         .reason = QStringLiteral("Damaged"),
         .amount = Money::fromCents(4815),
         .idempotencyKey = newIdempotencyKey()}));
    const std::optional<OrderModel> order = await(repository->getOrder(orderId));
    ASSERT_TRUE(order);

    OrderDetailSheet *shown = open(order->toJson());
    ASSERT_NE(shown, nullptr);
    const auto showsRefund = [&] {
        const QStringList texts = shown->blockTexts();
        return texts.contains(QStringLiteral("Refunded 1 · MVR 48.15")) &&
               texts.contains(QStringLiteral("Refunded · 1 item")) &&
               texts.contains(QStringLiteral("- MVR 48.15"));
    };
    EXPECT_TRUE(waitUntil(showsRefund)) << shown->blockTexts().join(u'|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown->returns()->tiles().size() == 1; }));
    EXPECT_EQ(shown->returns()->tiles().first()->statusChip()->text(), "Completed");
    drainEvents();
    auto *scroll = shown->findChild<QScrollArea *>(QStringLiteral("orderSheetScroll"));
    ASSERT_NE(scroll, nullptr);
    if (auto *items = scroll->widget()->findChild<QWidget *>(QStringLiteral("orderItemsCard")))
        scroll->verticalScrollBar()->setValue(items->mapTo(scroll->widget(), QPoint()).y() - 40);
    drainEvents();
    saveSnapshot(sheet, QStringLiteral("order_sheet_refunded_line"));
}
