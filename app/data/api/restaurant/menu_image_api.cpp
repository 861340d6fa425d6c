#include "data/api/restaurant/menu_image_api.h"

#include "data/api/api_client.h"
#include "data/api/multipart_form.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Json menuImageAnswerMap(const Json &body)
{
    return body.is_object() ? body : Json::object();
}

QByteArray menuImageContentType(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"png"_s)
        return "image/png";
    if (suffix == u"webp"_s)
        return "image/webp";
    if (suffix == u"jpg"_s || suffix == u"jpeg"_s)
        return "image/jpeg";
    return "application/octet-stream";
}

} // namespace

AiApi::AiApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> AiApi::suggestions()
{
    const HttpResponse response = co_await m_client->get(u"/api/v1/ai/suggestions"_s);
    co_return menuImageAnswerMap(response.body);
}

QCoro::Task<Json> AiApi::insights()
{
    const HttpResponse response = co_await m_client->get(u"/api/v1/ai/insights"_s);
    co_return menuImageAnswerMap(response.body);
}

QCoro::Task<Json> AiApi::dismissInsight(QString insightId)
{
    const QString path = RestaurantApiEndpoints::aiInsightDismiss(insightId);
    auto sending = m_client->post(path, Json::object(), newIdempotentWriteOptions());
    const HttpResponse response = co_await std::move(sending);
    co_return menuImageAnswerMap(response.body);
}

QCoro::Task<Json> AiApi::chat(QString message, std::optional<QString> conversationId)
{
    Json body = Json::object();
    body["message"] = message.toStdString();
    if (conversationId)
        body["conversation_id"] = conversationId->toStdString();
    auto sending = m_client->post(u"/api/v1/ai/chat"_s, body, newIdempotentWriteOptions());
    const HttpResponse response = co_await std::move(sending);
    co_return menuImageAnswerMap(response.body);
}

QCoro::Task<Json> AiApi::generateImage(QString prompt, QString style)
{
    Json body = Json::object();
    body["prompt"] = prompt.toStdString();
    body["style"] = style.toStdString();
    auto sending =
        m_client->post(u"/api/v1/ai/images/generate"_s, body, newIdempotentWriteOptions());
    const HttpResponse response = co_await std::move(sending);
    co_return menuImageAnswerMap(response.body);
}

QCoro::Task<Json> AiApi::generateMenuItemImage(QString menuItemId)
{
    const QString path = RestaurantApiEndpoints::aiImagesMenuItem(menuItemId);
    auto sending = m_client->post(path, {}, newIdempotentWriteOptions());
    const HttpResponse response = co_await std::move(sending);
    co_return menuImageAnswerMap(response.body);
}

FileUploadApi::FileUploadApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> FileUploadApi::uploadImage(std::optional<QByteArray> bytes, QString filePath,
                                             QString fileName)
{
    const QString name = fileName.isEmpty() ? QFileInfo(filePath).fileName() : fileName;
    QByteArray content;
    if (bytes) {
        content = *bytes;
    } else {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw AppException(u"Could not read %1: %2"_s.arg(name, file.errorString()));
        content = file.readAll();
    }
    MultipartForm form;
    form.addFile(u"file"_s, name, menuImageContentType(name), std::move(content));
    auto sending = m_client->post(u"/api/v1/files/menu-images"_s, std::move(form),
                                  newIdempotentWriteOptions());
    const HttpResponse response = co_await std::move(sending);
    co_return menuImageAnswerMap(response.body);
}

} // namespace kelvra
