#pragma once
// The retail backend's quotation endpoints the till uses. Answers are the bodies as sent;
// failures are the client's own.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class QuotationsApi {
public:
    explicit QuotationsApi(std::shared_ptr<ApiClient> client);

    // POST /api/v1/quotations with the Idempotency-Key of the action that made it.
    QCoro::Task<Json> create(Json body, QString idempotencyKey);
    // GET /api/v1/quotations/<id>/pdf: the document's bytes.
    QCoro::Task<QByteArray> downloadPdf(QString id);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<QuotationsApi>> quotationsApiProvider;

} // namespace kelvra
