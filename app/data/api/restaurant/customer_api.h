#pragma once
// The restaurant's customer book: one page of a search, and a new customer. Customers travel
// as the backend's JSON maps; keys not read here pass through untouched.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class CustomerApi {
public:
    explicit CustomerApi(std::shared_ptr<ApiClient> client);

    static QString customersPath() { return QStringLiteral("/api/v1/customers"); }

    // GET one page: "search" only when the text is not empty, "page" only when given, and
    // "per_page". The body as sent, an empty map for an empty body.
    QCoro::Task<Json> list(int perPage, std::optional<QString> search = std::nullopt,
                           std::optional<int> page = std::nullopt);

    // POST a customer. A text "name" is not sent: unless "first_name" is given it is split at
    // runs of white space into "first_name" (the first word) and "last_name" (the rest).
    QCoro::Task<Json> create(Json body);

    // The body `create` sends for `body`.
    static Json createBody(Json body);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
