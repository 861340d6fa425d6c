#pragma once
// The restaurant's food-safety logs: temperature readings, HACCP checklists, tracked batches
// and those expiring within a week, and the two writes (a reading, a batch's quarantine). The
// paths name no restaurant: the restaurant client sends the selected one. Each call returns
// the answer's body (an empty object for none or for anything that is no object) and lets
// failures through.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class FoodSafetyApi {
public:
    explicit FoodSafetyApi(std::shared_ptr<ApiClient> client);

    static QString temperaturesPath() { return QStringLiteral("/api/v1/food-safety/temperatures"); }
    static QString checklistsPath() { return QStringLiteral("/api/v1/food-safety/checklists"); }
    static QString batchesPath() { return QStringLiteral("/api/v1/food-safety/batches"); }
    static QString expiringPath() { return QStringLiteral("/api/v1/food-safety/batches/expiring"); }
    // The window of "expiring": the next seven days.
    static constexpr int expiringDays = 7;

    QCoro::Task<Json> listTemperatures();
    QCoro::Task<Json> listChecklists();
    QCoro::Task<Json> listBatches();
    QCoro::Task<Json> expiringBatches();
    // {"reason"}.
    QCoro::Task<Json> quarantineBatch(QString batchId, QString reason);
    // {"equipment_id", "temperature", "note" (only with one)}: a whole temperature goes as a
    // JSON integer, any other as a decimal.
    QCoro::Task<Json> logTemperature(QString equipmentId, std::optional<QString> note,
                                     double temperature);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
