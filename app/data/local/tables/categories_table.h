#pragma once
// Product categories. Created with the schema; no operation reads or writes it.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `categories`, in table order.
#define KELVRA_CATEGORIES_COLUMNS(X)                                                               \
    X(id, "id", Integer, NotNull, )                                                                \
    X(name, "name", Text, NotNull, .length(1, 100))                                                \
    X(description, "description", Text, Nullable, )                                                \
    X(parentId, "parent_id", Integer, Nullable, )                                                  \
    X(imageUrl, "image_url", Text, Nullable, )                                                     \
    X(sortOrder, "sort_order", Integer, NotNull, .def("0"))                                        \
    X(isActive, "is_active", Boolean, NotNull, .def("1"))                                          \
    X(serverCreatedAt, "server_created_at", DateTime, Nullable, )                                  \
    X(serverUpdatedAt, "server_updated_at", DateTime, Nullable, )                                  \
    X(localCreatedAt, "local_created_at", DateTime, NotNull, .now())                               \
    X(localUpdatedAt, "local_updated_at", DateTime, NotNull, .now())                               \
    X(syncStatus, "sync_status", Text, NotNull, .def("'synced'"))

const TableInfo &categoriesTable();

} // namespace kelvra
