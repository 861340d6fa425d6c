#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/api_client.h"
#include "data/api/json_call.h"
#include "data/api/multipart_form.h"
#include "data/api/request_log_flags.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/constants/api_constants.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A sign-in's state as one encoded segment, like every identifier of the path table.
constexpr PathBuilder<1> kMetaConnectionPath{"metaConnection",
                                             "/api/v1/integrations/meta/connections/{state}"};

// Where each record kind lives: its list, then each record's path by id (none for redirects).
struct AdminSettingsRecordPaths {
    AdminSettingsRecord record;
    PathTemplate list;
    const PathTemplate *member;
};

constexpr AdminSettingsRecordPaths kAdminSettingsRecordPaths[] = {
    {AdminSettingsRecord::storefrontPage,
     {"pages", "/api/v1/pages", 0},
     &ApiConstants::storefrontPage},
    {AdminSettingsRecord::taxRate, {"taxRates", "/api/v1/tax/rates", 0}, &ApiConstants::taxRate},
    {AdminSettingsRecord::shippingZone,
     {"shippingZones", "/api/v1/shipping/zones", 0},
     &ApiConstants::shippingZone},
    {AdminSettingsRecord::shippingRate, ApiConstants::shippingZoneRates,
     &ApiConstants::shippingZoneRate},
    {AdminSettingsRecord::inventoryLocation,
     {"inventoryLocations", "/api/v1/inventory/locations", 0},
     &ApiConstants::inventoryLocation},
    {AdminSettingsRecord::staff, {"staff", "/api/v1/staff", 0}, &ApiConstants::staffMember},
    {AdminSettingsRecord::storeCurrency,
     {"storeCurrencies", "/api/v1/currencies/store", 0},
     &ApiConstants::storeCurrency},
    {AdminSettingsRecord::metaAccount,
     {"metaAccounts", "/api/v1/integrations/meta/accounts", 0},
     &ApiConstants::metaAccount},
    {AdminSettingsRecord::redirect, {"redirects", "/api/v1/redirects", 0}, nullptr},
};

const AdminSettingsRecordPaths &adminSettingsRecordPaths(AdminSettingsRecord record)
{
    for (const AdminSettingsRecordPaths &paths : kAdminSettingsRecordPaths) {
        if (paths.record == record)
            return paths;
    }
    throw std::invalid_argument("Unknown settings record.");
}

// `pattern` with `ids` in its places, checked before any request exists.
QString adminSettingsBuildPath(const PathTemplate *pattern, const AdminSettingsRecordIds &ids)
{
    if (!pattern)
        throw std::invalid_argument("This settings record has no path of its own.");
    if (ids.size() != pattern->arity())
        throw std::invalid_argument("Wrong number of ids for a settings record path.");
    switch (ids.size()) {
    case 0:
        return pattern->build({});
    case 1:
        return pattern->build({ids.at(0)});
    default:
        return pattern->build({ids.at(0), ids.at(1)});
    }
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

QString adminSettingsDocumentPath(AdminSettingsDocument document)
{
    using D = AdminSettingsDocument;
    switch (document) {
    case D::general:
        return u"/api/v1/settings/general"_s;
    case D::storefrontSetup:
        return u"/api/v1/settings/storefront-setup"_s;
    case D::pos:
        return u"/api/v1/settings/pos"_s;
    case D::checkout:
        return u"/api/v1/settings/checkout"_s;
    case D::orders:
        return u"/api/v1/settings/orders"_s;
    case D::payment:
        return u"/api/v1/settings/payment"_s;
    case D::seo:
        return u"/api/v1/settings/seo"_s;
    case D::menu:
        return u"/api/v1/settings/menu"_s;
    case D::notifications:
        return u"/api/v1/settings/notifications"_s;
    case D::abandonedCart:
        return u"/api/v1/settings/abandoned-cart"_s;
    case D::tax:
        return u"/api/v1/tax/settings"_s;
    case D::inventory:
        return u"/api/v1/inventory/settings"_s;
    case D::aiImages:
        return u"/api/v1/ai-images/settings"_s;
    }
    throw std::invalid_argument("Unknown settings document.");
}

QString adminSettingsRecordListPath(AdminSettingsRecord record,
                                    const AdminSettingsRecordIds &parentIds)
{
    return adminSettingsBuildPath(&adminSettingsRecordPaths(record).list, parentIds);
}

QString adminSettingsRecordPath(AdminSettingsRecord record, const AdminSettingsRecordIds &ids)
{
    return adminSettingsBuildPath(adminSettingsRecordPaths(record).member, ids);
}

AdminSettingsApi::AdminSettingsApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

Json AdminSettingsApi::body(HttpResponse response)
{
    Json answer = std::move(response.body);
    if (answer.is_object())
        return answer;
    if (answer.is_null())
        return Json::object();
    return Json{{"data", std::move(answer)}};
}

RequestOptions AdminSettingsApi::options(const AdminSettingsToken &elevatedToken)
{
    RequestOptions options;
    if (elevatedToken && !elevatedToken->isEmpty())
        options.headers.insert("Authorization", "Bearer " + elevatedToken->toUtf8());
    return options;
}

void AdminSettingsApi::flattenIntoForm(MultipartForm &form, const Json &value,
                                       const QString &prefix)
{
    if (value.is_object()) {
        for (const auto &[key, entry] : value.items()) {
            const QString name = QString::fromStdString(key);
            flattenIntoForm(form, entry, prefix.isEmpty() ? name : prefix + u'[' + name + u']');
        }
        return;
    }
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            flattenIntoForm(form, value[i], prefix + u'[' + QString::number(i) + u']');
        return;
    }
    if (prefix.isEmpty())
        return;
    if (value.is_null())
        form.addField(prefix, QString());
    else if (value.is_string())
        form.addField(prefix, QString::fromStdString(value.get<std::string>()));
    else
        form.addField(prefix, QString::fromStdString(value.dump()));
}

