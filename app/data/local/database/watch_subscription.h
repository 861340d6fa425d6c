#pragma once
// The handle of one watched query. While it lives, the query re-runs after committed writes to
// its tables; destroying it or calling cancel() stops that.

#include <QtCore/QPointer>

#include <cstdint>

namespace kelvra {

class AppDatabase;

class WatchSubscription {
public:
    WatchSubscription() = default;
    WatchSubscription(AppDatabase *database, std::uint64_t id);
    WatchSubscription(WatchSubscription &&other) noexcept;
    WatchSubscription &operator=(WatchSubscription &&other) noexcept;
    WatchSubscription(const WatchSubscription &) = delete;
    WatchSubscription &operator=(const WatchSubscription &) = delete;
    ~WatchSubscription();

    void cancel();
    bool isActive() const;

private:
    QPointer<AppDatabase> m_database;
    std::uint64_t m_id = 0;
};

} // namespace kelvra
