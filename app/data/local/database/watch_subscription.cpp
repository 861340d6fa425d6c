#include "data/local/database/watch_subscription.h"

#include "data/local/database/app_database.h"

namespace kelvra {

WatchSubscription::WatchSubscription(AppDatabase *database, std::uint64_t id)
    : m_database(database)
    , m_id(id)
{}

WatchSubscription::WatchSubscription(WatchSubscription &&other) noexcept
    : m_database(std::move(other.m_database))
    , m_id(other.m_id)
{
    other.m_database = nullptr;
    other.m_id = 0;
}

WatchSubscription &WatchSubscription::operator=(WatchSubscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_database = std::move(other.m_database);
        m_id = other.m_id;
        other.m_database = nullptr;
        other.m_id = 0;
    }
    return *this;
}

WatchSubscription::~WatchSubscription()
{
    cancel();
}

void WatchSubscription::cancel()
{
    if (m_database && m_id != 0)
        m_database->removeWatcher(m_id);
    m_database = nullptr;
    m_id = 0;
}

bool WatchSubscription::isActive() const
{
    return m_database && m_id != 0;
}

} // namespace kelvra
