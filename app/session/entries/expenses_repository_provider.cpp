#include "session/entries/expenses_repository_provider.h"

#include "data/api/endpoints/expenses_api.h"
#include "data/repositories/expenses_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

// Holds nothing of the store but its client: the tag makes a new one per store.
const Provider<std::shared_ptr<ExpensesRepository>> expensesRepositoryProvider(
    [](Ref &ref) { return std::make_shared<ExpensesRepository>(ref.watch(expensesApiProvider)); },
    ProviderOptions{QStringLiteral("expensesRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
