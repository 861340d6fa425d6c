#include "data/repositories/payment_proof_repository.h"

#include "data/models/record_format_exception.h"

namespace kelvra {
namespace {

PaymentProofModel proofOfAnswer(const Json &body)
{
    const Json &data = json::member(body, "data");
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("payment proof answer: expected a data object"));
    return PaymentProofModel::fromJson(data);
}

} // namespace

PaymentProofRepository::PaymentProofRepository(std::shared_ptr<PaymentProofApi> api)
    : m_api(std::move(api))
{}

// Each operation holds the API in a local: the repository may go while a request runs.

QCoro::Task<PaymentProofModel>
PaymentProofRepository::upload(QString orderId, PaymentProofUpload upload, QString idempotencyKey)
{
    const auto api = m_api;
    const Json body =
        co_await api->upload(std::move(orderId), std::move(upload), std::move(idempotencyKey));
    co_return proofOfAnswer(body);
}

QCoro::Task<QList<PaymentProofModel>> PaymentProofRepository::list(QString orderId)
{
    const auto api = m_api;
    const Json body = co_await api->list(std::move(orderId));
    QList<PaymentProofModel> proofs;
    const Json &data = json::member(body, "data");
    if (!data.is_array())
        co_return proofs;
    for (const Json &element : data) {
        if (element.is_object())
            proofs.append(PaymentProofModel::fromJson(element));
    }
    co_return proofs;
}

QCoro::Task<> PaymentProofRepository::remove(QString orderId, QString proofId)
{
    const auto api = m_api;
    co_await api->remove(std::move(orderId), std::move(proofId));
}

QCoro::Task<PaymentProofModel> PaymentProofRepository::reject(QString orderId, QString proofId,
                                                              QString reason)
{
    const auto api = m_api;
    const Json body =
        co_await api->reject(std::move(orderId), std::move(proofId), std::move(reason));
    co_return proofOfAnswer(body);
}

QCoro::Task<PaymentProofModel> PaymentProofRepository::approve(bool markOrderPaid, QString orderId,
                                                               QString proofId,
                                                               QString idempotencyKey)
{
    const auto api = m_api;
    const Json body = co_await api->approve(markOrderPaid, std::move(orderId), std::move(proofId),
                                            std::move(idempotencyKey));
    co_return proofOfAnswer(body);
}

} // namespace kelvra
