#pragma once
// Where the product editor finds a saved product: the back office's list, then the till's,
// then the products it loaded or found there before. The last ones are kept in one map for the
// program's run, emptied by the clear-all (they belong to the store signed in).

#include "data/models/product_model.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

// The back office's list first, then the till's.
std::optional<ProductModel> findLoadedProduct(ProviderContainer &container,
                                              const QString &productId);
// As findLoadedProduct, else the last known copy; what the lists hold is remembered.
std::optional<ProductModel> findManagedProduct(ProviderContainer &container,
                                               const QString &productId);
// findLoadedProduct, else the repository's copy (memory, the device, then the server when
// online); none when absent, offline or on a failed read.
QCoro::Task<std::optional<ProductModel>> loadEditorProduct(ProviderContainer &container,
                                                           QString productId);
void rememberProduct(const ProductModel &product);
std::optional<ProductModel> lastKnownProduct(const QString &productId);
qsizetype lastKnownProductCount();

} // namespace kelvra
