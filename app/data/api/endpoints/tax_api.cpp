#include "data/api/endpoints/tax_api.h"

#include "data/api/answer_body.h"
#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kTaxSettingsPath = u"/api/v1/tax/settings"_s;
const QString kTaxRatesPath = u"/api/v1/tax/rates"_s;

} // namespace

TaxApi::TaxApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> TaxApi::getTaxSettings()
{
    auto call = getJson(m_client, kTaxSettingsPath, nonEmptyAnswer(kTaxSettingsPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> TaxApi::getTaxRates()
{
    auto call = getJson(m_client, kTaxRatesPath, nonEmptyAnswer(kTaxRatesPath));
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<TaxApi>>
    taxApiProvider([](Ref &ref) { return std::make_shared<TaxApi>(ref.watch(apiClientProvider)); },
                   ProviderOptions{u"taxApiProvider"_s});

} // namespace kelvra
