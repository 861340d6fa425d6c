#pragma once
// Collections over their calls: unwraps each answer's "data" into records. No cache.

#include "data/models/collection_admin_model.h"
#include "data/models/product_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class ProductsApi;

class CollectionsRepository {
public:
    explicit CollectionsRepository(std::shared_ptr<ProductsApi> api);

    // The first 100, archived ones left out; an empty search sends none.
    QCoro::Task<CollectionAdminPage> list(std::optional<QString> search,
                                          std::optional<CollectionType> type);
    QCoro::Task<CollectionAdminModel> get(QString collectionId);
    // At most the first 100.
    QCoro::Task<QList<ProductModel>> products(QString collectionId);
    QCoro::Task<CollectionAdminModel> create(CollectionAdminModel collection, bool published);
    // Saves under `collectionId`, not the record's own id.
    QCoro::Task<CollectionAdminModel> update(CollectionAdminModel collection, QString collectionId,
                                             bool published);
    // Archives it.
    QCoro::Task<void> remove(QString collectionId);
    QCoro::Task<void> restore(QString collectionId);
    // An empty list answers 0 without a request.
    QCoro::Task<std::int64_t> addProducts(QString collectionId, QStringList productIds);
    QCoro::Task<std::int64_t> removeProducts(QString collectionId, QStringList productIds);
    // How many products match now.
    QCoro::Task<std::int64_t> sync(QString collectionId);
    // How many collections were synchronised.
    QCoro::Task<std::int64_t> syncAll();
    QCoro::Task<CollectionPreviewResult> preview(bool disjunctive, QList<CollectionRule> rules);
    QCoro::Task<CollectionAdminModel> uploadImage(QString collectionId, QByteArray bytes,
                                                  std::optional<QString> contentType,
                                                  QString fileName);
    QCoro::Task<CollectionAdminModel> deleteImage(QString collectionId);

    // The list's query in the server's order.
    static QList<QPair<QString, QString>> listQuery(const std::optional<QString> &search,
                                                    std::optional<CollectionType> type);

private:
    std::shared_ptr<ProductsApi> m_api;
};

} // namespace kelvra
