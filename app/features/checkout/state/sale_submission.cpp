#include "features/checkout/state/sale_submission.h"

#include "features/cart/state/pending_order.h"

#include "foundation/errors/exceptions.h"
#include "services/connectivity_service.h"
#include "services/multi_window/multi_window_service.h"
#include "services/pos_receipt_service.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/sync_queue_constants.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/order_repository.h"
#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_order_lines.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/cart_receipt.h"
#include "features/checkout/state/checkout_model.h"
#include "features/customers/state/customer_repository_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/register/state/inventory_refresh_provider.h"
#include "services/sync/offline_order_service.h"
#include "features/checkout/state/offline_order_service_provider.h"
#include "features/orders/state/order_custom_fields_provider.h"
#include "features/settings/state/pos_receipt_service_provider.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "features/auth/state/selected_location_notifier.h"
#include "features/sessions/state/session_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/settings/state/thermal_printer_provider.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSaleSubmission, "kelvra.SaleSubmission")

namespace kelvra {

const QString kSaleUncertainOutcomeMessage =
    u"The sale may already be recorded. Complete it again to retry the same sale; it will not "
    u"be recorded twice."_s;

namespace {

const QString kSaleThankYou = u"Thank you for your purchase!"_s;
const QString kSaleOfflinePrefix = u"offline_"_s;

// Eight, four, four, four and twelve hexadecimal digits, either case.
bool saleIsUuid(const QString &text)
{
    static const QRegularExpression pattern(
        u"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"_s);
    return pattern.match(text).hasMatch();
}

QString saleFailureTextForm(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        QString text = u"RequestFailure ["_s + failureKindName(request.kind()) + u"]: "_s +
                       request.message().value_or(u"null"_s);
        if (request.error())
            text += u"\nError: "_s + describe(request.error());
        return text;
    } catch (...) {
    }
    return describe(failure);
}

QString saleStoreAddressText(const StoreModel &store)
{
    if (!store.address())
        return {};
    const StoreAddress &address = *store.address();
    QStringList parts;
    for (const std::optional<QString> &part :
         {address.address1(), address.address2(), address.city(), address.province(),
          address.zip(), address.country()}) {
        if (part && !part->trimmed().isEmpty())
            parts << part->trimmed();
    }
    return parts.join(u", "_s);
}

std::optional<QString> saleNonEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The transfer's bank, sender and (when it differs) received amount, joined by " · ".
QString saleTransferReference(const IncomingTransferModel &transfer, qint64 legCents)
{
    QStringList parts;
    if (hasText(transfer.bank))
        parts << *transfer.bank;
    if (hasText(transfer.senderName))
        parts << *transfer.senderName;
    if (transfer.amount && std::llabs(toCents(*transfer.amount) - legCents) > 0)
        parts << u"received "_s + formatAmount(*transfer.amount);
    return parts.join(u" · "_s);
}

} // namespace

QString saleErrorMessage(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (std::optional<QString> message = requestFailureMessage(request))
            return *message;
    } catch (const AppException &e) {
        return e.message();
    } catch (...) {
    }
    const QString text = saleFailureTextForm(failure);
    const auto has = [&text](const char *part) { return text.contains(QLatin1String(part)); };
    if (text.startsWith(u"Exception: "_s))
        return text.mid(11);
    if (has("401"))
        return u"Session expired. Please log in again."_s;
    if (has("422"))
        return u"Invalid payment details. Please check and try again."_s;
    if (has("500") || has("502") || has("503"))
        return u"Server error. Please try again later."_s;
    if (has("SocketException") || has("Connection"))
        return u"Unable to connect. Please check your internet connection."_s;
    if (has("timeout"))
        return u"Connection timed out. Please try again."_s;
    if (has("RequestFailure") || has("Exception:"))
        return u"Payment failed. Please try again."_s;
    return text;
}

QCoro::Task<TransferAwaitResult> SaleSubmissionUi::awaitTransfer(QString, double)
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
            legs.push_back(Json::array({static_cast<int>(leg.method()), leg.amount(),
                                        json::fromOptionalQString(leg.reference())}));
        Json sale = Json::object();
        sale["cart"] = cartStateToMap(cart);
        sale["legs"] = std::move(legs);
        sale["split"] = Json::array({payments.giftCardAmount(),
                                     json::fromOptionalQString(payments.giftCardCode()),
                                     payments.storeCreditAmount(), payments.tipAmount()});
        sale["giftCard"] =
            giftCard ? Json::array({json::fromQString(giftCard->code), giftCard->balance,
                                    giftCard->amount, json::fromQString(giftCard->currency)})
                     : Json(nullptr);
        sale["storeCredit"] =
            storeCredit
                ? Json::array({json::fromQString(storeCredit->customerId),
                               json::fromQString(storeCredit->customerLabel), storeCredit->balance,
                               storeCredit->amount, json::fromQString(storeCredit->currency)})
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

