#include "features/register/state/held_order_recall.h"

#include "data/repositories/customer_repository.h"
#include "features/cart/state/cart_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/customer_repository_provider.h"
#include "session/entries/held_orders_repository_provider.h"

#include <memory>

namespace kelvra {

namespace {

const QString kHeldRecallManualPrefix = QStringLiteral("MANUAL:");

// The held lines merged as the cart holder merges them, built apart from the live cart so
// that the cart changes in one step.
QList<CartItem> heldRecallLines(const HeldOrderData &order)
{
    CartNotifier scratch(nullptr);
    for (const CartItem &line : order.cartItems())
        scratch.addItemDirectly(line);
    return scratch.state().items();
}

} // namespace

QCoro::Task<> recallHeldOrder(ProviderContainer &container, HeldOrderData order)
{
    std::optional<CustomerModel> customer;
    if (order.customerId() && !order.customerId()->isEmpty()) {
        try {
            const auto customers = container.read(customerRepositoryProvider);
            auto finding = customers->getCustomer(*order.customerId());
            customer = co_await std::move(finding);
        } catch (...) {
            // An unknown customer is left out; the lines still come back.
        }
    }

    // A saved cart still being read would land over the recalled one.
    {
        const auto cart = container.notifier(cartProvider);
        auto hydrating = cart->hydrated();
        co_await std::move(hydrating);
    }

    const auto repository = container.read(heldOrdersRepositoryProvider);
    auto deleting = repository->deleteHeldOrder(order.id());
    co_await std::move(deleting);

    const Json cart = order.cartData().value_or(Json::object());
    const std::optional<QString> code =
        NullableIdConverter::fromJson(json::member(cart, "discount_code"));
    const bool hasCode = code && !code->isEmpty();
    const std::int64_t amountCents =
        hasCode ? toCents(DoubleConverter::fromJson(json::member(cart, "discount"))) : 0;

    const CartState next(CartState::Fields{
        .items = heldRecallLines(order),
        .customer = customer,
        .discountCode = hasCode ? code : std::nullopt,
        .discountAmountCents = amountCents,
        .isManualDiscount = hasCode && code->startsWith(kHeldRecallManualPrefix),
        .note = order.note(),
    });
    container.notifier(cartProvider)->loadFromSnapshot(cartStateToMap(next));
}

} // namespace kelvra
