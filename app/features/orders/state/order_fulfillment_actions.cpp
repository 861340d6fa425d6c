#include "features/orders/state/order_fulfillment_actions.h"

#include "data/repositories/customer_repository.h"
#include "data/repositories/loyalty_repository.h"
#include "data/repositories/order_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/customer_repository_provider.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {
Q_LOGGING_CATEGORY(lcOrderFulfillmentActions, "kelvra.orders.fulfillment")
}

OrderFulfillmentActions::OrderFulfillmentActions(std::shared_ptr<OrderRepository> orders,
                                                 std::shared_ptr<CustomerRepository> customers,
                                                 std::shared_ptr<LoyaltyRepository> loyalty)
    : m_orders(std::move(orders))
    , m_customers(std::move(customers))
    , m_loyalty(std::move(loyalty))
{}

QCoro::Task<OrderModel> OrderFulfillmentActions::moveReservation(OrderModel order,
                                                                 QList<LineItemModel> lines,
                                                                 LocationModel location)
{
    const auto orders = m_orders;
    QStringList ids;
    for (const LineItemModel &line : lines)
        ids.append(line.id());
    auto moving = orders->changeFulfillmentLocation(order, ids, location.id(),
                                                    fulfillmentReassignReason(location));
    co_return co_await std::move(moving);
}

QCoro::Task<std::optional<FulfillmentModel>>
OrderFulfillmentActions::updateTracking(QString orderId, FulfillmentModel current,
                                        FulfillmentEditResult edit)
{
    const auto orders = m_orders;
    const FulfillmentTrackingChange change = fulfillmentTrackingChange(current, edit);
    if (change.isEmpty())
        co_return std::nullopt;
    auto sending = orders->updateFulfillmentTracking(orderId, current.id(), change);
    co_return co_await std::move(sending);
}

QCoro::Task<FulfillmentModel> OrderFulfillmentActions::cancelFulfillment(QString orderId,
                                                                         QString fulfillmentId)
{
    const auto orders = m_orders;
    auto sending = orders->cancelFulfillment(orderId, fulfillmentId);
    co_return co_await std::move(sending);
}

QCoro::Task<QList<CustomerModel>> OrderFulfillmentActions::searchCustomers(QString query)
{
    const auto customers = m_customers;
    auto searching = customers->searchCustomers(kAssignCustomerSearchLimit, query);
    co_return co_await std::move(searching);
}

QCoro::Task<bool> OrderFulfillmentActions::loyaltyAppliesOnAssign(OrderModel order)
{
    if (!orderCountsAsPaid(order))
        co_return false;
    const auto loyalty = m_loyalty;
    try {
        auto reading = loyalty->getSettings();
        const LoyaltyProgram program = co_await std::move(reading);
        co_return program.enabled;
    } catch (...) {
        // Only hides the loyalty choice.
        qCInfo(lcOrderFulfillmentActions).noquote()
            << "Loyalty settings unavailable:" << describe(std::current_exception());
    }
    co_return false;
}

QCoro::Task<OrderModel> OrderFulfillmentActions::assignCustomer(QString orderId,
                                                                AssignCustomerResult choice)
{
    const auto orders = m_orders;
    auto sending = orders->assignCustomer(orderId, choice.customerId,
                                          choice.syncContactFromCustomer, choice.awardLoyalty);
    co_return co_await std::move(sending);
}

const Provider<std::shared_ptr<OrderFulfillmentActions>> orderFulfillmentActionsProvider(
    [](Ref &ref) {
        return std::make_shared<OrderFulfillmentActions>(ref.watch(orderRepositoryProvider),
                                                         ref.watch(customerRepositoryProvider),
                                                         ref.watch(loyaltyRepositoryProvider));
    },
    ProviderOptions{
        u"orderFulfillmentActionsProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
