#pragma once
// The server calls behind an order's fulfilment groups, fulfilment records and customer
// assignment. Stateless: the widgets that start them hold the busy flags; failures reach the
// caller unchanged.

#include "data/models/customer_model.h"
#include "data/models/location_model.h"
#include "data/models/order_model.h"
#include "data/models/order_timeline_model.h"
#include "features/orders/state/order_fulfillment_rules.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class CustomerRepository;
class LoyaltyRepository;
class OrderRepository;

class OrderFulfillmentActions {
public:
    OrderFulfillmentActions(std::shared_ptr<OrderRepository> orders,
                            std::shared_ptr<CustomerRepository> customers,
                            std::shared_ptr<LoyaltyRepository> loyalty);

    // Moves the reservation of `lines` to `location`, with the order's last known update
    // time and the reason "Fulfillment reassigned to " + the location's name.
    QCoro::Task<OrderModel> moveReservation(OrderModel order, QList<LineItemModel> lines,
                                            LocationModel location);
    // Sends only what changed against `current`; none, and nothing sent, when nothing did.
    QCoro::Task<std::optional<FulfillmentModel>>
    updateTracking(QString orderId, FulfillmentModel current, FulfillmentEditResult edit);
    QCoro::Task<FulfillmentModel> cancelFulfillment(QString orderId, QString fulfillmentId);

    // Up to 25 customers for a query already passed through customerSearchQuery.
    QCoro::Task<QList<CustomerModel>> searchCustomers(QString query);
    // Whether assigning may award loyalty points: a paid order and an enabled programme;
    // any failure of the settings lookup counts as no.
    QCoro::Task<bool> loyaltyAppliesOnAssign(OrderModel order);
    QCoro::Task<OrderModel> assignCustomer(QString orderId, AssignCustomerResult choice);

private:
    std::shared_ptr<OrderRepository> m_orders;
    std::shared_ptr<CustomerRepository> m_customers;
    std::shared_ptr<LoyaltyRepository> m_loyalty;
};

extern const Provider<std::shared_ptr<OrderFulfillmentActions>> orderFulfillmentActionsProvider;

} // namespace kelvra
