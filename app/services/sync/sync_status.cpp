#include "services/sync/sync_status.h"

#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

namespace kelvra {

QString syncStateName(SyncState state)
{
    switch (state) {
    case SyncState::idle:
        return QStringLiteral("idle");
    case SyncState::syncing:
        return QStringLiteral("syncing");
    case SyncState::error:
        return QStringLiteral("error");
    }
    return QStringLiteral("idle");
}

SyncStatus::SyncStatus(SyncState state, int pendingCount, std::optional<QDateTime> lastSyncAt,
                       std::optional<QString> errorMessage, std::optional<QString> currentItem)
    : m_state(state)
    , m_pendingCount(pendingCount)
    , m_lastSyncAt(std::move(lastSyncAt))
    , m_errorMessage(std::move(errorMessage))
    , m_currentItem(std::move(currentItem))
{}

SyncStatus SyncStatus::copyWith(const Changes &changes) const
{
    SyncStatus next = *this;
    if (changes.state)
        next.m_state = *changes.state;
    if (changes.pendingCount)
        next.m_pendingCount = *changes.pendingCount;
    if (changes.lastSyncAt)
        next.m_lastSyncAt = changes.lastSyncAt;
    if (changes.errorMessage)
        next.m_errorMessage = changes.errorMessage;
    if (changes.currentItem)
        next.m_currentItem = changes.currentItem;
    return next;
}

SyncStatusNotifier::SyncStatusNotifier(Clock &clock)
    : Notifier<SyncStatus>(SyncStatus())
    , m_clock(clock)
{}

void SyncStatusNotifier::setSyncing(const QString &item)
{
    setState(state().copyWith({.state = SyncState::syncing, .currentItem = item}));
}

void SyncStatusNotifier::setIdle()
{
    setState(state().copyWith({.state = SyncState::idle}));
}

void SyncStatusNotifier::setError(const QString &message)
{
    setState(state().copyWith({.state = SyncState::error, .errorMessage = message}));
}

void SyncStatusNotifier::updatePendingCount(int count)
{
    setState(state().copyWith({.pendingCount = count}));
}

void SyncStatusNotifier::updateLastSync()
{
    setState(state().copyWith({.lastSyncAt = m_clock.now().toLocalTime()}));
}

const NotifierProvider<SyncStatusNotifier> syncStatusProvider(
    [](Ref &ref) { return std::make_shared<SyncStatusNotifier>(*ref.read(clockProvider)); },
    ProviderOptions{QStringLiteral("syncStatusProvider")});

const StreamProvider<std::int64_t> pendingSyncCountProvider(
    [](Ref &ref, StreamSink<std::int64_t> sink) {
        const auto database = ref.watch(databaseProvider);
        auto subscription =
            std::make_shared<WatchSubscription>(database->syncQueueDao().watchPendingCount(
                [sink](std::int64_t count) { sink.add(count); },
                [sink](std::exception_ptr error) { sink.addError(error); }));
        ref.onDispose([subscription] { subscription->cancel(); });
    },
    ProviderOptions{QStringLiteral("pendingSyncCountProvider")});

} // namespace kelvra
