#include "features/restaurant/orders/state/order_payment_form.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/customer_display/state/customer_display_provider.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/common/state/restaurant_settings_provider.h"
#include "features/restaurant/orders/state/order_action_forms.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/card_number.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "services/multi_window/restaurant_customer_display_service.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcOrderPayment, "kelvra.restaurant.order_payment")

constexpr double kOrderPaymentDefaultTips[] = {15, 18, 20, 25};
// The amount may exceed the balance by a cent, no more.
constexpr qint64 kOrderPaymentOverpaidCents = 1;

bool orderPaymentIsCurrencyCode(const QString &code)
{
    if (code.size() != 3)
        return false;
    return std::all_of(code.begin(), code.end(),
                       [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; });
}

// What is handed back: the cash less the amount and the tip, never below 0.
qint64 orderPaymentChange(qint64 cash, qint64 amount, qint64 tip)
{
    return std::max<qint64>(subtractCents(subtractCents(cash, amount), tip), 0);
}

} // namespace

// ---- tenders ----

QList<PaymentTender> paymentTenders()
{
    return {PaymentTender::cash, PaymentTender::creditCard, PaymentTender::debitCard,
            PaymentTender::bankTransfer, PaymentTender::other};
}

QString paymentTenderKey(PaymentTender tender)
{
    switch (tender) {
    case PaymentTender::cash:
        return u"cash"_s;
    case PaymentTender::creditCard:
        return u"credit_card"_s;
    case PaymentTender::debitCard:
        return u"debit_card"_s;
    case PaymentTender::bankTransfer:
        return u"bank_transfer"_s;
    case PaymentTender::other:
        return u"other"_s;
    }
    return u"cash"_s;
}

QString paymentTenderLabel(PaymentTender tender)
{
    switch (tender) {
    case PaymentTender::cash:
        return u"Cash"_s;
    case PaymentTender::creditCard:
        return u"Credit card"_s;
    case PaymentTender::debitCard:
        return u"Debit card"_s;
    case PaymentTender::bankTransfer:
        return u"Bank transfer"_s;
    case PaymentTender::other:
        return u"Other tender"_s;
    }
    return u"Cash"_s;
}

// ---- amounts ----

std::optional<qint64> readPaymentAmount(const QString &text)
{
    // Decimals past the cent round once, on the digits typed.
    return readTypedDecimal(text, {.decimals = 2,
                                   .roundPastDecimals = true,
                                   .allowNegative = true,
                                   .maxWhole = qint64(kMaxMoneyAmount)})
        .scaled;
}

qint64 orderPaymentAmountDue(const RestaurantOrderModel &order)
{
    if (order.amountDueCents() > 0)
        return order.amountDueCents();
    return std::max<qint64>(subtractCents(order.totalCents(), order.amountPaidCents()), 0);
}

bool orderPaymentHasBalance(qint64 amountDueCents)
{
    return amountDueCents > 0;
}

// ---- tip chips ----

QList<double> orderPaymentTipPercentages(const RestaurantTipConfig &tipConfig)
{
    if (tipConfig.tipPercentages)
        return *tipConfig.tipPercentages;
    QList<double> percentages;
    for (const double percent : kOrderPaymentDefaultTips)
        percentages.append(percent);
    return percentages;
}

QString orderPaymentTipChipLabel(double percent)
{
    // Up to four decimals, no trailing zeros: "18%", "12.5%".
    QString digits = QString::number(percent, 'f', 4);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.endsWith(u'.'))
        digits.chop(1);
    return digits + u"%"_s;
}

// ---- opening ----

namespace {

// The balance and currency checks of an opening, then the store and the tip chips.
OrderPaymentStart orderPaymentOpened(ProviderContainer &container, OrderPaymentOpening opening)
{
    OrderPaymentStart start;
    const RestaurantOrderModel &order = opening.order;
    opening.amountDueCents = orderPaymentAmountDue(order);
    if (!orderPaymentHasBalance(opening.amountDueCents)) {
        start.refusal = order_payment_text::noBalance();
        return start;
    }
    const AuthState now = container.read(sessionContextProvider);
    QString currency = order.currency().value_or(QString());
    if (currency.isEmpty() && now.selectedStore())
        currency = now.selectedStore()->currency().value_or(QString());
    if (!orderPaymentIsCurrencyCode(currency)) {
        start.refusal = order_payment_text::currencyUnavailable();
        return start;
    }
    opening.currency = currency;
    opening.restaurantId = now.selectedStore() ? now.selectedStore()->id() : QString();
    opening.tipPercentages =
        orderPaymentTipPercentages(container.read(restaurantSettingsProvider).tipConfig);
    start.opening = std::move(opening);
    return start;
}

} // namespace

