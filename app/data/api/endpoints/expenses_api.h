#pragma once
// The retail backend's expense vendors, as far as other areas read them: the vendor names the
// product editor suggests. Hands back the answer object as it came; failures as the client's.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class ExpensesApi {
public:
    explicit ExpensesApi(std::shared_ptr<ApiClient> client);

    // GET "/api/v1/vendors/names".
    QCoro::Task<Json> listVendorNames();

private:
    std::shared_ptr<ApiClient> m_client;
};

// Rebuilt with a new ExpensesApi whenever the retail client is replaced.
extern const Provider<std::shared_ptr<ExpensesApi>> expensesApiProvider;

} // namespace kelvra
