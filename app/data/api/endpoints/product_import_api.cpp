#include "data/api/endpoints/product_import_api.h"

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

const QString kProductImportsPath = u"/api/v1/imports/products"_s;

AnswerReader productImportAnswer(QString operation)
{
    return [operation = std::move(operation)](HttpResponse response) {
        if (response.body.is_null())
            throw RecordFormatException(operation + u": the server sent no answer"_s);
        if (!response.body.is_object())
            throw RecordFormatException(operation + u": the answer is not an object"_s);
        return std::move(response.body);
    };
}

RequestOptions productImportCsvOptions()
{
    HttpHeaders headers;
    headers.insert("accept", "text/csv");
    RequestOptions options(std::move(headers));
    options.extra[kResponseBytesFlag] = true;
    return options;
}

} // namespace

ProductImportApi::ProductImportApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> ProductImportApi::list(std::int64_t page)
{
    auto call =
        getJson(m_client, kProductImportsPath, productImportAnswer(u"Product imports"_s),
                {{u"page"_s, QString::number(page)}, {u"per_page"_s, QString::number(kPerPage)}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductImportApi::platforms()
{
    auto call = getJson(m_client, kProductImportsPath + u"/platforms"_s,
                        productImportAnswer(u"Product import platforms"_s));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductImportApi::upload(QByteArray bytes, QString fileName)
{
    MultipartForm form;
    form.addFile(u"file"_s, fileName, "application/octet-stream", std::move(bytes));
    auto call = postJson(m_client, kProductImportsPath + u"/uploads"_s, std::move(form),
                         productImportAnswer(u"Product import upload"_s));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductImportApi::create(Json body, QString idempotencyKey)
{
    auto call = postJson(m_client, kProductImportsPath, std::move(body),
                         productImportAnswer(u"Product import start"_s),
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductImportApi::show(QString importId)
{
    const QString path = ApiConstants::productImport(importId);
    auto call = getJson(m_client, path, productImportAnswer(u"Product import"_s));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductImportApi::retry(QString importId)
{
    const QString path = ApiConstants::productImportRetry(importId);
    auto call = postJson(m_client, path, {}, productImportAnswer(u"Product import retry"_s));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductImportApi::cancel(QString importId)
{
    const QString path = ApiConstants::productImportCancel(importId);
    auto call = postJson(m_client, path, {}, productImportAnswer(u"Product import cancel"_s));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> ProductImportApi::downloadErrorsCsv(QString importId)
{
    const QString path = ApiConstants::productImportErrors(importId);
    auto client = m_client;
    auto request = client->get(path, {}, productImportCsvOptions());
    HttpResponse response = co_await std::move(request);
    co_return response.bytes;
}

QCoro::Task<QByteArray> ProductImportApi::downloadTemplate()
{
    auto client = m_client;
    auto request = client->get(kProductImportsPath + u"/template"_s, {}, productImportCsvOptions());
    HttpResponse response = co_await std::move(request);
    co_return response.bytes;
}

QCoro::Task<Json> ProductImportApi::imageSync()
{
    auto call = getJson(m_client, kProductImportsPath + u"/image-sync"_s,
                        productImportAnswer(u"Product image sync"_s));
    co_return co_await std::move(call);
}

const Provider<std::shared_ptr<ProductImportApi>> productImportApiProvider(
    [](Ref &ref) { return std::make_shared<ProductImportApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"productImportApiProvider"_s});

} // namespace kelvra
