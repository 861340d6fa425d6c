#include "services/printing/receipt_logo_loader.h"

#include "data/api/cancel_token.h"
#include "data/api/standalone_http_client.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"

#include <QtCore/QBuffer>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>

#include <exception>

namespace kelvra {

namespace {

ReceiptLogoLoader::Result receiptLogoFailure(QString error)
{
    return ReceiptLogoLoader::Result{QImage(), std::move(error)};
}

// Reads the image size from its header first, so a small file announcing huge pixels is
// refused before anything is allocated for them.
ReceiptLogoLoader::Result decodeReceiptLogo(const QByteArray &bytes, qint64 maxDecodedBytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > maxDecodedBytes) {
        return receiptLogoFailure(QStringLiteral("the image is too large (%1 x %2)")
                                      .arg(size.width())
                                      .arg(size.height()));
    }
    QImage image = reader.read();
    if (image.isNull())
        return receiptLogoFailure(QStringLiteral("not an image (%1)").arg(reader.errorString()));
    if (qint64(image.width()) * image.height() * 4 > maxDecodedBytes)
        return receiptLogoFailure(QStringLiteral("the image is too large"));
    return ReceiptLogoLoader::Result{std::move(image), QString()};
}

} // namespace

ReceiptLogoLoader::ReceiptLogoLoader(Clock &clock)
    : ReceiptLogoLoader(clock, Options())
{}

ReceiptLogoLoader::ReceiptLogoLoader(Clock &clock, Options options)
    : m_clock(clock)
    , m_options(options)
{}

ReceiptLogoLoader::~ReceiptLogoLoader() = default;

ReceiptLogoLoader &ReceiptLogoLoader::shared()
{
    // Never destroyed: its network client must not outlive the application object at exit.
    static ReceiptLogoLoader *loader = new ReceiptLogoLoader(Clock::system());
    return *loader;
}

QCoro::Task<ReceiptLogoLoader::Result> ReceiptLogoLoader::load(QString address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed = scheme == QLatin1String("https") ||
                         (!m_options.httpsOnly && scheme == QLatin1String("http"));
    if (!url.isValid() || url.host().isEmpty() || !allowed)
        co_return receiptLogoFailure(QStringLiteral("only https addresses are fetched"));

    auto found = m_entries.find(address);
    if (found != m_entries.end()) {
        if (!found->image.isNull())
            co_return Result{found->image, QString()};
        if (found->pending)
            co_return co_await found->pending->wait();
        if (found->failedAt.isValid() &&
            found->failedAt.msecsTo(m_clock.now()) < m_options.failureMemory.count()) {
            co_return receiptLogoFailure(found->error);
        }
    }

    auto pending = std::make_shared<SharedResult<Result>>();
    m_entries[address] = Entry{pending, QImage(), QString(), QDateTime()};
    const std::weak_ptr<bool> alive = m_alive;
    Result result = co_await fetch(address);
    if (!alive.expired()) {
        Entry &entry = m_entries[address];
        entry.pending.reset();
        entry.image = result.image;
        entry.error = result.error;
        entry.failedAt = result.ok() ? QDateTime() : m_clock.now();
    }
    pending->setValue(result);
    co_return result;
}

QCoro::Task<ReceiptLogoLoader::Result> ReceiptLogoLoader::fetch(QString address)
{
    if (!m_client)
        m_client = std::make_shared<StandaloneHttpClient>(m_clock);
    // The client stays while its request runs, even when this loader goes first.
    const std::shared_ptr<StandaloneHttpClient> client = m_client;
    const Options options = m_options;
    ++m_fetches;

    StandaloneHttpClient::Options http;
    http.connectTimeout = options.timeout;
    http.receiveTimeout = options.timeout;
    http.maxBodyBytes = options.maxBytes;
    // One limit for the whole fetch, however the server trickles its bytes.
    CancelToken deadline;
    auto timedOut = std::make_shared<bool>(false);
    auto timer = m_clock.createTimer();
    timer->start(options.timeout, false, [deadline, timedOut]() mutable {
        *timedOut = true;
        deadline.cancel();
    });
    QByteArray bytes;
    try {
        bytes = co_await client->get(QUrl(address), http, deadline);
    } catch (const std::exception &error) {
        timer->stop();
        if (*timedOut) {
            co_return receiptLogoFailure(
                QStringLiteral("no answer within %1 ms").arg(options.timeout.count()));
        }
        co_return receiptLogoFailure(QString::fromUtf8(error.what()));
    }
    timer->stop();
    // Named, not a temporary inside co_await: GCC 12 destroys such temporaries twice.
    auto decode = [bytes = std::move(bytes), limit = options.maxDecodedBytes] {
        return decodeReceiptLogo(bytes, limit);
    };
    auto decoding = runInThreadPool(std::move(decode));
    co_return co_await std::move(decoding);
}

} // namespace kelvra
