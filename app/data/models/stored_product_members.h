#pragma once
// The members of a stored product that searching, scanning and grouping read, taken from its
// JSON text without building the whole tree: a full load reads every stored product, and a
// tree of each costs most of that load. Pure; any thread.

#include "data/models/product_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>

namespace kelvra {

// An object with the product's "id", "title", "vendor", "product_type", "status", "tags" and
// "collection_ids" where present, and "variants" as a list of objects with each variant's
// "title", "sku", "barcode" and "plu_code"; each value as the text holds it. Throws
// FormatException on text that is not a JSON object.
Json storedProductMembers(const QByteArray &text);

// A record holding only those members, each read by the record's own field rules (the rest at
// their initial values). Plain texts, lists of texts and nulls, the shape a stored product
// has, are read straight off the text; any other shape goes through storedProductMembers.
// Throws where the record's reader would refuse the product, FormatException on text that is
// not a JSON object.
ProductModel storedProductSlim(const QByteArray &text);

} // namespace kelvra
