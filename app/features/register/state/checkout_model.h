#pragma once
// The checkout of the retail register without its widgets: the chosen method, the amount
// field, the legs of a split payment, the applied credits and tip, the flags the submission
// and the sections set, every amount derived from them, and the key actions.
//
// The checkout total is never copied from the cart: the screen's binding (bindCheckoutModel)
// hands each new TaxSummary total and cart customer to the model. Every amount is derived in
// whole cents (toCents), so what is compared and summed is what the screen shows: a tip of
// 5.9994 counts as 6.00 and a final leg typed as the remaining amount always settles it.

#include "data/models/checkout_credit_models.h"
#include "data/models/split_payment_model.h"
#include "data/repositories/customer_credit.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/format/formatting.h"
#include "services/printing/receipt_data.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelvra {

class MultiWindowService;
class ProviderContainer;
struct CustomerDisplayPayment;

// What a key press asks for. The two submit values are for the screen to start the
// submission; both count as handled.
enum class CheckoutKeyAction { ignored, handled, processSimplePayment, processPayment };

// The tenders a completed sale records, with the money the customer handed over and got back.
// Card and transfer legs never exceed what is due; change only ever comes out of cash.
struct CheckoutSettlement {
    QList<SplitPaymentEntry> legs;
    // Handed over: the receipt's amount paid.
    qint64 amountPaidCents = 0;
    // Cash given back: the receipt's and the outcome's change.
    qint64 changeCents = 0;
    bool operator==(const CheckoutSettlement &) const = default;
};

class CheckoutModel {
public:
    // `display` may be null (no customer display in this process).
    explicit CheckoutModel(std::shared_ptr<MultiWindowService> display = nullptr);
    // Puts the customer display back on the cart.
    ~CheckoutModel();
    CheckoutModel(const CheckoutModel &) = delete;
    CheckoutModel &operator=(const CheckoutModel &) = delete;

    // Called after every state change, once per operation; the screen redraws.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    // ---- inputs from the cart and the checkout total ---------------------------------------
    // The first call (the first frame) fills the amount field with the total; later changes
    // refill it only while the field still holds what the model wrote.
    void setCheckoutTotalCents(qint64 totalCents);
    qint64 checkoutTotalCents() const { return m_checkoutTotalCents; }
    // True when the id differs from the one held (none at first): the credit summary fields
    // are cleared, and the screen cancels a held loyalty redemption and reloads the summary.
    bool followCartCustomer(const std::optional<QString> &customerId);
    bool hasCartCustomer() const { return m_cartCustomerId.has_value(); }

