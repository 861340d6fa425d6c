#pragma once
// The retail backend's bulk product imports: the job list, the platforms it reads, the upload
// of a spreadsheet as bytes, a job's start, reads, retry and cancel, the template and error
// report as raw CSV bytes, and the image localisation progress. Failures are the client's,
// passed on unchanged; nothing is retried or cached here.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>

namespace kelvra {

class ApiClient;

class ProductImportApi {
public:
    static constexpr int kPerPage = 20;

    explicit ProductImportApi(std::shared_ptr<ApiClient> client);

    // Every JSON call answers the body as an object; an answer without one fails.
    QCoro::Task<Json> list(std::int64_t page);
    QCoro::Task<Json> platforms();
    // One form part "file" carrying the bytes under `fileName`.
    QCoro::Task<Json> upload(QByteArray bytes, QString fileName);
    // A non-empty `idempotencyKey` goes as "Idempotency-Key", so a start whose answer was lost
    // and is sent again answers the job it first made.
    QCoro::Task<Json> create(Json body, QString idempotencyKey = {});
    QCoro::Task<Json> show(QString importId);
    QCoro::Task<Json> retry(QString importId);
    QCoro::Task<Json> cancel(QString importId);
    // Raw bytes asked as "text/csv"; an answer without a body gives none.
    QCoro::Task<QByteArray> downloadErrorsCsv(QString importId);
    QCoro::Task<QByteArray> downloadTemplate();
    QCoro::Task<Json> imageSync();

private:
    std::shared_ptr<ApiClient> m_client;
};

// One instance over the retail client, rebuilt with it.
extern const Provider<std::shared_ptr<ProductImportApi>> productImportApiProvider;

} // namespace kelvra
