#pragma once
// What the outbox replay is doing, for the connectivity chip, the banner and the sync dialogs:
// its state, the step or row being worked on, how many rows the last run found, when a run
// last went through every step, and the text of the last failure. A field once set is never
// emptied again (the last failure text stays after later good runs).

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/stream_provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class Clock;

enum class SyncState { idle, syncing, error };

// "idle", "syncing", "error".
QString syncStateName(SyncState state);

class SyncStatus {
public:
    struct Changes {
        std::optional<SyncState> state = std::nullopt;
        std::optional<int> pendingCount = std::nullopt;
        std::optional<QDateTime> lastSyncAt = std::nullopt;
        std::optional<QString> errorMessage = std::nullopt;
        std::optional<QString> currentItem = std::nullopt;
    };

    SyncStatus() = default;
    SyncStatus(SyncState state, int pendingCount, std::optional<QDateTime> lastSyncAt = {},
               std::optional<QString> errorMessage = {}, std::optional<QString> currentItem = {});

    SyncState state() const { return m_state; }
    int pendingCount() const { return m_pendingCount; }
    const std::optional<QDateTime> &lastSyncAt() const { return m_lastSyncAt; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<QString> &currentItem() const { return m_currentItem; }

    // Keeps every field not given.
    SyncStatus copyWith(const Changes &changes) const;

    bool operator==(const SyncStatus &) const = default;

private:
    SyncState m_state = SyncState::idle;
    int m_pendingCount = 0;
    std::optional<QDateTime> m_lastSyncAt;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_currentItem;
};

class SyncStatusNotifier : public Notifier<SyncStatus> {
public:
    explicit SyncStatusNotifier(Clock &clock);

    void setSyncing(const QString &item);
    void setIdle();
    void setError(const QString &message);
    void updatePendingCount(int count);
    // Now, local time.
    void updateLastSync();

private:
    Clock &m_clock;
};

extern const NotifierProvider<SyncStatusNotifier> syncStatusProvider;
// Pending outbox rows of every kind and store, now and after every change of the outbox.
extern const StreamProvider<std::int64_t> pendingSyncCountProvider;

} // namespace kelvra
