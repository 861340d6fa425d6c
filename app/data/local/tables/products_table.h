#pragma once
// Device copies of catalogue products. Nothing writes or reads rows; the table is only emptied.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `products`, in table order.
#define KELVRA_PRODUCTS_COLUMNS(X)                                                                 \
    X(id, "id", Integer, NotNull, )                                                                \
    X(sku, "sku", Text, NotNull, .length(1, 50))                                                   \
    X(name, "name", Text, NotNull, .length(1, 255))                                                \
    X(description, "description", Text, Nullable, )                                                \
    X(priceInCents, "price_in_cents", Integer, NotNull, )                                          \
    X(costInCents, "cost_in_cents", Integer, Nullable, )                                           \
    X(categoryId, "category_id", Integer, Nullable, )                                              \
    X(imageUrl, "image_url", Text, Nullable, )                                                     \
    X(barcode, "barcode", Text, Nullable, )                                                        \
    X(stockQuantity, "stock_quantity", Integer, NotNull, .def("0"))                                \
    X(minStockLevel, "min_stock_level", Integer, NotNull, .def("0"))                               \
    X(isActive, "is_active", Boolean, NotNull, .def("1"))                                          \
    X(trackStock, "track_stock", Boolean, NotNull, .def("1"))                                      \
    X(taxRateInBasisPoints, "tax_rate_in_basis_points", Integer, NotNull, .def("0"))               \
    X(unit, "unit", Text, NotNull, .def("'piece'"))                                                \
    X(serverCreatedAt, "server_created_at", DateTime, Nullable, )                                  \
    X(serverUpdatedAt, "server_updated_at", DateTime, Nullable, )                                  \
    X(localCreatedAt, "local_created_at", DateTime, NotNull, .now())                               \
    X(localUpdatedAt, "local_updated_at", DateTime, NotNull, .now())                               \
    X(syncStatus, "sync_status", Text, NotNull, .def("'synced'"))

const TableInfo &productsTable();

KELVRA_DECLARE_ROW_RECORD(Product, KELVRA_PRODUCTS_COLUMNS)

} // namespace kelvra
