// The order history and an order's details offscreen against the demo bistro and its ten-day
// archive on loopback, with the program's document service and a receipt printer on loopback:
// the first load, paging and filters, the contract failure, reaching the details from a row
// through the router, the receipt's file name, and receipt actions refused after a restaurant
// switch that print, show and send nothing.

#include "features/restaurant/history/ui/order_history_details_screen.h"
#include "features/restaurant/history/ui/order_history_screen.h"

#include "features/restaurant/common/ui/document_preview_dialog.h"
#include "features/restaurant/common/ui/email_receipt_dialog.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "features/restaurant/state/restaurant_offline_till_fixture.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/recording_save_file_dialog.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtPdfWidgets/QPdfView>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class OrderHistoryScreenTest : public RestaurantOfflineTillFixture {
protected:
    OrderHistoryScreenTest()
    {
        store->set(u"auth_token_restaurant"_s, QString::fromLatin1(kDemoRestaurantToken));
        store->set(u"selected_restaurant_id"_s, bistroId());
        // The demo's finished orders are dated from the test's clock, as the screen's today is.
        registerDemoRestaurantHistoryRoutes(restaurant, clock.now());
        setSaveFileDialogForTests(saver);
        saver->into = u"chosen"_s;
        QDir().mkpath(saver->folder.filePath(saver->into));
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
    }
    ~OrderHistoryScreenTest() override
    {
        history.reset();
        details.reset();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setSaveFileDialogForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    OrderHistoryScreen *openHistory(int width = 1280)
    {
        history = std::make_unique<OrderHistoryScreen>(
            container,
            [this](const QString &id, const QString &number) { opened << id + u' ' + number; });
        history->resize(width, 820);
        history->show();
        EXPECT_TRUE(waitUntil([this] { return !history->controller().isLoading(); }));
        return history.get();
    }
    OrderHistoryDetailsScreen *openDetails(const QString &orderId, const QString &number)
    {
        details = std::make_unique<OrderHistoryDetailsScreen>(container, orderId, number,
                                                              [this] { ++backs; });
        details->resize(1280, 900);
        details->show();
        EXPECT_TRUE(waitUntil([this] { return details->bodyState() != u"loading"_s; }));
        return details.get();
    }
    QList<RecordedRequest> historyRequests() const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : restaurant.requests("GET", u"/api/v1/orders"_s))
            if (request.queryValue(u"history_only"_s) == u"true"_s)
                out << request;
        return out;
    }
    QDate todayDate() const { return clock.now().toLocalTime().date(); }
    // The id of yesterday's `serial`-th finished order in the bistro's book.
    QString archivedId(int serial) const
    {
        return u"rb-"_s + todayDate().addDays(-1).toString(u"yyMMdd"_s) + u'-' +
               QString::number(serial).rightJustified(3, u'0');
    }
    QString today() const { return todayDate().toString(Qt::ISODate); }
    void switchRestaurant() { session->set(restaurantTillSession("99")); }
    int receiptDownloads(const QString &orderId) const
    {
        return restaurant.count("GET", u"/api/v1/orders/"_s + orderId + u"/receipt/pdf"_s);
    }

    std::unique_ptr<OrderHistoryScreen> history;
    std::unique_ptr<OrderHistoryDetailsScreen> details;
    QStringList opened;
    int backs = 0;
    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();

private:
    QString m_sheet;
    QPalette m_palette;
};

// Lets rows added to a shown page show themselves before a picture is taken.
void orderHistoryDrawn()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Whether the preview has drawn a page's text yet (pages are rendered off the GUI thread).
bool orderHistoryPreviewHasInk(QWidget *view)
{
    const QImage image = render(view);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 60)
                return true;
    return false;
}

} // namespace

