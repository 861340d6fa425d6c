// The proof sheet: nothing to upload without a file, a file over 10 MB refused unread, the
// fields the upload carries, and a failed upload kept open for a retry with the same key.

#include "features/register/ui/payment_proof_upload_sheet.h"

#include "data/api/endpoints/payment_proof_api.h"
#include "data/repositories/payment_proof_repository.h"
#include "features/register/ui/checkout_sheet_fixture.h"
#include "session/entries/payment_proof_provider.h"
#include "support/widget_snapshot.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kProofUploadPath = QStringLiteral("/api/v1/orders/o1/payment-proofs");

class ScriptedFilePicker final : public FilePicker {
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

class PaymentProofSheetTest : public CheckoutSheetFixture {
protected:
    void SetUp() override
    {
        CheckoutSheetFixture::SetUp();
        setFilePickerForTests(picker);
        container.overrideProvider(paymentProofRepositoryProvider, [this](Ref &) {
            return std::make_shared<PaymentProofRepository>(
                std::make_shared<PaymentProofApi>(client));
        });
    }
    void TearDown() override
    {
        setFilePickerForTests(nullptr);
        CheckoutSheetFixture::TearDown();
    }
    QString writeFile(const char *name, qint64 size)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
        return path;
    }
    // The value of one form field of a multipart body.
    static QByteArray fieldOf(const RecordedRequest &request, const QByteArray &name)
    {
        const QByteArray marker = "name=\"" + name + "\"";
        const qsizetype at = request.body.indexOf(marker);
        if (at < 0)
            return {};
        const qsizetype start = request.body.indexOf("\r\n\r\n", at) + 4;
        return request.body.mid(start, request.body.indexOf("\r\n--", start) - start);
    }

    std::shared_ptr<ScriptedFilePicker> picker = std::make_shared<ScriptedFilePicker>();
};

} // namespace

TEST_F(PaymentProofSheetTest, UploadWaitsForAFileAndRefusesOneOverTenMegabytesUnread)
{
    PaymentProofUploadSheet sheet(&window, container, 42.5, QStringLiteral("o1"));
    sheet.setAnimated(false);
    sheet.open();
    EXPECT_EQ(sheet.amountField()->text(), "42.50");
    sheet.referenceField()->setText("TRX-1");
    sheet.bankAccountField()->setText("7701");
    EXPECT_FALSE(sheet.uploadButton()->isEnabled()) << "every field filled, still no file";

    // The size decides before anything is read: the file named here does not even exist.
    picker->next = PickedFile{dir.filePath("missing.png"), "big.png", 11 * 1024 * 1024};
    sheet.pickGallery();
    drainEvents();
    EXPECT_EQ(picker->asked, QStringList({"jpg", "jpeg", "png", "webp"}));
    EXPECT_FALSE(sheet.file().has_value());
    EXPECT_FALSE(sheet.uploadButton()->isEnabled());
    bool refused = false;
    for (SnackBar *bar : sheet.findChildren<SnackBar *>())
        refused =
            refused || bar->text() == "This file is larger than 10 MB. Choose a smaller file.";
    EXPECT_TRUE(refused);
    EXPECT_EQ(backend.requests().size(), 0);

    const QString path = writeFile("slip.pdf", 2048);
    picker->next = PickedFile{path, "slip.pdf", 2048};
    sheet.pickFile();
    drainEvents();
    EXPECT_EQ(picker->asked, QStringList({"jpg", "jpeg", "png", "webp", "pdf"}));
    ASSERT_TRUE(sheet.file().has_value());
    EXPECT_TRUE(sheet.fileLabel()->text().contains("2.0 KB"));
    // A cancelled second pick keeps the first.
    picker->next.reset();
    sheet.pickFile();
    drainEvents();
    EXPECT_EQ(sheet.file()->name, "slip.pdf");
    EXPECT_TRUE(sheet.uploadButton()->isEnabled());

    // The picker offers the year up to the clock's today.
    const QDate today = clock.now().toLocalTime().date();
    picker->date = today.addDays(-3);
    sheet.pickDate();
    drainEvents();
    EXPECT_EQ(picker->range.second, today);
    EXPECT_LE(picker->range.first, today.addDays(-364));
    EXPECT_EQ(sheet.dateLabel()->text(), picker->date->toString(Qt::ISODate));
    saveSnapshot(&sheet, "sale_proof");
}

