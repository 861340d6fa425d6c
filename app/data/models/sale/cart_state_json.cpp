#include "data/models/sale/cart_state_json.h"

namespace kelvra {

namespace {

const Json &cartMapMember(const Json &map, const char *key)
{
    return json::member(map, key);
}

std::optional<QString> cartMapText(const Json &map, const char *key)
{
    return field::OptionalText::read(cartMapMember(map, key),
                                     QStringLiteral("CartState.") + QLatin1String(key));
}

const char *const kCartSaleAttemptKey = "saleAttempt";

} // namespace

Json cartStateToMap(const CartState &state)
{
    Json map = Json::object();
    Json items = Json::array();
    for (const CartItem &item : state.items())
        items.push_back(item.toJson());
    map["items"] = std::move(items);
    map["customer"] = state.customer() ? state.customer()->toJson() : Json(nullptr);
    map["discountCode"] = json::fromOptionalQString(state.discountCode());
    map["discountAmount"] = cart_field::AmountOrZero::write(state.discountAmountCents());
    map["isManualDiscount"] = state.isManualDiscount();
    map["manualDiscountReason"] = json::fromOptionalQString(state.manualDiscountReason());
    map["note"] = json::fromOptionalQString(state.note());
    map["taxRate"] = state.taxRate();
    map["fulfillmentType"] = json::fromOptionalQString(state.fulfillmentType());
    map["shippingMethod"] =
        state.shippingMethod() ? state.shippingMethod()->toJson() : Json(nullptr);
    return map;
}

CartState cartStateFromMap(const Json &map)
{
    if (!map.is_object())
        record::fail(QStringLiteral("CartState"), QStringLiteral("expected an object"));
    CartState::Fields f;
    f.items = field::RecordList<CartItem>::read(cartMapMember(map, "items"),
                                                QStringLiteral("CartState.items"));
    f.customer = field::OptionalRecord<CustomerModel>::read(cartMapMember(map, "customer"),
                                                            QStringLiteral("CartState.customer"));
    f.discountCode = cartMapText(map, "discountCode");
    // Saved carts hold the real; it is read into cents as every amount is.
    f.discountAmountCents = cart_field::AmountOrZero::read(
        cartMapMember(map, "discountAmount"), QStringLiteral("CartState.discountAmount"));
    f.isManualDiscount = field::Flag::read(cartMapMember(map, "isManualDiscount"),
                                           QStringLiteral("CartState.isManualDiscount"));
    f.manualDiscountReason = cartMapText(map, "manualDiscountReason");
    f.note = cartMapText(map, "note");
    f.taxRate = cart_field::OptionalReal::read(cartMapMember(map, "taxRate"),
                                               QStringLiteral("CartState.taxRate"))
                    .value_or(cart_field::TaxRate::initial());
    f.fulfillmentType = cartMapText(map, "fulfillmentType");
    f.shippingMethod = field::OptionalRecord<SelectedShippingMethod>::read(
        cartMapMember(map, "shippingMethod"), QStringLiteral("CartState.shippingMethod"));
    CartState state(std::move(f));
    // The holder never makes such a cart; a saved one that holds it was altered, and would
    // show and charge a negative or unbounded total.
    if (const std::optional<QString> problem = cartAmountProblem(state))
        record::fail(QStringLiteral("CartState"), *problem);
    return state;
}

std::optional<CartSaleAttempt> cartSaleAttemptFromMap(const Json &map)
{
    const Json &attempt = cartMapMember(map, kCartSaleAttemptKey);
    const Json &requestId = json::member(attempt, "requestId");
    const Json &sale = json::member(attempt, "sale");
    if (!requestId.is_string() || !sale.is_string() ||
        requestId.get_ref<const std::string &>().empty())
        return std::nullopt;
    return CartSaleAttempt{json::toQString(requestId), json::toQString(sale)};
}

Json cartMapWithAttempt(const CartState &state, const std::optional<CartSaleAttempt> &attempt)
{
    Json map = cartStateToMap(state);
    if (attempt)
        map[kCartSaleAttemptKey] = Json{{"requestId", json::fromQString(attempt->requestId)},
                                        {"sale", json::fromQString(attempt->sale)}};
    return map;
}

Json cartSnapshotFromMap(const Json &map)
{
    return cartMapWithAttempt(cartStateFromMap(map), cartSaleAttemptFromMap(map));
}

} // namespace kelvra
