// The stock transfer screens offscreen against the demo store: the list's tabs, direction and
// paging, a new transfer from the picker to its page, and one transfer's steps with the
// receive sheet's partial receipt.

#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "features/inventory/ui/create_stock_transfer_screen.h"
#include "features/inventory/ui/inventory_paged_list.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/inventory/ui/inventory_transfers_screen.h"
#include "features/inventory/ui/stock_transfer_detail_screen.h"
#include "features/inventory/ui/variant_picker_dialog.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

QStringList transferRowTexts(InventoryPagedListFrame *list)
{
    QStringList out;
    for (QWidget *row : list->rows()) {
        out << row->findChild<QLabel *>(u"transferRowTitle"_s)->text() + u" | "_s +
                   row->findChild<QLabel *>(u"transferRowSubtitle"_s)->text() + u" | "_s +
                   row->findChild<QLabel *>(u"transferRowStatus"_s)->text();
    }
    return out;
}

QStringList transferButtonTexts(const QList<QPushButton *> &buttons)
{
    QStringList out;
    for (QPushButton *button : buttons)
        out << button->text();
    return out;
}

ConfirmDialog *transferConfirm()
{
    return waitForTopLevel<ConfirmDialog>();
}

class StockTransferScreensTest : public InventoryScreenFixture {
protected:
    void TearDown() override
    {
        closeScreens();
        router.reset();
        InventoryScreenFixture::TearDown();
    }

    QList<RecordedRequest> listRequests() const
    {
        return retail.requests("GET", u"/api/v1/stock-transfers"_s);
    }

    std::unique_ptr<Router> router = makeAppRouter({}, {}, u"/inventory/transfers"_s);
};

TEST_F(StockTransferScreensTest, TheListByTabAndDirection)
{
    auto *screen = hold(new InventoryTransfersScreen(container, router.get()));
    // Main floor's own transfers, outbound.
    ASSERT_TRUE(waitUntil([&] { return screen->list()->rows().size() == 3; }))
        << transferRowTexts(screen->list()).join(u'\n').toStdString();
    EXPECT_EQ(listRequests().last().rawQuery, "origin_location_id=loc-11-main&per_page=50&page=1");
    EXPECT_EQ(transferRowTexts(screen->list()).first(),
              u"TR-1004 | Main floor → Back store · 6 items | Received"_s);
    saveSnapshot(screen, u"transfers_list"_s);

    QTest::mouseClick(screen->inboundButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->list()->rows().size() == 7; }));
    EXPECT_EQ(listRequests().last().rawQuery,
              "destination_location_id=loc-11-main&per_page=50&page=1");
    screen->tabs()->setCurrentIndex(3);
    ASSERT_TRUE(waitUntil([&] { return screen->list()->rows().size() == 1; }));
    EXPECT_EQ(listRequests().last().rawQuery,
              "status=in_transit&destination_location_id=loc-11-main&per_page=50&page=1");
    EXPECT_EQ(transferRowTexts(screen->list()).first(),
              u"TR-1002 | Back store → Main floor · 10 items | In transit"_s);

    // A row opens its transfer.
    QWidget *row = screen->list()->rows().first();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EQ(router->location(), u"/inventory/transfers/tr-2"_s);
    // "New" opens the form; "Refresh" reads the list again.
    QTest::mouseClick(screen->newButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), u"/inventory/transfers/new"_s);
    const int before = int(listRequests().size());
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return int(listRequests().size()) == before + 1; }));
}

