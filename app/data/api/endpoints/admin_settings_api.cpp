#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "data/api/multipart_form.h"
#include "foundation/constants/api_constants.h"

namespace kelvra {

namespace {

Json adminSettingsBodyAsMap(HttpResponse response)
{
    Json body = std::move(response.body);
    if (body.is_object())
        return body;
    if (body.is_null())
        return Json::object();
    return Json{{"data", std::move(body)}};
}

bool givenText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

RequestBody composeBody(const AiComposeFromReference &request)
{
    if (!request.referenceFile && !request.productFile) {
        Json body = Json::object();
        const auto put = [&body](const char *key, const std::optional<QString> &value) {
            if (givenText(value))
                body[key] = value->toStdString();
        };
        put("reference_image_id", request.referenceImageId);
        put("reference_url", request.referenceUrl);
        put("product_image_id", request.productImageId);
        put("product_url", request.productUrl);
        put("background", request.background);
        put("aspect_ratio", request.aspectRatio);
        put("custom_prompt", request.customPrompt);
        body["async"] = true;
        return body;
    }
    MultipartForm form;
    const auto putText = [&form](const char *key, const std::optional<QString> &value) {
        if (givenText(value))
            form.addField(QString::fromLatin1(key), *value);
    };
    const auto putPhoto = [&](const char *fileKey,
                              const std::optional<AdminSettingsUploadFile> &file, const char *idKey,
                              const std::optional<QString> &imageId, const char *urlKey,
                              const std::optional<QString> &url) {
        if (file)
            form.addFile(QString::fromLatin1(fileKey), file->fileName, QByteArray(), file->bytes);
        else if (givenText(imageId))
            putText(idKey, imageId);
        else
            putText(urlKey, url);
    };
    putPhoto("reference_file", request.referenceFile, "reference_image_id",
             request.referenceImageId, "reference_url", request.referenceUrl);
    putPhoto("product_file", request.productFile, "product_image_id", request.productImageId,
             "product_url", request.productUrl);
    putText("background", request.background);
    putText("aspect_ratio", request.aspectRatio);
    putText("custom_prompt", request.customPrompt);
    form.addField(QStringLiteral("async"), QStringLiteral("1"));
    return form;
}

} // namespace

AdminSettingsApi::AdminSettingsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> AdminSettingsApi::getStorefrontSetup()
{
    auto call = getJson(m_client, QStringLiteral("/api/v1/settings/storefront-setup"),
                        adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::getPosSettings()
{
    auto call = getJson(m_client, QStringLiteral("/api/v1/settings/pos"), adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::getInventorySettings()
{
    auto call =
        getJson(m_client, QStringLiteral("/api/v1/inventory/settings"), adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::getAiImageSettings()
{
    auto call =
        getJson(m_client, QStringLiteral("/api/v1/ai-images/settings"), adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::getAiImageStyles()
{
    auto call =
        getJson(m_client, QStringLiteral("/api/v1/ai-images/styles"), adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::composeAiImageFromReference(QString productId,
                                                                AiComposeFromReference request)
{
    const QString path = ApiConstants::aiImageProductComposeFromReference(productId);
    auto call = postJson(m_client, path, composeBody(request), adminSettingsBodyAsMap);
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::updatePosSettings(Json settings,
                                                      std::optional<QString> elevatedToken)
{
    RequestOptions options;
    if (elevatedToken && !elevatedToken->isEmpty())
        options.headers.insert("authorization", "Bearer " + elevatedToken->toUtf8());
    auto call = putJson(m_client, QStringLiteral("/api/v1/settings/pos"), std::move(settings),
                        adminSettingsBodyAsMap, std::move(options));
    co_return co_await std::move(call);
}

} // namespace kelvra
