#include "features/restaurant/inventory/state/food_safety_provider.h"

#include "data/api/failure_sentence.h"
#include "data/repositories/restaurant/food_safety_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/json.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QList<FoodSafetyEquipment> foodSafetyEquipment(const QList<FoodSafetyTemperature> &readings)
{
    QList<FoodSafetyEquipment> out;
    for (const FoodSafetyTemperature &reading : readings) {
        if (!reading.equipmentId || reading.equipmentId->trimmed().isEmpty())
            continue;
        const bool known =
            std::any_of(out.begin(), out.end(), [&reading](const FoodSafetyEquipment &seen) {
                return seen.id == *reading.equipmentId;
            });
        if (!known)
            out.append({*reading.equipmentId, reading.title});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const FoodSafetyEquipment &a, const FoodSafetyEquipment &b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    return out;
}

FoodSafetyNotifier::FoodSafetyNotifier(std::shared_ptr<FoodSafetyRepository> repository)
    : Notifier<FoodSafetyState>(FoodSafetyState{})
    , m_repository(std::move(repository))
{}

QCoro::Task<> FoodSafetyNotifier::load()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    FoodSafetyState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));
    const auto repository = m_repository;
    std::exception_ptr failure;
    FoodSafetyLogs logs;
    try {
        auto reading = repository->logs();
        logs = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    FoodSafetyState read = state();
    read.isLoading = false;
    if (failure) {
        read.error = failureSentence(failure);
    } else {
        read.temperatures = std::move(logs.temperatures);
        read.checklists = std::move(logs.checklists);
        read.batches = std::move(logs.batches);
        read.expiring = std::move(logs.expiring);
    }
    setState(std::move(read));
}

QCoro::Task<bool> FoodSafetyNotifier::write(Write call)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    FoodSafetyState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    setState(std::move(saving));
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        auto sending = call(*repository);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isRemembered(ticket))
        co_return false;
    FoodSafetyState done = state();
    done.isSaving = false;
    if (failure)
        done.error = failureSentence(failure);
    setState(std::move(done));
    if (failure)
        co_return false;
    co_await load();
    co_return true;
}

QCoro::Task<bool> FoodSafetyNotifier::quarantineBatch(QString batchId, QString reason)
{
    return write([batchId, reason](FoodSafetyRepository &repository) {
        return repository.quarantineBatch(batchId, reason);
    });
}

QCoro::Task<bool> FoodSafetyNotifier::logTemperature(QString equipmentId,
                                                     std::optional<QString> note,
                                                     double temperature)
{
    return write([equipmentId, note, temperature](FoodSafetyRepository &repository) {
        return repository.logTemperature(equipmentId, note, temperature);
    });
}

void FoodSafetyNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &FoodSafetyState::error))
        setState(std::move(*cleared));
}

void FoodSafetyNotifier::forget()
{
    m_loads.forget();
    setState(FoodSafetyState{});
}

const NotifierProvider<FoodSafetyNotifier> foodSafetyProvider(
    [](Ref &ref) {
        return std::make_shared<FoodSafetyNotifier>(ref.watch(foodSafetyRepositoryProvider));
    },
    ProviderOptions{u"foodSafetyProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

std::optional<double> foodSafetyTypedTemperature(const QString &typed)
{
    const std::optional<double> read = json::parseRealText(typed.trimmed());
    if (!read || !std::isfinite(*read))
        return std::nullopt;
    return read;
}

namespace {

// The old restaurant's logs neither show nor land once it is forgotten.
const StoreScopedForget
    kFoodSafetyHolderForget(ForgetStage::repositories, 8,
                            [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                if (container->exists(foodSafetyProvider))
                                    container->notifier(foodSafetyProvider)->forget();
                                co_return;
                            });

} // namespace

} // namespace kelvra