TEST_F(StockTransferScreensTest, ADirectionChangeOnALaterPageShowsPageOne)
{
    retail.on("GET", u"/api/v1/stock-transfers"_s, [](const RecordedRequest &request, auto) {
        const int page = request.queryValue(u"page"_s).toInt();
        Json row{{"id", "x-" + std::to_string(page)}, {"status", "draft"}};
        // No number and no destination: the id and "?" stand in.
        row["origin_location"] = {{"id", "loc-11-main"}, {"name", "Main floor"}};
        return FakeResponse::json(
            200, Json{{"data", Json::array({row})},
                      {"meta", {{"current_page", page}, {"last_page", 5}, {"total", 5}}}});
    });
    auto *screen = hold(new InventoryTransfersScreen(container, router.get()));
    // Once the working location is known the list asks for its outbound transfers.
    ASSERT_TRUE(waitUntil([&] {
        return !listRequests().isEmpty() &&
               listRequests().last().queryValue(u"origin_location_id"_s) == u"loc-11-main"_s &&
               screen->list()->rows().size() == 1;
    }));
    EXPECT_EQ(transferRowTexts(screen->list()).first(), u"x-1 | Main floor → ? | Draft"_s);
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(screen->list()->nextButton(), Qt::LeftButton);
        drainEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return screen->list()->page() == 3; }));
    screen->inboundButton()->click();
    EXPECT_TRUE(screen->isInbound());
    // The page-3 request may reach the fake after the inbound one, so look for the inbound ask.
    const auto inboundRequests = [&] {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : listRequests())
            if (!request.queryValue(u"destination_location_id"_s).isEmpty())
                out << request;
        return out;
    };
    ASSERT_TRUE(waitUntil([&] {
        return !inboundRequests().isEmpty() && screen->list()->page() == 1 &&
               !screen->list()->isLoadingShown() &&
               transferRowTexts(screen->list()) == QStringList{u"x-1 | Main floor → ? | Draft"_s};
    })) << screen->list()->page()
        << " " << listRequests().last().rawQuery.toStdString() << " "
        << transferRowTexts(screen->list()).join(u',').toStdString();
    ASSERT_EQ(inboundRequests().size(), 1);
    EXPECT_EQ(inboundRequests().first().queryValue(u"page"_s), u"1"_s);
    EXPECT_EQ(inboundRequests().first().queryValue(u"destination_location_id"_s), u"loc-11-main"_s);
}

TEST_F(StockTransferScreensTest, AnEmptyIdOpensNothing)
{
    retail.onJson("GET", u"/api/v1/stock-transfers"_s,
                  Json{{"data", Json::array({Json{{"id", ""}, {"status", "draft"}}})}});
    auto *screen = hold(new InventoryTransfersScreen(container, router.get()));
    ASSERT_TRUE(waitUntil([&] { return screen->list()->rows().size() == 1; }));
    QWidget *row = screen->list()->rows().first();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EQ(router->location(), u"/inventory/transfers"_s);

    const int asked = int(retail.requests().size());
    auto *detail = hold(new StockTransferDetailScreen(container, router.get(), QString()));
    drainEvents();
    EXPECT_TRUE(detail->messageLabel()->text().startsWith(u"Error: "_s));
    EXPECT_EQ(int(retail.requests().size()), asked);
}

TEST_F(StockTransferScreensTest, ThisBuildOffersTheTransfersEntries)
{
    const BuiltScreens built = BuiltScreens::ofThisBuild();
    for (const char *screen :
         {"InventoryTransfersScreen", "CreateStockTransferScreen", "StockTransferDetailScreen"})
        EXPECT_TRUE(built.contains(QLatin1String(screen))) << screen;
    EXPECT_TRUE(built.offers(*router, u"/inventory/transfers/new"_s));
    EXPECT_TRUE(built.offers(*router, u"/inventory/transfers/tr-1"_s));
}

class CreateStockTransferTest : public StockTransferScreensTest {
protected:
    CreateStockTransferScreen *showForm()
    {
        router->push(u"/inventory/transfers/new"_s);
        return hold(new CreateStockTransferScreen(
            container, router.get(),
            [this](QWidget *, ProviderContainer &, const PickedVariant &variant,
                   const QString &location) -> QCoro::Task<std::optional<TransferBatchChoice>> {
                batchAsks << variant.variantId + u'@' + location;
                return chosenBatch();
            }));
    }

    static QCoro::Task<std::optional<TransferBatchChoice>> chosenBatch()
    {
        co_return TransferBatchChoice{u"b-7"_s};
    }

    // Runs "Add item": picks the variant with `code` at the origin, then types `quantity`.
    void addLine(CreateStockTransferScreen *form, const QString &code, const QString &quantity)
    {
        QTest::mouseClick(form->addItemButton(), Qt::LeftButton);
        auto *picker = waitForTopLevel<VariantPickerDialog>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !picker->rows().isEmpty(); }));
        picker->searchField()->setText(code);
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        if (quantity.isEmpty())
            return;
        QDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() == u"transferQuantityDialog"_s && top->isVisible())
                    dialog = qobject_cast<QDialog *>(top);
            }
            return dialog != nullptr;
        }));
        auto *field = dialog->findChild<QLineEdit *>(u"transferQuantityField"_s);
        EXPECT_EQ(field->text(), u"1"_s);
        field->setText(quantity);
        QPointer<QDialog> asked(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"transferQuantityOk"_s),
                          Qt::LeftButton);
        drainEvents();
        if (asked && asked->isVisible()) {
            EXPECT_EQ(shownSnack(dialog), u"Enter a positive quantity."_s);
            dialog->reject();
            drainEvents();
        }
    }

    QStringList batchAsks;
};

