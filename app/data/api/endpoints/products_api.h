#pragma once
// The retail backend's collection calls, and the first pages of products and collections the
// storefront pickers show. Each answers the decoded body; an answer without a body fails.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class ProductsApi {
public:
    using Query = QList<QPair<QString, QString>>;

    explicit ProductsApi(std::shared_ptr<ApiClient> client);

    // GET "/api/v1/collections" with the query as given.
    QCoro::Task<Json> getCollectionsRaw(Query query);
    QCoro::Task<Json> getCollection(QString collectionId);
    // The first 100 of its products.
    QCoro::Task<Json> getCollectionProducts(QString collectionId);
    QCoro::Task<Json> createCollection(Json body);
    QCoro::Task<Json> updateCollection(QString collectionId, Json body);
    QCoro::Task<Json> deleteCollection(QString collectionId);
    QCoro::Task<Json> restoreCollection(QString collectionId);
    QCoro::Task<Json> addProductsToCollection(QString collectionId, QStringList productIds);
    // The ids go as the DELETE's body.
    QCoro::Task<Json> removeProductsFromCollection(QString collectionId, QStringList productIds);
    QCoro::Task<Json> syncCollection(QString collectionId);
    QCoro::Task<Json> syncAllCollections();
    // Always asks for at most 10 samples.
    QCoro::Task<Json> previewCollectionRules(bool disjunctive, Json rules);
    // One file field "image"; a content type that is no "type/subtype" fails before sending.
    QCoro::Task<Json> uploadCollectionImage(QString collectionId, QByteArray bytes,
                                            std::optional<QString> contentType, QString fileName);
    QCoro::Task<Json> deleteCollectionImage(QString collectionId);

    // The storefront pickers' first pages, as they came.
    QCoro::Task<Json> getProducts();
    QCoro::Task<Json> getCollections();

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
