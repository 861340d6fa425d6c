#pragma once
// The bank-transfer monitor's calls under "/api/v1/transfer-monitor/", on the backend of the
// selected store. Each answers the decoded body; an answer without one fails. Identifiers go
// into the paths as encoded segments, and an empty one (or "null", the text of an absent one)
// fails the call before anything is sent. The writes that must not happen twice (a match, a
// pairing) go under the caller's Idempotency-Key, one per user action.

#include "data/models/incoming_transfer_model.h"
#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class TransferMonitorApi {
public:
    explicit TransferMonitorApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> getSettings();
    // PUT with "enabled", "mode", "auto_approve_limit" (null without a limit),
    // "match_window_hours", "amount_tolerance" and "pos_dialog", in this order.
    QCoro::Task<Json> updateSettings(TransferMonitorSettings settings);
    QCoro::Task<Json> listDevices();
    // {"name"} and "platform" only when one is given.
    QCoro::Task<Json> pairDevice(QString name, std::optional<QString> platform,
                                 QString idempotencyKey);
    QCoro::Task<void> revokeDevice(QString deviceId);
    // The query "status" only when one is given. The two lists answer their JSON text: a
    // store's list can run to thousands, and the repository parses and reads it in one walk.
    QCoro::Task<QByteArray> listTransfers(std::optional<QString> status);
    QCoro::Task<Json> candidates(QString transferId);
    // {"order_id"}, and "record_payment": false only when no payment is to be recorded.
    QCoro::Task<Json> match(QString transferId, QString orderId, bool recordPayment,
                            QString idempotencyKey);
    QCoro::Task<Json> ignore(QString transferId);
    QCoro::Task<Json> acknowledge(QString transferId);
    // The query "amount" with two decimals, then "currency" (the amount's code).
    QCoro::Task<QByteArray> checkoutCandidates(Money amount);

    const std::shared_ptr<ApiClient> &client() const { return m_client; }

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
