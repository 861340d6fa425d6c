#include "features/orders/state/order_correction_calls.h"

#include "data/repositories/order_repository.h"
#include "data/repositories/product_repository.h"
#include "foundation/state/provider_container.h"
#include "session/entries/product_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

OrderAdjustmentCalls orderAdjustmentCalls(ProviderContainer &container, const QString &orderId)
{
    const std::shared_ptr<OrderRepository> orders = container.read(orderRepositoryProvider);
    const std::shared_ptr<ProductRepository> products = container.read(productRepositoryProvider);
    OrderAdjustmentCalls bound;
    bound.calls.preview = [orders, orderId](Json payload) {
        return orders->previewAdjustment(orderId, std::move(payload));
    };
    bound.calls.commit = [orders, orderId](Json payload, QString token, QString key) {
        return orders->commitAdjustment(orderId, std::move(payload), std::move(key),
                                        std::move(token));
    };
    bound.searchProducts = [products](QString query, int page, std::optional<QString> locationId,
                                      bool inStock) {
        std::optional<QString> search;
        if (!query.isEmpty())
            search = query;
        return products->getProducts(std::move(locationId), true, inStock, page,
                                     kAdjustmentPickerPageSize, std::move(search));
    };
    return bound;
}

PreviewCommitCalls deliveryAddressCalls(ProviderContainer &container, const QString &orderId)
{
    const std::shared_ptr<OrderRepository> orders = container.read(orderRepositoryProvider);
    PreviewCommitCalls bound;
    bound.preview = [orders, orderId](Json payload) {
        return orders->previewDeliveryAddress(orderId, std::move(payload));
    };
    bound.commit = [orders, orderId](Json payload, QString token, QString key) {
        return orders->addDeliveryAddress(orderId, std::move(payload), std::move(key),
                                          std::move(token));
    };
    return bound;
}

AdjustmentLocation adjustmentLocation(const OrderModel &order,
                                      const std::optional<LocationModel> &selected)
{
    for (const LineItemModel &line : order.lineItems()) {
        if (line.locationId())
            return {line.locationId(), u"Order location"_s};
    }
    if (selected)
        return {selected->id(), selected->name()};
    return {std::nullopt, u"Location unavailable"_s};
}

} // namespace kelvra
