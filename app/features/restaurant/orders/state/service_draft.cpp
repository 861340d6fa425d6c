#include "features/restaurant/orders/state/service_draft.h"

#include "data/api/request_failure.h"
#include "data/models/money.h"
#include "features/restaurant/common/state/restaurant_settings_provider.h"
#include "features/restaurant/orders/state/order_entry_lines.h"
#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/state/restaurant_customer_name.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

std::optional<QString> serviceDraftText(const std::optional<Json> &map, const char *key)
{
    if (!map || !map->is_object())
        return std::nullopt;
    const Json &value = json::member(*map, key);
    if (value.is_null())
        return std::nullopt;
    return value.is_string() ? json::toQString(value) : json::textOf(value);
}

} // namespace

Json serviceDraftLineBody(const RestaurantOrderItemModel &line)
{
    Json body = Json::object();
    body["menu_item_id"] = line.menuItemId().toStdString();
    body["quantity"] = line.quantity();
    if (!line.modifiers().isEmpty()) {
        Json chosen = Json::array();
        for (const OrderItemModifier &modifier : line.modifiers())
            chosen.push_back(Json{{"modifier_option_id", modifier.id().toStdString()},
                                  {"quantity", modifier.quantity()}});
        body["modifiers"] = std::move(chosen);
    }
    return body;
}

void applyWalkInContact(RestaurantNewOrder &request, const std::optional<Json> &customer,
                        const std::optional<Json> &details)
{
    if (customer) {
        request.customerId = serviceDraftText(customer, "id");
        request.customerName = restaurantCustomerName(*customer);
        request.customerPhone = serviceDraftText(customer, "phone");
        request.customerEmail = serviceDraftText(customer, "email");
    }
    if (!details || !details->is_object())
        return;
    request.guestName = serviceDraftText(details, "guest_name");
    request.guestPhone = serviceDraftText(details, "guest_phone");
    request.guestEmail = serviceDraftText(details, "guest_email");
    request.deliveryInstructions = serviceDraftText(details, "delivery_instructions");
    const Json &address = json::member(*details, "delivery_address");
    if (address.is_object())
        request.deliveryAddress = address;
    if (const std::optional<QString> at = serviceDraftText(details, "scheduled_at")) {
        const QDateTime parsed = QDateTime::fromString(*at, Qt::ISODateWithMs);
        if (parsed.isValid())
            request.scheduledAt = parsed;
    }
}

RestaurantNewOrder serviceDraftOrder(RestaurantOrderType type, const std::optional<Json> &customer,
                                     const std::optional<Json> &details,
                                     const QList<RestaurantOrderItemModel> &lines)
{
    RestaurantNewOrder request;
    request.orderType = type;
    request.guestCount = 1;
    applyWalkInContact(request, customer, details);
    Json items = Json::array();
    for (const RestaurantOrderItemModel &line : lines)
        items.push_back(serviceDraftLineBody(line));
    request.items = std::move(items);
    return request;
}

QList<RestaurantOrderItemModel>
serviceDraftMissingLines(const QList<RestaurantOrderItemModel> &draft,
                         const QList<RestaurantOrderItemModel> &held)
{
    std::vector<bool> used(std::size_t(held.size()), false);
    QList<RestaurantOrderItemModel> missing;
    for (const RestaurantOrderItemModel &line : draft) {
        bool found = false;
        for (qsizetype i = 0; i < held.size() && !found; ++i) {
            if (used[std::size_t(i)])
                continue;
            const RestaurantOrderItemModel &candidate = held.at(i);
            if (candidate.menuItemId() == line.menuItemId() &&
                candidate.quantity() == line.quantity()) {
                used[std::size_t(i)] = true;
                found = true;
            }
        }
        if (!found)
            missing.append(line);
    }
    return missing;
}

