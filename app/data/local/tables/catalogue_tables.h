#pragma once
// The retail catalogue's stored form: one row per product, in order of first arrival, and one
// row per code a scan looks up. Read and written through CatalogueDao only.

#include "data/local/tables/row_family.h"

namespace kelvra {

// Columns of `catalogue_products`, in table order. `seq` is the product's place: an upsert by
// id keeps it, a new product takes the next one. `status` is lower-cased for the status
// pages; `data` is the product's JSON form without null members; `answer_digest` the digest
// of the answer that form was made from, null when not known: the file forgets it when `data`
// changes without a digest of its own (Schema::triggerStatements).
#define KELVRA_CATALOGUE_PRODUCTS_COLUMNS(X)                                                       \
    X(seq, "seq", Integer, NotNull, .autoIncrement())                                              \
    X(id, "id", Text, NotNull, )                                                                   \
    X(status, "status", Text, NotNull, )                                                           \
    X(data, "data", Text, NotNull, )                                                               \
    X(answerDigest, "answer_digest", Integer, Nullable, .since(15))

// Columns of `catalogue_codes`: a variant's barcode or SKU (plu_only 0), or its PLU code
// (plu_only 1), under the product's place and the variant's position in it.
#define KELVRA_CATALOGUE_CODES_COLUMNS(X)                                                          \
    X(code, "code", Text, NotNull, )                                                               \
    X(seq, "seq", Integer, NotNull, )                                                              \
    X(variant, "variant", Integer, NotNull, )                                                      \
    X(pluOnly, "plu_only", Boolean, NotNull, )

const TableInfo &catalogueProductsTable();
const TableInfo &catalogueCodesTable();

} // namespace kelvra
