// The guest check's entries of the order screen offscreen against the demo bistro on loopback:
// the preview (the check, then its PDF, under "Check #" and a file name the server cannot steer
// out of the chosen folder), printing and what each outcome shows, the e-mail to the proposed
// address, a failed preview's log line and notice, and a flow that outlives its screen.

#include "features/restaurant/orders/ui/order_check_actions.h"

#include "features/restaurant/common/ui/document_preview_dialog.h"
#include "features/restaurant/common/ui/email_receipt_dialog.h"
#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "features/restaurant/state/order_entry_fixture.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/log_capture.h"
#include "support/recording_save_file_dialog.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtPdfWidgets/QPdfView>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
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

const QString kOrderCheckTestOrder = u"/api/v1/orders/ro-1001"_s;

// The newest message over `window`, or null when none.
SnackBar *orderCheckSnack(QWidget *window)
{
    const QList<SnackBar *> bars = window->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly);
    return bars.isEmpty() ? nullptr : bars.last();
}

// Whether the view has drawn a page's text yet (its pages are rendered off the GUI thread).
bool orderCheckHasInk(QWidget *view)
{
    const QImage image = render(view);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 60)
                return true;
    return false;
}

class OrderCheckActionsTest : public OrderEntryFixture {
protected:
    OrderCheckActionsTest()
    {
        router = orderEntryRouter();
        setSaveFileDialogForTests(saver);
        saver->into = u"chosen"_s;
        QDir().mkpath(saver->folder.filePath(saver->into));
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
    }
    ~OrderCheckActionsTest() override
    {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setSaveFileDialogForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // The bistro's open order ro-1001 on its table, with the check printed by this feature.
    TableOrderScreen *openOrder()
    {
        std::optional<TableModel> table;
        for (const TableModel &candidate : container.read(floorPlanProvider).tables)
            if (candidate.currentOrderId() == u"ro-1001"_s)
                table = candidate;
        EXPECT_TRUE(table) << "ro-1001 is seated at start";
        if (!table)
            return nullptr;
        RestaurantOrderEntryArgs args{*table, u"ro-1001"_s, std::nullopt};
        router->push(u"/restaurant/order/x"_s, args);
        TableOrderExtensions extensions;
        extensions.printCheck = printOrderCheck;
        screen = std::make_unique<TableOrderScreen>(container, *router, std::move(args),
                                                    std::move(extensions));
        screen->resize(1280, 900);
        screen->show();
        EXPECT_TRUE(waitUntil([this] {
            return screen->state().order().has_value() && !screen->state().showsProgress() &&
                   !container.read(restaurantMenuProvider).isLoading &&
                   !container.read(restaurantMenuProvider).items.isEmpty();
        }));
        QCoreApplication::processEvents();
        return screen.get();
    }
    // What the backend answers for ro-1001 with `changes` laid over it.
    void changeOrderAnswer(Json changes)
    {
        restaurant.onFilter(
            "GET", kOrderCheckTestOrder,
            [changes](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                FakeResponse answer = next();
                if (answer.status == 200 && answer.body.contains("data"))
                    for (const auto &[key, value] : changes.items())
                        answer.body["data"][key] = value;
                return answer;
            });
    }
    RestaurantDocumentPreviewDialog *waitForPreview()
    {
        return waitForTopLevel<RestaurantDocumentPreviewDialog>();
    }
    QStringList checkPaths() const
    {
        QStringList paths;
        for (const RecordedRequest &request : restaurant.requests())
            if (request.path.contains(u"/check"_s))
                paths << QString::fromLatin1(request.method) + u' ' + request.path;
        return paths;
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<TableOrderScreen> screen;
    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(OrderCheckActionsTest, ThePreviewReadsTheCheckThenItsPdfAndPrintsByTheRestaurantsSettings)
{
    ASSERT_TRUE(openOrder());
    restaurant.clearRequests();
    previewOrderCheck(*screen);
    RestaurantDocumentPreviewDialog *preview = waitForPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(checkPaths(), (QStringList{u"GET /api/v1/orders/ro-1001/check"_s,
                                         u"GET /api/v1/orders/ro-1001/checks/chk-ro-1001/pdf"_s}));
    EXPECT_EQ(preview->titleLabel()->text(), u"Check #1001"_s);
    EXPECT_EQ(preview->fileName(), u"check_1001.pdf"_s);
    ASSERT_TRUE(preview->printButton());
    EXPECT_EQ(preview->printButton()->toolTip(), u"Print using restaurant settings"_s);
    EXPECT_TRUE(preview->saveButton()->isEnabled());
    EXPECT_FALSE(preview->viewerPrintButton()) << "printing goes by the restaurant's settings";
    EXPECT_FALSE(preview->emailButton());
    EXPECT_TRUE(waitUntil([&] { return orderCheckHasInk(preview->view()); }));
    saveSnapshot(preview, u"order_check_preview"_s);

    // Printed from the preview, the outcome is said over it.
    QTest::mouseClick(preview->printButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return orderCheckSnack(preview) != nullptr; }));
    EXPECT_EQ(orderCheckSnack(preview)->text(), u"Check sent to printer"_s);
    ASSERT_EQ(documents->printed.size(), 1);
    EXPECT_EQ(documents->printed.at(0).document, RestaurantDocument::check);
    EXPECT_EQ(documents->printed.at(0).orderId, u"ro-1001"_s);
    EXPECT_EQ(documents->printed.at(0).orderNumber, u"1001"_s);

    QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return !shownTopLevel<RestaurantDocumentPreviewDialog>(); }));
}

