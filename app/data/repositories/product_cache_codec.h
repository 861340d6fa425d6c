#pragma once
// The "products_all" entry as bytes: a JSON array of products in their JSON form. A large
// catalogue is read one element at a time, so only one product's JSON tree exists at once,
// and written by joining each product's text.

#include "data/models/product_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace kelvra {

// Throws on text that is not a JSON array of product objects.
QList<ProductModel> decodeCachedProducts(const QByteArray &bytes);
QByteArray encodeCachedProducts(const QList<ProductModel> &products);

} // namespace kelvra
