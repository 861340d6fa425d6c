#pragma once
// The state of the floor plan setup page and its loads and writes. It talks to the restaurant
// backend directly (online only, no local copy): a load reads the plans, then the chosen plan's
// sections and tables; every write reloads the page when it succeeds and, succeeded or not,
// asks the floor state to reload so the live floor follows. Only the latest load started
// applies its answer. Answers that arrive after the page closed, or for a restaurant no longer
// selected, change nothing.

#include "data/api/restaurant/floor_plan_api.h"
#include "data/models/restaurant/floor_plan_model.h"
#include "features/restaurant/floor/state/floor_plan_editor_model.h"
#include "foundation/state/life_token.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

struct FloorPlanEditorState {
    QList<FloorPlanModel> plans;
    // Of the selected plan, in backend order.
    QList<FloorSectionModel> sections;
    QList<TableModel> tables;
    std::optional<QString> selectedPlanId;
    bool loading = false;
    bool saving = false;
    std::optional<QString> error;
    // Trimmed.
    QString searchQuery;
    std::optional<QString> sectionFilter;
};

class FloorPlanEditorController {
public:
    explicit FloorPlanEditorController(ProviderContainer &container);
    ~FloorPlanEditorController();
    FloorPlanEditorController(const FloorPlanEditorController &) = delete;
    FloorPlanEditorController &operator=(const FloorPlanEditorController &) = delete;

    const FloorPlanEditorState &state() const { return m_state; }
    // Called after every change of state().
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    std::optional<FloorPlanModel> activePlan() const;
    std::int64_t totalSeats() const;
    QList<FloorEditorTableGroup> tableGroups() const;

    QCoro::Task<> load();
    // Selects the plan and loads it (also when it is already selected).
    QCoro::Task<> selectPlan(QString planId);
    void clearError();
    void setSearchQuery(const QString &text);
    // A section chip: sets the filter, or clears it when it already is that section.
    void toggleSectionFilter(const QString &sectionId);
    void clearSectionFilter();

    // Each write answers true when its action succeeded. `key` is the dialog's idempotency key
    // for creates.
    QCoro::Task<bool> savePlan(std::optional<FloorPlanModel> existing, FloorPlanDraft draft,
                               QString key);
    QCoro::Task<bool> deletePlan(FloorPlanModel plan);
    QCoro::Task<bool> saveSection(std::optional<FloorSectionModel> existing,
                                  FloorSectionDraft draft, QString key);
    QCoro::Task<bool> deleteSection(FloorSectionModel section);
    QCoro::Task<bool> saveTable(std::optional<TableModel> existing, FloorTableDraft draft,
                                QString key);
    QCoro::Task<bool> deleteTable(TableModel table);
    QCoro::Task<bool> duplicateTable(TableModel table);
    // One create after another; the first failure ends the run, and only a full run reloads.
    // `keyBase` with the table's place in the run keys each create.
    QCoro::Task<bool> bulkAdd(FloorBulkAddDraft draft, QString keyBase);

    // Work this page started without waiting (the floor state's reload); tests wait on it.
    const TaskScope &tasks() const { return m_tasks; }

private:
    using Action = std::function<QCoro::Task<>(std::shared_ptr<FloorPlanApi>)>;
    // Saving on, the action, then a load; off again and the floor state asked to reload.
    QCoro::Task<bool> run(Action action);
    std::shared_ptr<FloorPlanApi> api() const;
    // After an action: reload on success, word a failure, end the saving; the action's result.
    QCoro::Task<bool> settle(LifeToken life, std::exception_ptr failure);
    bool stillFor(const LifeToken &life) const;
    void refreshFloorState();
    void changed();

    ProviderContainer &m_container;
    std::optional<QString> m_restaurantId;
    FloorPlanEditorState m_state;
    std::function<void()> m_onChanged;
    std::uint64_t m_loads = 0;
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
    TaskScope m_tasks;
};

} // namespace kelvra
