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

std::optional<QString> serviceDraftText(const Json &map, const char *key)
{
    if (!map.is_object())
        return std::nullopt;
    const Json &value = json::member(map, key);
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

void applyWalkInContact(RestaurantNewOrder &request,
                        const std::optional<RestaurantCustomerRecord> &customer,
                        const std::optional<ServiceOrderDetails> &details)
{
    if (customer) {
        // The phone and e-mail go on as the backend sent them: absent stays absent.
        request.customerId = customer->id;
        request.customerName = customer->name;
        request.customerPhone = serviceDraftText(customer->map, "phone");
        request.customerEmail = serviceDraftText(customer->map, "email");
    }
    if (!details)
        return;
    request.guestName = details->guestName;
    request.guestPhone = details->guestPhone;
    request.guestEmail = details->guestEmail;
    request.deliveryInstructions = details->deliveryInstructions;
    if (details->deliveryAddress)
        request.deliveryAddress = details->deliveryAddressBody();
    if (details->scheduledAt) {
        const QDateTime parsed = QDateTime::fromString(*details->scheduledAt, Qt::ISODateWithMs);
        if (parsed.isValid())
            request.scheduledAt = parsed;
    }
}

RestaurantNewOrder serviceDraftOrder(RestaurantOrderType type,
                                     const std::optional<RestaurantCustomerRecord> &customer,
                                     const std::optional<ServiceOrderDetails> &details,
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

ServiceOrderDetails serviceDetailsInitial(const std::optional<ServiceOrderDetails> &details,
                                          const std::optional<RestaurantCustomerRecord> &customer)
{
    if (details)
        return *details;
    ServiceOrderDetails initial;
    if (!customer)
        return initial;
    initial.guestName = customer->name;
    initial.guestPhone = serviceDraftText(customer->map, "phone");
    initial.guestEmail = serviceDraftText(customer->map, "email");
    return initial;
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
