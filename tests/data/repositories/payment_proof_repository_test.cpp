// Payment proofs against a loopback backend: the upload form, the lists, and the keys that
// keep an upload or an approval from happening twice.

#include "data/api/endpoints/payment_proof_api.h"
#include "data/models/record_format_exception.h"
#include "data/repositories/payment_proof_repository.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kProofsPattern = QStringLiteral("/api/v1/orders/:id/payment-proofs");

// The parts of a multipart body in order: name and value (file contents for the file part).
QList<QPair<QString, QByteArray>> proofPartsOf(const RecordedRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9);
    QList<QPair<QString, QByteArray>> parts;
    qsizetype at = request.body.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = at + boundary.size();
        const qsizetype next = request.body.indexOf(boundary, start);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start + 2, next - start - 4);
        const qsizetype headerEnd = part.indexOf("\r\n\r\n");
        const QByteArray headers = part.left(headerEnd);
        const qsizetype nameAt = headers.indexOf("name=\"") + 6;
        const QString name =
            QString::fromUtf8(headers.mid(nameAt, headers.indexOf('"', nameAt) - nameAt));
        parts.append({name, part.mid(headerEnd + 4)});
        at = next;
    }
    return parts;
}

Json paymentProofRepoJson(const char *id, const char *status = "pending")
{
    return Json{{"id", id}, {"verification_status", status}};
}

class PaymentProofRepositoryTest : public BackendSessionFixture {
protected:
    PaymentProofRepository repository{std::make_shared<PaymentProofApi>(retailClient())};
};

} // namespace

TEST_F(PaymentProofRepositoryTest, UploadSendsTheFileFirstThenTheGivenFieldsInOrder)
{
    retail.onJson("POST", kProofsPattern, Json{{"data", paymentProofRepoJson("p1")}});
    PaymentProofUpload upload;
    upload.bytes = QByteArray("%PDF-1.4 receipt");
    upload.fileName = QStringLiteral("receipt.pdf");
    upload.amount = 150.5;
    upload.bankAccountTo = QStringLiteral("BML 7730");
    upload.notes = QString();
    upload.transferDate = QDateTime(QDate(2026, 3, 4), QTime(23, 45));
    upload.transferReference = QString();

    const PaymentProofModel stored =
        await(repository.upload(QStringLiteral("o1"), upload, QStringLiteral("key-1")));
    EXPECT_EQ(stored.id(), "p1");

    const RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(sent.path, "/api/v1/orders/o1/payment-proofs");
    EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const QList<QPair<QString, QByteArray>> expected{
        {QStringLiteral("file"), "%PDF-1.4 receipt"},
        {QStringLiteral("transfer_date"), "2026-03-04"},
        {QStringLiteral("bank_account_to"), "BML 7730"},
        {QStringLiteral("amount"), "150.5"},
    };
    EXPECT_EQ(proofPartsOf(sent), expected);
    EXPECT_TRUE(sent.body.contains("filename=\"receipt.pdf\"\r\nContent-Type: application/pdf"));

    // A retry of the same dialog sends the same key.
    await(repository.upload(QStringLiteral("o1"), upload, QStringLiteral("key-1")));
    const QList<RecordedRequest> uploads = retail.requests("POST", kProofsPattern);
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(uploads[0].header("Idempotency-Key"), "key-1");
    EXPECT_EQ(uploads[1].header("Idempotency-Key"), "key-1");
}

TEST_F(PaymentProofRepositoryTest, UploadReadsAFilePathAndRefusesWithoutAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slip.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png-bytes");
    file.close();

    retail.onJson("POST", kProofsPattern, Json{{"data", paymentProofRepoJson("p2")}});
    PaymentProofUpload upload;
    upload.filePath = path;
    upload.fileName = QStringLiteral("slip.png");
    upload.transferReference = QStringLiteral("TRX 9");
    await(repository.upload(QStringLiteral("o1"), upload, QStringLiteral("k")));
    const QList<QPair<QString, QByteArray>> expected{
        {QStringLiteral("file"), "png-bytes"},
        {QStringLiteral("transfer_reference"), "TRX 9"},
    };
    EXPECT_EQ(proofPartsOf(retail.lastRequest()), expected);

    const int before = retail.requests().size();
    PaymentProofUpload nothing;
    nothing.fileName = QStringLiteral("x.png");
    EXPECT_THROW(await(repository.upload(QStringLiteral("o1"), nothing, QStringLiteral("k"))),
                 AppException);
    EXPECT_EQ(retail.requests().size(), before);
    // The answer must hold the stored proof.
    retail.onJson("POST", kProofsPattern, Json{{"message", "Stored"}});
    EXPECT_ANY_THROW(await(repository.upload(QStringLiteral("o1"), upload, QStringLiteral("k"))));
}

TEST_F(PaymentProofRepositoryTest, ListKeepsOnlyProofObjectsInAnswerOrder)
{
    retail.onJson(
        "GET", kProofsPattern,
        Json{{"data",
              {paymentProofRepoJson("a"), "text", paymentProofRepoJson("b", "approved"), 3}}});
    const QList<PaymentProofModel> proofs = await(repository.list(QStringLiteral("o1")));
    ASSERT_EQ(proofs.size(), 2);
    EXPECT_EQ(proofs[0].id(), "a");
    EXPECT_TRUE(proofs[1].isApproved());

    retail.onJson("GET", kProofsPattern, Json::object());
    EXPECT_TRUE(await(repository.list(QStringLiteral("o1"))).isEmpty());
}

TEST_F(PaymentProofRepositoryTest, ReviewActionsSendTheirBodiesAndReadTheChangedProof)
{
    const QString proofPath = QStringLiteral("/api/v1/orders/:id/payment-proofs/:proof");
    retail.onJson("POST", proofPath + QStringLiteral("/approve"),
                  Json{{"data", paymentProofRepoJson("p1", "approved")}});
    retail.onJson("POST", proofPath + QStringLiteral("/reject"),
                  Json{{"data", paymentProofRepoJson("p1", "rejected")}});
    retail.on("DELETE", proofPath, FakeResponse::empty(204));

    const PaymentProofModel approved = await(repository.approve(
        false, QStringLiteral("o1"), QStringLiteral("p1"), QStringLiteral("ak")));
    EXPECT_TRUE(approved.isApproved());
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"mark_order_paid", false}}));
    EXPECT_EQ(retail.lastRequest().header("Idempotency-Key"), "ak");

    const PaymentProofModel rejected = await(repository.reject(
        QStringLiteral("o1"), QStringLiteral("p1"), QStringLiteral("Blurred photo")));
    EXPECT_TRUE(rejected.isRejected());
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"reason", "Blurred photo"}}));

    await(repository.remove(QStringLiteral("o1"), QStringLiteral("p 1")));
    EXPECT_EQ(retail.lastRequest().method, "DELETE");
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/orders/o1/payment-proofs/p%201");

    retail.onJson("POST", proofPath + QStringLiteral("/approve"), Json{{"data", nullptr}});
    EXPECT_THROW(await(repository.approve(true, QStringLiteral("o1"), QStringLiteral("p1"),
                                          QStringLiteral("ak"))),
                 RecordFormatException);
}
