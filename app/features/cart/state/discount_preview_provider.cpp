#include "features/cart/state/discount_preview_provider.h"

#include "data/api/cancel_token.h"
#include "data/repositories/discount_repository.h"
#include "features/cart/state/cart_provider.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList discountPreviewCodesOf(const CartState &cart)
{
    if (cart.isManualDiscount() || !cart.discountCode())
        return {};
    const QString code = cart.discountCode()->trimmed();
    return code.isEmpty() ? QStringList{} : QStringList{code};
}

QCoro::Task<std::optional<DiscountPreviewResult>> discountPreviewOf(Ref &ref)
{
    const CartState cart = ref.watch(cartProvider);
    const bool skipAutomatic = ref.watch(skipAutomaticDiscountsProvider);
    if (cart.isEmpty())
        co_return std::nullopt;

    Json items = Json::array();
    for (const CartItem &item : cart.items())
        items.push_back(discountPreviewItemPayload(item));
    std::optional<QString> customerId;
    if (cart.customer())
        customerId = cart.customer()->id();
    // The request's JSON number, written once from the cents the till charges.
    const double shipping =
        cart.shippingMethod() ? cart.shippingMethod()->price(QString()).toReal() : 0.0;

    // The next cart change tears this build down: the request still out is abandoned.
    CancelToken cancel;
    ref.onDispose([cancel]() mutable { cancel.cancel(); });
    auto repository = ref.read(discountRepositoryProvider);
    try {
        auto task = repository->previewDiscounts(discountPreviewCodesOf(cart), customerId,
                                                 std::move(items), skipAutomatic, shipping, cancel);
        co_return co_await std::move(task);
    } catch (...) {
        // The sale goes on with the till's own discounts; the total never waits for this.
        co_return std::nullopt;
    }
}

} // namespace

Json discountPreviewItemPayload(const CartItem &item)
{
    Json payload = Json::object();
    payload["line_id"] = item.id().toStdString();
    if (!item.variantId().isEmpty())
        payload["variant_id"] = item.variantId().toStdString();
    if (!item.productId().isEmpty())
        payload["product_id"] = item.productId().toStdString();
    if (item.isUnitBased()) {
        payload["unit_price"] = item.unitPrice().value_or(item.price()).toReal();
        payload["quantity"] = item.enteredAmount().value_or(static_cast<double>(item.quantity()));
    } else {
        payload["unit_price"] = item.price().toReal();
        payload["quantity"] = item.quantity();
    }
    return payload;
}

const FutureProvider<std::optional<DiscountPreviewResult>>
    discountPreviewProvider(discountPreviewOf,
                            ProviderOptions{u"discountPreviewProvider"_s, true,
                                            QStringList{QString::fromLatin1(kStoreScopedTag)}});

bool EffectiveDiscountSummary::hasDiscount() const
{
    return addCents(manualDiscountCents, automaticDiscountCents) > 0;
}

EffectiveDiscountSummary effectiveDiscountSummaryOf(const CartState &cart,
                                                    const DiscountPreviewResult *preview,
                                                    bool previewLoading)
{
    EffectiveDiscountSummary summary;
    summary.isLoading = previewLoading;
    if (!preview) {
        summary.manualDiscountCents = cart.totalDiscountCents();
        return summary;
    }
    summary.manualDiscountCents =
        cart.isManualDiscount() ? cart.totalDiscountCents() : cart.itemsDiscountCents();
    summary.automaticDiscountCents = preview->totals.totalDiscountCents;
    return summary;
}

const Provider<EffectiveDiscountSummary> effectiveDiscountSummaryProvider(
    [](Ref &ref) {
        const CartState cart = ref.watch(cartProvider);
        const auto preview = ref.watch(discountPreviewProvider);
        const std::optional<DiscountPreviewResult> *value = preview.valueOrNull();
        return effectiveDiscountSummaryOf(cart, value && *value ? &**value : nullptr,
                                          preview.isLoading());
    },
    ProviderOptions{u"effectiveDiscountSummaryProvider"_s, true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
