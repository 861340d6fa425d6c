#pragma once
// What the outcome dialog of a recorded sale shows and offers, without its widgets: the
// title, the offline badge, the change panel, which e-receipt channels the store allows,
// the proof upload, and the one e-receipt request id per order and channel.

#include "data/models/receipt/receipt_settings_model.h"
#include "features/checkout/state/sale_submission.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class CheckoutModel;

inline const QString kSaleOfflineBadgeText = QStringLiteral("Saved Offline - Will sync when online");
inline const QString kSaleReceiptChoiceText =
    QStringLiteral("Choose a receipt: print, email, text, or continue without one.");
inline const QString kSaleReceiptChannelsHint = QStringLiteral(
    "Enable receipt channels in Receipt Settings; configure delivery in Notification Settings.");

struct SaleOutcomeView {
    QString title;                    // "Payment Successful!" / "Order Saved (Pending)"
    bool offlineBadge = false;        // kSaleOfflineBadgeText
    QString orderLine;                // "Order #1003"
    std::optional<QString> changeDue; // "MVR 7.50", only when change was given
    bool emailEnabled = false;
    bool textEnabled = false;
    bool channelsHint = false; // kSaleReceiptChannelsHint after the three choices
    bool proofUpload = false;  // "Upload Payment Proof"

    bool operator==(const SaleOutcomeView &) const = default;
};

// The proof upload is offered for an online sale with a transfer leg only.
SaleOutcomeView saleOutcomeView(const SaleOutcome &outcome, const ReceiptSettingsModel &settings);

// The request id of the e-receipt of `orderId` by `channel` ("mail" or "sms"): made once
// (random UUID) and kept in the checkout, so reopening the dialog repeats the same request.
QString saleReceiptRequestId(CheckoutModel &model, const QString &orderId, const QString &channel);

} // namespace kelvra
