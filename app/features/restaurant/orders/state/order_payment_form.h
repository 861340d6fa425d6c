#pragma once
// The widget-free half of taking a payment at the order screen and of the receipt offered
// after it: the opening (the order read again, the local-cash check, the balance and the
// currency), the tenders, the typed amounts, the tip chips, the change and the collect line,
// the checks of "Record payment" in their order, the payment handed to CurrentOrderNotifier,
// the order the customer display shows as paid, and the receipt's automatic print.
//
// One request id per opening, sent with every attempt. Once an attempt has been sent, the
// tender, amount, tip, cash received, reference and matched transfer stay as they were sent:
// an attempt whose answer was lost may be recorded already, and its retry under the same id
// must carry the same body, never another payment.
//
// Money is whole cents: a typed amount is read into cents as the retail tender reads it (more
// than two decimals round to the cent), and every comparison, sum and change is in cents.

#include "data/models/money.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "data/models/restaurant/restaurant_settings_records.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

// ---- tenders ----

enum class PaymentTender { cash, creditCard, debitCard, bankTransfer, other };

// In the order the sheet offers them, cash first.
QList<PaymentTender> paymentTenders();
// The payment method sent: "cash", "credit_card", "debit_card", "bank_transfer", "other".
QString paymentTenderKey(PaymentTender tender);
// "Cash", "Credit card", "Debit card", "Bank transfer", "Other tender".
QString paymentTenderLabel(PaymentTender tender);

// ---- amounts ----

// A typed amount in cents: blanks around it ignored, digits with one optional point and any
// number of decimals (rounded to the cent), an optional leading "-"; none for text that is no
// such number or no amount of money a shop handles.
std::optional<qint64> readPaymentAmount(const QString &text);
// In cents: the order's amount due when above 0, else its total minus what was paid, never
// below 0.
qint64 orderPaymentAmountDue(const RestaurantOrderModel &order);
// At least a cent is left to pay.
bool orderPaymentHasBalance(qint64 amountDueCents);

// ---- tip chips ----

// The restaurant's tip presets in their order; 15, 18, 20 and 25 when the setting is not a list.
QList<double> orderPaymentTipPercentages(const RestaurantTipConfig &tipConfig);
// "18%", "12.5%".
QString orderPaymentTipChipLabel(double percent);

struct OrderPaymentTipChip {
    QString label;
    // None for "No tip".
    std::optional<double> percent;
    bool operator==(const OrderPaymentTipChip &) const = default;
};

// ---- opening ----

struct OrderPaymentOpening {
    // As it stood when the sheet opened: the order, or the split check paid.
    RestaurantOrderModel order;
    // For a split check: the id of the order it was split from, which the screen holds.
    std::optional<QString> checkOf;
    // The order has a sale draft on this device: only its full balance, only in cash.
    bool localOffline = false;
    qint64 amountDueCents = 0;
    // Three capital letters.
    QString currency;
    // The selected store at opening.
    QString restaurantId;
    QList<double> tipPercentages;
};

// The opening, or the text of the red snack bar that says why the sheet does not open;
// neither without an order or once the screen has gone.
struct OrderPaymentStart {
    std::optional<OrderPaymentOpening> opening;
    std::optional<QString> refusal;
};

// Reads the current order again, asks the offline sales store for its local draft (on the
// restaurant backend) and checks the balance and the currency. `screenShown` is asked after
// each wait.
QCoro::Task<OrderPaymentStart> prepareOrderPayment(ProviderContainer &container,
                                                   std::function<bool()> screenShown);
// The same for one split check of the current order, as the split answered it or its last
// payment left it; a split check lives on the server only.
OrderPaymentStart prepareCheckPayment(ProviderContainer &container, const QString &checkId);

// ---- the sheet's state ----

struct OrderPaymentBreakdownRow {
    QString label;
    QString value;
    bool operator==(const OrderPaymentBreakdownRow &) const = default;
};

// Where a refused "Record payment" says why: inside the sheet, or a snack bar of 4 seconds.
enum class OrderPaymentRefusalPlace { sheet, snack };

struct OrderPaymentRefusal {
    OrderPaymentRefusalPlace place = OrderPaymentRefusalPlace::sheet;
    QString text;
    bool operator==(const OrderPaymentRefusal &) const = default;
};