TEST_F(OrderHistoryScreenTest, TheFirstLoadAsksForTodaysFirstPageThenPagesThroughTheWeek)
{
    OrderHistoryScreen *screen = openHistory();
    ASSERT_EQ(historyRequests().size(), 1);
    EXPECT_EQ(historyRequests().at(0).rawQuery,
              ("history_only=true&from=" + today() + "&to=" + today() + "&page=1&per_page=25")
                  .toLatin1());
    EXPECT_EQ(screen->periodLabel()->text(),
              u"Completed and cancelled checks \u00b7 "_s + today() + u" - "_s + today());
    EXPECT_TRUE(screen->filters()->isVisible());
    EXPECT_FALSE(screen->filtersButton()->isVisible()) << "the wide layout shows the controls";

    QTest::mouseClick(screen->filters()->chip(u"Last 7 days"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    EXPECT_TRUE(screen->filters()->chip(u"Last 7 days"_s)->isChecked());
    EXPECT_EQ(historyRequests().last().queryValue(u"from"_s),
              todayDate().addDays(-6).toString(Qt::ISODate));
    // The archive's ten days fill pages of 25.
    screen->controller().applyCustomRange(todayDate().addDays(-10), todayDate());
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    EXPECT_TRUE(screen->filters()->chip(u"Custom range"_s)->isChecked());
    ASSERT_EQ(screen->listState(), u"rows"_s);
    EXPECT_EQ(screen->rowWidgets().size(), 25);
    ASSERT_TRUE(screen->pageLabel()->text().startsWith(u"Page 1 of "_s));
    const int pages = screen->pageLabel()->text().mid(10).toInt();
    ASSERT_GE(pages, 3);
    EXPECT_FALSE(screen->previousButton()->isEnabled());
    EXPECT_EQ(screen->previousButton()->toolTip(), u"Previous page"_s);
    orderHistoryDrawn();
    saveSnapshot(screen, u"restaurant_history"_s);

    // Text typed but not submitted goes with the next page.
    screen->searchField()->setText(u"T"_s);
    QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    EXPECT_EQ(historyRequests().last().queryValue(u"page"_s), u"2"_s);
    EXPECT_EQ(historyRequests().last().queryValue(u"search"_s), u"T"_s);
    screen->searchField()->clear();
    QTest::mouseClick(screen->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    EXPECT_EQ(screen->controller().pageNumber(), 1) << "a search starts again at page 1";
    for (int page = 1; page < pages; ++page) {
        QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    }
    EXPECT_EQ(screen->pageLabel()->text(), u"Page %1 of %1"_s.arg(pages));
    EXPECT_FALSE(screen->nextButton()->isEnabled());
    EXPECT_TRUE(screen->previousButton()->isEnabled());

    // Refresh keeps the page; a status choice goes back to page 1.
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    EXPECT_EQ(historyRequests().last().queryValue(u"page"_s), QString::number(pages));
    QComboBox *status = screen->filters()->statusBox();
    status->setCurrentIndex(status->findText(u"Cancelled"_s));
    Q_EMIT status->activated(status->currentIndex());
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    EXPECT_EQ(historyRequests().last().queryValue(u"page"_s), u"1"_s);
    EXPECT_EQ(historyRequests().last().queryValue(u"status"_s), u"cancelled"_s);
    ASSERT_FALSE(screen->rowWidgets().isEmpty());

    // A row reports its order.
    const QString first = screen->controller().orders().at(0).id();
    QTest::mouseClick(screen->rowWidgets().at(0), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.at(0).startsWith(first + u' '));
}

TEST_F(OrderHistoryScreenTest, TheNarrowLayoutFiltersInASheetAndAnActiveOrderShowsTheContract)
{
    OrderHistoryScreen *screen = openHistory(720);
    EXPECT_FALSE(screen->filters()->isVisible());
    ASSERT_TRUE(screen->filtersButton()->isVisible());
    EXPECT_EQ(screen->filtersButton()->text(), u"Filters"_s);
    screen->showFilterSheet();
    auto *sheet = waitForTopLevel<BottomSheet>();
    ASSERT_TRUE(sheet);
    sheet->setAnimated(false);
    auto *filters = sheet->findChild<OrderHistoryFilters *>();
    ASSERT_TRUE(filters);
    QTest::mouseClick(filters->chip(u"Last 7 days"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    EXPECT_TRUE(filters->chip(u"Last 7 days"_s)->isChecked()) << "the sheet redraws";
    auto *range = sheet->findChild<QLabel *>(u"orderHistorySheetRange"_s);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->text(), screen->controller().rangeText());
    EXPECT_EQ(screen->filtersButton()->text(), u"Filters \u2022"_s);
    QCoreApplication::processEvents();
    // Pictured once the panel has slid in.
    EXPECT_TRUE(
        waitUntil([&] { return sheet->panel()->geometry().bottom() == sheet->rect().bottom(); }));
    orderHistoryDrawn();
    saveOverHost(screen, sheet, u"restaurant_history_filters"_s);
    sheet->findChild<QPushButton *>(u"orderHistorySheetDone"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return !shownTopLevel<BottomSheet>(); }));
    ASSERT_FALSE(screen->rowWidgets().isEmpty());
    orderHistoryDrawn();
    saveSnapshot(screen, u"restaurant_history_narrow"_s);

    // A page holding an order still in service breaks the history's contract.
    restaurant.onFilter(
        "GET", u"/api/v1/orders"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (answer.body.contains("data") && !answer.body["data"].empty())
                answer.body["data"][0]["status"] = "sent";
            return answer;
        });
    const QString pages = screen->pageLabel()->text();
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    ASSERT_EQ(screen->listState(), u"error"_s);
    EXPECT_EQ(screen->errorLabel()->text(),
              u"The server returned active or unsupported orders for History. Deploy the "
              "matching restaurant backend and retry."_s);
    EXPECT_TRUE(screen->retryButton()->isVisible());
    EXPECT_FALSE(screen->nextButton()->isEnabled());
    EXPECT_EQ(screen->pageLabel()->text(), pages) << "the pager keeps its numbers";
    orderHistoryDrawn();
    saveSnapshot(screen, u"restaurant_history_contract"_s);
}

TEST_F(OrderHistoryScreenTest, ARowOfTheRegisteredPagePushesTheDetailsRouteAndBackReturns)
{
    RouterSettings settings;
    settings.routes = {Route::screen(u"/"_s, u"home"_s, u"OrderHistoryScreen"_s),
                       Route::screen(u"/restaurant/history/:id"_s,
                                     u"restaurantOrderHistoryDetails"_s,
                                     u"OrderHistoryDetailsScreen"_s)};
    settings.initialLocation = u"/"_s;
    Router router(settings);
    ScreenRegistry registry;
    addRestaurantScreens(registry, container);
    std::unique_ptr<QWidget> list(registry.createPage(router.stack().back(), router));
    auto *screen = qobject_cast<OrderHistoryScreen *>(list.get());
    ASSERT_TRUE(screen);
    screen->resize(1280, 820);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    screen->choosePeriod(u"Last 7 days"_s);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    ASSERT_FALSE(screen->rowWidgets().isEmpty());
    const RestaurantOrderModel order = screen->controller().orders().at(0);
    QTest::mouseClick(screen->rowWidgets().at(0), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(router.stack().size(), 2u);
    EXPECT_EQ(router.location(),
              u"/restaurant/history/"_s + order.id() + u"?number="_s + order.orderNumber());

    std::unique_ptr<QWidget> page(registry.createPage(router.stack().back(), router));
    auto *opened = qobject_cast<OrderHistoryDetailsScreen *>(page.get());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->titleLabel()->text(), u"Order #"_s + order.orderNumber());
    EXPECT_EQ(opened->bodyState(), u"loading"_s);
    ASSERT_TRUE(waitUntil([&] { return opened->bodyState() == u"order"_s; }));
    opened->backButton()->click();
    EXPECT_EQ(router.stack().size(), 1u);
    EXPECT_EQ(screen->controller().orders().at(0).id(), order.id()) << "the list is unchanged";
}

TEST_F(OrderHistoryScreenTest, TheDetailsShowTheOrderAndItsReceiptSavesUnderItsCleanName)
{
    restaurant.onFilter(
        "GET", u"/api/v1/orders/"_s + archivedId(1),
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.body["data"]["customer"] = Json{{"full_name", "Hussain Naseem"},
                                                   {"phone", "+9607712345"},
                                                   {"email", "hussain@example.mv"}};
            return answer;
        });
    OrderHistoryDetailsScreen *screen = openDetails(archivedId(1), u"../../701"_s);
    ASSERT_EQ(screen->bodyState(), u"order"_s);
    const QStringList texts = shownTexts(screen);
    for (const QString &expected :
         {u"Order summary"_s, u"Customer & service"_s, u"Items"_s, u"Payments"_s,
          u"Read-only order history"_s, u"Linked customer"_s,
          u"Refund actions remain in Payments. This check cannot be reopened or edited here."_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(screen->timelineBody()->isVisible()) << "the timeline starts collapsed";
    screen->timelineToggle()->click();
    EXPECT_TRUE(screen->timelineBody()->isVisible());
    orderHistoryDrawn();
    saveSnapshot(screen, u"restaurant_history_details"_s);
    screen->resize(720, 1000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->isWide());
    orderHistoryDrawn();
    saveSnapshot(screen, u"restaurant_history_details_narrow"_s);
    screen->resize(1280, 900);

    // The server's number names the title as sent and the file only by its clean part.
    screen->previewButton()->click();
    EXPECT_FALSE(screen->reprintButton()->isEnabled());
    EXPECT_EQ(screen->reprintButton()->text(), u"Printing..."_s);
    auto *preview = waitForTopLevel<RestaurantDocumentPreviewDialog>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->titleLabel()->text(), u"Receipt #../../701"_s);
    EXPECT_EQ(preview->fileName(), u"receipt_701.pdf"_s);
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "reprint=true");
    EXPECT_TRUE(waitUntil([&] { return orderHistoryPreviewHasInk(preview->view()); }));
    saveOverHost(screen, preview, u"restaurant_history_details_preview"_s);
    QTest::mouseClick(preview->saveButton(), Qt::LeftButton);
    const QDir chosen(saver->folder.filePath(u"chosen"_s));
    ASSERT_TRUE(waitUntil([&] { return chosen.exists(u"receipt_701.pdf"_s); }));
    EXPECT_EQ(chosen.entryList(QDir::Files), QStringList{u"receipt_701.pdf"_s});
    EXPECT_EQ(QDir(saver->folder.path()).entryList(QDir::Files), QStringList());
    QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !shownTopLevel<RestaurantDocumentPreviewDialog>(); }));
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    EXPECT_EQ(screen->reprintButton()->text(), u"Reprint receipt"_s);

    // The linked customer's address is proposed.
    screen->emailButton()->click();
    auto *dialog = waitForTopLevel<EmailRestaurantReceiptDialog>();
    ASSERT_TRUE(dialog);
    auto *field = dialog->findChild<QLineEdit *>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"hussain@example.mv"_s);
    dialog->close();
}

