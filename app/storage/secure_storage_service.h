#pragma once
// The application's only door to the device's secure key-value store.
//
// Every call, from every instance, runs one at a time in call order on one process-wide
// queue: a write is never overtaken by a later read or delete of the same key, and the
// platform store never sees two operations at once. A platform failure becomes one
// CacheException with a fixed sentence; keys and values are never logged.
//
// Values read at every request (the session's tokens and ids) can be read "remembered": from
// this service's memory while no write or removal has been made through any service since it
// read them. Being the only door, the services see every change; a backend changed otherwise
// says so through noteOutsideChange(). Used from one thread, as the queue is.

#include "foundation/utils/async/fifo_serializer.h"
#include "storage/secure_store_backend.h"

#include <cstdint>
#include <memory>

namespace kelvra {

class SecureStorageService {
public:
    explicit SecureStorageService(std::shared_ptr<SecureStoreBackend> backend);

    // The device's store (qtkeychain, long values chunked); one per process.
    static std::shared_ptr<SecureStoreBackend> platformBackend();

    static QString errorMessage();
    static QString errorCode() { return QStringLiteral("SECURE_STORAGE_ERROR"); }

    // The stored text, or nothing when absent. Never fails: a failing store reads as absent.
    QCoro::Task<std::optional<QString>> read(QString key);
    // As read(), but a failing store throws the CacheException, so an unreadable store is
    // not mistaken for a missing value.
    QCoro::Task<std::optional<QString>> readRequired(QString key);
    QCoro::Task<> write(QString key, QString value);
    // Absent keys are not an error.
    QCoro::Task<> remove(QString key);

    // As read() and readRequired(), answered from memory when this service last read `key`
    // with no write or removal started since. A failed read is not remembered; a read that
    // was queued before a write may give the old value but is not remembered either.
    QCoro::Task<std::optional<QString>> readRemembered(QString key);
    QCoro::Task<std::optional<QString>> readRequiredRemembered(QString key);

    // For a backend whose contents or readability changed other than through a service (a
    // test's store set directly): every service forgets what it remembered.
    static void noteOutsideChange();

    // Runs `action` (returning a QCoro::Task) after every action queued before it, and gives
    // its result or failure. The place in the queue is taken before this returns, so call
    // order is execution order even when the caller does not await at once. A failed action
    // does not stop or reorder later ones. Failures are passed on untranslated.
    template<typename Action> static auto serialized(Action action) -> decltype(action())
    {
        return queue().run(std::move(action));
    }

private:
    static FifoSerializer &queue();

    // Runs one backend call through the queue; a platform failure is logged with
    // `operation` ("read", "write" or "delete") and becomes the CacheException.
    template<typename T, typename Action>
    static QCoro::Task<T> perform(QString operation, Action action);

    // Writes and removals started through any service, and outside changes: what a service
    // remembered holds only while this stands still.
    static std::uint64_t changeCount();
    static void countChange();

    struct Remembered;

    std::shared_ptr<SecureStoreBackend> m_backend;
    // Shared with the reads in flight, which may outlive the service.
    std::shared_ptr<Remembered> m_remembered;
};

} // namespace kelvra
