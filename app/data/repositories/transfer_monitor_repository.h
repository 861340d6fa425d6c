#pragma once
// The bank-transfer monitor's data: each call's answer unwrapped from "data" into records.
// Nothing is kept between reads; the screens read again by invalidating their entries.

#include "data/models/incoming_transfer_model.h"
#include "data/models/money.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class TransferMonitorApi;

// Reads a list of captured transfers from an answer's "data"; a missing list is empty unless
// `required`. Pure, so it runs wherever the answer is.
QList<IncomingTransferModel> incomingTransfersOfAnswer(const Json &answer, bool required);
// The same from the answer's JSON text, parsed and read in one walk; the same records and the
// same refusals as parsing it and reading the tree.
QList<IncomingTransferModel> incomingTransfersOfAnswerText(const QByteArray &text, bool required);

class TransferMonitorRepository {
public:
    explicit TransferMonitorRepository(std::shared_ptr<TransferMonitorApi> api);

    QCoro::Task<TransferMonitorSettingsRead> getSettings();
    // Sends all six fields; answers the settings the server kept.
    QCoro::Task<TransferMonitorSettings> updateSettings(TransferMonitorSettings settings);
    // The phones still paired, in the server's order.
    QCoro::Task<QList<TransferIngestDeviceModel>> listDevices();
    QCoro::Task<TransferDevicePairing> pairDevice(QString name, std::optional<QString> platform,
                                                  QString idempotencyKey);
    QCoro::Task<void> revokeDevice(QString deviceId);
    QCoro::Task<QList<IncomingTransferModel>> listTransfers(std::optional<QString> status);
    QCoro::Task<QList<TransferCandidateOrder>> candidates(QString transferId);
    // An answer that cannot be read leaves the outcome unknown: the key is to be kept.
    QCoro::Task<IncomingTransferModel> match(QString transferId, QString orderId,
                                             bool recordPayment, QString idempotencyKey);
    QCoro::Task<IncomingTransferModel> ignore(QString transferId);
    QCoro::Task<IncomingTransferModel> acknowledge(QString transferId);
    QCoro::Task<QList<IncomingTransferModel>> checkoutCandidates(Money amount);

private:
    std::shared_ptr<TransferMonitorApi> m_api;
};

} // namespace kelvra
