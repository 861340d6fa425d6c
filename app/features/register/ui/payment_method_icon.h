#pragma once
// The one icon per tender: notes for cash, a card, a bank, a wallet for credit.

#include "data/models/split_payment_model.h"
#include "ui_common/line_icon.h"

namespace kelvra {

LineIcon paymentMethodIcon(SplitPaymentMethod method);

} // namespace kelvra
