#pragma once
// The receipt printed by itself once a payment is recorded. The payment never waits on paper:
// only the receipt printer is used (no dialog opens over the till), the whole print has a
// limit on the clock, and what goes wrong becomes the hardware notice, never an error.

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>

namespace kelvra {

class ProviderContainer;

// Below the request layer's 60 s, so a stalled download cannot keep the till either.
inline constexpr std::chrono::milliseconds kReceiptAfterPaymentLimit{45'000};

// True when every copy went to the receipt printer. False, printing nothing, when the device
// has no receipt printer or the restaurant prints its documents through the dialog. A failure
// or the time-out shows "Payment is recorded. Receipt needs attention: " + why; a print that
// overran the limit runs on to its end and is journalled like any other.
QCoro::Task<bool> printReceiptAfterPayment(ProviderContainer &container, QString orderId,
                                           QString orderNumber);

} // namespace kelvra
