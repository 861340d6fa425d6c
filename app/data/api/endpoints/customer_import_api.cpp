#include "data/api/endpoints/customer_import_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/multipart_form.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "foundation/constants/api_constants.h"
#include "foundation/state/ref.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kCustomerImportPath = u"/api/v1/imports/customers"_s;

AnswerReader customerImportAnswer(QString operation)
{
    return [operation = std::move(operation)](HttpResponse response) {
        if (response.body.is_null())
            throw RecordFormatException(operation + u": the server sent no answer"_s);
        return std::move(response.body);
    };
}

RequestOptions customerImportCsvOptions()
{
    HttpHeaders headers;
    headers.insert("accept", "text/csv");
    RequestOptions options(std::move(headers));
    options.extra[kResponseBytesFlag] = true;
    return options;
}

} // namespace

CustomerImportApi::CustomerImportApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> CustomerImportApi::importCsv(QByteArray bytes, QString filename,
                                               QString idempotencyKey)
{
    MultipartForm form;
    form.addFile(u"file"_s, filename, "text/csv", std::move(bytes));
    HttpHeaders headers;
    if (!idempotencyKey.isEmpty())
        headers.insert(kIdempotencyKeyHeader, idempotencyKey.toUtf8());
    auto call = postJson(m_client, kCustomerImportPath, std::move(form),
                         customerImportAnswer(u"Customer import upload"_s),
                         RequestOptions(std::move(headers)));
    co_return co_await std::move(call);
}

QCoro::Task<Json> CustomerImportApi::show(QString importId)
{
    const QString path = ApiConstants::customerImport(importId);
    auto call = getJson(m_client, path, customerImportAnswer(u"Customer import status"_s));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> CustomerImportApi::downloadErrors(QString importId)
{
    const QString path = ApiConstants::customerImportErrors(importId);
    auto client = m_client;
    auto request = client->get(path, {}, customerImportCsvOptions());
    HttpResponse response = co_await std::move(request);
    co_return response.bytes;
}

QCoro::Task<QByteArray> CustomerImportApi::downloadTemplate()
{
    auto client = m_client;
    auto request =
        client->get(kCustomerImportPath + u"/template"_s, {}, customerImportCsvOptions());
    HttpResponse response = co_await std::move(request);
    co_return response.bytes;
}

const Provider<std::shared_ptr<CustomerImportApi>> customerImportApiProvider(
    [](Ref &ref) { return std::make_shared<CustomerImportApi>(ref.read(apiClientProvider)); },
    ProviderOptions{u"customerImportApiProvider"_s});

} // namespace kelvra
