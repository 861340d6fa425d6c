#pragma once
// The retail backend's tax endpoints. Answers are the bodies as sent (the record is in
// "data"); an answer without a body is a failure; other failures are the client's own.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class TaxApi {
public:
    explicit TaxApi(std::shared_ptr<ApiClient> client);

    // GET /api/v1/tax/settings
    QCoro::Task<Json> getTaxSettings();
    // GET /api/v1/tax/rates
    QCoro::Task<Json> getTaxRates();

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<TaxApi>> taxApiProvider;

} // namespace kelvra
