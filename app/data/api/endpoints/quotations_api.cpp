#include "data/api/endpoints/quotations_api.h"

#include "data/api/answer_body.h"
#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kQuotationsPath = u"/api/v1/quotations"_s;
const QString kQuotationsStatsPath = u"/api/v1/quotations/stats"_s;
const QString kQuotationsBulkPath = u"/api/v1/quotations/bulk"_s;

// A read's answer must be a JSON object; anything else fails the read.
AnswerReader quotationReadAnswer(QString path)
{
    return [path = std::move(path)](HttpResponse response) {
        Json body = nonEmptyAnswerBody(std::move(response), path);
        if (!body.is_object())
            throw RecordFormatException(u"The answer from "_s + path + u" is no JSON object"_s);
        return body;
    };
}

// A write's answer that cannot be read leaves its outcome unknown: the same request (with
// its key) may be sent again, never a new one.
AnswerReader quotationWriteAnswer(QString path)
{
    return [path = std::move(path)](HttpResponse response) {
        if (!response.body.is_object())
            throw UnreadableAnswerException(
                u"the answer from %1 is no JSON object (status %2, content type \"%3\")"_s.arg(path)
                    .arg(response.statusCode)
                    .arg(QString::fromLatin1(response.headers.value("content-type"))));
        return std::move(response.body);
    };
}

RequestOptions quotationKeyedOptions(const QString &idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert(QByteArray(kIdempotencyKeyHeader).toLower(),
                               idempotencyKey.toUtf8());
    return options;
}

} // namespace

QuotationsApi::QuotationsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> QuotationsApi::list(std::optional<QString> statusWireText,
                                      std::optional<QString> search, bool expiringSoon, int page)
{
    ApiClient::QueryParameters query;
    if (statusWireText)
        query.append({u"status"_s, *statusWireText});
    if (search && !search->isEmpty())
        query.append({u"search"_s, *search});
    if (expiringSoon)
        query.append({u"expiring_soon"_s, u"1"_s});
    query.append({u"per_page"_s, QString::number(kPageSize)});
    query.append({u"page"_s, QString::number(page)});
    auto call =
        getJson(m_client, kQuotationsPath, quotationReadAnswer(kQuotationsPath), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::stats()
{
    auto call = getJson(m_client, kQuotationsStatsPath, quotationReadAnswer(kQuotationsStatsPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::get(QString id)
{
    const QString path = ApiConstants::quotation(id);
    auto call = getJson(m_client, path, quotationReadAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::create(Json body, QString idempotencyKey)
{
    auto call =
        postJson(m_client, kQuotationsPath, std::move(body), quotationWriteAnswer(kQuotationsPath),
                 quotationKeyedOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::update(QString id, Json body)
{
    const QString path = ApiConstants::quotation(id);
    auto call = putJson(m_client, path, std::move(body), quotationWriteAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<> QuotationsApi::remove(QString id)
{
    const QString path = ApiConstants::quotation(id);
    auto call = deleteJson(m_client, path);
    co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::send(QString id)
{
    const QString path = ApiConstants::quotationSend(id);
    auto call = postJson(m_client, path, RequestBody(), quotationWriteAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<> QuotationsApi::resend(QString id)
{
    const QString path = ApiConstants::quotationResend(id);
    auto call = postJson(m_client, path);
    co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::accept(QString id)
{
    const QString path = ApiConstants::quotationAccept(id);
    auto call = postJson(m_client, path, Json::object(), quotationWriteAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::decline(QString id, std::optional<QString> reason)
{
    const QString path = ApiConstants::quotationDecline(id);
    Json body = Json::object();
    if (reason && !reason->isEmpty())
        body["reason"] = json::fromQString(*reason);
    auto call = postJson(m_client, path, std::move(body), quotationWriteAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::approve(QString id)
{
    const QString path = ApiConstants::quotationApprove(id);
    auto call = postJson(m_client, path, Json::object(), quotationWriteAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::rejectApproval(QString id)
{
    const QString path = ApiConstants::quotationRejectApproval(id);
    auto call = postJson(m_client, path, Json::object(), quotationWriteAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::submitForApproval(QString id)
{
    const QString path = ApiConstants::quotationSubmitForApproval(id);
    auto call = postJson(m_client, path, RequestBody(), quotationWriteAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::regenerateToken(QString id)
{
    const QString path = ApiConstants::quotationRegenerateToken(id);
    auto call = postJson(m_client, path, RequestBody(), quotationWriteAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::duplicate(QString id, QString idempotencyKey)
{
    const QString path = ApiConstants::quotationDuplicate(id);
    auto call = postJson(m_client, path, RequestBody(), quotationWriteAnswer(path),
                         quotationKeyedOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::convertToOrder(QString id, QString idempotencyKey)
{
    const QString path = ApiConstants::quotationConvert(id);
    auto call = postJson(m_client, path, Json::object(), quotationWriteAnswer(path),
                         quotationKeyedOptions(idempotencyKey));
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

QCoro::Task<Json> QuotationsApi::activity(QString id)
{
    const QString path = ApiConstants::quotationActivity(id);
    auto call = getJson(m_client, path, quotationReadAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> QuotationsApi::bulk(QString action, QStringList ids,
                                      std::optional<QString> reason)
{
    Json body = Json::object();
    body["action"] = json::fromQString(action);
    Json idList = Json::array();
    for (const QString &id : ids)
        idList.push_back(json::fromQString(id));
    body["ids"] = std::move(idList);
    if (reason)
        body["reason"] = json::fromQString(*reason);
    auto call = postJson(m_client, kQuotationsBulkPath, std::move(body),
                         quotationWriteAnswer(kQuotationsBulkPath));
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<QuotationsApi>> quotationsApiProvider(
    [](Ref &ref) { return std::make_shared<QuotationsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"quotationsApiProvider"_s});

} // namespace kelvra
