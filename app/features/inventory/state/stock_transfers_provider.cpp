#include "features/inventory/state/stock_transfers_provider.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/stock_transfer_repository.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/stock_transfer_repository_provider.h"

namespace kelvra {

namespace {

ProviderOptions transferEntryOptions(const char *name)
{
    return ProviderOptions{QString::fromLatin1(name), true,
                           QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

QCoro::Task<std::int64_t> countByStatus(std::shared_ptr<StockTransferRepository> repository,
                                        TransferStatus status,
                                        std::optional<QString> destinationLocationId)
{
    const PaginatedResult<StockTransfer> page =
        co_await repository->list(status, std::nullopt, std::move(destinationLocationId), 1, 1);
    co_return page.meta().total();
}

void invalidateAfterStep(ProviderContainer &container, const QString &transferId)
{
    refreshStock(container);
    container.invalidate(stockTransfersProvider);
    container.invalidate(stockTransferDetailProvider(transferId));
    container.invalidate(incomingTransfersBadgeProvider);
}

// After a create or receive whose outcome is unknown the server may hold the write: the lists,
// the transfer and the badge are read again, so the next attempt starts from what it holds
// (a receive sheet from the outstanding quantities left).
QCoro::Task<StockTransfer> readAgainIfUncertain(QCoro::Task<StockTransfer> running,
                                                ProviderContainer *container,
                                                std::optional<QString> transferId)
{
    std::exception_ptr failure;
    try {
        co_return co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isUncertainOutcome(failure)) {
        container->invalidate(stockTransfersProvider);
        if (transferId)
            container->invalidate(stockTransferDetailProvider(*transferId));
        container->invalidate(incomingTransfersBadgeProvider);
    }
    std::rethrow_exception(failure);
}

// The frame's run, then what every step but a delete reads again.
QCoro::Task<StockTransfer> stepThen(QCoro::Task<StockTransfer> running,
                                    ProviderContainer *container)
{
    StockTransfer transfer = co_await std::move(running);
    invalidateAfterStep(*container, transfer.id());
    co_return transfer;
}

} // namespace

const Family<TransfersFilter, FutureProvider<PaginatedResult<StockTransfer>>>
    stockTransfersProvider(
        [](Ref &ref, const TransfersFilter &filter) -> QCoro::Task<PaginatedResult<StockTransfer>> {
            auto repository = ref.watch(stockTransferRepositoryProvider);
            co_return co_await repository->list(filter.status, filter.originLocationId,
                                                filter.destinationLocationId, filter.page, 50);
        },
        transferEntryOptions("stockTransfersProvider"));

const Family<QString, FutureProvider<StockTransfer>> stockTransferDetailProvider(
    [](Ref &ref, const QString &transferId) -> QCoro::Task<StockTransfer> {
        auto repository = ref.watch(stockTransferRepositoryProvider);
        co_return co_await repository->get(transferId);
    },
    transferEntryOptions("stockTransferDetailProvider"));

const FutureProvider<std::int64_t> incomingTransfersBadgeProvider(
    [](Ref &ref) -> QCoro::Task<std::int64_t> {
        const std::optional<QString> locationId = ref.watch(inventoryLocationIdProvider);
        auto repository = ref.watch(stockTransferRepositoryProvider);
        // Both counts are on their way before either is awaited.
        auto inTransit = countByStatus(repository, TransferStatus::inTransit, locationId);
        auto pending = countByStatus(repository, TransferStatus::pending, locationId);
        const std::int64_t onTheWay = co_await std::move(inTransit);
        const std::int64_t submitted = co_await std::move(pending);
        co_return onTheWay + submitted;
    },
    transferEntryOptions("incomingTransfersBadgeProvider"));

TransferAction newTransferAction(QString transferId)
{
    return TransferAction{std::move(transferId), newIdempotencyKey()};
}

QCoro::Task<StockTransfer> StockTransferController::create(CreateStockTransferRequest request,
                                                           QString requestId)
{
    auto repository = container().read(stockTransferRepositoryProvider);
    ProviderContainer *held = &container();
    CreateStockTransferRequest::Fields fields = request.fields();
    fields.submit = false;
    CreateStockTransferRequest draft(std::move(fields));
    auto running = readAgainIfUncertain(
        stepThen(run(repository->create(std::move(draft), std::move(requestId)), {}), held), held,
        std::nullopt);
    co_return co_await std::move(running);
}

QCoro::Task<StockTransfer> StockTransferController::submit(TransferAction action)
{
    auto repository = container().read(stockTransferRepositoryProvider);
    auto running = stepThen(
        run(repository->submit(std::move(action.transferId), std::move(action.requestId)), {}),
        &container());
    co_return co_await std::move(running);
}

QCoro::Task<StockTransfer> StockTransferController::ship(TransferAction action)
{
    auto repository = container().read(stockTransferRepositoryProvider);
    auto running = stepThen(
        run(repository->ship(std::move(action.transferId), std::move(action.requestId)), {}),
        &container());
    co_return co_await std::move(running);
}

QCoro::Task<StockTransfer> StockTransferController::receive(TransferAction action,
                                                            TransferReceivedQuantities quantities)
{
    auto repository = container().read(stockTransferRepositoryProvider);
    const QString transferId = action.transferId;
    auto running = readAgainIfUncertain(
        stepThen(run(repository->receive(std::move(action.transferId), std::move(quantities),
                                         std::move(action.requestId)),
                     {}),
                 &container()),
        &container(), transferId);
    co_return co_await std::move(running);
}

QCoro::Task<StockTransfer> StockTransferController::cancel(TransferAction action)
{
    auto repository = container().read(stockTransferRepositoryProvider);
    auto running = stepThen(
        run(repository->cancel(std::move(action.transferId), std::move(action.requestId)), {}),
        &container());
    co_return co_await std::move(running);
}

namespace {

QCoro::Task<bool> removed(std::shared_ptr<StockTransferRepository> repository,
                          TransferAction action)
{
    co_await repository->remove(std::move(action.transferId), std::move(action.requestId));
    co_return true;
}

} // namespace

QCoro::Task<void> StockTransferController::remove(TransferAction action)
{
    auto repository = container().read(stockTransferRepositoryProvider);
    auto running = run(removed(std::move(repository), std::move(action)),
                       std::function<void(ProviderContainer &)>([](ProviderContainer &held) {
                           held.invalidate(stockTransfersProvider);
                           held.invalidate(incomingTransfersBadgeProvider);
                       }));
    co_await std::move(running);
}

const NotifierProvider<StockTransferController> stockTransferControllerProvider(
    [](Ref &ref) { return std::make_shared<StockTransferController>(ref.container()); },
    transferEntryOptions("stockTransferControllerProvider"));

} // namespace kelvra
