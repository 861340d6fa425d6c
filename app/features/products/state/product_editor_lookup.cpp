#include "features/products/state/product_editor_lookup.h"

#include "data/repositories/product_repository.h"
#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_forget.h"
#include "session/entries/product_repository_provider.h"

#include <QtCore/QHash>

namespace kelvra {

namespace {

QHash<QString, ProductModel> &lastKnownProducts()
{
    static QHash<QString, ProductModel> products;
    return products;
}

std::optional<ProductModel> productEditorListed(ProviderContainer &container,
                                                const NotifierProvider<ProductNotifier> &list,
                                                const QString &productId)
{
    if (!container.exists(list))
        return std::nullopt;
    for (const ProductModel &product : container.notifier(list)->state().products) {
        if (product.id() == productId)
            return product;
    }
    return std::nullopt;
}

QCoro::Task<> forgetLastKnownProducts()
{
    lastKnownProducts().clear();
    co_return;
}

const StoreScopedForget kLastKnownProductsForget(ForgetStage::repositories, 40,
                                                 [](ProviderContainer *, LifeToken) {
                                                     return forgetLastKnownProducts();
                                                 });

} // namespace

std::optional<ProductModel> findLoadedProduct(ProviderContainer &container,
                                              const QString &productId)
{
    if (auto found = productEditorListed(container, adminProductProvider, productId))
        return found;
    return productEditorListed(container, productProvider, productId);
}

std::optional<ProductModel> findManagedProduct(ProviderContainer &container,
                                               const QString &productId)
{
    if (std::optional<ProductModel> found = findLoadedProduct(container, productId)) {
        rememberProduct(*found);
        return found;
    }
    return lastKnownProduct(productId);
}

QCoro::Task<std::optional<ProductModel>> loadEditorProduct(ProviderContainer &container,
                                                           QString productId)
{
    if (std::optional<ProductModel> listed = findLoadedProduct(container, productId))
        co_return listed;
    auto repository = container.read(productRepositoryProvider);
    auto reading = repository->getProduct(productId);
    co_return co_await std::move(reading);
}

void rememberProduct(const ProductModel &product)
{
    lastKnownProducts().insert(product.id(), product);
}

std::optional<ProductModel> lastKnownProduct(const QString &productId)
{
    const auto found = lastKnownProducts().constFind(productId);
    if (found == lastKnownProducts().constEnd())
        return std::nullopt;
    return *found;
}

qsizetype lastKnownProductCount()
{
    return lastKnownProducts().size();
}

} // namespace kelvra
