#pragma once
// Payment proofs of an order as records. Failures reach the caller as raised; nothing is
// retried here (the dialogs retry with the key they made).

#include "data/api/endpoints/payment_proof_api.h"
#include "data/models/payment_proof_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class PaymentProofRepository {
public:
    explicit PaymentProofRepository(std::shared_ptr<PaymentProofApi> api);

    // The stored proof from the answer's "data" object; a missing object fails the call.
    QCoro::Task<PaymentProofModel> upload(QString orderId, PaymentProofUpload upload,
                                          QString idempotencyKey);
    // The object elements of "data" in answer order; anything else in it is skipped.
    QCoro::Task<QList<PaymentProofModel>> list(QString orderId);
    QCoro::Task<> remove(QString orderId, QString proofId);
    QCoro::Task<PaymentProofModel> reject(QString orderId, QString proofId, QString reason);
    QCoro::Task<PaymentProofModel> approve(bool markOrderPaid, QString orderId, QString proofId,
                                           QString idempotencyKey);

private:
    std::shared_ptr<PaymentProofApi> m_api;
};

} // namespace kelvra
