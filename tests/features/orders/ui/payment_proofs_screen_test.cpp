// The payment proofs screen offscreen against the loopback backend: each proof with the
// buttons its status and the user's rights allow, only https links handed to the system, an
// approval that marks the order paid sent once however often pressed, and an upload with its
// file and transfer date.

#include "features/auth/state/auth_provider.h"
#include "features/orders/state/payment_proofs_provider.h"
#include "features/orders/ui/order_sheet_shell.h"
#include "features/orders/ui/payment_proofs_screen.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/theme/app_theme.h"
#include "support/backend_session_fixture.h"
#include "support/manual_animation_driver.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/file_picker.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kProofsScreenOrder = QStringLiteral("/api/v1/orders/:id");
const QString kProofsScreenList = QStringLiteral("/api/v1/orders/:id/payment-proofs");
const QString kProofsScreenApprove =
    QStringLiteral("/api/v1/orders/:id/payment-proofs/:proof/approve");
const QString kProofsScreenReject =
    QStringLiteral("/api/v1/orders/:id/payment-proofs/:proof/reject");

Json proofsScreenProof(const char *id, const char *status, Json url, const char *mime)
{
    return {
        {"id", id},
        {"verification_status", status},
        {"file_url", std::move(url)},
        {"original_name",
         std::string(id) + (std::string(mime) == "application/pdf" ? ".pdf" : ".png")},
        {"mime_type", mime},
        {"transfer_reference", "BML-0971"},
        {"transfer_date", "2024-03-05T00:00:00Z"},
        {"bank_account_to", "7730000123456"},
        {"amount", "98.5"},
        {"notes", ""},
        {"rejection_reason", std::string(status) == "rejected" ? Json("Amount differs") : Json()}};
}

Json proofsScreenList()
{
    return Json::array(
        {proofsScreenProof("P1", "pending", "https://files.example.test/p1.png", "image/png"),
         proofsScreenProof("P2", "approved", nullptr, "application/pdf"),
         proofsScreenProof("P3", "rejected", nullptr, "image/png"),
         proofsScreenProof("P4", "pending", "http://files.example.test/p4.png", "image/png"),
         proofsScreenProof("P5", "pending", "file:///etc/passwd", "text/plain")});
}

class ProofsScreenPicker final : public FilePicker {
public:
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString,
                                                    QStringList extensions) override
    {
        asked = extensions;
        co_return next;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate first, QDate last) override
    {
        range = {first, last};
        co_return date;
    }
    std::optional<PickedFile> next;
    std::optional<QDate> date;
    QStringList asked;
    QPair<QDate, QDate> range;
};

