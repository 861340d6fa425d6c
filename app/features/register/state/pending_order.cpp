#include "features/register/state/pending_order.h"

#include <QtCore/QStringList>

namespace kelvra {

QList<SplitPaymentMethod> pendingOrderMethods(bool hasCustomer)
{
    QList<SplitPaymentMethod> methods{SplitPaymentMethod::cash, SplitPaymentMethod::card,
                                      SplitPaymentMethod::bankTransfer};
    if (hasCustomer)
        methods << SplitPaymentMethod::credit;
    return methods;
}

SplitPaymentMethod preselectedPendingMethod(SplitPaymentMethod remembered,
                                            const QList<SplitPaymentMethod> &offered)
{
    if (offered.contains(remembered))
        return remembered;
    return offered.isEmpty() ? SplitPaymentMethod::cash : offered.first();
}

QString pendingOrderNote(const std::optional<QString> &cartNote, SplitPaymentMethod method,
                         const std::optional<QString> &pendingNote)
{
    QStringList lines;
    const QString note = cartNote.value_or(QString()).trimmed();
    if (!note.isEmpty())
        lines << note;
    QString pending = QStringLiteral("Pending — collect via ") + splitPaymentLabel(method);
    const QString extra = pendingNote.value_or(QString()).trimmed();
    if (!extra.isEmpty())
        pending += QStringLiteral(": ") + extra;
    lines << pending;
    return lines.join(QLatin1Char('\n'));
}

} // namespace kelvra