TEST_F(PaymentProofSheetTest, AFailedUploadStaysOpenAndTheRetryCarriesTheSameKeyAndFields)
{
    backend.onSequence("POST", kProofUploadPath,
                       {FakeResponse::json(503, Json{{"message", "Try later"}}),
                        FakeResponse::json(201, Json{{"data", {{"id", "p1"}}}})});
    PaymentProofUploadSheet *sheet =
        new PaymentProofUploadSheet(&window, container, std::nullopt, QStringLiteral("o1"));
    QPointer<PaymentProofUploadSheet> alive(sheet);
    sheet->setAnimated(false);
    sheet->open();
    EXPECT_TRUE(sheet->amountField()->text().isEmpty());
    const QString path = writeFile("slip.png", 64);
    picker->next = PickedFile{path, "slip.png", 64};
    sheet->pickFile();
    drainEvents();
    sheet->referenceField()->setText("  TRX-9 ");
    sheet->amountField()->setText("abc");
    sheet->notesField()->setPlainText("paid by cousin");
    picker->date = QDate(2026, 12, 14);
    sheet->pickDate();
    drainEvents();

    sheet->uploadButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count("POST", kProofUploadPath) == 1 && !sheet->uploading(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->uploadButton()->isEnabled());
    bool failed = false;
    for (SnackBar *bar : sheet->findChildren<SnackBar *>())
        failed = failed ||
                 (bar->text().startsWith("Upload failed: ") && bar->tone() == SnackBarTone::error);
    EXPECT_TRUE(failed);

    sheet->uploadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return sheet->uploaded(); }));
    const QList<RecordedRequest> sent = backend.requests("POST", kProofUploadPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    const RecordedRequest &last = sent[1];
    EXPECT_TRUE(last.body.contains("name=\"file\"; filename=\"slip.png\""));
    EXPECT_EQ(fieldOf(last, "transfer_reference"), "TRX-9");
    EXPECT_EQ(fieldOf(last, "transfer_date"), "2026-12-14");
    EXPECT_EQ(fieldOf(last, "notes"), "paid by cousin");
    EXPECT_FALSE(last.body.contains("name=\"amount\"")) << "a non-number is left out";
    EXPECT_FALSE(last.body.contains("name=\"bank_account_to\""));
    drainEvents();
    EXPECT_FALSE(alive && alive->isVisible());
    bool told = false;
    for (SnackBar *bar : window.findChildren<SnackBar *>())
        told = told || bar->text() == "Payment proof uploaded";
    EXPECT_TRUE(told);
    delete alive.data();
}

TEST_F(PaymentProofSheetTest, TheAmountGoesToTheCentAsTypedAndAFigureNoAmountReadsIsLeftOut)
{
    backend.on("POST", kProofUploadPath, FakeResponse::json(201, Json{{"data", {{"id", "p1"}}}}));
    const QString path = writeFile("slip.png", 64);
    const std::pair<const char *, const char *> cases[] = {
        {" 12.5 ", "12.5"}, {"1e3", nullptr}, {"-5", nullptr}, {"12.995", nullptr}};
    for (const auto &[typed, sent] : cases) {
        SCOPED_TRACE(typed);
        PaymentProofUploadSheet sheet(&window, container, std::nullopt, QStringLiteral("o1"));
        sheet.setAnimated(false);
        sheet.open();
        picker->next = PickedFile{path, "slip.png", 64};
        sheet.pickFile();
        drainEvents();
        sheet.amountField()->setText(QString::fromLatin1(typed));
        const qsizetype before = backend.count("POST", kProofUploadPath);
        sheet.uploadButton()->click();
        ASSERT_TRUE(waitUntil([&] { return sheet.uploaded(); }));
        const QList<RecordedRequest> all = backend.requests("POST", kProofUploadPath);
        ASSERT_EQ(all.size(), before + 1);
        const RecordedRequest &last = all.last();
        if (sent)
            EXPECT_EQ(fieldOf(last, "amount"), QByteArray(sent));
        else
            EXPECT_FALSE(last.body.contains("name=\"amount\""));
    }
}
