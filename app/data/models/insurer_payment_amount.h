#pragma once
// The check of an insurer payment as typed, compared in cents: the order sheet and the
// insurance report record them through the same dialog.

#include "data/models/money.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// "Enter a valid amount" unless a number above 0 (two decimals at most), "Amount exceeds the
// outstanding balance" above `outstanding`.
std::optional<QString> insurerPaymentAmountError(const QString &text, const Money &outstanding);
// The amount typed, in cents; none when it does not read as money (to the cent).
std::optional<qint64> insurerPaymentCents(const QString &text);

} // namespace kelvra
