#pragma once
// Lines of the retail sales recorded while offline, money in integer cents.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `order_items`, in table order.
#define KELVRA_ORDER_ITEMS_COLUMNS(X)                                                              \
    X(id, "id", Integer, NotNull, .autoIncrement())                                                \
    X(orderLocalId, "order_local_id", Text, NotNull, )                                             \
    X(productId, "product_id", Integer, NotNull, )                                                 \
    X(productName, "product_name", Text, NotNull, )                                                \
    X(productSku, "product_sku", Text, NotNull, )                                                  \
    X(quantity, "quantity", Real, NotNull, .def("1.0"))                                            \
    X(unitPriceInCents, "unit_price_in_cents", Integer, NotNull, )                                 \
    X(costPriceInCents, "cost_price_in_cents", Integer, Nullable, )                                \
    X(subtotalInCents, "subtotal_in_cents", Integer, NotNull, )                                    \
    X(discountAmountInCents, "discount_amount_in_cents", Integer, NotNull, .def("0"))              \
    X(discountType, "discount_type", Text, Nullable, )                                             \
    X(discountValue, "discount_value", Real, Nullable, )                                           \
    X(taxAmountInCents, "tax_amount_in_cents", Integer, NotNull, .def("0"))                        \
    X(taxRateInBasisPoints, "tax_rate_in_basis_points", Integer, NotNull, .def("0"))               \
    X(totalInCents, "total_in_cents", Integer, NotNull, )                                          \
    X(notes, "notes", Text, Nullable, )                                                            \
    X(sortOrder, "sort_order", Integer, NotNull, .def("0"))                                        \
    X(isRefund, "is_refund", Boolean, NotNull, .def("0"))                                          \
    X(localCreatedAt, "local_created_at", DateTime, NotNull, .now())                               \
    X(localUpdatedAt, "local_updated_at", DateTime, NotNull, .now())

const TableInfo &orderItemsTable();

KELVRA_DECLARE_ROW_RECORD(OrderItem, KELVRA_ORDER_ITEMS_COLUMNS)

KELVRA_DECLARE_CHANGE_SET(
    OrderItemsCompanion, KELVRA_ORDER_ITEMS_COLUMNS, NoRowid,
    /* The insert form: the required fields as plain values, every other absent. */
    static OrderItemsCompanion insert(QString orderLocalId, std::int64_t productId,
                                      QString productName, QString productSku,
                                      std::int64_t unitPriceInCents, std::int64_t subtotalInCents,
                                      std::int64_t totalInCents);)

} // namespace kelvra
