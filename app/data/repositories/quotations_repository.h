#pragma once
// Quotations on the retail backend. The till creates one from a cart and fetches its PDF;
// the quotations area adds listing and editing here.

#include "data/models/quotation_model.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class QuotationsApi;

class QuotationsRepository {
public:
    explicit QuotationsRepository(std::shared_ptr<QuotationsApi> api);

    // The created quotation; `idempotencyKey` is made once per press of the save button, so
    // a retried request does not make a second quotation. Failures are raised with their
    // message.
    QCoro::Task<QuotationModel> create(Json body, QString idempotencyKey);
    QCoro::Task<QByteArray> downloadPdf(QString id);

private:
    std::shared_ptr<QuotationsApi> m_api;
};

// Store-scoped.
extern const Provider<std::shared_ptr<QuotationsRepository>> quotationsRepositoryProvider;

} // namespace kelvra
