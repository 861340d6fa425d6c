#include "features/register/state/checkout_model.h"

#include "features/cart/state/cart_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/card_number.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "foundation/utils/text_utils.h"
#include "services/multi_window/multi_window_service.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A typed amount to the cent, by the shared reader: digits, an optional sign and decimal
// point, blanks around; no grouping, and no third decimal rounded into a cent.
std::optional<qint64> checkoutModelParseCents(QString text)
{
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text.remove(0, 1);
    TypedDecimalRule rule = typedMoneyRule();
    rule.allowNegative = true;
    return readTypedDecimal(text, rule).scaled;
}

std::optional<QString> checkoutModelReference(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

CheckoutModel::CheckoutModel(std::shared_ptr<MultiWindowService> display)
    : m_display(std::move(display))
{}

CheckoutModel::~CheckoutModel()
{
    if (m_display)
        m_display->tasks().start(m_display->setCustomerDisplayMode(u"cart"_s),
                                 u"[CheckoutModel] display mode"_s);
}

void CheckoutModel::changed()
{
    if (m_onChanged)
        m_onChanged();
}

// ---- inputs ------------------------------------------------------------------------------

void CheckoutModel::setCheckoutTotalCents(qint64 totalCents)
{
    if (!m_checkoutTotalCentsSeen) {
        m_checkoutTotalCentsSeen = totalCents;
        m_checkoutTotalCents = totalCents;
        m_lastAutoFilledCents = totalCents;
        m_amountText = formatAmountCents(totalCents);
        m_amountSelectAll = true;
        syncPaymentToCustomerDisplay();
        changed();
        return;
    }
    // Totals are whole cents, so any difference is a real change of the figure charged.
    if (totalCents == m_checkoutTotalCents)
        return;
    // The emptied cart of a recorded sale has a line again: a new sale.
    if (m_recordedSale && m_checkoutTotalCents == 0 && totalCents > 0)
        m_recordedSale.reset();
    m_checkoutTotalCents = totalCents;
    syncAmountToCurrentDueIfAutoFilled();
    changed();
}

bool CheckoutModel::followCartCustomer(const std::optional<QString> &customerId)
{
    if (customerId == m_cartCustomerId)
        return false;
    m_cartCustomerId = customerId;
    m_sections.creditSummary.reset();
    m_sections.creditSummaryError.reset();
    changed();
    return true;
}

std::optional<double> CheckoutModel::lastAutoFilledAmount() const
{
    if (!m_lastAutoFilledCents)
        return std::nullopt;
    return centsToDouble(*m_lastAutoFilledCents);
}

void CheckoutModel::updateSections(const std::function<void(Sections &)> &change)
{
    const bool insuranceWas = m_sections.insuranceEnabled;
    const QString coverWas = m_sections.coverageAmountText;
    change(m_sections);
    if (m_sections.insuranceEnabled != insuranceWas || m_sections.coverageAmountText != coverWas)
        syncAmountToCurrentDueIfAutoFilled();
    changed();
}

std::optional<QString> CheckoutModel::insuranceValidationMessage() const
{
    if (!m_sections.insuranceEnabled || !m_insuranceValidation)
        return std::nullopt;
    return m_insuranceValidation();
}

// ---- derived amounts ---------------------------------------------------------------------

qint64 CheckoutModel::orderTotalWithTipCents() const
{
    return m_checkoutTotalCents + m_tipCents;
}

qint64 CheckoutModel::loyaltyRedemptionCents() const
{
    if (!m_loyaltyRedemption)
        return 0;
    const qint64 total = orderTotalWithTipCents();
    return std::max<qint64>(0, std::min(m_loyaltyRedemption->amountCents, total));
}

qint64 CheckoutModel::insuranceCoverageCents() const
{
    if (!m_sections.insuranceEnabled)
        return 0;
    return std::max<qint64>(0, checkoutModelParseCents(m_sections.coverageAmountText).value_or(0));
}

qint64 CheckoutModel::amountDueAfterCreditsCents() const
{
    const qint64 total = orderTotalWithTipCents();
    qint64 due = total - insuranceCoverageCents();
    if (m_appliedGiftCard)
        due -= m_appliedGiftCard->amount.cents();
    if (m_appliedStoreCredit)
        due -= m_appliedStoreCredit->amount.cents();
    due -= loyaltyRedemptionCents();
    if (total <= 0)
        return 0;
    return std::clamp<qint64>(due, 0, total);
}

qint64 CheckoutModel::remainingCents() const
{
    const qint64 due = amountDueAfterCreditsCents();
    return std::clamp<qint64>(due - m_splitPaymentState.totalSplitPaymentsCents(), 0, due);
}

qint64 CheckoutModel::changeCents() const
{
    const qint64 paid = m_splitPaymentState.totalSplitPaymentsCents();
    const qint64 due = amountDueAfterCreditsCents();
    return paid > due ? paid - due : 0;
}

qint64 CheckoutModel::enteredCents() const
{
    return checkoutModelParseCents(m_amountText).value_or(0);
}

qint64 CheckoutModel::simplePaymentChangeCents() const
{
    if (m_selectedMethod != SplitPaymentMethod::cash)
        return 0;
    const qint64 entered = enteredCents();
    const qint64 due = amountDueAfterCreditsCents();
    return entered > due ? entered - due : 0;
}

double CheckoutModel::amountDueAfterCredits() const
{
    return centsToDouble(amountDueAfterCreditsCents());
}
double CheckoutModel::remainingAmount() const
{
    return centsToDouble(remainingCents());
}
double CheckoutModel::changeAmount() const
{
    return centsToDouble(changeCents());
}

bool CheckoutModel::canCompleteSimple() const
{
    if (m_isProcessing || insuranceValidationMessage() || referenceRefusal())
        return false;
    const qint64 due = amountDueAfterCreditsCents();
    if (insuranceCoverageCents() > 0 && due == 0)
        return m_selectedMethod != SplitPaymentMethod::credit;
    if (m_selectedMethod == SplitPaymentMethod::credit)
        return hasCartCustomer() && due > 0;
    const qint64 entered = enteredCents();
    return entered > 0 && entered >= due;
}

bool CheckoutModel::canComplete() const
{
    if (m_isProcessing || insuranceValidationMessage())
        return false;
    const bool anyCredit = (m_appliedGiftCard && m_appliedGiftCard->amount.cents() > 0) ||
                           (m_appliedStoreCredit && m_appliedStoreCredit->amount.cents() > 0) ||
                           loyaltyRedemptionCents() > 0;
    if (m_splitPaymentState.payments().isEmpty() && !anyCredit && insuranceCoverageCents() <= 0)
        return false;
    return remainingCents() <= 0;
}

bool CheckoutModel::canAddPayment() const
{
    if (m_isProcessing || m_selectedMethod == SplitPaymentMethod::credit || referenceRefusal())
        return false;
    const qint64 entered = enteredCents();
    if (entered <= 0)
        return false;
    return m_selectedMethod == SplitPaymentMethod::cash || entered <= remainingCents();
}

CheckoutSettlement CheckoutModel::simpleSettlement() const
{
    CheckoutSettlement settlement;
    const qint64 due = amountDueAfterCreditsCents();
    if (due <= 0)
        return settlement;
    const qint64 entered = std::max<qint64>(0, enteredCents());
    qint64 leg = due;
    switch (m_selectedMethod) {
    case SplitPaymentMethod::cash:
        settlement.amountPaidCents = std::max(entered, due);
        settlement.changeCents = settlement.amountPaidCents - due;
        break;
    case SplitPaymentMethod::card:
    case SplitPaymentMethod::bankTransfer:
        // Never change for a card: the leg is what is due, whatever was typed above it.
        leg = std::min(entered, due);
        settlement.amountPaidCents = leg;
        break;
    case SplitPaymentMethod::credit:
        settlement.amountPaidCents = due;
        break;
    }
    if (leg > 0)
        settlement.legs.append(SplitPaymentEntry(m_selectedMethod, Money::fromCents(leg),
                                                 checkoutModelReference(m_referenceText)));
    return settlement;
}

CheckoutSettlement CheckoutModel::splitSettlement() const
{
    CheckoutSettlement settlement;
    const QList<SplitPaymentEntry> &payments = m_splitPaymentState.payments();
    QList<qint64> cents;
    qint64 paid = 0;
    qint64 cash = 0;
    for (const SplitPaymentEntry &entry : payments) {
        const qint64 c = std::max<qint64>(0, entry.amount().cents());
        cents.append(c);
        paid += c;
        if (entry.method() == SplitPaymentMethod::cash)
            cash += c;
    }
    const qint64 over = std::max<qint64>(0, paid - amountDueAfterCreditsCents());
    qint64 change = std::min(over, cash);
    qint64 excess = over - change;
    settlement.changeCents = change;
    settlement.amountPaidCents = paid - excess;
    for (qsizetype i = 0; i < cents.size() && change > 0; ++i) {
        if (payments[i].method() != SplitPaymentMethod::cash)
            continue;
        const qint64 taken = std::min(cents[i], change);
        cents[i] -= taken;
        change -= taken;
    }
    for (qsizetype i = cents.size() - 1; i >= 0 && excess > 0; --i) {
        if (payments[i].method() == SplitPaymentMethod::cash)
            continue;
        const qint64 taken = std::min(cents[i], excess);
        cents[i] -= taken;
        excess -= taken;
    }
    for (qsizetype i = 0; i < payments.size(); ++i) {
        if (cents[i] > 0)
            settlement.legs.append(SplitPaymentEntry(
                payments[i].method(), Money::fromCents(cents[i], payments[i].amount().currency()),
                payments[i].reference()));
    }
    return settlement;
}

// ---- operations --------------------------------------------------------------------------

void CheckoutModel::writeAmountCents(qint64 cents, bool selectAll)
{
    m_amountText = formatAmountCents(std::max<qint64>(0, cents));
    m_amountSelectAll = selectAll;
}

void CheckoutModel::setAmountText(const QString &text)
{
    if (text == m_amountText)
        return;
    m_amountText = text;
    m_amountSelectAll = false;
    syncPaymentToCustomerDisplay();
    changed();
}

std::optional<QString> CheckoutModel::referenceRefusal() const
{
    return paymentReferenceRefusal(m_referenceText);
}

void CheckoutModel::setReferenceText(const QString &text)
{
    if (text == m_referenceText)
        return;
    m_referenceText = text;
    changed();
}

void CheckoutModel::selectMethod(SplitPaymentMethod method)
{
    m_selectedMethod = method;
    syncPaymentToCustomerDisplay();
    changed();
}

void CheckoutModel::setSplitMode(bool on)
{
    if (on == m_isSplitMode)
        return;
    m_isSplitMode = on;
    changed();
}

void CheckoutModel::setProcessing(bool processing)
{
    if (processing == m_isProcessing)
        return;
    m_isProcessing = processing;
    changed();
}

void CheckoutModel::setErrorMessage(std::optional<QString> message)
{
    m_errorMessage = std::move(message);
    changed();
}

void CheckoutModel::addPayment()
{
    if (!canAddPayment())
        return;
    qint64 amount = enteredCents();
    if (m_selectedMethod != SplitPaymentMethod::cash)
        amount = std::min(amount, remainingCents());
    m_splitPaymentState = m_splitPaymentState.addPayment(SplitPaymentEntry(
        m_selectedMethod, Money::fromCents(amount), checkoutModelReference(m_referenceText)));
    writeAmountCents(remainingCents());
    m_referenceText.clear();
    syncPaymentToCustomerDisplay();
    changed();
}

void CheckoutModel::replacePayments(QList<SplitPaymentEntry> legs)
{
    m_splitPaymentState = SplitPaymentState(
        std::move(legs), m_splitPaymentState.giftCardAmount(), m_splitPaymentState.giftCardCode(),
        m_splitPaymentState.storeCreditAmount(), m_splitPaymentState.tipAmount());
    syncPaymentToCustomerDisplay();
    changed();
}

void CheckoutModel::removePayment(qsizetype index)
{
    m_splitPaymentState = m_splitPaymentState.removePaymentAt(index);
    writeAmountCents(remainingCents());
    syncPaymentToCustomerDisplay();
    changed();
}

void CheckoutModel::clearAllPayments()
{
    m_splitPaymentState = m_splitPaymentState.clearPayments();
    writeAmountCents(amountDueAfterCreditsCents());
    syncPaymentToCustomerDisplay();
    changed();
}

void CheckoutModel::updateSplitPaymentState()
{
    m_splitPaymentState =
        m_splitPaymentState
            .withGiftCard(
                m_appliedGiftCard ? std::optional<QString>(m_appliedGiftCard->code) : std::nullopt,
                Money::fromCents(m_appliedGiftCard ? m_appliedGiftCard->amount.cents() : 0))
            .withStoreCredit(
                Money::fromCents(m_appliedStoreCredit ? m_appliedStoreCredit->amount.cents() : 0))
            .withTip(Money::fromCents(m_tipCents));
    changed();
}

void CheckoutModel::updateAmountController()
{
    writeAmountCents(remainingCents());
    syncPaymentToCustomerDisplay();
    changed();
}

void CheckoutModel::syncAmountToCurrentDueIfAutoFilled()
{
    if (m_isProcessing || m_isSplitMode || !m_splitPaymentState.payments().isEmpty())
        return;
    // Cents compare exactly: anything else in the field was typed by the cashier.
    if (m_lastAutoFilledCents && enteredCents() != *m_lastAutoFilledCents)
        return;
    const qint64 due = amountDueAfterCreditsCents();
    m_lastAutoFilledCents = due;
    const QString before = m_amountText;
    writeAmountCents(due, true);
    if (m_amountText != before)
        syncPaymentToCustomerDisplay();
    changed();
}

void CheckoutModel::setTip(double amount, std::optional<int> percentage)
{
    m_tipCents = toCents(amount);
    m_tipPercentage = percentage;
    updateSplitPaymentState();
    syncPaymentToCustomerDisplay();
}

void CheckoutModel::setAppliedGiftCard(std::optional<AppliedGiftCard> card)
{
    m_appliedGiftCard = std::move(card);
    updateSplitPaymentState();
    syncPaymentToCustomerDisplay();
}

void CheckoutModel::setAppliedStoreCredit(std::optional<AppliedStoreCredit> credit)
{
    m_appliedStoreCredit = std::move(credit);
    updateSplitPaymentState();
    syncPaymentToCustomerDisplay();
}

void CheckoutModel::setLoyaltyRedemption(std::optional<LoyaltyRedemption> redemption)
{
    m_loyaltyRedemption = std::move(redemption);
    syncPaymentToCustomerDisplay();
    changed();
}

CheckoutKeyAction CheckoutModel::handleKey(int key, bool amountFieldHasFocus)
{
    if (amountFieldHasFocus)
        return CheckoutKeyAction::ignored;
    switch (key) {
    case Qt::Key_F1:
        m_selectedMethod = SplitPaymentMethod::cash;
        changed();
        return CheckoutKeyAction::handled;
    case Qt::Key_F2:
        m_selectedMethod = SplitPaymentMethod::card;
        changed();
        return CheckoutKeyAction::handled;
    case Qt::Key_F3:
        m_selectedMethod = SplitPaymentMethod::bankTransfer;
        changed();
        return CheckoutKeyAction::handled;
    case Qt::Key_F4:
        m_selectedMethod = SplitPaymentMethod::credit;
        writeAmountCents(amountDueAfterCreditsCents(), true);
        syncPaymentToCustomerDisplay(); // the field changed
        changed();
        return CheckoutKeyAction::handled;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_isSplitMode && canCompleteSimple())
            return CheckoutKeyAction::processSimplePayment;
        if (m_isSplitMode && canAddPayment()) {
            addPayment();
            return CheckoutKeyAction::handled;
        }
        if (canComplete())
            return CheckoutKeyAction::processPayment;
        return CheckoutKeyAction::ignored;
    case Qt::Key_Escape:
        if (!m_isSplitMode || m_splitPaymentState.payments().isEmpty())
            return CheckoutKeyAction::ignored;
        m_isSplitMode = false;
        clearAllPayments();
        return CheckoutKeyAction::handled;
    default:
        return CheckoutKeyAction::ignored;
    }
}

