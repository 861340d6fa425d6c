#include "data/repositories/product_import_repository.h"

#include "data/api/endpoints/product_import_api.h"
#include "data/models/record_format_exception.h"

#include <utility>

namespace kelvra {

ProductImportRepository::ProductImportRepository(std::shared_ptr<ProductImportApi> api)
    : m_api(std::move(api))
{}

const Json &ProductImportRepository::unwrap(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    return data.is_object() ? data : answer;
}

QCoro::Task<ProductImportPage> ProductImportRepository::list(std::int64_t page)
{
    auto api = m_api;
    auto call = api->list(page);
    const Json answer = co_await std::move(call);
    // A page wrapped once more sits in "data".
    co_return ProductImportPage::fromJson(unwrap(answer), page);
}

QCoro::Task<QList<ProductImportPlatform>> ProductImportRepository::platforms()
{
    auto api = m_api;
    auto call = api->platforms();
    const Json answer = co_await std::move(call);
    const Json &listed = json::member(unwrap(answer), "platforms");
    if (!listed.is_null() && !listed.is_array())
        throw RecordFormatException(QStringLiteral("import platforms: not a list"));
    QList<ProductImportPlatform> platforms{ProductImportPlatform::autoDetect()};
    if (listed.is_array()) {
        for (const Json &entry : listed) {
            if (entry.is_object())
                platforms.append(ProductImportPlatform::fromJson(entry));
        }
    }
    co_return platforms;
}

QCoro::Task<ProductImportUploadResult> ProductImportRepository::upload(QByteArray bytes,
                                                                       QString fileName)
{
    auto api = m_api;
    auto call = api->upload(std::move(bytes), std::move(fileName));
    const Json answer = co_await std::move(call);
    co_return ProductImportUploadResult::fromJson(unwrap(answer));
}

QCoro::Task<ProductImportModel> ProductImportRepository::create(CreateProductImportRequest request,
                                                                QString idempotencyKey)
{
    auto api = m_api;
    auto call = api->create(request.toJson(), std::move(idempotencyKey));
    const Json answer = co_await std::move(call);
    co_return ProductImportModel::fromJson(unwrap(answer));
}

QCoro::Task<ProductImportModel> ProductImportRepository::show(QString importId)
{
    auto api = m_api;
    auto call = api->show(std::move(importId));
    const Json answer = co_await std::move(call);
    co_return ProductImportModel::fromJson(unwrap(answer));
}

QCoro::Task<ProductImportModel> ProductImportRepository::retry(QString importId)
{
    auto api = m_api;
    auto call = api->retry(std::move(importId));
    const Json answer = co_await std::move(call);
    co_return ProductImportModel::fromJson(unwrap(answer));
}

QCoro::Task<ProductImportModel> ProductImportRepository::cancel(QString importId)
{
    auto api = m_api;
    auto call = api->cancel(std::move(importId));
    const Json answer = co_await std::move(call);
    co_return ProductImportModel::fromJson(unwrap(answer));
}

QCoro::Task<QByteArray> ProductImportRepository::downloadErrorsCsv(QString importId)
{
    auto api = m_api;
    auto call = api->downloadErrorsCsv(std::move(importId));
    co_return co_await std::move(call);
}

QCoro::Task<QByteArray> ProductImportRepository::downloadTemplate()
{
    auto api = m_api;
    auto call = api->downloadTemplate();
    co_return co_await std::move(call);
}

QCoro::Task<ImageSyncProgress> ProductImportRepository::imageSync()
{
    auto api = m_api;
    auto call = api->imageSync();
    const Json answer = co_await std::move(call);
    co_return ImageSyncProgress::fromJson(unwrap(answer));
}

} // namespace kelvra
