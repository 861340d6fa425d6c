#pragma once
// The food-safety page's holder: the four logs read side by side and replaced together (one
// failure keeps all four as they were), and the two writes, each followed by a full reload.

#include "data/models/restaurant/food_safety_records.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class FoodSafetyRepository;

struct FoodSafetyState {
    QList<FoodSafetyTemperature> temperatures;
    QList<FoodSafetyChecklist> checklists;
    QList<FoodSafetyBatch> batches;
    // Those expiring within the next seven days.
    QList<FoodSafetyBatch> expiring;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;
    bool operator==(const FoodSafetyState &) const = default;
};

// One piece of equipment the readings name, for "Log Temp" to offer by name.
struct FoodSafetyEquipment {
    QString id;
    QString name;
    bool operator==(const FoodSafetyEquipment &) const = default;
};
// Each "equipment_id" of the readings once, named by its reading's title, in name order (case
// ignored); readings without an id offer nothing.
QList<FoodSafetyEquipment> foodSafetyEquipment(const QList<FoodSafetyTemperature> &readings);
// A typed reading, blanks around it ignored: a plain decimal number ("-18", "3.5"); none for
// anything else, "inf" and "nan" among them.
std::optional<double> foodSafetyTypedTemperature(const QString &typed);

class FoodSafetyNotifier final : public Notifier<FoodSafetyState> {
public:
    explicit FoodSafetyNotifier(std::shared_ptr<FoodSafetyRepository> repository);

    QCoro::Task<> load();
    // True once the write went through, also when the reload after it failed.
    QCoro::Task<bool> quarantineBatch(QString batchId, QString reason);
    QCoro::Task<bool> logTemperature(QString equipmentId, std::optional<QString> note,
                                     double temperature);
    void clearError();
    // The clear-all: back to the initial state; nothing under way lands any more.
    void forget();

private:
    using Write = std::function<QCoro::Task<>(FoodSafetyRepository &)>;
    QCoro::Task<bool> write(Write call);

    std::shared_ptr<FoodSafetyRepository> m_repository;
    LatestLoad m_loads;
};

extern const NotifierProvider<FoodSafetyNotifier> foodSafetyProvider;

} // namespace kelvra
