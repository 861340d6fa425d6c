#include "features/restaurant/payments/state/payment_moment_text.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QDateTime>

namespace kelvra {

QString paymentMomentText(const QString &serverText)
{
    const QDateTime moment = QDateTime::fromString(serverText.trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid())
        return serverText;
    return formatDateTime(moment.toLocalTime());
}

} // namespace kelvra