TEST_F(CreateStockTransferTest, ADraftIsCreatedAndItsPageTakesTheFormsPlace)
{
    CreateStockTransferScreen *form = showForm();
    ASSERT_TRUE(waitUntil([&] { return form->originField()->count() > 1; }));
    // The working location is the origin; the destination list greys it out.
    EXPECT_EQ(form->originField()->currentText(), u"Main floor"_s);
    EXPECT_EQ(form->destinationField()->currentText(), QString());

    // Quantities that are no positive number keep the dialog open.
    for (const char *wrong : {"0", "-2", "abc", ""}) {
        SCOPED_TRACE(wrong);
        addLine(form, u"TF-185"_s,
                QString::fromLatin1(wrong).isEmpty() ? u" "_s : QString::fromLatin1(wrong));
        EXPECT_TRUE(form->lines().isEmpty());
    }
    batchAsks.clear();
    addLine(form, u"TF-185"_s, u"2.5"_s);
    ASSERT_EQ(form->lines().size(), 1);
    EXPECT_EQ(batchAsks, QStringList{u"v-2@loc-11-main"_s});
    EXPECT_EQ(form->lineCards().first()->findChild<QLabel *>(u"lineQuantity"_s)->text(), u"2.5"_s);
    EXPECT_FALSE(form->originField()->isEnabled()) << "the origin is fixed once a line exists";

    // The same variant again: its batch is asked, then it is refused before the quantity.
    addLine(form, u"TF-185"_s, QString());
    ASSERT_TRUE(waitUntil([&] { return batchAsks.size() == 2; }));
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(form) ==
               u"This variant is already in the transfer. Remove its line before replacing the "
               u"quantity."_s;
    }));
    EXPECT_EQ(form->lines().size(), 1);

    // The same origin and destination are refused.
    form->destinationField()->setCurrentIndex(form->destinationField()->findText(u"Main floor"_s));
    QTest::mouseClick(form->createButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(form) == u"Select different origin and destination locations"_s;
    }));
    form->destinationField()->setCurrentIndex(form->destinationField()->findText(u"Back store"_s));
    saveSnapshot(form, u"transfer_create"_s);
    QTest::mouseClick(form->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() != u"/inventory/transfers/new"_s; }));
    const RecordedRequest created = retail.requests("POST", u"/api/v1/stock-transfers"_s).last();
    EXPECT_EQ(created.body,
              R"({"origin_location_id":"loc-11-main","destination_location_id":"loc-11-back",)"
              R"("notes":null,"submit":false,"items":[{"variant_id":"v-2","quantity":2.5,)"
              R"("batch_id":"b-7"}]})");
    EXPECT_EQ(router->location(), u"/inventory/transfers/tr-11"_s);
    EXPECT_TRUE(waitUntil([&] { return shownSnack(form) == u"Transfer TR-1011 created"_s; }))
        << shownSnack(form).toStdString();
    // Back leaves the transfer's page for the list: the form is gone.
    ASSERT_TRUE(router->pop());
    EXPECT_EQ(router->location(), u"/inventory/transfers"_s);
}

TEST_F(CreateStockTransferTest, WithoutAnOriginNoLineAndWhileCreatingNoWayBack)
{
    container.notifier(inventoryLocationSelectionProvider)
        ->select(QString::fromLatin1(kAllInventoryLocations));
    CreateStockTransferScreen *form = showForm();
    ASSERT_TRUE(waitUntil([&] { return form->originField()->count() > 1; }));
    EXPECT_EQ(form->originField()->currentText(), QString()) << "all locations preset nothing";
    QTest::mouseClick(form->addItemButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil(
        [&] { return shownSnack(form) == u"Select the origin before adding products."_s; }));
    EXPECT_EQ(shownTopLevel<VariantPickerDialog>(), nullptr);

    // While the create runs, Back does nothing.
    form->originField()->setCurrentIndex(form->originField()->findText(u"Main floor"_s));
    form->destinationField()->setCurrentIndex(form->destinationField()->findText(u"Back store"_s));
    addLine(form, u"TF-185"_s, u"1"_s);
    ASSERT_EQ(form->lines().size(), 1);
    // Deleting every line frees the origin again.
    EXPECT_FALSE(form->originField()->isEnabled());
    QTest::mouseClick(form->lineCards().first()->findChild<QToolButton *>(u"removeLineButton"_s),
                      Qt::LeftButton);
    EXPECT_TRUE(form->lines().isEmpty());
    EXPECT_TRUE(form->originField()->isEnabled());
    addLine(form, u"TF-185"_s, u"1"_s);
    ASSERT_EQ(form->lines().size(), 1);
    retail.onFilter(
        "POST", u"/api/v1/stock-transfers"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = std::chrono::seconds(2);
            return answer;
        });
    QTest::mouseClick(form->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_FALSE(form->createButton()->isEnabled());
    EXPECT_FALSE(router->pop());
    EXPECT_EQ(router->location(), u"/inventory/transfers/new"_s);
    clock.advance(std::chrono::seconds(3));
    EXPECT_TRUE(waitUntil([&] { return router->location() == u"/inventory/transfers/tr-11"_s; }));
}

