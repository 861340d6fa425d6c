#include "features/checkout/state/sale_outcome.h"

#include "foundation/utils/format/formatting.h"
#include "features/checkout/state/checkout_model.h"

#include <QtCore/QUuid>

using namespace Qt::StringLiterals;

namespace kelvra {

SaleOutcomeView saleOutcomeView(const SaleOutcome &outcome, const ReceiptSettingsModel &settings)
{
    SaleOutcomeView view;
    view.title = outcome.isPending ? u"Order Saved (Pending)"_s : u"Payment Successful!"_s;
    view.offlineBadge = outcome.isOffline;
    view.orderLine = u"Order "_s + outcome.orderNumber;
    if (outcome.changeCents > 0)
        view.changeDue = formatMoneyCents(outcome.changeCents, outcome.currency);
    const bool digital = settings.digitalReceiptEnabled();
    view.emailEnabled = digital && settings.emailEnabled();
    view.textEnabled = digital && settings.smsEnabled();
    view.channelsHint = !digital || !settings.emailEnabled() || !settings.smsEnabled();
    view.proofUpload = !outcome.isOffline && outcome.transferTotal.has_value();
    return view;
}

QString saleReceiptRequestId(CheckoutModel &model, const QString &orderId, const QString &channel)
{
    const QString key = orderId + u':' + channel;
    if (const auto held = model.sections().receiptRequestIds.constFind(key);
        held != model.sections().receiptRequestIds.constEnd())
        return *held;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    model.updateSections([&key, &id](CheckoutModel::Sections &s) {
        s.receiptRequestIds.insert(key, id);
    });
    return id;
}

} // namespace kelvra