// Everything read once, at the start of the submission, for both roads and the receipt.
struct SaleSubmission::Sale {
    CartState cart;
    AuthState auth;
    bool online = true;
    TaxSummary tax;
    EffectiveDiscountSummary discounts;
    SplitPaymentState payments;
    CheckoutSettlement settlement;
    std::optional<AppliedGiftCard> giftCard;
    std::optional<AppliedStoreCredit> storeCredit;
    std::optional<LoyaltyRedemption> loyalty;
    qint64 tipCents = 0;
    std::optional<int> tipPercent;
    qint64 coverCents = 0;
    CheckoutModel::Sections sections;
    std::optional<SessionModel> session;
    std::optional<QString> locationId;
    bool skipAutomaticDiscounts = false;
    Json noteAttributes = Json::array();
    QString requestId;
    QString currency;
    bool reachedServer = false;

    bool pending() const { return sections.saveAsPending; }
    bool creditSale() const
    {
        return payments.payments().size() == 1 &&
               payments.payments().front().method() == SplitPaymentMethod::credit;
    }
    qint64 giftCardCents() const { return giftCard ? toCents(giftCard->amount) : 0; }
    qint64 storeCreditCents() const { return storeCredit ? toCents(storeCredit->amount) : 0; }
    qint64 cashCents() const
    {
        qint64 cash = 0;
        for (const SplitPaymentEntry &leg : settlement.legs) {
            if (leg.method() == SplitPaymentMethod::cash)
                cash += toCents(leg.amount());
        }
        return cash;
    }
    bool anyCash() const { return cashCents() > 0 || settlement.changeCents > 0; }
    // The recorded legs ordered by amount, largest first (the first entered among equals).
    SplitPaymentState byAmount() const
    {
        QList<SplitPaymentEntry> legs = settlement.legs;
        std::stable_sort(legs.begin(), legs.end(),
                         [](const SplitPaymentEntry &a, const SplitPaymentEntry &b) {
                             return toCents(a.amount()) > toCents(b.amount());
                         });
        return SplitPaymentState(legs, payments.giftCardAmount(), payments.giftCardCode(),
                                 payments.storeCreditAmount(), payments.tipAmount());
    }
};

