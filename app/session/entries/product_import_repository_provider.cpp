#include "session/entries/product_import_repository_provider.h"

#include "data/api/endpoints/product_import_api.h"
#include "data/repositories/product_import_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

const Provider<std::shared_ptr<ProductImportRepository>> productImportRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<ProductImportRepository>(ref.watch(productImportApiProvider));
    },
    ProviderOptions{QStringLiteral("productImportRepositoryProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