TEST_F(OrderCheckActionsTest, AServerMadeNumberCannotSaveTheCheckOutsideTheChosenFolder)
{
    changeOrderAnswer(Json{{"order_number", "../../x"}});
    ASSERT_TRUE(openOrder());
    previewOrderCheck(*screen);
    RestaurantDocumentPreviewDialog *preview = waitForPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->titleLabel()->text(), u"Check #../../x"_s) << "shown as sent";
    EXPECT_EQ(preview->fileName(), u"check_x.pdf"_s);

    QTest::mouseClick(preview->saveButton(), Qt::LeftButton);
    const QDir chosen(saver->folder.filePath(u"chosen"_s));
    ASSERT_TRUE(waitUntil([&] { return chosen.exists(u"check_x.pdf"_s); }));
    EXPECT_EQ(saver->suggested, QStringList{u"check_x.pdf"_s});
    EXPECT_EQ(chosen.entryList(QDir::Files), QStringList{u"check_x.pdf"_s});
    EXPECT_EQ(QDir(saver->folder.path()).entryList(QDir::Files), QStringList())
        << "nothing above the chosen folder";
    QFile saved(chosen.filePath(u"check_x.pdf"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("%PDF-"));
}

TEST(OrderCheckFileNameTest, KeepsLettersDigitsUnderscoresAndDashesOfAtMost64)
{
    const struct {
        QString number;
        QString name;
    } cases[] = {
        {u"1001"_s, u"check_1001.pdf"_s},
        {u"A-12_b"_s, u"check_A-12_b.pdf"_s},
        {u"../../x"_s, u"check_x.pdf"_s},
        {u"..\\..\\C:x"_s, u"check_Cx.pdf"_s},
        {u"/etc/passwd"_s, u"check_etcpasswd.pdf"_s},
        {u"12 34.5\u00E9\u0000"_s, u"check_12345.pdf"_s},
        {QString(70, u'7'), u"check_"_s + QString(64, u'7') + u".pdf"_s},
        {u"../"_s + QString(70, u'a'), u"check_"_s + QString(64, u'a') + u".pdf"_s},
        {QString(), u"check_.pdf"_s},
    };
    for (const auto &c : cases) {
        const QString name = orderCheckFileName(c.number);
        EXPECT_EQ(name, c.name) << c.number.toStdString();
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\') || name.contains(u".."_s));
    }
}

TEST_F(OrderCheckActionsTest, PrintingSaysWhatTheHolderAnswered)
{
    ASSERT_TRUE(openOrder());
    ASSERT_TRUE(screen->orderPane()->printButton()) << "shown once check printing is there";
    const struct {
        bool answer;
        std::exception_ptr failure;
        std::optional<QString> shown;
        SnackBarTone tone;
    } cases[] = {
        {true, nullptr, u"Check sent to printer"_s, SnackBarTone::plain},
        {false, std::make_exception_ptr(AppException(u"Printer offline"_s)), u"Printer offline"_s,
         SnackBarTone::error},
        {false, nullptr, std::nullopt, SnackBarTone::plain},
    };
    for (const auto &c : cases) {
        documents->answer = c.answer;
        documents->failure = c.failure;
        const qsizetype printed = documents->printed.size();
        if (SnackBar *old = orderCheckSnack(screen->window()))
            delete old;
        QTest::mouseClick(screen->orderPane()->printButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil(
            [&] { return documents->printed.size() == printed + 1 && !current().isSaving; }));
        QCoreApplication::processEvents();
        SnackBar *shown = orderCheckSnack(screen->window());
        ASSERT_EQ(shown != nullptr, c.shown.has_value()) << c.shown.value_or(u"-"_s).toStdString();
        if (!shown)
            continue;
        EXPECT_EQ(shown->text(), *c.shown);
        EXPECT_EQ(shown->tone(), c.tone);
    }
}

