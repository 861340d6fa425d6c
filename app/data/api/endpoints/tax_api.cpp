#include "data/api/endpoints/tax_api.h"

#include "foundation/state/ref.h"
#include "data/api/answer_body.h"
#include "data/api/api_client.h"
#include "data/api/http_providers.h"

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
    const auto client = m_client;
    auto request = client->get(kTaxSettingsPath);
    HttpResponse response = co_await std::move(request);
    co_return nonEmptyAnswerBody(std::move(response), kTaxSettingsPath);
}

QCoro::Task<Json> TaxApi::getTaxRates()
{
    const auto client = m_client;
    auto request = client->get(kTaxRatesPath);
    HttpResponse response = co_await std::move(request);
    co_return nonEmptyAnswerBody(std::move(response), kTaxRatesPath);
}

const Provider<std::shared_ptr<TaxApi>>
    taxApiProvider([](Ref &ref) { return std::make_shared<TaxApi>(ref.watch(apiClientProvider)); },
                   ProviderOptions{u"taxApiProvider"_s});

} // namespace kelvra
