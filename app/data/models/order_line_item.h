#pragma once
// The lines and payments of a new order, as the create request writes them. Made once (from a
// cart line, a tender or the manual order entry) and written once; only the keys a line
// needs are written, never a false flag.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct OrderLineItem {
    QString variantId = {};            // empty for a custom line
    Number quantity = std::int64_t{0}; // integer for counted and custom lines
    std::optional<Money> price = {};
    std::optional<Money> discount = {}; // written only above zero
    bool soldByWeight = false;
    bool soldByUnit = false; // also set on a weighed line
    std::optional<double> weightValue = {};
    std::optional<QString> weightUnit = {};
    std::optional<double> enteredQuantity = {};
    std::optional<QString> enteredUnitCode = {};
    std::optional<double> baseQuantity = {};
    std::optional<QString> priceUnitCode = {};
    std::optional<Money> unitPrice = {};
    std::optional<double> tareValue = {}; // a weight in tareUnitCode
    std::optional<QString> tareUnitCode = {};
    bool isCustom = false;
    std::optional<QString> title = {};
    std::optional<QString> sku = {};
    std::optional<bool> taxable = {};
    std::optional<bool> requiresShipping = {};

    Json toJson() const;
};

// One payment of a new order; the kind is always "sale".
struct OrderTransaction {
    Money amount = {};
    std::optional<QString> gateway = {};
    std::optional<QString> reference = {};
    std::optional<QString> status = {}; // only for a payment not yet completed
    std::optional<QString> message = {};

    Json toJson() const;
};

} // namespace kelvra
