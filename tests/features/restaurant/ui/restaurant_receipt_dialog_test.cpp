// The receipt dialog after a settling payment, offscreen over the demo bistro on loopback: no
// print by itself unless the restaurant prints receipts automatically on a thermal printer,
// one action at a time, a cancelled print dialog, a change of restaurant refused inside the
// dialog, the PDF saved under the receipt's name, the e-mail sent for the order, and the
// bistro's receipt being one page of PDF.

#include "features/restaurant/orders/ui/restaurant_receipt_dialog.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/ui/email_receipt_dialog.h"
#include "features/restaurant/ui/order_payment_fixture.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "support/recording_save_file_dialog.h"
#include "ui_common/save_file_dialog.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtPdf/QPdfDocument>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantReceiptDialogTest : public OrderPaymentFixture {
protected:
    RestaurantReceiptDialogTest()
    {
        setSaveFileDialogForTests(saver);
        host.resize(1024, 768);
        host.show();
    }
    ~RestaurantReceiptDialogTest() override
    {
        delete dialog;
        setSaveFileDialogForTests(nullptr);
    }

    // The dialog for the bistro's ro-1003, shown and past its automatic print.
    RestaurantReceiptCompletionDialog *show(bool offline = false)
    {
        RestaurantReceiptParams params;
        params.orderId = u"ro-1003"_s;
        params.orderNumber = u"1003"_s;
        params.restaurantId = bistroId();
        params.customerEmail = u"guest@example.mv"_s;
        params.isOffline = offline;
        dialog = new RestaurantReceiptCompletionDialog(container, params, &host);
        dialog->open();
        EXPECT_TRUE(waitUntil([&] { return !dialog->busy() && dialog->isVisible(); }));
        return dialog;
    }
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void waitIdle()
    {
        EXPECT_TRUE(waitUntil([&] { return !dialog->busy(); }));
    }

    QWidget host;
    QPointer<RestaurantReceiptCompletionDialog> dialog;
    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();
};

TEST_F(RestaurantReceiptDialogTest, PrintsOnlyWhenAskedUnlessTheProfileSendsItToTheThermalPrinter)
{
    // Automatic printing and a receipt printer, but the profile prints through the system.
    await(storeReceiptPrinter(container, restaurantTillPrinter(printer.port(), false), true));
    show();
    EXPECT_TRUE(papers->printed.isEmpty());
    EXPECT_FALSE(dialog->progressBar()->isVisible());
    EXPECT_FALSE(dialog->printedLabel()->isVisible());
    EXPECT_EQ(dialog->printButton()->text(), u"Print"_s);
    EXPECT_EQ(dialog->doneButton()->text(), u"No receipt / Done"_s);

    // A cancelled print dialog changes nothing; while a print runs nothing else starts.
    papers->answer = false;
    papers->gate.hold();
    click(dialog->printButton());
    ASSERT_EQ(papers->printed.size(), 1);
    EXPECT_FALSE(papers->printed.at(0).system) << "the profile chooses";
    EXPECT_TRUE(dialog->busy());
    EXPECT_TRUE(dialog->progressBar()->isVisible());
    for (QPushButton *button : {dialog->printButton(), dialog->emailButton(), dialog->shareButton(),
                                dialog->systemPrintButton()})
        EXPECT_FALSE(button->isEnabled());
    dialog->share();
    dialog->print(true);
    EXPECT_EQ(papers->printed.size(), 1);
    EXPECT_TRUE(papers->loaded.isEmpty());
    papers->gate.release();
    waitIdle();
    EXPECT_EQ(dialog->printButton()->text(), u"Print"_s);
    EXPECT_EQ(dialog->doneButton()->text(), u"No receipt / Done"_s);
    EXPECT_FALSE(dialog->error());

    papers->answer = true;
    click(dialog->systemPrintButton());
    waitIdle();
    ASSERT_EQ(papers->printed.size(), 2);
    EXPECT_TRUE(papers->printed.at(1).system);
    EXPECT_TRUE(dialog->printed());
    EXPECT_EQ(dialog->printButton()->text(), u"Print another copy"_s);
    EXPECT_EQ(dialog->doneButton()->text(), u"Done"_s);
    click(dialog->doneButton());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RestaurantReceiptDialogTest, AFailedActionIsSaidInsideAndTheDialogStaysUsable)
{
    show();
    struct Case {
        const char *name;
        QPushButton *button;
        std::function<void()> arrange;
        const char *error;
    } cases[] = {
        {"the printer is busy", dialog->printButton(),
         [this] {
             papers->failure = std::make_exception_ptr(
                 RestaurantOrderStateError(RestaurantDocumentService::busyMessage()));
         },
         "Payment is recorded. Receipt action failed: Another restaurant document is being "
         "printed."},
        {"the PDF does not come", dialog->shareButton(),
         [this] {
             papers->failure = std::make_exception_ptr(std::runtime_error("connection reset"));
         },
         "Payment is recorded. Receipt action failed: Could not update the order. Refresh it and "
         "retry."},
        {"another restaurant", dialog->shareButton(),
         [this] {
             papers->failure = nullptr;
             session->set(restaurantTillSession("bistro-two"));
         },
         "Payment is recorded. Receipt action failed: Restaurant changed. Open this receipt from "
         "its restaurant history."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        click(c.button);
        waitIdle();
        ASSERT_TRUE(dialog->errorLabel()->isVisible());
        EXPECT_EQ(dialog->errorLabel()->text(), QString::fromLatin1(c.error));
        EXPECT_TRUE(c.button->isEnabled());
        EXPECT_TRUE(dialog->doneButton()->isEnabled());
    }
    EXPECT_FALSE(dialog->printed());
    EXPECT_EQ(papers->loaded.size(), 1) << "nothing is loaded for another restaurant";
    saveOverHost(&host, dialog, u"restaurant_receipt_dialog_failed"_s);
}

TEST_F(RestaurantReceiptDialogTest, SharingSavesTheReceiptPdfAndEmailSendsItForTheOrder)
{
    show();
    click(dialog->shareButton());
    waitIdle();
    EXPECT_EQ(papers->loaded, QStringList{u"ro-1003"_s});
    ASSERT_EQ(saver->suggested, QStringList{u"receipt_1003.pdf"_s});
    QFile saved(saver->folder.filePath(u"receipt_1003.pdf"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), papers->pdf);
    EXPECT_FALSE(dialog->error());

    click(dialog->emailButton());
    EmailRestaurantReceiptDialog *email = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (email = shownTopLevel<EmailRestaurantReceiptDialog>()); }));
    EXPECT_TRUE(dialog->busy()) << "until the e-mail dialog has closed";
    EXPECT_EQ(email->addressField()->text(), u"guest@example.mv"_s);
    click(email->sendButton());
    EXPECT_TRUE(waitUntil([&] { return !dialog->busy(); }));
    const QList<RecordedRequest> sent =
        restaurant.requests("POST", u"/api/v1/orders/ro-1003/receipt/email"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).json()["email"], "guest@example.mv");
    EXPECT_FALSE(dialog->printed()) << "an e-mail marks nothing";
}

TEST_F(RestaurantReceiptDialogTest, TheBistrosReceiptIsOnePageOfPdf)
{
    QByteArray pdf =
        await(container.read(restaurantOrderApiProvider)->getReceiptPdf(u"ro-1003"_s, false));
    QBuffer buffer(&pdf);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(document.pageCount(), 1);
    EXPECT_TRUE(document.getAllText(0).text().contains(u"Order #1003"_s));
}

} // namespace
