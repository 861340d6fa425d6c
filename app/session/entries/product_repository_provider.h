#pragma once
// The one product repository, over the retail product API, the local database and the
// connectivity service's online test. Wired here, above the services, since the repository
// itself sits below them. Rebuilt (with empty memory) when any of the three is, or when the
// session's store changes: the device catalogue it uses is that store's.

#include "foundation/constants/store_backend.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>

#include <memory>

namespace kelvra {

class ProductRepository;

extern const Provider<std::shared_ptr<ProductRepository>> productRepositoryProvider;

// The owner the device catalogue is kept under for a store (see CatalogueDao::claim).
QString productCatalogueOwner(StoreBackend backend, const QString &storeId);

} // namespace kelvra
