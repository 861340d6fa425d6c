#include "features/register/state/sale_submission.h"

#include "data/api/uncertain_outcome.h"
#include "features/cart/state/cart_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/sale_receipt.h"
#include "features/register/state/sale_road.h"
#include "features/register/state/sale_snapshot.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "session/session_context.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSaleSubmission, "kelvra.SaleSubmission")

namespace kelvra {

namespace {

std::optional<QString> saleReferenceOrNone(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QCoro::Task<TransferAwaitResult> SaleSubmissionUi::awaitTransfer(Money)
{
    co_return TransferAwaitResult{TransferAwaitResult::Kind::manual, std::nullopt};
}

QCoro::Task<> SaleSubmissionUi::matchTransfer(QString, QString)
{
    co_return;
}

// What a sale is made of, as far as retrying it goes: the same content is the same sale.
// Its fingerprint is kept with the cart beside the request id, so the rule holds across
// screens and restarts. The cart counts in its saved form (addresses are not saved, so they
// do not make another sale).
struct SaleSubmission::Attempt {
    CartState cart;
    SplitPaymentState payments;
    std::optional<AppliedGiftCard> giftCard;
    std::optional<AppliedStoreCredit> storeCredit;
    std::optional<QString> loyaltyId;
    qint64 tipCents = 0;
    bool pending = false;
    SplitPaymentMethod pendingMethod = SplitPaymentMethod::cash;
    std::optional<QString> pendingNote;
    bool insurance = false;
    QString coverage;

    QString fingerprint() const
    {
        Json legs = Json::array();
        for (const SplitPaymentEntry &leg : payments.payments())
            legs.push_back(Json::array({static_cast<int>(leg.method()), leg.amount().toReal(),
                                        json::fromOptionalQString(leg.reference())}));
        Json sale = Json::object();
        sale["cart"] = cartStateToMap(cart);
        sale["legs"] = std::move(legs);
        sale["split"] = Json::array(
            {payments.giftCardAmount().toReal(), json::fromOptionalQString(payments.giftCardCode()),
             payments.storeCreditAmount().toReal(), payments.tipAmount().toReal()});
        sale["giftCard"] =
            giftCard
                ? Json::array({json::fromQString(giftCard->code), giftCard->balance.toReal(),
                               giftCard->amount.toReal(), json::fromQString(giftCard->currency)})
                : Json(nullptr);
        sale["storeCredit"] =
            storeCredit ? Json::array({json::fromQString(storeCredit->customerId),
                                       json::fromQString(storeCredit->customerLabel),
                                       storeCredit->balance.toReal(), storeCredit->amount.toReal(),
                                       json::fromQString(storeCredit->currency)})
                        : Json(nullptr);
        sale["loyaltyId"] = json::fromOptionalQString(loyaltyId);
        sale["tipCents"] = tipCents;
        sale["pending"] = pending;
        sale["pendingMethod"] = static_cast<int>(pendingMethod);
        sale["pendingNote"] = json::fromOptionalQString(pendingNote);
        sale["insurance"] = insurance;
        sale["coverage"] = json::fromQString(coverage);
        return QString::fromLatin1(
            QCryptographicHash::hash(json::dump(sale), QCryptographicHash::Sha256).toHex());
    }
};

SaleSubmission::SaleSubmission(ProviderContainer &container, CheckoutModel &model,
                               std::shared_ptr<SaleSubmissionUi> ui)
    : m_container(container)
    , m_model(model)
    , m_ui(std::move(ui))
    , m_checks(container, model, m_ui, m_tasks)
{}

SaleSubmission::~SaleSubmission() = default;

void SaleSubmission::startSimplePayment()
{
    m_tasks.start(processSimplePayment(), u"[SaleSubmission] simple payment"_s);
}

void SaleSubmission::startPayment()
{
    m_tasks.start(processPayment(), u"[SaleSubmission] payment"_s);
}

std::optional<QString> SaleSubmission::pendingRequestId() const
{
    const std::optional<CartSaleAttempt> &kept = m_container.notifier(cartProvider)->saleAttempt();
    if (!kept)
        return std::nullopt;
    return kept->requestId;
}

bool SaleSubmission::isSubmitting() const
{
    return m_submitting;
}

bool SaleSubmission::stillShown() const
{
    return m_ui && m_ui->isShown();
}

void SaleSubmission::showBanner(const QString &text)
{
    m_model.setErrorMessage(text);
}

bool SaleSubmission::hasTransferPayment() const
{
    return hasTransferLeg(m_model.splitPaymentState());
}

std::optional<Money> SaleSubmission::transferPaymentTotal() const
{
    return transferLegsTotal(m_model.splitPaymentState());
}

QCoro::Task<bool> SaleSubmission::ensureOpenSessionForCashTender(bool includeSelectedMethod)
{
    return m_checks.ensureOpenSessionForCashTender(includeSelectedMethod);
}

QCoro::Task<bool> SaleSubmission::validateCreditSaleEligibility()
{
    return m_checks.validateCreditSaleEligibility();
}

QCoro::Task<> SaleSubmission::processSimplePayment()
{
    if (!m_model.canCompleteSimple() || m_submitting)
        co_return;
    if (m_model.insuranceCoverageCents() > 0 && m_model.amountDueAfterCreditsCents() == 0) {
        auto paying = processPayment();
        co_await std::move(paying);
        co_return;
    }
    const TaskScope::Token life = m_tasks.token();
    m_submitting = true;
    bool proceed = false;
    {
        auto session = m_checks.ensureOpenSessionForCashTender(true);
        proceed = co_await std::move(session);
    }
    if (!life)
        co_return;
    if (proceed && m_model.selectedMethod() == SplitPaymentMethod::credit) {
        auto checking = m_checks.validateCreditSaleEligibility();
        const bool allowed = co_await std::move(checking);
        if (!life)
            co_return;
        m_submitting = false;
        const CartState cart = m_container.read(cartProvider);
        if (!allowed || !cart.customer())
            co_return;
        m_model.replacePayments({SplitPaymentEntry(
            SplitPaymentMethod::credit, Money::fromCents(m_model.amountDueAfterCreditsCents()),
            cart.customer()->id())});
        auto paying = processPayment();
        co_await std::move(paying);
        co_return;
    }
    if (!proceed) {
        m_submitting = false;
        co_return;
    }

    // Cash keeps the whole tender (the recorded leg is the amount due, the rest is change);
    // card and transfer are capped at the amount due.
    const SplitPaymentMethod method = m_model.selectedMethod();
    const CheckoutSettlement settlement = m_model.simpleSettlement();
    const qint64 legCents = settlement.amountPaidCents;
    std::optional<QString> reference = saleReferenceOrNone(m_model.referenceText());
    m_model.updateSections([](CheckoutModel::Sections &s) { s.matchedTransfer.reset(); });

    if (method == SplitPaymentMethod::bankTransfer && m_container.read(isOnlineProvider)) {
        if (!stillShown()) {
            m_submitting = false;
            co_return;
        }
        const std::shared_ptr<SaleSubmissionUi> ui = m_ui;
        auto waiting = ui->awaitTransfer(
            Money::fromCents(legCents, saleCurrency(m_container.read(sessionContextProvider))));
        const TransferAwaitResult result = co_await std::move(waiting);
        if (!life)
            co_return;
        if (result.kind == TransferAwaitResult::Kind::dismissed || !stillShown()) {
            m_submitting = false;
            co_return;
        }
        if (result.kind == TransferAwaitResult::Kind::matched && result.transfer) {
            const IncomingTransferModel transfer = *result.transfer;
            m_model.updateSections(
                [&transfer](CheckoutModel::Sections &s) { s.matchedTransfer = transfer; });
            const QString built = saleTransferReference(transfer, legCents);
            if (!reference && !built.isEmpty())
                reference = built;
        }
    }
    m_submitting = false;
    if (legCents > 0)
        m_model.replacePayments({SplitPaymentEntry(method, Money::fromCents(legCents), reference)});
    else
        m_model.replacePayments({});
    auto paying = processPayment();
    co_await std::move(paying);
}

QCoro::Task<QString> SaleSubmission::keepRequestIdFor(std::shared_ptr<SaleSnapshot> sale)
{
    Attempt attempt;
    attempt.cart = sale->cart;
    attempt.payments = sale->payments;
    attempt.giftCard = sale->giftCard;
    attempt.storeCredit = sale->storeCredit;
    if (sale->loyalty)
        attempt.loyaltyId = sale->loyalty->id;
    attempt.tipCents = sale->tip.cents();
    attempt.pending = sale->sections.saveAsPending;
    attempt.pendingMethod = sale->sections.pendingMethod;
    attempt.pendingNote = sale->sections.pendingNote;
    attempt.insurance = sale->sections.insuranceEnabled;
    attempt.coverage = sale->sections.coverageAmountText;
    const QString fingerprint = attempt.fingerprint();
    const std::shared_ptr<CartNotifier> cart = m_container.notifier(cartProvider);
    if (const std::optional<CartSaleAttempt> &kept = cart->saleAttempt();
        kept && kept->sale == fingerprint)
        co_return kept->requestId;
    // On the device before any request leaves: a crash from here on brings the cart back
    // with this id.
    CartSaleAttempt made{newIdempotencyKey(), fingerprint};
    auto keeping = cart->keepSaleAttempt(made);
    co_await std::move(keeping);
    co_return made.requestId;
}

QCoro::Task<> SaleSubmission::processPayment()
{
    if (m_submitting)
        co_return;
    if (!m_model.sections().saveAsPending && !m_model.canComplete())
        co_return;
    const TaskScope::Token life = m_tasks.token();
    m_submitting = true;
    bool proceed = false;
    {
        auto session = m_checks.ensureOpenSessionForCashTender(false);
        proceed = co_await std::move(session);
    }
    if (!life)
        co_return;
    if (!proceed) {
        m_submitting = false;
        co_return;
    }
    if (!m_checks.requiredOrderFieldsFilled()) {
        m_submitting = false;
        co_return;
    }

    m_model.setProcessing(true);
    m_model.setErrorMessage(std::nullopt);
    setSaleDisplayMode(m_container, u"payment"_s);

    auto sale = std::make_shared<SaleSnapshot>();
    std::exception_ptr failure;
    try {
        readSaleSnapshot(m_container, m_model, *sale);
        if (const std::optional<QString> refusal = saleRoadRefusal(*sale, m_model))
            throw AppException(*refusal);

        {
            auto keeping = keepRequestIdFor(sale);
            sale->requestId = co_await std::move(keeping);
        }
        if (!life)
            co_return;
        if (sale->online) {
            auto online = processOnlinePayment(sale);
            co_await std::move(online);
        } else {
            auto offline = processOfflinePayment(sale);
            co_await std::move(offline);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    if (failure) {
        const bool uncertain = sale->reachedServer && isUncertainOutcome(failure);
        // Only the server's own refusal ends the sale's id: after an uncertain answer, or a
        // failure before any request, a retry of the same sale must carry the same id.
        if (sale->reachedServer && !uncertain) {
            const std::shared_ptr<CartNotifier> cart = m_container.notifier(cartProvider);
            if (cart->saleAttempt() && cart->saleAttempt()->requestId == sale->requestId)
                cart->dropSaleAttempt();
        }
        qCWarning(lcSaleSubmission).noquote()
            << "[SaleSubmission] sale not completed:" << describe(failure);
        if (stillShown()) {
            showBanner(uncertain ? kSaleUncertainOutcomeMessage : saleErrorMessage(failure));
            setSaleDisplayMode(m_container, u"cart"_s);
        }
    }
    m_submitting = false;
    m_model.setProcessing(false);
}

QCoro::Task<> SaleSubmission::processOnlinePayment(std::shared_ptr<SaleSnapshot> sale)
{
    const TaskScope::Token life = m_tasks.token();
    ProviderContainer &container = m_container;
    auto recording = recordSaleOnline(container, sale, life);
    const std::optional<OrderModel> order = co_await std::move(recording);
    if (!order || !life)
        co_return;
    m_model.showRecordedSale(sale->settlement);
    const Clock &clock = *container.read(clockProvider);
    const QString orderNumber = order->displayOrderNumber();
    const ReceiptData receipt = saleReceipt(*sale, orderNumber, false, clock);
    m_model.updateSections([&receipt](CheckoutModel::Sections &s) { s.lastReceipt = receipt; });

    if (const std::optional<IncomingTransferModel> transfer = sale->sections.matchedTransfer) {
        m_model.updateSections([](CheckoutModel::Sections &s) { s.matchedTransfer.reset(); });
        const std::shared_ptr<SaleSubmissionUi> ui = m_ui;
        try {
            auto matching = ui->matchTransfer(order->id(), transfer->id);
            co_await std::move(matching);
        } catch (...) {
            qCWarning(lcSaleSubmission).noquote()
                << "[SaleSubmission] transfer not matched:" << describe(std::current_exception());
        }
        if (!life)
            co_return;
    }
    m_model.setLoyaltyRedemption(std::nullopt);

    SaleOutcome outcome;
    outcome.orderId = order->id();
    outcome.orderNumber = orderNumber;
    outcome.changeCents = sale->settlement.changeCents;
    outcome.isPending = sale->pending();
    // The proof sheet fills its amount field from a real.
    if (const std::optional<Money> transfer = transferPaymentTotal())
        outcome.transferTotal = transfer->toReal();
    outcome.receipt = receipt;
    outcome.currency = sale->currency;
    auto finishing = presentSaleOutcome(container, m_ui, std::move(outcome));
    co_await std::move(finishing);
    if (!life)
        co_return;

    try {
        const auto refresh = container.read(refreshInventoryProvider);
        if (refresh) {
            auto refreshing = refresh();
            co_await std::move(refreshing);
        }
    } catch (...) {
        qCInfo(lcSaleSubmission).noquote()
            << "[SaleSubmission] stock not refreshed:" << describe(std::current_exception());
    }
    if (sale->anyCash()) {
        auto reloading = container.notifier(sessionProvider)->refresh();
        co_await std::move(reloading);
    }
}

QCoro::Task<> SaleSubmission::processOfflinePayment(std::shared_ptr<SaleSnapshot> sale)
{
    const TaskScope::Token life = m_tasks.token();
    ProviderContainer &container = m_container;
    auto recording = recordSaleOffline(container, sale, life);
    const std::optional<OfflineSaleRecord> record = co_await std::move(recording);
    if (!record || !life)
        co_return;
    m_model.showRecordedSale(sale->settlement);

    const Clock &clock = *container.read(clockProvider);
    const QString orderNumber = record->result.orderNumber().value_or(QString());
    const ReceiptData receipt = saleReceipt(*sale, orderNumber, true, clock);
    m_model.updateSections([&receipt](CheckoutModel::Sections &s) { s.lastReceipt = receipt; });
    if (record->netCash.cents() > 0) {
        auto reloading = container.notifier(sessionProvider)->refresh();
        co_await std::move(reloading);
        if (!life)
            co_return;
    }

    SaleOutcome outcome;
    outcome.orderId = record->result.localId().value_or(QString());
    outcome.orderNumber = orderNumber;
    outcome.changeCents = sale->settlement.changeCents;
    outcome.isOffline = true;
    outcome.receipt = receipt;
    outcome.currency = sale->currency;
    auto finishing = presentSaleOutcome(container, m_ui, std::move(outcome));
    co_await std::move(finishing);
}

} // namespace kelvra
