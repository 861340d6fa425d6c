#pragma once
// The e-receipt requests of the signed-in register context, for the receipt dialog: each reads
// the context's receipt service (and the online state) when it starts, so a request made after
// a sign-in change goes to the new context.

#include "foundation/utils/json.h"
#include "services/pos_receipt_service.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

// The payload saved under the request key, none without one.
QCoro::Task<std::optional<Json>> savedPosReceiptRequest(ProviderContainer &container,
                                                        QString requestKey);

// Writes or finds the request and delivers it, or reports what is saved; see
// PosReceiptService::request.
QCoro::Task<PosReceiptResult> requestPosReceipt(ProviderContainer &container, QString channel,
                                                bool offline, QString orderId, QString recipient,
                                                QString requestKey);

} // namespace kelvra
