#pragma once
// The restaurant backend's image sources for menu items: an uploaded picture file
// (`FileUploadApi`) and pictures made by the backend's image generator (`AiApi`). Both hand
// back the answer body as a map; the caller finds the address in it. Each call carries its own
// "Idempotency-Key", so a transport resend makes one picture, not two.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class AiApi {
public:
    explicit AiApi(std::shared_ptr<ApiClient> client);

    // POST {"prompt", "style"}; an empty map for an empty answer.
    QCoro::Task<Json> generateImage(QString prompt, QString style);
    // POST without a body, from the item as the backend holds it.
    QCoro::Task<Json> generateMenuItemImage(QString menuItemId);

private:
    std::shared_ptr<ApiClient> m_client;
};

class FileUploadApi {
public:
    explicit FileUploadApi(std::shared_ptr<ApiClient> client);

    // One multipart part "file": `bytes` when given, else the file at `filePath`, under
    // `fileName` (the path's base name when empty). Throws AppException when the file cannot
    // be read.
    QCoro::Task<Json> uploadImage(std::optional<QByteArray> bytes, QString filePath,
                                  QString fileName);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
