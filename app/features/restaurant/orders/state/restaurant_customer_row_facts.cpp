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
    const std::optional<RestaurantCustomerRecord> &draft = state.draftCustomer();
    const ServiceOrderDetails details = state.serviceDetails().value_or(ServiceOrderDetails());

    RestaurantCustomerRowFacts facts;
    std::optional<QString> name;
    std::optional<QString> phone;
    if (order) {
        facts.linkedCustomerId = order->customerId();
        name = order->customerName();
        if (!name)
            name = order->guestName();
        if (!name)
            name = details.guestName;
        phone = order->customerPhone();
        if (!phone)
            phone = order->guestPhone();
    } else {
        if (draft)
            facts.linkedCustomerId = draft->id;
        name = draft ? std::optional<QString>(draft->name) : details.guestName;
        if (draft && !draft->phone.isEmpty())
            phone = draft->phone;
        if (!phone)
            phone = details.guestPhone;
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

ServiceOrderDetails serviceDetailsWithCustomer(ServiceOrderDetails details,
                                               const RestaurantCustomerRecord &customer)
{
    details.guestName = customer.name;
    details.guestPhone = customer.phone;
    details.guestEmail = customer.email;
    return details;
}

} // namespace kelvra
