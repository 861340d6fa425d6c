#include "features/orders/state/order_detail_provider.h"

#include "data/repositories/order_repository.h"
#include "data/repositories/product_repository.h"
#include "features/orders/state/orders_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/product_repository_provider.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

ProviderOptions orderDetailEntryOptions(const QString &name)
{
    return ProviderOptions{name, true, {QString::fromLatin1(kStoreScopedTag)}};
}

// The repository is held by each task, so a load completes even if its entry is rebuilt.
QCoro::Task<std::optional<OrderModel>> loadOrderDetail(std::shared_ptr<OrderRepository> repository,
                                                       QString orderId)
{
    co_return co_await repository->getOrder(std::move(orderId));
}

QCoro::Task<QList<OrderEventModel>>
loadOrderDetailEvents(std::shared_ptr<OrderRepository> repository, QString orderId)
{
    co_return co_await repository->getOrderEvents(std::move(orderId));
}

QCoro::Task<QList<FulfillmentModel>>
loadOrderDetailFulfillments(std::shared_ptr<OrderRepository> repository, QString orderId)
{
    co_return co_await repository->getFulfillments(std::move(orderId));
}

QCoro::Task<std::optional<ProductModel>>
loadOrderLineProduct(std::shared_ptr<ProductRepository> repository, QString productId)
{
    if (productId.isEmpty() || !repository)
        co_return std::nullopt;
    try {
        co_return co_await repository->getProduct(std::move(productId));
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

const Family<QString, FutureProvider<std::optional<OrderModel>>> orderDetailProvider(
    [](Ref &ref, const QString &orderId) {
        return loadOrderDetail(ref.watch(orderRepositoryProvider), orderId);
    },
    orderDetailEntryOptions(u"orderDetailProvider"_s));

const Family<QString, FutureProvider<QList<OrderEventModel>>> orderEventsProvider(
    [](Ref &ref, const QString &orderId) {
        return loadOrderDetailEvents(ref.watch(orderRepositoryProvider), orderId);
    },
    orderDetailEntryOptions(u"orderEventsProvider"_s));

const Family<QString, FutureProvider<QList<FulfillmentModel>>> orderFulfillmentsProvider(
    [](Ref &ref, const QString &orderId) {
        return loadOrderDetailFulfillments(ref.watch(orderRepositoryProvider), orderId);
    },
    orderDetailEntryOptions(u"orderFulfillmentsProvider"_s));

const Family<QString, FutureProvider<std::optional<ProductModel>>> lineItemProductProvider(
    [](Ref &ref, const QString &productId) {
        if (productId.isEmpty())
            return loadOrderLineProduct(nullptr, productId);
        return loadOrderLineProduct(ref.read(productRepositoryProvider), productId);
    },
    orderDetailEntryOptions(u"lineItemProductProvider"_s));

void refreshOrdersList(ProviderContainer &container)
{
    // A sheet opened from elsewhere before any list was built has no rows to bring up to
    // date; the list loads page 1 when it is first shown.
    if (container.exists(ordersStateProvider))
        container.notifier(ordersStateProvider)->startRefresh();
}

void refreshAfterOrderChange(ProviderContainer &container, const QString &orderId)
{
    refreshOrdersList(container);
    container.invalidate(orderDetailProvider(orderId));
    container.invalidate(orderFulfillmentsProvider(orderId));
    container.invalidate(orderEventsProvider(orderId));
}

} // namespace kelvra
