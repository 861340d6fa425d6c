#pragma once
// Retail connection: every inventory and stock-transfer write carries an "Idempotency-Key"
// that is kept in secure storage under the request's fingerprint until the write succeeds,
// so a repeated attempt (after a time-out, no answer, any failure) sends the same key and
// cannot book stock twice. Serialising: two identical writes started together share a key.

#include "data/api/interceptor.h"
#include "data/api/interceptors/session_storage_access.h"

#include <QtCore/QString>

namespace kelvra {

class Ref;

class InventoryRetryInterceptor : public Interceptor {
public:
    explicit InventoryRetryInterceptor(Ref &ref);

    static QString persistFailedMessage();
    static QString clearFailedMessage();

    // True for writes the key applies to: not GET, not exempted, path under either prefix.
    static bool needsKey(const HttpRequest &request);
    // The compact JSON text the storage key is made from; throws when the body cannot be
    // written as JSON (a multipart form, text that is not UTF-8).
    static QByteArray fingerprint(const HttpRequest &request, const std::optional<QString> &userId,
                                  const std::optional<QString> &staffId);
    // "inventory_retry_" + lower-case hex SHA-256 of the fingerprint.
    static QString storageKey(const QByteArray &fingerprint);

    bool isSerialising() const override { return true; }
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;
    QCoro::Task<> onResponse(HttpResponse &response, const HttpRequest &request) override;

private:
    // `request` is onRequest's, changed in place.
    static QCoro::Task<> attachKey(std::shared_ptr<SecureStorageService> storage,
                                   HttpRequest &request);

    SessionStorageAccess m_storage;
};

} // namespace kelvra
