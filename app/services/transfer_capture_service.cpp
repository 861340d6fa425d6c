#include "services/transfer_capture_service.h"

#include "foundation/constants/storage_keys.h"
#include "storage/secure_storage_service.h"

using namespace Qt::StringLiterals;

namespace kelvra {

TransferCaptureService::TransferCaptureService(std::shared_ptr<SecureStorageService> storage)
    : m_storage(std::move(storage))
{}

QCoro::Task<TransferCaptureStatus> TransferCaptureService::startIfConfigured()
{
    co_return TransferCaptureStatus::stopped;
}

QCoro::Task<> TransferCaptureService::disable()
{
    const std::shared_ptr<SecureStorageService> storage = m_storage;
    auto writing = storage->write(QString(StorageKeys::transferCaptureEnabled), u"false"_s);
    co_await std::move(writing);
    auto token = storage->remove(QString(StorageKeys::transferCaptureToken));
    co_await std::move(token);
    auto address = storage->remove(QString(StorageKeys::transferCaptureIngestUrl));
    co_await std::move(address);
}

} // namespace kelvra
