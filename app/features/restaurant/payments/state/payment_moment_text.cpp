#include "features/restaurant/payments/state/payment_moment_text.h"

#include "foundation/utils/iso_date_time.h"

namespace kelvra {

QString paymentMomentText(const QString &serverText)
{
    return formatMomentText(serverText);
}

} // namespace kelvra
