#pragma once

// The demo catalogue the catalogue benchmarks share: drinks titled from brand, kind and size
// tables, 1-3 variants each with a barcode and SKU, 3 tags, one vendor out of 200.

#include "data/models/product_model.h"
#include "data/repositories/product_search_index.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <vector>

namespace kelvra::bench {

struct CatalogueProductShape {
    // What the store's catalogue carries beyond the searched texts: the variants' product ids,
    // stock and pack prices, every seventh product's PLU code, an image and the lowest price.
    bool storeDetail = true;
};

QString catalogueBarcode(int product, int variant);
QString catalogueSku(int product, int variant);
// The PLU code of a product whose index is a multiple of 7.
QString cataloguePlu(int product);

// Product i at a price, its first variant under firstBarcode when one is given.
ProductModel catalogueProduct(int i, double price, const QString &firstBarcode = {},
                              CatalogueProductShape shape = {});

// Products [from, to), made side by side, the n-th of them at 1.25 + n mod 17.
QList<ProductModel> catalogueProducts(int from, int to, CatalogueProductShape shape = {});

// The search entries of the demo shop's first `size` products (every title its own, unlike the
// generated catalogue's few).
std::vector<ProductSearchIndex::Entry> demoShopSearchEntries(int size);

// The process's resident memory now, in MiB.
double residentMb();

} // namespace kelvra::bench