// ---- customer display --------------------------------------------------------------------

void CheckoutModel::showRecordedSale(const CheckoutSettlement &settlement)
{
    m_recordedSale = settlement;
    syncPaymentToCustomerDisplay();
}

CustomerDisplayPayment CheckoutModel::customerDisplayPayment() const
{
    CustomerDisplayPayment payment;
    if (m_recordedSale) {
        // Nothing is due any more, and the tip and credits went with the cart's total.
        payment.paymentMethod = m_splitPaymentState.getPaymentMethodDisplay();
        payment.amountTendered = centsToDouble(m_recordedSale->amountPaidCents);
        payment.changeAmount = centsToDouble(m_recordedSale->changeCents);
        return payment;
    }
    payment.paymentMethod = m_splitPaymentState.getPaymentMethodDisplay();
    payment.amountDue = remainingAmount();
    payment.amountTendered =
        centsToDouble(m_splitPaymentState.totalSplitPaymentsCents() + enteredCents());
    payment.changeAmount = changeAmount();
    payment.tipAmount = centsToDouble(m_tipCents);
    const qint64 gift = m_appliedGiftCard ? m_appliedGiftCard->amount.cents() : 0;
    const qint64 store = m_appliedStoreCredit ? m_appliedStoreCredit->amount.cents() : 0;
    payment.giftCardAmount = centsToDouble(gift + store);
    if (m_appliedGiftCard)
        payment.giftCardCode = maskGiftCardCode(m_appliedGiftCard->code);
    else if (m_appliedStoreCredit)
        payment.giftCardCode = u"Store Credit"_s;
    return payment;
}

