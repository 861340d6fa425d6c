#pragma once
// A secure store kept in memory, for tests: platform failures on demand, an optional cap on
// one entry's size (as Windows has), optional asynchrony so ordering is really exercised,
// and a log of the calls in the order the store executed them.

#include "foundation/utils/async/shared_result.h"
#include "storage/secure_store_backend.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

namespace kelvra::test {

class InMemorySecureStore final : public SecureStoreBackend {
public:
    enum class Operation { Read, Write, Remove };
    struct Call {
        Operation operation;
        QString key;
        bool failed;
    };

    static constexpr int defaultFailureCode = 4;
    static constexpr int entryTooLargeCode = 7;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Failure injection; each failing call throws SecureStorePlatformError with `code`.
    void failAll(int code = defaultFailureCode);
    // The next `count` calls fail, later ones work again.
    void failNext(int count, int code = defaultFailureCode);
    void failWrites(int code = defaultFailureCode);
    // `passing` more writes succeed, every later write fails: a write cut short half way.
    void failWritesAfter(int passing, int code = defaultFailureCode);
    void recover();

    // Writes of more UTF-8 bytes than this fail with entryTooLargeCode.
    void setEntryLimit(std::optional<int> bytes) { m_entryLimit = bytes; }

    // Each call first lets the event loop run once (a zero timer), writes `extraWriteTurns`
    // more times, so callers that do not wait for each other really overlap and a slow write
    // would be overtaken.
    void setAsync(bool async, int extraWriteTurns = 0)
    {
        m_async = async;
        m_extraWriteTurns = extraWriteTurns;
    }
    // Calls started while held wait until released, in their order.
    void hold();
    void release();

    // Direct access, not logged and never failing. It and the failure injection count as a
    // change outside the services, so their remembered reads are dropped.
    void set(const QString &key, const QString &value);
    void erase(const QString &key);
    bool contains(const QString &key) const { return m_values.contains(key); }
    std::optional<QString> value(const QString &key) const;
    QStringList keys() const { return m_values.keys(); }

    const QList<Call> &calls() const { return m_calls; }
    // "read key", "write key", "delete key", with " (failed)" for failed calls.
    QStringList callLog() const;
    // callLog() without the reads the connections' session steps make at every request
    // (tokens, store, restaurant, terminal), so a test sees what the code under test did.
    QStringList callLogWithoutSessionReads() const;
    void clearCalls() { m_calls.clear(); }
    // The most calls that were ever inside the store at once.
    int maxConcurrentCalls() const { return m_maxConcurrent; }
    // The calls inside the store now.
    int activeCalls() const { return m_active; }

private:
    QCoro::Task<> enter(Operation operation, QString key, int valueBytes);

    // The context of the calls' next turns: they are dropped with the store.
    std::unique_ptr<QObject> m_turns = std::make_unique<QObject>();
    QMap<QString, QString> m_values;
    QList<Call> m_calls;
    std::optional<int> m_entryLimit;
    bool m_async = false;
    int m_extraWriteTurns = 0;
    std::shared_ptr<SharedResult<void>> m_gate;
    int m_active = 0;
    int m_maxConcurrent = 0;

    enum class Mode { None, All, Next, Writes, WritesAfter };
    Mode m_mode = Mode::None;
    int m_count = 0;
    int m_code = defaultFailureCode;
};

} // namespace kelvra::test
