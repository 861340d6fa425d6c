#pragma once
// The retail backend's store administration settings: every section's documents and writes,
// the point-of-sale settings, and the image generation settings with the product photo
// composition.
//
// Thin: a call builds its path (ids through the path table, one encoded segment each), query
// and body, sends it and hands back the answer as an object (see `body`); nothing is caught.
// A write may carry a step-up token, which then replaces the session's bearer on that one
// request; an empty token counts as none.

#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;
class MultipartForm;
struct HttpResponse;
struct RequestOptions;

// A list call's query, sent as given.
using AdminSettingsQuery = QList<QPair<QString, QString>>;
// A step-up token for one write; none or empty: the session's own bearer.
using AdminSettingsToken = std::optional<QString>;

// A file sent in a settings form.
struct AdminSettingsUploadFile {
    QString fileName;
    QByteArray bytes;
    bool operator==(const AdminSettingsUploadFile &) const = default;
};

// What a product photo composition is made from: one inspiration photo and one photo of the
// product, each as a file, an image of the product or an address; an empty text is not sent.
struct AiComposeFromReference {
    std::optional<QString> aspectRatio;
    std::optional<QString> background;
    std::optional<QString> customPrompt;
    std::optional<AdminSettingsUploadFile> productFile;
    std::optional<QString> productImageId;
    std::optional<QString> productUrl;
    std::optional<AdminSettingsUploadFile> referenceFile;
    std::optional<QString> referenceImageId;
    std::optional<QString> referenceUrl;
};

// The settings documents, each read (GET) and written (PUT) at one path of its own.
enum class AdminSettingsDocument {
    general,
    storefrontSetup,
    pos,
    checkout,
    orders,
    payment,
    seo,
    menu,
    notifications,
    abandonedCart,
    tax,
    inventory,
    aiImages,
};
// The document's path: "/api/v1/settings/general", "/api/v1/tax/settings", ...
QString adminSettingsDocumentPath(AdminSettingsDocument document);

// The records the sections keep one at a time: each kind has a list path, where a new record
// is posted, and a path of each record below it (a shipping rate's below its zone's).
enum class AdminSettingsRecord {
    storefrontPage,
    taxRate,
    shippingZone,
    shippingRate,
    inventoryLocation,
    staff,
    storeCurrency,
    metaAccount,
    redirect,
};
// The ids on a record's path, outermost first ({rateId}, {zoneId, rateId}); a list takes the
// ids of the record it lies under, none for most.
using AdminSettingsRecordIds = QList<QString>;
// The kind's list path and a record's path; every id becomes one encoded segment. A wrong count
// of ids, or a record path of a kind without one (redirects), throws std::invalid_argument.
QString adminSettingsRecordListPath(AdminSettingsRecord record,
                                    const AdminSettingsRecordIds &parentIds = {});
QString adminSettingsRecordPath(AdminSettingsRecord record, const AdminSettingsRecordIds &ids);

class AdminSettingsApi {
public:
    explicit AdminSettingsApi(std::shared_ptr<ApiClient> client);

    // GET the document: an object body as is, another non-null body as {"data": body}, no body
    // as an empty object. Failures are the client's.
    QCoro::Task<Json> getDocument(AdminSettingsDocument document);
    // PUT the changed document; a step-up token, when not empty, authorises this one request.
    // The answer as getDocument gives it.
    QCoro::Task<Json> updateDocument(AdminSettingsDocument document, Json settings,
                                     AdminSettingsToken elevatedToken = std::nullopt);

    // GET "/api/v1/ai-images/styles", the body as getDocument gives it.
    QCoro::Task<Json> getAiImageStyles();
    // POST ".../ai-images/products/{id}/compose-from-reference", always asking for the work to
    // run in the background: a JSON body without files, else a multipart form. The body as
    // getDocument gives it.
    QCoro::Task<Json> composeAiImageFromReference(QString productId,
                                                  AiComposeFromReference request);

