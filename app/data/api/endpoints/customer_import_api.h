#pragma once
// The retail backend's customer import: upload a CSV file as a server-side job, follow the
// job, and download the template and the job's error report as raw bytes. Failures are the
// client's, passed on unchanged.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class CustomerImportApi {
public:
    explicit CustomerImportApi(std::shared_ptr<ApiClient> client);

    // POST "/api/v1/imports/customers", the file as the form part "file". The decoded body;
    // an answer without one fails. A non-empty `idempotencyKey` goes as "Idempotency-Key",
    // so a retried upload whose answer was lost starts no second job.
    QCoro::Task<Json> importCsv(QByteArray bytes, QString filename, QString idempotencyKey = {});
    // GET the job; an answer without a body fails.
    QCoro::Task<Json> show(QString importId);
    // The job's error report; empty when the answer has no body.
    QCoro::Task<QByteArray> downloadErrors(QString importId);
    // The server's CSV template; empty when the answer has no body.
    QCoro::Task<QByteArray> downloadTemplate();

private:
    std::shared_ptr<ApiClient> m_client;
};

// One instance over the retail client for the container's life.
extern const Provider<std::shared_ptr<CustomerImportApi>> customerImportApiProvider;

} // namespace kelvra
