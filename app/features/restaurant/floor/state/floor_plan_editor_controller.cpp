#include "features/restaurant/floor/state/floor_plan_editor_controller.h"

#include "data/api/restaurant/floor_plan_api_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include "data/api/uncertain_outcome.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// What a write says when the page outlived its restaurant (a store switch under it).
constexpr const char *kFloorEditorRestaurantChanged =
    "Bad state: The selected restaurant changed. Reopen Floor Plan Setup.";

} // namespace

FloorPlanEditorController::FloorPlanEditorController(ProviderContainer &container)
    : m_container(container)
    , m_restaurantId(container.read(selectedRestaurantIdProvider))
{}

FloorPlanEditorController::~FloorPlanEditorController()
{
    m_tasks.end();
}

std::optional<FloorPlanModel> FloorPlanEditorController::activePlan() const
{
    if (!m_state.selectedPlanId)
        return std::nullopt;
    for (const FloorPlanModel &plan : m_state.plans) {
        if (plan.id() == *m_state.selectedPlanId)
            return plan;
    }
    return std::nullopt;
}

std::int64_t FloorPlanEditorController::totalSeats() const
{
    std::int64_t seats = 0;
    for (const TableModel &table : m_state.tables)
        seats += table.seats();
    return seats;
}

QList<FloorEditorTableGroup> FloorPlanEditorController::tableGroups() const
{
    return floorEditorTableGroups(m_state.tables, m_state.sections, m_state.searchQuery,
                                  m_state.sectionFilter);
}

std::shared_ptr<FloorPlanApi> FloorPlanEditorController::api() const
{
    return m_container.read(floorPlanApiProvider);
}

bool FloorPlanEditorController::stillFor(const LifeToken &life) const
{
    // `this` is read only while the page lives.
    return life && m_container.read(selectedRestaurantIdProvider) == m_restaurantId;
}

void FloorPlanEditorController::changed()
{
    if (m_onChanged)
        m_onChanged();
}

void FloorPlanEditorController::clearError()
{
    m_state.error.reset();
    changed();
}

void FloorPlanEditorController::setSearchQuery(const QString &text)
{
    const QString query = text.trimmed();
    if (query == m_state.searchQuery)
        return;
    m_state.searchQuery = query;
    changed();
}

void FloorPlanEditorController::toggleSectionFilter(const QString &sectionId)
{
    if (m_state.sectionFilter == sectionId)
        m_state.sectionFilter.reset();
    else
        m_state.sectionFilter = sectionId;
    changed();
}

void FloorPlanEditorController::clearSectionFilter()
{
    m_state.sectionFilter.reset();
    changed();
}

QCoro::Task<> FloorPlanEditorController::selectPlan(QString planId)
{
    m_state.selectedPlanId = planId;
    changed();
    auto loading = load();
    co_await std::move(loading);
}