class PaymentProofsScreenTest : public BackendSessionFixture {
protected:
    PaymentProofsScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        setFilePickerForTests(picker);
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        signIn({"orders:write", "orders:payment_proof"});
        container.overrideProvider(externalUrlOpenerProvider, [this](Ref &) -> ExternalUrlOpener {
            return [this](const QUrl &url) {
                opened << url.toString();
                return true;
            };
        });
        retail.onJson("GET", kProofsScreenOrder,
                      {{"data",
                        {{"id", "O1"},
                         {"order_number", 971},
                         {"customer_name", "Hawwa Nadhira"},
                         {"financial_status", "pending"},
                         {"gateway", "bank_transfer"},
                         {"currency", "MVR"},
                         {"total_price", 98.5}}}});
        retail.onJson("GET", kProofsScreenList, {{"data", proofsScreenList()}});
        window.resize(1100, 820);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~PaymentProofsScreenTest() override
    {
        if (sheet)
            sheet->reject();
        drainEvents();
        setFilePickerForTests(nullptr);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions) { auth->set(retailStaffSession(std::move(permissions))); }
    PaymentProofsScreen *open()
    {
        closing.emplace(showPaymentProofsSheet(&window, container, QStringLiteral("O1")));
        sheet = window.findChild<BottomSheet *>(QStringLiteral("paymentProofsSheet"));
        animations.step(1s);
        animations.step(1s);
        auto *screen = sheet ? sheet->findChild<PaymentProofsScreen *>() : nullptr;
        EXPECT_TRUE(screen && waitUntil([&] {
                        return screen->cards().size() == 5 && screen->summaryCard();
                    }));
        return screen;
    }
    PaymentProofCard *card(PaymentProofsScreen *screen, const char *id)
    {
        for (PaymentProofCard *shown : screen->cards()) {
            if (shown->proofId() == QLatin1String(id))
                return shown;
        }
        return nullptr;
    }
    template<typename D> D *dialog(QWidget *owner, const char *name)
    {
        D *found = nullptr;
        waitUntil([&] {
            found = owner->findChild<D *>(QString::fromLatin1(name));
            return found && found->isVisible();
        });
        return found;
    }
    QString snackText()
    {
        const QString onWindow = shownSnack(&window);
        return onWindow.isEmpty() ? shownSnack(sheet) : onWindow;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ProofsScreenPicker> picker = std::make_shared<ProofsScreenPicker>();
    ManualAnimationDriver animations;
    QWidget window;
    QPointer<BottomSheet> sheet;
    std::optional<QCoro::Task<>> closing;
    QStringList opened;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(PaymentProofsScreenTest, EachProofShowsItsStatusAndOnlyHttpsLinksAreOpened)
{
    for (const AppTheme *theme : {&AppTheme::dark(), &AppTheme::light()}) {
        if (sheet)
            sheet->reject();
        drainEvents();
        applyTheme(*qApp, *theme);
        ASSERT_NE(open(), nullptr);
        drainEvents();
        EXPECT_FALSE(
            saveSnapshot(sheet, QStringLiteral("payment_proofs_") + theme->name()).isEmpty());
    }
    auto *screen = sheet->findChild<PaymentProofsScreen *>();
    EXPECT_EQ(screen->shell()->title(), QStringLiteral("Payment proofs \u00b7 #971"));
    const QStringList summary = shownTexts(screen->summaryCard());
    EXPECT_TRUE(summary.contains(QStringLiteral("PENDING")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Hawwa Nadhira")));
    EXPECT_TRUE(summary.contains(QStringLiteral("MVR 98.50")));
    EXPECT_TRUE(screen->uploadButton()->isVisible());

    PaymentProofCard *pending = card(screen, "P1");
    ASSERT_NE(pending, nullptr);
    const QStringList texts = shownTexts(pending);
    for (const char *text :
         {"P1.png", "PENDING", "BML-0971", "7730000123456", "98.50", "2024-03-05"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(texts.contains(QStringLiteral("Notes"))) << "empty notes show no row";
    ASSERT_NE(pending->approveButton(), nullptr);
    for (const char *reviewed : {"P2", "P3"}) {
        SCOPED_TRACE(reviewed);
        PaymentProofCard *done = card(screen, reviewed);
        EXPECT_EQ(done->approveButton(), nullptr);
        EXPECT_EQ(done->rejectButton(), nullptr);
        EXPECT_EQ(done->deleteButton(), nullptr);
        EXPECT_EQ(done->viewButton(), nullptr) << "no file link";
    }
    EXPECT_TRUE(shownTexts(card(screen, "P3")).contains(QStringLiteral("Amount differs")));

    QTest::mouseClick(pending->viewButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.first(), "https://files.example.test/p1.png");
    for (const char *refused : {"P4", "P5"}) {
        SCOPED_TRACE(refused);
        QTest::mouseClick(card(screen, refused)->viewButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return snackText() == "This file link cannot be opened."; }));
        EXPECT_EQ(opened.size(), 1) << "nothing launched";
    }
}

TEST_F(PaymentProofsScreenTest, AnApprovalThatMarksTheOrderPaidIsSentOnceWhilePressedAgain)
{
    retail.on("POST", kProofsScreenApprove,
              FakeResponse::json(
                  200, {{"data", proofsScreenProof("P1", "approved", nullptr, "image/png")}})
                  .withDelay(2s));
    PaymentProofsScreen *screen = open();
    ASSERT_NE(screen, nullptr);

    // A rejection without a reason (spaces) sends nothing.
    QTest::mouseClick(card(screen, "P1")->rejectButton(), Qt::LeftButton);
    auto *reject = dialog<QDialog>(screen, "rejectProofDialog");
    ASSERT_NE(reject, nullptr);
    QTest::keyClicks(reject->findChild<QLineEdit *>(QStringLiteral("proofRejectReason")),
                     QStringLiteral("   "));
    QTest::mouseClick(reject->findChild<QPushButton *>(QStringLiteral("proofRejectConfirm")),
                      Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(retail.count("POST", kProofsScreenReject), 0);

    QTest::mouseClick(card(screen, "P1")->approveButton(), Qt::LeftButton);
    auto *approve = dialog<QDialog>(screen, "approveProofDialog");
    ASSERT_NE(approve, nullptr);
    EXPECT_TRUE(approve->findChild<QCheckBox *>(QStringLiteral("proofMarkPaid"))->isChecked());
    QTest::mouseClick(approve->findChild<QPushButton *>(QStringLiteral("proofApproveConfirm")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kProofsScreenApprove) == 1; }));
    PaymentProofCard *running = card(screen, "P1");
    EXPECT_FALSE(running->approveButton()->isEnabled());
    EXPECT_FALSE(running->rejectButton()->isEnabled());
    EXPECT_FALSE(running->deleteButton()->isEnabled());
    EXPECT_TRUE(card(screen, "P4")->approveButton()->isEnabled()) << "other rows stay free";
    QTest::mouseClick(running->approveButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(screen->findChildren<QDialog *>(QStringLiteral("approveProofDialog")).size(), 0);

    const int loads = retail.count("GET", kProofsScreenList);
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return snackText() == "Approved"; }));
    EXPECT_EQ(retail.count("POST", kProofsScreenApprove), 1);
    const RecordedRequest sent = retail.requests("POST", kProofsScreenApprove).first();
    EXPECT_EQ(sent.json(), Json::parse(R"({"mark_order_paid":true})"));
    EXPECT_EQ(sent.path, "/api/v1/orders/O1/payment-proofs/P1/approve");
    EXPECT_TRUE(waitUntil([&] { return retail.count("GET", kProofsScreenList) == loads + 1; }))
        << "the list reloads";
}

TEST_F(PaymentProofsScreenTest, AnUploadCarriesTheFileAndTheTransferDate)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("slip.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png-bytes");
    file.close();
    clock.setNow(QDateTime(QDate(2024, 3, 10), QTime(9, 0), Qt::UTC));
    picker->next = PickedFile{path, QStringLiteral("slip.png"), 9};
    picker->date = QDate(2024, 3, 5);
    retail.onJson("POST", kProofsScreenList,
                  {{"data", proofsScreenProof("P9", "pending", nullptr, "image/png")}}, 201);