QCoro::Task<OrderPaymentStart> prepareOrderPayment(ProviderContainer &container,
                                                   std::function<bool()> screenShown)
{
    OrderPaymentStart start;
    const std::shared_ptr<CurrentOrderNotifier> orders = container.notifier(currentOrderProvider);
    if (!orders->state().order)
        co_return start;
    auto refreshing = orders->refreshCurrentOrder();
    const std::optional<RestaurantOrderModel> order = co_await std::move(refreshing);
    if (!screenShown())
        co_return start;
    if (!order) {
        start.refusal = container.read(currentOrderProvider)
                            .error.value_or(order_payment_text::refreshFailed());
        co_return start;
    }

    OrderPaymentOpening opening;
    opening.order = *order;
    const AuthState auth = container.read(sessionContextProvider);
    if (auth.selectedStoreBackend() == StoreBackend::restaurant) {
        const std::shared_ptr<RestaurantOfflineSales> engine =
            container.read(restaurantOfflineSalesProvider);
        std::exception_ptr failure;
        try {
            auto looking = engine->draft(order->id());
            const std::optional<Json> draft = co_await std::move(looking);
            opening.localOffline = draft.has_value();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!screenShown())
            co_return start;
        if (failure) {
            start.refusal =
                order_payment_text::localStatePrefix() + restaurantOrderFailureText(failure);
            co_return start;
        }
    }

    co_return orderPaymentOpened(container, std::move(opening));
}

OrderPaymentStart prepareCheckPayment(ProviderContainer &container, const QString &checkId)
{
    const CurrentOrderState state = container.read(currentOrderProvider);
    if (!state.order)
        return {};
    for (const RestaurantOrderModel &check : state.checks) {
        if (check.id() != checkId)
            continue;
        OrderPaymentOpening opening;
        opening.order = check;
        opening.checkOf = state.order->id();
        if (!check.currency() || check.currency()->isEmpty())
            opening.order = check.copyWith({.currency = state.order->currency()});
        return orderPaymentOpened(container, std::move(opening));
    }
    return {};
}

// ---- the sheet's state ----

OrderPaymentForm::OrderPaymentForm(OrderPaymentOpening opening, QString requestId)
    : m_opening(std::move(opening))
    , m_requestId(std::move(requestId))
{
    m_amount = formatAmountCents(m_opening.amountDueCents);
    m_cashReceived = m_amount;
}

bool OrderPaymentForm::editable() const
{
    return !m_recording && !m_checkingTransfer && !m_sent && !m_completed;
}

void OrderPaymentForm::dropConfirmation()
{
    m_confirmed = false;
    m_matchedTransfer.reset();
}

std::optional<qint64> OrderPaymentForm::amount() const
{
    return readPaymentAmount(m_amount);
}

std::optional<qint64> OrderPaymentForm::tip() const
{
    return readPaymentAmount(m_tip);
}

QString OrderPaymentForm::money(qint64 cents) const
{
    return formatMoneyCents(cents, m_opening.currency);
}

void OrderPaymentForm::chooseTender(PaymentTender tender)
{
    if (!tenderEnabled(tender))
        return;
    m_tender = tender;
    dropConfirmation();
}

void OrderPaymentForm::setAmountText(const QString &text)
{
    if (amountReadOnly() || text == m_amount)
        return;
    m_amount = text;
    if (!m_cashTyped)
        m_cashReceived = text;
    dropConfirmation();
}

void OrderPaymentForm::setTipText(const QString &text)
{
    if (!tipEnabled() || text == m_tip)
        return;
    m_tip = text;
    dropConfirmation();
}

void OrderPaymentForm::chooseTip(std::optional<double> percent)
{
    if (!tipEnabled())
        return;
    if (percent)
        m_tip = formatAmountCents(
            std::llround(static_cast<double>(amount().value_or(0)) * *percent / 100.0));
    else
        m_tip.clear();
    dropConfirmation();
}

