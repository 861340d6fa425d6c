#pragma once
// A sale saved as a pending order: created now without a tender, paid later from the order
// screens. What is offered as the intended method, and the note the order carries.

#include "data/models/split_payment_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// Cash, card and bank transfer; customer credit fourth when the sale has a customer.
QList<SplitPaymentMethod> pendingOrderMethods(bool hasCustomer);
// The remembered intention when it is still offered, else the first (cash).
SplitPaymentMethod preselectedPendingMethod(SplitPaymentMethod remembered,
                                            const QList<SplitPaymentMethod> &offered);
// The cart note (trimmed, when any), then on its own line "Pending — collect via <label>"
// with ": <pending note>" when one was given.
QString pendingOrderNote(const std::optional<QString> &cartNote, SplitPaymentMethod method,
                         const std::optional<QString> &pendingNote);

} // namespace kelvra