TEST_F(OrderCheckActionsTest, TheEmailGoesToTheProposedAddressAndSaysCheckEmailed)
{
    const struct {
        Json customerEmail;
        Json guestEmail;
        const char *proposed;
    } cases[] = {
        {"ali@mail.mv", "guest@bistro.mv", "ali@mail.mv"},
        {nullptr, "guest@bistro.mv", "guest@bistro.mv"},
        {"", "guest@bistro.mv", "guest@bistro.mv"},
    };
    bool pictured = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.proposed);
        changeOrderAnswer(Json{{"customer_email", c.customerEmail}, {"guest_email", c.guestEmail}});
        ASSERT_TRUE(openOrder());
        restaurant.clearRequests();
        emailOrderCheck(*screen);
        EmailRestaurantReceiptDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] { return (dialog = shownTopLevel<EmailRestaurantReceiptDialog>()) != nullptr; }));
        EXPECT_EQ(dialog->windowTitle(), u"Email check"_s);
        EXPECT_EQ(dialog->addressField()->text(), QString::fromUtf8(c.proposed));
        if (!pictured) {
            saveOverHost(screen.get(), dialog, u"order_check_email"_s);
            pictured = true;
        }
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return orderCheckSnack(screen->window()) != nullptr; }));
        EXPECT_EQ(orderCheckSnack(screen->window())->text(), u"Check emailed"_s);
        const QList<RecordedRequest> sent =
            restaurant.requests("POST", u"/api/v1/orders/ro-1001/check/email"_s);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.at(0).json()["email"], c.proposed);
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OrderCheckActionsTest, AFailedPreviewLogsNoAddressOrBodyAndSaysTheCheckCouldNotBeLoaded)
{
    restaurant.onJson("GET", u"/api/v1/orders/:id/checks/:check/pdf"_s,
                      Json{{"message", "Renderer down"}, {"trace", "renderer-stack-7f3a"}}, 500);
    ASSERT_TRUE(openOrder());
    LogCapture log("kelvra.restaurant.order_check");
    previewOrderCheck(*screen);
    ASSERT_TRUE(waitUntil([&] { return orderCheckSnack(screen->window()) != nullptr; }));
    SnackBar *shown = orderCheckSnack(screen->window());
    EXPECT_EQ(shown->text(),
              u"Check preview could not be loaded. Check the connection and retry."_s);
    EXPECT_EQ(shown->tone(), SnackBarTone::error);
    EXPECT_FALSE(shownTopLevel<RestaurantDocumentPreviewDialog>());
    ASSERT_EQ(log.entries().size(), 1);
    const QString line = log.entries().at(0);
    EXPECT_TRUE(line.startsWith(u"Check preview failed: "_s)) << line.toStdString();
    EXPECT_TRUE(line.contains(u"500"_s)) << line.toStdString();
    for (const QString &hidden : {u"127.0.0.1"_s, u"/api/v1"_s, u"ro-1001"_s, u"renderer-stack"_s})
        EXPECT_FALSE(line.contains(hidden)) << line.toStdString();
}

TEST_F(OrderCheckActionsTest, FlowsEndSilentlyOnceTheScreenHasGone)
{
    ASSERT_TRUE(openOrder());
    const QString pdfPath = u"/api/v1/orders/ro-1001/checks/chk-ro-1001/pdf"_s;
    const int before = runningBackgroundTasks();
    previewOrderCheck(*screen);
    printOrderCheck(*screen);
    screen.reset();
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", pdfPath) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return runningBackgroundTasks() <= before; }));
    drainEvents();
    EXPECT_FALSE(shownTopLevel<RestaurantDocumentPreviewDialog>());
    EXPECT_EQ(documents->printed.size(), 1) << "the holder still prints: it outlives the screen";
}

} // namespace