void OrderPaymentForm::setCashReceivedText(const QString &text)
{
    if (!cashReceivedEnabled() || text == m_cashReceived)
        return;
    m_cashReceived = text;
    m_cashTyped = true;
}

void OrderPaymentForm::setReference(const QString &text)
{
    if (referenceEnabled())
        m_reference = text.left(kReferenceMaxLength);
}

void OrderPaymentForm::setConfirmed(bool confirmed)
{
    if (!confirmationEnabled())
        return;
    m_confirmed = confirmed;
    if (!confirmed)
        m_matchedTransfer.reset();
}

QString OrderPaymentForm::balanceText() const
{
    return u"Balance "_s + money(m_opening.amountDueCents);
}

std::optional<QString> OrderPaymentForm::offlineNote() const
{
    if (!m_opening.localOffline)
        return std::nullopt;
    return u"Local offline order: collect the full balance in cash. The payment is saved on this "
           "device and synchronizes to the original open drawer when connectivity returns."_s;
}

QList<OrderPaymentBreakdownRow> OrderPaymentForm::breakdown() const
{
    const RestaurantOrderModel &order = m_opening.order;
    QList<OrderPaymentBreakdownRow> rows{{u"Subtotal"_s, money(order.subtotal().cents())}};
    if (order.discountAmountCents() > 0)
        rows.append({u"Discount"_s, u"-"_s + money(order.discountAmount().cents())});
    rows.append({order.taxLabel() + (order.taxInclusive() ? u" (item tax included)"_s : QString()),
                 money(order.tax().cents())});
    const std::pair<QString, Money> extras[] = {{u"Service charge"_s, order.serviceFee()},
                                                {u"Delivery fee"_s, order.deliveryFee()},
                                                {u"Auto-gratuity"_s, order.autoGratuityAmount()},
                                                {u"Tip"_s, order.tipAmount()}};
    for (const auto &[label, value] : extras) {
        if (value.cents() > 0)
            rows.append({label, money(value.cents())});
    }
    rows.append({u"Total"_s, money(order.total().cents())});
    if (order.amountPaidCents() > 0)
        rows.append({u"Paid"_s, money(order.amountPaid().cents())});
    return rows;
}

std::optional<QString> OrderPaymentForm::externalNote() const
{
    if (isCash())
        return std::nullopt;
    if (m_tender == PaymentTender::bankTransfer)
        return u"External payment only. Verify the bank transfer was received before recording "
               "it here."_s;
    return u"External payment only. Complete payment on your terminal or other tender system "
           "before recording it here."_s;
}

std::optional<QString> OrderPaymentForm::tipNote() const
{
    const RestaurantOrderModel &order = m_opening.order;
    if (order.autoGratuityAmountCents() > 0 || order.tipAmountCents() > 0)
        return u"The balance already includes a tip or automatic gratuity. An additional tip is "
               "optional."_s;
    return std::nullopt;
}

QList<OrderPaymentTipChip> OrderPaymentForm::tipChips() const
{
    QList<OrderPaymentTipChip> chips{{u"No tip"_s, std::nullopt}};
    if (!m_opening.order.autoGratuityAmount().isZero())
        return chips;
    for (const double percent : m_opening.tipPercentages)
        chips.append({orderPaymentTipChipLabel(percent), percent});
    return chips;
}

QString OrderPaymentForm::cashNote() const
{
    if (m_opening.localOffline)
        return u"Uses the drawer captured during offline preparation. Keep that session open "
               "until synchronization completes."_s;
    return u"Cash requires an open assigned drawer. Check it before receiving cash."_s;
}

QString OrderPaymentForm::changeText() const
{
    return u"Change "_s + money(orderPaymentChange(readPaymentAmount(m_cashReceived).value_or(0),
                                                   amount().value_or(0), tip().value_or(0)));
}

QString OrderPaymentForm::referenceLabel() const
{
    return m_tender == PaymentTender::bankTransfer ? u"Bank transfer reference (optional)"_s
                                                   : u"Terminal / tender reference (optional)"_s;
}

QString OrderPaymentForm::confirmationTitle() const
{
    if (m_matchedTransfer)
        return u"Bank alert selected for this payment"_s;
    if (m_tender == PaymentTender::bankTransfer)
        return u"Bank transfer received and verified"_s;
    return u"External payment completed successfully"_s;
}

