#pragma once
// The store logos printed at the top of receipts. A logo is a public image named by the
// server's branding, so it comes over the bare client (no backend token), only from https,
// at most 512 KB and 5 s. Each address is fetched once for the program's life; a failure is
// remembered for 5 minutes, so a till whose logo host is down waits on it once, not at every
// receipt.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace kelvra {

class Clock;
class StandaloneHttpClient;
template<typename T> class SharedResult;

class ReceiptLogoLoader {
public:
    struct Options {
        bool httpsOnly = true;
        qint64 maxBytes = 512 * 1024;
        std::chrono::milliseconds timeout{5000};
        std::chrono::milliseconds failureMemory{std::chrono::minutes(5)};
        // Decoded pixels at most (4 bytes each).
        qint64 maxDecodedBytes = 32ll * 1024 * 1024;
    };

    // A loaded logo, or why there is none.
    struct Result {
        QImage image;
        QString error;
        bool ok() const { return !image.isNull(); }
    };

    explicit ReceiptLogoLoader(Clock &clock);
    ReceiptLogoLoader(Clock &clock, Options options);
    ~ReceiptLogoLoader();
    ReceiptLogoLoader(const ReceiptLogoLoader &) = delete;
    ReceiptLogoLoader &operator=(const ReceiptLogoLoader &) = delete;

    // Never throws. Callers asking while the address is being fetched share that fetch.
    QCoro::Task<Result> load(QString address);

    // Requests this loader has sent, for the tests.
    int fetchCount() const { return m_fetches; }

    // The program's loader, on the system clock.
    static ReceiptLogoLoader &shared();

private:
    struct Entry {
        std::shared_ptr<SharedResult<Result>> pending;
        QImage image;
        QString error;
        QDateTime failedAt;
    };
    QCoro::Task<Result> fetch(QString address);

    Clock &m_clock;
    Options m_options;
    std::shared_ptr<StandaloneHttpClient> m_client;
    QHash<QString, Entry> m_entries;
    int m_fetches = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