RestaurantNewOrderLine serviceDraftNewLine(const RestaurantOrderItemModel &line)
{
    RestaurantNewOrderLine added;
    added.menuItemId = line.menuItemId();
    added.menuItemName = line.menuItemName();
    added.modifiers = line.modifiers();
    added.quantity = line.quantity();
    added.requiresKitchen = line.requiresKitchen();
    added.unitPrice = Money::fromCents(line.unitPriceCents());
    // Through the server: a line of this device alone would never reach the kitchen.
    added.syncToServer = true;
    return added;
}

ServiceDraftFooter serviceDraftFooter(const ServiceDraftFooterInput &input)
{
    ServiceDraftFooter footer;
    qint64 cents = 0;
    bool kitchen = false;
    for (const RestaurantOrderItemModel &line : input.lines) {
        cents = addCents(cents, line.calculatedTotalPriceCents());
        kitchen = kitchen || line.requiresKitchen();
    }
    const QString currency = input.currency.isEmpty() ? u"MVR"_s : input.currency;
    footer.subtotal = Money::fromCents(cents, currency).toText();
    footer.hint = input.delivery ? serviceDraftDeliveryHint() : serviceDraftWalkInHint();
    footer.payIcon = input.payAfterSend;
    if (input.sending)
        footer.sendLabel = u"Saving..."_s;
    else if (input.delivery && !input.hasDetails)
        footer.sendLabel = u"Delivery details & send"_s;
    else if (input.payAfterSend)
        footer.sendLabel = u"Send & pay"_s;
    else if (!kitchen)
        footer.sendLabel = u"Save order"_s;
    else
        footer.sendLabel = u"Send to kitchen"_s;
    footer.sendEnabled = !input.sending && !input.addingItem;
    return footer;
}

Json serviceDetailsInitial(const std::optional<Json> &details, const std::optional<Json> &customer)
{
    if (details)
        return *details;
    Json initial = Json::object();
    if (!customer)
        return initial;
    initial["guest_name"] = restaurantCustomerName(*customer).toStdString();
    for (const char *key : {"phone", "email"}) {
        const Json &value = json::member(*customer, key);
        if (!value.is_null())
            initial[std::string("guest_") + key] = value;
    }
    return initial;
}

ServiceDetailsAnswer splitServiceDetailsAnswer(const Json &answer)
{
    ServiceDetailsAnswer split;
    const Json &customer = json::member(answer, "customer");
    if (customer.is_object())
        split.customer = customer;
    if (answer.is_object()) {
        for (auto it = answer.begin(); it != answer.end(); ++it) {
            if (it.key() != "customer")
                split.details[it.key()] = it.value();
        }
    }
    return split;
}

std::optional<QString> deliveryRegionFailureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        const QString reason = request.message() && !request.message()->isEmpty()
                                   ? *request.message()
                                   : failureKindName(request.kind());
        return u"Could not load restaurant delivery-area defaults: "_s + reason +
               u". Enter the area manually."_s;
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<RestaurantDeliveryRegion> awaitRestaurantDeliveryRegion(ProviderContainer &container)
{
    const AsyncValue<RestaurantDeliveryRegion> now =
        container.read(restaurantDeliveryRegionProvider);
    if (!now.isLoading())
        co_return now.value();
    auto settled = std::make_shared<SharedResult<RestaurantDeliveryRegion>>();
    Subscription watching =
        container.listen(restaurantDeliveryRegionProvider,
                         [settled](const AsyncValue<RestaurantDeliveryRegion> *,
                                   const AsyncValue<RestaurantDeliveryRegion> &next) {
                             if (next.isLoading())
                                 return;
                             if (next.hasError())
                                 settled->setError(next.error());
                             else
                                 settled->setValue(next.value());
                         });
    // A load that ended between the read and the listen.
    const AsyncValue<RestaurantDeliveryRegion> again =
        container.read(restaurantDeliveryRegionProvider);
    if (!again.isLoading()) {
        if (again.hasError())
            settled->setError(again.error());
        else
            settled->setValue(again.value());
    }
    const RestaurantDeliveryRegion region = co_await settled->wait();
    co_return region;
}

} // namespace kelvra
