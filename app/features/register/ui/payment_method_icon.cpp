#include "features/register/ui/payment_method_icon.h"

namespace kelvra {

LineIcon paymentMethodIcon(SplitPaymentMethod method)
{
    switch (method) {
    case SplitPaymentMethod::cash:
        return LineIcon::payments;
    case SplitPaymentMethod::card:
        return LineIcon::creditCard;
    case SplitPaymentMethod::bankTransfer:
        return LineIcon::bank;
    case SplitPaymentMethod::credit:
        break;
    }
    return LineIcon::wallet;
}

} // namespace kelvra
