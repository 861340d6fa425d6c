#include "data/repositories/product_writes.h"

#include "data/models/product_codec.h"
#include "data/repositories/local_product_index.h"

#include <stdexcept>

namespace kelvra {

ProductWrites::ProductWrites(std::shared_ptr<ProductApi> api,
                             std::shared_ptr<LocalProductIndex> index)
    : m_api(std::move(api))
    , m_index(std::move(index))
{}

ProductWrites::~ProductWrites() = default;

QCoro::Task<> ProductWrites::afterProductWrite(ProductModel product)
{
    auto self = shared_from_this();
    const QList<ProductModel> one{product};
    co_await m_index->merge(one);
    m_index->expire();
}

QCoro::Task<> ProductWrites::afterVariantWrite(QString productId, VariantModel variant)
{
    auto self = shared_from_this();
    co_await m_index->ensureLoaded();
    const std::optional<ProductModel> held = m_index->find(productId);
    if (held) {
        QList<VariantModel> variants = held->variants();
        bool replaced = false;
        for (VariantModel &existing : variants) {
            if (existing.id() == variant.id()) {
                existing = variant;
                replaced = true;
            }
        }
        if (!replaced)
            variants.append(variant);
        const QList<ProductModel> one{held->copyWith({.variants = variants})};
        co_await m_index->merge(one);
    }
    m_index->expire();
}

QCoro::Task<ProductModel> ProductWrites::readBackProduct(QString productId, Json answer,
                                                         QString operation)
{
    // An answer that holds the product is used; one without it (no body, or only a message)
    // means reading the product again.
    const Json &data = json::member(answer, "data");
    if (data.is_object() && (data.contains("id") || data.contains("title")))
        co_return ProductModel::fromJson(data);
    auto api = m_api;
    auto request = api->getProduct(productId);
    const Json again = co_await std::move(request);
    const Json &fresh = json::member(again, "data");
    if (!fresh.is_object())
        throw std::logic_error((QStringLiteral("Product ") + productId +
                                QStringLiteral(" not found after ") + operation)
                                   .toStdString());
    co_return ProductModel::fromJson(fresh);
}

QCoro::Task<ProductModel> ProductWrites::createProduct(CreateProductRequest request,
                                                       QList<ProductUploadFile> images,
                                                       ProductApi::VariantImages variantImages,
                                                       QString idempotencyKey)
{
    auto self = shared_from_this();
    auto api = m_api;
    const Json body = withoutNullMembers(request.toJson());
    Json answer;
    if (!images.isEmpty() || !variantImages.isEmpty()) {
        auto send = api->createProductMultipart(body, images, variantImages, idempotencyKey);
        answer = co_await std::move(send);
    } else {
        auto send = api->createProduct(body, idempotencyKey);
        answer = co_await std::move(send);
    }
    const ProductModel product = ProductModel::fromJson(recordOfAnswer(answer));
    co_await afterProductWrite(product);
    co_return product;
}

QCoro::Task<ProductModel> ProductWrites::updateProduct(QString productId,
                                                       UpdateProductRequest request)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->updateProduct(productId, withoutNullMembers(request.toJson()));
    const Json answer = co_await std::move(send);
    const ProductModel product = ProductModel::fromJson(recordOfAnswer(answer));
    co_await afterProductWrite(product);
    co_return product;
}

QCoro::Task<> ProductWrites::deleteProduct(QString productId)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->deleteProduct(productId);
    co_await std::move(send);
    co_await m_index->remove(productId);
    m_index->expire();
}

QCoro::Task<ProductModel> ProductWrites::publishProduct(QString productId,
                                                        std::optional<QDateTime> publishAt)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->publishProduct(productId, publishAt);
    const Json answer = co_await std::move(send);
    auto read = readBackProduct(productId, answer, QStringLiteral("publishProduct"));
    const ProductModel product = co_await std::move(read);
    co_await afterProductWrite(product);
    co_return product;
}

QCoro::Task<ProductModel> ProductWrites::unpublishProduct(QString productId)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->unpublishProduct(productId);
    const Json answer = co_await std::move(send);
    auto read = readBackProduct(productId, answer, QStringLiteral("unpublishProduct"));
    const ProductModel product = co_await std::move(read);
    co_await afterProductWrite(product);
    co_return product;
}

QCoro::Task<VariantModel> ProductWrites::addVariant(QString productId, AddVariantRequest request,
                                                    std::optional<ProductUploadFile> image)
{
    auto self = shared_from_this();
    auto api = m_api;
    const Json body = withoutNullMembers(request.toJson());
    Json answer;
    if (image) {
        auto send = api->addVariantMultipart(productId, body, *image);
        answer = co_await std::move(send);
    } else {
        auto send = api->addVariant(productId, body);
        answer = co_await std::move(send);
    }
    const VariantModel variant = VariantModel::fromJson(recordOfAnswer(answer));
    co_await afterVariantWrite(productId, variant);
    co_return variant;
}

QCoro::Task<VariantModel> ProductWrites::updateVariant(QString productId, QString variantId,
                                                       UpdateVariantRequest request,
                                                       std::optional<ProductUploadFile> image)
{
    auto self = shared_from_this();
    auto api = m_api;
    const Json body = withoutNullMembers(request.toJson());
    Json answer;
    if (image) {
        auto send = api->updateVariantMultipart(productId, variantId, body, *image);
        answer = co_await std::move(send);
    } else {
        auto send = api->updateVariant(productId, variantId, body);
        answer = co_await std::move(send);
    }
    const VariantModel variant = VariantModel::fromJson(recordOfAnswer(answer));
    co_await afterVariantWrite(productId, variant);
    co_return variant;
}

QCoro::Task<> ProductWrites::deleteVariant(QString productId, QString variantId)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->deleteVariant(productId, variantId);
    co_await std::move(send);
    co_await m_index->ensureLoaded();
    const std::optional<ProductModel> held = m_index->find(productId);
    if (held) {
        QList<VariantModel> variants = held->variants();
        variants.removeIf([&](const VariantModel &v) { return v.id() == variantId; });
        const QList<ProductModel> one{held->copyWith({.variants = variants})};
        co_await m_index->merge(one);
    }
    m_index->expire();
}

QCoro::Task<> ProductWrites::uploadImages(QString productId, QList<ProductUploadFile> files)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->uploadImages(productId, files);
    co_await std::move(send);
    m_index->expire();
}

QCoro::Task<> ProductWrites::reorderImages(QString productId, QStringList imageIds)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->reorderImages(productId, imageIds);
    co_await std::move(send);
    m_index->expire();
}

QCoro::Task<> ProductWrites::deleteImage(QString productId, QString imageId)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->deleteImage(productId, imageId);
    co_await std::move(send);
    m_index->expire();
}

QCoro::Task<ProductModel> ProductWrites::setOptions(QString productId,
                                                    SetProductOptionsRequest request)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->setOptions(productId, request.toJson());
    const Json answer = co_await std::move(send);
    auto read = readBackProduct(productId, answer, QStringLiteral("setOptions"));
    const ProductModel product = co_await std::move(read);
    co_await afterProductWrite(product);
    co_return product;
}

} // namespace kelvra