// What a recorded payment leaves: the balance left, what was handed over, the change, and
// the order the customer display shows as paid.
struct OrderPaymentOutcome {
    qint64 remainingCents = 0;
    qint64 amountTenderedCents = 0;
    qint64 changeCents = 0;
    RestaurantOrderModel paidOrder;
};

class OrderPaymentForm {
public:
    static constexpr int kReferenceMaxLength = 100;

    // The fields as an opening sets them; `requestId` goes with every attempt.
    OrderPaymentForm(OrderPaymentOpening opening, QString requestId);

    const OrderPaymentOpening &opening() const { return m_opening; }
    const QString &requestId() const { return m_requestId; }
    PaymentTender tender() const { return m_tender; }
    bool isCash() const { return m_tender == PaymentTender::cash; }
    const QString &amountText() const { return m_amount; }
    const QString &tipText() const { return m_tip; }
    const QString &cashReceivedText() const { return m_cashReceived; }
    const QString &reference() const { return m_reference; }
    bool confirmed() const { return m_confirmed; }
    const std::optional<QString> &matchedTransferId() const { return m_matchedTransfer; }
    const std::optional<QString> &error() const { return m_error; }
    bool recording() const { return m_recording; }
    bool checkingTransfer() const { return m_checkingTransfer; }
    // An attempt was sent: what it carried can no longer change.
    bool locked() const { return m_sent; }
    bool completed() const { return m_completed; }
    // The payment is recorded but its table was not released: the sheet offers the release
    // alone, never the payment again.
    bool releasePending() const { return m_releasePending; }

    // The edits. Each is ignored while the control it belongs to takes no input; a change of
    // tender, amount, tip or a tip chip clears the confirmation and the matched transfer.
    void chooseTender(PaymentTender tender);
    void setAmountText(const QString &text);
    void setTipText(const QString &text);
    // "No tip" for none: empties the tip field; a percentage writes its share of the amount.
    void chooseTip(std::optional<double> percent);
    // Until typed here, the cash received follows the amount.
    void setCashReceivedText(const QString &text);
    // Cut to kReferenceMaxLength.
    void setReference(const QString &text);
    // Unticking also drops the matched transfer.
    void setConfirmed(bool confirmed);

    // ---- what the sheet shows ----
    // "Balance MVR 126.00".
    QString balanceText() const;
    std::optional<QString> offlineNote() const;
    QList<OrderPaymentBreakdownRow> breakdown() const;
    // For a tender other than cash.
    std::optional<QString> externalNote() const;
    // When the order already carries an automatic gratuity or a tip.
    std::optional<QString> tipNote() const;
    // "No tip", then the percentages unless the order carries an automatic gratuity.
    QList<OrderPaymentTipChip> tipChips() const;
    QString cashNote() const;
    // "Change MVR 4.50".
    QString changeText() const;
    QString referenceLabel() const;
    QString confirmationTitle() const;
    // "Collect MVR 130.00 including additional tip."
    QString collectText() const;
    QString recordLabel() const;
    // While an attempt that was not recorded keeps the fields as sent.
    std::optional<QString> lockedNote() const;

    // ---- which controls take input ----
    // The tenders the sheet offers: cash alone for a local offline order.
    QList<PaymentTender> offeredTenders() const;
    bool tenderEnabled(PaymentTender tender) const;
    bool amountReadOnly() const;
    bool tipEnabled() const;
    bool cashReceivedEnabled() const;
    bool referenceEnabled() const;
    bool drawerEnabled() const;
    // "Verify transfer now": a bank transfer not confirmed yet.
    bool showsVerifyTransfer() const;
    bool verifyEnabled() const;
    bool confirmationEnabled() const;
    bool cancelEnabled() const;
    bool recordEnabled() const;

    // ---- recording ----
    // The first check "Record payment" fails, in order; none when the payment may be sent.
    std::optional<OrderPaymentRefusal> refusal(const std::optional<QString> &selectedStoreId,
                                               const std::optional<QString> &currentOrderId) const;
    // The payment as the fields hold it, with this opening's request id.
    RestaurantOrderPayment payment() const;
    // A check that refused the payment, said inside the sheet.
    void refuse(const QString &text) { m_error = text; }
    // Recording set, the error cleared, the fields locked.
    void startRecording();
    // Recording cleared with the holder's error, else "Payment failed"; the fields stay locked.
    // A recorded payment whose table release failed leaves only the release to retry.
    void failRecording(const std::optional<QString> &error);
    // `settled`: the holder holds no order any more.
    void completeRecording(bool settled);
    // `current`: the holder's order after the payment, none once it was settled.
    OrderPaymentOutcome outcome(const std::optional<RestaurantOrderModel> &current) const;

