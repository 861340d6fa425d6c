#pragma once
// The restaurant backend's operational report: the report of a period, and one of its sections
// as a CSV file. The restaurant connection names the restaurant in "X-Restaurant-Id".

#include "data/models/restaurant/operational_report.h"
#include "foundation/state/provider.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

struct OperationalReportQuery {
    // "yyyy-MM-dd"; without dates the server reports the restaurant's current day.
    std::optional<QString> from;
    std::optional<QString> to;
    // An order type ("dine_in", "takeout", ...) and a server's id.
    std::optional<QString> type;
    std::optional<QString> serverId;
};

class RestaurantReportsApi {
public:
    explicit RestaurantReportsApi(std::shared_ptr<ApiClient> client);

    static QString noCsvMessage() { return QStringLiteral("The backend returned no CSV report."); }
    static QString notCsvMessage()
    {
        return QStringLiteral("The backend did not return a CSV report.");
    }

    // Read on the work pool; FormatException with the report's messages.
    QCoro::Task<OperationalReport> operational(OperationalReportQuery query);
    // The section's CSV bytes unchanged. A refusal whose JSON body says "message" is raised
    // again with that message.
    QCoro::Task<QByteArray> exportOperational(QString from, QString to, QString section,
                                              std::optional<QString> type,
                                              std::optional<QString> serverId);

private:
    std::shared_ptr<ApiClient> m_client;
};

// Made again when the restaurant client is replaced.
extern const Provider<std::shared_ptr<RestaurantReportsApi>> restaurantReportsApiProvider;

} // namespace kelvra