TEST_F(OrderHistoryScreenTest, DetailsWithoutPaymentsCannotBeShown)
{
    restaurant.onFilter(
        "GET", u"/api/v1/orders/"_s + archivedId(2),
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.body["data"].erase("payments");
            return answer;
        });
    OrderHistoryDetailsScreen *screen = openDetails(archivedId(2), u"702"_s);
    ASSERT_EQ(screen->bodyState(), u"error"_s);
    EXPECT_EQ(screen->errorLabel()->text(), u"Order details could not be loaded."_s);
    EXPECT_TRUE(screen->retryButton()->isVisible());
    EXPECT_FALSE(screen->reprintButton()->isVisible()) << "no receipt bar without the order";
}

TEST_F(OrderHistoryScreenTest, AReprintAfterARestaurantSwitchPrintsNothing)
{
    storeLoopbackPrinter(false);
    struct Case {
        const char *name;
        // Switches before the tap (0), during the download (1), never (2).
        int when;
        QString expected;
    };
    const Case cases[] = {
        {"switched before", 0,
         u"Receipt could not be printed: Restaurant changed. Reopen this receipt from the "
         "selected restaurant."_s},
        {"switched while downloading", 1,
         u"Receipt could not be printed: Restaurant changed. Reopen this document for the "
         "selected restaurant."_s},
        {"not switched", 2, u"Receipt sent to printer"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        session->set(restaurantTillSession());
        printer.clearReceived();
        OrderHistoryDetailsScreen *screen = openDetails(archivedId(3), u"703"_s);
        ASSERT_EQ(screen->bodyState(), u"order"_s);
        if (c.when == 1)
            restaurant.onFilter("GET", u"/api/v1/orders/"_s + archivedId(3) + u"/receipt/pdf"_s,
                                [this](const RecordedRequest &, const RouteParams &,
                                       const FakeBackend::Next &next) {
                                    switchRestaurant();
                                    return next();
                                });
        if (c.when == 0)
            switchRestaurant();
        const int downloads = receiptDownloads(archivedId(3));
        screen->reprintButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !shownSnack(screen).isEmpty(); }));
        EXPECT_EQ(shownSnack(screen), c.expected);
        ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
        EXPECT_EQ(receiptDownloads(archivedId(3)), downloads + (c.when == 0 ? 0 : 1));
        if (c.when == 2) {
            EXPECT_TRUE(waitUntil([&] { return !printer.receivedBytes().isEmpty(); }))
                << "the loopback printer takes a receipt";
        } else {
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            EXPECT_TRUE(printer.receivedBytes().isEmpty());
        }
        if (c.when == 0)
            orderHistoryDrawn();
        saveSnapshot(screen, u"restaurant_history_details_refused"_s);
        restaurant.clearRoutes();
        registerDemoRestaurantRoutes(restaurant);
        registerDemoRestaurantHistoryRoutes(restaurant, clock.now());
        details.reset();
    }
}

