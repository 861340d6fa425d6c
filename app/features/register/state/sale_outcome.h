#pragma once
// How a sale ends on screen, without widgets. A recorded sale: the outcome dialog's title,
// offline badge, change panel, the e-receipt channels the store allows, the proof upload,
// and the one e-receipt request id per order and channel. A sale not completed: the banner.

#include "data/models/receipt/receipt_settings_model.h"
#include "services/printing/receipt_data.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class CheckoutModel;
class ProviderContainer;
class SaleSubmissionUi;

// Shown when a sale's request may have reached the server (no answer, time-out, 408, 5xx).
extern const QString kSaleUncertainOutcomeMessage;

// The banner text of a failed submission: the first of the checkout's twelve rules that
// applies (application errors by their message, transport errors by what they carry, then
// by the status: 401, 422, server errors; by the kind: connection, timeout; the rest).
QString saleErrorMessage(std::exception_ptr failure);

// What the outcome dialog shows of a recorded sale.
struct SaleOutcome {
    QString orderId;        // the server's id, or the local id offline
    QString orderNumber;    // "#1003", or "OFF-123456"
    qint64 changeCents = 0; // cash given back
    bool isOffline = false;
    bool isPending = false;
    // The transfer legs' total (none without a transfer leg); offers the proof upload online.
    std::optional<double> transferTotal = std::nullopt;
    std::optional<ReceiptData> receipt = std::nullopt;
    QString currency;
};

inline const QString kSaleOfflineBadgeText =
    QStringLiteral("Saved Offline - Will sync when online");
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

// Puts the customer display (when there is one) on "payment", "cart" or "success"; not awaited.
void setSaleDisplayMode(ProviderContainer &container, const QString &mode);

// A recorded sale on screen: the display on "success", the outcome dialog, and the receipt
// printed without holding the dialog up; completes when the dialog closes. When the screen has
// gone (`ui` null or no longer shown) the receipt still prints and nothing else happens.
QCoro::Task<> presentSaleOutcome(ProviderContainer &container, std::shared_ptr<SaleSubmissionUi> ui,
                                 SaleOutcome outcome);

} // namespace kelvra
