#pragma once
// The restaurant backend's cash drawer resource as this terminal reads it: the drawer's
// configuration, its bills and coins, and the current drawer session of the restaurant or of
// one cash terminal with its reconciliation summary. Every call names the selected restaurant
// in "X-Restaurant-Id"; the restaurant client adds the bearer token and, once a terminal is
// stored on this device for that restaurant, "X-Cash-Terminal-Id". Answers are returned as
// decoded, the payload under "data" left to the caller; failures reach the caller unchanged.

#include "data/api/request_options.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class CashDrawerApi {
public:
    // `restaurantId`: the selected store's identifier, none when no store is selected.
    CashDrawerApi(std::shared_ptr<ApiClient> client, std::optional<QString> restaurantId);

    static QString configurationPath()
    {
        return QStringLiteral("/api/v1/cash-drawer/configuration");
    }
    static QString denominationsPath()
    {
        return QStringLiteral("/api/v1/cash-drawer/denominations");
    }
    static QString sessionPath() { return QStringLiteral("/api/v1/cash-drawer/session"); }

    const std::optional<QString> &restaurantId() const { return m_restaurantId; }

    // An answer without a body is a FormatException.
    QCoro::Task<Json> configuration();
    // An answer without a body reads as an empty object.
    QCoro::Task<Json> denominations();
    // "terminal_id" in the query only when a terminal is given. An answer without a body reads
    // as an empty object.
    QCoro::Task<Json> currentSession(std::optional<QString> terminalId = std::nullopt);

private:
    // "X-Restaurant-Id" of the selected restaurant, when one is selected.
    RequestOptions restaurantOptions() const;

    std::shared_ptr<ApiClient> m_client;
    std::optional<QString> m_restaurantId;
};

} // namespace kelvra
