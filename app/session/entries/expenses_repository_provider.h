#pragma once
// The one expenses repository of the signed-in store, over the retail client.

#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

class ExpensesRepository;

extern const Provider<std::shared_ptr<ExpensesRepository>> expensesRepositoryProvider;

} // namespace kelvra
