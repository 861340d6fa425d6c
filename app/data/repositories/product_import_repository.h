#pragma once
// Bulk product imports over their calls: each answer unwrapped (its "data" object when it has
// one) and read into records. No cache; failures pass through unchanged.

#include "data/models/product_import_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace kelvra {

class ProductImportApi;

class ProductImportRepository {
public:
    explicit ProductImportRepository(std::shared_ptr<ProductImportApi> api);

    QCoro::Task<ProductImportPage> list(std::int64_t page);
    // The "auto" entry first, then the server's in its order.
    QCoro::Task<QList<ProductImportPlatform>> platforms();
    QCoro::Task<ProductImportUploadResult> upload(QByteArray bytes, QString fileName);
    // `idempotencyKey` as ProductImportApi::create.
    QCoro::Task<ProductImportModel> create(CreateProductImportRequest request,
                                           QString idempotencyKey = {});
    QCoro::Task<ProductImportModel> show(QString importId);
    QCoro::Task<ProductImportModel> retry(QString importId);
    QCoro::Task<ProductImportModel> cancel(QString importId);
    QCoro::Task<QByteArray> downloadErrorsCsv(QString importId);
    QCoro::Task<QByteArray> downloadTemplate();
    QCoro::Task<ImageSyncProgress> imageSync();

    // The answer's "data" member when it is an object, else the whole answer.
    static const Json &unwrap(const Json &answer);

private:
    std::shared_ptr<ProductImportApi> m_api;
};

} // namespace kelvra