QCoro::Task<Json> AdminSettingsApi::get(QString path, AdminSettingsQuery query)
{
    auto call = getJson(m_client, std::move(path), &AdminSettingsApi::body, std::move(query));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::post(QString path, AdminSettingsToken elevatedToken,
                                         std::optional<Json> data)
{
    auto call = postJson(m_client, std::move(path), RequestBody(std::move(data)),
                         &AdminSettingsApi::body, options(elevatedToken));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::postForm(QString path, AdminSettingsToken elevatedToken,
                                             MultipartForm form)
{
    RequestOptions sent = options(elevatedToken);
    sent.contentType = form.contentType();
    auto call = postJson(m_client, std::move(path), std::move(form), &AdminSettingsApi::body,
                         std::move(sent));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::put(QString path, Json data, AdminSettingsToken elevatedToken)
{
    auto call = putJson(m_client, std::move(path), std::move(data), &AdminSettingsApi::body,
                        options(elevatedToken));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::putForm(QString path, MultipartForm form,
                                            AdminSettingsToken elevatedToken)
{
    auto call = putJson(m_client, std::move(path), std::move(form), &AdminSettingsApi::body,
                        options(elevatedToken));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::del(QString path, AdminSettingsToken elevatedToken)
{
    auto call =
        deleteJson(m_client, std::move(path), {}, &AdminSettingsApi::body, options(elevatedToken));
    co_return co_await std::move(call);
}

// ---- the settings documents ----

QCoro::Task<Json> AdminSettingsApi::getDocument(AdminSettingsDocument document)
{
    return get(adminSettingsDocumentPath(document));
}

QCoro::Task<Json> AdminSettingsApi::updateDocument(AdminSettingsDocument document, Json settings,
                                                   AdminSettingsToken elevatedToken)
{
    return put(adminSettingsDocumentPath(document), std::move(settings), std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::getAiImageStyles()
{
    return get(u"/api/v1/ai-images/styles"_s);
}

QCoro::Task<Json> AdminSettingsApi::composeAiImageFromReference(QString productId,
                                                                AiComposeFromReference request)
{
    const QString path = ApiConstants::aiImageProductComposeFromReference(productId);
    auto call = postJson(m_client, path, composeBody(request), &AdminSettingsApi::body);
    co_return co_await std::move(call);
}

// ---- the records ----

QCoro::Task<Json> AdminSettingsApi::listRecords(AdminSettingsRecord record,
                                                AdminSettingsRecordIds parentIds,
                                                AdminSettingsQuery query)
{
    const QString path = adminSettingsRecordListPath(record, parentIds);
    co_return co_await get(path, std::move(query));
}

QCoro::Task<Json> AdminSettingsApi::getRecord(AdminSettingsRecord record,
                                              AdminSettingsRecordIds ids)
{
    const QString path = adminSettingsRecordPath(record, ids);
    co_return co_await get(path);
}

QCoro::Task<Json> AdminSettingsApi::createRecord(AdminSettingsRecord record,
                                                 AdminSettingsRecordIds parentIds, Json body,
                                                 AdminSettingsToken elevatedToken,
                                                 QString idempotencyKey)
{
    const QString path = adminSettingsRecordListPath(record, parentIds);
    co_return co_await postKeyed(path, std::move(body), std::move(elevatedToken),
                                 std::move(idempotencyKey));
}

QCoro::Task<Json> AdminSettingsApi::updateRecord(AdminSettingsRecord record,
                                                 AdminSettingsRecordIds ids, Json body,
                                                 AdminSettingsToken elevatedToken)
{
    const QString path = adminSettingsRecordPath(record, ids);
    co_return co_await put(path, std::move(body), std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::deleteRecord(AdminSettingsRecord record,
                                                 AdminSettingsRecordIds ids,
                                                 AdminSettingsToken elevatedToken)
{
    const QString path = adminSettingsRecordPath(record, ids);
    co_return co_await del(path, std::move(elevatedToken));
}

// ---- the sections' other calls ----

QCoro::Task<Json>
AdminSettingsApi::updateGeneralSettings(Json settings, std::optional<AdminSettingsUploadFile> logo,
                                        std::optional<AdminSettingsUploadFile> favicon,
                                        AdminSettingsToken elevatedToken)
{
    const QString path = adminSettingsDocumentPath(AdminSettingsDocument::general);
    if (!logo && !favicon)
        return put(path, std::move(settings), std::move(elevatedToken));
    MultipartForm form;
    flattenIntoForm(form, settings, QString());
    if (logo)
        form.addFile(u"logo"_s, logo->fileName, QByteArray(), logo->bytes);
    if (favicon)
        form.addFile(u"favicon"_s, favicon->fileName, QByteArray(), favicon->bytes);
    return putForm(path, std::move(form), std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::checkSlug(QString slug)
{
    return get(u"/api/v1/check-slug"_s, {{u"slug"_s, slug}});
}

QCoro::Task<Json> AdminSettingsApi::requestStorefrontDomain(QString domain,
                                                            AdminSettingsToken elevatedToken)
{
    return post(u"/api/v1/settings/storefront-setup/domain"_s, std::move(elevatedToken),
                Json{{"domain", domain.toStdString()}});
}

QCoro::Task<Json> AdminSettingsApi::verifyStorefrontDomain(AdminSettingsToken elevatedToken)
{
    return post(u"/api/v1/settings/storefront-setup/domain/verify"_s, std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::removeStorefrontDomain(AdminSettingsToken elevatedToken)
{
    return del(u"/api/v1/settings/storefront-setup/domain"_s, std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::getThemePresets()
{
    return get(u"/api/v1/themes/presets"_s);
}

QCoro::Task<Json> AdminSettingsApi::installThemePreset(QString presetKey, bool activate,
                                                       AdminSettingsToken elevatedToken,
                                                       QString idempotencyKey)
{
    RequestOptions sent = options(elevatedToken);
    if (!idempotencyKey.isEmpty())
        sent.headers.insert("Idempotency-Key", idempotencyKey.toUtf8());
    auto call =
        postJson(m_client, u"/api/v1/themes/install/preset"_s,
                 RequestBody(Json{{"preset", presetKey.toStdString()}, {"activate", activate}}),
                 &AdminSettingsApi::body, std::move(sent));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::listThemes()
{
    return get(u"/api/v1/themes"_s);
}

QCoro::Task<Json> AdminSettingsApi::activateTheme(QString themeId, AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::themeActivate(themeId);
    return post(path, std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::deleteTheme(QString themeId, AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::theme(themeId);
    return del(path, std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::getMenuSettings(std::optional<QString> themeId)
{
    AdminSettingsQuery query;
    if (themeId && !themeId->isEmpty())
        query.append({u"theme_id"_s, *themeId});
    return get(adminSettingsDocumentPath(AdminSettingsDocument::menu), std::move(query));
}

QCoro::Task<Json> AdminSettingsApi::getNotificationTypes()
{
    return get(u"/api/v1/settings/notifications/types"_s);
}

QCoro::Task<Json> AdminSettingsApi::getNotificationLogs(int page)
{
    return get(u"/api/v1/settings/notifications/logs"_s,
               {{u"page"_s, QString::number(page)}, {u"per_page"_s, u"25"_s}});
}

QCoro::Task<Json> AdminSettingsApi::deleteNotificationTemplate(QString templateKey,
                                                               AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::settingsNotificationTemplate(templateKey);
    co_return co_await del(path, std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::previewNotificationTemplate(Json request,
                                                                AdminSettingsToken elevatedToken)
{
    return post(u"/api/v1/settings/notifications/templates/preview"_s, std::move(elevatedToken),
                std::move(request));
}

QCoro::Task<Json> AdminSettingsApi::sendTestNotification(Json request,
                                                         AdminSettingsToken elevatedToken)
{
    return post(u"/api/v1/settings/notifications/test"_s, std::move(elevatedToken),
                std::move(request));
}

QCoro::Task<Json> AdminSettingsApi::getAbandonedCartStats()
{
    return get(u"/api/v1/settings/abandoned-cart/stats"_s);
}

QCoro::Task<Json> AdminSettingsApi::processAbandonedCarts()
{
    return post(u"/api/v1/settings/abandoned-cart/process"_s, std::nullopt);
}

QCoro::Task<Json> AdminSettingsApi::listAbandonedCarts(AdminSettingsQuery query)
{
    return get(u"/api/v1/carts/abandoned"_s, std::move(query));
}

QCoro::Task<Json> AdminSettingsApi::listSocialAccounts()
{
    return get(u"/api/v1/settings/social-accounts"_s);
}

QCoro::Task<Json> AdminSettingsApi::listMetaPosts(AdminSettingsQuery query)
{
    return get(u"/api/v1/integrations/meta/posts"_s, std::move(query));
}

QCoro::Task<Json> AdminSettingsApi::startMetaConnection(AdminSettingsToken elevatedToken)
{
    RequestOptions sent = options(elevatedToken);
    sent.extra[kLogSecretKeysFlag] = Json::array({"authorization_url", "state"});
    auto call = getJson(m_client, u"/api/v1/integrations/meta/connect"_s, &AdminSettingsApi::body,
                        {{u"client"_s, u"native"_s}}, std::move(sent));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::getMetaConnectionStatus(QString state)
{
    const QString path = kMetaConnectionPath(state);
    RequestOptions sent;
    sent.extra[kLogSecretSegmentsFlag] = Json::array({state.toStdString()});
    auto call = getJson(m_client, path, &AdminSettingsApi::body, {}, std::move(sent));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::selectMetaPages(Json choice, AdminSettingsToken elevatedToken)
{
    return post(u"/api/v1/integrations/meta/select-pages"_s, std::move(elevatedToken),
                std::move(choice));
}

QCoro::Task<Json> AdminSettingsApi::listCurrencies()
{
    return get(u"/api/v1/currencies"_s);
}

QCoro::Task<Json> AdminSettingsApi::setDefaultStoreCurrency(QString currencyCode,
                                                            AdminSettingsToken elevatedToken)
{
    return post(u"/api/v1/currencies/store/default"_s, std::move(elevatedToken),
                Json{{"currency_code", currencyCode.toStdString()}});
}

QCoro::Task<Json> AdminSettingsApi::getInventoryLocationLevels(QString locationId)
{
    const QString path = ApiConstants::inventoryByLocation(locationId);
    co_return co_await get(path, {{u"per_page"_s, u"100"_s}, {u"status"_s, u"all"_s}});
}

QCoro::Task<Json> AdminSettingsApi::getCurrentStaff()
{
    return get(u"/api/v1/staff/current"_s);
}

QCoro::Task<Json> AdminSettingsApi::setStaffPin(QString staffId, QString pin,
                                                AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::staffPin(staffId);
    co_return co_await put(path, Json{{"pin", pin.toStdString()}}, std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::removeStaffPin(QString staffId,
                                                   AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::staffPin(staffId);
    co_return co_await del(path, std::move(elevatedToken));
}

QCoro::Task<Json> AdminSettingsApi::postKeyed(QString path, Json body,
                                              AdminSettingsToken elevatedToken,
                                              QString idempotencyKey)
{
    RequestOptions sent = options(elevatedToken);
    if (!idempotencyKey.isEmpty())
        sent.headers.insert(kIdempotencyKeyHeader, idempotencyKey.toUtf8());
    auto call = postJson(m_client, path, RequestBody(std::move(body)), &AdminSettingsApi::body,
                         std::move(sent));
    co_return co_await std::move(call);
}

QCoro::Task<Json> AdminSettingsApi::getPosAppConfig()
{
    return get(u"/api/v1/pos/app-config"_s);
}

QCoro::Task<Json> AdminSettingsApi::getBarcodeSettings()
{
    return get(u"/api/v1/pos/app-config/barcode-settings"_s);
}

QCoro::Task<Json> AdminSettingsApi::resetReceiptSettings()
{
    return post(u"/api/v1/pos/app-config/receipt-settings/reset"_s, std::nullopt);
}

} // namespace kelvra
