#include "features/register/state/sale_order_request.h"

#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/sync_queue_constants.h"
#include "data/models/money.h"
#include "features/register/state/cart_order_lines.h"
#include "features/register/state/pending_order.h"
#include "features/register/state/sale_snapshot.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kSaleOfflinePrefix = u"offline_"_s;

// Eight, four, four, four and twelve hexadecimal digits, either case.
bool saleIsUuid(const QString &text)
{
    static const QRegularExpression pattern(
        u"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"_s);
    return pattern.match(text).hasMatch();
}

} // namespace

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

CreateOrderRequest saleOrderRequest(const SaleSnapshot &sale, std::optional<QString> customerId)
{
    const CartState &cart = sale.cart;
    const CheckoutModel::Sections &sections = sale.sections;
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
        if (sale.giftCard && sale.giftCardPaid().cents() > 0)
            request.transactions << OrderTransaction{.amount = sale.giftCardPaid(),
                                                     .gateway = u"gift_card"_s,
                                                     .reference = sale.giftCard->code};
        if (sale.storeCredit && sale.storeCreditPaid().cents() > 0)
            request.transactions << OrderTransaction{.amount = sale.storeCreditPaid(),
                                                     .gateway = u"store_credit"_s,
                                                     .reference = sale.storeCredit->customerId};
        for (const SplitPaymentEntry &leg : sale.settlement.legs)
            request.transactions << OrderTransaction{.amount = sale.legAmount(leg),
                                                     .gateway = splitPaymentGateway(leg.method()),
                                                     .reference = leg.reference()};
    }
    if (cart.isManualDiscount())
        request.manualDiscount = sale.money(cart.discountAmountCents());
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
    if (sale.tip.cents() > 0)
        request.tipAmount = sale.tip;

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
        insurance["expected_amount"] = sale.cover.toReal();
        request.insurance = std::move(insurance);
    }
    request.fulfillmentType = type;
    if (type == u"pickup"_s)
        request.pickupLocationId = cart.shippingMethod() && hasText(cart.shippingMethod()->refId())
                                       ? cart.shippingMethod()->refId()
                                       : sale.locationId;
    if (cart.shippingMethod()) {
        request.totalShipping = cart.shippingMethod()->price(sale.currency);
        request.shippingLines << *cart.shippingMethod();
    }
    request.shippingAddress = saleShippingAddress(cart);
    request.billingAddress = cart.billingAddress();
    request.idempotencyKey = sale.requestId;
    return request;
}

OfflineOrderRequest saleOfflineOrderRequest(const SaleSnapshot &sale, QString actor,
                                            std::optional<QString> customerId)
{
    const CartState &cart = sale.cart;
    OfflineOrderRequest request;
    request.actor = std::move(actor);
    request.localId = sale.requestId;
    request.clearsSavedCart = true;
    request.customerId = std::move(customerId);
    request.discountCode = cart.discountCode();
    request.items = cart.items();
    request.locationId = sale.locationId;
    // The legs as handed over, in the sale's currency: the first cash leg gets the change back.
    const Money change = sale.money(sale.settlement.changeCents);
    bool changeGiven = change.cents() <= 0;
    QList<SplitPaymentEntry> tendered;
    for (const SplitPaymentEntry &leg : sale.settlement.legs) {
        Money amount = sale.legAmount(leg);
        if (!changeGiven && leg.method() == SplitPaymentMethod::cash) {
            amount += change;
            changeGiven = true;
        }
        tendered << SplitPaymentEntry(leg.method(), amount, leg.reference());
    }
    if (!changeGiven)
        tendered << SplitPaymentEntry(SplitPaymentMethod::cash, change);
    request.payments = tendered;
    request.amountPaid =
        sale.money(sale.settlement.amountPaidCents) + sale.giftCardPaid() + sale.storeCreditPaid();
    request.change = change;
    request.discount = sale.discount();
    request.subtotal = sale.money(cart.subtotalCents());
    request.tax = sale.tax.taxAmount(sale.currency);
    request.total = sale.money(sale.tax.totalCents) + sale.tip;
    request.note = cart.note();
    if (sale.session)
        request.sessionId = sale.session->id();
    if (sale.auth.staff())
        request.staffId = sale.auth.staff()->id();
    if (sale.auth.selectedStore())
        request.storeId = sale.auth.selectedStore()->id();
    if (sale.tip.cents() > 0)
        request.tip = sale.tip;
    return request;
}

} // namespace kelvra