TEST_F(CreateStockTransferTest, ACreateWithoutAnAnswerIsSentAgainUnderItsKey)
{
    int attempts = 0;
    retail.onFilter(
        "POST", u"/api/v1/stock-transfers"_s,
        [&attempts](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++attempts == 1)
                return FakeResponse::json(504, Json{{"message", "Gateway time-out"}});
            return next();
        });
    CreateStockTransferScreen *form = showForm();
    ASSERT_TRUE(waitUntil([&] { return form->originField()->count() > 1; }));
    form->destinationField()->setCurrentIndex(form->destinationField()->findText(u"Back store"_s));
    addLine(form, u"TF-185"_s, u"3"_s);
    ASSERT_EQ(form->lines().size(), 1);
    QTest::mouseClick(form->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(form).startsWith(u"Failed: "_s); }));
    EXPECT_EQ(router->location(), u"/inventory/transfers/new"_s);
    EXPECT_EQ(form->lines().size(), 1) << "a failed create keeps every entry";
    QTest::mouseClick(form->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/inventory/transfers/tr-11"_s; }));
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/stock-transfers"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
}

TEST_F(CreateStockTransferTest, AFailedSettingsReadStopsTheLineWithItsText)
{
    retail.onJson("GET", u"/api/v1/inventory/settings"_s, Json{{"message", "Settings down"}}, 500);
    CreateStockTransferScreen *form = showForm();
    ASSERT_TRUE(waitUntil([&] { return form->originField()->count() > 1; }));
    addLine(form, u"TF-185"_s, QString());
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(form).startsWith(u"Unable to prepare transfer: "_s) &&
               shownSnack(form).contains(u"Settings down"_s);
    })) << shownSnack(form).toStdString();
    EXPECT_TRUE(form->lines().isEmpty());
    EXPECT_TRUE(batchAsks.isEmpty());
}

class StockTransferDetailTest : public StockTransferScreensTest {
protected:
    StockTransferDetailScreen *showDetail(const QString &id)
    {
        router->push(u"/inventory/transfers/"_s + id);
        auto *screen = hold(new StockTransferDetailScreen(container, router.get(), id));
        EXPECT_TRUE(waitUntil([&] { return screen->body() != nullptr; }));
        return screen;
    }

    ReceiveSheet *openSheet(StockTransferDetailScreen *screen)
    {
        QPushButton *receive = nullptr;
        for (QPushButton *button : screen->actionButtons()) {
            if (button->text() == u"Receive"_s)
                receive = button;
        }
        EXPECT_NE(receive, nullptr);
        if (!receive)
            return nullptr;
        QTest::mouseClick(receive, Qt::LeftButton);
        return waitForTopLevel<ReceiveSheet>();
    }
};

