#pragma once
// The checkout's gift card and store credit without widgets: the upper limits the two dialogs
// get, and what their answers do to the checkout.
//
// An applied answer becomes the model's tender; "Remove" drops the tender; "Cancel" and a
// dismissal keep whatever was applied. Applying or dropping refills the amount field with
// what remains to pay.

#include "features/register/state/gift_card_entry_controller.h"

#include <QtCore/QString>

namespace kelvra {

class CheckoutModel;

// The checkout total alone: no tip, nothing taken off for other credits or legs.
double checkoutGiftCardLimit(const CheckoutModel &model);
// What is due after every credit at this moment, the applied store credit itself included.
double checkoutStoreCreditLimit(const CheckoutModel &model);

// True when the checkout changed.
bool applyCheckoutGiftCardAnswer(CheckoutModel &model, const GiftCardDialogResult &answer);
bool applyCheckoutStoreCreditAnswer(CheckoutModel &model, const StoreCreditDialogResult &answer);
void removeCheckoutGiftCard(CheckoutModel &model);
void removeCheckoutStoreCredit(CheckoutModel &model);

// "-MVR 20.00"
QString checkoutAppliedCreditText(const Money &amount, const QString &currency);

} // namespace kelvra