void CheckoutModel::syncPaymentToCustomerDisplay()
{
    if (!m_display || !m_display->isCustomerDisplayOpen())
        return;
    m_display->tasks().start(m_display->updateCustomerDisplayPayment(customerDisplayPayment()),
                             u"[CheckoutModel] display payment"_s);
}

std::vector<Subscription>
bindCheckoutModel(ProviderContainer &container, CheckoutModel &model,
                  std::function<void(const std::optional<QString> &)> onCustomerChanged)
{
    std::vector<Subscription> subscriptions;
    const auto customerId = [](const CartState &cart) -> std::optional<QString> {
        if (!cart.customer())
            return std::nullopt;
        return cart.customer()->id();
    };
    // The model starts with no customer, so a customer already on the cart is a change.
    const std::optional<QString> first = customerId(container.read(cartProvider));
    if (model.followCartCustomer(first) && onCustomerChanged)
        onCustomerChanged(first);
    subscriptions.push_back(
        container.listenSelect(cartProvider, customerId,
                               [&model, onCustomerChanged](const std::optional<QString> *,
                                                           const std::optional<QString> &next) {
                                   if (model.followCartCustomer(next) && onCustomerChanged)
                                       onCustomerChanged(next);
                               }));
    subscriptions.push_back(container.listen(
        taxSummaryProvider,
        [&model](const TaxSummary *, const TaxSummary &next) {
            model.setCheckoutTotalCents(next.totalCents);
        },
        true));
    return subscriptions;
}

} // namespace kelvra