TEST_F(OrderHistoryScreenTest, APreviewOrEmailAfterARestaurantSwitchShowsAndSendsNothing)
{
    OrderHistoryDetailsScreen *screen = openDetails(archivedId(4), u"704"_s);
    ASSERT_EQ(screen->bodyState(), u"order"_s);
    // The switch comes while the PDF is on its way.
    restaurant.onFilter(
        "GET", u"/api/v1/orders/"_s + archivedId(4) + u"/receipt/pdf"_s,
        [this](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            switchRestaurant();
            return next();
        });
    screen->previewButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !shownSnack(screen).isEmpty(); }));
    EXPECT_EQ(shownSnack(screen),
              u"Receipt preview could not be loaded. Check the connection and retry."_s);
    EXPECT_FALSE(shownTopLevel<RestaurantDocumentPreviewDialog>());
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));

    // Still on the other restaurant: the e-mail is refused before any request.
    screen->emailButton()->click();
    auto *dialog = waitForTopLevel<EmailRestaurantReceiptDialog>();
    ASSERT_TRUE(dialog);
    auto *field = dialog->findChild<QLineEdit *>();
    ASSERT_TRUE(field);
    field->setText(u"guest@example.mv"_s);
    QPushButton *send = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == u"Send receipt"_s)
            send = button;
    ASSERT_TRUE(send);
    send->click();
    ASSERT_TRUE(waitUntil([&] {
        return shownTexts(dialog).contains(
            u"Receipt could not be emailed. Check the connection and retry."_s);
    }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/"_s + archivedId(4) + u"/receipt/email"_s),
              0);
    dialog->close();
}

