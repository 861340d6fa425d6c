#pragma once
// The retail backend's product calls: products, variants, images, options and the
// selling-side collections. Each builds its path, query or body, sends it and hands back the
// answer object as it came; it keeps no state and catches nothing.
//
// Failures: the client's RequestFailure (mapped to the error family; a 404 keeps its status),
// InvalidPathArgument for an id or code that cannot be one path segment (before anything is
// sent), and FormatException for an answer that is not a JSON object. The writes whose answer
// nobody reads (deletes, image uploads and reorders) and publish / unpublish take an empty 2xx
// answer (a 204) as success and give an empty object; the caller re-reads the product when
// it needs one.

#include "data/api/request_failure.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;
class MultipartForm;

// One file part of a multipart form; its content type is left to the server.
struct ProductUploadFile {
    QByteArray bytes;
    QString filename;
};

class ProductApi {
public:
    // A variant's image by the variant's 0-based position in the body's "variants".
    using VariantImages = QList<QPair<int, ProductUploadFile>>;

    explicit ProductApi(std::shared_ptr<ApiClient> client);

    // "search" only when not empty, "location_id" only when given, "in_stock" only when true.
    QCoro::Task<Json> getProducts(std::optional<QString> locationId, int perPage, QString status,
                                  bool inStock = false, int page = 1,
                                  std::optional<QString> search = std::nullopt);
    // The same page of the list as its answer's bytes, undecoded (the catalogue download
    // reads only what changed of it).
    QCoro::Task<HttpResponse> getProductsPageBytes(std::optional<QString> locationId, int perPage,
                                                   QString status, int page);
    QCoro::Task<Json> searchProducts(std::optional<QString> locationId, QString query);
    QCoro::Task<Json> getFrequentProducts();
    QCoro::Task<Json> getProduct(QString productId);
    QCoro::Task<Json> lookupProduct(QString code);
    // "data" as a list, or its "product_types", "types" or "names" list; else empty.
    QCoro::Task<QStringList> getProductTypes();
    // "data"."tags" as texts; FormatException when "data" is there but not an object.
    QCoro::Task<QStringList> getTags();
    QCoro::Task<Json> getCollections();
    QCoro::Task<Json> getCollectionProducts(QString collectionId,
                                            std::optional<QString> locationId = std::nullopt);

    // A non-empty `idempotencyKey` goes as "Idempotency-Key": a create resent after a lost
    // answer makes no second product.
    QCoro::Task<Json> createProduct(Json body, QString idempotencyKey = {});
    QCoro::Task<Json> createProductMultipart(Json body, QList<ProductUploadFile> images,
                                             VariantImages variantImages,
                                             QString idempotencyKey = {});
    QCoro::Task<Json> updateProduct(QString productId, Json body);
    QCoro::Task<Json> deleteProduct(QString productId);
    // Always a JSON body: {} without a time, else "published_at" in UTC with milliseconds.
    QCoro::Task<Json> publishProduct(QString productId,
                                     std::optional<QDateTime> publishAt = std::nullopt);
    // No body at all.
    QCoro::Task<Json> unpublishProduct(QString productId);
    QCoro::Task<Json> addVariant(QString productId, Json body);
    QCoro::Task<Json> addVariantMultipart(QString productId, Json body, ProductUploadFile image);
    QCoro::Task<Json> updateVariant(QString productId, QString variantId, Json body);
    // A POST carrying "_method" = "PUT" first: servers read files only from a POST.
    QCoro::Task<Json> updateVariantMultipart(QString productId, QString variantId, Json body,
                                             ProductUploadFile image);
    QCoro::Task<Json> deleteVariant(QString productId, QString variantId);
    QCoro::Task<Json> uploadImages(QString productId, QList<ProductUploadFile> files);
    QCoro::Task<Json> reorderImages(QString productId, QStringList imageIds);
    QCoro::Task<Json> deleteImage(QString productId, QString imageId);
    QCoro::Task<Json> setOptions(QString productId, Json body);

    // Text fields in bracket notation, depth first: "variants[0][price]". Null, an empty map
    // and an empty list add nothing; flags go as "1" and "0", whole reals as "10.0".
    static void flattenIntoForm(MultipartForm &form, const Json &value, const QString &prefix);

private:
    std::shared_ptr<ApiClient> m_client;
};

// Rebuilt with a new ProductApi whenever the retail client is replaced.
extern const Provider<std::shared_ptr<ProductApi>> productApiProvider;

} // namespace kelvra
