#pragma once
// The server calls behind an order's corrections: its contact, note and address details, the
// settlement of an overpayment and an insurer's payment on its claim. Stateless: the dialogs
// that start them hold the busy flags and the request keys; failures reach the caller
// unchanged.

#include "data/models/excess_settlement_model.h"
#include "data/models/order_model.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class InsuranceRepository;
class OrderRepository;
class ProviderContainer;

class OrderCorrectionActions {
public:
    OrderCorrectionActions(std::shared_ptr<OrderRepository> orders,
                           std::shared_ptr<InsuranceRepository> insurance);

    // The changed keys with the values the server must still hold and the order's last
    // update time; the server's copy of the order comes back.
    QCoro::Task<OrderModel> updateDetails(OrderModel order, Json changes, QString reason);
    // The refund due and how it may be settled; a "pending_settlement" names an earlier
    // attempt the server knows of.
    QCoro::Task<ExcessSettlementPreview> previewExcessSettlement(QString orderId);
    QCoro::Task<ExcessSettlementRecord> settleExcessPayment(QString orderId, QString idempotencyKey,
                                                            QString method);
    // Under the dialog's key as "Idempotency-Key": a retry is answered with the first result.
    QCoro::Task<Json> recordInsurerPayment(QString claimId, QString reference, Money amount,
                                           QString idempotencyKey);

private:
    std::shared_ptr<OrderRepository> m_orders;
    std::shared_ptr<InsuranceRepository> m_insurance;
};

extern const Provider<std::shared_ptr<OrderCorrectionActions>> orderCorrectionActionsProvider;

// After an insurer payment: the order and the list reload (nothing waits for them).
void refreshAfterInsurerPayment(ProviderContainer &container, const QString &orderId);

} // namespace kelvra
