#pragma once
// The food-safety logs between their client and their holder: the four lists read into their
// records and the two writes passed through.

#include "data/api/restaurant/food_safety_api.h"
#include "data/models/restaurant/food_safety_records.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

struct FoodSafetyLogs {
    QList<FoodSafetyTemperature> temperatures;
    QList<FoodSafetyChecklist> checklists;
    QList<FoodSafetyBatch> batches;
    QList<FoodSafetyBatch> expiring;
    bool operator==(const FoodSafetyLogs &) const = default;
};

class FoodSafetyRepository {
public:
    explicit FoodSafetyRepository(std::shared_ptr<FoodSafetyApi> api);

    // The four lists asked side by side; one failure fails the whole.
    QCoro::Task<FoodSafetyLogs> logs();
    QCoro::Task<> quarantineBatch(QString batchId, QString reason);
    QCoro::Task<> logTemperature(QString equipmentId, std::optional<QString> note,
                                 double temperature);

private:
    std::shared_ptr<FoodSafetyApi> m_api;
};

extern const Provider<std::shared_ptr<FoodSafetyRepository>> foodSafetyRepositoryProvider;

} // namespace kelvra
