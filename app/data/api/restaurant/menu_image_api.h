#pragma once
// The restaurant backend's assistant and image sources for menu items: the assistant's chat,
// insights and suggestions and the pictures made by its image generator (`AiApi`), and an
// uploaded picture file (`FileUploadApi`). Every call hands back the answer body as a map (an
// empty one for an empty answer); the caller reads it. Each write carries its own
// "Idempotency-Key", so a transport resend makes one picture or reply, not two.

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

    // GET, no query.
    QCoro::Task<Json> suggestions();
    QCoro::Task<Json> insights();
    // POST {} to the insight's dismiss path.
    QCoro::Task<Json> dismissInsight(QString insightId);
    // POST {"message", "conversation_id"}; the id only when a conversation is held.
    QCoro::Task<Json> chat(QString message, std::optional<QString> conversationId);
    // POST {"prompt", "style"}.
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
