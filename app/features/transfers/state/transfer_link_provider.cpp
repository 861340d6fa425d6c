#include "features/transfers/state/transfer_link_provider.h"

#include "data/api/uncertain_outcome.h"
#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/sync_queue_constants.h"
#include "data/repositories/transfer_monitor_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "session/entries/pos_receipt_service_provider.h"
#include "session/entries/transfer_monitor_repository_provider.h"

#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcTransferLink, "kelvra.TransferLink")

namespace kelvra {

QCoro::Task<> linkTransferToOrder(ProviderContainer &container, QString orderId, QString transferId)
{
    const std::shared_ptr<TransferMonitorRepository> repository =
        container.read(transferMonitorRepositoryProvider);
    const std::shared_ptr<PosReceiptService> register_ = container.read(posReceiptServiceProvider);
    const std::shared_ptr<AppDatabase> database = container.read(databaseProvider);
    const QString key = newIdempotencyKey();
    std::int64_t rowId = 0;
    try {
        Json payload = Json::object();
        payload[sync_queue::memberStoreId] =
            register_ ? register_->storeId().toStdString() : std::string();
        payload[sync_queue::memberActor] =
            register_ ? register_->actor().toStdString() : std::string();
        payload["transfer_id"] = transferId.toStdString();
        payload[sync_queue::memberOrderId] = orderId.toStdString();
        auto queueing = database->syncQueueDao().enqueue(
            sync_queue::entityTransferMatch, key, sync_queue::operationSend,
            QString::fromUtf8(json::dump(payload)), sync_queue::priorityDefault);
        rowId = co_await std::move(queueing);
        auto marking = database->syncQueueDao().markProcessing(rowId);
        co_await std::move(marking);
    } catch (...) {
        qCWarning(lcTransferLink).noquote()
            << "[TransferLink] not queued:" << describe(std::current_exception());
        co_return;
    }

    std::exception_ptr failure;
    try {
        auto matching = repository->match(transferId, orderId, false, key);
        co_await std::move(matching);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (!failure) {
            auto done = database->syncQueueDao().markCompleted(rowId);
            co_await std::move(done);
        } else if (keepsWriteKey(failure)) {
            qCInfo(lcTransferLink).noquote()
                << "[TransferLink] outcome unknown, left to the outbox:" << describe(failure);
            auto keep = database->syncQueueDao().returnToPending(rowId, userMessage(failure));
            co_await std::move(keep);
        } else {
            qCWarning(lcTransferLink).noquote() << "[TransferLink] refused:" << describe(failure);
            auto refused = database->syncQueueDao().markFailed(rowId, userMessage(failure));
            co_await std::move(refused);
        }
    } catch (...) {
        qCWarning(lcTransferLink).noquote()
            << "[TransferLink] outbox row not updated:" << describe(std::current_exception());
    }
}

} // namespace kelvra
