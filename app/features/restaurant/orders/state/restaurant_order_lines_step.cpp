#include "features/restaurant/orders/state/restaurant_order_lines_step.h"

#include <exception>
#include <utility>

namespace kelvra {

CurrentOrderLinesStep::CurrentOrderLinesStep(CurrentOrderStepHost &host, CurrentOrderFloor &floor,
                                             std::shared_ptr<RestaurantOrderRepository> repository,
                                             std::function<AuthState()> session, Texts texts)
    : m_host(host)
    , m_floor(floor)
    , m_repository(std::move(repository))
    , m_session(std::move(session))
    , m_texts(std::move(texts))
{}

QCoro::Task<std::optional<RestaurantOrderModel>>
CurrentOrderLinesStep::create(RestaurantNewOrder request)
{
    const LifeToken life = m_host.life();
    const AuthState auth = m_session();
    if (!auth.selectedStore() || !auth.staff()) {
        CurrentOrderState::Changes changes;
        changes.isSaving = false;
        changes.error = m_texts.noSession;
        m_host.publish(m_host.current().copyWith(changes));
        co_return std::nullopt;
    }
    m_host.startSaving();
    request.storeId = auth.selectedStore()->id();
    request.currency = auth.selectedStore()->currency();
    request.serverId = auth.staff()->id();
    request.serverName = auth.staff()->name();
    if (request.tableId && request.tableId->isEmpty())
        request.tableId.reset();

    // The same order asked for again (a retry) carries the first attempt's id.
    request.requestId = m_pendingCreate.idFor(newOrderFingerprint(request));
    const std::optional<QString> tableId = request.tableId;

    const auto repository = m_repository;
    std::exception_ptr failure;
    OrderMutationResult result;
    try {
        auto creating = repository->createOrder(request);
        result = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return failure ? std::nullopt : std::optional<RestaurantOrderModel>(result.order);
    m_pendingCreate.settle(failure);
    if (failure) {
        m_host.failSaving(failure);
        co_return std::nullopt;
    }
    try {
        m_host.finishSaving(result.order);
        if (tableId) {
            if (result.table) {
                m_floor.applyTable(*result.table);
            } else if (const std::optional<TableModel> table = m_floor.floorTable(*tableId)) {
                TableModel::Changes occupied;
                occupied.status = TableStatus::occupied;
                occupied.currentOrderId = std::optional<QString>(result.order.id());
                m_floor.applyTable(table->copyWith(occupied));
            }
        }
    } catch (...) {
        m_host.failSaving(std::current_exception());
        co_return std::nullopt;
    }
    co_return result.order;
}

QCoro::Task<> CurrentOrderLinesStep::add(RestaurantNewOrderLine line)
{
    if (m_host.current().isSaving)
        co_return;
    if (!m_host.modifiable()) {
        m_host.showError(m_texts.noActiveOrder);
        co_return;
    }
    const LifeToken life = m_host.life();
    const QString orderId = m_host.current().order->id();
    m_host.startSaving();

    line.requestId = m_pendingLine.idFor(newLineFingerprint(orderId, line));

    const auto repository = m_repository;
    std::exception_ptr failure;
    RestaurantOrderModel order;
    try {
        auto adding = repository->addItemToOrder(orderId, line);
        order = co_await std::move(adding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    m_pendingLine.settle(failure);
    if (failure) {
        m_host.failSaving(failure);
        co_return;
    }
    m_host.finishSaving(order);
}

QCoro::Task<> CurrentOrderLinesStep::changeUnsentLine(QString itemId,
                                                      std::function<QCoro::Task<>(QString)> change)
{
    const CurrentOrderState &state = m_host.current();
    if (!state.order || state.isSaving || !m_host.modifiable() ||
        !restaurantOrderHasUnsentLine(*state.order, itemId))
        co_return;
    const LifeToken life = m_host.life();
    const QString orderId = state.order->id();
    m_host.startSaving();
    const auto repository = m_repository;
    try {
        auto changing = change(orderId);
        co_await std::move(changing);
        auto reading = repository->getOrder(orderId);
        const std::optional<RestaurantOrderModel> order = co_await std::move(reading);
        if (!life)
            co_return;
        m_host.finishSaving(order);
    } catch (...) {
        if (life)
            m_host.failSaving(std::current_exception());
    }
}

QCoro::Task<> CurrentOrderLinesStep::changeQuantity(QString itemId, std::int64_t quantity)
{
    const auto repository = m_repository;
    auto changing = changeUnsentLine(itemId, [repository, itemId, quantity](QString orderId) {
        return repository->updateItemQuantity(std::move(orderId), itemId, quantity);
    });
    co_await std::move(changing);
}

QCoro::Task<> CurrentOrderLinesStep::remove(QString itemId)
{
    const auto repository = m_repository;
    auto changing = changeUnsentLine(itemId, [repository, itemId](QString orderId) {
        return repository->removeItemFromOrder(std::move(orderId), itemId);
    });
    co_await std::move(changing);
}

} // namespace kelvra