QString OrderPaymentForm::collectText() const
{
    const qint64 collect = addCents(amount().value_or(0), tip().value_or(0));
    return u"Collect "_s + money(collect) + u" including additional tip."_s;
}

QString OrderPaymentForm::recordLabel() const
{
    if (m_releasePending)
        return u"Release settled table"_s;
    return m_recording ? u"Recording…"_s : u"Record payment"_s;
}

std::optional<QString> OrderPaymentForm::lockedNote() const
{
    if (!m_sent || m_recording || m_completed || m_releasePending)
        return std::nullopt;
    return u"The payment is kept as it was sent, so recording it again cannot take it twice. "
           "Cancel to change it."_s;
}

QList<PaymentTender> OrderPaymentForm::offeredTenders() const
{
    if (m_opening.localOffline)
        return {PaymentTender::cash};
    return paymentTenders();
}

bool OrderPaymentForm::tenderEnabled(PaymentTender tender) const
{
    if (!editable())
        return false;
    return !m_opening.localOffline || tender == PaymentTender::cash;
}

bool OrderPaymentForm::amountReadOnly() const
{
    return m_opening.localOffline || !editable();
}

bool OrderPaymentForm::tipEnabled() const
{
    return editable();
}

bool OrderPaymentForm::cashReceivedEnabled() const
{
    return editable();
}

bool OrderPaymentForm::referenceEnabled() const
{
    return editable();
}

bool OrderPaymentForm::drawerEnabled() const
{
    return !m_recording && !m_opening.localOffline;
}

bool OrderPaymentForm::showsVerifyTransfer() const
{
    return m_tender == PaymentTender::bankTransfer && !m_confirmed;
}

bool OrderPaymentForm::verifyEnabled() const
{
    return editable();
}

bool OrderPaymentForm::confirmationEnabled() const
{
    return editable();
}

bool OrderPaymentForm::cancelEnabled() const
{
    return !m_recording;
}

bool OrderPaymentForm::recordEnabled() const
{
    return !m_recording && !m_checkingTransfer && !m_completed && (isCash() || m_confirmed);
}

std::optional<OrderPaymentRefusal>
OrderPaymentForm::refusal(const std::optional<QString> &selectedStoreId,
                          const std::optional<QString> &currentOrderId) const
{
    using Place = OrderPaymentRefusalPlace;
    const QString &held = m_opening.checkOf ? *m_opening.checkOf : m_opening.order.id();
    if (selectedStoreId != m_opening.restaurantId || currentOrderId != held)
        return OrderPaymentRefusal{Place::sheet, order_payment_text::orderChanged()};
    const std::optional<qint64> paying = amount();
    if (!paying || *paying <= 0)
        return OrderPaymentRefusal{Place::snack, order_payment_text::invalidAmount()};
    if (*paying > addCents(m_opening.amountDueCents, kOrderPaymentOverpaidCents))
        return OrderPaymentRefusal{Place::snack, order_payment_text::amountTooHigh()};
    const std::optional<qint64> tipping = tip();
    if (!m_tip.isEmpty() && (!tipping || *tipping < 0))
        return OrderPaymentRefusal{Place::sheet, order_payment_text::invalidTip()};
    if (const std::optional<QString> card = paymentReferenceRefusal(m_reference))
        return OrderPaymentRefusal{Place::sheet, *card};
    if (isCash()) {
        const std::optional<qint64> received = readPaymentAmount(m_cashReceived);
        if (!received || *received < addCents(*paying, tipping.value_or(0)))
            return OrderPaymentRefusal{Place::sheet, order_payment_text::cashShort()};
    }
    return std::nullopt;
}

RestaurantOrderPayment OrderPaymentForm::payment() const
{
    RestaurantOrderPayment payment;
    payment.amountCents = amount().value_or(0);
    payment.method = paymentTenderKey(m_tender);
    payment.currency = m_opening.currency;
    if (!m_tip.isEmpty())
        payment.tipAmountCents = tip();
    if (isCash())
        payment.cashTenderedCents = readPaymentAmount(m_cashReceived);
    payment.reference = m_reference.trimmed();
    payment.requestId = m_requestId;
    payment.transferId = m_matchedTransfer;
    return payment;
}

