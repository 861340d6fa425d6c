#pragma once
// Writes that must not happen twice and whose outcome is not known yet, one per subject (an
// order id, an account id), each with the request id and body it went with. A write is held
// from before its first attempt until a definite answer, whichever screen is open or closed
// meanwhile, so a screen opened again for the subject offers the retry of that same write (same
// key, same body), never a new one. A held write is kept a day at most, as the server keeps its
// keys. The owner keeps one in a store-scoped entry that watches nothing but the clock (so no
// rebuild of a repository drops what it holds) and clears it in its forget step.

#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelvra {

enum class WriteOutcome {
    done,      // answered and read
    refused,   // the server read it and said no: a 4xx other than 408 and 429
    uncertain, // anything else: a time-out, a drop, a 408, a 429, a 5xx, an unreadable answer
};

// How one attempt of a write ended; a null pointer is done. Only the server's own "no" is a
// refusal: a 429 says "not now", and a failure without an answer may come after the request
// left.
WriteOutcome writeOutcome(std::exception_ptr failure);

template<typename Write, typename Result = void> class PendingWrites {
public:
    static constexpr std::chrono::hours kKeptFor{24};

    explicit PendingWrites(const Clock &clock)
        : m_clock(&clock)
    {}

    // The write held for `subject`; none when there is none or it is older than a day.
    std::optional<Write> find(const QString &subject) const
    {
        const auto it = m_book->held.constFind(subject);
        if (it == m_book->held.cend() || (!it->running && expired(*it)))
            return std::nullopt;
        return it->write;
    }
    bool isSending(const QString &subject) const
    {
        const auto it = m_book->held.constFind(subject);
        return it != m_book->held.cend() && it->running;
    }

    // Sends `write` through `send`, held under `subject` from before the attempt: a definite
    // answer lets it go, an uncertain one keeps it for the retry. While an attempt for
    // `subject` runs, a second call sends nothing and ends with that attempt. Ends with
    // `send`'s result or rethrows its failure. The book is held by the attempt, so the answer
    // is taken in even when the owner has gone; after clear() it changes nothing.
    QCoro::Task<Result> attempt(QString subject, Write write,
                                std::function<QCoro::Task<Result>(Write)> send)
    {
        const std::shared_ptr<Book> book = m_book;
        if (const auto it = book->held.constFind(subject); it != book->held.cend() && it->running) {
            const std::shared_ptr<SharedResult<Result>> running = it->running;
            co_return co_await running->wait();
        }
        const auto running = std::make_shared<SharedResult<Result>>();
        const std::uint64_t serial = book->nextSerial++;
        book->held.insert(subject, Held{write, m_clock->now(), serial, running});
        std::exception_ptr failure;
        std::optional<Stored> value;
        try {
            auto sending = send(std::move(write));
            if constexpr (std::is_void_v<Result>) {
                co_await std::move(sending);
                value.emplace(true);
            } else {
                value.emplace(co_await std::move(sending));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        const auto it = book->held.find(subject);
        if (it != book->held.end() && it->serial == serial) {
            if (writeOutcome(failure) == WriteOutcome::uncertain)
                it->running.reset();
            else
                book->held.erase(it);
        }
        if (failure) {
            running->setError(failure);
            std::rethrow_exception(failure);
        }
        if constexpr (std::is_void_v<Result>) {
            running->setDone();
        } else {
            running->setValue(*value);
            co_return std::move(*value);
        }
    }

    // Forgets every held write; attempts still running end without holding theirs again.
    void clear() { m_book->held.clear(); }
    bool isEmpty() const { return m_book->held.isEmpty(); }

private:
    using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;
    struct Held {
        Write write;
        QDateTime heldAt;
        std::uint64_t serial = 0;
        std::shared_ptr<SharedResult<Result>> running; // while an attempt is out
    };
    struct Book {
        QHash<QString, Held> held;
        std::uint64_t nextSerial = 1;
    };

    bool expired(const Held &held) const
    {
        return held.heldAt.msecsTo(m_clock->now()) >=
               std::chrono::duration_cast<std::chrono::milliseconds>(kKeptFor).count();
    }

    const Clock *m_clock;
    std::shared_ptr<Book> m_book = std::make_shared<Book>();
};

} // namespace kelvra
