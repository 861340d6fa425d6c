#include "data/api/endpoints/quotations_api.h"

#include "data/api/answer_body.h"
#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kQuotationsPath = u"/api/v1/quotations"_s;

} // namespace

QuotationsApi::QuotationsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> QuotationsApi::create(Json body, QString idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert(QByteArray(kIdempotencyKeyHeader).toLower(),
                               idempotencyKey.toUtf8());
    auto call = postJson(m_client, kQuotationsPath, std::move(body),
                         nonEmptyAnswer(kQuotationsPath), std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> QuotationsApi::downloadPdf(QString id)
{
    // Built before the request exists: an id that is no single path segment is refused here.
    const QString path = ApiConstants::quotationPdf(id);
    const auto client = m_client;
    RequestOptions options(HttpHeaders{}, Json{{kResponseBytesFlag, true}});
    auto request = client->get(path, {}, std::move(options));
    HttpResponse response = co_await std::move(request);
    co_return std::move(response.bytes);
}

const Provider<std::shared_ptr<QuotationsApi>> quotationsApiProvider(
    [](Ref &ref) { return std::make_shared<QuotationsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"quotationsApiProvider"_s});

} // namespace kelvra