void OrderPaymentForm::startRecording()
{
    m_recording = true;
    m_sent = true;
    m_error.reset();
}

void OrderPaymentForm::failRecording(const std::optional<QString> &error)
{
    m_recording = false;
    m_error = error && !error->isEmpty() ? *error : order_payment_text::paymentFailed();
    if (m_error->startsWith(CurrentOrderNotifier::releaseFailedPrefix()))
        m_releasePending = true;
}

void OrderPaymentForm::completeRecording(bool settled)
{
    m_recording = false;
    m_completed = settled;
    if (settled)
        m_releasePending = false;
}

OrderPaymentOutcome
OrderPaymentForm::outcome(const std::optional<RestaurantOrderModel> &current) const
{
    const qint64 paying = amount().value_or(0);
    const qint64 tipping = tip().value_or(0);
    OrderPaymentOutcome outcome;
    outcome.remainingCents = std::max<qint64>(subtractCents(m_opening.amountDueCents, paying), 0);
    outcome.amountTenderedCents = isCash() ? readPaymentAmount(m_cashReceived).value_or(0) : paying;
    outcome.changeCents =
        isCash() ? orderPaymentChange(outcome.amountTenderedCents, paying, tipping) : 0;
    const RestaurantOrderModel &before = m_opening.order;
    outcome.paidOrder = current.value_or(before.copyWith({
        .tipAmountCents = addCents(before.tipAmountCents(), tipping),
        .amountPaidCents = subtractCents(before.totalCents(), outcome.remainingCents),
        .amountDueCents = outcome.remainingCents,
    }));
    return outcome;
}

std::optional<Money> OrderPaymentForm::transferSum() const
{
    const qint64 sum = addCents(amount().value_or(0), tip().value_or(0));
    if (sum <= 0)
        return std::nullopt;
    return Money::fromCents(sum, m_opening.currency);
}

void OrderPaymentForm::startTransferCheck()
{
    m_checkingTransfer = true;
    m_error.reset();
}

void OrderPaymentForm::confirmTransfer(std::optional<QString> transferId)
{
    if (m_sent || m_completed)
        return;
    m_confirmed = true;
    if (transferId)
        m_matchedTransfer = std::move(transferId);
}

void OrderPaymentForm::failTransferCheck()
{
    m_error = order_payment_text::transferCheckFailed();
}

void OrderPaymentForm::endTransferCheck()
{
    m_checkingTransfer = false;
}

// ---- the customer display ----

QCoro::Task<> showOrderPaymentOnDisplay(ProviderContainer &container, OrderPaymentDisplay shown)
{
    const std::shared_ptr<RestaurantCustomerDisplayService> display =
        container.read(restaurantCustomerDisplayServiceProvider);
    try {
        switch (shown.moment) {
        case OrderPaymentDisplayMoment::payment: {
            if (!shown.order)
                co_return;
            auto showing = display->showPayment(*shown.order, shown.currency,
                                                centsToDouble(shown.amountDueCents));
            co_await std::move(showing);
            co_return;
        }
        case OrderPaymentDisplayMoment::paid: {
            if (!shown.order)
                co_return;
            auto showing = display->showPaymentSuccess(*shown.order, shown.currency, shown.method,
                                                       centsToDouble(shown.amountTenderedCents),
                                                       centsToDouble(shown.changeCents));
            co_await std::move(showing);
            co_return;
        }
        case OrderPaymentDisplayMoment::order: {
            auto publishing = display->publishOrder(shown.order, shown.currency);
            co_await std::move(publishing);
            co_return;
        }
        }
    } catch (...) {
        qCWarning(lcOrderPayment).noquote()
            << u"Customer display: "_s + restaurantOrderFailureText(std::current_exception());
    }
}

std::optional<QString> orderPaymentRestaurantId(ProviderContainer &container)
{
    const AuthState auth = container.read(sessionContextProvider);
    if (!auth.selectedStore())
        return std::nullopt;
    return auth.selectedStore()->id();
}

// ---- the receipt ----

QString orderReceiptTitle(bool offline)
{
    return offline ? u"Cash recorded on this device"_s : u"Payment recorded"_s;
}

QString orderReceiptMessage(const QString &orderNumber, bool offline)
{
    if (offline)
        return u"Order "_s + orderNumber +
               u" is paid locally and awaits synchronization. Do not take payment again."_s;
    return u"Order "_s + orderNumber + u" is settled. How would you like the receipt?"_s;
}

