#include "features/register/state/sale_road.h"

#include "data/local/database/database_provider.h"
#include "data/models/money.h"
#include "data/repositories/order_repository.h"
#include "features/cart/state/cart_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/sale_order_request.h"
#include "features/register/state/sale_snapshot.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/card_number.h"
#include "foundation/utils/text_utils.h"
#include "session/entries/offline_order_service_provider.h"
#include "session/entries/order_custom_fields_provider.h"
#include "session/entries/pos_receipt_service_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

std::optional<QString> saleRoadRefusal(const SaleSnapshot &sale, const CheckoutModel &model)
{
    if (sale.sections.insuranceEnabled) {
        if (std::optional<QString> invalid = model.insuranceValidationMessage())
            return invalid;
        if (!sale.online)
            return u"Insurance orders require an online connection."_s;
        if (sale.creditSale())
            return u"Insurance coverage cannot be combined with customer credit."_s;
    }
    if (sale.creditSale() && !sale.online)
        return u"Credit sales require an online connection"_s;
    if (sale.pending() && !sale.online)
        return u"Saving an order as pending requires an online connection."_s;
    if (sale.loyalty && !sale.online)
        return u"Loyalty rewards require an online connection."_s;
    if (!sale.online && (sale.giftCardPaid().cents() > 0 || sale.storeCreditPaid().cents() > 0))
        return u"Gift card and store credit payments require an online connection."_s;
    for (const SplitPaymentEntry &leg : sale.settlement.legs) {
        if (std::optional<QString> card =
                paymentReferenceRefusal(leg.reference().value_or(QString())))
            return card;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<OrderModel>> recordSaleOnline(ProviderContainer &container,
                                                        std::shared_ptr<SaleSnapshot> sale,
                                                        TaskScope::Token life)
{
    auto resolving = saleServerCustomerId(
        container.read(databaseProvider),
        sale->cart.customer() ? std::optional<QString>(sale->cart.customer()->id()) : std::nullopt);
    std::optional<QString> customerId = co_await std::move(resolving);
    if (!life)
        co_return std::nullopt;
    const CreateOrderRequest request = saleOrderRequest(*sale, std::move(customerId));
    const std::shared_ptr<OrderRepository> orders = container.read(orderRepositoryProvider);
    sale->reachedServer = true;
    auto creating = orders->createOrder(request);
    const OrderModel order = co_await std::move(creating);

    // The sale exists from here on: nothing below may fail it or repeat it.
    saleClearCart(container);
    co_return order;
}

QCoro::Task<std::optional<OfflineSaleRecord>> recordSaleOffline(ProviderContainer &container,
                                                                std::shared_ptr<SaleSnapshot> sale,
                                                                TaskScope::Token life)
{
    const CartState &cart = sale->cart;
    QString actor = container.read(posReceiptServiceProvider)->actor();
    std::optional<QString> customerId;
    if (cart.customer()) {
        auto resolving =
            saleServerCustomerId(container.read(databaseProvider), cart.customer()->id());
        const std::optional<QString> server = co_await std::move(resolving);
        if (!life)
            co_return std::nullopt;
        // An id the replay has not mapped yet goes as it is; the replay maps it later.
        customerId = server ? server : std::optional<QString>(cart.customer()->id());
    }
    const OfflineOrderRequest request =
        saleOfflineOrderRequest(*sale, std::move(actor), std::move(customerId));

    const std::shared_ptr<OfflineOrderService> service =
        container.read(offlineOrderServiceProvider);
    auto recording = service->createOfflineOrder(request);
    const OfflineOrderResult result = co_await std::move(recording);
    if (!result.success())
        throw AppException(hasText(result.error()) ? *result.error()
                                                   : u"Failed to create offline order"_s);

    // The saved cart was emptied with the sale. A sale found already recorded under this id
    // is that sale: its cash and stock were counted when it was made.
    saleClearCart(container);
    OfflineSaleRecord record{result, result.alreadyRecorded() ? sale->money(0) : sale->cashPaid()};
    if (record.netCash.cents() > 0)
        container.notifier(sessionProvider)->updateBalanceForOfflineOrder(record.netCash);
    container.invalidate(locationInventoryProvider);
    co_return record;
}

void saleClearCart(ProviderContainer &container)
{
    container.notifier(cartProvider)->clearCart();
    container.notifier(skipAutomaticDiscountsProvider)->set(false);
    container.notifier(orderCustomFieldsProvider)->clearValues();
}

} // namespace kelvra
