// The outcome dialog of a recorded sale off screen: what it shows online and offline, the
// print through the print service, the e-receipt dialog under one request id per order and
// channel, the way back; the open-session question and the checkout's error banner.

#include "features/register/ui/payment_proof_upload_sheet.h"
#include "features/register/ui/sale_outcome_dialog.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/navigation/state/router_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/pos_receipt_dialog.h"
#include "features/register/ui/sale_submission_ui.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "services/printing/system_printing.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

class SaleOutcomePrinting final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override
    {
        co_return QList<SystemPrinterInfo>{};
    }
    QCoro::Task<bool> printWithDialog(QByteArray pdf, QString jobName, ReceiptPageFormat) override
    {
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        jobs << jobName;
        co_return true;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }
    QStringList jobs;
};

ReceiptData saleOutcomeTestReceipt()
{
    return ReceiptData({.orderNumber = "#1003",
                        .date = QDateTime(QDate(2026, 12, 15), QTime(9, 30)),
                        .storeName = "Mart",
                        .items = {ReceiptItem({.title = "Tea",
                                               .quantity = 1,
                                               .unitPrice = Money::fromReal(42.5),
                                               .lineTotal = Money::fromReal(42.5)})},
                        .subtotal = Money::fromReal(42.5),
                        .total = Money::fromReal(42.5),
                        .paymentMethod = "Cash",
                        .amountPaid = Money::fromReal(50),
                        .changeAmount = Money::fromReal(7.5),
                        .customerName = "Aisha",
                        .customerEmail = "aisha@shop.mv",
                        .currency = "MVR"});
}

SaleOutcome saleOutcomeTestSale(bool offline)
{
    SaleOutcome outcome;
    outcome.orderId = offline ? u"6f1c2d3e-0000-4000-8000-000000000001"_s : u"ord-1003"_s;
    outcome.orderNumber = offline ? u"OFF-482913"_s : u"#1003"_s;
    outcome.changeCents = 750;
    outcome.isOffline = offline;
    outcome.receipt = saleOutcomeTestReceipt();
    outcome.currency = u"MVR"_s;
    return outcome;
}

class SaleOutcomeDialogTest : public SessionRestoreFixture {
protected:
    SaleOutcomeDialogTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .user = UserModel({.id = "u7", .name = "Mina"}),
                                          .selectedStore = StoreModel({.id = "S1", .name = "Mart"}),
                                          .staff = StaffModel({.id = "st3", .name = "Ali"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        applyTheme(*qApp, AppTheme::light());
        container.overrideProvider(
            systemPrintingProvider,
            [this](Ref &) -> std::shared_ptr<SystemPrinting> { return printing; });
        // The store's receipt settings as cached; nothing is read from the server.
        container.read(connectivityServiceProvider)->setForcedOffline(true);
        container.notifier(forcedOfflineModeProvider)->set(true);
        await(container.read(databaseProvider)
                  ->cacheDao()
                  .set(u"receipt_settings_retail_S1"_s,
                       QString::fromUtf8(json::dump(Json{{"receipt",
                                                          {{"digital_receipt_enabled", true},
                                                           {"email_enabled", true},
                                                           {"sms_enabled", false}}}}))));
        await(container.notifier(receiptSettingsProvider)->initialized());
        model.updateSections(
            [](CheckoutModel::Sections &s) { s.lastReceipt = saleOutcomeTestReceipt(); });
        window.resize(900, 760);
        window.show();
    }
    ~SaleOutcomeDialogTest() override
    {
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

    std::unique_ptr<SaleOutcomeDialog> open(bool offline,
                                            std::optional<double> transferTotal = std::nullopt)
    {
        SaleOutcome sale = saleOutcomeTestSale(offline);
        sale.transferTotal = transferTotal;
        auto dialog = std::make_unique<SaleOutcomeDialog>(&window, container, model,
                                                          std::move(sale), [this] { ++finished; });
        dialog->show();
        dialog->finishAnimation();
        return dialog;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<SaleOutcomePrinting> printing = std::make_shared<SaleOutcomePrinting>();
    CheckoutModel model;
    QWidget window;
    int finished = 0;

private:
    QString m_sheet;
    QPalette m_palette;
    QFont m_font;
};

} // namespace

TEST_F(SaleOutcomeDialogTest, ShowsTheSaleTheChangeAndTheChannelsTheStoreAllows)
{
    auto dialog = open(false);
    EXPECT_EQ(dialog->titleLabel()->text(), u"Payment Successful!"_s);
    EXPECT_TRUE(dialog->offlineBadge()->isHidden());
    EXPECT_EQ(dialog->orderLabel()->text(), u"Order #1003"_s);
    EXPECT_FALSE(dialog->changePanel()->isHidden());
    EXPECT_EQ(dialog->changeLabel()->text(), u"MVR 7.50"_s);
    EXPECT_TRUE(dialog->emailButton()->isEnabled());
    EXPECT_FALSE(dialog->textButton()->isEnabled());
    EXPECT_FALSE(dialog->channelsHint()->isHidden());
    EXPECT_EQ(dialog->width(), 400);
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"sale_outcome"_s).isEmpty());

