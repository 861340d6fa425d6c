#pragma once
// The entries of an order's return requests. The repository and the per-order lists belong
// to the signed-in store (kStoreScopedTag): the clear-all discards them.

#include "data/api/endpoints/returns_api.h"
#include "data/models/return_model.h"
#include "data/repositories/returns_repository.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace kelvra {

extern const Provider<std::shared_ptr<ReturnsApi>> returnsApiProvider;
extern const Provider<std::shared_ptr<ReturnsRepository>> returnsRepositoryProvider;
// Keyed by order id; dropped when nothing watches it. Invalidate the order's member after a
// status change or a refund so the list is asked for again.
extern const Family<QString, FutureProvider<QList<ReturnRequestModel>>> orderReturnsProvider;

} // namespace kelvra
