#pragma once
// The link of a captured bank transfer to the order the checkout made with it, without a second
// payment recorded. It is written to the outbox first, under the one request id it is sent
// with, then sent at once: a definite answer ends it, an unknown outcome leaves it to the
// outbox replay, which sends it again under the same id until the server answers for certain.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

namespace kelvra {

class ProviderContainer;

// Never throws: a link that could not be made stays in the outbox (failed when refused).
QCoro::Task<> linkTransferToOrder(ProviderContainer &container, QString orderId,
                                  QString transferId);

} // namespace kelvra
