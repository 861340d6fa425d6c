#pragma once
// The product editor's writes. Failures reach the caller and leave the catalogue as it was; a
// successful write merges what the server answered into the device's catalogue (or removes
// what it deleted) and expires the list window, so neither a write nor a refresh empties the
// offline catalogue. Always held by a shared_ptr: a running write keeps it alive to its end.

#include "data/api/endpoints/product_api.h"
#include "data/models/product_model.h"
#include "data/models/product_mutation_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class LocalProductIndex;

class ProductWrites : public std::enable_shared_from_this<ProductWrites> {
public:
    ProductWrites(std::shared_ptr<ProductApi> api, std::shared_ptr<LocalProductIndex> index);
    ~ProductWrites();
    ProductWrites(const ProductWrites &) = delete;
    ProductWrites &operator=(const ProductWrites &) = delete;

    // `idempotencyKey`: made once per editor and sent on every try of its create.
    QCoro::Task<ProductModel> createProduct(CreateProductRequest request,
                                            QList<ProductUploadFile> images = {},
                                            ProductApi::VariantImages variantImages = {},
                                            QString idempotencyKey = {});
    QCoro::Task<ProductModel> updateProduct(QString productId, UpdateProductRequest request);
    QCoro::Task<> deleteProduct(QString productId);
    QCoro::Task<ProductModel> publishProduct(QString productId,
                                             std::optional<QDateTime> publishAt = std::nullopt);
    QCoro::Task<ProductModel> unpublishProduct(QString productId);
    QCoro::Task<VariantModel> addVariant(QString productId, AddVariantRequest request,
                                         std::optional<ProductUploadFile> image = std::nullopt);
    QCoro::Task<VariantModel> updateVariant(QString productId, QString variantId,
                                            UpdateVariantRequest request,
                                            std::optional<ProductUploadFile> image = std::nullopt);
    QCoro::Task<> deleteVariant(QString productId, QString variantId);
    QCoro::Task<> uploadImages(QString productId, QList<ProductUploadFile> files);
    QCoro::Task<> reorderImages(QString productId, QStringList imageIds);
    QCoro::Task<> deleteImage(QString productId, QString imageId);
    QCoro::Task<ProductModel> setOptions(QString productId, SetProductOptionsRequest request);

private:
    QCoro::Task<ProductModel> readBackProduct(QString productId, Json answer, QString operation);
    QCoro::Task<> afterProductWrite(ProductModel product);
    QCoro::Task<> afterVariantWrite(QString productId, VariantModel variant);

    std::shared_ptr<ProductApi> m_api;
    std::shared_ptr<LocalProductIndex> m_index;
};

} // namespace kelvra
