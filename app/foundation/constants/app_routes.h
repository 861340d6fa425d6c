#pragma once
// In-app router locations that carry an identifier, for list screens opening a detail or
// an editor. Identifiers are encoded as one segment each, like request paths, so a
// location cannot be made to name a different screen; the router decodes a captured
// segment before handing it to the screen. An empty, "." or ".." identifier throws
// InvalidPathArgument.
//
// One line per builder, as in api_constants.h: `AppRoutes::productEditor(productId)`.

#include "foundation/constants/path_builder.h"

#include <QtCore/QList>

#define KELVRA_APP_ROUTE_PATHS(X)                                                                  \
    X(customerDetailsFor, "/customers/{customerId}")                                               \
    X(customerEditor, "/customers/{customerId}/edit")                                              \
    X(expenseDetailFor, "/expenses/{expenseId}")                                                   \
    X(expenseEditFor, "/expenses/{expenseId}/edit")                                                \
    X(inventoryBatchDetail, "/inventory/batches/{batchId}")                                        \
    X(inventoryTransferDetail, "/inventory/transfers/{transferId}")                                \
    X(productEditor, "/products/{productId}/edit")                                                 \
    X(productImportDetailFor, "/products/imports/{importId}")                                      \
    X(backofficeCollectionEditor, "/backoffice/products/collections/{collectionId}/edit")

namespace kelvra {

class AppRoutes {
public:
    AppRoutes() = delete;

#define KELVRA_APP_ROUTE_BUILDER(name, pattern)                                                    \
    static constexpr PathBuilder<pathArity(pattern)> name{#name, pattern};
    KELVRA_APP_ROUTE_PATHS(KELVRA_APP_ROUTE_BUILDER)
#undef KELVRA_APP_ROUTE_BUILDER

    // Every builder above, in the table's order.
    static const QList<const PathTemplate *> &all();
};

} // namespace kelvra
