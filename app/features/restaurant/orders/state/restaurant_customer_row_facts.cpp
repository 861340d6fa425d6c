#include "features/restaurant/orders/state/restaurant_customer_row_facts.h"

#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/state/restaurant_customer_book.h"
#include "features/restaurant/orders/state/restaurant_customer_name.h"

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantCustomerRowFacts restaurantCustomerRowFacts(const OrderEntryState &state)
{
    const CurrentOrderState orderState = state.orderState();
    const std::optional<RestaurantOrderModel> &order = orderState.order;
    const std::optional<Json> &draft = state.draftCustomer();
    const Json details = state.serviceDetails().value_or(Json::object());
    const auto present = [](const Json &value, std::string_view key) -> std::optional<QString> {
        const Json &member = json::member(value, key);
        return member.is_null() ? std::nullopt : std::optional<QString>(json::textOf(member));
    };

    RestaurantCustomerRowFacts facts;
    std::optional<QString> name;
    std::optional<QString> phone;
    if (order) {
        facts.linkedCustomerId = order->customerId();
        name = order->customerName();
        if (!name)
            name = order->guestName();
        if (!name)
            name = present(details, "guest_name");
        phone = order->customerPhone();
        if (!phone)
            phone = order->guestPhone();
    } else {
        if (draft)
            facts.linkedCustomerId = present(*draft, "id");
        name = draft ? restaurantCustomerName(*draft) : present(details, "guest_name");
        phone = draft ? present(*draft, "phone") : std::nullopt;
        if (!phone)
            phone = present(details, "guest_phone");
    }
    const bool draftDelivery = !order && state.orderType() == RestaurantOrderType::delivery;
    if (name && !name->isEmpty())
        facts.title = *name;
    else if (facts.linkedCustomerId)
        facts.title = u"Linked customer"_s;
    else
        facts.title = draftDelivery ? u"Delivery contact not added yet"_s : u"Walk-in customer"_s;
    if (phone && !phone->isEmpty())
        facts.subtitle = *phone;
    else if (draftDelivery)
        facts.subtitle = u"Add items first; enter contact and address on Send"_s;
    facts.enabled = !state.sendingDraft() && !orderState.isLoading && !orderState.isSaving &&
                    (!order || order->canModify());
    facts.selectTooltip = facts.linkedCustomerId ? u"Change customer"_s : u"Select customer"_s;
    facts.showsRemove = facts.linkedCustomerId.has_value();
    return facts;
}

Json serviceDetailsWithCustomer(const Json &details, const RestaurantCustomerRecord &customer)
{
    Json next = details.is_object() ? details : Json::object();
    next["guest_name"] = customer.name.toStdString();
    next["guest_phone"] = customer.phone.toStdString();
    next["guest_email"] = customer.email.toStdString();
    return next;
}

} // namespace kelvra