    PaymentProofsScreen *screen = open();
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(screen->uploadButton(), Qt::LeftButton);
    auto *upload = dialog<UploadProofDialog>(screen, "uploadProofDialog");
    ASSERT_NE(upload, nullptr);
    EXPECT_FALSE(upload->uploadButton()->isEnabled()) << "no file yet";
    QTest::mouseClick(upload->fileButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return upload->uploadButton()->isEnabled(); }));
    EXPECT_EQ(upload->fileButton()->text(), "slip.png");
    EXPECT_EQ(picker->asked, (QStringList{"jpg", "jpeg", "png", "webp", "pdf"}));
    QTest::mouseClick(upload->pickDateButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return shownTexts(upload).contains(QStringLiteral("2024-03-05")); }));
    EXPECT_EQ(picker->range.first, QDate(2023, 3, 11)) << "a year back";
    EXPECT_EQ(picker->range.second, QDate(2024, 3, 10)) << "never after today";
    QTest::keyClicks(upload->referenceField(), QStringLiteral(" TRF-55 "));
    QTest::keyClicks(upload->amountField(), QStringLiteral("12,5"));
    saveSnapshot(upload, QStringLiteral("payment_proofs_upload"));
    QTest::mouseClick(upload->uploadButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return snackText() == "Payment proof uploaded"; }));
    const RecordedRequest sent = retail.requests("POST", kProofsScreenList).first();
    EXPECT_TRUE(sent.body.contains("name=\"file\"; filename=\"slip.png\""));
    EXPECT_TRUE(sent.body.contains("png-bytes"));
    EXPECT_TRUE(sent.body.contains("name=\"transfer_date\"\r\n\r\n2024-03-05\r\n"));
    EXPECT_TRUE(sent.body.contains("name=\"transfer_reference\"\r\n\r\nTRF-55\r\n"));
    EXPECT_FALSE(sent.body.contains("name=\"amount\"")) << "12,5 is no number";
    EXPECT_FALSE(sent.header("Idempotency-Key").isEmpty());
}

TEST_F(PaymentProofsScreenTest, TheRightsDecideUploadAndReview)
{
    struct Case {
        QStringList permissions;
        bool upload;
        bool review;
    };
    const Case cases[] = {{{"orders:payment_proof"}, true, false}, {{"orders:write"}, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.permissions.join(u',').toStdString());
        if (sheet)
            sheet->reject();
        drainEvents();
        signIn(c.permissions);
        PaymentProofsScreen *screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->uploadButton()->isVisible(), c.upload);
        EXPECT_EQ(card(screen, "P1")->approveButton() != nullptr, c.review);
        EXPECT_NE(card(screen, "P1")->viewButton(), nullptr) << "viewing needs no right";
    }
    // A change of rights changes the buttons at once.
    signIn({"orders:write", "orders:payment_proof"});
    auto *screen = sheet->findChild<PaymentProofsScreen *>();
    EXPECT_TRUE(waitUntil([&] { return screen->uploadButton()->isVisible(); }));
}
