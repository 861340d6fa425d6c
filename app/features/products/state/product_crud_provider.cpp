#include "features/products/state/product_crud_provider.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/repositories/expenses_repository.h"
#include "data/repositories/product_repository.h"
#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/expenses_repository_provider.h"
#include "session/entries/product_repository_provider.h"
#include "session/session_context.h"

using namespace Qt::StringLiterals;

namespace kelvra {

ProductCrudController::ProductCrudController(std::shared_ptr<ProductRepository> repository,
                                             ProductListsSeam lists,
                                             std::shared_ptr<AdminSettingsApi> adminSettings)
    : Notifier<ProductCrudState>({})
    , m_repository(std::move(repository))
    , m_lists(std::move(lists))
    , m_adminSettings(std::move(adminSettings))
{}

void ProductCrudController::begin()
{
    setState({ProductCrudStatus::loading, nullptr});
}

void ProductCrudController::fail(const LifeToken &life)
{
    if (life)
        setState({ProductCrudStatus::failed, std::current_exception()});
}

void ProductCrudController::end(const LifeToken &life)
{
    if (life)
        setState({ProductCrudStatus::idle, nullptr});
}

template<typename T> QCoro::Task<T> ProductCrudController::run(QCoro::Task<T> action)
{
    const LifeToken life = lifeToken();
    // Kept for the write's length: the controller may go while it runs.
    const ProductListsSeam lists = m_lists;
    begin();
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(action);
            end(life);
            if (lists.reloadAfterCreateOrDelete)
                lists.reloadAfterCreateOrDelete();
            co_return;
        } else {
            T result = co_await std::move(action);
            end(life);
            if (lists.reloadAfterCreateOrDelete)
                lists.reloadAfterCreateOrDelete();
            co_return result;
        }
    } catch (...) {
        fail(life);
        throw;
    }
}

QCoro::Task<> ProductCrudController::placeFresh(QString productId)
{
    auto repository = m_repository;
    const ProductListsSeam lists = m_lists;
    // Never fails the write: offline or on any error nothing comes back.
    auto reading = repository->fetchProductFresh(productId);
    const std::optional<ProductModel> fresh = co_await std::move(reading);
    if (fresh && lists.place)
        lists.place(*fresh);
}

template<typename T>
QCoro::Task<T> ProductCrudController::runForProduct(QString productId, QCoro::Task<T> action)
{
    const LifeToken life = lifeToken();
    begin();
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(action);
            auto placing = placeFresh(productId);
            co_await std::move(placing);
            end(life);
            co_return;
        } else {
            T result = co_await std::move(action);
            auto placing = placeFresh(productId);
            co_await std::move(placing);
            end(life);
            co_return result;
        }
    } catch (...) {
        fail(life);
        throw;
    }
}

QCoro::Task<ProductModel> ProductCrudController::create(CreateProductRequest request,
                                                        QList<ProductUploadFile> images,
                                                        ProductApi::VariantImages variantImages,
                                                        QString idempotencyKey)
{
    auto repository = m_repository;
    auto running =
        run(repository->createProduct(std::move(request), std::move(images),
                                      std::move(variantImages), std::move(idempotencyKey)));
    co_return co_await std::move(running);
}

QCoro::Task<ProductModel> ProductCrudController::edit(QString productId,
                                                      UpdateProductRequest request)
{
    auto repository = m_repository;
    auto running =
        runForProduct(productId, repository->updateProduct(productId, std::move(request)));
    co_return co_await std::move(running);
}

QCoro::Task<> ProductCrudController::addVariant(QString productId, AddVariantRequest request,
                                                std::optional<ProductUploadFile> image)
{
    auto repository = m_repository;
    auto write = [](std::shared_ptr<ProductRepository> repository, QString productId,
                    AddVariantRequest request,
                    std::optional<ProductUploadFile> image) -> QCoro::Task<> {
        auto adding = repository->addVariant(productId, std::move(request), std::move(image));
        co_await std::move(adding);
    };
    auto running = runForProduct(
        productId, write(repository, productId, std::move(request), std::move(image)));
    co_await std::move(running);
}

QCoro::Task<> ProductCrudController::updateVariant(QString productId, QString variantId,
                                                   UpdateVariantRequest request,
                                                   std::optional<ProductUploadFile> image)
{
    auto repository = m_repository;
    auto write = [](std::shared_ptr<ProductRepository> repository, QString productId,
                    QString variantId, UpdateVariantRequest request,
                    std::optional<ProductUploadFile> image) -> QCoro::Task<> {
        auto updating =
            repository->updateVariant(productId, variantId, std::move(request), std::move(image));
        co_await std::move(updating);
    };
    auto running = runForProduct(productId, write(repository, productId, std::move(variantId),
                                                  std::move(request), std::move(image)));
    co_await std::move(running);
}

QCoro::Task<> ProductCrudController::deleteVariant(QString productId, QString variantId)
{
    auto repository = m_repository;
    auto running =
        runForProduct(productId, repository->deleteVariant(productId, std::move(variantId)));
    co_await std::move(running);
}

