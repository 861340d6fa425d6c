#include "data/api/endpoints/product_api.h"

#include "data/api/api_client.h"
#include "data/api/http_providers.h"
#include "data/api/json_call.h"
#include "data/api/multipart_form.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

namespace kelvra {

namespace {

const QString kProductsPath = QStringLiteral("/api/v1/products");
const QString kProductSearchPath = QStringLiteral("/api/v1/products/search");
const QString kFrequentProductsPath = QStringLiteral("/api/v1/products/frequent");
const QString kProductTypesPath = QStringLiteral("/api/v1/products/product-types");
const QString kProductTagsPath = QStringLiteral("/api/v1/products/tags");
const QString kCollectionsPath = QStringLiteral("/api/v1/collections");

// Callers read members of the answer, so anything but an object is a broken answer.
Json productAnswerObject(HttpResponse response)
{
    if (!response.body.is_object())
        throw FormatException(QStringLiteral("The server sent no product answer body."));
    return std::move(response.body);
}

// An empty 2xx (a 204) to a write whose answer is not read is the server saying "done".
Json productAnswerObjectOrEmpty(HttpResponse response)
{
    const Json &body = response.body;
    const bool empty =
        body.is_null() ||
        (body.is_string() &&
         QString::fromStdString(body.get_ref<const std::string &>()).trimmed().isEmpty());
    if (empty)
        return Json::object();
    return productAnswerObject(std::move(response));
}

void addProductUploadFile(MultipartForm &form, const QString &name, const ProductUploadFile &file)
{
    form.addFile(name, file.filename, QByteArray(), file.bytes);
}

QStringList productTextsOf(const Json &list)
{
    QStringList out;
    for (const Json &element : list)
        out << json::textOf(element);
    return out;
}

} // namespace

ProductApi::ProductApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

// Each call builds its path first (an id that cannot be a segment is refused before any
// request) and sends through the JSON call helper, which holds the client while it runs.

QCoro::Task<Json> ProductApi::getProducts(std::optional<QString> locationId, int perPage,
                                          QString status, bool inStock, int page,
                                          std::optional<QString> search)
{
    ApiClient::QueryParameters query{{QStringLiteral("page"), QString::number(page)},
                                     {QStringLiteral("per_page"), QString::number(perPage)}};
    if (search && !search->isEmpty())
        query.append({QStringLiteral("search"), *search});
    query.append({QStringLiteral("status"), status});
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    if (inStock)
        query.append({QStringLiteral("in_stock"), QStringLiteral("true")});
    auto call = getJson(m_client, kProductsPath, productAnswerObject, std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<HttpResponse> ProductApi::getProductsPageBytes(std::optional<QString> locationId,
                                                           int perPage, QString status, int page)
{
    ApiClient::QueryParameters query{{QStringLiteral("page"), QString::number(page)},
                                     {QStringLiteral("per_page"), QString::number(perPage)},
                                     {QStringLiteral("status"), status}};
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    RequestOptions options(HttpHeaders{}, Json{{kResponseBytesFlag, true}});
    auto call = m_client->get(kProductsPath, std::move(query), std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::searchProducts(std::optional<QString> locationId, QString query)
{
    ApiClient::QueryParameters parameters{{QStringLiteral("q"), query},
                                          {QStringLiteral("limit"), QStringLiteral("20")}};
    if (locationId)
        parameters.append({QStringLiteral("location_id"), *locationId});
    auto call = getJson(m_client, kProductSearchPath, productAnswerObject, std::move(parameters));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::getFrequentProducts()
{
    auto call = getJson(m_client, kFrequentProductsPath, productAnswerObject,
                        {{QStringLiteral("limit"), QStringLiteral("20")}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::getProduct(QString productId)
{
    const QString path = ApiConstants::productByUuid(productId);
    auto call = getJson(m_client, path, productAnswerObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::lookupProduct(QString code)
{
    const QString path = ApiConstants::productLookup(code);
    auto call = getJson(m_client, path, productAnswerObject);
    co_return co_await std::move(call);
}

QCoro::Task<QStringList> ProductApi::getProductTypes()
{
    auto call = getJson(m_client, kProductTypesPath);
    const Json answer = co_await std::move(call);
    Json found = json::member(answer, "data");
    if (found.is_object()) {
        Json inner = json::member(found, "product_types");
        if (inner.is_null())
            inner = json::member(found, "types");
        if (inner.is_null())
            inner = json::member(found, "names");
        found = std::move(inner);
    }
    co_return found.is_array() ? productTextsOf(found) : QStringList();
}

QCoro::Task<QStringList> ProductApi::getTags()
{
    auto call = getJson(m_client, kProductTagsPath);
    const Json answer = co_await std::move(call);
    const Json &data = json::member(answer, "data");
    if (data.is_null())
        co_return QStringList();
    if (!data.is_object())
        throw FormatException(QStringLiteral("The product tags answer has no tags object."));
    const Json &tags = json::member(data, "tags");
    co_return tags.is_array() ? productTextsOf(tags) : QStringList();
}

QCoro::Task<Json> ProductApi::getCollections()
{
    auto call = getJson(m_client, kCollectionsPath, productAnswerObject,
                        {{QStringLiteral("page"), QStringLiteral("1")},
                         {QStringLiteral("per_page"), QStringLiteral("50")}});
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::getCollectionProducts(QString collectionId,
                                                    std::optional<QString> locationId)
{
    const QString path = ApiConstants::collectionProducts(collectionId);
    ApiClient::QueryParameters query{{QStringLiteral("page"), QStringLiteral("1")},
                                     {QStringLiteral("per_page"), QStringLiteral("50")}};
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    auto call = getJson(m_client, path, productAnswerObject, std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::createProduct(Json body, QString idempotencyKey)
{
    auto call = postJson(m_client, kProductsPath, std::move(body), productAnswerObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::createProductMultipart(Json body, QList<ProductUploadFile> images,
                                                     VariantImages variantImages,
                                                     QString idempotencyKey)
{
    MultipartForm form;
    flattenIntoForm(form, body, QString());
    for (const ProductUploadFile &image : images)
        addProductUploadFile(form, QStringLiteral("images[]"), image);
    for (const auto &[position, image] : variantImages)
        addProductUploadFile(form,
                             QStringLiteral("variants[") + QString::number(position) +
                                 QStringLiteral("][image]"),
                             image);
    auto call = postJson(m_client, kProductsPath, std::move(form), productAnswerObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::updateProduct(QString productId, Json body)
{
    const QString path = ApiConstants::productByUuid(productId);
    auto call = putJson(m_client, path, std::move(body), productAnswerObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::deleteProduct(QString productId)
{
    const QString path = ApiConstants::productByUuid(productId);
    auto call = deleteJson(m_client, path, {}, productAnswerObjectOrEmpty);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::publishProduct(QString productId, std::optional<QDateTime> publishAt)
{
    const QString path = ApiConstants::productPublish(productId);
    Json body = Json::object();
    if (publishAt)
        body["published_at"] = publishAt->toUTC().toString(Qt::ISODateWithMs).toStdString();
    auto call = postJson(m_client, path, std::move(body), productAnswerObjectOrEmpty);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::unpublishProduct(QString productId)
{
    const QString path = ApiConstants::productUnpublish(productId);
    auto call = postJson(m_client, path, {}, productAnswerObjectOrEmpty);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::addVariant(QString productId, Json body)
{
    const QString path = ApiConstants::productVariants(productId);
    auto call = postJson(m_client, path, std::move(body), productAnswerObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::addVariantMultipart(QString productId, Json body,
                                                  ProductUploadFile image)
{
    const QString path = ApiConstants::productVariants(productId);
    MultipartForm form;
    flattenIntoForm(form, body, QString());
    addProductUploadFile(form, QStringLiteral("image"), image);
    auto call = postJson(m_client, path, std::move(form), productAnswerObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::updateVariant(QString productId, QString variantId, Json body)
{
    const QString path = ApiConstants::productVariant(productId, variantId);
    auto call = putJson(m_client, path, std::move(body), productAnswerObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::updateVariantMultipart(QString productId, QString variantId,
                                                     Json body, ProductUploadFile image)
{
    const QString path = ApiConstants::productVariant(productId, variantId);
    MultipartForm form;
    form.addField(QStringLiteral("_method"), QStringLiteral("PUT"));
    flattenIntoForm(form, body, QString());
    addProductUploadFile(form, QStringLiteral("image"), image);
    auto call = postJson(m_client, path, std::move(form), productAnswerObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::deleteVariant(QString productId, QString variantId)
{
    const QString path = ApiConstants::productVariant(productId, variantId);
    auto call = deleteJson(m_client, path, {}, productAnswerObjectOrEmpty);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::uploadImages(QString productId, QList<ProductUploadFile> files)
{
    const QString path = ApiConstants::productImages(productId);
    MultipartForm form;
    for (const ProductUploadFile &file : files)
        addProductUploadFile(form, QStringLiteral("images[]"), file);
    auto call = postJson(m_client, path, std::move(form), productAnswerObjectOrEmpty);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::reorderImages(QString productId, QStringList imageIds)
{
    const QString path = ApiConstants::productImagesReorder(productId);
    Json body{{"order", StringListConverter::toJson(imageIds)}};
    auto call = patchJson(m_client, path, std::move(body), productAnswerObjectOrEmpty);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::deleteImage(QString productId, QString imageId)
{
    const QString path = ApiConstants::productImage(productId, imageId);
    auto call = deleteJson(m_client, path, {}, productAnswerObjectOrEmpty);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ProductApi::setOptions(QString productId, Json body)
{
    const QString path = ApiConstants::productOptions(productId);
    auto call = putJson(m_client, path, std::move(body), productAnswerObject);
    co_return co_await std::move(call);
}

void ProductApi::flattenIntoForm(MultipartForm &form, const Json &value, const QString &prefix)
{
    if (value.is_null())
        return;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            flattenIntoForm(form, it.value(),
                            prefix.isEmpty() ? key
                                             : prefix + QLatin1Char('[') + key + QLatin1Char(']'));
        }
        return;
    }
    if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index)
            flattenIntoForm(form, value[index],
                            prefix + QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));
        return;
    }
    if (value.is_boolean()) {
        form.addField(prefix, value.get<bool>() ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    }
    form.addField(prefix, json::textOf(value));
}

const Provider<std::shared_ptr<ProductApi>> productApiProvider(
    [](Ref &ref) { return std::make_shared<ProductApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{QStringLiteral("productApiProvider")});

} // namespace kelvra