QString orderReceiptFileName(const QString &orderNumber)
{
    return restaurantDocumentFileName(RestaurantDocument::receipt, orderNumber);
}

QCoro::Task<bool> orderReceiptPrintsItself(ProviderContainer &container,
                                           std::function<bool()> stillWanted)
{
    ThermalReceiptPrinterPort port(container);
    auto loading = port.ensureSettingsLoaded();
    co_await std::move(loading);
    if (!stillWanted() || !container.read(autoPrintEnabledProvider) ||
        !container.read(thermalPrinterProvider).config)
        co_return false;
    const std::shared_ptr<RestaurantDocumentService> documents =
        container.read(restaurantDocumentServiceProvider);
    auto reading = documents->profile();
    const Json profile = co_await std::move(reading);
    if (!stillWanted())
        co_return false;
    co_return json::member(profile, "destination") == Json("thermal");
}

QCoro::Task<> emailOrderReceipt(ProviderContainer &container, QString restaurantId, QString orderId,
                                QString address)
{
    if (orderPaymentRestaurantId(container) != restaurantId)
        throw RestaurantOrderStateError(order_payment_text::shareRestaurantChanged());
    const std::shared_ptr<RestaurantOrderApi> orders = container.read(restaurantOrderApiProvider);
    auto sending = orders->emailReceipt(std::move(orderId), std::move(address));
    co_await std::move(sending);
}

QCoro::Task<bool> printOrderReceipt(ProviderContainer &container, QString orderId,
                                    QString orderNumber, bool system)
{
    const std::shared_ptr<RestaurantDocumentService> documents =
        container.read(restaurantDocumentServiceProvider);
    auto printing = documents->print(RestaurantDocument::receipt, std::move(orderId),
                                     std::move(orderNumber), std::nullopt, false, system);
    co_return co_await std::move(printing);
}

QCoro::Task<QByteArray> loadOrderReceiptPdf(ProviderContainer &container, QString orderId)
{
    const std::shared_ptr<RestaurantDocumentService> documents =
        container.read(restaurantDocumentServiceProvider);
    auto loading = documents->loadPdf(RestaurantDocument::receipt, std::move(orderId), std::nullopt,
                                      std::nullopt, false);
    co_return co_await std::move(loading);
}

// ---- texts ----

namespace order_payment_text {
QString title()
{
    return u"Take Payment"_s;
}
QString checkTitle(const QString &checkNumber)
{
    return u"Take Payment · Check #"_s + checkNumber;
}
QString noBalance()
{
    return u"This order has no remaining balance"_s;
}
QString refreshFailed()
{
    return u"Could not refresh order balance"_s;
}
QString localStatePrefix()
{
    return u"Could not verify local cash state: "_s;
}
QString currencyUnavailable()
{
    return u"Restaurant currency is unavailable. Refresh restaurant settings before taking "
           "payment."_s;
}
QString orderChanged()
{
    return u"Restaurant or order changed. Close checkout and try again."_s;
}
QString invalidAmount()
{
    return u"Enter a valid amount"_s;
}
QString amountTooHigh()
{
    return u"Amount exceeds the remaining balance"_s;
}
QString invalidTip()
{
    return u"Enter a valid non-negative tip."_s;
}
QString cashShort()
{
    return u"Cash received must cover payment plus tip."_s;
}
QString transferCheckFailed()
{
    return u"Could not check transfer settings. Check your connection and try again."_s;
}
QString paymentFailed()
{
    return u"Payment failed"_s;
}
QString recorded()
{
    return u"Payment recorded"_s;
}
QString savedLocally()
{
    return u"Cash saved locally. Pending synchronization."_s;
}
QString receiptFailedPrefix()
{
    return u"Payment is recorded. Receipt action failed: "_s;
}
QString receiptRestaurantChanged()
{
    return u"Restaurant changed. Open this receipt from its restaurant history."_s;
}
QString shareRestaurantChanged()
{
    return u"Restaurant changed. Reopen the receipt."_s;
}
QString receiptPrinted()
{
    return u"Receipt submitted to printer. Check the physical output."_s;
}
} // namespace order_payment_text

} // namespace kelvra