    // A record kind's calls, at the paths above; a path that cannot be built fails the call
    // before anything is sent. A non-empty `idempotencyKey` goes as the Idempotency-Key header,
    // so a create sent again after an uncertain answer or a refused approval makes one record.
    QCoro::Task<Json> listRecords(AdminSettingsRecord record, AdminSettingsRecordIds parentIds = {},
                                  AdminSettingsQuery query = {});
    QCoro::Task<Json> getRecord(AdminSettingsRecord record, AdminSettingsRecordIds ids);
    QCoro::Task<Json> createRecord(AdminSettingsRecord record, AdminSettingsRecordIds parentIds,
                                   Json body, AdminSettingsToken elevatedToken = std::nullopt,
                                   QString idempotencyKey = QString());
    QCoro::Task<Json> updateRecord(AdminSettingsRecord record, AdminSettingsRecordIds ids,
                                   Json body, AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> deleteRecord(AdminSettingsRecord record, AdminSettingsRecordIds ids,
                                   AdminSettingsToken elevatedToken = std::nullopt);

    // The other calls of the sections. Every call answers the body as `body` reads it.
    // The general document with its pictures: JSON without files; else a form: the settings
    // flattened into text fields, then "logo", then "favicon".
    QCoro::Task<Json> updateGeneralSettings(Json settings,
                                            std::optional<AdminSettingsUploadFile> logo,
                                            std::optional<AdminSettingsUploadFile> favicon,
                                            AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> checkSlug(QString slug);
    QCoro::Task<Json> requestStorefrontDomain(QString domain,
                                              AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> verifyStorefrontDomain(AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> removeStorefrontDomain(AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> getThemePresets();
    // {"preset", "activate"}; a non-empty `idempotencyKey` goes as "Idempotency-Key", so a
    // press repeated after an uncertain answer or a refused approval installs once.
    QCoro::Task<Json> installThemePreset(QString presetKey, bool activate,
                                         AdminSettingsToken elevatedToken = std::nullopt,
                                         QString idempotencyKey = {});
    // GET "/api/v1/themes": the store's installed themes under "data".
    QCoro::Task<Json> listThemes();
    QCoro::Task<Json> activateTheme(QString themeId,
                                    AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> deleteTheme(QString themeId, AdminSettingsToken elevatedToken = std::nullopt);
    // The theme editor's documents and writes. Every theme and section id is one encoded
    // segment; the answer is read as `body` gives it.
    QCoro::Task<Json> getTheme(QString themeId);
    QCoro::Task<Json> listThemeSections(QString themeId);
    QCoro::Task<Json> getThemeSectionTypes();
    QCoro::Task<Json> getThemeEditorSchema();
    QCoro::Task<Json> updateTheme(QString themeId, Json body,
                                  AdminSettingsToken elevatedToken = std::nullopt);
    // A non-empty key goes as the Idempotency-Key header, so a section added again after an
    // uncertain answer or a refused approval is added once.
    QCoro::Task<Json> createThemeSection(QString themeId, Json section,
                                         AdminSettingsToken elevatedToken = std::nullopt,
                                         QString idempotencyKey = QString());
    QCoro::Task<Json> updateThemeSection(QString themeId, QString sectionId, Json body,
                                         AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> deleteThemeSection(QString themeId, QString sectionId,
                                         AdminSettingsToken elevatedToken = std::nullopt);
    // {"sections": [{"id", "position"}...]} in the new order.
    QCoro::Task<Json> reorderThemeSections(QString themeId, Json sections,
                                           AdminSettingsToken elevatedToken = std::nullopt);
    // {"page_type": page}.
    QCoro::Task<Json> seedThemeDefaults(QString themeId, QString pageType,
                                        AdminSettingsToken elevatedToken = std::nullopt);
    // A form whose one part "image" is the file.
    QCoro::Task<Json> uploadThemeImage(QString themeId, AdminSettingsUploadFile file,
                                       AdminSettingsToken elevatedToken = std::nullopt);
    // A form of "font" (the file), "family", "weight" and "style".
    QCoro::Task<Json> uploadThemeFont(QString themeId, AdminSettingsUploadFile file,
                                      AdminSettingsToken elevatedToken, QString family,
                                      QString style, QString weight);
    // GET ".../settings/menu/destinations" with "type", "search" and "page".
    QCoro::Task<Json> getMenuDestinations(int page, QString search, QString type,
                                          AdminSettingsToken elevatedToken = std::nullopt);
    // GET the theme's "/preview-url" with "page": a signed link of that page under
    // "data"."url" (the theme editor's live preview).
    QCoro::Task<Json> getThemePreviewUrl(QString themeId, QString page,
                                         AdminSettingsToken elevatedToken = std::nullopt);
    // The menu document; "theme_id" only when a non-empty one is given.
    QCoro::Task<Json> getMenuSettings(std::optional<QString> themeId = std::nullopt);
    QCoro::Task<Json> getNotificationTypes();
    // "page" then "per_page" 25.
    QCoro::Task<Json> getNotificationLogs(int page);
    QCoro::Task<Json> deleteNotificationTemplate(QString templateKey,
                                                 AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> previewNotificationTemplate(Json request,
                                                  AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> sendTestNotification(Json request,
                                           AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> getAbandonedCartStats();
    // No body and never a step-up token.
    QCoro::Task<Json> processAbandonedCarts();
    QCoro::Task<Json> listAbandonedCarts(AdminSettingsQuery query);
    QCoro::Task<Json> listSocialAccounts();
    QCoro::Task<Json> listMetaPosts(AdminSettingsQuery query);
    // The Meta integration's writes and its sign-in. GET ".../meta/connect" with "client"
    // "native": the sign-in address and its "state", both hidden in the request log.
    QCoro::Task<Json> startMetaConnection(AdminSettingsToken elevatedToken = std::nullopt);
    // GET ".../meta/connections/{state}", never with a step-up token; the state is one encoded
    // segment and shows as the marker in the request log.
    QCoro::Task<Json> getMetaConnectionStatus(QString state);
    // POST ".../meta/select-pages" with {"connection_id", "pages": [{"id", "type"}]}.
    QCoro::Task<Json> selectMetaPages(Json choice, AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> listCurrencies();
    QCoro::Task<Json> setDefaultStoreCurrency(QString currencyCode,
                                              AdminSettingsToken elevatedToken = std::nullopt);
    // "per_page" 100 then "status" "all".
    QCoro::Task<Json> getInventoryLocationLevels(QString locationId);
    QCoro::Task<Json> getCurrentStaff();
    QCoro::Task<Json> setStaffPin(QString staffId, QString pin,
                                  AdminSettingsToken elevatedToken = std::nullopt);
    QCoro::Task<Json> removeStaffPin(QString staffId,
                                     AdminSettingsToken elevatedToken = std::nullopt);

    QCoro::Task<Json> getPosAppConfig();
    QCoro::Task<Json> getBarcodeSettings();
    // No body and never a step-up token.
    QCoro::Task<Json> resetReceiptSettings();

    // The answer as an object: an object as is, none as an empty object, anything else (a
    // list, a text, a number) as {"data": it}.
    static Json body(HttpResponse response);

private:
    QCoro::Task<Json> get(QString path, AdminSettingsQuery query = {});
    QCoro::Task<Json> post(QString path, AdminSettingsToken elevatedToken,
                           std::optional<Json> data = std::nullopt);
    QCoro::Task<Json> postForm(QString path, AdminSettingsToken elevatedToken, MultipartForm form);
    QCoro::Task<Json> postKeyed(QString path, Json body, AdminSettingsToken elevatedToken,
                                QString idempotencyKey);
    QCoro::Task<Json> put(QString path, Json data, AdminSettingsToken elevatedToken);
    QCoro::Task<Json> putForm(QString path, MultipartForm form, AdminSettingsToken elevatedToken);
    QCoro::Task<Json> del(QString path, AdminSettingsToken elevatedToken);
    // The one header a non-empty token adds; the client keeps adding the store header.
    static RequestOptions options(const AdminSettingsToken &elevatedToken);
    // Adds a value tree as text fields: map keys as "prefix[key]", list items as "prefix[i]",
    // null as an empty text, booleans as "true"/"false"; empty maps and lists add nothing.
    static void flattenIntoForm(MultipartForm &form, const Json &value, const QString &prefix);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
