#include "features/restaurant/orders/state/order_check_documents.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "foundation/state/provider_container.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<QByteArray> loadGuestCheckPdf(ProviderContainer &container, QString orderId)
{
    // Read before the await: the client is the one of the restaurant shown now.
    const std::shared_ptr<RestaurantOrderApi> orders = container.read(restaurantOrderApiProvider);
    auto loading = orders->getGuestCheckPdf(std::move(orderId));
    co_return co_await std::move(loading);
}

QCoro::Task<> emailGuestCheck(ProviderContainer &container, QString orderId, QString address)
{
    const std::shared_ptr<RestaurantOrderApi> orders = container.read(restaurantOrderApiProvider);
    auto sending = orders->emailCheck(std::move(orderId), std::move(address));
    co_await std::move(sending);
}

QString guestCheckFailureLogText(std::exception_ptr failure)
{
    return restaurantOrderFailureLogText(failure);
}

} // namespace kelvra
