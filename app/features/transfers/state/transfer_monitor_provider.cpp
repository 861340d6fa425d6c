#include "features/transfers/state/transfer_monitor_provider.h"

#include "data/repositories/transfer_monitor_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/transfer_monitor_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

ProviderOptions transferMonitorEntryOptions(const char *name)
{
    return ProviderOptions{QString::fromLatin1(name), true,
                           QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

} // namespace

const FutureProvider<TransferMonitorSettingsRead> transferMonitorSettingsProvider(
    [](Ref &ref) -> QCoro::Task<TransferMonitorSettingsRead> {
        auto repository = ref.watch(transferMonitorRepositoryProvider);
        co_return co_await repository->getSettings();
    },
    transferMonitorEntryOptions("transferMonitorSettingsProvider"));

const FutureProvider<QList<TransferIngestDeviceModel>> transferIngestDevicesProvider(
    [](Ref &ref) -> QCoro::Task<QList<TransferIngestDeviceModel>> {
        auto repository = ref.watch(transferMonitorRepositoryProvider);
        co_return co_await repository->listDevices();
    },
    transferMonitorEntryOptions("transferIngestDevicesProvider"));

const Family<QString, FutureProvider<QList<IncomingTransferModel>>> incomingTransfersProvider(
    [](Ref &ref, const QString &status) -> QCoro::Task<QList<IncomingTransferModel>> {
        auto repository = ref.watch(transferMonitorRepositoryProvider);
        co_return co_await repository->listTransfers(status.isEmpty() ? std::nullopt
                                                                      : std::optional(status));
    },
    transferMonitorEntryOptions("incomingTransfersProvider"));

const FutureProvider<std::int64_t> pendingTransfersCountProvider(
    [](Ref &ref) -> QCoro::Task<std::int64_t> {
        auto repository = ref.watch(transferMonitorRepositoryProvider);
        try {
            const QList<IncomingTransferModel> pending =
                co_await repository->listTransfers(u"pending"_s);
            co_return static_cast<std::int64_t>(pending.size());
        } catch (...) {
            co_return 0;
        }
    },
    transferMonitorEntryOptions("pendingTransfersCountProvider"));

QCoro::Task<bool> transferCheckoutWaitWanted(ProviderContainer &container)
{
    auto repository = container.read(transferMonitorRepositoryProvider);
    auto reading = repository->getSettings();
    const TransferMonitorSettings settings = (co_await std::move(reading)).settings;
    co_return settings.enabled() && settings.posDialog() && settings.isAutoMode();
}

void refreshIncomingTransfers(ProviderContainer &container)
{
    container.invalidate(incomingTransfersProvider);
    container.invalidate(pendingTransfersCountProvider);
}

void refreshTransferMonitor(ProviderContainer &container)
{
    container.invalidate(transferMonitorSettingsProvider);
    container.invalidate(transferIngestDevicesProvider);
    container.invalidate(incomingTransfersProvider);
}

} // namespace kelvra
