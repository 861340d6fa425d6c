#include "data/api/endpoints/payment_proof_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "data/api/multipart_form.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QMimeDatabase>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool hasProofText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

RequestOptions proofKeyOptions(const QString &idempotencyKey)
{
    HttpHeaders headers;
    if (!idempotencyKey.isEmpty())
        headers.insert(kIdempotencyKeyHeader, idempotencyKey.toUtf8());
    return RequestOptions(headers);
}

// The file part and the transfer's details in the order the server documents.
MultipartForm proofForm(const PaymentProofUpload &upload)
{
    QByteArray content;
    if (upload.bytes) {
        content = *upload.bytes;
    } else if (upload.filePath && !upload.filePath->isEmpty()) {
        QFile file(*upload.filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw AppException(u"The file could not be read."_s);
        content = file.readAll();
    } else {
        throw AppException(u"Choose a file to upload."_s);
    }
    const QByteArray type = QMimeDatabase()
                                .mimeTypeForFile(upload.fileName, QMimeDatabase::MatchExtension)
                                .name()
                                .toUtf8();

    MultipartForm form;
    form.addFile(u"file"_s, upload.fileName, type, content);
    if (hasProofText(upload.transferReference))
        form.addField(u"transfer_reference"_s, *upload.transferReference);
    if (upload.transferDate)
        form.addField(u"transfer_date"_s,
                      upload.transferDate->toString(Qt::ISODate).section(u'T', 0, 0));
    if (hasProofText(upload.bankAccountTo))
        form.addField(u"bank_account_to"_s, *upload.bankAccountTo);
    if (upload.amount)
        form.addField(u"amount"_s,
                      QString::number(*upload.amount, 'f', QLocale::FloatingPointShortest));
    if (hasProofText(upload.notes))
        form.addField(u"notes"_s, *upload.notes);
    return form;
}

} // namespace

PaymentProofApi::PaymentProofApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Calls go through the JSON call helper, which holds the client while a request runs.

QCoro::Task<Json> PaymentProofApi::upload(QString orderId, PaymentProofUpload upload,
                                          QString idempotencyKey)
{
    const QString path = ApiConstants::orderPaymentProofs(orderId);
    MultipartForm form = proofForm(upload);
    auto call =
        postJson(m_client, path, std::move(form), answerAsSent, proofKeyOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> PaymentProofApi::list(QString orderId)
{
    auto call = getJson(m_client, ApiConstants::orderPaymentProofs(orderId));
    co_return co_await std::move(call);
}

QCoro::Task<Json> PaymentProofApi::remove(QString orderId, QString proofId)
{
    auto call = deleteJson(m_client, ApiConstants::orderPaymentProof(orderId, proofId));
    co_return co_await std::move(call);
}

QCoro::Task<Json> PaymentProofApi::reject(QString orderId, QString proofId, QString reason)
{
    auto call = postJson(m_client, ApiConstants::orderPaymentProofReject(orderId, proofId),
                         Json{{"reason", reason.toStdString()}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> PaymentProofApi::approve(bool markOrderPaid, QString orderId, QString proofId,
                                           QString idempotencyKey)
{
    auto call = postJson(m_client, ApiConstants::orderPaymentProofApprove(orderId, proofId),
                         Json{{"mark_order_paid", markOrderPaid}}, answerAsSent,
                         proofKeyOptions(idempotencyKey));
    co_return co_await std::move(call);
}

} // namespace kelvra
