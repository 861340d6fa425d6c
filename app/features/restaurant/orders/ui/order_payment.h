#pragma once
// Taking payment from the order screen's "Pay": the order read again and checked, the
// "Take Payment" sheet, and after a payment that settled the order the receipt dialog (only
// in the restaurant the payment was taken in), then the order screen closes. A partial
// payment leaves the screen on the order with its new balance. Nothing is done once the
// screen has gone.

#include "features/restaurant/orders/ui/restaurant_payment_sheet.h"

namespace kelvra {

class TableOrderScreen;

// The footer's "Pay" hook: the sheet without the cash drawer page and the bank-transfer wait.
void openOrderPayment(TableOrderScreen &screen);
// The same with the sheet's drawer page and transfer wait given; with a check id, for that
// split check of the order alone.
void openOrderPaymentWith(TableOrderScreen &screen, RestaurantPaymentSheet::Options options,
                          std::optional<QString> checkId = std::nullopt);
// One split check's payment, as "Pay" of the footer's check row.
void openCheckPayment(TableOrderScreen &screen, const QString &checkId);

} // namespace kelvra
