#pragma once
// Whether the customer's store credit can be used and its balance. Never raises: a refusal,
// an unreadable answer and a failed request all come back as an unavailable result.

#include "data/models/credit_validation_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class PosApi;

class StoreCreditRepository {
public:
    explicit StoreCreditRepository(std::shared_ptr<PosApi> api);

    // POST /api/v1/pos/store-credit with the id unchanged.
    QCoro::Task<StoreCreditValidation> validateStoreCredit(QString customerId);

private:
    std::shared_ptr<PosApi> m_api;
};

extern const Provider<std::shared_ptr<StoreCreditRepository>> storeCreditRepositoryProvider;

} // namespace kelvra
