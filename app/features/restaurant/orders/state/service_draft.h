#pragma once
// A walk-in order before it exists, without a widget: the lines the device holds until they
// are sent, the order they become (customer, guest contact, schedule, delivery, one body per
// line), what the draft's footer says, the questions for the details dialog and its answer,
// and the restaurant's delivery-area defaults awaited for that dialog.

#include "data/models/restaurant/restaurant_order_model.h"
#include "data/models/restaurant/restaurant_settings_records.h"
#include "data/repositories/restaurant/restaurant_order_repository.h"
#include "features/restaurant/orders/state/service_order_details.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace kelvra {

class ProviderContainer;

// What the service order details dialog is opened with.
struct ServiceOrderDetailsArgs {
    RestaurantOrderType orderType = RestaurantOrderType::takeout;
    std::optional<QString> countryCode;
    Json regionDefaults = Json::object(); // "city","state","zip","country" non-empty values only
    ServiceOrderDetails initialDetails;
    std::optional<RestaurantCustomerRecord> customer;
    QString confirmLabel; // "Save details" or "Confirm & send"
};

inline QString serviceDraftCreateFailedMessage()
{
    return QStringLiteral("Order could not be saved. Your items are retained; retry.");
}
inline QString serviceDraftDeliveryHint()
{
    return QStringLiteral("Delivery contact and address are required before sending. Tax and "
                          "delivery fees are calculated when saved.");
}
inline QString serviceDraftWalkInHint()
{
    return QStringLiteral("Customer details are optional. Send as a walk-in, or add a customer "
                          "above. Tax is calculated when saved.");
}

// "menu_item_id", "quantity", and "modifiers" only when the line has some.
Json serviceDraftLineBody(const RestaurantOrderItemModel &line);

// The customer's id, name, phone and e-mail, and the details' guest contact, schedule and
// delivery, written into `request`.
void applyWalkInContact(RestaurantNewOrder &request,
                        const std::optional<RestaurantCustomerRecord> &customer,
                        const std::optional<ServiceOrderDetails> &details);

// The order a draft becomes: one guest, no table, every line in draft order.
RestaurantNewOrder serviceDraftOrder(RestaurantOrderType type,
                                     const std::optional<RestaurantCustomerRecord> &customer,
                                     const std::optional<ServiceOrderDetails> &details,
                                     const QList<RestaurantOrderItemModel> &lines);

// The draft lines that `held` does not carry: each order line stands for at most one draft
// line of the same menu item and quantity.
QList<RestaurantOrderItemModel>
serviceDraftMissingLines(const QList<RestaurantOrderItemModel> &draft,
                         const QList<RestaurantOrderItemModel> &held);

// A draft line added to the order through the server.
RestaurantNewOrderLine serviceDraftNewLine(const RestaurantOrderItemModel &line);

struct ServiceDraftFooterInput {
    QList<RestaurantOrderItemModel> lines;
    QString currency;
    bool delivery = false;
    bool hasDetails = false;
    bool sending = false;
    bool addingItem = false;
    bool payAfterSend = false;
};

struct ServiceDraftFooter {
    // "MVR 45.00"
    QString subtotal;
    QString hint;
    QString sendLabel;
    // The point-of-sale icon, else the send icon.
    bool payIcon = false;
    bool sendEnabled = false;
};

ServiceDraftFooter serviceDraftFooter(const ServiceDraftFooterInput &input);

// The details shown first: the kept ones, else the draft customer's name, phone and e-mail.
ServiceOrderDetails serviceDetailsInitial(const std::optional<ServiceOrderDetails> &details,
                                          const std::optional<RestaurantCustomerRecord> &customer);

// The delivery-area snack bar's text for a transport failure; none for any other failure.
std::optional<QString> deliveryRegionFailureMessage(std::exception_ptr failure);

// The delivery-area defaults, waiting while they load; a failed load is raised.
QCoro::Task<RestaurantDeliveryRegion> awaitRestaurantDeliveryRegion(ProviderContainer &container);

} // namespace kelvra