namespace {

ReceiptData saleReceipt(const auto &sale, const QString &orderNumber,
                        bool offline, const Clock &clock)
{
    ReceiptCartSale receipt;
    const std::optional<StoreModel> &store = sale.auth.selectedStore();
    receipt.orderNumber = orderNumber;
    receipt.storeName = store ? store->name() : u"Kelvra POS"_s;
    if (receipt.storeName.isEmpty())
        receipt.storeName = u"Kelvra POS"_s;
    if (store) {
        receipt.storeAddress = saleNonEmpty(saleStoreAddressText(*store));
        receipt.storePhone = store->phone();
        if (!hasText(receipt.storePhone) && store->address())
            receipt.storePhone = store->address()->phone();
        receipt.storeEmail = store->email();
    }
    const auto money = [&sale](double amount) { return Money::fromReal(amount, sale.currency); };
    const auto cents = [&sale](qint64 amount) { return Money::fromCents(amount, sale.currency); };
    receipt.items = sale.cart.items();
    receipt.subtotal = money(sale.cart.subtotal());
    receipt.taxRate = sale.tax.taxCents > 0 && sale.tax.subtotalCents > 0
                          ? double(sale.tax.taxCents) / double(sale.tax.subtotalCents)
                          : 0;
    receipt.taxAmount = money(sale.tax.taxAmount());
    receipt.taxLabel = sale.tax.taxLabel;
    receipt.pricesIncludeTax = sale.tax.taxesIncluded;
    receipt.total = money(sale.tax.total());
    const qint64 discount =
        toCents(sale.discounts.manualDiscount) + toCents(sale.discounts.automaticDiscount);
    if (discount > 0)
        receipt.discountAmount = cents(discount);
    receipt.discountCode = sale.cart.discountCode();
    receipt.paymentMethod = sale.byAmount().getPaymentMethodDisplay();
    const qint64 creditLegs = toCents(sale.payments.creditAmount());
    receipt.amountPaid = cents(sale.settlement.amountPaidCents + sale.giftCardCents() +
                               sale.storeCreditCents() - creditLegs);
    if (sale.settlement.changeCents > 0)
        receipt.changeAmount = cents(sale.settlement.changeCents);
    if (sale.giftCard) {
        receipt.giftCardCode = sale.giftCard->code;
        receipt.giftCardAmount = money(sale.giftCard->amount);
    }
    if (sale.storeCredit)
        receipt.storeCreditAmount = money(sale.storeCredit->amount);
    if (creditLegs > 0)
        receipt.creditAmount = cents(creditLegs);
    if (sale.sections.creditSummary) {
        receipt.creditBalance = money(sale.sections.creditSummary->creditUsed());
        receipt.creditLimit = money(sale.sections.creditSummary->creditLimit());
        receipt.availableCredit = money(sale.sections.creditSummary->availableCredit());
    } else if (sale.storeCredit) {
        receipt.creditBalance = money(sale.storeCredit->balance - sale.storeCredit->amount);
    }
    if (sale.tipCents > 0)
        receipt.tipAmount = cents(sale.tipCents);
    receipt.tipPercent = sale.tipPercent;
    receipt.customer = sale.cart.customer();
    if (sale.auth.staff())
        receipt.staffName = sale.auth.staff()->name();
    receipt.note = sale.cart.note();
    receipt.currency = sale.currency;
    receipt.thankYouMessage = offline ? kSaleThankYou + u" (Offline)"_s : kSaleThankYou;
    return receiptDataFromCart(receipt, clock);
}

std::optional<CustomerAddress> saleShippingAddress(const CartState &cart)
{
    if (cart.shippingAddress())
        return cart.shippingAddress();
    const std::optional<QString> &type = cart.fulfillmentType();
    const bool shipped =
        cart.shippingMethod() || type == u"shipping"_s || type == u"local_delivery"_s;
    if (!shipped || !cart.customer())
        return std::nullopt;
    if (cart.customer()->defaultAddress())
        return cart.customer()->defaultAddress();
    if (!cart.customer()->addresses().isEmpty())
        return cart.customer()->addresses().front();
    return std::nullopt;
}

// The server's id of a cart customer: a UUID as it is; an id made offline once the replay
// has created it on the server (its outbox row keeps the id); none otherwise.
QCoro::Task<std::optional<QString>> saleServerCustomerId(std::shared_ptr<AppDatabase> database,
                                                         std::optional<QString> id)
{
    if (!id || id->isEmpty())
        co_return std::nullopt;
    if (!id->startsWith(kSaleOfflinePrefix))
        co_return saleIsUuid(*id) ? id : std::nullopt;
    auto lookup = database->syncQueueDao().getByEntityLocalId(*id);
    const std::vector<SyncQueueData> rows = co_await std::move(lookup);
    for (const SyncQueueData &row : rows) {
        if (row.entityType() != sync_queue::entityCustomer ||
            row.status() != sync_queue::statusCompleted)
            continue;
        const Json payload = json::parse(row.payload());
        const Json &server = json::member(payload, sync_queue::memberServerCustomerId);
        if (server.is_string() && !server.get<std::string>().empty())
            co_return json::textOf(server);
    }
    co_return std::nullopt;
}

CreateOrderRequest saleOrderRequest(const auto &sale, std::optional<QString> customerId)
{
    const CartState &cart = sale.cart;
    const CheckoutModel::Sections &sections = sale.sections;
    const auto money = [&sale](double amount) { return Money::fromReal(amount, sale.currency); };
    CreateOrderRequest request;
    for (const CartItem &item : cart.items())
        request.lineItems << orderLineItemFromCartItem(item);

    const std::optional<SplitPaymentMethod> primary = sale.byAmount().primaryMethod();
    if (sale.pending())
        request.financialStatus = u"pending"_s;
    else if (primary == SplitPaymentMethod::credit)
        request.financialStatus = u"on_credit"_s;
    else
        request.financialStatus = u"paid"_s;
    const std::optional<QString> &type = cart.fulfillmentType();
    request.fulfilled = !sale.pending() && !cart.shippingMethod() && type != u"shipping"_s &&
                        type != u"pickup"_s && type != u"local_delivery"_s;
    request.sendReceipt = sale.pending() && sections.notifyCustomerOfPending;
    request.customerId = std::move(customerId);

    if (!sale.pending()) {
        if (sale.giftCard && sale.giftCardCents() > 0)
            request.transactions << OrderTransaction{.amount = money(sale.giftCard->amount),
                                                     .gateway = u"gift_card"_s,
                                                     .reference = sale.giftCard->code};
        if (sale.storeCredit && sale.storeCreditCents() > 0)
            request.transactions << OrderTransaction{.amount = money(sale.storeCredit->amount),
                                                     .gateway = u"store_credit"_s,
                                                     .reference = sale.storeCredit->customerId};
        for (const SplitPaymentEntry &leg : sale.settlement.legs)
            request.transactions << OrderTransaction{.amount = money(leg.amount()),
                                                     .gateway = splitPaymentGateway(leg.method()),
                                                     .reference = leg.reference()};
    }
    if (cart.isManualDiscount())
        request.manualDiscount = money(cart.discountAmount());
    else if (hasText(cart.discountCode()))
        request.discountCodes << *cart.discountCode();
    request.skipAutomaticDiscounts = sale.skipAutomaticDiscounts;
    if (sale.loyalty)
        request.loyaltyRedemptionIds << sale.loyalty->id;

    if (!sale.pending()) {
        request.note = cart.note();
    } else {
        request.note = pendingOrderNote(cart.note(), sections.pendingMethod, sections.pendingNote);
    }
    if (sale.auth.staff())
        request.staffId = json::parseIntegerText(sale.auth.staff()->id().trimmed());
    if (sale.session && !sale.session->id().startsWith(kSaleOfflinePrefix))
        request.posSessionId = sale.session->id();
    request.locationId = sale.locationId;
    if (sale.tipCents > 0)
        request.tipAmount = Money::fromCents(sale.tipCents, sale.currency);

    if (sale.pending())
        request.gateway = splitPaymentGateway(sections.pendingMethod);
    else if (primary)
        request.gateway = splitPaymentGateway(*primary);
    else if (!request.transactions.isEmpty())
        request.gateway = request.transactions.front().gateway;
    else if (sale.loyalty)
        request.gateway = u"loyalty"_s;

    request.noteAttributes = sale.noteAttributes.is_array() ? sale.noteAttributes : Json::array();
    if (sections.insuranceEnabled) {
        Json insurance = Json::object();
        const std::optional<CustomerModel> &customer = cart.customer();
        if (sections.insurancePolicyId && customer &&
            sections.insurancePolicyCustomerId == customer->id())
            insurance["policy_id"] = sections.insurancePolicyId->toStdString();
        if (sections.insurancePayerId)
            insurance["payer_id"] = sections.insurancePayerId->toStdString();
        insurance["payer_name"] = sections.payerName.trimmed().toStdString();
        if (!sections.memberReference.trimmed().isEmpty())
            insurance["member_reference"] = sections.memberReference.trimmed().toStdString();
        insurance["expected_amount"] = centsToDouble(sale.coverCents);
        request.insurance = std::move(insurance);
    }
    request.fulfillmentType = type;
    if (type == u"pickup"_s)
        request.pickupLocationId =
            cart.shippingMethod() && hasText(cart.shippingMethod()->refId())
                ? cart.shippingMethod()->refId()
                : sale.locationId;
    if (cart.shippingMethod()) {
        request.totalShipping = money(cart.shippingMethod()->price());
        request.shippingLines << *cart.shippingMethod();
    }
    request.shippingAddress = saleShippingAddress(cart);
    request.billingAddress = cart.billingAddress();
    request.idempotencyKey = sale.requestId;
    return request;
}

// The cart is emptied as soon as a sale exists, whatever became of the screen: a cart left
// full would sell the same goods again.
void saleClearCart(ProviderContainer &container)
{
    container.notifier(cartProvider)->clearCart();
    container.notifier(skipAutomaticDiscountsProvider)->set(false);
    container.notifier(orderCustomFieldsProvider)->clearValues();
}

} // namespace

