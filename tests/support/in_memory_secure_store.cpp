#include "support/in_memory_secure_store.h"

#include "storage/secure_storage_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <coroutine>

namespace kelvra::test {

namespace {

// Resumes on the next turn, unless the store has gone by then: a call a test left running
// never wakes in the next test, against members of a fixture that is gone.
struct NextEventLoopTurn {
    QObject *context;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QTimer::singleShot(0, context, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

QString operationName(InMemorySecureStore::Operation operation)
{
    switch (operation) {
    case InMemorySecureStore::Operation::Read:
        return QStringLiteral("read");
    case InMemorySecureStore::Operation::Write:
        return QStringLiteral("write");
    case InMemorySecureStore::Operation::Remove:
        return QStringLiteral("delete");
    }
    return {};
}

// Decrements the active count however the call ends.
struct Leave {
    int &active;
    ~Leave() { --active; }
};

} // namespace

// Waits as configured, then decides whether this call fails; logs it either way.
QCoro::Task<> InMemorySecureStore::enter(Operation operation, QString key, int valueBytes)
{
    ++m_active;
    m_maxConcurrent = std::max(m_maxConcurrent, m_active);
    if (auto gate = m_gate)
        co_await gate->wait();
    const bool isWrite = operation == Operation::Write;
    if (m_async) {
        const int turns = 1 + (isWrite ? m_extraWriteTurns : 0);
        for (int i = 0; i < turns; ++i)
            co_await NextEventLoopTurn{m_turns.get()};
    }

    bool fails = false;
    int code = m_code;
    switch (m_mode) {
    case Mode::None:
        break;
    case Mode::All:
        fails = true;
        break;
    case Mode::Next:
        fails = m_count > 0;
        if (fails && --m_count == 0)
            m_mode = Mode::None;
        break;
    case Mode::Writes:
        fails = isWrite;
        break;
    case Mode::WritesAfter:
        if (isWrite) {
            fails = m_count == 0;
            if (!fails)
                --m_count;
        }
        break;
    }
    if (!fails && isWrite && m_entryLimit && valueBytes > *m_entryLimit) {
        fails = true;
        code = entryTooLargeCode;
    }
    m_calls.append({operation, key, fails});
    if (fails) {
        throw SecureStorePlatformError(
            code, QStringLiteral("injected %1 failure").arg(operationName(operation)));
    }
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key)
{
    Leave leave{m_active};
    co_await enter(Operation::Read, key, 0);
    co_return value(key);
}

QCoro::Task<> InMemorySecureStore::write(QString key, QString value)
{
    Leave leave{m_active};
    co_await enter(Operation::Write, key, static_cast<int>(value.toUtf8().size()));
    // A test may write the store itself, past the services, as another door would.
    set(key, value);
}

QCoro::Task<> InMemorySecureStore::remove(QString key)
{
    Leave leave{m_active};
    co_await enter(Operation::Remove, key, 0);
    erase(key);
}

void InMemorySecureStore::set(const QString &key, const QString &value)
{
    SecureStorageService::noteOutsideChange();
    m_values.insert(key, value);
}

void InMemorySecureStore::erase(const QString &key)
{
    SecureStorageService::noteOutsideChange();
    m_values.remove(key);
}

void InMemorySecureStore::failAll(int code)
{
    SecureStorageService::noteOutsideChange();
    m_mode = Mode::All;
    m_code = code;
}

void InMemorySecureStore::failNext(int count, int code)
{
    SecureStorageService::noteOutsideChange();
    m_mode = count > 0 ? Mode::Next : Mode::None;
    m_count = count;
    m_code = code;
}

void InMemorySecureStore::failWrites(int code)
{
    SecureStorageService::noteOutsideChange();
    m_mode = Mode::Writes;
    m_code = code;
}

void InMemorySecureStore::failWritesAfter(int passing, int code)
{
    SecureStorageService::noteOutsideChange();
    m_mode = Mode::WritesAfter;
    m_count = passing;
    m_code = code;
}

void InMemorySecureStore::recover()
{
    SecureStorageService::noteOutsideChange();
    m_mode = Mode::None;
}

void InMemorySecureStore::hold()
{
    if (!m_gate)
        m_gate = std::make_shared<SharedResult<void>>();
}

void InMemorySecureStore::release()
{
    if (auto gate = std::exchange(m_gate, nullptr))
        gate->setDone();
}

std::optional<QString> InMemorySecureStore::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    return it == m_values.cend() ? std::nullopt : std::optional<QString>(*it);
}

QStringList InMemorySecureStore::callLog() const
{
    QStringList lines;
    for (const Call &call : m_calls) {
        lines.append(operationName(call.operation) + QLatin1Char(' ') + call.key +
                     (call.failed ? QStringLiteral(" (failed)") : QString()));
    }
    return lines;
}

QStringList InMemorySecureStore::callLogWithoutSessionReads() const
{
    static const QStringList sessionKeys{
        QStringLiteral("auth_token_retail"),
        QStringLiteral("auth_token"),
        QStringLiteral("store_id"),
        QStringLiteral("store_slug"),
        QStringLiteral("user_id"),
        QStringLiteral("staff_id"),
        QStringLiteral("auth_token_restaurant"),
        QStringLiteral("selected_restaurant_id"),
        QStringLiteral("restaurant_staff_session"),
    };
    QStringList lines;
    for (const Call &call : m_calls) {
        const bool stepRead = call.operation == Operation::Read &&
                              (sessionKeys.contains(call.key) ||
                               call.key.startsWith(QStringLiteral("restaurant_cash_terminal_")));
        if (!stepRead)
            lines.append(operationName(call.operation) + QLatin1Char(' ') + call.key +
                         (call.failed ? QStringLiteral(" (failed)") : QString()));
    }
    return lines;
}

} // namespace kelvra::test
