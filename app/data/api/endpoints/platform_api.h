#pragma once
// The retail backend's view of an account: the account's user record with its stores, store
// creation, the slug check and the options offered for a new store. Each gives the answer as
// it came; an answer without a body is a FormatException. The bearer token is added by the
// connection's steps.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// What a new store is made with; the optional members go into the body only when set.
struct NewStore {
    NewStore(QString name, QString slug, QString email)
        : name(std::move(name))
        , slug(std::move(slug))
        , email(std::move(email))
    {}

    QString name;
    QString slug;
    QString email;
    std::optional<QString> storeType;
    std::optional<QString> currency;
    std::optional<QString> timezone;
    std::optional<QString> country;

    Json toJson() const;
};

class PlatformApi {
public:
    explicit PlatformApi(std::shared_ptr<ApiClient> client);

    static QString userPath() { return QStringLiteral("/api/v1/platform/user"); }
    static QString checkSlugPath() { return QStringLiteral("/api/v1/platform/check-slug"); }
    static QString storesPath() { return QStringLiteral("/api/v1/platform/stores"); }
    static QString timezonesPath() { return QStringLiteral("/api/v1/platform/timezones"); }
    static QString currenciesPath() { return QStringLiteral("/api/v1/platform/currencies"); }

    QCoro::Task<Json> getUser();
    QCoro::Task<Json> checkSlug(QString slug);
    // The key is sent as "Idempotency-Key" when not empty, so a retried create makes one store.
    QCoro::Task<Json> createStore(NewStore store, QString idempotencyKey = {});
    QCoro::Task<Json> getTimezones();
    QCoro::Task<Json> getCurrencies();

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<PlatformApi>> platformApiProvider;

} // namespace kelvra
