#pragma once
// One purchase order as its details show it: the header, the charges and total in cents, and
// its lines with the quantities both as numbers (for the receipt's checks) and in the text form
// the server wrote them (for the rows). Read leniently like the hub's other records: a number
// or a text holding one, anything else 0; money beyond the shop's range reads 0.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

struct PurchaseOrderLine {
    QString id;
    QString ingredientId;
    // The "ingredient" object's "name", else "ingredient_name", else "Ingredient".
    QString name;
    // The "ingredient" object's "name", else "Ingredient": the receipt does not look further.
    QString receiptName;
    // The text forms as sent; empty when absent.
    QString quantityOrderedText;
    QString quantityReceivedText;
    QString unitPriceText;
    double quantityOrdered = 0;
    double quantityReceived = 0;
    std::optional<QString> unit;
    std::int64_t unitPriceCents = 0;

    static PurchaseOrderLine fromJson(const Json &line);
    bool operator==(const PurchaseOrderLine &) const = default;
};

struct PurchaseOrderDetails {
    QString id;
    std::optional<QString> poNumber;
    // "status"; absent or empty means "draft".
    QString status;
    QString supplierId;
    // The "supplier" object's "name"; empty without one.
    QString supplierName;
    std::optional<QString> expectedDate;
    std::optional<QString> notes;
    std::int64_t taxCents = 0;
    std::int64_t shippingCents = 0;
    std::int64_t totalCents = 0;
    // The object elements of "items", in order.
    QList<PurchaseOrderLine> lines;

    static PurchaseOrderDetails fromJson(const Json &order);
    bool operator==(const PurchaseOrderDetails &) const = default;
};

} // namespace kelvra