TEST_F(StockTransferDetailTest, ADraftIsSubmittedReadAgainAndAnotherDeleted)
{
    StockTransferDetailScreen *screen = showDetail(u"tr-3"_s);
    EXPECT_EQ(transferButtonTexts(screen->actionButtons()).join(u'|'),
              u"Submit|Cancel|Delete draft"_s);
    EXPECT_EQ(screen->body()->findChild<QLabel *>(u"transferStatusChip"_s)->text(), u"Draft"_s);
    const int reads = retail.count("GET", u"/api/v1/stock-transfers/tr-3"_s);

    // Dismissed: nothing is sent.
    QTest::mouseClick(screen->actionButtons()[0], Qt::LeftButton);
    ConfirmDialog *ask = transferConfirm();
    ASSERT_NE(ask, nullptr);
    ask->reject();
    drainEvents();
    EXPECT_TRUE(retail.requests("POST", u"/api/v1/stock-transfers/tr-3/submit"_s).isEmpty());

    QTest::mouseClick(screen->actionButtons()[0], Qt::LeftButton);
    ask = transferConfirm();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->confirmButton()->text(), u"Confirm"_s);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return screen->body() &&
               screen->body()->findChild<QLabel *>(u"transferStatusChip"_s)->text() == u"Pending"_s;
    }));
    EXPECT_EQ(retail.requests("POST", u"/api/v1/stock-transfers/tr-3/submit"_s).size(), 1);
    EXPECT_GT(retail.count("GET", u"/api/v1/stock-transfers/tr-3"_s), reads);
    EXPECT_EQ(transferButtonTexts(screen->actionButtons()).join(u'|'), u"Ship|Cancel"_s);
    EXPECT_TRUE(waitUntil([&] { return shownSnack(screen) == u"Submit successful"_s; }));

    // The other draft: deleted, and the page leaves.
    StockTransferDetailScreen *other = showDetail(u"tr-9"_s);
    QTest::mouseClick(other->actionButtons().last(), Qt::LeftButton);
    ask = transferConfirm();
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/inventory/transfers/tr-3"_s; }));
    EXPECT_EQ(retail.requests("DELETE", u"/api/v1/stock-transfers/tr-9"_s).size(), 1);
}

TEST_F(StockTransferDetailTest, APartialReceiptLeavesTheRestOutstanding)
{
    StockTransferDetailScreen *screen = showDetail(u"tr-2"_s);
    EXPECT_EQ(transferButtonTexts(screen->actionButtons()).join(u'|'), u"Receive"_s);
    EXPECT_EQ(screen->body()->findChild<QLabel *>(u"lineQuantity"_s)->text(), u"4/10"_s);
    saveSnapshot(screen, u"transfer_detail"_s);

    ReceiveSheet *sheet = openSheet(screen);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->fields().size(), 1);
    EXPECT_EQ(sheet->fields()[0]->text(), u"6"_s);
    EXPECT_FALSE(isUniform(QImage(saveSnapshot(sheet, u"transfer_detail_receive"_s))));
    sheet->fields()[0]->setText(u"7"_s);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(shownSnack(sheet),
              u"Enter a valid quantity between zero and the outstanding amount for each line."_s);
    EXPECT_TRUE(retail.requests("POST", u"/api/v1/stock-transfers/tr-2/receive"_s).isEmpty());

    sheet->fields()[0]->setText(u"2"_s);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return shownSnack(screen) ==
               u"Receipt recorded. Outstanding quantities remain in transit."_s;
    }));
    EXPECT_EQ(retail.requests("POST", u"/api/v1/stock-transfers/tr-2/receive"_s).last().body,
              R"({"received_quantities":{"tl-2":2}})");
    ASSERT_TRUE(waitUntil([&] {
        return screen->body() &&
               screen->body()->findChild<QLabel *>(u"lineQuantity"_s)->text() == u"6/10"_s;
    }));

    // The next sheet starts from what is left; "All zero" then "All full".
    sheet = openSheet(screen);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->fields()[0]->text(), u"4"_s);
    QTest::mouseClick(sheet->allZeroButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->fields()[0]->text(), u"0"_s);
    QTest::mouseClick(sheet->allFullButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->fields()[0]->text(), u"4"_s);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen) == u"Transfer fully received."_s; }));
    ASSERT_TRUE(waitUntil([&] {
        return screen->body() &&
               screen->body()->findChild<QLabel *>(u"transferStatusChip"_s)->text() ==
                   u"Received"_s;
    }));
    EXPECT_TRUE(screen->actionButtons().isEmpty());
}

TEST_F(StockTransferDetailTest, AnUncertainReceiptReadsTheOutstandingAmountsBeforeTheNextSheet)
{
    StockTransferDetailScreen *screen = showDetail(u"tr-2"_s);
    // The receipt lands on the server, but its answer is lost.
    retail.onFilter(
        "POST", u"/api/v1/stock-transfers/:id/receive"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            next();
            return FakeResponse::json(504, Json{{"message", "Gateway time-out"}});
        });
    ReceiveSheet *sheet = openSheet(screen);
    ASSERT_NE(sheet, nullptr);
    sheet->fields()[0]->setText(u"5"_s);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen).startsWith(u"Failed: "_s); }));
    // Read again: 9 of 10 arrived, so the next sheet offers the 1 left.
    ASSERT_TRUE(waitUntil([&] {
        return screen->body() &&
               screen->body()->findChild<QLabel *>(u"lineQuantity"_s)->text() == u"9/10"_s;
    }));
    sheet = openSheet(screen);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->fields()[0]->text(), u"1"_s);
    sheet->reject();
}

