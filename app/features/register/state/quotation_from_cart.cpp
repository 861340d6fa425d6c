#include "features/register/state/quotation_from_cart.h"

#include "data/models/sale/cart_state.h"
#include "session/auth_state.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

bool quotationHasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// The local calendar date, yyyy-MM-dd.
std::string quotationLocalDate(const QDateTime &at)
{
    return at.toLocalTime().date().toString(Qt::ISODate).toStdString();
}

Json quotationLine(const CartItem &item)
{
    Json line = Json::object();
    line["product_id"] =
        item.productId().isEmpty() ? Json(nullptr) : json::fromQString(item.productId());
    line["variant_id"] = json::fromQString(item.variantId());
    line["title"] = json::fromQString(item.title());
    if (quotationHasText(item.variantTitle()))
        line["variant_title"] = json::fromQString(*item.variantTitle());
    if (quotationHasText(item.sku()))
        line["sku"] = json::fromQString(*item.sku());
    const bool unitBased = item.isUnitBased();
    line["unit_price"] = centsToDouble(unitBased && item.unitPriceCents() ? *item.unitPriceCents()
                                                                          : item.priceCents());
    // A weighed or measured line is quoted by its amount, not its count of 1.
    if (!unitBased)
        line["quantity"] = item.quantity();
    else if (item.enteredQuantity())
        line["quantity"] = *item.enteredQuantity();
    else if (item.weight())
        line["quantity"] = *item.weight();
    else
        line["quantity"] = item.quantity();
    if (item.discountCents() > 0)
        line["discount_amount"] = item.discount().toReal();
    if (item.soldByUnit()) {
        line["sold_by_unit"] = true;
        const std::optional<QString> unit =
            item.enteredUnitCode() ? item.enteredUnitCode() : item.weightUnit();
        if (unit)
            line["unit_code"] = json::fromQString(*unit);
    }
    if (item.soldByWeight()) {
        line["sold_by_weight"] = true;
        if (item.weightUnit())
            line["weight_unit"] = json::fromQString(*item.weightUnit());
    }
    return line;
}

} // namespace

Json quotationBodyFromCart(const CartState &cart, const QDateTime &now)
{
    Json body = Json::object();
    const std::optional<CustomerModel> &customer = cart.customer();
    if (customer)
        body["customer_id"] = json::fromQString(customer->id());
    body["customer_name"] =
        json::fromQString(customer ? customer->fullName() : u"Walk-in customer"_s);
    if (customer && quotationHasText(customer->email()))
        body["customer_email"] = json::fromQString(*customer->email());
    if (customer && quotationHasText(customer->phone()))
        body["customer_phone"] = json::fromQString(*customer->phone());
    body["issue_date"] = quotationLocalDate(now);
    body["valid_until"] = quotationLocalDate(now.addSecs(kQuotationValiditySeconds));
    if (cart.discountAmountCents() > 0) {
        body["discount_type"] = "fixed";
        body["discount_value"] = cart.discountAmount().toReal();
    }
    if (quotationHasText(cart.note()))
        body["note"] = json::fromQString(*cart.note());
    Json items = Json::array();
    for (const CartItem &item : cart.items())
        items.push_back(quotationLine(item));
    body["items"] = std::move(items);
    return body;
}

bool mayCreateQuotation(const AuthState &auth)
{
    return auth.hasPermission(u"quotations:write"_s) || auth.isAdmin();
}

} // namespace kelvra