QCoro::Task<ProductModel> ProductCrudController::setOptions(QString productId,
                                                            SetProductOptionsRequest request)
{
    auto repository = m_repository;
    auto running = runForProduct(productId, repository->setOptions(productId, std::move(request)));
    co_return co_await std::move(running);
}

QCoro::Task<> ProductCrudController::uploadImages(QString productId, QList<ProductUploadFile> files)
{
    auto repository = m_repository;
    auto running = runForProduct(productId, repository->uploadImages(productId, std::move(files)));
    co_await std::move(running);
}

QCoro::Task<> ProductCrudController::reorderImages(QString productId, QStringList imageIds)
{
    auto repository = m_repository;
    auto running =
        runForProduct(productId, repository->reorderImages(productId, std::move(imageIds)));
    co_await std::move(running);
}

QCoro::Task<Json> ProductCrudController::composeImageFromReference(QString productId,
                                                                   AiComposeFromReference request)
{
    auto api = m_adminSettings;
    auto running =
        runForProduct(productId, api->composeAiImageFromReference(productId, std::move(request)));
    co_return co_await std::move(running);
}

QCoro::Task<> ProductCrudController::deleteImage(QString productId, QString imageId)
{
    auto repository = m_repository;
    auto running = runForProduct(productId, repository->deleteImage(productId, std::move(imageId)));
    co_await std::move(running);
}

QCoro::Task<ProductModel> ProductCrudController::publish(QString productId,
                                                         std::optional<QDateTime> publishedAt)
{
    auto repository = m_repository;
    auto running =
        runForProduct(productId, repository->publishProduct(productId, std::move(publishedAt)));
    co_return co_await std::move(running);
}

QCoro::Task<ProductModel> ProductCrudController::unpublish(QString productId)
{
    auto repository = m_repository;
    auto running = runForProduct(productId, repository->unpublishProduct(productId));
    co_return co_await std::move(running);
}

QCoro::Task<> ProductCrudController::deleteProduct(QString productId)
{
    auto repository = m_repository;
    auto running = run(repository->deleteProduct(std::move(productId)));
    co_await std::move(running);
}

namespace {

const QString kProductCrudActiveStatus = u"active"_s;

} // namespace

ProductListsSeam productListsOf(ProviderContainer *container)
{
    ProductListsSeam lists;
    // Only lists that exist are touched: one made later loads the server's.
    lists.reloadAfterCreateOrDelete = [container] {
        if (container->exists(productProvider)) {
            auto till = container->notifier(productProvider);
            till->tasks().start(till->refresh(), u"[ProductCrudController] till list reload"_s);
        }
        container->invalidate(adminProductProvider);
    };
    lists.place = [container](const ProductModel &product) {
        // The till sells active products only.
        if (container->exists(productProvider)) {
            auto till = container->notifier(productProvider);
            if (product.status().compare(kProductCrudActiveStatus, Qt::CaseInsensitive) == 0)
                till->upsertProduct(product);
            else
                till->removeProduct(product.id());
        }
        // A back-office list made later loads the server's.
        if (container->exists(adminProductProvider))
            container->notifier(adminProductProvider)->upsertProduct(product);
    };
    return lists;
}

namespace {

QStringList productCrudStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

} // namespace

const NotifierProvider<ProductCrudController> productCrudControllerProvider(
    [](Ref &ref) {
        return std::make_shared<ProductCrudController>(ref.read(productRepositoryProvider),
                                                       productListsOf(&ref.container()),
                                                       ref.read(adminSettingsApiProvider));
    },
    ProviderOptions{u"productCrudControllerProvider"_s, true, productCrudStoreTags()});

const FutureProvider<QStringList> productTypesProvider(
    [](Ref &ref) -> QCoro::Task<QStringList> {
        auto repository = ref.watch(productRepositoryProvider);
        auto reading = repository->getProductTypes();
        co_return co_await std::move(reading);
    },
    ProviderOptions{u"productTypesProvider"_s, true, productCrudStoreTags()});

const FutureProvider<QStringList> productTagsProvider(
    [](Ref &ref) -> QCoro::Task<QStringList> {
        auto repository = ref.watch(productRepositoryProvider);
        auto reading = repository->getTags();
        co_return co_await std::move(reading);
    },
    ProviderOptions{u"productTagsProvider"_s, true, productCrudStoreTags()});

const FutureProvider<QStringList> productVendorNamesProvider(
    [](Ref &ref) -> QCoro::Task<QStringList> {
        auto repository = ref.watch(expensesRepositoryProvider);
        auto reading = repository->listVendorNames();
        co_return co_await std::move(reading);
    },
    ProviderOptions{u"productVendorNamesProvider"_s, true, productCrudStoreTags()});

const Provider<bool> canManageProductsProvider(
    [](Ref &ref) { return ref.watch(sessionContextProvider).hasPermission(u"products:write"_s); },
    ProviderOptions{u"canManageProductsProvider"_s});

const Provider<bool> canDeleteProductsProvider(
    [](Ref &ref) { return ref.watch(sessionContextProvider).hasPermission(u"products:delete"_s); },
    ProviderOptions{u"canDeleteProductsProvider"_s});

} // namespace kelvra
