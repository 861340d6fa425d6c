#pragma once
// Payment proofs of an order on the retail backend: upload (multipart), list, delete,
// reject and approve. Answers come back whole; failures are the client's own.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// What an upload sends. The file comes from `bytes` when given, else from `filePath`; either
// way the part carries `fileName`. Optional texts that are empty are left out.
struct PaymentProofUpload {
    std::optional<QString> filePath;
    std::optional<QByteArray> bytes;
    QString fileName;
    std::optional<double> amount;
    std::optional<QString> bankAccountTo;
    std::optional<QString> notes;
    std::optional<QDateTime> transferDate; // only its date is sent
    std::optional<QString> transferReference;
};

class PaymentProofApi {
public:
    explicit PaymentProofApi(std::shared_ptr<ApiClient> client);

    // `idempotencyKey` is made once per upload dialog and resent on every retry, so a retry
    // after a lost answer does not store the proof twice. Fails before any request when the
    // upload has neither bytes nor a readable file.
    QCoro::Task<Json> upload(QString orderId, PaymentProofUpload upload, QString idempotencyKey);
    QCoro::Task<Json> list(QString orderId);
    QCoro::Task<Json> remove(QString orderId, QString proofId);
    QCoro::Task<Json> reject(QString orderId, QString proofId, QString reason);
    // The key as for upload: approving can mark the order paid, which must happen once.
    QCoro::Task<Json> approve(bool markOrderPaid, QString orderId, QString proofId,
                              QString idempotencyKey);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