TEST_F(StockTransferDetailTest, AReceiptLostWithItsReReadIsOfferedAgainUnderItsKeyAndBookedOnce)
{
    StockTransferDetailScreen *screen = showDetail(u"tr-2"_s); // 4 of 10 received
    const QString receivePath = u"/api/v1/stock-transfers/tr-2/receive"_s;
    // The server books the first receipt and its answer is lost; the reads after it fail too.
    int receipts = 0;
    bool readsFail = false;
    retail.onFilter(
        "POST", u"/api/v1/stock-transfers/:id/receive"_s,
        [&](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (++receipts > 1)
                return next();
            next();
            readsFail = true;
            return FakeResponse::json(504, Json{{"message", "Gateway time-out"}});
        });
    retail.onFilter(
        "GET", u"/api/v1/stock-transfers/:id"_s,
        [&](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if (readsFail)
                return FakeResponse::json(503, Json{{"message", "Unavailable"}});
            return next();
        });
    const auto lineText = [&] {
        return screen->body() ? screen->body()->findChild<QLabel *>(u"lineQuantity"_s)->text()
                              : QString();
    };
    // The user's "receive 2": through the sheet when the screen opens one.
    const auto receiveTwo = [&] {
        const int sent = retail.count("POST", receivePath);
        ASSERT_EQ(screen->actionButtons().size(), 1);
        QTest::mouseClick(screen->actionButtons()[0], Qt::LeftButton);
        ReceiveSheet *sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            sheet = shownTopLevel<ReceiveSheet>();
            return sheet || retail.count("POST", receivePath) > sent;
        }));
        if (sheet) {
            sheet->fields()[0]->setText(u"2"_s);
            QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(waitUntil([&] { return retail.count("POST", receivePath) > sent; }));
    };

    receiveTwo();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen).startsWith(u"Failed: "_s); }));
    const int reads = retail.count("GET", u"/api/v1/stock-transfers/tr-2"_s);
    ASSERT_TRUE(waitUntil(
        [&] { return !container.read(stockTransferDetailProvider(u"tr-2"_s)).isLoading(); }));
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return retail.count("GET", u"/api/v1/stock-transfers/tr-2"_s) > reads &&
               !container.read(stockTransferDetailProvider(u"tr-2"_s)).isLoading();
    }));
    EXPECT_EQ(lineText(), u"4/10"_s) << "no read has told what the server holds";
    EXPECT_EQ(transferButtonTexts(screen->actionButtons()).join(u'|'), u"Retry receipt"_s)
        << "only the lost receipt may go again";

    readsFail = false;
    receiveTwo();
    ASSERT_TRUE(waitUntil([&] {
        return shownSnack(screen) ==
               u"Receipt recorded. Outstanding quantities remain in transit."_s;
    })) << shownSnack(screen).toStdString();
    const QList<RecordedRequest> sent = retail.requests("POST", receivePath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(sent[1].body, sent[0].body);
    EXPECT_TRUE(waitUntil([&] { return lineText() == u"6/10"_s; })) << lineText().toStdString();

    // Answered for certain: the next receipt starts from what is left.
    EXPECT_EQ(transferButtonTexts(screen->actionButtons()).join(u'|'), u"Receive"_s);
    ReceiveSheet *sheet = openSheet(screen);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->fields()[0]->text(), u"4"_s);
    sheet->reject();
}

TEST_F(StockTransferDetailTest, WithoutWriteNoActionAndALoadErrorSaysSo)
{
    container.overrideProvider(canWriteInventoryProvider, [](Ref &) { return false; });
    auto *screen = hold(new StockTransferDetailScreen(container, router.get(), u"tr-1"_s));
    ASSERT_TRUE(waitUntil([&] { return screen->body() != nullptr; }));
    EXPECT_TRUE(screen->actionButtons().isEmpty());

    auto *missing = hold(new StockTransferDetailScreen(container, router.get(), u"tr-404"_s));
    ASSERT_TRUE(waitUntil([&] { return !missing->messageLabel()->text().isEmpty(); }));
    EXPECT_TRUE(missing->messageLabel()->text().startsWith(u"Error: "_s));
    EXPECT_TRUE(missing->messageLabel()->text().contains(u"Stock transfer not found."_s));
}

} // namespace
} // namespace kelvra::test
