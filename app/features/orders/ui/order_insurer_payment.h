#pragma once
// The order sheet's insurer payment: the shared dialog, then the order's and the list's reload
// and "Insurer payment recorded"; true when a payment was recorded.

#include "ui_common/orders/insurer_payment_dialog.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace kelvra {

class ProviderContainer;

QCoro::Task<bool> recordInsurancePayment(QWidget *anchor, ProviderContainer &container,
                                         InsurerPaymentRequest request);

} // namespace kelvra
