#include "data/repositories/restaurant/food_safety_repository.h"

#include "data/api/restaurant/food_safety_api_provider.h"
#include "foundation/state/ref.h"

#include <exception>
#include <utility>

namespace kelvra {
namespace {

template<typename Record> QList<Record> foodSafetyRecords(const Json &answer, const char *fallback)
{
    QList<Record> out;
    for (const Json &row : foodSafetyRows(answer, fallback))
        out.append(Record::fromJson(row));
    return out;
}

// Ends with its answer or its failure; never throws, so every list is awaited.
QCoro::Task<std::pair<Json, std::exception_ptr>> foodSafetySettled(QCoro::Task<Json> call)
{
    try {
        Json answer = co_await std::move(call);
        co_return std::pair<Json, std::exception_ptr>(std::move(answer), nullptr);
    } catch (...) {
        co_return std::pair<Json, std::exception_ptr>(Json(), std::current_exception());
    }
}

} // namespace

FoodSafetyRepository::FoodSafetyRepository(std::shared_ptr<FoodSafetyApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<FoodSafetyLogs> FoodSafetyRepository::logs()
{
    const auto api = m_api;
    auto temperatures = foodSafetySettled(api->listTemperatures());
    auto checklists = foodSafetySettled(api->listChecklists());
    auto batches = foodSafetySettled(api->listBatches());
    auto expiring = foodSafetySettled(api->expiringBatches());
    const auto readTemperatures = co_await std::move(temperatures);
    const auto readChecklists = co_await std::move(checklists);
    const auto readBatches = co_await std::move(batches);
    const auto readExpiring = co_await std::move(expiring);
    for (const auto *read : {&readTemperatures, &readChecklists, &readBatches, &readExpiring})
        if (read->second)
            std::rethrow_exception(read->second);
    FoodSafetyLogs logs;
    logs.temperatures =
        foodSafetyRecords<FoodSafetyTemperature>(readTemperatures.first, "temperatures");
    logs.checklists = foodSafetyRecords<FoodSafetyChecklist>(readChecklists.first, "checklists");
    logs.batches = foodSafetyRecords<FoodSafetyBatch>(readBatches.first, "batches");
    logs.expiring = foodSafetyRecords<FoodSafetyBatch>(readExpiring.first, "batches");
    co_return logs;
}

QCoro::Task<> FoodSafetyRepository::quarantineBatch(QString batchId, QString reason)
{
    const auto api = m_api;
    auto call = api->quarantineBatch(std::move(batchId), std::move(reason));
    co_await std::move(call);
}

QCoro::Task<> FoodSafetyRepository::logTemperature(QString equipmentId, std::optional<QString> note,
                                                   double temperature)
{
    const auto api = m_api;
    auto call = api->logTemperature(std::move(equipmentId), std::move(note), temperature);
    co_await std::move(call);
}

const Provider<std::shared_ptr<FoodSafetyRepository>> foodSafetyRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<FoodSafetyRepository>(ref.watch(foodSafetyApiProvider));
    },
    ProviderOptions{QStringLiteral("foodSafetyRepositoryProvider")});

} // namespace kelvra
