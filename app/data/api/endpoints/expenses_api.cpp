#include "data/api/endpoints/expenses_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "foundation/state/ref.h"

namespace kelvra {

namespace {

const QString kExpenseVendorNamesPath = QStringLiteral("/api/v1/vendors/names");

} // namespace

ExpensesApi::ExpensesApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> ExpensesApi::listVendorNames()
{
    auto call = getJson(m_client, kExpenseVendorNamesPath);
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<ExpensesApi>> expensesApiProvider(
    [](Ref &ref) { return std::make_shared<ExpensesApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{QStringLiteral("expensesApiProvider")});

} // namespace kelvra
