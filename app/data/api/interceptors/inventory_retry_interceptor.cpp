#include "data/api/interceptors/inventory_retry_interceptor.h"

#include "data/api/http_connection.h"
#include "data/api/interceptors/request_headers.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QUuid>

#include <stdexcept>

namespace kelvra {

namespace {

constexpr char kStorageKeyExtra[] = "inventoryRetryStorageKey";

Json headerOrNull(const HttpRequest &request, const QByteArray &name)
{
    if (!request.headers.contains(name.toLower()))
        return nullptr;
    return request.header(name).toStdString();
}

Json textOrNull(const std::optional<QString> &value)
{
    if (!RequestHeaders::counts(value))
        return nullptr;
    return value->toStdString();
}

} // namespace

InventoryRetryInterceptor::InventoryRetryInterceptor(Ref &ref)
    : m_storage(ref)
{}

QString InventoryRetryInterceptor::persistFailedMessage()
{
    return QStringLiteral("Unable to persist the inventory retry key. No stock was submitted.");
}

QString InventoryRetryInterceptor::clearFailedMessage()
{
    return QStringLiteral("Inventory was saved but retry state could not be cleared. Refresh "
                          "inventory before another operation.");
}

bool InventoryRetryInterceptor::needsKey(const HttpRequest &request)
{
    if (request.method == "GET")
        return false;
    const Json &skip = json::member(request.extra, "skipInventoryRetry");
    if (skip.is_boolean() && skip.get<bool>())
        return false;
    // A plain prefix test: "/api/v1/inventory-counts" is a write too.
    return request.path.startsWith(QLatin1String("/api/v1/inventory")) ||
           request.path.startsWith(QLatin1String("/api/v1/stock-transfers"));
}

QByteArray InventoryRetryInterceptor::fingerprint(const HttpRequest &request,
                                                  const std::optional<QString> &userId,
                                                  const std::optional<QString> &staffId)
{
    if (request.multipart || request.urlEncoded)
        throw std::invalid_argument("a form cannot be written as JSON");
    const Json parts = Json::array({
        request.baseUrl.toString().toStdString(),
        headerOrNull(request, "X-Store-ID"),
        headerOrNull(request, "X-Store-Slug"),
        textOrNull(userId),
        textOrNull(staffId),
        request.method.toStdString(),
        request.path.toStdString(),
    });
    // Written as the list with the body as its last element, without copying the body in.
    // Strict: text that is not UTF-8 throws instead of being replaced.
    std::string text = parts.dump();
    text.pop_back();
    text += ',';
    text += request.body ? request.body->dump() : std::string("null");
    text += ']';
    return QByteArray::fromStdString(text);
}

QString InventoryRetryInterceptor::storageKey(const QByteArray &fingerprint)
{
    const QByteArray digest = QCryptographicHash::hash(fingerprint, QCryptographicHash::Sha256);
    return StorageKeys::inventoryRetry(QString::fromLatin1(digest.toHex()));
}

QCoro::Task<HttpRequest> InventoryRetryInterceptor::onRequest(HttpRequest request)
{
    if (!needsKey(request))
        co_return request;
    std::shared_ptr<SecureStorageService> storage = m_storage.secureStorage();
    // Whatever goes wrong here, the write must not go out without its key.
    try {
        co_await attachKey(std::move(storage), request);
        co_return std::move(request);
    } catch (...) {
        throw RequestFailure(request, FailureKind::Unknown, std::nullopt, std::current_exception(),
                             persistFailedMessage());
    }
}

QCoro::Task<> InventoryRetryInterceptor::attachKey(std::shared_ptr<SecureStorageService> storage,
                                                   HttpRequest &request)
{
    const std::optional<QString> userId = co_await storage->readRequired(StorageKeys::userId);
    const std::optional<QString> staffId = co_await storage->readRequired(StorageKeys::staffId);
    if (!RequestHeaders::counts(userId) && !RequestHeaders::counts(staffId))
        throw std::logic_error("Sign in before submitting inventory operations.");

    QString key;
    if (const Json &large = json::member(request.extra, kEncodeOnPoolFlag);
        large.is_boolean() && large.get<bool>()) {
        // A body of a whole sheet is read on the pool; the request waits here unchanged.
        auto making = runInThreadPool([&request, userId, staffId] {
            return storageKey(fingerprint(request, userId, staffId));
        });
        key = co_await std::move(making);
    } else {
        key = storageKey(fingerprint(request, userId, staffId));
    }
    std::optional<QString> idempotencyKey = co_await storage->readRequired(key);
    if (!RequestHeaders::counts(idempotencyKey))
        idempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    co_await storage->write(key, *idempotencyKey);

    if (request.header("Idempotency-Key").isEmpty())
        request.setHeader("Idempotency-Key", idempotencyKey->toUtf8());
    request.extra[kStorageKeyExtra] = key.toStdString();
}

QCoro::Task<> InventoryRetryInterceptor::onResponse(HttpResponse &response,
                                                    const HttpRequest &request)
{
    const Json &key = json::member(request.extra, kStorageKeyExtra);
    if (!key.is_string())
        co_return;
    const QString storageKey = json::textOf(key);
    // Copied before the first await: the request belongs to the caller's frame. Its body is
    // left out; the failure below is read for its answer.
    const HttpRequest sent = request.withoutJsonBody();
    std::shared_ptr<SecureStorageService> storage = m_storage.secureStorage();
    try {
        co_await storage->remove(storageKey);
    } catch (...) {
        throw RequestFailure(sent, FailureKind::Unknown, response, std::current_exception(),
                             clearFailedMessage());
    }
}

} // namespace kelvra