    // Escape does not close it: the change stays in view.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->tasks().isIdle(); }));
    EXPECT_EQ(printing->jobs, QStringList{u"Receipt_#1003"_s});
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SaleOutcomeDialogTest, AnOfflineSaleCarriesItsBadge)
{
    auto dialog = open(true);
    EXPECT_FALSE(dialog->offlineBadge()->isHidden());
    EXPECT_EQ(dialog->orderLabel()->text(), u"Order OFF-482913"_s);
    const QStringList texts = [&] {
        QStringList all;
        for (QLabel *label : dialog->offlineBadge()->findChildren<QLabel *>())
            all << label->text();
        return all;
    }();
    EXPECT_TRUE(texts.contains(u"Saved Offline - Will sync when online"_s));
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"sale_outcome_offline"_s).isEmpty());
    QTest::mouseClick(dialog->noReceiptButton(), Qt::LeftButton);
    EXPECT_EQ(finished, 1);
}

// On a phone the receipt choices stand one under another, so none loses its label.
TEST_F(SaleOutcomeDialogTest, OnAPhoneTheReceiptChoicesStack)
{
    window.resize(360, 760);
    auto dialog = open(false);
    EXPECT_EQ(dialog->width(), 360);
    EXPECT_GT(dialog->textButton()->y(), dialog->emailButton()->y());
    EXPECT_GT(dialog->noReceiptButton()->y(), dialog->textButton()->y());
    for (QPushButton *button : {dialog->emailButton(), dialog->textButton()})
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
}

TEST_F(SaleOutcomeDialogTest, ATransferSaleOnlineOffersTheProofUploadWithTheTransferTotal)
{
    EXPECT_TRUE(open(false)->proofButton()->isHidden()) << "no transfer leg";
    EXPECT_TRUE(open(true, 20.0)->proofButton()->isHidden()) << "offline never uploads";
    auto dialog = open(false, 35.5);
    ASSERT_FALSE(dialog->proofButton()->isHidden());
    QTest::mouseClick(dialog->proofButton(), Qt::LeftButton);
    PaymentProofUploadSheet *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = dialog->findChild<PaymentProofUploadSheet *>();
        return sheet && sheet->isVisible();
    }));
    EXPECT_EQ(sheet->amountField()->text(), u"35.50"_s);
    sheet->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->tasks().isIdle(); }));
    EXPECT_TRUE(dialog->isVisible()) << "the outcome stays open under the sheet";
}

TEST_F(SaleOutcomeDialogTest, ReopeningAReceiptChannelRepeatsItsRequest)
{
    auto dialog = open(false);
    const auto receiptDialogKey = [&]() -> QString {
        PosReceiptDialog *receipt = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            receipt = dialog->findChild<PosReceiptDialog *>();
            return receipt && receipt->isVisible();
        }));
        if (!receipt)
            return {};
        const QString key = receipt->model().args().requestKey;
        EXPECT_EQ(receipt->model().args().initialRecipient, u"aisha@shop.mv"_s);
        EXPECT_EQ(receipt->model().args().orderId, u"ord-1003"_s);
        EXPECT_TRUE(waitUntil([&] { return !receipt->model().loading(); }));
        receipt->closeButton()->click();
        EXPECT_TRUE(waitUntil([&] { return dialog->tasks().isIdle(); }));
        return key;
    };
    dialog->sendDigitalReceipt(u"mail"_s);
    const QString first = receiptDialogKey();
    dialog->sendDigitalReceipt(u"mail"_s);
    EXPECT_EQ(receiptDialogKey(), first);
    EXPECT_EQ(model.sections().receiptRequestIds.value(u"ord-1003:mail"_s), first);
    EXPECT_EQ(first.size(), 36);
}

TEST_F(SaleOutcomeDialogTest, TheCashSessionQuestionAndTheErrorBanner)
{
    WidgetSaleSubmissionUi ui(&window, container, model);
    EXPECT_TRUE(ui.isShown());
    auto asking = ui.confirmOpenSession();
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        question = window.findChild<ConfirmDialog *>();
        return question && question->isVisible();
    }));
    EXPECT_EQ(question->windowTitle(), u"Open Session Required"_s);
    EXPECT_EQ(question->confirmButton()->text(), u"Open Session"_s);
    EXPECT_EQ(question->cancelButton()->text(), u"Cancel"_s);
    question->confirmButton()->click();
    EXPECT_TRUE(await(std::move(asking)));

    PaymentErrorBanner banner(&window);
    EXPECT_TRUE(banner.isHidden());
    banner.setMessage(u"Open a session before accepting cash payment."_s);
    EXPECT_FALSE(banner.isHidden());
    EXPECT_EQ(banner.message(), u"Open a session before accepting cash payment."_s);
    int closed = 0;
    QObject::connect(&banner, &PaymentErrorBanner::closeRequested, [&] { ++closed; });
    banner.closeButton()->click();
    EXPECT_EQ(closed, 1);
    banner.setMessage(std::nullopt);
    EXPECT_TRUE(banner.isHidden());
}

} // namespace kelvra::test

namespace kelvra::test {

TEST_F(SaleOutcomeDialogTest, DoneLeadsBackToTheRegisterOrHome)
{
    const std::shared_ptr<Router> router = container.read(routerProvider);
    router->go(u"/"_s);
    const QString home = router->location();
    ASSERT_NE(home, u"/payment"_s);
    router->push(u"/session/open"_s);
    router->push(u"/payment"_s);
    ASSERT_EQ(router->location(), u"/payment"_s);
    finishSaleNavigation(container);
    EXPECT_EQ(router->location(), u"/session/open"_s);

    router->go(u"/payment"_s);
    ASSERT_FALSE(router->canPop());
    finishSaleNavigation(container);
    EXPECT_EQ(router->location(), home);
}

} // namespace kelvra::test
