#include "features/restaurant/orders/state/order_check_documents.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/state/restaurant_order_release.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "services/printing/restaurant/restaurant_document_service.h"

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

QCoro::Task<bool> printSplitGuestCheck(ProviderContainer &container, QString checkId)
{
    std::optional<RestaurantOrderModel> check;
    for (const RestaurantOrderModel &each : container.read(currentOrderProvider).checks) {
        if (each.id() == checkId)
            check = each;
    }
    if (!check)
        co_return false;
    const std::shared_ptr<RestaurantDocumentService> documents =
        container.read(restaurantDocumentServiceProvider);
    auto printing = documents->print(RestaurantDocument::check, check->id(), check->orderNumber(),
                                     std::nullopt, true, false);
    co_return co_await std::move(printing);
}

QList<OrderSplitCheckRow> orderSplitCheckRows(const QList<RestaurantOrderModel> &checks,
                                              const QString &currency, bool saving)
{
    QList<OrderSplitCheckRow> rows;
    for (const RestaurantOrderModel &check : checks) {
        const bool owes = restaurantCheckOwesMoney(check);
        rows.append(
            {check.id(), u"Check #"_s + check.orderNumber(),
             owes ? formatMoneyCents(check.amountDueCents(), check.currency().value_or(currency))
                  : u"Paid"_s,
             owes && !saving});
    }
    return rows;
}

QString guestCheckFailureText(std::exception_ptr failure)
{
    return restaurantOrderFailureText(failure);
}

QString guestCheckFailureLogText(std::exception_ptr failure)
{
    return restaurantOrderFailureLogText(failure);
}

} // namespace kelvra
