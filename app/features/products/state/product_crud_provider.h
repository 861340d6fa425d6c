#pragma once
// Every write the product editor and the back office's product list make to a product. Around
// each write the controller shows itself busy, hands a failure to its caller unchanged, and
// afterwards brings the till's and the back office's product lists up to date: a create or a
// delete reloads the till's list and drops the back office's (built afresh when next shown);
// any other write reads the product again and places it in both lists. The till sells active
// products only: a product that is no longer active leaves its list instead.

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/product_api.h"
#include "data/models/product_model.h"
#include "data/models/product_mutation_model.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProductRepository;

enum class ProductCrudStatus { idle, loading, failed };

struct ProductCrudState {
    ProductCrudStatus status = ProductCrudStatus::idle;
    // The last operation's failure, while failed.
    std::exception_ptr failure;

    bool isLoading() const { return status == ProductCrudStatus::loading; }
    bool operator==(const ProductCrudState &) const = default;
};

// How the controller reaches the two product lists; the entry wires them to the container.
struct ProductListsSeam {
    // The till's list reloads (not awaited) and the back office's is dropped.
    std::function<void()> reloadAfterCreateOrDelete;
    // The product as the server has it now, placed in both lists.
    std::function<void(const ProductModel &)> place;
};

class ProviderContainer;
// The container's two product lists, as every product write updates them.
ProductListsSeam productListsOf(ProviderContainer *container);

class ProductCrudController final : public Notifier<ProductCrudState> {
public:
    ProductCrudController(std::shared_ptr<ProductRepository> repository, ProductListsSeam lists,
                          std::shared_ptr<AdminSettingsApi> adminSettings = nullptr);

    // `idempotencyKey`: one per editor opening, resent by every try of the same create.
    QCoro::Task<ProductModel> create(CreateProductRequest request,
                                     QList<ProductUploadFile> images = {},
                                     ProductApi::VariantImages variantImages = {},
                                     QString idempotencyKey = {});
    QCoro::Task<ProductModel> edit(QString productId, UpdateProductRequest request);
    QCoro::Task<> addVariant(QString productId, AddVariantRequest request,
                             std::optional<ProductUploadFile> image = std::nullopt);
    QCoro::Task<> updateVariant(QString productId, QString variantId, UpdateVariantRequest request,
                                std::optional<ProductUploadFile> image = std::nullopt);
    QCoro::Task<> deleteVariant(QString productId, QString variantId);
    QCoro::Task<ProductModel> setOptions(QString productId, SetProductOptionsRequest request);
    QCoro::Task<> uploadImages(QString productId, QList<ProductUploadFile> files);
    QCoro::Task<> reorderImages(QString productId, QStringList imageIds);
    QCoro::Task<> deleteImage(QString productId, QString imageId);
    // The backend's reply as it came; the product is read again as after every other write.
    QCoro::Task<Json> composeImageFromReference(QString productId, AiComposeFromReference request);
    // Without a time: at once; with one (local time), scheduled, sent in UTC.
    QCoro::Task<ProductModel> publish(QString productId,
                                      std::optional<QDateTime> publishedAt = std::nullopt);
    QCoro::Task<ProductModel> unpublish(QString productId);
    QCoro::Task<> deleteProduct(QString productId);

private:
    // Create and delete: whole lists reload.
    template<typename T> QCoro::Task<T> run(QCoro::Task<T> action);
    // Every other write: the product is read again and placed in both lists before idle.
    template<typename T> QCoro::Task<T> runForProduct(QString productId, QCoro::Task<T> action);
    QCoro::Task<> placeFresh(QString productId);
    void begin();
    void fail(const LifeToken &life);
    void end(const LifeToken &life);

    std::shared_ptr<ProductRepository> m_repository;
    ProductListsSeam m_lists;
    std::shared_ptr<AdminSettingsApi> m_adminSettings;
};

// Busy while an operation runs; auto-disposed, so a screen watching it again gets an idle one.
extern const NotifierProvider<ProductCrudController> productCrudControllerProvider;
// The product types and tags the store already uses: suggestions for the editor's fields.
extern const FutureProvider<QStringList> productTypesProvider;
extern const FutureProvider<QStringList> productTagsProvider;
// The store's vendor names from the expenses vendor list, read when a vendor field first shows.
extern const FutureProvider<QStringList> productVendorNamesProvider;
// The permission strings alone: an administrator without them is not let through.
extern const Provider<bool> canManageProductsProvider;
extern const Provider<bool> canDeleteProductsProvider;

} // namespace kelvra
