#pragma once
// The retail backend's store administration settings, as far as the back-office shell asks
// them: whether the online store's setup is finished, the point-of-sale settings, and the
// image generation settings with the product photo composition.

#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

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

class AdminSettingsApi {
public:
    explicit AdminSettingsApi(std::shared_ptr<ApiClient> client);

    // GET "/api/v1/settings/storefront-setup": an object body as is, another non-null body
    // as {"data": body}, no body as an empty object. Failures are the client's.
    QCoro::Task<Json> getStorefrontSetup();

    // GET "/api/v1/settings/pos", the body as getStorefrontSetup gives it.
    QCoro::Task<Json> getPosSettings();
    // PUT "/api/v1/settings/pos" with the changed settings; a step-up token, when not empty,
    // authorises this one request. The body as getStorefrontSetup gives it.
    QCoro::Task<Json> updatePosSettings(Json settings,
                                        std::optional<QString> elevatedToken = std::nullopt);

    // GET "/api/v1/inventory/settings" (no step-up), the body as getStorefrontSetup gives it.
    QCoro::Task<Json> getInventorySettings();

    // GET "/api/v1/ai-images/settings" and "/api/v1/ai-images/styles", the body as
    // getStorefrontSetup gives it.
    QCoro::Task<Json> getAiImageSettings();
    QCoro::Task<Json> getAiImageStyles();
    // POST ".../ai-images/products/{id}/compose-from-reference", always asking for the work to
    // run in the background: a JSON body without files, else a multipart form. The body as
    // getStorefrontSetup gives it.
    QCoro::Task<Json> composeAiImageFromReference(QString productId,
                                                  AiComposeFromReference request);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