QCoro::Task<> FloorPlanEditorController::load()
{
    const LifeToken life(m_alive);
    const std::uint64_t loadNumber = ++m_loads;
    m_state.loading = true;
    m_state.error.reset();
    changed();
    const std::shared_ptr<FloorPlanApi> client = api();
    const std::optional<QString> wanted = m_state.selectedPlanId;
    std::exception_ptr failure;
    QList<FloorPlanModel> plans;
    QList<FloorSectionModel> sections;
    QList<TableModel> tables;
    std::optional<QString> chosen;
    try {
        auto planning = client->getFloorPlans();
        plans = co_await std::move(planning);
        for (const FloorPlanModel &plan : plans) {
            if (wanted && plan.id() == *wanted)
                chosen = plan.id();
        }
        if (!chosen && !plans.isEmpty())
            chosen = plans.first().id();
        if (chosen) {
            // Both requests leave before either answer is awaited.
            auto sectionReading = client->getSections();
            auto tableReading = client->getTables(*chosen);
            std::exception_ptr sectionFailure;
            QList<FloorSectionModel> allSections;
            try {
                allSections = co_await std::move(sectionReading);
            } catch (...) {
                sectionFailure = std::current_exception();
            }
            tables = co_await std::move(tableReading);
            if (sectionFailure)
                std::rethrow_exception(sectionFailure);
            for (const FloorSectionModel &section : allSections) {
                if (section.floorPlanId() == *chosen)
                    sections.append(section);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A later load, a closed page or another restaurant: this answer is no longer wanted.
    if (!stillFor(life) || loadNumber != m_loads)
        co_return;
    if (failure) {
        m_state.error = floorFailureText(failure);
        m_state.loading = false;
        changed();
        co_return;
    }
    m_state.plans = std::move(plans);
    m_state.sections = std::move(sections);
    m_state.tables = std::move(tables);
    m_state.selectedPlanId = chosen;
    m_state.loading = false;
    if (m_state.sectionFilter) {
        const bool kept = std::any_of(
            m_state.sections.cbegin(), m_state.sections.cend(),
            [this](const FloorSectionModel &s) { return s.id() == *m_state.sectionFilter; });
        if (!kept)
            m_state.sectionFilter.reset();
    }
    changed();
}

void FloorPlanEditorController::refreshFloorState()
{
    m_tasks.start(m_container.notifier(floorPlanProvider)->refresh(),
                  u"[FloorPlanEditor] floor state refresh"_s);
}

QCoro::Task<bool> FloorPlanEditorController::run(Action action)
{
    const LifeToken life(m_alive);
    m_state.saving = true;
    m_state.error.reset();
    changed();
    std::exception_ptr failure;
    try {
        if (!stillFor(life))
            throw std::logic_error(kFloorEditorRestaurantChanged);
        auto acting = action(api());
        co_await std::move(acting);
    } catch (...) {
        failure = std::current_exception();
    }
    auto settling = settle(life, failure);
    co_return co_await std::move(settling);
}

QCoro::Task<bool> FloorPlanEditorController::settle(LifeToken life, std::exception_ptr failure)
{
    if (!failure && stillFor(life)) {
        auto loading = load();
        co_await std::move(loading);
    }
    if (!life)
        co_return !failure;
    if (failure && stillFor(life))
        m_state.error = floorFailureText(failure);
    m_state.saving = false;
    changed();
    refreshFloorState();
    co_return !failure;
}

// Every task below is made before it is awaited: GCC 12 may destroy a temporary built inside
// a co_await expression twice.

QCoro::Task<bool> FloorPlanEditorController::savePlan(std::optional<FloorPlanModel> existing,
                                                      FloorPlanDraft draft, QString key)
{
    const std::optional<QString> name = draft.trimmedName();
    if (!name)
        co_return false;
    const std::optional<QString> description = draft.sentDescription();
    const bool active = draft.isActive;
    if (existing) {
        const QString id = existing->id();
        Action update = [id, name, description,
                         active](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
            auto writing = client->updateFloorPlan(id, *name, description, active);
            co_await std::move(writing);
        };
        auto running = run(std::move(update));
        co_return co_await std::move(running);
    }
    auto created = std::make_shared<std::optional<QString>>();
    const LifeToken life(m_alive);
    Action create = [name, description, active, key,
                     created](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
        auto writing = client->createFloorPlan(*name, description, active, key);
        const FloorPlanModel plan = co_await std::move(writing);
        *created = plan.id();
    };
    auto running = run(std::move(create));
    const bool ok = co_await std::move(running);
    // The new plan is the one shown next.
    if (ok && *created && stillFor(life)) {
        auto selecting = selectPlan(**created);
        co_await std::move(selecting);
    }
    co_return ok;
}

QCoro::Task<bool> FloorPlanEditorController::deletePlan(FloorPlanModel plan)
{
    const QString id = plan.id();
    Action remove = [id](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
        auto writing = client->deleteFloorPlan(id);
        co_await std::move(writing);
    };
    auto running = run(std::move(remove));
    co_return co_await std::move(running);
}

QCoro::Task<bool> FloorPlanEditorController::saveSection(std::optional<FloorSectionModel> existing,
                                                         FloorSectionDraft draft, QString key)
{
    const std::optional<QString> name = draft.trimmedName();
    if (!name || !m_state.selectedPlanId)
        co_return false;
    const std::optional<QString> color = draft.sentColor();
    const bool active = draft.isActive;
    Action write;
    if (existing) {
        const QString id = existing->id();
        write = [id, name, color, active](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
            auto writing = client->updateSection(id, *name, color, active);
            co_await std::move(writing);
        };
    } else {
        const QString planId = *m_state.selectedPlanId;
        write = [planId, name, color, active,
                 key](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
            auto writing = client->createSection(planId, *name, color, active, key);
            co_await std::move(writing);
        };
    }
    auto running = run(std::move(write));
    co_return co_await std::move(running);
}

QCoro::Task<bool> FloorPlanEditorController::deleteSection(FloorSectionModel section)
{
    const QString id = section.id();
    Action remove = [id](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
        auto writing = client->deleteSection(id);
        co_await std::move(writing);
    };
    auto running = run(std::move(remove));
    co_return co_await std::move(running);
}

QCoro::Task<bool> FloorPlanEditorController::saveTable(std::optional<TableModel> existing,
                                                       FloorTableDraft draft, QString key)
{
    if (!m_state.selectedPlanId || !draft.trimmedName())
        co_return false;
    Action write;
    if (existing) {
        const QString id = existing->id();
        const TableUpdateFields fields = *draft.updateFields();
        write = [id, fields](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
            auto writing = client->updateTable(id, fields);
            co_await std::move(writing);
        };
    } else {
        TableCreateFields fields = *draft.createFields(*m_state.selectedPlanId);
        fields.idempotencyKey = key;
        write = [fields](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
            auto writing = client->createTable(fields);
            co_await std::move(writing);
        };
    }
    auto running = run(std::move(write));
    co_return co_await std::move(running);
}

QCoro::Task<bool> FloorPlanEditorController::deleteTable(TableModel table)
{
    const QString id = table.id();
    Action remove = [id](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
        auto writing = client->deleteTable(id);
        co_await std::move(writing);
    };
    auto running = run(std::move(remove));
    co_return co_await std::move(running);
}

QCoro::Task<bool> FloorPlanEditorController::duplicateTable(TableModel table)
{
    if (!m_state.selectedPlanId)
        co_return false;
    TableCreateFields fields = floorEditorDuplicateFields(table, *m_state.selectedPlanId);
    // One tap, one copy: a resend of this create is the same create.
    fields.idempotencyKey = newIdempotencyKey();
    Action create = [fields](std::shared_ptr<FloorPlanApi> client) -> QCoro::Task<> {
        auto writing = client->createTable(fields);
        co_await std::move(writing);
    };
    auto running = run(std::move(create));
    co_return co_await std::move(running);
}

QCoro::Task<bool> FloorPlanEditorController::bulkAdd(FloorBulkAddDraft draft, QString keyBase)
{
    if (!m_state.selectedPlanId || m_state.sections.isEmpty())
        co_return false;
    const QList<TableCreateFields> creates = draft.tablesToCreate(*m_state.selectedPlanId);
    if (creates.isEmpty())
        co_return false;
    const LifeToken life(m_alive);
    m_state.saving = true;
    m_state.error.reset();
    changed();
    const std::shared_ptr<FloorPlanApi> client = api();
    std::exception_ptr failure;
    try {
        for (qsizetype i = 0; i < creates.size(); ++i) {
            if (!stillFor(life))
                throw std::logic_error(kFloorEditorRestaurantChanged);
            TableCreateFields fields = creates.at(i);
            fields.idempotencyKey = keyBase + u'-' + QString::number(i + 1);
            auto creating = client->createTable(std::move(fields));
            co_await std::move(creating);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The tables made before a failure stay; they show with the next load.
    auto settling = settle(life, failure);
    co_return co_await std::move(settling);
}

} // namespace kelvra
