#include "data/api/endpoints/products_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<ProductsApi>> productsApiProvider(
    [](Ref &ref) { return std::make_shared<ProductsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{QStringLiteral("productsApiProvider")});

} // namespace kelvra
