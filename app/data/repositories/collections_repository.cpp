#include "data/repositories/collections_repository.h"

#include "data/api/endpoints/products_api.h"
#include "data/models/record_format_exception.h"

#include <cmath>
#include <utility>

namespace kelvra {

namespace {

constexpr qsizetype kMaxCollectionProducts = 100;
constexpr double kCollectionsRepositoryMaxCount = 1'000'000'000.0;

CollectionAdminModel collectionsAnswerRecord(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("collection: expected an object"));
    return CollectionAdminModel::fromJson(data);
}

// A count of the answer's "data": none there is 0, a number truncated, anything else fails.
std::int64_t collectionsAnswerCount(const Json &answer, const char *key)
{
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        return 0;
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("collection count: expected an object"));
    const Json &value = json::member(data, key);
    if (value.is_null())
        return 0;
    if (!value.is_number())
        throw RecordFormatException(
            QStringLiteral("collection count: \"%1\" is no number").arg(QLatin1String(key)));
    const double number = std::trunc(value.get<double>());
    if (!(number >= 0 && number <= kCollectionsRepositoryMaxCount))
        throw RecordFormatException(
            QStringLiteral("collection count: \"%1\" out of range").arg(QLatin1String(key)));
    return static_cast<std::int64_t>(number);
}

} // namespace

CollectionsRepository::CollectionsRepository(std::shared_ptr<ProductsApi> api)
    : m_api(std::move(api))
{}

QList<QPair<QString, QString>>
CollectionsRepository::listQuery(const std::optional<QString> &search,
                                 std::optional<CollectionType> type)
{
    QList<QPair<QString, QString>> query{
        {QStringLiteral("page"), QStringLiteral("1")},
        {QStringLiteral("per_page"), QStringLiteral("100")},
        {QStringLiteral("sort"), QStringLiteral("sort_order")},
        {QStringLiteral("direction"), QStringLiteral("asc")},
        {QStringLiteral("trashed"), QStringLiteral("without")},
    };
    if (search && !search->isEmpty())
        query.append({QStringLiteral("search"), *search});
    if (type)
        query.append({QStringLiteral("type"), CollectionTypeX::wire(*type)});
    return query;
}

QCoro::Task<CollectionAdminPage> CollectionsRepository::list(std::optional<QString> search,
                                                             std::optional<CollectionType> type)
{
    auto api = m_api;
    const Json answer = co_await api->getCollectionsRaw(listQuery(search, type));
    co_return CollectionAdminPage::fromAnswer(answer);
}

QCoro::Task<CollectionAdminModel> CollectionsRepository::get(QString collectionId)
{
    auto api = m_api;
    co_return collectionsAnswerRecord(co_await api->getCollection(std::move(collectionId)));
}

QCoro::Task<QList<ProductModel>> CollectionsRepository::products(QString collectionId)
{
    auto api = m_api;
    const Json answer = co_await api->getCollectionProducts(std::move(collectionId));
    const Json &data = json::member(answer, "data");
    QList<ProductModel> products;
    if (data.is_array()) {
        for (const Json &entry : data) {
            if (products.size() >= kMaxCollectionProducts)
                break;
            if (entry.is_object())
                products.append(ProductModel::fromJson(entry));
        }
    } else if (!data.is_null()) {
        throw RecordFormatException(QStringLiteral("collection products: expected a list"));
    }
    co_return products;
}

QCoro::Task<CollectionAdminModel> CollectionsRepository::create(CollectionAdminModel collection,
                                                                bool published)
{
    auto api = m_api;
    co_return collectionsAnswerRecord(
        co_await api->createCollection(collection.toCreateJson(published)));
}

QCoro::Task<CollectionAdminModel>
CollectionsRepository::update(CollectionAdminModel collection, QString collectionId, bool published)
{
    auto api = m_api;
    co_return collectionsAnswerRecord(co_await api->updateCollection(
        std::move(collectionId), collection.toCreateJson(published)));
}

QCoro::Task<void> CollectionsRepository::remove(QString collectionId)
{
    auto api = m_api;
    co_await api->deleteCollection(std::move(collectionId));
}

QCoro::Task<void> CollectionsRepository::restore(QString collectionId)
{
    auto api = m_api;
    co_await api->restoreCollection(std::move(collectionId));
}

QCoro::Task<std::int64_t> CollectionsRepository::addProducts(QString collectionId,
                                                             QStringList productIds)
{
    if (productIds.isEmpty())
        co_return 0;
    auto api = m_api;
    co_return collectionsAnswerCount(
        co_await api->addProductsToCollection(std::move(collectionId), std::move(productIds)),
        "added_count");
}

QCoro::Task<std::int64_t> CollectionsRepository::removeProducts(QString collectionId,
                                                                QStringList productIds)
{
    if (productIds.isEmpty())
        co_return 0;
    auto api = m_api;
    co_return collectionsAnswerCount(
        co_await api->removeProductsFromCollection(std::move(collectionId), std::move(productIds)),
        "removed_count");
}

QCoro::Task<std::int64_t> CollectionsRepository::sync(QString collectionId)
{
    auto api = m_api;
    co_return collectionsAnswerCount(co_await api->syncCollection(std::move(collectionId)),
                                     "matched_count");
}

QCoro::Task<std::int64_t> CollectionsRepository::syncAll()
{
    auto api = m_api;
    co_return collectionsAnswerCount(co_await api->syncAllCollections(), "synced_count");
}

QCoro::Task<CollectionPreviewResult> CollectionsRepository::preview(bool disjunctive,
                                                                    QList<CollectionRule> rules)
{
    auto api = m_api;
    Json list = Json::array();
    for (const CollectionRule &rule : rules)
        list.push_back(rule.toJson());
    const Json answer = co_await api->previewCollectionRules(disjunctive, std::move(list));
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw RecordFormatException(QStringLiteral("collection preview: expected an object"));
    co_return CollectionPreviewResult::fromJson(data);
}

QCoro::Task<CollectionAdminModel>
CollectionsRepository::uploadImage(QString collectionId, QByteArray bytes,
                                   std::optional<QString> contentType, QString fileName)
{
    auto api = m_api;
    co_return collectionsAnswerRecord(co_await api->uploadCollectionImage(
        std::move(collectionId), std::move(bytes), std::move(contentType), std::move(fileName)));
}

QCoro::Task<CollectionAdminModel> CollectionsRepository::deleteImage(QString collectionId)
{
    auto api = m_api;
    co_return collectionsAnswerRecord(co_await api->deleteCollectionImage(std::move(collectionId)));
}

} // namespace kelvra