    // ---- fields ----------------------------------------------------------------------------
    SplitPaymentMethod selectedMethod() const { return m_selectedMethod; }
    const QString &amountText() const { return m_amountText; }
    // True after the model wrote the field and selected all of it; the screen applies the
    // selection and calls takeAmountSelectAll().
    bool amountSelectAll() const { return m_amountSelectAll; }
    bool takeAmountSelectAll() { return std::exchange(m_amountSelectAll, false); }
    const QString &referenceText() const { return m_referenceText; }
    // The sentence that refuses the reference as typed (a card number), none when it may go.
    std::optional<QString> referenceRefusal() const;
    const SplitPaymentState &splitPaymentState() const { return m_splitPaymentState; }
    bool isSplitMode() const { return m_isSplitMode; }
    bool isProcessing() const { return m_isProcessing; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<AppliedGiftCard> &appliedGiftCard() const { return m_appliedGiftCard; }
    const std::optional<AppliedStoreCredit> &appliedStoreCredit() const
    {
        return m_appliedStoreCredit;
    }
    const std::optional<LoyaltyRedemption> &loyaltyRedemption() const
    {
        return m_loyaltyRedemption;
    }
    // Kept in cents: what setTip rounded is what every sum counts.
    qint64 tipCents() const { return m_tipCents; }
    const std::optional<int> &tipPercentage() const { return m_tipPercentage; }
    std::optional<double> lastAutoFilledAmount() const;

    // Fields the sections own and the submission reads; plain values, no rule of their own.
    struct Sections {
        bool isRedeemingLoyalty = false;
        std::optional<CustomerCreditSummary> creditSummary;
        bool isLoadingCreditSummary = false;
        std::optional<QString> creditSummaryError;
        bool insuranceEnabled = false;
        QString payerName;
        QString memberReference;
        QString coverageAmountText;
        std::optional<QString> insurancePayerId;
        std::optional<QString> insurancePolicyId;
        std::optional<QString> insurancePolicyCustomerId;
        bool saveAsPending = false;
        SplitPaymentMethod pendingMethod = SplitPaymentMethod::cash;
        std::optional<QString> pendingNote;
        bool notifyCustomerOfPending = false;
        bool showMoreOptions = false;
        std::optional<IncomingTransferModel> matchedTransfer;
        std::optional<ReceiptData> lastReceipt;
        // Keyed by order id, ":" and the channel.
        QHash<QString, QString> receiptRequestIds;
    };
    const Sections &sections() const { return m_sections; }
    // Changes the section fields as one update. Turning insurance on or off, or changing its
    // cover, re-runs the automatic amount.
    void updateSections(const std::function<void(Sections &)> &change);
    const std::optional<QString> &creditSummaryCustomerId() const { return m_cartCustomerId; }

    // The insurance section's check; none while insurance is off.
    void setInsuranceValidation(std::function<std::optional<QString>()> validation)
    {
        m_insuranceValidation = std::move(validation);
    }
    std::optional<QString> insuranceValidationMessage() const;

    // ---- derived amounts (cents; the double forms for text) --------------------------------
    qint64 orderTotalWithTipCents() const;
    qint64 loyaltyRedemptionCents() const;
    qint64 insuranceCoverageCents() const;
    qint64 amountDueAfterCreditsCents() const;
    qint64 remainingCents() const;
    qint64 changeCents() const;
    qint64 enteredCents() const;
    qint64 simplePaymentChangeCents() const;
    double amountDueAfterCredits() const;
    double remainingAmount() const;
    double changeAmount() const;

    bool canCompleteSimple() const;
    bool canComplete() const;
    bool canAddPayment() const;

    // What a one-tender sale records: cash takes the amount due and gives back the rest; a card
    // or transfer leg is capped at the amount due; credit takes the amount due. No leg when
    // credits and cover leave nothing due.
    CheckoutSettlement simpleSettlement() const;
    // The legs held: change is taken out of the cash legs in order; whatever card or transfer
    // legs pay above the amount due is trimmed from the last of them.
    CheckoutSettlement splitSettlement() const;

    // ---- operations ------------------------------------------------------------------------
    // Typed by the cashier (the field's own change): sends the figures to the display.
    void setAmountText(const QString &text);
    void setReferenceText(const QString &text);
    // From the method buttons: also sends the figures to the display.
    void selectMethod(SplitPaymentMethod method);
    void setSplitMode(bool on);
    void setProcessing(bool processing);
    void setErrorMessage(std::optional<QString> message);

    void addPayment();
    // The submission's own legs (a one-tender sale, a credit sale) in place of those held;
    // gift card, store credit and tip stay. The amount field is left as it is.
    void replacePayments(QList<SplitPaymentEntry> legs);
    // Throws std::out_of_range for a position that names no leg.
    void removePayment(qsizetype index);
    void clearAllPayments();
    void updateSplitPaymentState();
    void updateAmountController();
    void syncAmountToCurrentDueIfAutoFilled();

    // The sections' setters: each keeps the split payment state in step and updates the display.
    // A tip is rounded to cents here, so what is stored is what was shown.
    void setTip(double amount, std::optional<int> percentage);
    void setAppliedGiftCard(std::optional<AppliedGiftCard> card);
    void setAppliedStoreCredit(std::optional<AppliedStoreCredit> credit);
    void setLoyaltyRedemption(std::optional<LoyaltyRedemption> redemption);

    // Key-down events only. None while the amount field has focus (its own submit applies).
    CheckoutKeyAction handleKey(int key, bool amountFieldHasFocus);

    // ---- customer display ------------------------------------------------------------------
    // Once the sale is recorded: the display keeps what was handed over and the change given,
    // not figures worked out again against the emptied cart. A new line on the cart ends it.
    void showRecordedSale(const CheckoutSettlement &settlement);
    CustomerDisplayPayment customerDisplayPayment() const;
    // Only while the window is open; not awaited, failures are the display service's.
    void syncPaymentToCustomerDisplay();

private:
    void writeAmountCents(qint64 cents, bool selectAll = false);
    void changed();

    std::shared_ptr<MultiWindowService> m_display;
    std::function<void()> m_onChanged;
    std::function<std::optional<QString>()> m_insuranceValidation;

    std::optional<qint64> m_checkoutTotalCentsSeen;
    qint64 m_checkoutTotalCents = 0;
    std::optional<QString> m_cartCustomerId;

    SplitPaymentMethod m_selectedMethod = SplitPaymentMethod::cash;
    QString m_amountText;
    bool m_amountSelectAll = false;
    QString m_referenceText;
    SplitPaymentState m_splitPaymentState;
    bool m_isSplitMode = false;
    bool m_isProcessing = false;
    std::optional<QString> m_errorMessage;
    std::optional<AppliedGiftCard> m_appliedGiftCard;
    std::optional<AppliedStoreCredit> m_appliedStoreCredit;
    std::optional<LoyaltyRedemption> m_loyaltyRedemption;
    qint64 m_tipCents = 0;
    std::optional<int> m_tipPercentage;
    std::optional<qint64> m_lastAutoFilledCents;
    Sections m_sections;
    std::optional<CheckoutSettlement> m_recordedSale;
};

// Feeds the model from the container: the checkout total of taxSummaryProvider (first value
// at once) and the cart customer of cartProvider. `onCustomerChanged` hears a later change of
// customer (the screen cancels a held loyalty redemption and reloads the credit summary).
// Keep the subscriptions as long as the model.
std::vector<Subscription>
bindCheckoutModel(ProviderContainer &container, CheckoutModel &model,
                  std::function<void(const std::optional<QString> &)> onCustomerChanged = {});

} // namespace kelvra
