#include "features/orders/state/new_order_controller.h"

#include "data/api/uncertain_outcome.h"
#include "data/models/customer_address_write.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/discount_repository.h"
#include "data/repositories/product_repository.h"
#include "features/cart/state/tax_provider.h"
#include "features/customers/state/customer_crud_provider.h"
#include "features/orders/state/order_action_rules.h"
#include "features/orders/state/preview_commit_controller.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "foundation/utils/text_utils.h"
#include "session/auth_state.h"
#include "session/entries/product_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"

#include <QtCore/QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr std::chrono::milliseconds kNewOrderPreviewPause{400};

std::optional<qint64> newOrderTypedCents(const QString &text)
{
    return newOrderTypedMoney(text).scaled;
}

std::optional<QString> newOrderTrimmed(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

void putNewOrderAddressText(Json &out, const char *key, const std::optional<QString> &value,
                            bool always = false)
{
    if (value)
        out[key] = value->toStdString();
    else if (always)
        out[key] = "";
}

QString newOrderEmptyIfAbsent(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

// Line 1, city, country and postcode equal as typed (an absent postcode is empty text).
bool newOrderSameAddress(const CustomerAddress &a, const CustomerAddress &b)
{
    return newOrderEmptyIfAbsent(a.address1()) == newOrderEmptyIfAbsent(b.address1()) &&
           newOrderEmptyIfAbsent(a.city()) == newOrderEmptyIfAbsent(b.city()) &&
           newOrderEmptyIfAbsent(a.country()) == newOrderEmptyIfAbsent(b.country()) &&
           newOrderEmptyIfAbsent(a.zip()) == newOrderEmptyIfAbsent(b.zip());
}

std::optional<CustomerAddress> newOrderMatchingAddress(const CustomerModel &customer,
                                                       const CustomerAddress &typed)
{
    for (const CustomerAddress &saved : customer.addresses()) {
        if (newOrderSameAddress(saved, typed))
            return saved;
    }
    return std::nullopt;
}

std::optional<CustomerAddress> newOrderCustomerAddress(const CustomerModel &customer)
{
    if (customer.defaultAddress())
        return customer.defaultAddress();
    if (!customer.addresses().isEmpty())
        return customer.addresses().first();
    return std::nullopt;
}

template<typename T> std::optional<T> newOrderTaxRules(const AsyncValue<T> &value)
{
    const T *current = value.valueOrNull();
    return current ? std::optional<T>(*current) : std::nullopt;
}

} // namespace

NewOrderController::NewOrderController(ProviderContainer &container, Clock &clock)
    : m_container(container)
    , m_clock(clock)
    , m_originLocationId(container.read(selectedLocationIdProvider))
    , m_previewTimer(clock.createTimer())
    , m_idempotencyKey(newIdempotencyKey())
{
    // The rules the till reads; their arrival redraws the totals.
    m_taxConfigurationWatch = m_container.listen(taxConfigurationProvider,
                                                 [this](const auto *, const auto &) { changed(); });
    m_taxSettingsWatch =
        m_container.listen(taxSettingsProvider, [this](const auto *, const auto &) { changed(); });
}

NewOrderController::~NewOrderController()
{
    m_taxConfigurationWatch.close();
    m_taxSettingsWatch.close();
    m_previewTimer->stop();
    m_tasks.end();
}

void NewOrderController::changed()
{
    if (onChanged)
        onChanged();
}

void NewOrderController::message(const QString &text)
{
    if (onMessage)
        onMessage(text);
}

AuthState NewOrderController::auth() const
{
    return m_container.read(sessionContextProvider);
}

// ---- derived --------------------------------------------------------------------------------

QString NewOrderController::currencyCode() const
{
    const AuthState state = auth();
    if (state.selectedStore() && hasText(state.selectedStore()->currency()))
        return *state.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

QString NewOrderController::moneyCents(qint64 cents) const
{
    return currencyCode() + u' ' + formatAmountSeparatedCents(cents, u","_s, u"."_s);
}

std::optional<QString> NewOrderController::orderLocationId() const
{
    if (m_originLocationId)
        return m_originLocationId;
    return m_container.read(selectedLocationIdProvider);
}

bool NewOrderController::canEditPrice() const
{
    const AuthState state = auth();
    return state.isAdmin() || state.hasPermission(u"pos:price_override"_s);
}

bool NewOrderController::canCreate() const
{
    return resolveOrderPerms(auth()).canCreate;
}

qint64 NewOrderController::subtotalCents() const
{
    qint64 sum = 0;
    for (const NewOrderLine &line : m_lines)
        sum = addCents(sum, line.amountCents());
    return sum;
}

qint64 NewOrderController::automaticDiscountCents() const
{
    return m_preview ? m_preview->totals.totalDiscountCents : 0;
}

qint64 NewOrderController::manualDiscountCents() const
{
    const qint64 typed = newOrderTypedCents(m_manualDiscountText).value_or(0);
    if (typed <= 0)
        return 0;
    return std::min(typed, subtotalCents());
}

qint64 NewOrderController::shippingCents() const
{
    return m_shippingMethod ? m_shippingMethod->priceCents() : 0;
}

TaxSummary NewOrderController::taxSummary() const
{
    const std::shared_ptr<TaxRepository> repository = m_container.read(taxRepositoryProvider);
    const AsyncValue<TaxConfiguration> configuration = m_container.read(taxConfigurationProvider);
    const AsyncValue<TaxSettings> settings = m_container.read(taxSettingsProvider);
    const std::optional<TaxConfiguration> rules = newOrderTaxRules(configuration);
    const std::optional<TaxSettings> switches = newOrderTaxRules(settings);
    const bool exempt = m_customer && m_customer->taxExempt();
    TaxCalculationLocal local;
    if (!m_lines.isEmpty() && !exempt) {
        // A line counts once with its amount, as the subtotal takes it: quantities may be
        // decimal here. Custom lines go to the server without a tax flag, so untaxed.
        QList<TaxCalculationItem> items;
        items.reserve(m_lines.size());
        for (const NewOrderLine &line : m_lines) {
            items.append(TaxCalculationItem({.priceCents = line.amountCents(),
                                             .quantity = 1,
                                             .taxable = !line.isCustom && line.taxable}));
        }
        local = repository->calculateTaxLocally(rules, items, switches);
    }
    const CheckoutDiscounts discounts{.manualCents = manualDiscountCents(),
                                      .automaticCents = automaticDiscountCents(),
                                      .isLoading = m_previewLoading};
    return saleTaxSummary(subtotalCents(), discounts, shippingCents(), exempt, local, rules,
                          switches, configuration.isLoading() || settings.isLoading(), *repository);
}

qint64 NewOrderController::taxCents() const
{
    return taxSummary().taxCents;
}

qint64 NewOrderController::netTotalCents() const
{
    return taxSummary().totalCents;
}

bool NewOrderController::isTaxLoading() const
{
    return m_container.read(taxConfigurationProvider).isLoading() ||
           m_container.read(taxSettingsProvider).isLoading();
}

QList<NewOrderPayment> NewOrderController::offeredPayments() const
{
    QList<NewOrderPayment> modes{NewOrderPayment::unpaid, NewOrderPayment::cash,
                                 NewOrderPayment::card, NewOrderPayment::bankTransfer};
    if (m_fulfilment == NewOrderFulfilment::shipping)
        modes << NewOrderPayment::cod;
    return modes;
}

QString NewOrderController::itemsSubtitle() const
{
    if (m_lines.isEmpty())
        return u"Add products or a custom line to get started."_s;
    return QString::number(m_lines.size()) + (m_lines.size() == 1 ? u" item"_s : u" items"_s) +
           u" on this order."_s;
}

QString NewOrderController::submitLabel() const
{
    if (m_submitting)
        return u"Saving…"_s;
    return u"Create order  ·  "_s + moneyCents(netTotalCents());
}

std::optional<QString> NewOrderController::buildNote() const
{
    QStringList lines;
    if (const auto typed = newOrderTrimmed(m_note))
        lines << *typed;
    if (m_fulfilment == NewOrderFulfilment::pickup && m_pickupAt)
        lines << u"Pickup: "_s + QLocale::c().toString(*m_pickupAt, u"ddd d MMM, HH:mm"_s);
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u'\n');
}

std::optional<Json> NewOrderController::addressToJson(const std::optional<CustomerAddress> &address)
{
    if (!address)
        return std::nullopt;
    Json out = Json::object();
    putNewOrderAddressText(out, "first_name", address->firstName());
    putNewOrderAddressText(out, "last_name", address->lastName());
    putNewOrderAddressText(out, "company", address->company());
    putNewOrderAddressText(out, "address1", address->address1(), true);
    putNewOrderAddressText(out, "address2", address->address2());
    putNewOrderAddressText(out, "city", address->city(), true);
    putNewOrderAddressText(out, "province", address->province());
    putNewOrderAddressText(out, "province_code", address->provinceCode());
    putNewOrderAddressText(out, "country", address->country(), true);
    putNewOrderAddressText(out, "country_code", address->countryCode());
    putNewOrderAddressText(out, "zip", address->zip());
    putNewOrderAddressText(out, "phone", address->phone());
    return out;
}

// ---- actions --------------------------------------------------------------------------------

void NewOrderController::setChannel(OrderSourceChannel channel)
{
    m_channel = channel;
    changed();
}

void NewOrderController::setCustomer(CustomerModel customer)
{
    if (m_phone.isEmpty() && hasText(customer.phone()))
        m_phone = *customer.phone();
    if (m_email.isEmpty() && hasText(customer.email()))
        m_email = *customer.email();
    if (!m_shippingAddress) {
        if (const auto address = newOrderCustomerAddress(customer)) {
            m_shippingAddress = address;
            if (m_fulfilment == NewOrderFulfilment::undecided)
                m_fulfilment = NewOrderFulfilment::shipping;
        }
    }
    m_customer = std::move(customer);
    schedulePreview();
    changed();
}

void NewOrderController::clearCustomer()
{
    m_customer.reset();
    schedulePreview();
    changed();
}

void NewOrderController::addLine(NewOrderLine line)
{
    m_lines << std::move(line);
    schedulePreview();
    changed();
}

void NewOrderController::setLineQty(int index, double qty)
{
    if (index < 0 || index >= m_lines.size() || !(qty > 0))
        return;
    m_lines[index].qty = qty;
    schedulePreview();
    changed();
}

void NewOrderController::setLinePrice(int index, qint64 priceCents)
{
    if (index < 0 || index >= m_lines.size() || priceCents < 0)
        return;
    // A catalogue line keeps its price unless its editor may override prices.
    if (!m_lines[index].isCustom && !canEditPrice())
        return;
    m_lines[index].priceCents = priceCents;
    schedulePreview();
    changed();
}

void NewOrderController::removeLine(int index)
{
    if (index < 0 || index >= m_lines.size())
        return;
    m_lines.removeAt(index);
    schedulePreview();
    changed();
}

bool NewOrderController::originChangeNeedsConfirmation(const std::optional<QString> &id) const
{
    return id && id != m_originLocationId && !m_lines.isEmpty();
}

void NewOrderController::setOriginLocation(const std::optional<QString> &id)
{
    if (!id || id == m_originLocationId)
        return;
    m_originLocationId = id;
    m_lines.clear();
    m_pickupLocationId = id;
    schedulePreview();
    changed();
}

void NewOrderController::setFulfilment(NewOrderFulfilment mode,
                                       const std::optional<QList<LocationModel>> &locations)
{
    m_fulfilment = mode;
    bool methodCleared = false;
    if (mode != NewOrderFulfilment::shipping) {
        methodCleared = m_shippingMethod.has_value();
        m_shippingMethod.reset();
        if (m_paymentMode == NewOrderPayment::cod)
            m_paymentMode = NewOrderPayment::unpaid;
    }
    if (mode == NewOrderFulfilment::shipping && !m_shippingAddress && m_customer)
        m_shippingAddress = newOrderCustomerAddress(*m_customer);
    if (mode == NewOrderFulfilment::pickup && !m_pickupLocationId && m_originLocationId &&
        locations) {
        for (const LocationModel &location : *locations) {
            if (location.id() == *m_originLocationId && location.isActive() &&
                location.pickupEnabled()) {
                m_pickupLocationId = m_originLocationId;
                break;
            }
        }
    }
    if (methodCleared)
        schedulePreview();
    changed();
}

void NewOrderController::setPickupLocation(const std::optional<QString> &id)
{
    m_pickupLocationId = id;
    changed();
}

void NewOrderController::setPickupAt(const std::optional<QDateTime> &at)
{
    m_pickupAt = at;
    changed();
}

void NewOrderController::setShippingAddress(const std::optional<CustomerAddress> &address)
{
    m_shippingAddress = address;
    m_shippingMethod.reset();
    schedulePreview();
    changed();
}

void NewOrderController::setBillingAddress(const std::optional<CustomerAddress> &address)
{
    m_billingAddress = address;
    changed();
}

void NewOrderController::setBillingSameAsShipping(bool same)
{
    m_billingSameAsShipping = same;
    changed();
}

void NewOrderController::setShippingMethod(const std::optional<SelectedShippingMethod> &method)
{
    m_shippingMethod = method;
    schedulePreview();
    changed();
}

std::optional<QString> NewOrderController::shippingDestination()
{
    if (!m_shippingAddress) {
        message(u"Add a shipping address first."_s);
        return std::nullopt;
    }
    QString country = m_shippingAddress->countryCode().value_or(QString()).trimmed();
    if (country.isEmpty())
        country = m_shippingAddress->country().value_or(QString()).trimmed();
    if (country.isEmpty()) {
        message(u"Shipping address needs a country to quote rates."_s);
        return std::nullopt;
    }
    return country;
}

void NewOrderController::setPaymentMode(NewOrderPayment mode)
{
    m_paymentMode = mode;
    if (newOrderPaymentTakesAmount(mode) && m_amountText.isEmpty() && netTotalCents() > 0)
        m_amountText = formatAmountCents(netTotalCents());
    changed();
}

void NewOrderController::setSkipAutomaticDiscounts(bool skip)
{
    m_skipAutomaticDiscounts = skip;
    schedulePreview();
    changed();
}

void NewOrderController::setDiscountCode(const QString &code)
{
    if (code == m_discountCode)
        return;
    m_discountCode = code;
    schedulePreview();
    changed();
}

void NewOrderController::setManualDiscountText(const QString &text)
{
    m_manualDiscountText = text;
    changed();
}

void NewOrderController::setNote(const QString &text)
{
    m_note = text;
}

void NewOrderController::setPhone(const QString &text)
{
    m_phone = text;
}

void NewOrderController::setEmail(const QString &text)
{
    m_email = text;
}

void NewOrderController::setAmountText(const QString &text)
{
    m_amountText = text;
}

void NewOrderController::setReference(const QString &text)
{
    m_reference = text;
}

void NewOrderController::setSendConfirmation(bool on)
{
    m_sendConfirmation = on;
    changed();
}

// ---- addresses ------------------------------------------------------------------------------

QCoro::Task<CustomerAddress> NewOrderController::resolveTypedAddress(CustomerAddress typed)
{
    const std::weak_ptr<bool> alive = m_alive;
    if (!m_customer)
        co_return typed;
    const CustomerModel customer = *m_customer;
    if (const auto saved = newOrderMatchingAddress(customer, typed))
        co_return *saved;
    if (!askSaveAddress)
        co_return typed;
    auto asking = askSaveAddress(customer);
    const std::optional<bool> save = co_await std::move(asking);
    if (alive.expired() || !save.value_or(false))
        co_return typed;

    AddressWrite write;
    write.address1 = typed.address1().value_or(QString());
    write.address2 = typed.address2();
    write.city = typed.city().value_or(QString());
    write.company = typed.company();
    write.country = typed.country().value_or(QString());
    write.countryCode = typed.countryCode().value_or(QString());
    write.firstName = typed.firstName();
    write.lastName = typed.lastName();
    write.phone = typed.phone();
    write.province = typed.province();
    write.zip = typed.zip();
    write.isDefault = false;
    std::exception_ptr failure;
    try {
        const auto customers = m_container.notifier(customerCrudControllerProvider);
        auto saving = customers->addAddress(customer.id(), write, newIdempotencyKey());
        const CustomerModel updated = co_await std::move(saving);
        if (alive.expired())
            co_return typed;
        m_customer = updated;
        changed();
        co_return newOrderMatchingAddress(updated, typed).value_or(typed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.expired())
        message(u"Saved address failed: "_s + describe(failure));
    co_return typed;
}

// ---- the product the screen opened with ----------------------------------------------------

QCoro::Task<std::optional<ProductModel>> NewOrderController::loadProduct(QString productId)
{
    std::optional<ProductModel> product;
    try {
        const auto repository = m_container.read(productRepositoryProvider);
        auto loading = repository->getProduct(productId);
        product = co_await std::move(loading);
    } catch (...) {
        product.reset();
    }
    co_return product;
}

std::optional<VariantModel>
NewOrderController::preselectedVariant(const ProductModel &product,
                                       const std::optional<QString> &variantId)
{
    if (hasText(variantId)) {
        for (const VariantModel &variant : product.variants()) {
            if (variant.id() == *variantId)
                return variant;
        }
    }
    if (product.variants().size() == 1)
        return product.variants().first();
    return std::nullopt;
}

// ---- preview --------------------------------------------------------------------------------

void NewOrderController::schedulePreview()
{
    const std::weak_ptr<bool> alive = m_alive;
    m_previewTimer->start(kNewOrderPreviewPause, false, [this, alive] {
        if (!alive.expired())
            m_tasks.start(runPreview(), u"new order preview"_s);
    });
}

QCoro::Task<> NewOrderController::runPreview()
{
    const std::weak_ptr<bool> alive = m_alive;
    Json items = Json::array();
    for (int i = 0; i < m_lines.size(); ++i) {
        const NewOrderLine &line = m_lines[i];
        if (line.isCustom || line.variantId.isEmpty())
            continue;
        items.push_back({{"line_id", "line-" + std::to_string(i)},
                         {"variant_id", line.variantId.toStdString()},
                         {"unit_price", centsToDouble(line.priceCents)},
                         {"quantity", line.qty}});
    }
    if (items.empty()) {
        if (m_preview || m_previewLoading) {
            m_preview.reset();
            m_previewLoading = false;
            changed();
        }
        co_return;
    }
    const int seq = ++m_previewSeq;
    m_previewLoading = true;
    changed();

    QStringList codes;
    if (const auto code = newOrderTrimmed(m_discountCode))
        codes << *code;
    std::optional<QString> customerId;
    if (m_customer && !m_customer->id().isEmpty())
        customerId = m_customer->id();
    std::optional<DiscountPreviewResult> answer;
    try {
        const auto repository = m_container.read(discountRepositoryProvider);
        auto previewing =
            repository->previewDiscounts(codes, customerId, std::move(items),
                                         m_skipAutomaticDiscounts, centsToDouble(shippingCents()));
        answer = co_await std::move(previewing);
    } catch (...) {
        answer.reset();
    }
    if (alive.expired() || seq != m_previewSeq)
        co_return;
    m_preview = answer;
    m_previewLoading = false;
    changed();
}

// ---- submission -----------------------------------------------------------------------------

std::variant<CreateOrderRequest, QString> NewOrderController::buildRequest() const
{
    if (m_lines.isEmpty())
        return u"Add at least one line item."_s;
    const std::optional<QString> phone = newOrderTrimmed(m_phone);
    const std::optional<QString> email = newOrderTrimmed(m_email);
    if (!m_customer && !phone && !email)
        return u"Add a customer or a phone / email so we can reach them."_s;
    if (m_fulfilment == NewOrderFulfilment::shipping && !m_shippingAddress)
        return u"Add a shipping address or switch fulfilment method."_s;
    if (m_fulfilment == NewOrderFulfilment::pickup && !hasText(m_pickupLocationId))
        return u"Choose a pickup location."_s;
    if (m_paymentMode == NewOrderPayment::cod && m_fulfilment != NewOrderFulfilment::shipping)
        return u"Cash on Delivery requires a shipping fulfilment."_s;

    // An unreadable discount shows as none in the totals, but is not sent as none.
    if (const QString typed = m_manualDiscountText.trimmed(); !typed.isEmpty()) {
        if (const TypedDecimal discount = newOrderTypedMoney(typed); !discount.scaled)
            return u"Manual discount: "_s + discount.problem;
    }

    const QString currency = currencyCode();
    const qint64 total = netTotalCents();
    qint64 received = 0;
    if (newOrderPaymentTakesAmount(m_paymentMode)) {
        const std::optional<qint64> typed = newOrderTypedCents(m_amountText);
        if (!typed || *typed <= 0)
            return u"Enter the amount received."_s;
        received = *typed;
        // Only cash can be tendered above the total; the rest is change, not payment.
        if (m_paymentMode != NewOrderPayment::cash && received > total)
            return u"Amount received cannot exceed the order total."_s;
    }

    CreateOrderRequest request;
    request.idempotencyKey = m_idempotencyKey;
    request.sourceName = orderSourceChannelName(m_channel);
    request.fulfilled = false;
    // The total holds the tax the server adds, so taking it pays the order.
    if (m_paymentMode == NewOrderPayment::unpaid || m_paymentMode == NewOrderPayment::cod)
        request.financialStatus = u"pending"_s;
    else
        request.financialStatus = received >= total ? u"paid"_s : u"partially_paid"_s;

    if (m_paymentMode == NewOrderPayment::cod) {
        OrderTransaction transaction;
        transaction.amount = Money::fromCents(total, currency);
        transaction.gateway = newOrderPaymentGateway(m_paymentMode);
        transaction.status = u"pending"_s;
        transaction.message = u"Awaiting payment on delivery"_s;
        request.transactions << transaction;
        request.gateway = newOrderPaymentGateway(m_paymentMode);
    } else if (newOrderPaymentTakesAmount(m_paymentMode)) {
        OrderTransaction transaction;
        // What the order keeps of tendered cash is at most its total.
        transaction.amount = Money::fromCents(std::min(received, total), currency);
        transaction.gateway = newOrderPaymentGateway(m_paymentMode);
        transaction.reference = newOrderTrimmed(m_reference);
        request.transactions << transaction;
    }

    const bool sendPrices = canEditPrice();
    for (const NewOrderLine &line : m_lines)
        request.lineItems << line.toOrderLineItem(sendPrices);
    if (m_customer)
        request.customerId = m_customer->id();
    request.email = email;
    request.phone = phone;
    if (const auto code = newOrderTrimmed(m_discountCode))
        request.discountCodes << *code;
    if (manualDiscountCents() > 0)
        request.manualDiscount = Money::fromCents(manualDiscountCents(), currency);
    request.skipAutomaticDiscounts = m_skipAutomaticDiscounts;
    request.note = buildNote();
    request.locationId = orderLocationId();
    if (m_fulfilment == NewOrderFulfilment::pickup) {
        request.fulfillmentType = u"pickup"_s;
        request.pickupLocationId = m_pickupLocationId;
        if (m_pickupAt) {
            // Local wall time as picked, without an offset.
            request.pickupAt = QDateTime(m_pickupAt->date(), m_pickupAt->time(), Qt::LocalTime);
        }
    } else if (m_fulfilment == NewOrderFulfilment::shipping) {
        request.fulfillmentType = u"shipping"_s;
    }
    if (m_shippingMethod) {
        request.totalShipping = Money::fromCents(shippingCents(), currency);
        request.shippingLines << *m_shippingMethod;
    }
    request.shippingAddressJson = addressToJson(m_shippingAddress);
    request.billingAddressJson =
        addressToJson(m_billingSameAsShipping ? m_shippingAddress : m_billingAddress);

    const AuthState state = auth();
    request.sendReceipt =
        m_sendConfirmation && (phone || email || (m_customer && hasText(m_customer->email())) ||
                               (m_customer && hasText(m_customer->phone())));
    Json attributes = Json::array();
    attributes.push_back(
        {{"name", "channel"}, {"value", orderSourceChannelLabel(m_channel).toStdString()}});
    if (manualDiscountCents() > 0) {
        attributes.push_back({{"name", "manual_discount"},
                              {"value", formatAmountCents(manualDiscountCents()).toStdString()}});
    }
    std::optional<QString> capturedBy;
    if (state.user() && !state.user()->name().isEmpty())
        capturedBy = state.user()->name();
    else if (state.staff() && !state.staff()->name().isEmpty())
        capturedBy = state.staff()->name();
    if (capturedBy)
        attributes.push_back({{"name", "captured_by"}, {"value", capturedBy->toStdString()}});
    request.noteAttributes = std::move(attributes);
    return request;
}

QCoro::Task<std::optional<NewOrderCreated>> NewOrderController::submit()
{
    if (m_submitting)
        co_return std::nullopt;
    auto built = buildRequest();
    if (const QString *refusal = std::get_if<QString>(&built)) {
        message(*refusal);
        co_return std::nullopt;
    }
    const std::weak_ptr<bool> alive = m_alive;
    CreateOrderRequest request = std::move(std::get<CreateOrderRequest>(built));
    const qint64 total = netTotalCents();
    const std::optional<qint64> tendered =
        m_paymentMode == NewOrderPayment::cash ? newOrderTypedCents(m_amountText) : std::nullopt;
    m_submitting = true;
    changed();

    std::exception_ptr failure;
    try {
        const auto repository = m_container.read(orderRepositoryProvider);
        auto creating = repository->createOrder(std::move(request));
        const OrderModel order = co_await std::move(creating);
        if (alive.expired())
            co_return std::nullopt;
        m_submitting = false;
        NewOrderCreated created{order, order.displayOrderNumber(), {}};
        created.message = u"Order "_s + created.displayNumber + u" created."_s;
        // The order's own figures: what the server booked, not what this screen worked out.
        const qint64 booked = order.totalPriceCents();
        if (booked > 0)
            created.message += u" Total "_s + moneyCents(booked) + u'.';
        if (const qint64 due = booked - orderExcessPaidCents(order); due > 0)
            created.message += u" Balance due "_s + moneyCents(due) + u'.';
        if (tendered && *tendered > total) {
            created.message += u" Tendered "_s + moneyCents(*tendered) + u", Change due "_s +
                               moneyCents(*tendered - total) + u'.';
        }
        changed();
        co_return created;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return std::nullopt;
    m_submitting = false;
    // Refused for certain: nothing is held under the key, and the order as corrected must not
    // be answered with that refusal again. An unknown outcome keeps the key for its retry.
    if (isDefiniteCommitRefusal(failure))
        m_idempotencyKey = newIdempotencyKey();
    message(u"Failed to create order: "_s + describe(failure));
    changed();
    co_return std::nullopt;
}

} // namespace kelvra
