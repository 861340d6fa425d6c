#pragma once
// The device's stored catalogue (the catalogue tables), for tests that lay it out or read it
// directly rather than through the repository.

#include "foundation/utils/json.h"

#include <QtCore/QStringList>

namespace kelvra {
class AppDatabase;
}

namespace kelvra::test {

// Stores each element of the JSON array as a product, in its order (as a save would), under
// `owner` (see CatalogueDao::claim; empty: tables without an owner row).
void storeCatalogue(AppDatabase &database, const Json &products, const QString &owner = {});
// The ids of the stored products in catalogue order.
QStringList storedCatalogueIds(AppDatabase &database);
// The stored product's JSON text, empty when there is none.
QByteArray storedCatalogueProduct(AppDatabase &database, const QString &productId);

} // namespace kelvra::test