    // ---- the bank-transfer check ----
    // The amount plus the tip when above 0; none otherwise.
    std::optional<Money> transferSum() const;
    void startTransferCheck();
    // The wait's answer: ticked, with the chosen bank alert's id when one was matched.
    void confirmTransfer(std::optional<QString> transferId);
    void failTransferCheck();
    void endTransferCheck();

private:
    void dropConfirmation();
    bool editable() const;
    std::optional<qint64> amount() const;
    std::optional<qint64> tip() const;
    QString money(qint64 cents) const;

    OrderPaymentOpening m_opening;
    QString m_requestId;
    PaymentTender m_tender = PaymentTender::cash;
    QString m_amount;
    QString m_tip;
    QString m_cashReceived;
    bool m_cashTyped = false;
    QString m_reference;
    bool m_confirmed = false;
    std::optional<QString> m_matchedTransfer;
    std::optional<QString> m_error;
    bool m_recording = false;
    bool m_checkingTransfer = false;
    bool m_sent = false;
    bool m_completed = false;
    bool m_releasePending = false;
};

// The one road to the customer display of the payment's three moments: the payment view at
// opening (`amountDue`), the paid order after a recording (`amountTendered`, `change`,
// `method`), and the order again after a refused one. Never raises; its result is ignored, so
// callers start it without waiting.
enum class OrderPaymentDisplayMoment { payment, paid, order };

struct OrderPaymentDisplay {
    OrderPaymentDisplayMoment moment = OrderPaymentDisplayMoment::payment;
    std::optional<RestaurantOrderModel> order;
    QString currency;
    qint64 amountDueCents = 0;
    QString method;
    qint64 amountTenderedCents = 0;
    qint64 changeCents = 0;
};

QCoro::Task<> showOrderPaymentOnDisplay(ProviderContainer &container, OrderPaymentDisplay shown);

// The selected store's id, none without one.
std::optional<QString> orderPaymentRestaurantId(ProviderContainer &container);

// ---- the receipt after a settling payment ----

// "Cash recorded on this device" for a local cash sale, else "Payment recorded".
QString orderReceiptTitle(bool offline);
QString orderReceiptMessage(const QString &orderNumber, bool offline);
// "receipt_" + number + ".pdf".
QString orderReceiptFileName(const QString &orderNumber);
// Whether the receipt prints by itself: once the stored printer settings are loaded,
// automatic printing is on, a receipt printer is configured and the restaurant's document
// profile prints to "thermal". `stillWanted` is asked after each wait; false stops it.
QCoro::Task<bool> orderReceiptPrintsItself(ProviderContainer &container,
                                           std::function<bool()> stillWanted);
// Sends the receipt to `address`; refused with "Restaurant changed. Reopen the receipt." once
// the selected store is no longer `restaurantId`.
QCoro::Task<> emailOrderReceipt(ProviderContainer &container, QString restaurantId, QString orderId,
                                QString address);
// Prints the order's receipt through the restaurant's document service, on the system's print
// dialog when `system`; true once the print was handed on.
QCoro::Task<bool> printOrderReceipt(ProviderContainer &container, QString orderId,
                                    QString orderNumber, bool system);
// The order's receipt as a PDF from the restaurant's document service.
QCoro::Task<QByteArray> loadOrderReceiptPdf(ProviderContainer &container, QString orderId);

namespace order_payment_text {
QString title();
QString checkTitle(const QString &checkNumber);
QString noBalance();
QString refreshFailed();
QString localStatePrefix();
QString currencyUnavailable();
QString orderChanged();
QString invalidAmount();
QString amountTooHigh();
QString invalidTip();
QString cashShort();
QString transferCheckFailed();
QString paymentFailed();
QString recorded();
QString savedLocally();
QString receiptFailedPrefix();
QString receiptRestaurantChanged();
QString shareRestaurantChanged();
QString receiptPrinted();
} // namespace order_payment_text

} // namespace kelvra
