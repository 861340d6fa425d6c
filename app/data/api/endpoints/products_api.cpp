#include "data/api/endpoints/products_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "data/api/multipart_form.h"
#include "foundation/constants/api_constants.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QRegularExpression>

#include <utility>

namespace kelvra {

namespace {

const QString kProductsApiCollectionsPath = QStringLiteral("/api/v1/collections");
const QString kProductsApiSyncAllPath = QStringLiteral("/api/v1/collections/sync-all");
const QString kProductsApiPreviewPath = QStringLiteral("/api/v1/collections/preview-rules");
const QString kProductsApiProductsPath = QStringLiteral("/api/v1/products");

Json productsApiIdsOf(const QStringList &ids)
{
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id.toStdString());
    return list;
}

bool productsApiIsMediaType(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+(\\s*;.*)?$"));
    return pattern.match(text.trimmed()).hasMatch();
}

} // namespace

ProductsApi::ProductsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> ProductsApi::getCollectionsRaw(Query query)
{
    auto call = getJson(m_client, kProductsApiCollectionsPath,
                        nonEmptyAnswer(kProductsApiCollectionsPath), std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::getCollection(QString collectionId)
{
    const QString path = ApiConstants::collection(collectionId);
    auto call = getJson(m_client, path, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::getCollectionProducts(QString collectionId)
{
    const QString path = ApiConstants::collectionProducts(collectionId);
    auto call = getJson(m_client, path, nonEmptyAnswer(path),
                        {{QStringLiteral("page"), QStringLiteral("1")},
                         {QStringLiteral("per_page"), QStringLiteral("100")}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::createCollection(Json body)
{
    auto call = postJson(m_client, kProductsApiCollectionsPath, std::move(body),
                         nonEmptyAnswer(kProductsApiCollectionsPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::updateCollection(QString collectionId, Json body)
{
    const QString path = ApiConstants::collection(collectionId);
    auto call = putJson(m_client, path, std::move(body), nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::deleteCollection(QString collectionId)
{
    const QString path = ApiConstants::collection(collectionId);
    auto call = deleteJson(m_client, path, {}, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::restoreCollection(QString collectionId)
{
    const QString path = ApiConstants::collectionRestore(collectionId);
    auto call = postJson(m_client, path, {}, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::addProductsToCollection(QString collectionId, QStringList productIds)
{
    const QString path = ApiConstants::collectionProducts(collectionId);
    auto call = postJson(m_client, path, Json{{"product_ids", productsApiIdsOf(productIds)}},
                         nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::removeProductsFromCollection(QString collectionId,
                                                            QStringList productIds)
{
    const QString path = ApiConstants::collectionProducts(collectionId);
    auto call = deleteJson(m_client, path, Json{{"product_ids", productsApiIdsOf(productIds)}},
                           nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::syncCollection(QString collectionId)
{
    const QString path = ApiConstants::collectionSync(collectionId);
    auto call = postJson(m_client, path, {}, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::syncAllCollections()
{
    auto call =
        postJson(m_client, kProductsApiSyncAllPath, {}, nonEmptyAnswer(kProductsApiSyncAllPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::previewCollectionRules(bool disjunctive, Json rules)
{
    Json body = Json::object();
    body["rules"] = std::move(rules);
    body["disjunctive"] = disjunctive;
    body["limit"] = 10;
    auto call = postJson(m_client, kProductsApiPreviewPath, std::move(body),
                         nonEmptyAnswer(kProductsApiPreviewPath));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::uploadCollectionImage(QString collectionId, QByteArray bytes,
                                                     std::optional<QString> contentType,
                                                     QString fileName)
{
    const QString path = ApiConstants::collectionImage(collectionId);
    if (contentType && !productsApiIsMediaType(*contentType))
        throw ApiException(QStringLiteral("Not a media type: ") + *contentType);
    MultipartForm form;
    form.addFile(QStringLiteral("image"), fileName,
                 contentType ? contentType->trimmed().toUtf8() : QByteArray(), std::move(bytes));
    auto call = postJson(m_client, path, std::move(form), nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::deleteCollectionImage(QString collectionId)
{
    const QString path = ApiConstants::collectionImage(collectionId);
    auto call = deleteJson(m_client, path, {}, nonEmptyAnswer(path));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::getProducts()
{
    auto call =
        getJson(m_client, kProductsApiProductsPath, nonEmptyAnswer(kProductsApiProductsPath),
                {{QStringLiteral("page"), QStringLiteral("1")},
                 {QStringLiteral("per_page"), QStringLiteral("100")},
                 {QStringLiteral("status"), QStringLiteral("active")}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductsApi::getCollections()
{
    auto call =
        getJson(m_client, kProductsApiCollectionsPath, nonEmptyAnswer(kProductsApiCollectionsPath),
                {{QStringLiteral("page"), QStringLiteral("1")},
                 {QStringLiteral("per_page"), QStringLiteral("100")}});
    co_return co_await std::move(call);
}

} // namespace kelvra