TEST_F(OrderHistoryScreenTest, ACustomRangeAsksForDaysAndACancelledPickerChangesNothing)
{
    OrderHistoryScreen *screen = openHistory();
    const QDate today = todayDate();
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "chosen" : "cancelled");
        const qsizetype asked = historyRequests().size();
        QTest::mouseClick(screen->filters()->chip(u"Custom range"_s), Qt::LeftButton);
        auto *picker = waitForTopLevel<DateRangeDialog>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->startEdit()->minimumDate(), QDate(2000, 1, 1));
        EXPECT_EQ(picker->endEdit()->maximumDate(), today);
        if (!accept) {
            picker->reject();
            orderHistoryDrawn();
            EXPECT_EQ(historyRequests().size(), asked) << "nothing loads";
            EXPECT_TRUE(screen->filters()->chip(u"Today"_s)->isChecked());
            continue;
        }
        picker->startEdit()->setDate(today.addDays(-3));
        picker->endEdit()->setDate(today.addDays(-1));
        picker->accept();
        ASSERT_TRUE(waitUntil([&] { return historyRequests().size() == asked + 1; }));
        EXPECT_EQ(historyRequests().last().queryValue(u"from"_s),
                  today.addDays(-3).toString(Qt::ISODate));
        EXPECT_EQ(historyRequests().last().queryValue(u"to"_s),
                  today.addDays(-1).toString(Qt::ISODate));
        EXPECT_TRUE(screen->filters()->chip(u"Custom range"_s)->isChecked());
    }
    // A preset afterwards replaces the range.
    QTest::mouseClick(screen->filters()->chip(u"Yesterday"_s), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLoading(); }));
    EXPECT_EQ(screen->controller().rangeText(), today.addDays(-1).toString(Qt::ISODate) + u" - "_s +
                                                    today.addDays(-1).toString(Qt::ISODate));
}
