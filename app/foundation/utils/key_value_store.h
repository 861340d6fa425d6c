#pragma once
// The slice of the key-value cache that device settings need (get/set of a text with an
// optional time to live). The database's cache table implements it; tests and start-up code
// before the database exists use the in-memory form.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace kelvra {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual QCoro::Task<std::optional<QString>> get(QString key) = 0;
    virtual QCoro::Task<> set(QString key, QString value,
                              std::optional<std::chrono::seconds> ttl = std::nullopt) = 0;
};

// Kept in memory for the life of the process; expiry is not tracked.
class InMemoryKeyValueStore final : public KeyValueStore {
public:
    QCoro::Task<std::optional<QString>> get(QString key) override
    {
        const auto it = m_values.constFind(key);
        co_return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<> set(QString key, QString value, std::optional<std::chrono::seconds>) override
    {
        m_values.insert(key, value);
        co_return;
    }

private:
    QHash<QString, QString> m_values;
};

} // namespace kelvra