SaleSubmission::SaleSubmission(ProviderContainer &container, CheckoutModel &model,
                               std::shared_ptr<SaleSubmissionUi> ui)
    : m_container(container)
    , m_model(model)
    , m_ui(std::move(ui))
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

void SaleSubmission::setDisplayMode(const QString &mode)
{
    const std::shared_ptr<MultiWindowService> display =
        m_container.read(multiWindowServiceProvider);
    if (display)
        display->tasks().start(display->setCustomerDisplayMode(mode),
                               u"[SaleSubmission] display mode"_s);
}

QString SaleSubmission::currency() const
{
    const AuthState auth = m_container.read(authProvider);
    if (auth.selectedStore() && hasText(auth.selectedStore()->currency()))
        return *auth.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

bool SaleSubmission::hasTransferPayment() const
{
    const QList<SplitPaymentEntry> &legs = m_model.splitPaymentState().payments();
    return std::any_of(legs.begin(), legs.end(), [](const SplitPaymentEntry &leg) {
        return leg.method() == SplitPaymentMethod::bankTransfer;
    });
}

std::optional<double> SaleSubmission::transferPaymentTotal() const
{
    if (!hasTransferPayment())
        return std::nullopt;
    qint64 total = 0;
    for (const SplitPaymentEntry &leg : m_model.splitPaymentState().payments()) {
        if (leg.method() == SplitPaymentMethod::bankTransfer)
            total += toCents(leg.amount());
    }
    return centsToDouble(total);
}

QCoro::Task<bool> SaleSubmission::ensureOpenSessionForCashTender(bool includeSelectedMethod)
{
    if (m_model.sections().saveAsPending)
        co_return true;
    const QList<SplitPaymentEntry> &legs = m_model.splitPaymentState().payments();
    const bool cash =
        std::any_of(legs.begin(), legs.end(),
                    [](const SplitPaymentEntry &leg) {
                        return leg.method() == SplitPaymentMethod::cash;
                    }) ||
        (includeSelectedMethod && m_model.selectedMethod() == SplitPaymentMethod::cash);
    if (!cash)
        co_return true;
    const TaskScope::Token life = m_tasks.token();
    const std::shared_ptr<SessionNotifier> sessions = m_container.notifier(sessionProvider);
    auto loading = sessions->loadCurrentSession();
    co_await std::move(loading);
    if (!life || !stillShown())
        co_return false;
    if (sessions->state().hasOpenSession())
        co_return true;
    showBanner(u"Open a session before accepting cash payment."_s);
    const std::shared_ptr<SaleSubmissionUi> ui = m_ui;
    auto asking = ui->confirmOpenSession();
    const bool open = co_await std::move(asking);
    if (open && life && stillShown())
        ui->openRoute(u"/session/open"_s);
    co_return false;
}

QCoro::Task<bool> SaleSubmission::validateCreditSaleEligibility()
{
    const CartState cart = m_container.read(cartProvider);
    if (!cart.customer()) {
        showBanner(u"Select a customer to place an order on credit"_s);
        co_return false;
    }
    if (!m_container.read(isOnlineProvider)) {
        showBanner(u"Credit sales require an online connection"_s);
        co_return false;
    }
    const TaskScope::Token life = m_tasks.token();
    const std::shared_ptr<CustomerRepository> customers =
        m_container.read(customerRepositoryProvider);
    std::optional<CustomerCreditSummary> summary;
    std::exception_ptr failure;
    try {
        auto loading = customers->getCreditSummary(cart.customer()->id());
        summary = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !stillShown())
        co_return false;
    if (failure) {
        QString text = describe(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const AppException &e) {
            text = e.message();
        } catch (...) {
        }
        if (text.startsWith(u"Exception: "_s))
            text = text.mid(11);
        showBanner(text.trimmed());
        co_return false;
    }
    m_model.updateSections([&summary](CheckoutModel::Sections &s) {
        s.creditSummary = summary;
        s.creditSummaryError.reset();
    });
    if (toCents(summary->availableCredit()) < m_model.amountDueAfterCreditsCents()) {
        showBanner(u"Insufficient customer credit. Available: "_s +
                   formatAmount(summary->availableCredit()));
        co_return false;
    }
    co_return true;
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
        auto session = ensureOpenSessionForCashTender(true);
        proceed = co_await std::move(session);
    }
    if (!life)
        co_return;
    if (proceed && m_model.selectedMethod() == SplitPaymentMethod::credit) {
        auto checking = validateCreditSaleEligibility();
        const bool allowed = co_await std::move(checking);
        if (!life)
            co_return;
        m_submitting = false;
        const CartState cart = m_container.read(cartProvider);
        if (!allowed || !cart.customer())
            co_return;
        m_model.replacePayments({SplitPaymentEntry(SplitPaymentMethod::credit,
                                                   m_model.amountDueAfterCredits(),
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
    std::optional<QString> reference = saleNonEmpty(m_model.referenceText());
    m_model.updateSections([](CheckoutModel::Sections &s) { s.matchedTransfer.reset(); });

    if (method == SplitPaymentMethod::bankTransfer && m_container.read(isOnlineProvider)) {
        if (!stillShown()) {
            m_submitting = false;
            co_return;
        }
        const std::shared_ptr<SaleSubmissionUi> ui = m_ui;
        auto waiting = ui->awaitTransfer(currency(), centsToDouble(legCents));
        const TransferAwaitResult result = co_await std::move(waiting);
        if (!life)
            co_return;
        if (result.kind == TransferAwaitResult::Kind::dismissed || !stillShown()) {
            m_submitting = false;
            co_return;
        }
        if (result.kind == TransferAwaitResult::Kind::matched && result.transfer) {
            const IncomingTransferModel transfer = *result.transfer;
            m_model.updateSections([&transfer](CheckoutModel::Sections &s) {
                s.matchedTransfer = transfer;
            });
            const QString built = saleTransferReference(transfer, legCents);
            if (!reference && !built.isEmpty())
                reference = built;
        }
    }
    m_submitting = false;
    if (legCents > 0)
        m_model.replacePayments({SplitPaymentEntry(method, centsToDouble(legCents), reference)});
    else
        m_model.replacePayments({});
    auto paying = processPayment();
    co_await std::move(paying);
}

QCoro::Task<QString> SaleSubmission::keepRequestIdFor(std::shared_ptr<Sale> sale)
{
    Attempt attempt;
    attempt.cart = sale->cart;
    attempt.payments = sale->payments;
    attempt.giftCard = sale->giftCard;
    attempt.storeCredit = sale->storeCredit;
    if (sale->loyalty)
        attempt.loyaltyId = sale->loyalty->id;
    attempt.tipCents = sale->tipCents;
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
        auto session = ensureOpenSessionForCashTender(false);
        proceed = co_await std::move(session);
    }
    if (!life)
        co_return;
    if (!proceed) {
        m_submitting = false;
        co_return;
    }
    if (!m_container.notifier(orderCustomFieldsProvider)->validateAll()) {
        showBanner(u"Please fill in all required order fields"_s);
        m_submitting = false;
        co_return;
    }

    m_model.setProcessing(true);
    m_model.setErrorMessage(std::nullopt);
    setDisplayMode(u"payment"_s);

    auto sale = std::make_shared<Sale>();
    std::exception_ptr failure;
    try {
        sale->cart = m_container.read(cartProvider);
        sale->auth = m_container.read(authProvider);
        sale->online = m_container.read(isOnlineProvider);
        sale->tax = m_container.read(taxSummaryProvider);
        sale->discounts = m_container.read(effectiveDiscountSummaryProvider);
        sale->payments = m_model.splitPaymentState();
        sale->settlement = m_model.splitSettlement();
        sale->giftCard = m_model.appliedGiftCard();
        sale->storeCredit = m_model.appliedStoreCredit();
        sale->loyalty = m_model.loyaltyRedemption();
        sale->tipCents = toCents(m_model.tipAmount());
        sale->tipPercent = m_model.tipPercentage();
        sale->coverCents = m_model.insuranceCoverageCents();
        sale->sections = m_model.sections();
        sale->session = m_container.read(sessionProvider).currentSession;
        sale->locationId = m_container.read(selectedLocationIdProvider);
        sale->skipAutomaticDiscounts = m_container.read(skipAutomaticDiscountsProvider);
        sale->noteAttributes = m_container.read(noteAttributesProvider);
        sale->currency = currency();

        const bool insurance = sale->sections.insuranceEnabled;
        const auto refuse = [](const QString &text) { throw AppException(text); };
        if (insurance) {
            if (const std::optional<QString> invalid = m_model.insuranceValidationMessage())
                refuse(*invalid);
            if (!sale->online)
                refuse(u"Insurance orders require an online connection."_s);
            if (sale->creditSale())
                refuse(u"Insurance coverage cannot be combined with customer credit."_s);
        }
        if (sale->creditSale() && !sale->online)
            refuse(u"Credit sales require an online connection"_s);
        if (sale->pending() && !sale->online)
            refuse(u"Saving an order as pending requires an online connection."_s);
        if (sale->loyalty && !sale->online)
            refuse(u"Loyalty rewards require an online connection."_s);
        if (!sale->online && (sale->giftCardCents() > 0 || sale->storeCreditCents() > 0))
            refuse(u"Gift card and store credit payments require an online connection."_s);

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
            setDisplayMode(u"cart"_s);
        }
    }
    m_submitting = false;
    m_model.setProcessing(false);
}

QCoro::Task<> SaleSubmission::processOnlinePayment(std::shared_ptr<Sale> sale)
{
    const TaskScope::Token life = m_tasks.token();
    ProviderContainer &container = m_container;
    auto resolving =
        saleServerCustomerId(container.read(databaseProvider),
                             sale->cart.customer() ? std::optional<QString>(sale->cart.customer()->id())
                                                   : std::nullopt);
    std::optional<QString> customerId = co_await std::move(resolving);
    if (!life)
        co_return;
    const CreateOrderRequest request = saleOrderRequest(*sale, std::move(customerId));
    const std::shared_ptr<OrderRepository> orders = container.read(orderRepositoryProvider);
    sale->reachedServer = true;
    auto creating = orders->createOrder(request);
    const OrderModel order = co_await std::move(creating);

    // The sale exists from here on: nothing below may fail it or repeat it.
    saleClearCart(container);
    if (!life)
        co_return;
    const Clock &clock = *container.read(clockProvider);
    const QString orderNumber = order.displayOrderNumber();
    const ReceiptData receipt = saleReceipt(*sale, orderNumber, false, clock);
    m_model.updateSections([&receipt](CheckoutModel::Sections &s) {
        s.lastReceipt = receipt;
    });

    if (const std::optional<IncomingTransferModel> transfer = sale->sections.matchedTransfer) {
        m_model.updateSections([](CheckoutModel::Sections &s) { s.matchedTransfer.reset(); });
        const std::shared_ptr<SaleSubmissionUi> ui = m_ui;
        try {
            auto matching = ui->matchTransfer(order.id(), transfer->id);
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
    outcome.orderId = order.id();
    outcome.orderNumber = orderNumber;
    outcome.changeCents = sale->settlement.changeCents;
    outcome.isPending = sale->pending();
    outcome.transferTotal = transferPaymentTotal();
    outcome.receipt = receipt;
    outcome.currency = sale->currency;
    auto finishing = finishRecordedSale(sale, std::move(outcome));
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

QCoro::Task<> SaleSubmission::processOfflinePayment(std::shared_ptr<Sale> sale)
{
    const TaskScope::Token life = m_tasks.token();
    ProviderContainer &container = m_container;
    const CartState &cart = sale->cart;

    OfflineOrderRequest request;
    request.actor = container.read(posReceiptServiceProvider)->actor();
    request.localId = sale->requestId;
    request.clearsSavedCart = true;
    if (cart.customer()) {
        auto resolving = saleServerCustomerId(container.read(databaseProvider), cart.customer()->id());
        const std::optional<QString> server = co_await std::move(resolving);
        if (!life)
            co_return;
        // An id the replay has not mapped yet goes as it is; the replay maps it later.
        request.customerId = server ? server : std::optional<QString>(cart.customer()->id());
    }
    request.discountCode = cart.discountCode();
    request.items = cart.items();
    request.locationId = sale->locationId;
    // The change goes back out of the cash legs, so the device is given the tender.
    QList<SplitPaymentEntry> tendered = sale->settlement.legs;
    qint64 change = sale->settlement.changeCents;
    for (SplitPaymentEntry &leg : tendered) {
        if (change > 0 && leg.method() == SplitPaymentMethod::cash) {
            leg = SplitPaymentEntry(leg.method(), centsToDouble(toCents(leg.amount()) + change),
                                    leg.reference());
            change = 0;
        }
    }
    if (change > 0)
        tendered << SplitPaymentEntry(SplitPaymentMethod::cash, centsToDouble(change));
    request.payments = tendered;
    const QString saleCurrency = currency();
    request.amountPaid = Money::fromCents(sale->settlement.amountPaidCents + sale->giftCardCents() +
                                              sale->storeCreditCents(),
                                          saleCurrency);
    request.change = Money::fromCents(sale->settlement.changeCents, saleCurrency);
    request.discount = Money::fromReal(sale->discounts.manualDiscount, saleCurrency) +
                       Money::fromReal(sale->discounts.automaticDiscount, saleCurrency);
    request.subtotal = Money::fromReal(cart.subtotal(), saleCurrency);
    request.tax = Money::fromReal(sale->tax.taxAmount(), saleCurrency);
    request.total = Money::fromCents(sale->tax.totalCents + sale->tipCents, saleCurrency);
    request.note = cart.note();
    if (sale->session)
        request.sessionId = sale->session->id();
    if (sale->auth.staff())
        request.staffId = sale->auth.staff()->id();
    if (sale->auth.selectedStore())
        request.storeId = sale->auth.selectedStore()->id();
    if (sale->tipCents > 0)
        request.tip = Money::fromCents(sale->tipCents, saleCurrency);

    const std::shared_ptr<OfflineOrderService> service =
        container.read(offlineOrderServiceProvider);
    auto recording = service->createOfflineOrder(request);
    const OfflineOrderResult result = co_await std::move(recording);
    if (!result.success())
        throw AppException(hasText(result.error()) ? *result.error()
                                                   : u"Failed to create offline order"_s);

    // The saved cart was emptied with the sale. A sale found already recorded under this id
    // is that sale: its cash and stock were counted when it was made.
    saleClearCart(container);
    const qint64 netCash = result.alreadyRecorded() ? 0 : sale->cashCents();
    if (netCash > 0)
        container.notifier(sessionProvider)
            ->updateBalanceForOfflineOrder(Money::fromCents(netCash, saleCurrency));
    container.invalidate(locationInventoryProvider);
    if (!life)
        co_return;

    const Clock &clock = *container.read(clockProvider);
    const QString orderNumber = result.orderNumber().value_or(QString());
    const ReceiptData receipt = saleReceipt(*sale, orderNumber, true, clock);
    m_model.updateSections([&receipt](CheckoutModel::Sections &s) {
        s.lastReceipt = receipt;
    });
    if (netCash > 0) {
        auto reloading = container.notifier(sessionProvider)->refresh();
        co_await std::move(reloading);
        if (!life)
            co_return;
    }

    SaleOutcome outcome;
    outcome.orderId = result.localId().value_or(QString());
    outcome.orderNumber = orderNumber;
    outcome.changeCents = sale->settlement.changeCents;
    outcome.isOffline = true;
    outcome.receipt = receipt;
    outcome.currency = sale->currency;
    auto finishing = finishRecordedSale(sale, std::move(outcome));
    co_await std::move(finishing);
}

QCoro::Task<> SaleSubmission::finishRecordedSale(std::shared_ptr<Sale>, SaleOutcome outcome)
{
    const std::optional<ReceiptData> receipt = outcome.receipt;
    if (!stillShown()) {
        // The screen went while the sale was being recorded: the receipt still prints.
        if (receipt)
            startDetached(autoPrintSaleReceipt(m_container, *receipt, {}),
                          u"[SaleSubmission] auto print"_s);
        co_return;
    }
    setDisplayMode(u"success"_s);
    const std::shared_ptr<SaleSubmissionUi> ui = m_ui;
    // The outcome is on screen before the printer is asked; the printer never holds it up.
    auto showing = ui->showOutcome(std::move(outcome));
    if (receipt)
        startDetached(autoPrintSaleReceipt(m_container, *receipt, ui),
                      u"[SaleSubmission] auto print"_s);
    co_await std::move(showing);
}

QCoro::Task<> autoPrintSaleReceipt(ProviderContainer &container, ReceiptData receipt,
                                   std::weak_ptr<SaleSubmissionUi> weakUi)
{
    const auto notify = [weakUi](const QString &text) {
        if (const std::shared_ptr<SaleSubmissionUi> ui = weakUi.lock(); ui && ui->isShown())
            ui->showNotice(text, SaleNoticeTone::failure);
    };
    try {
        ThermalReceiptPrinterPort port(container);
        auto loading = port.ensureSettingsLoaded();
        co_await std::move(loading);
    } catch (...) {
        const QString text = describe(std::current_exception());
        qCWarning(lcSaleSubmission).noquote()
            << "Could not initialize automatic receipt printing: " + text;
        notify(u"Sale saved, but printer settings could not load: "_s + text);
        co_return;
    }
    const std::shared_ptr<ReceiptSettingsNotifier> holder =
        container.notifier(receiptSettingsProvider);
    auto fetching = holder->fetchFromApi();
    co_await std::move(fetching);
    if (container.notifier(receiptSettingsProvider) != holder) {
        qCInfo(lcSaleSubmission) << "Automatic receipt cancelled because the selected store changed.";
        notify(u"Sale saved, but printing was cancelled because the store changed."_s);
        co_return;
    }
    const ReceiptSettingsModel settings = holder->state().receipt;
    const ReceiptResolvedBranding branding = holder->state().resolved;
    const std::shared_ptr<ThermalPrinterNotifier> printer =
        container.notifier(thermalPrinterProvider);
    if (!container.read(autoPrintEnabledProvider) || !settings.autoPrint() ||
        !printer->state().config)
        co_return;
    auto printing = printer->printReceipt(std::move(receipt), branding, settings);
    const bool printed = co_await std::move(printing);
    if (!printed)
        notify(u"Sale saved, but the receipt could not print: "_s +
               printer->state().error.value_or(u"Printer unavailable"_s) +
               u". Check the printer before retrying."_s);
}

} // namespace kelvra
